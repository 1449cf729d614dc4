/*
 * Renders source fragments and messages as printable text. escaped walks the text one UTF-8
 * sequence at a time, copying well-formed printable characters and writing C-style escapes for
 * NUL, control characters, C1 controls and bytes that do not start a valid sequence. shownSource
 * caps the result at kShownCharacters characters, while printableMessage keeps it all.
 */
#include "ScriptMessageText.h"

#include <cstdint>
#include <cstdio>

namespace orv {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when
// its first byte does not start one.
size_t sequenceLength(std::string_view text, char32_t& codePoint)
{
    const auto lead = static_cast<uint8_t>(text[0]);
    size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are excluded because they could only begin overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if ((byte & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), surrogates, and values above
    // 0x10FFFF such as F4 90 80 80.
    return codePoint < lowest || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

void appendEscape(std::string& out, const char* format, unsigned value)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

// `text` escaped, at most `limit` characters of it (0: all).
std::string escaped(std::string_view text, size_t limit)
{
    std::string out;
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++characters) {
        // "..." is written only when text remains beyond the limit, since the loop condition has
        // already checked for more input.
        if (limit != 0 && characters == limit) {
            out += "...";
            break;
        }
        char32_t c = 0;
        const size_t length = sequenceLength(text.substr(at), c);
        if (length == 0)
            appendEscape(out, "\\x%02x", static_cast<uint8_t>(text[at]));
        else if (c == 0)
            out += "\\0";
        else if (c == U'\t')
            out += "\\t";
        else if (c == U'\n')
            out += "\\n";
        else if (c == U'\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7F)
            appendEscape(out, "\\x%02x", static_cast<unsigned>(c));
        else if (c >= 0x80 && c <= 0x9F)
            appendEscape(out, "\\u%04x", static_cast<unsigned>(c));
        else
            out.append(text.substr(at, length));
        // An invalid byte is escaped alone and the scan resumes at the very next byte.
        at += length == 0 ? 1 : length;
    }
    return out;
}

} // namespace

std::string shownSource(std::string_view text)
{
    return escaped(text, kShownCharacters);
}

std::string printableMessage(std::string_view text)
{
    return escaped(text, 0);
}

} // namespace orv
