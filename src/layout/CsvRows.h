#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The records of comma-separated text (UTF-8): fields split at commas,
// records at line ends (LF or CR LF); a field in double quotes may hold
// commas, line ends and doubled quotes. Blank lines are skipped. A quote
// left open is refused with the line it opened on.
std::vector<std::vector<std::string>> parseCsv(std::string_view text);

} // namespace orv
