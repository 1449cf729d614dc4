#pragma once

#include <cstddef>

namespace orv {

// Asks the kernel to back a large buffer with huge pages (2 MB on x86-64):
// filling it then takes one fault for each 2 MB instead of one for each
// 4 KB. Smaller buffers, and systems that do not offer them, are left as
// they are.
void adviseHugePages(const void* data, size_t size);

} // namespace orv
