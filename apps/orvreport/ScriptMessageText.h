#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// Messages of the script host go to a terminal or to a program reading them
// a line at a time, so what they echo must not carry control bytes: control
// characters (C0, DEL, C1) show as escapes (\0, \t, \x1b, \u0085), and bytes
// that are not UTF-8 as \xNN. Everything else shows as it is.

// Script text quoted in a message: escaped, and at most kShownCharacters
// characters of it, the rest cut off with "...".
inline constexpr size_t kShownCharacters = 40;
std::string shownSource(std::string_view text);

// A whole message made safe for one line of output: escaped, nothing cut.
std::string printableMessage(std::string_view text);

} // namespace orv
