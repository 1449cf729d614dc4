#pragma once

#include "BatchRows.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::batch {

// Writes the request lines of rows, {"row":N,"name":"...","fields":{...}},
// straight into one buffer, each name list's keys quoted once: through
// QJsonObject and QJsonDocument, the run's own process spent more time on
// a row's line than on anything else it does for the row.
class TRequestWriter {
public:
    explicit TRequestWriter(const std::vector<TFieldNames>& names);

    // Appends the row's line and its newline; `name` is UTF-8.
    void append(std::string& out, int64_t row, std::string_view name, const TBatchRow& fields) const;

private:
    std::vector<std::vector<std::string>> m_keys; // "key": of each name of each list
};

// JSON's string form of UTF-8 text: quotes, backslashes and control
// characters escaped.
void appendJsonString(std::string& out, std::string_view text);

} // namespace orv::batch
