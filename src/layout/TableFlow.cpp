/*
 * Lays a table description out as report objects across one or more pages. The constructor
 * measures what does not depend on position: column lefts, each part's ascent, line height and
 * font, the fraction room of decimal columns and the header height. place() then walks the body
 * rows in groups, making each row at the current top with makeRow, starting a continuation page
 * with startPage when it does not fit, and splitting by lines only a row no empty page holds.
 * commit appends a row's background, cells and rules, and tracks the open block whose column rules
 * closeBlock draws when the part or page changes.
 */
#include "layout/TableFlow.h"

#include "document/FontTables.h"
#include "document/GraphicObjects.h"
#include "document/Report.h"
#include "document/TextLayout.h"
#include "layout/ContinuationPages.h"
#include "platform/CodePoints.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orv {

namespace {

// Cells are laid out in a box this tall (inches), so that no line of a long
// cell is cut before the rows are split between pages.
constexpr float kMeasuringHeight = 10000;
// Positions are whole ten-thousandths: closer than this is the same place.
constexpr float kTolerance = 0.0001f;
// A part whose back colour equals this gets no background shape in commit.
constexpr int32_t kWhite = 0xFFFFFF;
// Pen and fill codes are converted once, at compile time, for every rule and background the flow
// draws.
constexpr int32_t kSolidPen = storedStyle(TPenStyle::Solid);
constexpr int32_t kSolidFill = storedStyle(TFillStyle::Solid);

size_t partIndex(TTablePart part) { return static_cast<size_t>(part); }

// Body and every-second-body rows share the body's column rules.
TTablePart rulePart(TTablePart part) { return part == TTablePart::AlternateBody ? TTablePart::Body : part; }

} // namespace

TTableFlow::TTableFlow(TReport& report, const TTableDescription& table, double pixelsPerInch)
    : m_report(report), m_table(table), m_pixelsPerInch(pixelsPerInch), m_widths(table.columnWidths())
{
    // Each column's left edge is HPos plus the widths before it: with HPos 1 and widths 2 and 3
    // the lefts are 1 and 3.
    float left = table.Place.HPos;
    for (float width : m_widths) {
        m_lefts.push_back(left);
        left += width;
    }
    // Each part is measured once with the probe "0" at top 0, while m_ascent is still zero; the
    // resulting text object's line height and font index are reused for every cell of that part by
    // makeRow and fractionPixels.
    for (int32_t part = 0; part < kTablePartCount; ++part) {
        const TTextArguments probe = cellArguments("0", static_cast<TTablePart>(part), 0, 0);
        m_ascent[part] = textAscent(report, probe);
        const TReportObject measured = textObject(report, probe, report.page(table.Place.Page).Width, pixelsPerInch);
        m_lineHeight[part] = measured.LineHeight;
        m_fontIndex[part] = measured.FontIndex;
    }

    // A decimal column keeps room right of its points for the widest
    // fraction any of its cells has.
    m_fractionReserve.assign(m_widths.size(), 0);
    // The part follows the alternation place() uses: with alternate set, the second, fourth and
    // later even-numbered rows are measured in the AlternateBody font; footer rows never
    // alternate.
    auto reserveFractions = [&](const std::vector<TTableRow>& rows, TTablePart part, bool alternate) {
        for (size_t r = 0; r < rows.size(); ++r) {
            const TTablePart rowPart = alternate && r % 2 == 1 ? TTablePart::AlternateBody : part;
            for (size_t c = 0; c < rows[r].Cells.size(); ++c)
                if (table.Columns[c].Alignment == kAlignDecimal)
                    m_fractionReserve[c] = std::max(m_fractionReserve[c], fractionPixels(rows[r].Cells[c], rowPart));
        }
    };
    reserveFractions(table.Rows, TTablePart::Body, true);
    reserveFractions(table.FooterRows, TTablePart::Footer, false);

    std::vector<std::string> headers;
    for (const TTableColumn& column : table.Columns)
        headers.push_back(column.Header);
    // The header is made at top 0; its height does not depend on position, so the same value
    // serves every page.
    m_headerHeight = makeRow(headers, TTablePart::Header, 0).Height;
    // The room a continuation page leaves below its header; placeGroup and placeRow start a new
    // page only for rows no taller than this, since a new page could not hold taller ones either.
    m_emptyPageSpace = table.Place.Bottom - table.Place.ContinueVPos - m_headerHeight;
}

