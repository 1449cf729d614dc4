/*
 * Converts between UTF-8 and code points, with a direct path for well-formed text and a QString
 * fallback for the rest. The local helpers report failure instead of replacing anything. The
 * public functions then run the whole input through Qt, so a result a helper only partly wrote is
 * thrown away.
 */
#include "platform/CodePoints.h"

#include <QString>

namespace orv {

namespace {

bool decodeWellFormed(std::string_view utf8, std::u32string& out)
{
    // Never more code points than bytes: written in place, trimmed at the end.
    out.resize(utf8.size());
    char32_t* written = out.data();
    if (!visitWellFormedUtf8(utf8, [&written](char32_t c) { *written++ = c; }))
        return false;
    // Trims to the number of code points written: "héllo" has 6 bytes and leaves 5.
    out.resize(static_cast<size_t>(written - out.data()));
    return true;
}

bool encodeWellFormed(std::u32string_view codePoints, std::string& out)
{
    // Sized exactly first, as the text may be kept, then written in place.
    size_t length = 0;
    for (const char32_t c : codePoints)
        length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    out.resize(length);
    char* written = out.data();
    auto put = [&written](char32_t byte) { *written++ = static_cast<char>(byte); };
    for (const char32_t c : codePoints) {
        if (c < 0x80) {
            put(c);
        } else if (!isScalarValue(c) || c == kUtf8ByteOrderMark) {
            return false;
        } else if (c < 0x800) {
            // For U+00E9, 0xE9 >> 6 = 3 gives 0xC3, and 0xE9 & 0x3F = 0x29 gives 0xA9.
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    return true;
}

} // namespace

std::u32string toCodePoints(std::string_view utf8)
{
    std::u32string codePoints;
    if (decodeWellFormed(utf8, codePoints))
        return codePoints;
    // Malformed input is decoded by Qt, which puts in its own replacement characters.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU32String();
}

bool isWellFormedUtf8(std::string_view utf8)
{
    return visitWellFormedUtf8(utf8, [](char32_t) {});
}

std::string toUtf8(std::u32string_view codePoints)
{
    std::string utf8;
    if (encodeWellFormed(codePoints, utf8))
        return utf8;
    return QString::fromUcs4(codePoints.data(), static_cast<qsizetype>(codePoints.size())).toStdString();
}

} // namespace orv
