#include "viewer/PreviewArea.h"

#include <QGesture>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>
#include <QNativeGestureEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orv {

namespace {

// The wheel scrolls 15 pixels a notch.
constexpr int kWheelStep = 15;

int32_t placementModeOf(Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (shift && ctrl)
        return 2;
    if (ctrl)
        return 1;
    if (shift)
        return 0;
    return -1;
}

// The rectangle from one corner to the other: its size is the distance
// between them, as the cursor moved.
QRect spanned(QPoint from, QPoint to)
{
    return QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                 QSize(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
}

} // namespace

TPreviewArea::TPreviewArea(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setObjectName("PreviewArea");
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->grabGesture(Qt::PinchGesture);
    m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_band->setObjectName("PlacementBand");
    m_bandLabel = new QLabel(viewport());
    m_bandLabel->setObjectName("PlacementLabel");
    m_bandLabel->setAutoFillBackground(true);
    m_bandLabel->hide();
}

void TPreviewArea::setPlacement(int32_t currentPage, int32_t zoom, std::vector<TPlacedPage> pages, QSize content,
                                int32_t border)
{
    // The page point at the view's centre, as a share of its page's size,
    // stays at the centre in each direction the view scrolled, while the
    // current page stays in the layout; where everything was in view the
    // current page starts at its top or left edge. The old centre is the
    // one the old layout was seen with: the viewport may have been resized
    // since.
    const QPoint centre(m_laidOutView.width() / 2, m_laidOutView.height() / 2);
    const TPlacedPage* anchor = nullptr;
    QPointF anchorShare;
    if (!m_content.isEmpty() && !placementOf(currentPage).isEmpty()) {
        anchor = pageNear(centre);
        if (anchor && !anchor->rect.isEmpty()) {
            const QPointF onPage = toPage(centre, *anchor);
            anchorShare = QPointF(onPage.x() / anchor->rect.width(), onPage.y() / anchor->rect.height());
        }
    }
    const int32_t anchorPage = anchor ? anchor->pageNumber : 0;
    const bool keepAcross = anchor && horizontalScrollBar()->maximum() > 0;
    const bool keepDown = anchor && verticalScrollBar()->maximum() > 0;
    m_tiles.setZoom(zoom);
    m_pageNumber = currentPage;
    m_zoom = zoom;
    m_pages = std::move(pages);
    m_content = content;
    m_border = border;
    updateScrollRanges();
    m_laidOutView = viewport()->size();
    const QRect kept = placementOf(anchorPage);
    const QRect start = pagePlacement();
    horizontalScrollBar()->setValue(
        keepAcross ? int(std::lround(kept.left() + anchorShare.x() * kept.width() - m_laidOutView.width() / 2.0))
                   : start.left() - border);
    verticalScrollBar()->setValue(
        keepDown ? int(std::lround(kept.top() + anchorShare.y() * kept.height() - m_laidOutView.height() / 2.0))
                 : start.top() - border);
    viewport()->update();
}

QRect TPreviewArea::placementOf(int32_t pageNumber) const
{
    // Pages lie in page order, but a single page's layout holds only it.
    const auto found = std::find_if(m_pages.begin(), m_pages.end(),
                                    [pageNumber](const TPlacedPage& page) { return page.pageNumber == pageNumber; });
    return found != m_pages.end() ? found->rect : QRect();
}

void TPreviewArea::showPage(int32_t pageNumber)
{
    if (m_pages.size() == 1)
        m_pages.front().pageNumber = pageNumber;
    m_pageNumber = pageNumber;
    viewport()->update();
}

void TPreviewArea::scrollToPage(int32_t pageNumber)
{
    const QRect page = placementOf(pageNumber);
    if (page.isEmpty())
        return;
    verticalScrollBar()->setValue(page.top() - m_border);
    const int left = horizontalScrollBar()->value();
    if (page.left() < left || page.right() > left + viewport()->width())
        horizontalScrollBar()->setValue(page.left() - m_border);
}

std::vector<TPlacedPage>::const_iterator TPreviewArea::rowsFrom(int y) const
{
    // Tops never fall down the list, and a row holds two pages at most.
    const auto below =
        std::partition_point(m_pages.begin(), m_pages.end(), [y](const TPlacedPage& page) { return page.rect.top() <= y; });
    return below - std::min<std::ptrdiff_t>(2, below - m_pages.begin());
}

const TPlacedPage* TPreviewArea::pageNear(QPoint viewportPoint) const
{
    const QPoint at = viewportPoint + scrollPosition();
    const TPlacedPage* nearest = nullptr;
    int64_t nearestDistance = 0;
    for (auto it = rowsFrom(at.y()); it != m_pages.end() && it->rect.top() <= at.y() + 2 * m_border + 1; ++it) {
        const QRect& rect = it->rect;
        const int64_t dx = at.x() < rect.left() ? rect.left() - at.x() : std::max(0, at.x() - rect.right());
        const int64_t dy = at.y() < rect.top() ? rect.top() - at.y() : std::max(0, at.y() - rect.bottom());
        const int64_t distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            nearest = &*it;
            nearestDistance = distance;
        }
    }
    if (!nearest && !m_pages.empty())
        nearest = &m_pages.back();
    return nearest;
}

