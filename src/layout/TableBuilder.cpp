/*
 * Collects a table's description (place, columns, part styles and rows) between begin and end,
 * then hands it to TTableFlow for layout. The order is enforced: begin first, then columns and
 * styles, then rows. The first row, or end, checks the layout once and fixes the shape, so later
 * column or style changes are refused. addRowsFromFile works on a copy of the builder and takes it
 * over only when every line passed, and end clears the builder so another table can begin.
 */
#include "layout/TableBuilder.h"

#include "document/Report.h"
#include "document/Units.h"
#include "layout/CsvRows.h"
#include "layout/TableFlow.h"

#include <QFile>

#include <stdexcept>

namespace orv {

namespace {

// A CSV file larger than this is refused before it is read.
constexpr qint64 kMaxCsvBytes = 256LL << 20;
// Inches left below a table's rows when begin gets a bottom of 0.
constexpr float kDefaultBottomMargin = 0.5f;

std::vector<std::string> splitAtTabs(const std::string& cells)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Each tab ends a cell and the text after the last tab is the final cell: "a\tb\t" gives "a",
    // "b" and an empty cell, and text without tabs is one cell.
    for (size_t tab = cells.find('\t'); tab != std::string::npos; tab = cells.find('\t', start)) {
        parts.push_back(cells.substr(start, tab - start));
        start = tab + 1;
    }
    parts.push_back(cells.substr(start));
    return parts;
}

std::array<TTablePartStyle, kTablePartCount> defaultStyles()
{
    std::array<TTablePartStyle, kTablePartCount> styles;
    TTablePartStyle& header = styles[static_cast<size_t>(TTablePart::Header)];
    header.FontStyle = "B";
    header.BackColor = 0xE6E6E6;
    header.BorderColor = 0x707070;
    // Alternate body rows differ from the defaults only by a lighter shade.
    styles[static_cast<size_t>(TTablePart::AlternateBody)].BackColor = 0xF7F7F7;
    TTablePartStyle& footer = styles[static_cast<size_t>(TTablePart::Footer)];
    footer.FontStyle = "B";
    footer.BackColor = 0xE6E6E6;
    footer.BorderColor = 0x707070;
    return styles;
}

void apply(TTablePartStyle& style, const TTableStyleChange& change, bool withBackColor)
{
    if (change.FontName)
        style.FontName = *change.FontName;
    if (change.FontSize)
        style.FontSize = *change.FontSize;
    if (change.FontStyle)
        style.FontStyle = *change.FontStyle;
    if (change.ForeColor)
        style.ForeColor = *change.ForeColor;
    if (change.BackColor && withBackColor)
        style.BackColor = *change.BackColor;
    if (change.BorderWidth)
        style.BorderWidth = *change.BorderWidth;
    if (change.BorderColor)
        style.BorderColor = *change.BorderColor;
    if (change.Padding)
        style.Padding = *change.Padding;
}

} // namespace

TTableDescription& TTableBuilder::table()
{
    // The methods that need a begun table call this first, so they throw instead of reaching an
    // empty table.
    if (!m_table)
        throw std::logic_error("No table is begun: call TableBegin first");
    return *m_table;
}

void TTableBuilder::begin(const TReport& report, std::string name, float hPos, float vPos, float width,
                          float bottom, float continueVPos)
{
    if (m_table)
        throw std::logic_error("A table is already begun: end it with TableEnd before beginning another");
    for (float inches : {hPos, vPos, width, bottom, continueVPos})
        storedUnits(inches);
    if (width <= 0)
        throw std::invalid_argument("A table's width must be above 0 inches");
    if (bottom < 0 || continueVPos < 0)
        throw std::invalid_argument("A table's bottom and continuing position cannot be negative");
    const int32_t pageNumber = report.drawPageNumber();
    const TPageObject& page = report.page(pageNumber);

    // The top and continuing positions must lie above the page's foot, while the bottom may equal
    // it.
    if (bottom > page.Height || vPos >= page.Height || continueVPos >= page.Height)
        throw std::invalid_argument("A table's rows must start and stop on its page, which is "
                                    + inchesText(static_cast<float>(page.Height)) + " tall");

    TTableDescription table;
    table.Name = std::move(name);
    // A bottom of 0 means half an inch above the page's foot, so on an 11-inch page it gives 10.5.
    // A continuing position of 0 means continuation pages start their rows at vPos.
    table.Place = {pageNumber, hPos, vPos, width,
                   bottom == 0 ? static_cast<float>(page.Height) - kDefaultBottomMargin : bottom,
                   continueVPos == 0 ? vPos : continueVPos};
    table.Styles = defaultStyles();
    m_table = std::move(table);
    // Reset for each table so the previous table's styling and fixed shape do not carry over.
    m_alternateStyled = false;
    m_shapeFixed = false;
}

