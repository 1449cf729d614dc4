/*
 * Emulates a GDI device context on top of a QPainter: mapping, world transform, pen, brush, font,
 * colours, current position, the open path and the clip live in m_state, with copies saved in
 * m_saved. Every figure goes through figure(), which either adds it to the open path in device
 * units or hands it to draw(). draw() builds the logical-to-painter transform, charges the drawing
 * budget, and only then sets the painter up and draws. The constructor saves the painter twice:
 * applyClip restores and re-saves the inner level whenever the clip changes, and the destructor
 * restores both levels, handing the caller's painter back as it was.
 */
#include "metafile/GdiCanvas.h"

#include "metafile/GdiRecords.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

using namespace gdi;

// Deeper save stacks than this are a hostile file's, not a drawing's.
constexpr size_t kMostSavedStates = 1024;
// Text larger than this many pixels is not drawn: no page needs it, and a
// hostile size would make every glyph a huge outline.
constexpr double kLargestTextPixels = 4096;
// Mappings that scale beyond this make nothing drawable.
constexpr double kLargestScale = 1e7;
// Qt refuses pens 32768 units wide or wider; a wider pen is drawn on its
// path scaled down until the pen is this wide, which looks the same.
constexpr double kWidestQtPen = 16384;
// Qt's miter limit, in pen widths: how far a joint may reach.
constexpr double kMiterReach = 2;
// Antialiasing may touch a pixel or two beyond a figure.
constexpr double kAntialiasPixels = 2;

// How far one logical unit may stretch on the target, in any direction
// (at most this much: the larger of the axes' lengths).
double largestStretch(const QTransform& t)
{
    // The lengths of where the unit x and unit y vectors land; for example, a scale of (2,5) gives
    // 5.
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

// What the painter shows of `target`: the target on the device, within
// the painter's clip.
QRectF shownArea(const QPainter& painter, const QRectF& target)
{
    QRectF area = painter.transform().mapRect(target);
    // The clip bounding rect is in the painter's logical coordinates, so it is mapped onto the
    // device as well.
    if (painter.hasClipping())
        area = area.intersected(painter.transform().mapRect(painter.clipBoundingRect()));
    return area;
}

bool isUsable(const QTransform& t)
{
    const double parts[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    // NaN or infinite parts from a hostile record make the transform unusable.
    if (!std::all_of(std::begin(parts), std::end(parts), [](double v) { return std::isfinite(v); }))
        return false;
    const double largest = std::max({std::abs(t.m11()), std::abs(t.m12()), std::abs(t.m21()), std::abs(t.m22())});
    // A near-zero determinant collapses the plane to a line and cannot be inverted; scales beyond
    // kLargestScale are refused too, so 1e8 fails.
    return largest <= kLargestScale && std::abs(t.determinant()) > 1e-12;
}

Qt::BrushStyle hatchStyle(uint32_t hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL:
        return Qt::HorPattern;
    case HS_VERTICAL:
        return Qt::VerPattern;
    case HS_FDIAGONAL:
        return Qt::FDiagPattern;
    case HS_BDIAGONAL:
        return Qt::BDiagPattern;
    case HS_CROSS:
        return Qt::CrossPattern;
    case HS_DIAGCROSS:
        return Qt::DiagCrossPattern;
    default:
        // Unknown hatch values fall back to a solid fill.
        return Qt::SolidPattern;
    }
}

// Radial points to the ellipse's own angle (degrees, counter-clockwise on
// screen) where the ray from the centre through the point meets it.
double ellipseAngle(const QRectF& box, QPointF point)
{
    const QPointF centre = box.center();
    const double a = std::max(box.width() / 2, 1e-9), b = std::max(box.height() / 2, 1e-9);
    // Dividing by the semi-axes gives the angle on the ellipse's own circle, and y is negated
    // because screen y grows downward; for example, box (0,0,200,100) and point (200,0) give
    // atan2(1,1), which is 45 degrees. The 1e-9 floor keeps a flat box from dividing by zero.
    return std::atan2(-(point.y() - centre.y()) / b, (point.x() - centre.x()) / a) * 180 / M_PI;
}

} // namespace