void TTableFlow::refuseImpossibleLayout()
{
    // Every part's padding is checked against each column, so a column must be wider than twice
    // the largest padding; otherwise a cell's text width would be zero or negative.
    for (size_t c = 0; c < m_widths.size(); ++c)
        for (int32_t part = 0; part < kTablePartCount; ++part)
            if (m_widths[c] <= 2 * m_table.Styles[part].Padding)
                throw std::invalid_argument("Column " + std::to_string(c + 1) + " (" + inchesText(m_widths[c])
                                            + ") is too narrow for the cells' padding");
    const TTablePartStyle& body = style(TTablePart::Body);
    // Worked: a 0.3 in header, body padding 0.04 and line height 0.17 need 0.3 + 0.08 + 0.17 =
    // 0.55 in. Checking the smaller of the first and an added page's space ensures that, below its
    // header, every page has room for one body line, which splitRow needs to make progress.
    const float needed = m_headerHeight + 2 * body.Padding + m_lineHeight[partIndex(TTablePart::Body)];
    const float firstSpace = m_table.Place.Bottom - m_table.Place.VPos;
    const float addedSpace = m_table.Place.Bottom - m_table.Place.ContinueVPos;
    if (std::min(firstSpace, addedSpace) + kTolerance < needed)
        throw std::invalid_argument("The table's pages are too short: the header and one line of a row need "
                                    + inchesText(needed) + ", and rows stop " + inchesText(std::min(firstSpace, addedSpace))
                                    + " below where they start");
}

TTextArguments TTableFlow::cellArguments(const std::string& text, TTablePart part, size_t column, float top) const
{
    const TTablePartStyle& look = style(part);
    // The empty-column fallbacks serve the constructor's probe when a table has no columns.
    const int32_t alignment = m_table.Columns.empty() ? 0 : m_table.Columns[column].Alignment;
    const float left = m_lefts.empty() ? m_table.Place.HPos : m_lefts[column];
    const float width = m_widths.empty() ? m_table.Place.Width : m_widths[column];
    TTextArguments args;
    args.name = m_table.Name;
    args.text = text;
    // A text's X is where its lines start, end (right) or centre.
    args.hPos = alignment == kAlignDecimal || alignment == storedStyle(TTextAlignment::Right) ? left + width - look.Padding
                : alignment == storedStyle(TTextAlignment::Centre)                              ? left + width / 2
                                                                                                : left + look.Padding;
    // The top padding and the part's measured ascent are added to the row's top.
    args.vPos = top + look.Padding + m_ascent[partIndex(part)];
    args.width = width - 2 * look.Padding;
    args.height = kMeasuringHeight;
    args.fontName = look.FontName;
    args.fontSize = look.FontSize;
    args.fontStyle = look.FontStyle;
    args.foreColor = look.ForeColor;
    args.backColor = look.BackColor;
    // Decimal columns are drawn right-aligned; makeRow then moves their right edge left by
    // decimalShift so the points line up.
    args.alignment = alignment == kAlignDecimal ? storedStyle(TTextAlignment::Right) : alignment;
    return args;
}

double TTableFlow::fractionPixels(const std::string& text, TTablePart part)
{
    const size_t point = text.rfind('.');
    // A cell without a point has no fraction, so decimalShift moves it by the whole reserve and
    // its last digit ends where the others' points stand.
    if (point == std::string::npos)
        return 0;
    const TReportFont& entry = m_report.Fonts.at(m_fontIndex[partIndex(part)]);
    const int32_t size = style(part).FontSize;
    TAdvanceCache& cache = m_report.AdvanceCaches.forFont(entry.Name, size, entry.GdiPlusStyle);
    // The text from the last "." onward, point included, is fitted as one line of effectively
    // unlimited width with no trimming, giving its width in pixels in the part's font and size.
    const auto fits = TLineFitter(cache, TTrimming::None).fitLines(toCodePoints(text.substr(point)), 1e9, 1);
    return fits.empty() ? 0 : fits.front().width;
}

