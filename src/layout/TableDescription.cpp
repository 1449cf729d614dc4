/*
 * Derives each column's width in inches from the table's place and columns, and formats inch
 * lengths for layout messages.
 */
#include "layout/TableDescription.h"

#include <cstdio>

namespace orv {

std::vector<float> TTableDescription::columnWidths() const
{
    float fixed = 0;
    int32_t shared = 0;
    for (const TTableColumn& column : Columns) {
        fixed += column.Width;
        shared += column.Width == 0 ? 1 : 0;
    }
    // Worked: a 6.5 in table with fixed columns of 1.5 and 2 and two width-0 columns gives each
    // shared column 1.5 in.
    const float share = shared == 0 ? 0 : (Place.Width - fixed) / static_cast<float>(shared);
    std::vector<float> widths;
    for (const TTableColumn& column : Columns)
        widths.push_back(column.Width == 0 ? share : column.Width);
    return widths;
}

std::string inchesText(float inches)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f in", static_cast<double>(inches));
    return text;
}

} // namespace orv
