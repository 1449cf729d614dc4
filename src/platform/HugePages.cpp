#include "platform/HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace orv {

void adviseHugePages(const void* data, size_t size)
{
    constexpr size_t kHugePage = size_t(2) << 20;
    if (size < 2 * kHugePage)
        return;
    // madvise takes whole pages; the buffer's partial first and last pages
    // keep ordinary ones.
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto last = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace orv
