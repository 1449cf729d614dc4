/*
 * Converts between UTF-8 and three single-byte Windows code pages. Each code page is a table of
 * its upper 128 bytes. The forward direction indexes that table directly, while the UTF-8
 * converters look bytes up in a ReverseTable built on first use and kept for each page. Every
 * entry point maps the requested page through effectiveCodePage, so any other page uses the
 * Western table. The converters copy pure ASCII text without decoding and leave decoding to the
 * code-point helpers.
 */
#include "platform/CodePages.h"

#include "platform/CodePoints.h"

#include <QString>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace orv {

namespace {

using HighHalf = std::array<char16_t, 128>; // bytes 128..255; 0 = undefined

constexpr HighHalf kWestern1252 = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

constexpr HighHalf kCentralEuropean1250 = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr HighHalf kTurkish1254 = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x0000, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x0000, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

// Picks the forward table. Any page other than 1250 and 1254, including 0, gets the Western one.
const HighHalf& highHalf(int32_t codePage)
{
    switch (effectiveCodePage(codePage)) {
    case 1250:
        return kCentralEuropean1250;
    case 1254:
        return kTurkish1254;
    default:
        return kWestern1252;
    }
}

// The other direction of a code page: a 256-entry table for U+0000 to
// U+00FF (0 where the code page has no byte) and the characters above it
// sorted for a binary search, built once per code page.
class ReverseTable {
public:
    explicit ReverseTable(const HighHalf& table)
    {
        // Bytes 0..127 stand for themselves in every page, so only the upper half comes from the
        // table. An entry of m_low left at 0 means the page has no byte for that character.
        for (size_t i = 0; i < 128; ++i)
            m_low[i] = static_cast<uint8_t>(i);
        // Each defined entry i becomes byte 128 + i. A value below 256 is stored in m_low at that
        // value, so an entry at index 96 holding such a value gives byte 224. A larger value goes
        // to m_high.
        for (size_t i = 0; i < table.size(); ++i) {
            const char16_t c = table[i];
            if (c == 0)
                continue;
            if (c < 256)
                m_low[c] = static_cast<uint8_t>(128 + i);
            else
                m_high.emplace_back(c, static_cast<uint8_t>(128 + i));
        }
        // Sorted by character so that byteOf can binary-search m_high.
        std::sort(m_high.begin(), m_high.end());
    }

    // The byte of a character, 0 when the code page lacks it (U+0000
    // itself is byte 0).
    uint8_t byteOf(char32_t c) const
    {
        if (c < 256)
            return m_low[c];
        // Searching with byte 0 finds the first pair whose character is at least c, since 0 is the
        // smallest byte. Only an equal character counts as a hit.
        const auto found = std::lower_bound(m_high.begin(), m_high.end(), std::pair<char32_t, uint8_t>(c, 0));
        return found != m_high.end() && found->first == c ? found->second : 0;
    }

private:
    std::array<uint8_t, 256> m_low{};
    std::vector<std::pair<char32_t, uint8_t>> m_high;
};

const ReverseTable& reverseTable(int32_t codePage)
{
    // The three tables are built once, on the first call, and kept for the life of the process.
    static const ReverseTable western(kWestern1252), centralEuropean(kCentralEuropean1250), turkish(kTurkish1254);
    switch (effectiveCodePage(codePage)) {
    case 1250:
        return centralEuropean;
    case 1254:
        return turkish;
    default:
        return western;
    }
}

} // namespace

int32_t effectiveCodePage(int32_t codePage)
{
    // Only 1250 and 1254 pass through; 0, 1252 and any other number become 1252.
    return codePage == 1250 || codePage == 1254 ? codePage : 1252;
}

char32_t codePageToUnicode(int32_t codePage, uint8_t byte)
{
    // A byte of 200, for example, reads index 72 of the page's table. Undefined entries come back
    // as 0.
    return byte < 128 ? byte : highHalf(codePage)[byte - 128];
}

std::string utf8ToCodePage(std::string_view utf8, int32_t codePage)
{
    // Pure ASCII is the same in every code page, so it is copied without decoding.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<uint8_t>(c) < 128; }))
        return std::string(utf8);
    const ReverseTable& table = reverseTable(codePage);
    // Malformed input is decoded by toCodePoints, so its replacement characters go through the
    // same lookup as any other character.
    const std::u32string characters = toCodePoints(utf8);
    std::string bytes;
    bytes.reserve(characters.size());
    for (char32_t c : characters) {
        const uint8_t byte = c < 128 ? static_cast<uint8_t>(c) : table.byteOf(c);
        // Only a non-ASCII character can get byte 0 from the lookup. The test on c therefore keeps
        // a real U+0000 as byte 0, while a missing character becomes '?'.
        bytes += static_cast<char>(c >= 128 && byte == 0 ? '?' : byte);
    }
    return bytes;
}

bool fitsCodePage(std::string_view utf8, int32_t codePage)
{
    // The first byte of 128 or more starts the first non-ASCII character. Text without one fits
    // every page.
    const auto high = std::find_if(utf8.begin(), utf8.end(), [](char c) { return static_cast<uint8_t>(c) >= 128; });
    if (high == utf8.end())
        return true;
    const ReverseTable& table = reverseTable(codePage);
    const auto fits = [&table](char32_t c) { return c < 128 || table.byteOf(c) != 0; };
    // Text of another script mostly shows it at its first character past
    // ASCII, so that one is looked at before the whole text is converted.
    const auto lead = static_cast<uint8_t>(*high);
    // The lead byte gives the sequence length: 0xE4 gives 3, 0xF0 and above give 4, and anything
    // else from 0x80 gives 2. That includes a stray continuation byte, whose slice is then
    // malformed and read by Qt. Near the end of the text, substr takes only what is left.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::u32string first = toCodePoints(utf8.substr(static_cast<size_t>(high - utf8.begin()), length));
    if (!std::all_of(first.begin(), first.end(), fits))
        return false;
    // The first character fitted, so the whole text is decoded and every character is checked.
    const std::u32string characters = toCodePoints(utf8);
    return std::all_of(characters.begin(), characters.end(), fits);
}

bool appendInCodePage(std::string_view utf8, int32_t codePage, std::string& out)
{
    // Remembered so that a failed conversion can cut out back to its old size.
    const size_t before = out.size();
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<uint8_t>(c) < 128; })) {
        out += utf8;
        return true;
    }
    const ReverseTable& table = reverseTable(codePage);
    out.reserve(before + utf8.size());
    bool fits = true;
    // Decoding and appending happen in one pass. Bytes keep being appended after a character that
    // does not fit, because the result is cut back below anyway.
    const bool wellFormed = visitWellFormedUtf8(utf8, [&](char32_t c) {
        const uint8_t byte = c < 128 ? static_cast<uint8_t>(c) : table.byteOf(c);
        fits = fits && (c < 128 || byte != 0);
        out += static_cast<char>(byte);
    });
    if (wellFormed && fits)
        return true;
    // Undoes the partial append. Well-formed text that reaches here has a character outside the
    // page, so the answer is false without further work. Malformed text is judged again by
    // fitsCodePage.
    out.resize(before);
    // Malformed text takes Qt's reading, as the two above do.
    if (wellFormed || !fitsCodePage(utf8, codePage))
        return false;
    // Only malformed text that still fits under Qt's reading gets here, and it is converted the
    // slower way.
    out += utf8ToCodePage(utf8, codePage);
    return true;
}

std::u16string utf8ToUtf16(std::string_view utf8)
{
    // QString::fromUtf8 replaces the malformed sequences.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

} // namespace orv