float TTableFlow::decimalShift(const std::string& text, TTablePart part, size_t column)
{
    // Worked: a reserve of 30 px and a ".5" of 12 px at 96 pixels per inch give a shift of (30 -
    // 12) / 96 = 0.1875 in.
    const double pixels = m_fractionReserve[column] - fractionPixels(text, part);
    return static_cast<float>(pixels / m_pixelsPerInch);
}

TTableFlow::TMadeRow TTableFlow::makeRow(const std::vector<std::string>& cells, TTablePart part, float top)
{
    TMadeRow made;
    const double pageWidth = m_report.page(m_table.Place.Page).Width;
    // Empty cells make no text object; Columns records the column of each made cell. A row whose
    // cells are all empty keeps one line's height, since Lines starts at 1.
    for (size_t c = 0; c < cells.size(); ++c) {
        if (cells[c].empty())
            continue;
        TTextArguments args = cellArguments(cells[c], part, c, top);
        // Header cells are never shifted; narrowing the width by the shift keeps the text's left
        // edge where it was.
        if (part != TTablePart::Header && m_table.Columns[c].Alignment == kAlignDecimal) {
            const float shift = decimalShift(cells[c], part, c);
            args.hPos -= shift;
            args.width -= shift;
        }
        made.Cells.push_back(textObject(m_report, args, pageWidth, m_pixelsPerInch));
        made.Columns.push_back(static_cast<int16_t>(c));
        // Counted from the line ends: LineCount is 16-bit, a cell's lines may not be.
        made.Lines = std::max(made.Lines, static_cast<int32_t>(made.Cells.back().LineEnds.size()));
    }
    const float lineHeight = m_lineHeight[partIndex(part)];
    // Worked: with padding 0.04 and line height 0.17, a row whose tallest cell has 3 lines is 0.08
    // + 0.51 = 0.59 in high.
    made.Height = 2 * style(part).Padding + static_cast<float>(made.Lines) * lineHeight;
    // A text of one line is given no height, which draws its line at the
    // top whatever its alignment; a longer text's box holds its lines and
    // half a line more, so that the box, in stored units, never counts a
    // line fewer.
    for (TReportObject& cell : made.Cells) {
        const auto lines = static_cast<float>(cell.LineEnds.size());
        // Worked: 3 lines of 0.17 in give a box of 0.595 in, converted to stored units.
        cell.Height = lines <= 1 ? 0 : storedUnits(lines * lineHeight + lineHeight / 2);
    }
    return made;
}

float TTableFlow::place()
{
    m_report.refuseChangeDuringPageWalk();
    m_page = m_table.Place.Page;
    m_top = m_table.Place.VPos;
    // The header is committed before any body row, leaving m_top below it.
    placeHeader();

    // Rows kept with the next row travel with it, and the footer rows with
    // the last body row.
    std::vector<TRowRef> group;
    const auto& rows = m_table.Rows;
    // Worked: with four rows where only row 1 keeps with the next, the groups are {0} and {1, 2};
    // row 3 breaks out of the loop still in the group, so the footer rows join it.
    for (size_t r = 0; r < rows.size(); ++r) {
        // Alternation counts from the first body row, matching the constructor's fraction
        // measurement.
        const TTablePart part = r % 2 == 1 ? TTablePart::AlternateBody : TTablePart::Body;
        group.push_back({&rows[r].Cells, part, static_cast<int32_t>(r)});
        if (rows[r].KeepWithNext && r + 1 < rows.size())
            continue;
        if (r + 1 == rows.size())
            break;
        placeGroup(group);
        group.clear();
    }
    for (size_t f = 0; f < m_table.FooterRows.size(); ++f)
        group.push_back({&m_table.FooterRows[f].Cells, TTablePart::Footer, static_cast<int32_t>(f)});
    // With no body rows the footer rows form the group alone; with neither, only the header is
    // placed.
    if (!group.empty())
        placeGroup(group);
    // The last block's column rules are drawn before the position below the table is returned.
    closeBlock();
    return m_top;
}

// The tolerance lets a row ending within a ten-thousandth of Bottom, as sums of float heights may,
// still count as fitting.
bool TTableFlow::fits(float height) const { return m_top + height <= m_table.Place.Bottom + kTolerance; }

TPageObject& TTableFlow::page() { return m_report.page(m_page); }

