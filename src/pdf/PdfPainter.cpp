/*
 * Lets drawing code written for QPainter paint onto a PDF page. paintOnPdfCanvas opens a QPainter
 * on a private paint device whose size and resolution come from the area, and whose engine
 * receives every primitive. The engine keeps the pen, brush, transform and clip that QPainter
 * reports through updateState. It writes them to the canvas only when a path, polygon, image or
 * text item is actually drawn. Images become document resources under names from the area's
 * nextImageName, and text goes through drawPdfText with a font key built from the QFont.
 */
#include "pdf/PdfPainter.h"

#include "pdf/PdfBitmap.h"
#include "pdf/PdfCanvas.h"
#include "platform/Colours.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfDrawing.h"
#include "pdf/PdfImage.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace orv {

namespace {

// "Arial", "Arial,Bold", "Arial,Italic" or "Arial,BoldItalic": the key that
// names a font of the document.
std::string fontKeyOf(const QFont& font)
{
    std::string key = font.family().toStdString();
    if (font.bold() || font.italic()) {
        key += ',';
        if (font.bold())
            key += "Bold";
        if (font.italic())
            key += "Italic";
    }
    return key;
}

// Turns QPainter calls into content operators of the current page. Geometry
// is mapped through the painter's transform and the area's own placement
// here, so the content stream holds page coordinates only. Gradients,
// patterns and translucent fills are not claimed: QPainter renders them
// and hands them over as images, which keep their transparency as a soft
// mask.
class TPdfPaintEngine final : public QPaintEngine {
public:
    TPdfPaintEngine(TPdfCanvas& canvas, const TPdfPaintArea& area)
        : QPaintEngine(PaintEngineFeatures(PrimitiveTransform | PixmapTransform | PainterPaths | Antialiasing |
                                           PaintOutsidePaintEvent))
        , m_canvas(canvas)
        , m_area(area)
    {
        // Example: a 300 by 150 point box at (100, 200) over 600 by 300 pixels gives sx = sy =
        // 0.5, so device (0, 0) lands on (100, 350) and device (600, 300) on (400, 200).
        const double sx = area.pageBox.width() / area.pixels.width();
        const double sy = area.pageBox.height() / area.pixels.height();
        // Device y grows downwards, page y upwards.
        m_toPage = QTransform(sx, 0, 0, -sy, area.pageBox.left(), area.pageBox.bottom());
    }

    bool begin(QPaintDevice*) override
    {
        setActive(true);
        return true;
    }

    bool end() override
    {
        // Closing an open clip here keeps the canvas's save and restore operators paired when
        // painting ends.
        closeClip();
        setActive(false);
        return true;
    }

    Type type() const override { return Type(User + 2); }

    void updateState(const QPaintEngineState& state) override
    {
        // The transform is taken before the clip, so a clip arriving in the same change is mapped
        // with the new transform; the clip is then held in page coordinates, and later transform
        // changes do not move it.
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            m_pen = state.pen();
        if (dirty & DirtyBrush)
            m_brush = state.brush();
        if (dirty & DirtyTransform)
            m_transform = state.transform();
        if (dirty & (DirtyClipPath | DirtyClipRegion)) {
            QPainterPath path;
            if (dirty & DirtyClipPath)
                path = state.clipPath();
            else
                path.addRegion(state.clipRegion());
            updateClip(state.clipOperation(), toPage().map(path));
        }
        if (dirty & DirtyClipEnabled) {
            m_clipEnabled = state.isClipEnabled();
            m_clipDirty = true;
        }
    }

    void drawPath(const QPainterPath& path) override { paint(toPage().map(path), true); }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // Fewer than two points draw nothing; a polyline stays open and is only stroked, while
        // other modes are closed and filled with the rule the mode names.
        if (count < 2)
            return;
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        paint(toPage().map(path), mode != PolylineMode);
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override
    {
        // The source rectangle is cut to the image; an empty result or target, or an area without
        // nextImageName, draws nothing.
        const QRect part = source.toAlignedRect().intersected(image.rect());
        if (part.isEmpty() || rect.isEmpty() || !m_area.nextImageName)
            return;
        // The clip is written first so that the image falls inside it.
        writeClip();
        const std::string name = m_area.nextImageName();
        m_canvas.document().addImage(name, imageOf(image.copy(part)));
        // Turned images keep their upright bounds; the painters this serves
        // turn text and paths only.
        const QRectF box = toPage().mapRect(rect);
        m_canvas.drawXObject(static_cast<float>(box.x()), static_cast<float>(box.y()),
                             static_cast<float>(box.width()), static_cast<float>(box.height()), name);
    }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.isEmpty() || m_pen.style() == Qt::NoPen)
            return;
        writeClip();
        const QFont font = item.font();
        // A pixel size is used as given; a point size is converted at the area's resolution, e.g.
        // 12 points at 96 dots per inch give 16 pixels.
        const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_area.dotsPerInch / 72;
        const QTransform t = toPage();
        const QPointF start = t.map(origin);
        const QPointF along = t.map(origin + QPointF(1, 0)) - start;
        const QPointF up = t.map(origin + QPointF(0, 1)) - start;
        // Points are pixels times the length of the mapped device y unit, so 16 pixels with sy =
        // 0.75 give 12; a size that rounds to zero draws nothing.
        const int32_t size = static_cast<int32_t>(std::lround(pixels * std::hypot(up.x(), up.y())));
        if (size <= 0)
            return;
        // An unturned painter gives along = (sx, 0) and 0 degrees; a painter turned 90 degrees
        // gives along = (0, -sy) and -90, because page y runs upwards.
        const double angle = std::atan2(along.y(), along.x()) * 180 / std::numbers::pi;
        drawPdfText(m_canvas, static_cast<float>(start.x()), static_cast<float>(start.y()), angle,
                    text.toStdString(), fontKeyOf(font), size, bgrOf(m_pen.color()), m_pen.color().alpha());
    }

