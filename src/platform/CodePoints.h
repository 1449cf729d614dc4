#pragma once

#include <string>
#include <string_view>

namespace orv {

// Text is UTF-8 in the interface; lengths, line ends and find ranges count
// characters (code points). These convert between the two forms. Well-formed
// text is converted directly; anything else (malformed UTF-8, a surrogate or
// a code point beyond U+10FFFF, a byte order mark) goes through QString, so
// its replacements stay Qt's.
std::u32string toCodePoints(std::string_view utf8);
std::string toUtf8(std::u32string_view codePoints);

// Whether the text is well-formed in the sense above, so that the two
// conversions give it back unchanged.
bool isWellFormedUtf8(std::string_view utf8);

constexpr char32_t kUtf8ByteOrderMark = 0xFEFF;

constexpr bool isScalarValue(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Calls visit(c) for each code point of well-formed UTF-8 and returns true;
// returns false at the first sequence that is not well-formed UTF-8 of a
// scalar value other than the byte order mark. Converters that need no
// string of code points walk the text with it.
template <typename Visit>
bool visitWellFormedUtf8(std::string_view utf8, Visit&& visit)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            visit(static_cast<char32_t>(lead));
            ++p;
            continue;
        }
        // Two-byte sequences (Latin-1 to Cyrillic, Greek, Hebrew, Arabic)
        // take a short way; one starting with C0 to DF that does not pass
        // here is not well-formed.
        if ((lead & 0xE0) == 0xC0 && lead >= 0xC2 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            visit(static_cast<char32_t>((lead & 0x1F) << 6 | (p[1] & 0x3F)));
            p += 2;
            continue;
        }
        int following;
        char32_t c;
        char32_t smallest;
        if ((lead & 0xF0) == 0xE0) {
            following = 2, c = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            following = 3, c = lead & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        if (end - p <= following)
            return false;
        for (int i = 1; i <= following; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (c < smallest || !isScalarValue(c) || c == kUtf8ByteOrderMark)
            return false;
        visit(c);
        p += following + 1;
    }
    return true;
}

} // namespace orv