// m_base keeps the painter's transform at construction, and every later transform is composed onto
// it; the budget's picture is what the painter shows of the target.
TGdiCanvas::TGdiCanvas(QPainter& painter, const QTransform& deviceToTarget, QSizeF devicePixelsPerMm,
                       const QRectF& target)
    : m_painter(painter)
    , m_base(painter.transform())
    , m_deviceToTarget(deviceToTarget)
    , m_pixelsPerMm(devicePixelsPerMm)
    , m_budget(shownArea(painter, target))
{
    // The outer state is the caller's; the inner one is reset whenever the
    // clip changes, so a new clip never intersects an old one.
    m_painter.save();
    m_painter.save();
}

TGdiCanvas::~TGdiCanvas()
{
    m_painter.restore();
    m_painter.restore();
}

// --- mapping

void TGdiCanvas::setMapMode(uint32_t mode)
{
    // Modes out of range are ignored.
    if (mode >= MM_TEXT && mode <= MM_ANISOTROPIC)
        m_state.mapMode = mode;
}

void TGdiCanvas::setWindowExt(QSizeF extent)
{
    // A zero extent would divide by zero in logicalToDevice.
    if (extent.width() != 0 && extent.height() != 0)
        m_state.windowExt = extent;
}

void TGdiCanvas::setViewportExt(QSizeF extent)
{
    // Zero extents are refused, as for the window.
    if (extent.width() != 0 && extent.height() != 0)
        m_state.viewportExt = extent;
}

bool TGdiCanvas::setWorldTransform(const QTransform& transform)
{
    // An unusable transform leaves the world transform unchanged.
    if (!isUsable(transform))
        return false;
    m_state.world = transform;
    return true;
}

void TGdiCanvas::modifyWorldTransform(const QTransform& transform, uint32_t mode)
{
    switch (mode) {
    case MWT_IDENTITY:
        m_state.world = QTransform();
        break;
    case MWT_LEFTMULTIPLY:
        // QTransform composes left to right as applied, so the new transform acts before the
        // current one.
        setWorldTransform(transform * m_state.world);
        break;
    case MWT_RIGHTMULTIPLY:
        setWorldTransform(m_state.world * transform);
        break;
    case MWT_SET:
        setWorldTransform(transform);
        break;
    default:
        break;
    }
}

// Composes the world transform with the page mapping: subtract the window origin, scale, add the
// viewport origin. Metric modes negate y so that logical y grows upward; for example, MM_LOMETRIC
// at 10 pixels per mm gives sx 1 and sy -1. Isotropic mapping takes the smaller scale on both
// axes, so a viewport of 100x50 over a window of 100x100 gives 0.5 on each.
QTransform TGdiCanvas::logicalToDevice() const
{
    const TState& s = m_state;
    double sx = 1, sy = 1;
    auto metric = [&](double mmPerUnit) {
        sx = mmPerUnit * m_pixelsPerMm.width();
        sy = -mmPerUnit * m_pixelsPerMm.height();
    };
    switch (s.mapMode) {
    case MM_LOMETRIC:
        metric(0.1);
        break;
    case MM_HIMETRIC:
        metric(0.01);
        break;
    case MM_LOENGLISH:
        metric(0.254);
        break;
    case MM_HIENGLISH:
        metric(0.0254);
        break;
    case MM_TWIPS:
        metric(25.4 / 1440);
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        sx = s.viewportExt.width() / s.windowExt.width();
        sy = s.viewportExt.height() / s.windowExt.height();
        if (s.mapMode == MM_ISOTROPIC) {
            const double scale = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(scale, sx);
            sy = std::copysign(scale, sy);
        }
        break;
    default:
        // MM_TEXT and anything unknown map one logical unit to one device pixel.
        break;
    }
    const QTransform page = QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y()) *
                            QTransform::fromScale(sx, sy) *
                            QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
    return s.world * page;
}