void TTableBuilder::refuseChangeOfShape() const
{
    if (m_shapeFixed)
        throw std::logic_error("The table's columns and styles are fixed once its first row is added");
}

void TTableBuilder::addColumn(std::string header, float width, int32_t alignment)
{
    TTableDescription& t = table();
    refuseChangeOfShape();
    storedUnits(width);
    if (width < 0)
        throw std::invalid_argument("A column's width cannot be negative");
    if (alignment < 0 || alignment > kAlignDecimal)
        throw std::invalid_argument("Column alignment " + std::to_string(alignment)
                                    + " is unknown: 0 left, 1 right, 2 centre, 3 justified, 4 decimal point");
    // The new column is tried on a copy, so a refused width leaves the columns as they were.
    TTableDescription widened = t;
    widened.Columns.push_back({std::move(header), width, alignment});
    float fixed = 0;
    bool shared = false;
    for (const TTableColumn& column : widened.Columns) {
        fixed += column.Width;
        // A width of 0 marks a column that shares what the fixed widths leave.
        shared = shared || column.Width == 0;
    }
    // With 1e-4 inch of tolerance, fixed widths may fill the table exactly only when no shared
    // column needs room: widths 3 and 5 in an 8-inch table pass, but 3, 5 and 0 fail.
    if (fixed > t.Place.Width + 1e-4f || (shared && fixed >= t.Place.Width - 1e-4f))
        throw std::invalid_argument("The columns' widths add up to " + inchesText(fixed) + ", "
                                    + (shared ? "leaving no room for the shared columns in" : "more than")
                                    + " the table's " + inchesText(t.Place.Width));
    t.Columns = std::move(widened.Columns);
}

void TTableBuilder::setStyle(int32_t part, const TTableStyleChange& change)
{
    TTableDescription& t = table();
    refuseChangeOfShape();
    if (part < 0 || part >= kTablePartCount)
        throw std::invalid_argument("Table part " + std::to_string(part)
                                    + " is unknown: 0 body, 1 header, 2 every second body row, 3 footer");
    if (change.FontSize && (*change.FontSize < 1 || *change.FontSize > 1000))
        throw std::invalid_argument("A table's font size must be 1 to 1000 points");
    if (change.Padding && !(*change.Padding >= 0 && *change.Padding <= 10))
        throw std::invalid_argument("A table's padding must be 0 to 10 inches");
    if (change.BorderWidth && *change.BorderWidth > 255)
        throw std::invalid_argument("A table's border width must be at most 255 pixels");
    apply(t.Styles[part], change, true);
    const auto alternate = static_cast<size_t>(TTablePart::AlternateBody);
    if (part == static_cast<int32_t>(TTablePart::AlternateBody))
        m_alternateStyled = true;
    else if (part == static_cast<int32_t>(TTablePart::Body) && !m_alternateStyled)
        apply(t.Styles[alternate], change, false); // every second row keeps its shade
}

std::vector<std::string> TTableBuilder::checkedCells(std::vector<std::string> cells) const
{
    const size_t columns = m_table->Columns.size();
    if (cells.size() > columns)
        throw std::invalid_argument("The row has " + std::to_string(cells.size()) + " cells but the table has "
                                    + std::to_string(columns) + " columns");
    // Short rows are padded with empty cells up to the column count.
    cells.resize(columns);
    return cells;
}

