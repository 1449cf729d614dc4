#pragma once

#include <QJsonObject>
#include <QString>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::batch {

// Rows that cannot be read at all (a missing file, a query the database
// refuses); the message names the source and what is wrong.
class TRowSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row of data: its fields by column name, text or JSON's own types; a
// row that is wrong in itself (a field count unlike the header's, a number
// that is none) keeps the reason and makes no document.
struct TBatchRow {
    QJsonObject fields;
    std::string fault;
};

// The rows of a run, numbered from 1 in their order, and the columns in the
// order the source gives them (the first names the documents by default).
struct TBatchRows {
    std::vector<QString> columns;
    std::vector<TBatchRow> rows;
};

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