std::optional<QTransform> TGdiCanvas::logicalToPainter() const
{
    // Applied in order: logical to device, device to target, then the caller's painter transform.
    // A null result makes callers skip the drawing.
    const QTransform t = logicalToDevice() * m_deviceToTarget * m_base;
    if (!isUsable(t))
        return std::nullopt;
    return t;
}

// --- objects

void TGdiCanvas::selectStockObject(uint32_t stock)
{
    static const QColor kGreys[] = {Qt::white, QColor(192, 192, 192), QColor(128, 128, 128), QColor(64, 64, 64),
                                    Qt::black};
    // Brush stock numbers up to BlackBrush index the grey table directly.
    if (stock <= BlackBrush) {
        m_state.brush = TGdiBrush{BS_SOLID, kGreys[stock], 0, {}};
    } else if (stock == NullBrush) {
        m_state.brush = TGdiBrush{BS_NULL, Qt::black, 0, {}};
    } else if (stock == WhitePen || stock == BlackPen) {
        m_state.pen = TGdiPen{PS_SOLID, 0, stock == WhitePen ? QColor(Qt::white) : QColor(Qt::black), {}};
    } else if (stock == NullPen) {
        m_state.pen = TGdiPen{PS_NULL, 0, Qt::black, {}};
    } else if (stock >= 10 && stock <= 17 && stock != 15) {
        // Each of these stock numbers resets the font to its defaults.
        m_state.font = TGdiFont{};
    }
}

double TGdiCanvas::drawnPenWidth(const QTransform& toPainter) const
{
    // A pen twice as wide as the picture's diagonal covers all of it
    // wherever it passes; a wider one shows nothing more.
    const QRectF& picture = m_budget.picture();
    const double widest = 2 * std::hypot(picture.width(), picture.height());
    // The cap is in logical units: picture pixels divided by the stretch. For example, a 300x400
    // picture has a diagonal of 500, so the widest is 1000, and with a stretch of 10 the pen is
    // held to 100 units.
    return std::min(m_state.pen.width, widest / largestStretch(toPainter));
}