void TTableFlow::placeGroup(const std::vector<TRowRef>& group)
{
    // A single row goes through placeRow so that it can be split if needed.
    if (group.size() == 1) {
        placeRow(group.front());
        return;
    }
    // Each row is made at the top it would take: m_top plus the heights of the rows before it in
    // the group.
    std::vector<TMadeRow> made;
    float height = 0;
    for (const TRowRef& row : group) {
        made.push_back(makeRow(*row.Cells, row.Part, m_top + height));
        height += made.back().Height;
    }
    // A new page is started only if the whole group fits below an added page's header. The rows
    // are made again afterwards because their text objects carry their position and m_top has
    // moved.
    if (!fits(height) && height <= m_emptyPageSpace + kTolerance) {
        startPage();
        made.clear();
        height = 0;
        for (const TRowRef& row : group) {
            made.push_back(makeRow(*row.Cells, row.Part, m_top + height));
            height += made.back().Height;
        }
    }
    // Reached when the group does not fit even on a new page; each row then follows placeRow's
    // rules, so page breaks may fall inside the group.
    if (!fits(height)) {
        // Taller together than a page: they go one by one.
        for (const TRowRef& row : group)
            placeRow(row);
        return;
    }
    for (size_t i = 0; i < group.size(); ++i)
        commit(made[i], group[i].Part, group[i].Row);
}

void TTableFlow::placeRow(const TRowRef& row)
{
    TMadeRow made = makeRow(*row.Cells, row.Part, m_top);
    // A row taller than an empty page stays on the current page and is split from there, filling
    // this page's remaining lines first.
    if (!fits(made.Height) && made.Height <= m_emptyPageSpace + kTolerance) {
        startPage();
        made = makeRow(*row.Cells, row.Part, m_top);
    }
    if (fits(made.Height))
        commit(made, row.Part, row.Row);
    else
        splitRow(row, made);
}

// A row taller than an empty page: each page takes as many of its lines as
// fit, every cell cut at the same line.
void TTableFlow::splitRow(const TRowRef& row, const TMadeRow& made)
{
    // The text of each cell's lines, in code points.
    std::vector<std::vector<std::u32string>> cellLines(row.Cells->size());
    // Each cell's lines are rebuilt from its LineEnds: a line runs from the previous end up to
    // LineEnds[i] - 1, and the last runs to the end of the text, so the lines joined give back the
    // whole text. Lines are filed by column, and empty cells have none.
    for (size_t i = 0; i < made.Cells.size(); ++i) {
        const TReportObject& cell = made.Cells[i];
        const size_t c = static_cast<size_t>(made.Columns[i]);
        const std::u32string text = toCodePoints(cell.Text);
        size_t start = 0;
        for (size_t i = 0; i < cell.LineEnds.size(); ++i) {
            const bool last = i + 1 == cell.LineEnds.size();
            const size_t end = last ? text.size() : static_cast<size_t>(cell.LineEnds[i] - 1);
            cellLines[c].push_back(text.substr(start, end - start));
            start = end;
        }
    }

    const TTablePartStyle& look = style(row.Part);
    const float lineHeight = m_lineHeight[partIndex(row.Part)];
    int32_t done = 0;
    while (done < made.Lines) {
        // Worked: with Bottom 10, m_top 9.5, padding 0.04 and line height 0.17, room is (0.5 -
        // 0.08) / 0.17 ≈ 2.47, so 2 lines are taken.
        const double room = (m_table.Place.Bottom - m_top - 2 * look.Padding) / lineHeight + kTolerance;
        // Less than one line of room starts a new page; refuseImpossibleLayout ensures that page
        // has room for at least one line.
        if (room < 1) {
            startPage();
            continue;
        }
        const auto take = static_cast<int32_t>(std::min<double>(room, made.Lines - done));
        std::vector<std::string> pieces(row.Cells->size());
        for (size_t c = 0; c < cellLines.size(); ++c) {
            std::u32string piece;
            // A cell with fewer lines than the row gives empty pieces once it runs out, and
            // makeRow skips those.
            for (int32_t i = done; i < done + take && i < static_cast<int32_t>(cellLines[c].size()); ++i)
                piece += cellLines[c][i];
            pieces[c] = toUtf8(piece);
        }
        // Each piece is made at the current top and committed under the same row index, so every
        // piece of a split row carries one row number in the table roles.
        TMadeRow part = makeRow(pieces, row.Part, m_top);
        commit(part, row.Part, row.Row);
        done += take;
        // A page is added only between pieces, never after the last one.
        if (done < made.Lines)
            startPage();
    }
}