private:
    QTransform toPage() const { return m_transform * m_toPage; }

    // --- paths

    void paint(const QPainterPath& path, bool fillable)
    {
        // Polylines are never filled, and only the brush's colour is used for the fill.
        const bool fills = fillable && m_brush.style() != Qt::NoBrush;
        const bool strokes = m_pen.style() != Qt::NoPen && m_pen.brush().style() != Qt::NoBrush;
        if (path.isEmpty() || (!fills && !strokes))
            return;
        writeClip();
        if (fills)
            m_canvas.setRGBFillColor(bgrOf(m_brush.color()));
        if (strokes)
            writePen();
        writePath(path);
        const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
        if (fills && strokes)
            evenOdd ? m_canvas.fillStrokeEvenOdd() : m_canvas.fillStroke();
        else if (fills)
            evenOdd ? m_canvas.fillEvenOdd() : m_canvas.fill();
        else
            m_canvas.stroke();
    }

    void writePath(const QPainterPath& path)
    {
        QPointF subpathStart;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            if (e.isMoveTo()) {
                subpathStart = e;
                m_canvas.moveTo(static_cast<float>(e.x), static_cast<float>(e.y));
            } else if (e.isLineTo()) {
                m_canvas.lineTo(static_cast<float>(e.x), static_cast<float>(e.y));
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                const QPainterPath::Element& c2 = path.elementAt(i + 1);
                const QPainterPath::Element& end = path.elementAt(i + 2);
                m_canvas.curveTo(static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(c2.x),
                                 static_cast<float>(c2.y), static_cast<float>(end.x), static_cast<float>(end.y));
                i += 2;
            }
            // A subpath that returns to its start is closed, so that its
            // last corner is joined like the others.
            const bool subpathEnds = i + 1 == path.elementCount() || path.elementAt(i + 1).isMoveTo();
            // The test reads the element reached after a curve's skip, so a curve ending on its
            // subpath's start also closes; a lone move never does.
            if (subpathEnds && !e.isMoveTo() && QPointF(path.elementAt(i)) == subpathStart)
                m_canvas.closePath();
        }
    }

    // Width, colour, caps, joins and dashes of the pen, in points.
    void writePen()
    {
        const double deviceWidth = m_pen.widthF() > 0 ? m_pen.widthF() : 1;
        // The square root of the determinant's size is the mean scale: with sx = sy = 0.5 it is
        // 0.5, so a 2 pixel pen becomes 1 point; a zero width counts as 1 pixel, and cosmetic pens
        // skip the painter's transform.
        const double scale = m_pen.isCosmetic() ? std::sqrt(std::abs(m_toPage.determinant()))
                                                : std::sqrt(std::abs(toPage().determinant()));
        const double width = deviceWidth * scale;
        m_canvas.setRGBStrokeColor(bgrOf(m_pen.color()));
        m_canvas.setLineWidth(static_cast<float>(width));
        // Round and square caps become PDF caps 1 and 2, round and bevel joins become joins 1 and
        // 2, and every other style becomes 0.
        m_canvas.setLineCap(m_pen.capStyle() == Qt::RoundCap ? 1 : m_pen.capStyle() == Qt::SquareCap ? 2 : 0);
        m_canvas.setLineJoin(m_pen.joinStyle() == Qt::RoundJoin ? 1 : m_pen.joinStyle() == Qt::BevelJoin ? 2 : 0);
        std::vector<uint8_t> dashes;
        if (m_pen.style() != Qt::SolidLine) {
            // Dash lengths are in pen widths; the canvas takes whole points.
            for (qreal length : m_pen.dashPattern())
                dashes.push_back(static_cast<uint8_t>(std::clamp(std::lround(length * width), 1L, 255L)));
        }
        // The pattern is set on every stroke, empty for solid pens, so an earlier dash never
        // carries over; a pattern of 4 and 2 at width 1.5 gives 6 and 3, each clamped to 1 through
        // 255.
        m_canvas.setDashPattern(dashes, 0);
    }

    // --- clipping: one q/Q pair holds the current clip, so that a new clip
    // can replace it

    void updateClip(Qt::ClipOperation operation, const QPainterPath& path)
    {
        // Intersecting when there is no clip yet acts like replacing; the canvas is touched only
        // later, by writeClip.
        if (operation == Qt::NoClip) {
            m_hasClip = false;
        } else if (operation == Qt::IntersectClip && m_hasClip) {
            m_clip = m_clip.intersected(path);
        } else {
            m_clip = path;
            m_hasClip = true;
        }
        m_clipDirty = true;
    }

    void writeClip()
    {
        if (!m_clipDirty)
            return;
        m_clipDirty = false;
        // A clip can only be removed by restoring the saved state, so each new clip starts with a
        // restore and a fresh save.
        closeClip();
        if (!m_clipEnabled || !m_hasClip)
            return;
        m_canvas.saveGraphicsState();
        m_clipOpen = true;
        writePath(m_clip);
        m_canvas.clip();
        m_canvas.endPath();
    }

    void closeClip()
    {
        if (m_clipOpen)
            m_canvas.restoreGraphicsState();
        m_clipOpen = false;
    }

    // --- images

    // An image with its colours and, where it is not opaque, its alpha as a
    // soft mask.
    std::unique_ptr<TPdfImage> imageOf(const QImage& source)
    {
        // ARGB32 gives four bytes per pixel whatever the source format, which both the bitmap and
        // the alpha loop rely on.
        const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
        TPdfBitmap bitmap;
        bitmap.width = argb.width();
        bitmap.height = argb.height();
        bitmap.bitsPerPixel = 32; // blue, green, red, alpha in memory
        bitmap.stride = static_cast<int32_t>(argb.bytesPerLine());
        bitmap.pixels.assign(reinterpret_cast<const char*>(argb.constBits()), static_cast<size_t>(argb.sizeInBytes()));
        std::unique_ptr<TPdfImage> image = createBitmapImage(bitmap);

        std::string alpha;
        alpha.reserve(static_cast<size_t>(argb.width()) * static_cast<size_t>(argb.height()));
        bool opaque = true;
        // Alpha is read through scan lines, one byte per pixel, so the stride's padding stays out
        // of the mask.
        for (int y = 0; y < argb.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                alpha += static_cast<char>(qAlpha(row[x]));
                opaque = opaque && qAlpha(row[x]) == 255;
            }
        }
        // A mask is attached only when some pixel is not fully opaque; it is registered as an
        // indirect object and named by the image's SMask.
        if (!opaque) {
            auto mask = std::make_unique<TPdfImage>(std::make_unique<TPdfName>("DeviceGray"), argb.width(),
                                                    argb.height(), "FlateDecode");
            mask->data() = std::move(alpha);
            image->attributes().addReference("SMask", m_canvas.document().xref().addObject(std::move(mask)));
        }
        return image;
    }

    TPdfCanvas& m_canvas;
    const TPdfPaintArea& m_area;
    QTransform m_toPage;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QPainterPath m_clip;
    bool m_hasClip = false;
    bool m_clipEnabled = false;
    bool m_clipDirty = false;
    bool m_clipOpen = false;
};

