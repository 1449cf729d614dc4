#pragma once

#include "document/DocumentOutline.h"

#include <QStackedWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QTreeWidget;

namespace orv {

// The viewer's side panel: page thumbnails, or the document's outline. A
// thumbnail is rendered only once its row scrolls into view and is kept
// until the report changes; the current page is the selected row, and a
// click on a row asks for that page. The outline is a tree of headings and
// bookmarks, read again when the report changes while it shows; a click on
// an entry asks for its page and place.
class TPageThumbnails : public QStackedWidget {
    Q_OBJECT

public:
    static constexpr int kThumbnailWidth = 96;

    // Draws page `pageNumber` into an image `width` pixels wide.
    using Renderer = std::function<QImage(int32_t pageNumber, int width)>;
    // The document's outline as it is now.
    using OutlineSource = std::function<std::vector<TOutlineEntry>()>;

    TPageThumbnails(Renderer render, OutlineSource outline, QWidget* parent = nullptr);

    // 1 thumbnails, 2 the outline.
    void showMode(int32_t mode);
    // The report's pages, the one in view, and its revision: thumbnails of
    // another revision are drawn afresh.
    void follow(int32_t pageCount, int32_t viewPage, uint64_t revision);
    void setOutlineText(const QString& text);

    QListWidget* list() const { return m_list; }
    QTreeWidget* outlineTree() const { return m_outlineTree; }
    int64_t thumbnailsRendered() const { return m_rendered; }

signals:
    void pageChosen(int32_t pageNumber);
    // An outline entry: its page, and its place in inches from the top.
    void placeChosen(int32_t pageNumber, float vpos);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renderVisible();
    QSize rowSize() const;
    // Reads the outline into the tree; the label says when there is none.
    void readOutline();
    bool outlineShown() const;

    Renderer m_render;
    OutlineSource m_readOutline;
    QListWidget* m_list = nullptr;
    QTreeWidget* m_outlineTree = nullptr;
    QLabel* m_outline = nullptr;
    uint64_t m_revision = 0;
    // The revision the tree was read at; none before the first reading.
    std::optional<uint64_t> m_outlineRevision;
    int64_t m_rendered = 0;
};

} // namespace orv
