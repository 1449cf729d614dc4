#pragma once

#include <string>

namespace orv {

// A shared library opened when a feature first needs it instead of linked:
// a linked library is loaded, with every library it brings along, by each
// process at its start, whether it ever prints or not (libcups and the
// thirty libraries it needs took a fifth of a report process's start-up).
// The library stays open for the rest of the process.
class TSharedLibrary {
public:
    explicit TSharedLibrary(const char* soname);
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    // Why the library or a function of it could not be had, e.g.
    // "Cannot load libcups.so.2: libcups.so.2: cannot open shared object file".
    const std::string& error() const { return m_error; }

    // The named function; null (and error() says which) when it is missing.
    template <class Function>
    Function* function(const char* name)
    {
        return reinterpret_cast<Function*>(address(name));
    }

private:
    void* address(const char* name);

    std::string m_soname;
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace orv