int32_t TPreviewArea::pageInView() const
{
    // Scrolled to the end, the last page is the one in view, even where
    // the one above it takes the view's centre.
    if (m_pages.size() > 1 && verticalScrollBar()->maximum() > 0
        && verticalScrollBar()->value() == verticalScrollBar()->maximum())
        return m_pages.back().pageNumber;
    const TPlacedPage* near = pageNear(QPoint(viewport()->width() / 2, viewport()->height() / 2));
    return near ? near->pageNumber : 0;
}

QPoint TPreviewArea::scrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPoint TPreviewArea::toPage(QPoint viewportPoint, const TPlacedPage& page) const
{
    return viewportPoint + scrollPosition() - page.rect.topLeft();
}

QRect TPreviewArea::pageOnViewport() const { return pagePlacement().translated(-scrollPosition()); }

void TPreviewArea::setBackground(const QColor& colour)
{
    m_background = colour;
    viewport()->update();
}

void TPreviewArea::pageChanged()
{
    m_tiles.invalidate();
    viewport()->update();
}

void TPreviewArea::setPlacementLabelText(const QString& text)
{
    m_bandLabel->setText(text);
    m_bandLabel->adjustSize();
}

bool TPreviewArea::contentExceedsArea() const
{
    return horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
}

void TPreviewArea::updateScrollRanges()
{
    // Scroll bars come and go with the ranges and narrow the viewport; two
    // rounds settle both.
    // An extent no larger than the whole area never scrolls.
    const bool acrossFits = m_content.width() <= width();
    const bool downFits = m_content.height() <= height();
    for (int round = 0; round < 2; ++round) {
        horizontalScrollBar()->setRange(0, acrossFits ? 0 : std::max(0, m_content.width() - viewport()->width()));
        verticalScrollBar()->setRange(0, downFits ? 0 : std::max(0, m_content.height() - viewport()->height()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        verticalScrollBar()->setPageStep(viewport()->height());
        horizontalScrollBar()->setSingleStep(kWheelStep);
        verticalScrollBar()->setSingleStep(kWheelStep);
    }
}

bool TPreviewArea::event(QEvent* event)
{
    const bool handled = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::Resize)
        emit resized();
    return handled;
}

void TPreviewArea::resizeEvent(QResizeEvent*)
{
    updateScrollRanges();
}

void TPreviewArea::paintEvent(QPaintEvent* event)
{
    if (m_revision && m_revision() != m_tilesRevision) {
        // Something changed since the tiles were made: all of it is redrawn.
        m_tilesRevision = m_revision();
        m_tiles.invalidate();
        if (event->region() != QRegion(viewport()->rect()))
            viewport()->update();
    }
    // Only the pages the exposed rows reach are looked at and drawn.
    const QPoint scroll = scrollPosition();
    const QRect exposed = event->region().boundingRect();
    const auto first = rowsFrom(exposed.top() + scroll.y());
    const auto inView = [&](auto it) { return it != m_pages.end() && it->rect.top() <= exposed.bottom() + scroll.y(); };
    QPainter painter(viewport());
    QRegion background = event->region();
    for (auto it = first; inView(it); ++it)
        background -= it->rect.translated(-scroll);
    for (const QRect& rect : background)
        painter.fillRect(rect, m_background);
    for (auto it = first; m_render && inView(it); ++it) {
        const QRect page = it->rect.translated(-scroll);
        const QRect part = exposed.intersected(page);
        if (part.isEmpty())
            continue;
        const int32_t pageNumber = it->pageNumber;
        const QSize size = page.size();
        m_tiles.paint(painter, pageNumber, size, page.topLeft(), part.translated(-page.topLeft()),
                      [&](QPainter& onPage) { m_render(onPage, pageNumber, size); });
    }
    painter.end();
    emit painted();
}

void TPreviewArea::scrollContentsBy(int dx, int dy)
{
    // Moves what is on screen and exposes only the uncovered strip.
    viewport()->scroll(dx, dy);
    emit scrolled();
}

void TPreviewArea::mousePressEvent(QMouseEvent* event)
{
    m_pressButton = event->button();
    m_pressViewport = event->position().toPoint();
    const TPlacedPage* pressed = pageNear(m_pressViewport);
    m_pressedPage = pressed ? *pressed : TPlacedPage();
    m_pressPage = toPage(m_pressViewport, m_pressedPage);
    m_pressOnPage = pressed && pressed->rect.translated(-scrollPosition()).contains(m_pressViewport);
    m_pressScroll = scrollPosition();
    m_pageMoved = false;
    m_placementMode = -1;
    if (m_pressButton == Qt::LeftButton && m_pressOnPage) {
        m_placementMode = placementModeOf(event->modifiers());
        if (m_placementMode >= 0) {
            m_band->setGeometry(QRect(m_pressViewport, QSize()));
            m_band->show();
            m_bandLabel->move(m_pressViewport + QPoint(16, 16));
            m_bandLabel->show();
            emit bandChanged(QRect(m_pressPage, QSize()));
        }
    }
}

void TPreviewArea::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressButton != Qt::LeftButton || !m_pressOnPage)
        return;
    const QPoint at = event->position().toPoint();
    if (m_placementMode >= 0) {
        m_band->setGeometry(QRect(m_pressViewport, at).normalized());
        m_bandLabel->move(at + QPoint(16, 16));
        emit bandChanged(spanned(m_pressPage, toPage(at, m_pressedPage)));
        return;
    }
    if (!contentExceedsArea())
        return;
    viewport()->setCursor(Qt::ClosedHandCursor);
    const QPoint shift = at - m_pressViewport;
    horizontalScrollBar()->setValue(m_pressScroll.x() - shift.x());
    verticalScrollBar()->setValue(m_pressScroll.y() - shift.y());
    if (scrollPosition() != m_pressScroll)
        m_pageMoved = true;
}

