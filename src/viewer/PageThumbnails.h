#pragma once

#include <QStackedWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QListWidget;

namespace orv {

// The viewer's side panel: page thumbnails, or the document's outline. A
// thumbnail is rendered only once its row scrolls into view and is kept
// until the report changes; the current page is the selected row, and a
// click on a row asks for that page.
class TPageThumbnails : public QStackedWidget {
    Q_OBJECT

public:
    static constexpr int kThumbnailWidth = 96;

    // Draws page `pageNumber` into an image `width` pixels wide.
    using Renderer = std::function<QImage(int32_t pageNumber, int width)>;

    explicit TPageThumbnails(Renderer render, QWidget* parent = nullptr);

    // 1 thumbnails, 2 the outline.
    void showMode(int32_t mode);
    // The report's pages, the one in view, and its revision: thumbnails of
    // another revision are drawn afresh.
    void follow(int32_t pageCount, int32_t viewPage, uint64_t revision);
    void setOutlineText(const QString& text);

    QListWidget* list() const { return m_list; }
    int64_t thumbnailsRendered() const { return m_rendered; }

signals:
    void pageChosen(int32_t pageNumber);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renderVisible();
    QSize rowSize() const;

    Renderer m_render;
    QListWidget* m_list = nullptr;
    QLabel* m_outline = nullptr;
    uint64_t m_revision = 0;
    int64_t m_rendered = 0;
};

} // namespace orv
