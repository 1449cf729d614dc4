#pragma once

#include <QRectF>

#include <cstdint>

namespace orv {

// What playing one metafile came to.
struct TMetafilePlayReport {
    int64_t figuresDrawn = 0;
    // Figures that could not reach the picture, left undrawn.
    int64_t figuresSkipped = 0;
    // The drawing budget ran out and the records after it were not played.
    bool stoppedEarly = false;
};

// The work one metafile may make its target do, so that a small file cannot
// keep the engine drawing for hours. A figure costs one unit, one more for
// every 16384 pixels of the picture it may cover, and many more when it
// reaches far beyond the picture: the target then clips huge geometry at the
// price of hundreds of ordinary figures. Figures that cannot reach the
// picture cost nothing and are not drawn.
class TDrawingBudget {
public:
    // `picture`: what the target shows of the picture, in device pixels.
    explicit TDrawingBudget(const QRectF& picture)
        : m_picture(picture)
    {
    }

    const QRectF& picture() const { return m_picture; }

    // Whether a figure whose marks lie within `reach` (device pixels) is to
    // be drawn; it is counted either way.
    bool admit(const QRectF& reach);

    bool exhausted() const { return m_report.stoppedEarly; }
    const TMetafilePlayReport& report() const { return m_report; }

private:
    QRectF m_picture;
    int64_t m_spent = 0;
    TMetafilePlayReport m_report;
};

} // namespace orv
