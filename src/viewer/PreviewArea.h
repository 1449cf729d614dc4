#pragma once

#include "viewer/PageTiles.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QRubberBand;

namespace orv {

// What a mouse button release on the scrolling area amounts to.
struct TAreaRelease {
    Qt::MouseButton button = Qt::NoButton;
    bool onPage = false;      // the press was on a page
    int32_t pageNumber = 0;   // the page pressed, or the one nearest
    QPoint pressPoint;        // page pixels at the press
    QPoint releasePoint;      // page pixels at the release
    bool pageMoved = false;   // the press dragged the page
    int32_t placementMode = -1; // 0 Shift, 1 Ctrl, 2 both; -1 none
    QRect band;               // the placement rectangle, page pixels
};

// A page of the layout and its place in the scrolled extent.
struct TPlacedPage {
    int32_t pageNumber = 0;
    QRect rect;
};

// The scrolling area of the preview: its background and the pages the
// layout placed, one or a whole column. It paints the pages in view from
// tiles, scrolls by dragging and by the wheel, and draws the rubber band of
// picture placement; what a click means is the preview's business.
class TPreviewArea : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Draws page `pageNumber`, `size` pixels large, onto a painter whose
    // origin is the page's top-left corner.
    using PageRenderer = std::function<void(QPainter&, int32_t pageNumber, QSize size)>;

    explicit TPreviewArea(QWidget* parent = nullptr);

    void setPageRenderer(PageRenderer renderer) { m_render = std::move(renderer); }
    // What the pages show changes with this number; tiles of another
    // revision are rendered afresh.
    void setRevisionSource(std::function<uint64_t()> revision) { m_revision = std::move(revision); }
    // Places the pages (in page order, content pixels) in a scrolled extent.
    // While the current page was placed before, the page point at the
    // view's centre stays there (a zoom or a resize); otherwise the view
    // starts at the current page's top-left corner.
    // `border` is the space kept above and beside a page scrolled to.
    void setPlacement(int32_t currentPage, int32_t zoom, std::vector<TPlacedPage> pages, QSize content,
                      int32_t border);
    // The current page's place.
    QRect pagePlacement() const { return placementOf(m_pageNumber); }
    // How many pages the layout holds.
    int32_t placedCount() const { return static_cast<int32_t>(m_pages.size()); }
    // A page's place; empty for a page the layout does not hold.
    QRect placementOf(int32_t pageNumber) const;
    // Another page of the same size in the one page's place, scrolled as
    // it was.
    void showPage(int32_t pageNumber);
    // Scrolls a page's top to the top of the view, and its left edge into
    // view when it lies beside it.
    void scrollToPage(int32_t pageNumber);
    // The page at a viewport point, or the placed page nearest it.
    const TPlacedPage* pageNear(QPoint viewportPoint) const;
    // The page in view: the one under the view's centre, or nearest it;
    // the last page once the view reached the end.
    int32_t pageInView() const;
    // The current page in the viewport's coordinates, after scrolling.
    QRect pageOnViewport() const;
    void setBackground(const QColor& colour);
    QColor background() const { return m_background; }
    // The content changed: tiles are rendered afresh at the next paint.
    void pageChanged();
    // The label beside the placement rectangle ("Place Picture at: ...").
    void setPlacementLabelText(const QString& text);

    TPageTiles& tiles() { return m_tiles; }

signals:
    void resized();
    void released(const TAreaRelease& release);
    void bandChanged(const QRect& band);
    void doubleClicked();
    // A wheel turned with Ctrl held: notches away from the user are
    // positive; `at` is the cursor in the viewport.
    void zoomWheel(int notches, QPoint at);
    void painted();
    // The view scrolled, by the user or by the layout.
    void scrolled();
    // A pinch on a touchpad or screen: the zoom times `factor`, keeping the
    // page point at `at` (viewport pixels).
    void zoomPinch(double factor, QPoint at);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateScrollRanges();
    QPoint scrollPosition() const;
    QPoint toPage(QPoint viewportPoint, const TPlacedPage& page) const;
    bool contentExceedsArea() const;
    // A placed page at most one row above the row at `y` (content pixels):
    // where a walk down to `y` and beyond starts.
    std::vector<TPlacedPage>::const_iterator rowsFrom(int y) const;

    TPageTiles m_tiles;
    PageRenderer m_render;
    std::function<uint64_t()> m_revision;
    uint64_t m_tilesRevision = 0;
    int32_t m_pageNumber = 0;
    int32_t m_zoom = 0;
    std::vector<TPlacedPage> m_pages;
    QSize m_content;
    int32_t m_border = 0;
    // The viewport's size at the last layout.
    QSize m_laidOutView;
    QColor m_background = QColor(128, 128, 128);

    // The press being held.
    Qt::MouseButton m_pressButton = Qt::NoButton;
    bool m_pressOnPage = false;
    QPoint m_pressViewport;
    TPlacedPage m_pressedPage;
    QPoint m_pressPage;
    QPoint m_pressScroll;
    bool m_pageMoved = false;
    int32_t m_placementMode = -1;
    QRubberBand* m_band = nullptr;
    // The wheel's eighths of a degree not yet a whole notch (Ctrl zoom).
    int m_zoomAngle = 0;
    QLabel* m_bandLabel = nullptr;
};

} // namespace orv
