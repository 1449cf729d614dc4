#pragma once

#include "document/ReportObject.h"
#include "document/TextObjects.h"
#include "layout/TableDescription.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

class TReport;
struct TPageObject;

// Turns a table description into ordinary report objects: for each row a
// background shape (unless white), a text object per cell made exactly as
// AddText makes it, and a rule below; for each block of rows on a page the
// column rules. The header row starts every page; a page too full for the
// next row (with the rows kept with it, and the footer rows with the last
// body row) is followed by a new page like the first. Only a row taller
// than an empty page is split, between its lines.
class TTableFlow {
public:
    TTableFlow(TReport& report, const TTableDescription& table, double pixelsPerInch);

    // Refuses, before anything is placed, a table whose pages could not
    // hold the header and one line of a body row, or whose columns are too
    // narrow for their padding.
    void refuseImpossibleLayout();

    // Places the table; returns the position just below it, in inches from
    // the top of the page it ends on, which is then the draw page.
    float place();

private:
    // One row made at a position: its cells' text objects (as AddText would
    // add them there) and its height.
    struct TMadeRow {
        std::vector<TReportObject> Cells; // cells with text only
        std::vector<int16_t> Columns;     // the column of each
        int32_t Lines = 1;
        float Height = 0;
    };
    struct TRowRef {
        const std::vector<std::string>* Cells;
        TTablePart Part;
        int32_t Row; // within its part
    };

    TMadeRow makeRow(const std::vector<std::string>& cells, TTablePart part, float top);
    TTextArguments cellArguments(const std::string& text, TTablePart part, size_t column, float top) const;
    // Inches a decimal-aligned cell's text stands left of the cell's right edge.
    float decimalShift(const std::string& text, TTablePart part, size_t column);
    double fractionPixels(const std::string& text, TTablePart part);

    void placeGroup(const std::vector<TRowRef>& group);
    void placeRow(const TRowRef& row);
    void splitRow(const TRowRef& row, const TMadeRow& made);
    void commit(TMadeRow& made, TTablePart part, int32_t row);
    void placeHeader();
    void startPage();
    void closeBlock();
    void appendRule(float hPos, float vPos, float width, float height, TTablePart part, int32_t row);
    int32_t append(TReportObject&& object, TTablePart part, int32_t row, int16_t column);

    bool fits(float height) const;
    TPageObject& page();
    const TTablePartStyle& style(TTablePart part) const { return m_table.style(part); }

    TReport& m_report;
    const TTableDescription& m_table;
    double m_pixelsPerInch;
    std::vector<float> m_widths;
    std::vector<float> m_lefts;
    std::vector<double> m_fractionReserve; // pixels, decimal columns only
    std::array<float, kTablePartCount> m_ascent{};
    std::array<float, kTablePartCount> m_lineHeight{};
    std::array<int32_t, kTablePartCount> m_fontIndex{};
    float m_headerHeight = 0;
    float m_emptyPageSpace = 0; // below the header of an added page

    int32_t m_page = 0;
    float m_top = 0;
    // The rows of one part placed one under another on this page, which the
    // column rules span.
    TTablePart m_blockPart = TTablePart::Header;
    float m_blockTop = 0;
    bool m_blockOpen = false;
};

} // namespace orv
