#pragma once

#include "layout/TableDescription.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

class TReport;

// A change of one part's look; what is left out stays as it was.
struct TTableStyleChange {
    std::optional<std::string> FontName;
    std::optional<int32_t> FontSize;
    std::optional<std::string> FontStyle;
    std::optional<int32_t> ForeColor, BackColor, BorderWidth, BorderColor;
    std::optional<float> Padding;
};

// Collects a table between TableBegin and TableEnd: its place, columns,
// styles and rows, each call checked before it changes anything, and lays
// it out at the end (TTableFlow). Rows are kept as text until then, a few
// bytes each beside the objects they become.
class TTableBuilder {
public:
    bool begun() const { return m_table.has_value(); }

    // A table on the report's draw page. bottom 0: half an inch above the
    // page's foot; continueVPos 0: vPos.
    void begin(const TReport& report, std::string name, float hPos, float vPos, float width, float bottom,
               float continueVPos);
    void addColumn(std::string header, float width, int32_t alignment);
    void setStyle(int32_t part, const TTableStyleChange& change);
    // cells: separated by tab characters.
    void addRow(TReport& report, const std::string& cells, bool keepWithNext, double pixelsPerInch);
    void addFooterRow(TReport& report, const std::string& cells, double pixelsPerInch);
    // A CSV file (UTF-8) with a header line: the header makes the columns
    // when there are none yet, and must match them otherwise. Returns the
    // number of rows added; a bad file adds none.
    int32_t addRowsFromFile(TReport& report, const std::string& fileName, double pixelsPerInch);
    // Forgets the table without placing it.
    void cancel() { m_table.reset(); }
    // Places the table and forgets it; returns the position below it.
    float end(TReport& report, double pixelsPerInch);

private:
    TTableDescription& table();
    void refuseChangeOfShape() const;
    std::vector<std::string> checkedCells(std::vector<std::string> cells) const;
    // The first row fixes columns and styles: the layout is checked once.
    void checkFirstRow(TReport& report, double pixelsPerInch);

    std::optional<TTableDescription> m_table;
    bool m_alternateStyled = false;
    bool m_shapeFixed = false;
};

} // namespace orv
