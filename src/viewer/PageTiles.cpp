/*
 * Keeps a page's rendered picture as square tiles of kTileSize page pixels, keyed by page, column
 * and row, so that painting renders only tiles it does not already hold. paint resets everything
 * when the painter's pixel ratio changes. It then has renderMissing render every absent tile of
 * the exposed area in one renderer pass and cut that pass up. Next it draws the held tiles,
 * stamping each with a rising use counter, and finally has evictBeyondBudget drop the least
 * recently stamped tiles. setZoom and paint both reset through invalidate, which empties the map
 * and the byte count together.
 */
#include "viewer/PageTiles.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace orv {

TPageTiles::TPageTiles(int64_t byteBudget)
    : m_byteBudget(byteBudget)
{
}

void TPageTiles::setZoom(int32_t zoom)
{
    // Setting the same zoom again keeps the tiles.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    invalidate();
}

void TPageTiles::invalidate()
{
    m_tiles.clear();
    m_bytes = 0;
}

QRect TPageTiles::tileRect(const Key& key, QSize pageSize)
{
    // Edge tiles are cut to the page: on a page 600 pixels wide, column 2 spans 512 to 599.
    return QRect(key.column * kTileSize, key.row * kTileSize, kTileSize, kTileSize)
        .intersected(QRect(QPoint(0, 0), pageSize));
}

// Page pixels to device pixels; neighbouring rectangles stay edge to edge.
QRect TPageTiles::deviceRect(const QRect& pageRect) const
{
    // Edges are scaled, not sizes. At ratio 1.5, page columns 0 to 255 map to device columns 0 to
    // floor(256×1.5)−1 = 383, and the next tile starts at 384, so tiles neither overlap nor leave
    // gaps.
    const auto scaled = [this](int value) { return static_cast<int>(std::floor(value * m_pixelRatio)); };
    return QRect(QPoint(scaled(pageRect.left()), scaled(pageRect.top())),
                 QPoint(scaled(pageRect.right() + 1) - 1, scaled(pageRect.bottom() + 1) - 1));
}

void TPageTiles::paint(QPainter& painter, int32_t pageNumber, QSize pageSize, QPoint origin, const QRect& exposed,
                       const Renderer& render)
{
    const QRect wanted = exposed.intersected(QRect(QPoint(0, 0), pageSize));
    if (wanted.isEmpty())
        return;
    if (const qreal ratio = painter.device()->devicePixelRatioF(); ratio != m_pixelRatio) {
        m_pixelRatio = ratio;
        invalidate();
    }
    renderMissing(pageNumber, pageSize, wanted, render);
    for (int row = wanted.top() / kTileSize; row <= wanted.bottom() / kTileSize; ++row) {
        for (int column = wanted.left() / kTileSize; column <= wanted.right() / kTileSize; ++column) {
            const Key key{pageNumber, column, row};
            auto found = m_tiles.find(key);
            if (found == m_tiles.end())
                continue;
            // A rising counter, rather than a time, gives eviction a strict least-recently-drawn
            // order.
            found->second.lastUse = ++m_useClock;
            painter.drawImage(origin + tileRect(key, pageSize).topLeft(), found->second.image);
        }
    }
    evictBeyondBudget();
}

void TPageTiles::renderMissing(int32_t pageNumber, QSize pageSize, const QRect& wanted, const Renderer& render)
{
    std::vector<Key> missing;
    QRect bounds;
    for (int row = wanted.top() / kTileSize; row <= wanted.bottom() / kTileSize; ++row) {
        for (int column = wanted.left() / kTileSize; column <= wanted.right() / kTileSize; ++column) {
            const Key key{pageNumber, column, row};
            if (m_tiles.count(key))
                continue;
            missing.push_back(key);
            bounds |= tileRect(key, pageSize);
        }
    }
    if (missing.empty())
        return;

    // One pass of the renderer over everything missing, cut into tiles.
    const QRect passPixels = deviceRect(bounds);
    QImage pass(passPixels.size(), QImage::Format_ARGB32_Premultiplied);
    pass.setDevicePixelRatio(m_pixelRatio);
    pass.fill(Qt::transparent);
    {
        QPainter painter(&pass);
        // Moving the corner of bounds to the image origin and clipping to bounds keeps the
        // renderer inside the missing tiles.
        painter.translate(-bounds.topLeft());
        painter.setClipRect(bounds);
        render(painter);
    }
    ++m_renderPasses;
    for (const Key& key : missing) {
        const QRect rect = tileRect(key, pageSize);
        Tile tile{pass.copy(deviceRect(rect).translated(-passPixels.topLeft())), ++m_useClock};
        tile.image.setDevicePixelRatio(m_pixelRatio);
        m_bytes += tile.image.sizeInBytes();
        m_tiles.emplace(key, std::move(tile));
        ++m_tilesRendered;
    }
}

void TPageTiles::evictBeyondBudget()
{
    // At least one tile stays, even when that tile alone exceeds the budget.
    while (m_bytes > m_byteBudget && m_tiles.size() > 1) {
        auto oldest = m_tiles.begin();
        for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        }
        m_bytes -= oldest->second.image.sizeInBytes();
        m_tiles.erase(oldest);
    }
}

} // namespace orv
