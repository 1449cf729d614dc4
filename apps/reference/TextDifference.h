#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::reference {

// Where two texts first differ, as "line N: expected ... / found ...";
// nothing when they are the same.
std::optional<std::string> firstDifference(std::string_view expected, std::string_view found);

} // namespace orv::reference