void TPreviewArea::mouseReleaseEvent(QMouseEvent* event)
{
    viewport()->unsetCursor();
    TAreaRelease release;
    release.button = event->button();
    release.onPage = m_pressOnPage;
    release.pageNumber = m_pressedPage.pageNumber;
    release.pressPoint = m_pressPage;
    release.releasePoint = toPage(event->position().toPoint(), m_pressedPage);
    release.pageMoved = m_pageMoved;
    release.placementMode = m_placementMode;
    if (m_placementMode >= 0) {
        release.band = spanned(m_pressPage, release.releasePoint);
        m_band->hide();
        m_bandLabel->hide();
    }
    m_pressButton = Qt::NoButton;
    m_placementMode = -1;
    emit released(release);
}

void TPreviewArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press still counts as a press for the release after it.
    mousePressEvent(event);
    emit doubleClicked();
}

void TPreviewArea::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Touchpads turn in small steps: they add up to whole notches.
        m_zoomAngle += event->angleDelta().y();
        const int notches = m_zoomAngle / 120;
        m_zoomAngle -= notches * 120;
        if (notches != 0)
            emit zoomWheel(notches, event->position().toPoint());
        event->accept();
        return;
    }
    // Touchpads give pixels; a wheel gives eighths of a degree, 15 pixels a
    // notch. Both directions scroll.
    const QPoint pixels = !event->pixelDelta().isNull() ? event->pixelDelta()
                                                         : event->angleDelta() * kWheelStep / 120;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - pixels.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - pixels.y());
    event->accept();
}

bool TPreviewArea::viewportEvent(QEvent* event)
{
    // A touchpad's pinch arrives as a native gesture, a touch screen's as
    // a pinch gesture; both scale the zoom about the fingers.
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            emit zoomPinch(1 + gesture->value(), gesture->position().toPoint());
            return true;
        }
    } else if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                emit zoomPinch(pinch->scaleFactor(), viewport()->mapFromGlobal(pinch->centerPoint()).toPoint());
            gestures->accept(pinch);
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace orv
