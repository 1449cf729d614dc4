#include "metafile/DrawingBudget.h"

#include <algorithm>

namespace orv {

namespace {

// About a million ordinary figures, or a few hundred oversized ones.
constexpr int64_t kUnits = 1'000'000;
constexpr double kPixelsPerUnit = 16384;
constexpr int64_t kOversizedCost = 4096;
// A figure wider or taller than this many times the picture's larger side
// is oversized.
constexpr double kOversizedFactor = 8;

} // namespace

bool TDrawingBudget::admit(const QRectF& reach)
{
    if (m_report.stoppedEarly)
        return false;
    const QRectF covered = reach.intersected(m_picture);
    if (covered.isEmpty()) {
        ++m_report.figuresSkipped;
        return false;
    }
    const double largestSide = std::max(m_picture.width(), m_picture.height());
    const bool oversized = std::max(reach.width(), reach.height()) > kOversizedFactor * largestSide;
    // Held to the whole budget before it becomes a whole number; an
    // unbounded target would make it infinite.
    const double pixelUnits = covered.width() * covered.height() / kPixelsPerUnit;
    const int64_t cost = 1 + (pixelUnits < double(kUnits) ? int64_t(pixelUnits) : kUnits) +
                         (oversized ? kOversizedCost : 0);
    if (m_spent + cost > kUnits) {
        m_report.stoppedEarly = true;
        return false;
    }
    m_spent += cost;
    ++m_report.figuresDrawn;
    return true;
}

} // namespace orv
