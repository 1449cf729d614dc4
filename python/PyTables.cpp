/*
 * Builds a whole table on a Python engine object in one call. The rows are read into a list first.
 * The columns come from bare headers, from (header, width, alignment) entries, or from the first
 * dict row's keys. Every body and footer row is then turned into one tab-joined string before any
 * engine call. Only after that come TableBegin, TableColumn for each column, TableStyle for each
 * style entry, TableRow, TableFooterRow and TableEnd. If any of these raises after TableBegin,
 * TableCancel is called and the exception is rethrown.
 */
#include "PyTables.h"

#include <string>
#include <vector>

namespace py = pybind11;

namespace orv::python {

namespace {

int32_t alignmentCode(py::handle value)
{
    // A non-string is cast straight to int32_t. A string must match a name exactly and
    // case-sensitively, so "centre" and "center" both give 2, while "Right" raises value_error.
    if (!py::isinstance<py::str>(value))
        return value.cast<int32_t>();
    const std::string name = value.cast<std::string>();
    static const std::pair<const char*, int32_t> names[] = {
        {"left", 0}, {"right", 1}, {"centre", 2}, {"center", 2}, {"justified", 3}, {"decimal", 4}};
    for (const auto& [known, code] : names)
        if (name == known)
            return code;
    throw py::value_error("orvreport: unknown column alignment '" + name
                          + "' (left, right, centre, justified or decimal)");
}

// A cell's text: None is empty; a tab would start the next cell, so it
// becomes a space.
std::string cellText(py::handle value)
{
    if (value.is_none())
        return {};
    // Any object gives its str() form, so 3.5 becomes "3.5" and a Decimal keeps its printed
    // digits.
    std::string text = py::str(value).cast<std::string>();
    for (char& c : text)
        if (c == '\t')
            c = ' ';
    return text;
}

// The cells of one row joined by tabs, as TableRow takes them.
std::string rowCells(py::handle row, const std::vector<std::string>& headers)
{
    std::vector<std::string> cells;
    // Dict rows are laid out in header order. A key that is absent yields an empty cell, so {"b":
    // 1} under headers a, b gives "\t1".
    if (py::isinstance<py::dict>(row)) {
        const py::dict fields = py::reinterpret_borrow<py::dict>(row);
        for (const std::string& header : headers)
            cells.push_back(fields.contains(header) ? cellText(fields[py::str(header)]) : std::string());
        // This runs after the cells are built and compares each key by its str(). Any key that no
        // column heads raises, so misspelled fields are not silently dropped.
        for (auto item : fields)
            if (std::find(headers.begin(), headers.end(), py::str(item.first).cast<std::string>()) == headers.end())
                throw py::value_error("orvreport: a row has the field '" + py::str(item.first).cast<std::string>()
                                      + "', which no column is headed");
    } else {
        // Sequence rows take cells in order. Fewer cells than headers is allowed and gives a
        // shorter string, but more raises: with 2 headers, (1, 2, 3) reports 3 cells against 2
        // columns.
        for (py::handle value : py::reinterpret_borrow<py::iterable>(row))
            cells.push_back(cellText(value));
        if (cells.size() > headers.size())
            throw py::value_error("orvreport: a row has " + std::to_string(cells.size())
                                  + " cells but the table has " + std::to_string(headers.size()) + " columns");
    }
    std::string joined;
    // Cells are joined with a tab between neighbours, none at the ends: ["a", "", "c"] gives
    // "a\t\tc".
    for (size_t i = 0; i < cells.size(); ++i)
        joined += (i > 0 ? "\t" : "") + cells[i];
    return joined;
}

} // namespace

py::object addTable(py::object engine, py::iterable rows, py::object columns, const std::string& name, float x,
                    float y, float width, float bottom, float continueY, py::object footer, py::object styles)
{
    // Rows are read once, before the table begins: a bad one changes nothing.
    const py::list rowList(rows);
    struct Column {
        std::string header;
        float width = 0;
        int32_t alignment = 0;
    };
    std::vector<Column> described;
    if (columns.is_none()) {
        // Without explicit columns, the first row must be a dict, and an empty row list raises
        // too. The first dict's key order becomes the column order.
        if (rowList.empty() || !py::isinstance<py::dict>(rowList[0]))
            throw py::value_error("orvreport: add_table needs columns unless its rows are dicts");
        for (auto item : py::reinterpret_borrow<py::dict>(rowList[0]))
            described.push_back({py::str(item.first).cast<std::string>()});
    } else {
        for (py::handle column : py::reinterpret_borrow<py::iterable>(columns)) {
            if (py::isinstance<py::str>(column)) {
                // A bare header keeps width 0 and alignment 0, which alignmentCode calls left.
                described.push_back({column.cast<std::string>()});
                continue;
            }
            // Any other column is unpacked as a tuple: its header via str(), then an optional
            // width and an optional alignment. Items past the third are ignored.
            const py::tuple parts(py::reinterpret_borrow<py::iterable>(column));
            Column c{py::str(parts[0]).cast<std::string>()};
            if (parts.size() > 1)
                c.width = parts[1].cast<float>();
            if (parts.size() > 2)
                c.alignment = alignmentCode(parts[2]);
            described.push_back(c);
        }
    }
    std::vector<std::string> headers;
    for (const Column& column : described)
        headers.push_back(column.header);
    // Converting body and footer rows here means a bad row raises before TableBegin, so the engine
    // sees no calls at all.
    std::vector<std::string> body, totals;
    for (py::handle row : rowList)
        body.push_back(rowCells(row, headers));
    if (!footer.is_none())
        for (py::handle row : py::reinterpret_borrow<py::iterable>(footer))
            totals.push_back(rowCells(row, headers));

    engine.attr("TableBegin")(name, x, y, width, bottom, continueY);
    try {
        for (const Column& column : described)
            engine.attr("TableColumn")(column.header, column.width, column.alignment);
        if (!styles.is_none())
            for (auto item : py::reinterpret_borrow<py::dict>(styles))
                engine.attr("TableStyle")(item.first, **py::reinterpret_borrow<py::dict>(item.second));
        for (const std::string& cells : body)
            engine.attr("TableRow")(cells);
        for (const std::string& cells : totals)
            engine.attr("TableFooterRow")(cells);
        return engine.attr("TableEnd")();
    } catch (...) {
        engine.attr("TableCancel")();
        throw;
    }
}

} // namespace orv::python
