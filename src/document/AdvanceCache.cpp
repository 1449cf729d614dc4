/*
 * Measures text widths for one font. Each character's advance and overhang, and each adjacent
 * pair's extra width, is measured with QFontMetrics only the first time it is met, then cached. Up
 * to kNumbered characters get small numbers in order of first use, and pairs of numbered
 * characters keep their kerning in a square table; all other pairs go to a keyed map. measure sums
 * a string's advances and pair adjustments, and gives up on text that mixes Latin, Greek and
 * Cyrillic letters or leaves the simple range. TAdvanceCaches keeps one cache per family, point
 * size and style.
 */
#include "document/AdvanceCache.h"

#include "document/TextLayout.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

TAdvanceCache::TAdvanceCache(const QFont& font)
    : m_font(font)
    , m_metrics(font)
{
}

const TAdvanceCache::Glyph& TAdvanceCache::glyph(char32_t c)
{
    // A negative advance marks an entry not yet measured; operator[] inserts such an entry on
    // first lookup.
    Glyph& entry = m_glyphs[c];
    if (entry.advance < 0) {
        // The character is narrowed to one UTF-16 unit, which measure only reaches for characters
        // up to kLastSimple.
        const QChar character(static_cast<char16_t>(c));
        entry.advance = static_cast<float>(m_metrics.horizontalAdvance(QString(character)));
        // A negative right bearing is ink beyond the advance.
        entry.overhang = static_cast<float>(std::max<qreal>(0, -m_metrics.rightBearing(character)));
    }
    return entry;
}

float TAdvanceCache::measurePair(char32_t left, char32_t right)
{
    const char16_t pair[] = {static_cast<char16_t>(left), static_cast<char16_t>(right)};
    const QString text(reinterpret_cast<const QChar*>(pair), 2);
    // If the pair measures 11.5 wide with advances of 6 each, the result is -0.5.
    return static_cast<float>(m_metrics.horizontalAdvance(text)) - glyph(left).advance - glyph(right).advance;
}

uint8_t TAdvanceCache::numberOf(char32_t c)
{
    uint8_t& number = m_numberOf[c];
    // Zero means unnumbered. Once kNumbered characters have numbers, every later character stays
    // at zero.
    if (number == 0 && m_numbered < kNumbered)
        number = static_cast<uint8_t>(++m_numbered);
    return number;
}

// The pair's shaped width less its two advances: kerning, or a ligature's
// saving. Pairs of numbered characters sit in the square table.
float TAdvanceCache::kerning(char32_t left, uint8_t leftNumber, char32_t right, uint8_t rightNumber)
{
    if (leftNumber != 0 && rightNumber != 0) {
        // The square table is allocated on the first numbered pair, with NaN marking pairs not yet
        // measured.
        if (m_numberedKerning.empty())
            m_numberedKerning.assign(kNumbered * kNumbered, std::numeric_limits<float>::quiet_NaN());
        float& kern = *numberedKerning(leftNumber, rightNumber);
        if (std::isnan(kern))
            kern = measurePair(left, right);
        return kern;
    }
    // Packs the two codes into one key, left in the high 16 bits.
    const uint32_t key = static_cast<uint32_t>(left) << 16 | static_cast<uint32_t>(right);
    if (const float* known = m_kerning.find(key))
        return *known;
    const float kern = measurePair(left, right);
    m_kerning.insert(key, kern);
    return kern;
}

int TAdvanceCache::alphabet(char32_t c)
{
    enum { Neutral, Latin, Greek, Cyrillic };
    // Returns 0 for neutral characters, 1 for Latin, 2 for Greek, 3 for Cyrillic, and -1 for
    // anything else. For example, 0xE9 is Latin, 0xD7 is neutral, and the soft hyphen 0xAD is -1.
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF && c != 0xAD)) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xAA || c == 0xB5 || c == 0xBA ||
                            (c >= 0xC0 && c != 0xD7 && c != 0xF7);
        return letter ? Latin : Neutral;
    }
    // Greek letters with their accents precomposed; Cyrillic without its
    // combining signs (U+0483 to U+0489).
    if (c >= 0x0386 && c <= 0x03CE && c != 0x0387 && c != 0x038B && c != 0x038D && c != 0x03A2)
        return Greek;
    if ((c >= 0x0400 && c <= 0x0482) || (c >= 0x048A && c <= kLastSimple))
        return Cyrillic;
    return -1;
}

std::optional<TAdvanceCache::Extent> TAdvanceCache::measure(std::u32string_view text)
{
    // The alphabets of the simple characters, looked up rather than worked
    // out: measuring is most of what laying out a line of text costs.
    static const std::array<int8_t, kLastSimple + 1> alphabets = [] {
        std::array<int8_t, kLastSimple + 1> table{};
        for (char32_t c = 0; c <= kLastSimple; ++c)
            table[c] = static_cast<int8_t>(alphabet(c));
        return table;
    }();
    Extent extent;
    char32_t previous = 0;
    uint8_t previousNumber = 0;
    int lineAlphabet = 0;
    for (const char32_t c : text) {
        const int letters = c <= kLastSimple ? alphabets[c] : -1;
        // Neutral characters never fix the line's alphabet, so "A1α" fails at α, while "1α"
        // succeeds.
        if (letters < 0 || (letters > 0 && lineAlphabet > 0 && letters != lineAlphabet))
            return std::nullopt;
        if (letters > 0)
            lineAlphabet = letters;
        // The lookups inline, the measuring of what was not met yet not.
        const Glyph& measured = m_glyphs[c].advance < 0 ? glyph(c) : m_glyphs[c];
        extent.advance += measured.advance;
        extent.overhang = std::max<double>(extent.overhang, measured.overhang);
        const uint8_t number = m_numberOf[c] != 0 ? m_numberOf[c] : numberOf(c);
        if (previous != 0) {
            const float* kern = numberedKerning(previousNumber, number);
            // A null or NaN answer from the table falls back to kerning, which measures the pair
            // and stores it.
            extent.advance += kern && !std::isnan(*kern) ? *kern : kerning(previous, previousNumber, c, number);
        }
        previous = c;
        previousNumber = number;
    }
    return extent;
}

TAdvanceCache& TAdvanceCaches::forFont(const std::string& family, int32_t pointSize, uint8_t styleValue)
{
    // The font is built only when this key is new; later calls reuse the same cache.
    auto [place, added] = m_caches.try_emplace(std::make_tuple(family, pointSize, styleValue));
    if (added)
        place->second = std::make_unique<TAdvanceCache>(screenFont(family, pointSize, styleValue));
    return *place->second;
}

} // namespace orv
