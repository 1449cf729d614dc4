#pragma once

#include <QPointF>

#include <array>
#include <vector>

class QColor;
class QPainter;

namespace orv {

// The shape every symbol is painted as, linear or two-dimensional: rows of
// modules given as rectangles in the symbol's own units (u across, v down
// from its unrotated top-left corner), each turned by the symbol's angle
// about a placed origin into the quadrilateral a target fills.
struct TSymbolElement {
    std::array<QPointF, 4> corners;
    bool bar = false;
};

// Turns symbol coordinates into surface coordinates: rotated by `angle`
// degrees counter-clockwise (y down), then moved to `origin`.
class TSymbolPlacement {
public:
    TSymbolPlacement(QPointF origin, double angle);

    QPointF at(double u, double v) const { return m_origin + QPointF(m_c * u + m_s * v, -m_s * u + m_c * v); }
    // The rectangle [u0, u1] x [v0, v1] as an element.
    TSymbolElement element(double u0, double v0, double u1, double v1, bool bar) const
    {
        return {{at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0)}, bar};
    }

private:
    QPointF m_origin;
    double m_s;
    double m_c;
};

// Fills the bars of `elements` as one path, so that neighbouring modules
// meet without a seam whatever the antialiasing; spaces stay unpainted.
void fillSymbolBars(QPainter& painter, const std::vector<TSymbolElement>& elements, const QColor& colour);

} // namespace orv
