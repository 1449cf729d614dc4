#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

// A paper size in single-precision inches; metric sizes are the float of
// millimetres / 25.4.
struct PaperSize {
    float width;
    float height;
};

inline constexpr int32_t kPaperLetter = 1;
inline constexpr int32_t kPaperUserDefined = 256;
inline constexpr int32_t kPaperSizeCount = 41;

// A row of the paper-size table as it is defined: its name and its sides in
// inches, or in millimetres when `metric`.
struct PaperSizeDefinition {
    std::string_view name;
    double width;
    double height;
    bool metric;
};

// The row of a Windows paper-size code 1..41, in inches or as defined;
// nothing for other codes.
std::optional<PaperSize> paperSizeOf(int32_t code);
std::optional<PaperSizeDefinition> paperSizeDefinition(int32_t code);

// The paper-size code a page size reports: the last matching table row,
// 3 or 4 for 11 x 17 and 17 x 11, 256 when nothing matches.
int32_t lookUpPaperSize(double width, double height);

} // namespace orv
