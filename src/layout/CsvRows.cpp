/*
 * Splits CSV text into records in a single pass, character by character, with a quoted flag
 * telling whether commas and line ends are data or separators.
 */
#include "layout/CsvRows.h"

#include <stdexcept>

namespace orv {

std::vector<std::vector<std::string>> parseCsv(std::string_view text)
{
    // A UTF-8 byte order mark is dropped so it does not become part of the first field.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    // Tells a blank line, which gives no record, from a line holding only "" or a comma, which
    // gives a record of empty fields.
    bool fieldStarted = false;
    int32_t line = 1;
    int32_t quoteLine = 0;
    auto endRecord = [&] {
        if (fieldStarted || !record.empty()) {
            record.push_back(std::move(field));
            records.push_back(std::move(record));
        }
        record.clear();
        field.clear();
        fieldStarted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and skips the second.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Line ends inside quotes are counted too, so the error below names the line the
                // quote really opened on.
                line += c == '\n' ? 1 : 0;
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            quoteLine = line;
            fieldStarted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
            fieldStarted = true;
        } else if (c == '\n') {
            ++line;
            endRecord();
        } else if (c != '\r') {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw std::invalid_argument("The quote opened on line " + std::to_string(quoteLine) + " is never closed");
    // Closes a last record that has no line end after it.
    endRecord();
    return records;
}

} // namespace orv