void TTableFlow::commit(TMadeRow& made, TTablePart part, int32_t row)
{
    // A block starts when none is open or the rule part changes. Body and alternate rows count as
    // one part, so they share a block, while the change from header to body closes the header's
    // block, whose column rules then span only the header.
    if (!m_blockOpen || rulePart(part) != m_blockPart) {
        closeBlock();
        m_blockPart = rulePart(part);
        m_blockTop = m_top;
        m_blockOpen = true;
    }
    const TTablePartStyle& look = style(part);
    // The background covers the full table width and the row's height.
    if (look.BackColor != kWhite) {
        TReportObject shape;
        fillShape(shape, m_table.Name, TObjectPlace::fromInches(m_table.Place.HPos, m_top, m_table.Place.Width,
                                                                made.Height),
                  {look.BackColor, look.BackColor, kSolidFill, 0, storedStyle(TPenStyle::None), 0, 255}, 0, 0);
        append(std::move(shape), part, row, -1);
    }
    for (size_t i = 0; i < made.Cells.size(); ++i)
        append(std::move(made.Cells[i]), part, row, made.Columns[i]);
    // Only the header gets a rule along its top; each later row's top edge is the rule below the
    // row before it.
    if (part == TTablePart::Header)
        appendRule(m_table.Place.HPos, m_top, m_table.Place.Width, 0, part, row);
    // m_top advances before the bottom rule is drawn, so the rule sits on the row's lower edge.
    m_top += made.Height;
    appendRule(m_table.Place.HPos, m_top, m_table.Place.Width, 0, part, row);
}

void TTableFlow::closeBlock()
{
    if (!m_blockOpen)
        return;
    m_blockOpen = false;
    // One vertical rule at the left edge and one after each column, so n columns give n + 1 rules
    // from the block's top to the current top, drawn in the block part's style.
    float x = m_table.Place.HPos;
    appendRule(x, m_blockTop, 0, m_top - m_blockTop, m_blockPart, -1);
    for (float width : m_widths) {
        x += width;
        appendRule(x, m_blockTop, 0, m_top - m_blockTop, m_blockPart, -1);
    }
}

void TTableFlow::appendRule(float hPos, float vPos, float width, float height, TTablePart part, int32_t row)
{
    const TTablePartStyle& look = style(part);
    // A border width of 0 or less draws no rule.
    if (look.BorderWidth <= 0)
        return;
    TReportObject line;
    fillLine(line, m_table.Name, TObjectPlace::fromInches(hPos, vPos, width, height),
             {look.BorderColor, look.BorderWidth, kSolidPen, 0, 0});
    append(std::move(line), part, row, -1);
}

int32_t TTableFlow::append(TReportObject&& object, TTablePart part, int32_t row, int16_t column)
{
    // The object goes on the current page; its index on that page is recorded in TableRoles with
    // its row, its column (-1 for backgrounds and rules) and its part.
    TPageObject& target = page();
    m_report.appendObject(target) = std::move(object);
    const int32_t index = target.objectCount() - 1;
    target.Parts.edit().TableRoles.push_back({index, row, column, static_cast<uint8_t>(part)});
    return index;
}

void TTableFlow::placeHeader()
{
    std::vector<std::string> headers;
    for (const TTableColumn& column : m_table.Columns)
        headers.push_back(column.Header);
    // The header is always made at m_top and recorded as row 0 of its part.
    TMadeRow made = makeRow(headers, TTablePart::Header, m_top);
    commit(made, TTablePart::Header, 0);
}

void TTableFlow::startPage()
{
    // The open block is closed first so its column rules stop at this page's last row; the new
    // page continues from the table's first page, and the header is repeated at ContinueVPos.
    closeBlock();
    m_page = addContinuationPage(m_report, m_table.Place.Page, m_page);
    m_top = m_table.Place.ContinueVPos;
    placeHeader();
}

} // namespace orv
