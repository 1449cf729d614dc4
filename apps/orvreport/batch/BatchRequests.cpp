/*
 * Writes JSON request lines without Qt's JSON classes. The constructor quotes each name list's
 * keys once, with their separators, and `append` then joins those prepared keys with each row's
 * values.
 */
#include "BatchRequests.h"

#include <charconv>

namespace orv::batch {

void appendJsonString(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Bytes that need no escape are copied in whole runs. Only control characters, quotes and
    // backslashes end a run. Bytes of 0x80 and above pass through unchanged, so UTF-8 text stays
    // as it is.
    size_t plain = 0; // where the bytes not yet written begin
    for (size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.substr(plain, at - plain));
        if (c < 0x20) {
            const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(escaped, sizeof escaped);
        } else {
            out += '\\';
            out += char(c);
        }
        plain = at + 1;
    }
    out.append(text.substr(plain));
    out += '"';
}

TRequestWriter::TRequestWriter(const std::vector<TFieldNames>& names)
{
    for (const TFieldNames& list : names) {
        std::vector<std::string>& keys = m_keys.emplace_back();
        for (const QString& name : list) {
            // Every key except a list's first carries its leading comma, so `append` writes no
            // separators itself.
            std::string& key = keys.emplace_back(keys.size() == 0 ? "" : ",");
            appendJsonString(key, name.toStdString());
            key += ':';
        }
    }
}

void TRequestWriter::append(std::string& out, int64_t row, std::string_view name, const TBatchRow& fields) const
{
    char number[24];
    out += "{\"row\":";
    out.append(number, std::to_chars(number, number + sizeof number, row).ptr);
    out += ",\"name\":";
    appendJsonString(out, name);
    out += ",\"fields\":{";
    // The row's `names` must index a list given to the constructor. Its values must be in that
    // list's order and no more numerous than its names.
    const std::vector<std::string>& keys = m_keys[fields.names];
    for (size_t slot = 0; slot < fields.values.size(); ++slot) {
        out += keys[slot];
        const TFieldValue& value = fields.values[slot];
        // Literal values are already JSON text and go in unquoted.
        if (value.literal)
            out += value.text;
        else
            appendJsonString(out, value.text);
    }
    out += "}}\n";
}

} // namespace orv::batch