// Gives QPainter a device sized by the area and routes all its drawing to the engine it owns.
class TPdfPaintDevice final : public QPaintDevice {
public:
    TPdfPaintDevice(TPdfCanvas& canvas, const TPdfPaintArea& area) : m_engine(canvas, area), m_area(area) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        const auto dpi = static_cast<int>(std::lround(m_area.dotsPerInch));
        switch (metric) {
        case PdmWidth:
            return m_area.pixels.width();
        case PdmHeight:
            return m_area.pixels.height();
        case PdmWidthMM:
            // Millimetres follow from pixels and resolution, truncated: 1190 pixels at 144 dots
            // per inch give 209.
            return static_cast<int>(m_area.pixels.width() * 25.4 / m_area.dotsPerInch);
        case PdmHeightMM:
            return static_cast<int>(m_area.pixels.height() * 25.4 / m_area.dotsPerInch);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    // Mutable because paintEngine() is const yet hands out a non-const engine.
    mutable TPdfPaintEngine m_engine;
    const TPdfPaintArea& m_area;
};

} // namespace

void paintOnPdfCanvas(TPdfCanvas& canvas, const TPdfPaintArea& area, const std::function<void(QPainter&)>& paint)
{
    // An empty pixel area or page box draws nothing, and so does a resolution that is not
    // positive; the negated test also rejects NaN.
    if (area.pixels.isEmpty() || area.pageBox.isEmpty() || !(area.dotsPerInch > 0))
        return;
    TPdfPaintDevice device(canvas, area);
    QPainter painter;
    // If the painter cannot begin, the callback is never run.
    if (!painter.begin(&device))
        return;
    paint(painter);
    painter.end();
}

} // namespace orv