void TTableBuilder::checkFirstRow(TReport& report, double pixelsPerInch)
{
    if (m_shapeFixed)
        return;
    if (table().Columns.empty())
        throw std::logic_error("The table has no columns: add them with TableColumn before its rows");
    // The flag is set only after the check passes, so a refused layout leaves columns and styles
    // open to change.
    TTableFlow(report, *m_table, pixelsPerInch).refuseImpossibleLayout();
    m_shapeFixed = true;
}

void TTableBuilder::addRow(TReport& report, const std::string& cells, bool keepWithNext, double pixelsPerInch)
{
    table();
    // Cells are checked before the first-row check, so a row with too many cells is refused
    // without fixing the shape.
    std::vector<std::string> row = checkedCells(splitAtTabs(cells));
    checkFirstRow(report, pixelsPerInch);
    m_table->Rows.push_back({std::move(row), keepWithNext});
}

void TTableBuilder::addFooterRow(TReport& report, const std::string& cells, double pixelsPerInch)
{
    table();
    std::vector<std::string> row = checkedCells(splitAtTabs(cells));
    checkFirstRow(report, pixelsPerInch);
    m_table->FooterRows.push_back({std::move(row), false});
}

int32_t TTableBuilder::addRowsFromFile(TReport& report, const std::string& fileName, double pixelsPerInch)
{
    TTableDescription& t = table();
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read the table file \"" + fileName + "\": "
                                 + file.errorString().toStdString());
    // The size is checked after opening and before reading, so an oversized file is never loaded.
    if (file.size() > kMaxCsvBytes)
        throw std::runtime_error("The table file \"" + fileName + "\" is larger than 256 MB");
    const QByteArray bytes = file.readAll();
    std::vector<std::vector<std::string>> records = parseCsv(std::string_view(bytes.constData(), bytes.size()));
    if (records.empty())
        throw std::invalid_argument("The table file \"" + fileName + "\" has no header line");

    const std::vector<std::string>& header = records.front();
    const bool makesColumns = t.Columns.empty();
    // A header line is always required. It names the columns when the table has none; otherwise
    // only its field count must match.
    if (!makesColumns && header.size() != t.Columns.size())
        throw std::invalid_argument("The table file's header has " + std::to_string(header.size())
                                    + " fields but the table has " + std::to_string(t.Columns.size()) + " columns");
    // Everything is checked on a copy first, so a bad line adds nothing.
    TTableBuilder trial = *this;
    if (makesColumns)
        for (const std::string& name : header)
            trial.addColumn(name, 0, 0);
    const size_t columns = trial.m_table->Columns.size();
    // r counts records after the header, so the message's row 1 is the file's second line.
    for (size_t r = 1; r < records.size(); ++r)
        if (records[r].size() > columns)
            throw std::invalid_argument("Row " + std::to_string(r) + " of the table file (after its header) has "
                                        + std::to_string(records[r].size()) + " fields but the table has "
                                        + std::to_string(columns) + " columns");
    // A file with only a header adds columns but no rows, so the shape stays open.
    if (records.size() > 1)
        trial.checkFirstRow(report, pixelsPerInch);
    for (size_t r = 1; r < records.size(); ++r) {
        records[r].resize(columns);
        trial.m_table->Rows.push_back({std::move(records[r]), false});
    }
    *this = std::move(trial);
    // The number of data rows added; 0 for a header-only file.
    return static_cast<int32_t>(records.size() - 1);
}

float TTableBuilder::end(TReport& report, double pixelsPerInch)
{
    table();
    report.refuseChangeDuringPageWalk();
    checkFirstRow(report, pixelsPerInch);
    // The page may have been removed since begin, and the table cannot be placed without it.
    if (m_table->Place.Page > report.pageCount())
        throw std::logic_error("The page the table began on no longer exists");
    const TTableDescription laidOut = std::move(*m_table);
    // The builder is cleared before placing, so another table can be begun even when place throws.
    m_table.reset();
    return TTableFlow(report, laidOut, pixelsPerInch).place();
}

} // namespace orv
