#pragma once

#include <pybind11/pybind11.h>

namespace orv::python {

// Engine.add_table: a whole table through TableBegin, TableColumn,
// TableStyle, TableRow, TableFooterRow and TableEnd. Rows are sequences of
// cells or dicts keyed by column header; columns are headers or (header,
// width, alignment) tuples, taken from the first dict's keys when omitted.
// Returns what TableEnd returns.
pybind11::object addTable(pybind11::object engine, pybind11::iterable rows, pybind11::object columns,
                          const std::string& name, float x, float y, float width, float bottom, float continueY,
                          pybind11::object footer, pybind11::object styles);

} // namespace orv::python
