#pragma once

#include <cstdint>

namespace orv {

// A script runs at most this many statements unless told otherwise
// (`--max-statements`), so that a loop without end cannot hold the host
// forever.
inline constexpr uint64_t kDefaultStatementLimit = 100'000'000;

} // namespace orv
