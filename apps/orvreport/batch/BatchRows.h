#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv::batch {

// Rows that cannot be read at all (a missing file, a query the database
// refuses); the message names the source and what is wrong.
class TRowSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A field's value as a row's request line carries it: text (UTF-8) as the
// source gave it, or any other JSON value (a number, true, false, null, an
// array, an object: from JSON Lines and --types) as its compact JSON text.
struct TFieldValue {
    std::string text;
    bool literal = false; // `text` is JSON itself, not a string's content
};

// The names of a row's fields, distinct and in the order a JSON object keeps
// its keys. Rows of one shape share one list: a CSV file's thousands of rows
// hold their header once.
using TFieldNames = std::vector<QString>;

// One row of data: a value for each name of its list, in that order. A row
// that is wrong in itself (a field count unlike the header's, a number that
// is none) keeps the reason and makes no document.
struct TBatchRow {
    uint32_t names = 0; // index in TBatchRows::names
    std::vector<TFieldValue> values;
    std::string fault;
};

// The rows of a run, numbered from 1 in their order, and the columns in the
// order the source gives them (the first names the documents by default).
struct TBatchRows {
    std::vector<QString> columns;
    std::vector<TFieldNames> names; // the name lists the rows use
    std::vector<TBatchRow> rows;

    // The index of `list` in `names`, added when new.
    uint32_t nameList(TFieldNames list);
};

// Rows given as columns (CSV, a query): the name list of rows holding the
// first `count` columns, and the slot of each of those columns' values. A
// name given twice is one field, its later column's value winning, as in a
// JSON object.
struct TColumnLayout {
    uint32_t names = 0;
    size_t fields = 0; // slots a row has
    std::vector<uint32_t> slotOf; // each column's slot
};
TColumnLayout layoutColumns(TBatchRows& rows, size_t count);

// A field of text; text that is not valid UTF-8 has its faults replaced, as
// Qt does when it reads UTF-8.
TFieldValue textValue(std::string text);

// The value and the object of fields as Qt's JSON classes hold them (for the
// document's name and the failure list).
QJsonValue jsonValue(const TFieldValue& value);
QJsonObject fieldObject(const TFieldNames& names, const TBatchRow& row);

// CSV with a header line, or JSON Lines (one object a line; chosen by the
// extension .jsonl/.ndjson, or by a first character "{"); "-" reads
// standard input.
TBatchRows readRowFile(const std::string& path);
TBatchRows parseCsvRows(std::string_view text);
TBatchRows parseJsonLines(std::string_view text);

// Turns the text of the columns named in `types` (lower case: "long" or
// "double") into numbers; a text that is no number becomes the row's fault.
void applyColumnTypes(TBatchRows& rows, const std::map<std::string, std::string>& types);

} // namespace orv::batch
