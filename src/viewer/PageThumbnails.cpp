#include "viewer/PageThumbnails.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace orv {

namespace {

// Rows whose thumbnail is drawn, as the role that marks them.
constexpr int kRenderedRole = Qt::UserRole + 1;
// An outline entry's page and its place, inches from the page's top.
constexpr int kPageRole = Qt::UserRole + 2;
constexpr int kPlaceRole = Qt::UserRole + 3;

} // namespace

TPageThumbnails::TPageThumbnails(Renderer render, OutlineSource outline, QWidget* parent)
    : QStackedWidget(parent)
    , m_render(std::move(render))
    , m_readOutline(std::move(outline))
{
    setObjectName("SidePanel");
    m_list = new QListWidget(this);
    m_list->setObjectName("PageThumbnails");
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(false);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setIconSize(QSize(kThumbnailWidth, kThumbnailWidth * 13 / 10));
    m_list->setGridSize(rowSize() + QSize(8, 8));
    m_outline = new QLabel(this);
    m_outline->setObjectName("OutlineEmpty");
    m_outline->setAlignment(Qt::AlignCenter);
    m_outline->setWordWrap(true);
    m_outlineTree = new QTreeWidget(this);
    m_outlineTree->setObjectName("OutlineTree");
    m_outlineTree->setHeaderHidden(true);
    addWidget(m_list);
    addWidget(m_outline);
    addWidget(m_outlineTree);
    connect(m_outlineTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        emit placeChosen(item->data(0, kPageRole).toInt(), item->data(0, kPlaceRole).toFloat());
    });

    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit pageChosen(m_list->row(item) + 1); });
    // Scrolling brings rows into view; they are drawn once the scroll settles.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &TPageThumbnails::renderVisible);
}

QSize TPageThumbnails::rowSize() const { return m_list->iconSize() + QSize(8, 24); }

void TPageThumbnails::showMode(int32_t mode)
{
    if (mode != 2) {
        setCurrentWidget(m_list);
        return;
    }
    m_outlineRevision.reset();
    readOutline();
}

bool TPageThumbnails::outlineShown() const { return currentWidget() != m_list; }

void TPageThumbnails::readOutline()
{
    // Each entry hangs under the nearest entry above it of a higher level.
    m_outlineTree->clear();
    std::vector<QTreeWidgetItem*> parents; // by level - 1
    for (const TOutlineEntry& entry : m_readOutline()) {
        const size_t level = static_cast<size_t>(std::max(entry.Level, 1));
        parents.resize(std::min(parents.size(), level - 1));
        auto* item = parents.empty() ? new QTreeWidgetItem(m_outlineTree) : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromStdString(entry.Title));
        item->setData(0, kPageRole, entry.Page);
        item->setData(0, kPlaceRole, entry.VPos);
        parents.push_back(item);
    }
    m_outlineTree->expandAll();
    setCurrentWidget(m_outlineTree->topLevelItemCount() > 0 ? static_cast<QWidget*>(m_outlineTree) : m_outline);
}

void TPageThumbnails::setOutlineText(const QString& text) { m_outline->setText(text); }

void TPageThumbnails::follow(int32_t pageCount, int32_t viewPage, uint64_t revision)
{
    // Rows come and go here; none may be drawn until they match the pages.
    if (outlineShown() && m_outlineRevision != revision) {
        m_outlineRevision = revision;
        readOutline();
    }
    const QSignalBlocker quietScroll(m_list->verticalScrollBar());
    if (revision != m_revision) {
        m_revision = revision;
        for (int row = 0; row < m_list->count(); ++row)
            m_list->item(row)->setData(kRenderedRole, false);
    }
    while (m_list->count() > pageCount)
        delete m_list->takeItem(m_list->count() - 1);
    while (m_list->count() < pageCount) {
        auto* item = new QListWidgetItem(QString::number(m_list->count() + 1), m_list);
        item->setTextAlignment(Qt::AlignHCenter);
        // Every row the same size, drawn or not, so rows keep their places.
        item->setSizeHint(rowSize());
    }
    {
        const QSignalBlocker quiet(m_list);
        m_list->setCurrentRow(viewPage - 1);
    }
    if (isVisible())
        renderVisible();
}

void TPageThumbnails::showEvent(QShowEvent* event)
{
    QStackedWidget::showEvent(event);
    // The rows have their places only after this pass of the event loop.
    QTimer::singleShot(0, this, &TPageThumbnails::renderVisible);
}

void TPageThumbnails::renderVisible()
{
    if (!m_list->isVisible())
        return;
    // Rows are placed lazily; they must have their places to be in view.
    m_list->doItemsLayout();
    const QRect view = m_list->viewport()->rect();
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        if (item->data(kRenderedRole).toBool() || !m_list->visualItemRect(item).intersects(view))
            continue;
        item->setIcon(QIcon(QPixmap::fromImage(m_render(row + 1, kThumbnailWidth))));
        item->setData(kRenderedRole, true);
        ++m_rendered;
    }
}

} // namespace orv
