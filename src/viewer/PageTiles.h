#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <map>

class QPainter;

namespace orv {

// The rendered pictures of the pages the preview shows, kept as tiles so
// that scrolling only renders the strip it uncovers and a page at a high
// zoom never needs one huge image. The tiles of every page shown share one
// zoom and one byte budget: another zoom or a change of the content drops
// them all, and tiles beyond the budget drop the least recently drawn ones,
// so a column of a thousand pages holds only what was seen last.
class TPageTiles {
public:
    // Draws the page, in page pixels, onto a painter whose origin is the
    // page's top-left corner.
    using Renderer = std::function<void(QPainter&)>;

    static constexpr int kTileSize = 256;

    explicit TPageTiles(int64_t byteBudget = 64ll * 1024 * 1024);

    // The zoom the tiles show; a different one drops the tiles.
    void setZoom(int32_t zoom);
    // The page's content or a display setting changed.
    void invalidate();

    // Paints the part `exposed` (page pixels) of page `pageNumber`, `pageSize`
    // pixels large, with its top-left corner at `origin` on the painter,
    // rendering its missing tiles in one pass.
    // Tiles hold the painter's device pixels (two a page pixel on a screen
    // scaled 2x), so the page stays sharp; another ratio drops them.
    void paint(QPainter& painter, int32_t pageNumber, QSize pageSize, QPoint origin, const QRect& exposed,
               const Renderer& render);

    // Render passes and tiles rendered since the cache was made: a page
    // that did not change never renders a tile twice while it is kept.
    int64_t renderPasses() const { return m_renderPasses; }
    int64_t tilesRendered() const { return m_tilesRendered; }
    int64_t bytes() const { return m_bytes; }
    int64_t byteBudget() const { return m_byteBudget; }

private:
    struct Tile {
        QImage image;
        uint64_t lastUse = 0;
    };
    struct Key {
        int32_t page;
        int column;
        int row;
        auto operator<=>(const Key&) const = default;
    };

    static QRect tileRect(const Key& key, QSize pageSize);
    void renderMissing(int32_t pageNumber, QSize pageSize, const QRect& exposed, const Renderer& render);
    QRect deviceRect(const QRect& pageRect) const;
    void evictBeyondBudget();

    int64_t m_byteBudget;
    int32_t m_zoom = 0;
    qreal m_pixelRatio = 1;
    std::map<Key, Tile> m_tiles;
    int64_t m_bytes = 0;
    uint64_t m_useClock = 0;
    int64_t m_renderPasses = 0;
    int64_t m_tilesRendered = 0;
};

} // namespace orv
