#pragma once

#include <QColor>

#include <cstdint>

namespace orv {

// Colours cross the interface, the report and GDI records as 0xBBGGRR: red
// in the low byte, blue in the third.
inline QColor qColorOf(uint32_t bgr, int alpha = 255)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, alpha);
}

// The 0xBBGGRR value of a colour; its alpha is dropped.
inline uint32_t bgrOf(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return static_cast<uint32_t>(rgb.red()) | static_cast<uint32_t>(rgb.green()) << 8 |
           static_cast<uint32_t>(rgb.blue()) << 16;
}

} // namespace orv
