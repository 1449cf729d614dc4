/*
 * Maps Windows paper-size codes to page sides in inches, and page sides back to codes. The table
 * holds each size as defined, in inches or millimetres. paperSizeOf converts a row to float
 * inches, and paperSizeDefinition returns the row untouched. lookUpPaperSize compares a page's
 * sides with the converted rows of a chosen subset of codes.
 */
#include "document/PaperSizes.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {

// Windows paper-size codes 1..41, in inches or millimetres.
constexpr std::array<PaperSizeDefinition, kPaperSizeCount> kPaperRows = {{
    {"Letter", 8.5, 11, false},
    {"Letter small", 8.5, 11, false},
    {"Tabloid", 11, 17, false},
    {"Ledger", 17, 11, false},
    {"Legal", 8.5, 14, false},
    {"Statement", 5.5, 8.5, false},
    {"Executive", 7.25, 10.5, false},
    {"A3", 297, 420, true},
    {"A4", 210, 297, true},
    {"A4 small", 210, 297, true},
    {"A5", 148, 210, true},
    {"B4", 250, 354, true},
    {"B5", 182, 257, true},
    {"Folio", 8.5, 13, false},
    {"Quarto", 215, 275, true},
    {"10 x 14", 10, 14, false},
    {"11 x 17", 11, 17, false},
    {"Note", 8.5, 11, false},
    {"Envelope #9", 3.875, 8.875, false},
    {"Envelope #10", 4.125, 9.5, false},
    {"Envelope #11", 4.5, 10.375, false},
    {"Envelope #12", 4, 11, false},
    {"Envelope #14", 5, 11.5, false},
    {"C size sheet", 17, 22, false},
    {"D size sheet", 22, 34, false},
    {"E size sheet", 34, 44, false},
    {"Envelope DL", 110, 220, true},
    {"Envelope C5", 162, 229, true},
    {"Envelope C3", 324, 458, true},
    {"Envelope C4", 229, 324, true},
    {"Envelope C6", 114, 162, true},
    {"Envelope C65", 114, 229, true},
    {"Envelope B4", 250, 353, true},
    {"Envelope B5", 176, 250, true},
    {"Envelope B6", 176, 125, true},
    {"Envelope Italy", 110, 230, true},
    {"Monarch envelope", 3.875, 7.5, false},
    {"6 3/4 envelope", 3.625, 6.5, false},
    {"US standard fanfold", 14.875, 11, false},
    {"German standard fanfold", 8.5, 12, false},
    {"German legal fanfold", 8.5, 13, false},
}};

float toInches(double value, bool metric)
{
    // A metric row is divided by 25.4 before narrowing to float: A4's 210 mm gives about 8.2677
    // in.
    return static_cast<float>(metric ? value / 25.4 : value);
}

// The rows the size lookup compares, in order; the last match wins.
constexpr std::array<int32_t, 35> kLookupRows = {1,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16,
                                                 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                                 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};

} // namespace

std::optional<PaperSize> paperSizeOf(int32_t code)
{
    // Codes count the table from 1, so code 1 is row 0.
    if (code < 1 || code > kPaperSizeCount)
        return std::nullopt;
    const PaperSizeDefinition& row = kPaperRows[code - 1];
    return PaperSize{toInches(row.width, row.metric), toInches(row.height, row.metric)};
}

std::optional<PaperSizeDefinition> paperSizeDefinition(int32_t code)
{
    if (code < 1 || code > kPaperSizeCount)
        return std::nullopt;
    return kPaperRows[code - 1];
}

int32_t lookUpPaperSize(double width, double height)
{
    // 256 is kPaperUserDefined, the code reported for a size not in the table.
    int32_t result = 256;
    // Codes 3, 4 and 17 are absent from kLookupRows, so these two results stand; this is the only
    // place where the order of the sides matters.
    if (width == 11 && height == 17)
        result = 3;
    if (width == 17 && height == 11)
        result = 4;

    // The sides are compared in either order, so a landscape page matches its portrait row.
    // Equality is exact, so a metric page matches only when its sides equal the float of
    // millimetres / 25.4.
    const float shorter = static_cast<float>(std::min(width, height));
    const float longer = static_cast<float>(std::max(width, height));
    // Codes 2, 3, 4, 10, 17 and 18 are never tried, so 8.5 x 11 reports 1 rather than 2 or 18.
    for (int32_t code : kLookupRows) {
        // Every listed code lies in 1..41, so paperSizeOf has a value for each.
        PaperSize size = *paperSizeOf(code);
        if (shorter == std::min(size.width, size.height) && longer == std::max(size.width, size.height))
            result = code;
    }
    return result;
}

} // namespace orv
