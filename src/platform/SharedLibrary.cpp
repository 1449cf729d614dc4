/*
 * Opens the library once, at construction, and looks its functions up on request.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace orv {

TSharedLibrary::TSharedLibrary(const char* soname)
    : m_soname(soname)
    , m_handle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        m_error = "Cannot load " + m_soname + ": " + ::dlerror();
}

void* TSharedLibrary::address(const char* name)
{
    if (!m_handle)
        return nullptr;
    void* found = ::dlsym(m_handle, name);
    // Only the first failure is kept, so error() names the earliest missing function.
    if (!found && m_error.empty())
        m_error = m_soname + " has no function " + name;
    return found;
}

} // namespace orv