QPen TGdiCanvas::qPen(double width) const
{
    const TGdiPen& p = m_state.pen;
    const uint32_t style = p.style & PS_STYLE_MASK;
    if (style == PS_NULL)
        return Qt::NoPen;
    QPen pen(p.colour);
    // Width 0 is one pixel whatever the mapping; any other is logical units.
    if (width > 0) {
        pen.setWidthF(width);
    } else {
        pen.setWidth(1);
        pen.setCosmetic(true);
    }
    switch (p.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case PS_ENDCAP_FLAT:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (p.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case PS_JOIN_MITER:
        pen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    switch (style) {
    case PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        pen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case PS_USERSTYLE: {
        // Pattern lengths count in pen widths.
        const double unit = pen.isCosmetic() ? 1 : std::max(width, 1.0);
        QList<qreal> pattern;
        for (double length : p.dashes)
            pattern.push_back(std::max(length / unit, 0.01));
        // Qt patterns alternate dash and gap, so an odd list repeats its last entry.
        if (pattern.size() % 2 == 1)
            pattern.push_back(pattern.back());
        if (!pattern.isEmpty())
            pen.setDashPattern(pattern);
        break;
    }
    default:
        break;
    }
    return pen;
}

QBrush TGdiCanvas::qBrush() const
{
    const TGdiBrush& b = m_state.brush;
    switch (b.style) {
    case BS_NULL:
        return Qt::NoBrush;
    case BS_HATCHED:
        return QBrush(b.colour, hatchStyle(b.hatch));
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        // A pattern brush without a decoded image falls back to its colour.
        return b.pattern.isNull() ? QBrush(b.colour) : QBrush(b.pattern);
    default:
        return QBrush(b.colour);
    }
}

void TGdiCanvas::save()
{
    // Saves beyond the cap are dropped silently, so later restores find fewer entries.
    if (m_saved.size() < kMostSavedStates)
        m_saved.push_back(m_state);
}

void TGdiCanvas::restore(int32_t which)
{
    // Negative: relative to the latest save; positive: the n-th save.
    const int64_t depth = int64_t(m_saved.size());
    // For example, with 3 saves, -1 picks index 2 and 2 picks index 1; the resize then drops that
    // save and every later one.
    const int64_t index = which < 0 ? depth + which : int64_t(which) - 1;
    if (which == 0 || index < 0 || index >= depth)
        return;
    m_state = m_saved[size_t(index)];
    m_saved.resize(size_t(index));
    // The restored state may hold a different clip, so the painter's clip is rebuilt.
    applyClip();
}

// --- figures

void TGdiCanvas::figure(const QPainterPath& logical, bool fill, bool stroke)
{
    // Inside a path bracket the figure is stored in device units, so later mapping changes do not
    // move it, and it is not drawn or charged.
    if (m_state.pathOpen) {
        m_state.path.addPath(logicalToDevice().map(logical));
        return;
    }
    draw(logical, fill, stroke);
}

QRectF TGdiCanvas::reach(const QPainterPath& logical, const QTransform& toPainter, double penWidth) const
{
    // In painter pixels: a miter may reach two pen widths past the control points, and
    // antialiasing adds a little more. For example, a pen 3 wide with a stretch of 2 gives 2*3*2+2
    // = 14.
    const double margin = kMiterReach * penWidth * largestStretch(toPainter) + kAntialiasPixels;
    QRectF marks = toPainter.mapRect(logical.controlPointRect()).adjusted(-margin, -margin, margin, margin);
    // A figure wholly outside the clip ends up with no reach on the picture and is counted as
    // skipped by the budget.
    if (m_state.clip)
        marks = marks.intersected((m_deviceToTarget * m_base).mapRect(m_state.clip->boundingRect()));
    return marks;
}

void TGdiCanvas::draw(const QPainterPath& logical, bool fill, bool stroke)
{
    const std::optional<QTransform> transform = logicalToPainter();
    if (!transform)
        return;
    const double penWidth = stroke ? drawnPenWidth(*transform) : 0;
    // The budget is charged before any painter state changes, so a refused figure leaves the
    // painter as it was.
    if (!m_budget.admit(reach(logical, *transform, penWidth)))
        return;
    // For example, a pen 65536 wide gives a shrink of 0.25: the path is scaled by 0.25, the
    // painter by 4, and the pen is drawn 16384 wide, which shows as 65536.
    const double shrink = penWidth > kWidestQtPen ? kWidestQtPen / penWidth : 1;
    m_painter.setTransform(QTransform::fromScale(1 / shrink, 1 / shrink) * *transform);
    m_painter.setPen(stroke ? qPen(penWidth * shrink) : QPen(Qt::NoPen));
    m_painter.setBrush(fill ? qBrush() : QBrush(Qt::NoBrush));
    // Background mode and colour go to the painter with every figure.
    m_painter.setBackgroundMode(m_state.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(m_state.backgroundColour);
    QPainterPath path = shrink == 1 ? logical : QTransform::fromScale(shrink, shrink).map(logical);
    // The polygon fill mode chooses the rule for every path drawn.
    path.setFillRule(m_state.winding ? Qt::WindingFill : Qt::OddEvenFill);
    m_painter.drawPath(path);
}

void TGdiCanvas::moveTo(QPointF point)
{
    m_state.position = point;
    if (m_state.pathOpen)
        m_state.path.moveTo(logicalToDevice().map(point));
}

void TGdiCanvas::lineTo(QPointF point)
{
    if (m_state.pathOpen) {
        // A LineTo into an empty path starts from the current position.
        if (m_state.path.elementCount() == 0)
            m_state.path.moveTo(logicalToDevice().map(m_state.position));
        m_state.path.lineTo(logicalToDevice().map(point));
    } else {
        QPainterPath line(m_state.position);
        line.lineTo(point);
        // A bare line is stroked only, never filled.
        draw(line, false, true);
    }
    m_state.position = point;
}

void TGdiCanvas::polyline(const QPolygonF& points)
{
    // Fewer than two points draw nothing.
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    figure(path, false, true);
}

void TGdiCanvas::polylineTo(const QPolygonF& points)
{
    // Each point becomes its own segment, so each is charged to the budget separately.
    for (QPointF point : points)
        lineTo(point);
}

void TGdiCanvas::polygon(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    figure(path, true, true);
}

void TGdiCanvas::polyPolygon(const std::vector<QPolygonF>& polygons)
{
    QPainterPath path;
    for (const QPolygonF& polygon : polygons) {
        path.addPolygon(polygon);
        // Each polygon is closed on its own before the whole set is filled once.
        path.closeSubpath();
    }
    figure(path, true, true);
}

void TGdiCanvas::polyPolyline(const std::vector<QPolygonF>& lines)
{
    QPainterPath path;
    for (const QPolygonF& line : lines)
        path.addPolygon(line);
    figure(path, false, true);
}

void TGdiCanvas::polyBezier(const QPolygonF& points)
{
    // A Bézier needs a start point plus three points for each curve; points after the last full
    // triple are ignored, so 6 points give one curve and drop the last two.
    if (points.size() < 4)
        return;
    QPainterPath path(points[0]);
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    figure(path, false, true);
}

void TGdiCanvas::polyBezierTo(const QPolygonF& points)
{
    QPainterPath path(m_state.position);
    for (qsizetype i = 0; i + 2 < points.size(); i += 3) {
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
        // The position ends at the last full curve's end point.
        m_state.position = points[i + 2];
    }
    if (m_state.pathOpen) {
        // Inside a path the curves continue the figure being built.
        const QPainterPath device = logicalToDevice().map(path);
        // Element 0 is the move to the current position, and it is added only to an empty path, so
        // the curves join the figure being built.
        if (m_state.path.elementCount() == 0)
            m_state.path.moveTo(device.elementAt(0));
        // From element 1 on, each triple is one curve's two control points and its end point.
        for (int i = 1; i + 2 < device.elementCount(); i += 3)
            m_state.path.cubicTo(device.elementAt(i), device.elementAt(i + 1), device.elementAt(i + 2));
        return;
    }
    draw(path, false, true);
}

void TGdiCanvas::rectangle(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    figure(path, true, true);
}

void TGdiCanvas::roundRect(const QRectF& box, QSizeF corner)
{
    QPainterPath path;
    // GDI gives the corner ellipse's full width and height, while Qt takes radii, hence the
    // halves.
    path.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    figure(path, true, true);
}

void TGdiCanvas::ellipse(const QRectF& box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    figure(path, true, true);
}

QPainterPath TGdiCanvas::arcPath(ArcKind kind, const QRectF& box, QPointF start, QPointF end) const
{
    const QRectF rect = box.normalized();
    const double from = ellipseAngle(rect, start);
    // For example, counter-clockwise from 90 to 0 gives -90, which becomes 270.
    double sweep = ellipseAngle(rect, end) - from;
    // Counter-clockwise by default; the same start and end make a whole turn.
    if (m_state.clockwise)
        sweep = sweep >= 0 ? sweep - 360 : sweep;
    else
        sweep = sweep <= 0 ? sweep + 360 : sweep;
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        // A pie runs from the centre out along the arc and closes back to the centre.
        path.moveTo(rect.center());
        path.arcTo(rect, from, sweep);
        path.closeSubpath();
        return path;
    }
    if (kind == ArcKind::ArcTo)
        path.moveTo(m_state.position);
    else
        path.arcMoveTo(rect, from);
    path.arcTo(rect, from, sweep);
    if (kind == ArcKind::Chord)
        path.closeSubpath();
    return path;
}

void TGdiCanvas::arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end)
{
    const QPainterPath path = arcPath(kind, box, start, end);
    const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
    figure(path, closed, true);
    if (kind == ArcKind::ArcTo)
        m_state.position = path.currentPosition();
}

void TGdiCanvas::setPixel(QPointF point, QColor colour)
{
    // The pixel is a one-unit logical square, so it grows with the mapping.
    fillRect(QRectF(point, QSizeF(1, 1)), colour);
}

void TGdiCanvas::fillWithBrush(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    draw(path, true, false);
}

void TGdiCanvas::fillRect(const QRectF& box, QColor colour)
{
    // The selected brush is saved and put back, so the fill does not change it.
    const TGdiBrush brush = m_state.brush;
    m_state.brush = TGdiBrush{BS_SOLID, colour, 0, {}};
    fillWithBrush(box);
    m_state.brush = brush;
}

// --- path bracket

void TGdiCanvas::beginPath()
{
    // Starting a bracket throws away any path that was left unfinished.
    m_state.path = QPainterPath();
    m_state.pathOpen = true;
}

void TGdiCanvas::abortPath()
{
    m_state.path = QPainterPath();
    m_state.pathOpen = false;
}

void TGdiCanvas::closeFigure()
{
    if (m_state.pathOpen)
        m_state.path.closeSubpath();
}

void TGdiCanvas::drawDevicePath(bool fill, bool stroke)
{
    // The path was built in device units; it is drawn through the current
    // mapping so that the pen keeps its logical width.
    const QTransform toDevice = logicalToDevice();
    bool invertible = false;
    // A mapping that cannot be inverted drops the path, and the bracket closes either way.
    const QTransform toLogical = toDevice.inverted(&invertible);
    if (invertible && !m_state.path.isEmpty())
        draw(toLogical.map(m_state.path), fill, stroke);
    m_state.path = QPainterPath();
    m_state.pathOpen = false;
}

void TGdiCanvas::fillPath()
{
    drawDevicePath(true, false);
}

void TGdiCanvas::strokePath()
{
    drawDevicePath(false, true);
}

void TGdiCanvas::strokeAndFillPath()
{
    drawDevicePath(true, true);
}

void TGdiCanvas::selectClipPath(uint32_t mode)
{
    // The path is already in device units and becomes the clip with the current fill rule; the
    // bracket closes.
    QPainterPath path = m_state.path;
    path.setFillRule(m_state.winding ? Qt::WindingFill : Qt::OddEvenFill);
    m_state.path = QPainterPath();
    m_state.pathOpen = false;
    combineClip(path, mode);
}

// --- clipping

void TGdiCanvas::combineClip(const QPainterPath& device, uint32_t mode)
{
    std::optional<QPainterPath>& clip = m_state.clip;
    switch (mode) {
    case RGN_AND:
        // With no clip yet, AND makes the new region the clip; OR, XOR and DIFF leave the drawing
        // unclipped.
        clip = clip ? clip->intersected(device) : device;
        break;
    case RGN_OR:
        if (clip)
            clip = clip->united(device);
        break;
    case RGN_XOR:
        if (clip)
            clip = clip->united(device).subtracted(clip->intersected(device));
        break;
    case RGN_DIFF:
        if (clip)
            clip = clip->subtracted(device);
        break;
    case RGN_COPY:
        clip = device;
        break;
    default:
        // An unknown mode changes neither the clip nor the painter.
        return;
    }
    applyClip();
}

void TGdiCanvas::applyClip()
{
    // Returns the painter to the state just after the constructor's first save, dropping the old
    // clip before the new one is set.
    m_painter.restore();
    m_painter.save();
    if (!m_state.clip)
        return;
    // The clip is kept in device units, so the painter maps device units onto itself before
    // setting it.
    m_painter.setTransform(m_deviceToTarget * m_base);
    m_painter.setClipPath(*m_state.clip, Qt::IntersectClip);
}

void TGdiCanvas::intersectClipRect(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    combineClip(logicalToDevice().map(path), RGN_AND);
}

void TGdiCanvas::excludeClipRect(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    const QPainterPath device = logicalToDevice().map(path);
    if (!m_state.clip) {
        // Everything but the rectangle: the whole plane is the device's reach.
        QPainterPath everything;
        // A rectangle 2e7 wide around the origin counts as the whole plane.
        everything.addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
        m_state.clip = everything;
    }
    combineClip(device, RGN_DIFF);
}

void TGdiCanvas::selectClipRegion(const std::vector<QRectF>& deviceRects, uint32_t mode)
{
    // An empty list with RGN_COPY removes the clip; with any other mode it is ignored.
    if (deviceRects.empty()) {
        if (mode == RGN_COPY) {
            m_state.clip.reset();
            applyClip();
        }
        return;
    }
    QPainterPath region;
    for (const QRectF& rect : deviceRects)
        region.addRect(rect.normalized());
    // With the winding rule, overlapping rectangles unite instead of cancelling.
    region.setFillRule(Qt::WindingFill);
    combineClip(region, mode);
}

// --- text and images

namespace {

// The selected font at its size on the target: the mapping's vertical
// scale sizes it and the ratio of the scales stretches it. Both are held to
// what a page can need, since the font engine cannot rasterise glyphs of any
// size; nothing when they are out of bounds.
std::optional<QFont> targetFont(const TGdiFont& f, double scaleX, double scaleY)
{
    // A font with no face name falls back to Arial.
    QFont font(f.face.isEmpty() ? QStringLiteral("Arial") : f.face);
    // A height of zero means 12; a negative height is the em size itself.
    double em = f.height == 0 ? 12 : std::abs(double(f.height));
    if (f.height > 0) {
        // A positive height is the cell (ascent plus descent), not the em.
        font.setPixelSize(100);
        const QFontMetricsF reference100(font);
        em = double(f.height) * 100 / std::max(reference100.ascent() + reference100.descent(), 1.0);
    }
    const double pixels = em * scaleY, stretch = scaleX / scaleY;
    // The negated test also fails on NaN; for example, an em of 20 at a scale of 300 is 6000
    // pixels, which is over the limit, so nothing is drawn.
    if (!(pixels >= 0.5 && pixels * std::max(stretch, 1.0) <= kLargestTextPixels && stretch >= 1.0 / 64 &&
          stretch <= 64))
        return std::nullopt;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    if (f.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(f.weight, 1, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

// Where each character starts along the baseline (none: the font places
// them) and the whole run's width, in target pixels.
struct TTextRun {
    std::vector<double> positions;
    double width = 0;
};

TTextRun textRun(const QString& text, const std::vector<double>& advances, double scaleY,
                 const QFontMetricsF& metrics)
{
    TTextRun run;
    // With fewer advances than UTF-16 units, the font's own spacing is used.
    if (advances.size() < size_t(text.size())) {
        run.width = metrics.horizontalAdvance(text);
        return run;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        run.positions.push_back(run.width);
        // Advances are scaled by the vertical scale, because the upright transform later stretches
        // x by scaleX/scaleY.
        run.width += advances[size_t(i)] * scaleY;
    }
    return run;
}

// The run's start and baseline relative to the reference point, as the
// text alignment places it.
QPointF alignedOrigin(uint32_t textAlign, double width, const QFontMetricsF& metrics)
{
    double x = 0;
    if ((textAlign & TA_HORZ_MASK) == TA_CENTER)
        x = -width / 2;
    else if ((textAlign & TA_HORZ_MASK) == TA_RIGHT)
        x = -width;
    double baseline = 0;
    // Bottom alignment raises the baseline by the descent, and top alignment lowers it by the
    // ascent.
    if ((textAlign & TA_VERT_MASK) == TA_BOTTOM)
        baseline = -metrics.descent();
    else if ((textAlign & TA_VERT_MASK) == TA_TOP)
        baseline = metrics.ascent();
    return {x, baseline};
}

void drawRun(QPainter& painter, const QString& text, const TTextRun& run, QPointF origin)
{
    if (run.positions.empty()) {
        painter.drawText(origin, text);
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character at its first half's place.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        painter.drawText(origin + QPointF(run.positions[size_t(i)], 0), text.mid(i, length));
        i += length - 1;
    }
}

} // namespace

void TGdiCanvas::text(QPointF reference, const QString& text, const std::vector<double>& advances, uint32_t options,
                      const std::optional<QRectF>& box)
{
    const std::optional<QTransform> toPainter = logicalToPainter();
    if (!toPainter)
        return;
    const QTransform& m = *toPainter;
    // An opaque box is filled even when there is no text.
    if (box && (options & ETO_OPAQUE))
        fillRect(*box, m_state.backgroundColour);
    if (text.isEmpty())
        return;
    const bool updatesPosition = m_state.textAlign & TA_UPDATECP;
    // With TA_UPDATECP the record's reference point is ignored in favour of the current position.
    if (updatesPosition)
        reference = m_state.position;

    // Text stands upright on the target whatever the mapping: the baseline
    // follows the mapped x axis turned by the escapement, and the glyphs
    // take the mapping's scales.
    const double scaleX = std::hypot(m.m11(), m.m12()), scaleY = std::hypot(m.m21(), m.m22());
    const std::optional<QFont> font = targetFont(m_state.font, scaleX, scaleY);
    if (!font)
        return;
    const QFontMetricsF metrics(*font);
    const TTextRun run = textRun(text, advances, scaleY, metrics);
    const QPointF origin = alignedOrigin(m_state.textAlign, run.width, metrics);

    const QPointF at = m.map(reference);
    QTransform upright;
    upright.translate(at.x(), at.y());
    // The escapement counts tenths of a degree counter-clockwise, while rotate() turns clockwise
    // on screen, so it is subtracted; an escapement of 900 turns the text to run upward.
    upright.rotate(std::atan2(m.m12(), m.m11()) * 180 / M_PI - m_state.font.escapement / 10.0);
    upright.scale(scaleX / scaleY, 1);

    m_painter.save();
    if (box && (options & ETO_CLIPPED)) {
        // The clip rectangle is in logical units, so it is set under the mapping before switching
        // to the upright transform.
        m_painter.setTransform(m);
        m_painter.setClipRect(box->normalized(), Qt::IntersectClip);
    }
    m_painter.setTransform(upright);
    if (m_state.opaqueBackground)
        m_painter.fillRect(QRectF(origin.x(), origin.y() - metrics.ascent(), run.width, metrics.height()),
                           m_state.backgroundColour);
    m_painter.setFont(*font);
    m_painter.setPen(m_state.textColour);
    drawRun(m_painter, text, run, origin);
    m_painter.restore();
    if (updatesPosition && scaleY > 0)
        m_state.position.rx() += run.width / scaleY;
}

void TGdiCanvas::image(const QRectF& dest, const QImage& image, const QRectF& source, double opacity)
{
    const std::optional<QTransform> transform = logicalToPainter();
    if (!transform || image.isNull() || dest.width() == 0 || dest.height() == 0)
        return;
    // A negative extent mirrors the image across that axis.
    QTransform mirror;
    mirror.translate(dest.x(), dest.y());
    // The image is drawn into a positive rectangle in this flipped space.
    mirror.scale(dest.width() < 0 ? -1 : 1, dest.height() < 0 ? -1 : 1);
    m_painter.save();
    m_painter.setTransform(mirror * *transform);
    // The opacity is held to 0 to 1.
    m_painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(QRectF(0, 0, std::abs(dest.width()), std::abs(dest.height())), image, source);
    m_painter.restore();
}

} // namespace orv
