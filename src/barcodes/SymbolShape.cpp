#include "barcodes/SymbolShape.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace orv {

TSymbolPlacement::TSymbolPlacement(QPointF origin, double angle)
    : m_origin(origin)
{
    const double radians = angle * M_PI / 180;
    m_s = std::sin(radians);
    m_c = std::cos(radians);
}

void fillSymbolBars(QPainter& painter, const std::vector<TSymbolElement>& elements, const QColor& colour)
{
    QPainterPath path;
    for (const TSymbolElement& element : elements)
        if (element.bar)
            path.addPolygon(QPolygonF({element.corners[0], element.corners[1], element.corners[2], element.corners[3]}));
    // Every element runs the same way round, so with the winding rule the
    // shared edges of neighbours are inside the path.
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, colour);
}

} // namespace orv
