/*
 * Implements TPreview, a report preview widget, and wires the report, the toolbar, the page area
 * and the host actions together. An outer splitter holds a hidden diagnostic tab panel beside a
 * main column of toolbar, find docks, a page splitter (thumbnails and the page area) and a status
 * bar. Zoom mode, explicit zoom and page mode live here; relayout turns them into the report's
 * ZoomPercent, places the pages in the area and refreshes the toolbar. Navigation goes through the
 * report, and followNavigation, repaintPage and followPageWalk bring the view up to date
 * afterwards. An event filter on every child widget passes character keys to the host first and
 * handles the zoom and page boxes, the find button and the trace box.
 */
#include "viewer/Preview.h"

#include "document/DocumentOutline.h"
#include "document/Report.h"
#include "platform/Screen.h"
#include "printing/DialogControls.h"
#include "render/PageRenderer.h"
#include "viewer/FindToolbar.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/PageThumbnails.h"
#include "viewer/PreviewFind.h"
#include "viewer/ViewerActions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBitmap>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// The setScale value that shows or hides the diagnostic side panel instead of choosing a zoom.
constexpr int32_t kSidePanelScale = -1444;
// Width the diagnostic panel gets when setScale shows it, used only while the outer splitter is
// wider than twice this.
constexpr int kSidePanelWidth = 140;
// The page side panel's width when it first shows.
constexpr int kPagePanelWidth = TPageThumbnails::kThumbnailWidth + 48;
// Arrow keys scroll the page by this many pixels.
constexpr int kArrowScroll = 40;
// Ctrl+wheel zooms by this factor a notch.
constexpr double kWheelZoomFactor = 1.1;
// Pages in a column never lie closer than this, in pixels.
constexpr int32_t kMinPageGap = 8;

// The object names of the language menu's items, by LanguageIndexID; the
// items show the languages' names.
constexpr const char* kLanguageItems[kLanguageCount] = {
    "LangEnglish", "LangSpanish", "LangFrench",  "LangGerman",           "LangPortuguese",
    "LangDutch",   "LangItalian", "LangTurkish", "BrazilianPortuguese1",
};

// Texts of the placement label: inches in general format.
QString inchesText(double value) { return generalNumber(value); }

} // namespace

// The build order matters. m_commands exists before the toolbar that takes it by reference. The
// area, toolbar and thumbnails exist before m_find, buildMenus and applyLanguage use them. The
// first relayout comes last, once everything it reads is in place.
TPreview::TPreview(TReport& report, TInterfaceTexts& texts, TViewerActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_report(report)
    , m_texts(texts)
    , m_actions(actions)
{
    setObjectName("Preview");
    setFocusPolicy(Qt::StrongFocus);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    // Children may collapse, but the main column is made non-collapsible further down, so only the
    // side panel can be dragged shut.
    m_splitter->setChildrenCollapsible(true);
    outer->addWidget(m_splitter);

    m_sidePanel = new QTabWidget(m_splitter);
    m_sidePanel->setObjectName("DiagnosticPanel");
    // The first tab shows the report's FindTrace text. Its viewport goes through eventFilter,
    // where a mouse move reloads the text and a double click empties both the trace and the box;
    // mouse tracking lets moves arrive with no button held.
    m_findTraceBox = new QPlainTextEdit(m_sidePanel);
    m_findTraceBox->setObjectName("FindTraceBox");
    m_findTraceBox->setReadOnly(true);
    m_findTraceBox->setMouseTracking(true);
    m_findTraceBox->viewport()->installEventFilter(this);
    m_sidePanel->addTab(m_findTraceBox, m_texts.text(TextSlot::strFind));
    // The second tab, at index 1, is a free notes box that applyLanguage renames along with the
    // first.
    m_sidePanel->addTab(new QPlainTextEdit(m_sidePanel), m_texts.text(TextSlot::strNotes));
    m_sidePanel->hide();

    auto* main = new QWidget(m_splitter);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Created before the toolbar, which binds its buttons to these commands.
    m_commands = new TViewerCommands(this);
    m_toolbar = new TPreviewToolbar(*m_commands, main);
    // An empty container with a zero-margin layout, hidden until something is put into it.
    m_findDockTop = new QWidget(main);
    m_findDockTop->setObjectName("FindDockTop");
    m_findDockTop->setLayout(new QVBoxLayout);
    m_findDockTop->layout()->setContentsMargins(0, 0, 0, 0);
    m_findDockTop->hide();
    // The page side panel and the page area share a splitter of their own,
    // which keeps the panel's width while it is hidden.
    m_pageSplitter = new QSplitter(Qt::Horizontal, main);
    m_pageSplitter->setObjectName("PageSplitter");
    // The thumbnails pull their content on demand: the first callback renders a page at a
    // requested width, the second reads the report's headings and bookmarks as an outline.
    m_thumbnails = new TPageThumbnails(
        [this](int32_t pageNumber, int width) { return thumbnailOf(pageNumber, width); },
        [this] { return documentOutline(m_report, TOutlineSource::HeadingsAndBookmarks); }, m_pageSplitter);
    m_thumbnails->setOutlineText(m_texts.text(TextSlot::strOutlineEmpty));
    m_thumbnails->hide();
    // Choosing a thumbnail only moves the report; the view follows through the report's
    // navigation.
    connect(m_thumbnails, &TPageThumbnails::pageChosen, this, [this](int32_t pageNumber) {
        m_report.gotoPage(pageNumber);
    });
    connect(m_thumbnails, &TPageThumbnails::placeChosen, this, &TPreview::showPlace);
    m_area = new TPreviewArea(m_pageSplitter);
    m_pageSplitter->addWidget(m_thumbnails);
    m_pageSplitter->addWidget(m_area);
    // The page area takes all extra width and can never be collapsed; only the thumbnail panel
    // can.
    m_pageSplitter->setStretchFactor(1, 1);
    m_pageSplitter->setCollapsible(1, false);
    m_findDockBottom = new QWidget(main);
    m_findDockBottom->setObjectName("FindDockBottom");
    m_findDockBottom->setLayout(new QVBoxLayout);
    m_findDockBottom->layout()->setContentsMargins(0, 0, 0, 0);
    m_findDockBottom->hide();
    m_statusBar = new QStatusBar(main);
    m_statusBar->hide();
    column->addWidget(m_toolbar);
    column->addWidget(m_findDockTop);
    // Stretch 1 gives the page splitter every spare pixel of height, so the toolbar, docks and
    // status bar keep their natural heights.
    column->addWidget(m_pageSplitter, 1);
    column->addWidget(m_findDockBottom);
    column->addWidget(m_statusBar);
    m_splitter->addWidget(m_sidePanel);
    m_splitter->addWidget(main);
    // The handle is hidden while the side panel is hidden, so it cannot be dragged out unasked;
    // setScale shows both together.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setCollapsible(1, false);
    m_splitter->handle(1)->hide();
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        // Dragged shut: the panel keeps the splitter's position as its width.
        if (m_sidePanel->isVisible() && m_splitter->sizes().value(0) == 0)
            m_sidePanel->resize(m_splitter->handle(1)->x(), m_sidePanel->height());
        // The area's width changed, and the fit zooms and page placement depend on it.
        relayout();
    });

    m_area->setBackground(QColor(128, 128, 128));
    // The area paints no page itself; it calls paintPage with the page number and the size it
    // needs.
    m_area->setPageRenderer(
        [this](QPainter& painter, int32_t pageNumber, QSize size) { paintPage(painter, pageNumber, size); });
    // The area reads the report's revision through this to learn when page content changed.
    m_area->setRevisionSource([this] { return m_report.revision(); });
    // A resize relayouts, so fit-in-window and fit-to-width follow the window size.
    connect(m_area, &TPreviewArea::resized, this, &TPreview::relayout);
    connect(m_area, &TPreviewArea::released, this, &TPreview::onRelease);
    connect(m_area, &TPreviewArea::bandChanged, this, &TPreview::onBandChanged);
    connect(m_area, &TPreviewArea::doubleClicked, this, [this] { m_actions.hostDoubleClick(); });
    // Each notch multiplies the zoom by 1.1: two notches at 100% give 1.21, about 121%.
    connect(m_area, &TPreviewArea::zoomWheel, this,
            [this](int notches, QPoint at) { zoomAbout(std::pow(kWheelZoomFactor, notches), at); });
    connect(m_area, &TPreviewArea::zoomPinch, this, &TPreview::zoomAbout);
    connect(m_area, &TPreviewArea::scrolled, this, &TPreview::followScroll);
    // The trace box is refreshed only while the panel can be seen; the host's paint callback
    // follows every area paint.
    connect(m_area, &TPreviewArea::painted, this, [this] {
        if (m_sidePanel->isVisible())
            m_findTraceBox->setPlainText(QString::fromStdString(m_report.FindTrace));
        m_actions.hostPaint();
    });

    // Each toolbar control's start visibility is recorded in m_shown as well, so controlShown
    // answers without asking the toolbar.
    for (const QString& name : m_toolbar->controlNames()) {
        m_shown[name] = controlShownAtStart(name);
        m_toolbar->setControlShown(name, controlShownAtStart(name));
    }

    // Single shot: repeatStep restarts it after every step, and stopRepeat just stops it.
    m_repeatTimer = new QTimer(this);
    m_repeatTimer->setSingleShot(true);
    connect(m_repeatTimer, &QTimer::timeout, this, &TPreview::repeatStep);

    // Made after the toolbar and area it works with, and before applyLanguage calls its
    // applyTexts.
    m_find = new TPreviewFind(*this, m_report, m_texts, m_actions);
    buildMenus();
    wireCommands();
    wireToolbar();
    // Every text of the current language, English at start.
    applyLanguage();
    // Used to tell the host when focus enters or leaves the preview.
    connect(qApp, &QApplication::focusChanged, this, &TPreview::onFocusChanged);
    // Installs the filter on the whole widget tree built above; later children are caught through
    // ChildAdded.
    watchKeys(this);
    relayout();
}

// Cuts the qApp focus connection and every child's connections to this before QWidget's destructor
// deletes the children, so signals such as splitterMoved or focusChanged cannot run TPreview slots
// on a half-destroyed object.
TPreview::~TPreview()
{
    // The children outlive this part of the object while they are torn
    // down; nothing they say may reach it any more.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// --- zoom ------------------------------------------------------------------------------

int32_t TPreview::zoomPercent() const { return m_report.ZoomPercent; }

// Collects what the zoom calculations need: the area size, page border, screen pixels per inch and
// the layout page size in inches.
TZoomFrame TPreview::zoomFrame() const
{
    TZoomFrame frame;
    frame.area = m_area->size();
    frame.border = m_report.PageBorderSize;
    frame.ppi = screenPixelsPerInch();
    frame.pageWidth = m_report.layoutWidth();
    frame.pageHeight = m_report.layoutHeight();
    // In spread mode an 8.5-inch page counts as 17 inches wide, and with a 10-pixel border an
    // 800-pixel area counts as 790 pixels, since pageGap is then 10.
    if (m_pageMode == 2) {
        // A spread is two pages wide with the gap between them.
        frame.pageWidth *= 2;
        frame.area.rwidth() -= pageGap();
    }
    return frame;
}

// A zoom of 0 here means automatic: relayout then takes automaticZoom instead of a fixed percent.
void TPreview::setExplicitZoom(int32_t zoom)
{
    m_explicitZoom = zoom;
    setZoomMode(TZoomMode::Chosen);
}

void TPreview::setZoomMode(TZoomMode mode)
{
    // Every mode change relayouts, which also rewrites the toolbar checks through refreshToolbar.
    m_zoomMode = mode;
    relayout();
}

// In Chosen mode all three actions end up unchecked.
void TPreview::showZoomMode()
{
    m_commands->action(Command::ActualSize)->setChecked(m_zoomMode == TZoomMode::ActualSize);
    m_commands->action(Command::FitInWindow)->setChecked(m_zoomMode == TZoomMode::FitInWindow);
    m_commands->action(Command::FitToWidth)->setChecked(m_zoomMode == TZoomMode::FitToWidth);
}

// Values above 9 are percents, 0 is automatic, 1 fits the window, 2 fits the width and
// kSidePanelScale toggles the side panel. Values 3 to 9 and any other negative do nothing. For
// example, setScale(150) gives an explicit 150%.
void TPreview::setScale(int32_t value)
{
    if (value > 9) {
        setExplicitZoom(value);
    } else if (value == 0) {
        setExplicitZoom(0);
    } else if (value == 1) {
        fitInWindow();
    } else if (value == 2) {
        fitToWidth();
    } else if (value == kSidePanelScale) {
        // Hidden, not invisible: a control not yet shown toggles too.
        const bool show = m_sidePanel->isHidden();
        m_sidePanel->setVisible(show);
        m_splitter->handle(1)->setVisible(show);
        // Before the splitter has its width the panel takes its own size
        // hint at the first layout; the page always keeps the rest.
        if (show && m_splitter->width() > 2 * kSidePanelWidth)
            m_splitter->setSizes({kSidePanelWidth, m_splitter->width() - kSidePanelWidth});
        relayout();
    }
}

// Holds the step between 1 and 100: 250 becomes 100, and 0 or a negative becomes 1.
void TPreview::setZoomStep(int32_t value) { m_zoomStep = std::max(1, std::min(value, 100)); }

// The new percent comes from steppedZoom applied to the current percent, and fixes the zoom mode
// to Chosen.
void TPreview::zoomBy(int32_t step) { setExplicitZoom(steppedZoom(zoomPercent(), step)); }

// The result is rounded and held between kMinZoom and kMaxZoom. When that leaves the zoom
// unchanged, nothing is laid out again.
void TPreview::zoomAbout(double factor, QPoint at)
{
    // The page point under the cursor stays there, on whichever page of
    // the column it lies.
    const int32_t before = zoomPercent();
    const auto after = static_cast<int32_t>(std::clamp<double>(std::lround(before * factor), kMinZoom, kMaxZoom));
    if (after == before)
        return;
    const TPlacedPage* under = m_area->pageNear(at);
    // With no page near the cursor there is no point to keep, so the zoom changes around the usual
    // layout.
    if (!under)
        return setExplicitZoom(after);
    const int32_t pageNumber = under->pageNumber;
    // The point in the page's own pixels: the cursor's viewport position plus the scroll offsets,
    // less the page's top-left corner.
    const QPointF onPage = at - m_area->placementOf(pageNumber).topLeft()
                           + QPoint(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value());
    setExplicitZoom(after);
    // Page pixels scale with the zoom: a point 200 pixels into the page at 100% lies 242 pixels in
    // at 121%.
    const QPointF moved = onPage * (double(after) / before);
    // Read again after the zoom, since relayout has moved the pages; the scroll bars then put the
    // scaled point back under the cursor.
    const QPoint pageCorner = m_area->placementOf(pageNumber).topLeft();
    m_area->horizontalScrollBar()->setValue(int(std::lround(pageCorner.x() + moved.x() - at.x())));
    m_area->verticalScrollBar()->setValue(int(std::lround(pageCorner.y() + moved.y() - at.y())));
}

// When there is no fit the mode is unchanged, and showZoomMode puts the actions' check marks back
// to match it.
void TPreview::fitInWindow()
{
    // An area smaller than the borders has no fit: the zoom stays as it is.
    if (fitInWindowZoom(zoomFrame()))
        setZoomMode(TZoomMode::FitInWindow);
    else
        showZoomMode();
}

void TPreview::fitToWidth() { setZoomMode(TZoomMode::FitToWidth); }

void TPreview::actualSize()
{
    // Set before the mode change, because relayout keeps m_explicitZoom as it is in every mode but
    // the two fits.
    m_explicitZoom = 100;
    setZoomMode(TZoomMode::ActualSize);
}

void TPreview::chooseZoom(int32_t zoom)
{
    // Choosing the zoom already in force is skipped, so no relayout happens.
    if (zoom == m_explicitZoom && m_zoomMode == TZoomMode::Chosen)
        return;
    setExplicitZoom(zoom);
}

// --- layout ------------------------------------------------------------------------------

QSize TPreview::sizeHint() const
{
    // Twice the page border plus a scroll bar's width is added on each axis, and the toolbar
    // height on top of that.
    const int border = 2 * m_report.PageBorderSize + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The hint is the layout page at 100% on this screen plus those borders, bounded by 80% of the
    // screen's available size.
    QSize hint = pagePixels(m_report.layoutWidth(), m_report.layoutHeight(), screenPixelsPerInch(), 100)
                 + QSize(border, border + TPreviewToolbar::kHeight);
    if (const QScreen* shown = screen())
        hint = hint.boundedTo(shown->availableGeometry().size() * 0.8);
    return hint;
}

void TPreview::relayout()
{
    // Runs first because giving the thumbnail panel its width changes the area's size, which
    // zoomFrame reads next.
    placePagePanel();
    const TZoomFrame frame = zoomFrame();
    if (m_zoomMode == TZoomMode::FitInWindow) {
        // When the area is too small to fit, m_explicitZoom keeps its previous value.
        if (const std::optional<int32_t> fit = fitInWindowZoom(frame))
            m_explicitZoom = *fit;
    } else if (m_zoomMode == TZoomMode::FitToWidth) {
        m_explicitZoom = fitToWidthZoom(frame);
    }
    // The report's ZoomPercent is what painting, thumbnails and the pixel-to-inch conversions read
    // afterwards.
    m_report.ZoomPercent = m_explicitZoom != 0 ? m_explicitZoom : automaticZoom(frame);
    placePages(frame);
    refreshToolbar();
}

void TPreview::placePages(const TZoomFrame& frame)
{
    // In single-page mode only the view page is placed; in column and spread modes every page is
    // placed, numbered from 1.
    const int32_t view = m_report.viewPageNumber();
    const int32_t zoom = m_report.ZoomPercent;
    std::vector<TPlacedPage> placed;
    QSize content;
    if (m_pageMode == 0) {
        const TPageObject& page = m_report.page(view);
        const TPagePlacement placement =
            placePage(frame.area, pagePixels(page.Width, page.Height, frame.ppi, zoom), frame.border);
        placed.push_back({view, placement.page});
        content = placement.content;
    } else {
        const int32_t count = m_report.pageCount();
        std::vector<QSize> sizes;
        sizes.reserve(count);
        for (int32_t n = 1; n <= count; ++n)
            sizes.push_back(pagePixels(m_report.page(n).Width, m_report.page(n).Height, frame.ppi, zoom));
        // A column scrolls down: it has the vertical scroll bar's width less.
        const QSize area = m_area->size() - QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
        const TPageColumn column = placePageColumn(area, sizes, frame.border, pageGap(), m_pageMode == 2);
        placed.reserve(count);
        for (int32_t n = 1; n <= count; ++n)
            placed.push_back({n, column.pages[n - 1]});
        content = column.content;
    }
    m_area->setPlacement(view, zoom, std::move(placed), content, frame.border);
}

// The gap between pages is the page border, but never less than kMinPageGap: a border of 5 gives
// 8, a border of 12 gives 12.
int32_t TPreview::pageGap() const { return std::max<int32_t>(m_report.PageBorderSize, kMinPageGap); }

void TPreview::setPageMode(int32_t mode)
{
    // Only modes 0 (single page), 1 (column) and 2 (spread) exist; other values, and the current
    // mode, are ignored.
    if (mode < 0 || mode > 2 || mode == m_pageMode)
        return;
    m_pageMode = mode;
    relayout();
    showViewPage();
}

void TPreview::showViewPage()
{
    // The page scrolled to stays the page in view, even where a short page
    // leaves the next one under the view's centre.
    const QSignalBlocker keepPage(m_area);
    m_area->scrollToPage(m_report.viewPageNumber());
}

// vpos is in inches from the page top. At 96 pixels per inch and 150%, vpos 2 scrolls 288 pixels
// below the page's top, less the page border.
void TPreview::showPlace(int32_t pageNumber, float vpos)
{
    m_report.gotoPage(pageNumber);
    const QRect page = m_area->placementOf(pageNumber);
    // With no placement for the page in the area there is nowhere to scroll.
    if (page.isEmpty())
        return;
    // The page chosen stays the page in view, even where its place scrolls
    // the next page under the view's centre.
    const double pixelsPerInch = screenPixelsPerInch() * zoomPercent() / 100.0;
    const QSignalBlocker keepPage(m_area);
    m_area->verticalScrollBar()->setValue(page.top() + int(std::lround(vpos * pixelsPerInch)) - m_report.PageBorderSize);
}

void TPreview::followScroll()
{
    // A single page never changes by scrolling.
    if (m_pageMode == 0)
        return;
    const int32_t inView = m_area->pageInView();
    if (inView == 0 || inView == m_report.viewPageNumber())
        return;
    // If the gotoPage call leads into followNavigation, the flag stops it from scrolling the view
    // back to the new page's top.
    m_followingScroll = true;
    m_report.gotoPage(inView);
    m_followingScroll = false;
}

void TPreview::layoutFollowingClick(QPoint pressPoint, QSize oldPage)
{
    relayout();
    // A column keeps the point at the view's centre, as every zoom does.
    if (m_pageMode != 0)
        return;
    QScrollBar* across = m_area->horizontalScrollBar();
    QScrollBar* down = m_area->verticalScrollBar();
    across->setValue(scrollToKeep(across->maximum(), pressPoint.x(), oldPage.width(), m_report.PageBorderSize));
    down->setValue(scrollToKeep(down->maximum(), pressPoint.y(), oldPage.height(), m_report.PageBorderSize));
}

void TPreview::refreshToolbar()
{
    const int32_t count = m_report.pageCount();
    const int32_t view = m_report.viewPageNumber();
    // Both need more than one page: with 5 pages on page 1, first and prior are off and next and
    // last are on.
    const bool notFirst = count > 1 && view > 1;
    const bool notLast = count > 1 && view < count;
    m_commands->action(Command::FirstPage)->setEnabled(notFirst);
    m_toolbar->button("cmdPriorPage")->setEnabled(notFirst);
    m_toolbar->button("cmdNextPage")->setEnabled(notLast);
    m_commands->action(Command::LastPage)->setEnabled(notLast);

    QLineEdit* pageBox = m_toolbar->pageBox();
    // The box text is not overwritten while the user is editing it, that is while it has focus and
    // is modified.
    if (!pageBox->hasFocus() || !pageBox->isModified())
        pageBox->setText(pageBoxText(view, count, m_texts.text(TextSlot::strPageOf)));
    pageBox->setFixedWidth(pageBoxWidth(count));
    m_toolbar->zoomBox()->setText(zoomBoxText(zoomPercent()));
    m_toolbar->pageSizeLabel()->setText(pageSizeLabel(m_report.layoutWidth(), m_report.layoutHeight(), m_unit));

    QScrollBar* scroller = m_toolbar->pageScroller();
    {
        // Moving the scroller from here is no navigation of its own.
        const QSignalBlocker quiet(scroller);
        // The range is never empty: a report with no pages still gets 1..1.
        scroller->setRange(1, std::max(1, count));
        scroller->setValue(view);
    }

    // Output commands stay off while background processing runs, set by setBackgroundProcessing.
    const bool building = m_backgroundProcessing;
    for (Command output : {Command::SaveToPdf, Command::SaveAsImage, Command::Print, Command::Email})
        m_commands->action(output)->setEnabled(!building);
    // While an export or print job walks the pages, nothing may change them.
    const bool changeable = !m_report.pageWalkRunning();
    for (Command change : {Command::NewPage, Command::DeletePage, Command::AddWordDocument})
        m_commands->action(change)->setEnabled(changeable);
    m_commands->action(Command::Grid)->setChecked(m_report.ShowGrid);
    showZoomMode();
    // Hidden thumbnails are not updated; they catch up through this call once shown and refreshed.
    if (!m_thumbnails->isHidden())
        m_thumbnails->follow(count, view, m_report.revision());
}

void TPreview::repaintPage()
{
    // A column lays out again when pages came or went.
    if (m_pageMode != 0 && m_area->placedCount() != m_report.pageCount())
        relayout();
    m_area->pageChanged();
}

void TPreview::followNavigation()
{
    // A page of the same size only repaints; the report asks for a layout
    // itself when the size changes. A column scrolls to the page, unless
    // the page came into view by scrolling.
    if (m_pageMode == 0)
        m_area->showPage(m_report.viewPageNumber());
    else if (m_area->placedCount() != m_report.pageCount())
        relayout();
    // Column and spread modes scroll to the view page, except when the page change came from
    // scrolling, which followScroll marks with m_followingScroll.
    if (m_pageMode != 0 && !m_followingScroll)
        showViewPage();
    refreshToolbar();
}

void TPreview::setBackgroundProcessing(bool on)
{
    m_backgroundProcessing = on;
    refreshToolbar();
}

void TPreview::followPageWalk() { refreshToolbar(); }

// The size comes from the area, so the same painting serves the single page and every page of a
// column.
void TPreview::paintPage(QPainter& painter, int32_t pageNumber, QSize size)
{
    TScreenView view;
    view.zoomPercent = m_report.ZoomPercent;
    view.screenPpi = screenPixelsPerInch();
    view.controlSize = size;
    view.printerMargins = {m_report.PrinterOffsetLeft.toDouble(), m_report.PrinterOffsetTop.toDouble(),
                           m_report.PrinterMarginRight.toDouble(), m_report.PrinterMarginBottom.toDouble()};
    paintScreenPage(painter, m_report, pageNumber, view);
}

// --- display settings ------------------------------------------------------------------

QColor TPreview::backgroundColor() const { return m_area->background(); }
void TPreview::setBackgroundColor(const QColor& colour) { m_area->setBackground(colour); }

bool TPreview::controlShown(const char* name) const
{
    // Names never recorded count as hidden.
    auto found = m_shown.find(name);
    return found != m_shown.end() && found->second;
}

// Only the switches show and hide toolbar controls, so a page move never
// searches the toolbar for them.
void TPreview::setControlShown(const char* name, bool shown)
{
    // m_shown is recorded first, so controlShown matches the toolbar from here on.
    m_shown[name] = shown;
    m_toolbar->setControlShown(QString::fromLatin1(name), shown);
}

void TPreview::setNavigationShown(bool shown)
{
    // Each name in kNavigationControls goes through setControlShown, so m_shown stays in step.
    for (const char* name : kNavigationControls)
        setControlShown(name, shown);
}

void TPreview::setToolbarShown(bool shown)
{
    m_toolbarShown = shown;
    // The area's top moves with the toolbar, so the layouts run at once through layoutAgain.
    m_toolbar->setVisible(shown);
    layoutAgain();
}

void TPreview::layoutAgain()
{
    // The area's top follows at once, not at the next event-loop pass.
    if (layout())
        layout()->activate();
    // The toolbar lives in the main column, whose layout must also settle before relayout reads
    // the area's size.
    if (QWidget* main = m_toolbar->parentWidget(); main && main->layout())
        main->layout()->activate();
    relayout();
}

void TPreview::setToolbarStyle(int32_t style)
{
    // Only the two styles 0 and 1 exist; other values change nothing.
    if (style != 0 && style != 1)
        return;
    m_toolbarStyle = style;
    m_toolbar->applyStyle(style);
    m_find->applyStyle(style);
    // cmdExit is hidden again after each style change, whatever m_shown holds for it.
    m_toolbar->setControlShown("cmdExit", false);
}

void TPreview::setUnitOfMeasure(int32_t unit)
{
    // The units menu maps 0, 1 and 2 to inches, centimetres and millimetres; relayout refreshes
    // the page size label in the new unit.
    if (unit < 0 || unit > 2)
        return;
    m_unit = TUnitOfMeasure(unit);
    relayout();
}

bool TPreview::statusBarShown() const { return m_statusBar->isVisible(); }
bool TPreview::sidePanelShown() const { return !m_sidePanel->isHidden(); }

void TPreview::setSidePanel(int32_t mode)
{
    // A non-zero mode is remembered in m_lastPagePanel, so F9 can bring the panel back in that
    // mode after hiding it.
    m_pagePanel = mode;
    if (mode != 0) {
        m_lastPagePanel = mode;
        m_thumbnails->showMode(mode);
    }
    const bool show = mode != 0;
    m_thumbnails->setVisible(show);
    // Showing or hiding the panel changes the area's width, so the layouts settle and the zoom is
    // worked out again.
    layoutAgain();
}

void TPreview::placePagePanel()
{
    // The first time it shows with room the panel takes a thumbnail's
    // width; after that the splitter keeps what the user made of it.
    if (m_pagePanelPlaced || m_thumbnails->isHidden() || m_pageSplitter->width() <= 4 * kPagePanelWidth)
        return;
    m_pagePanelPlaced = true;
    m_pageSplitter->setSizes({kPagePanelWidth, m_pageSplitter->width() - kPagePanelWidth});
}

QImage TPreview::thumbnailOf(int32_t pageNumber, int width) const
{
    const TPageObject& page = m_report.page(pageNumber);
    const double ppi = screenPixelsPerInch();
    TScreenView view;
    view.screenPpi = ppi;
    // At least 1 pixel, so a page of zero width cannot divide by zero.
    const double fullWidth = std::max(page.Width * ppi, 1.0);
    // The zoom is one that makes the page about as wide as requested, truncated and held within
    // 1..100. An 8.5-inch page at 96 ppi is 816 pixels, so a 120-pixel thumbnail gives 12000 / 816
    // = 14.7, which becomes 14%.
    view.zoomPercent = std::clamp(static_cast<int32_t>(width * 100 / fullWidth), 1, 100);
    view.controlSize = pagePixels(page.Width, page.Height, ppi, view.zoomPercent);
    // The image is the page's pixel size at that zoom, on white, so the page painting draws over a
    // blank sheet.
    QImage image(view.controlSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintScreenPage(painter, m_report, pageNumber, view);
    return image;
}

// Sets only the toolbar's check; the report's ShowGrid flag is left alone.
void TPreview::setGridButtonPressed(bool pressed) { m_commands->action(Command::Grid)->setChecked(pressed); }

void TPreview::applyHints()
{
    m_toolbar->applyHints(m_texts);
    m_commands->applyHints(m_texts);
}

void TPreview::search(const std::string& text, bool caseSensitive) { m_find->search(text, caseSensitive, false); }
void TPreview::clearFindMarks() { m_find->clearMarks(); }
void TPreview::setFindDisplay(int32_t value) { m_find->setDisplay(value); }

void TPreview::setLanguage(int32_t index)
{
    // The texts are applied only when the language switch succeeded.
    if (m_texts.switchLanguage(index))
        applyLanguage();
}

void TPreview::applyLanguage()
{
    m_commands->applyTexts(m_texts);
    applyHints();
    // Every action made by addWordAction, and each recorded submenu title, takes its text from its
    // slot again.
    for (const auto& [entry, slot] : m_slotActions)
        entry->setText(m_texts.text(slot));
    m_thumbnails->setOutlineText(m_texts.text(TextSlot::strOutlineEmpty));
    m_sidePanel->setTabText(0, m_texts.text(TextSlot::strFind));
    m_sidePanel->setTabText(1, m_texts.text(TextSlot::strNotes));
    // refreshToolbar rebuilds the page box text, which contains the translated "page of" text.
    refreshToolbar();
    m_find->applyTexts();
}

void TPreview::setPrinters(const std::vector<std::string>& names, int32_t current)
{
    QComboBox* list = m_toolbar->printerList();
    // Blocking keeps the clearing and refilling from emitting selection signals.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& name : names)
        list->addItem(QString::fromStdString(name));
    list->setCurrentIndex(current);
}

void TPreview::addToolbarButton(const QString& name, const QString& bitmapFile, const QString& hint,
                                int32_t position)
{
    QIcon icon;
    // A missing or unreadable bitmap leaves an empty icon, and the button is still added.
    if (!bitmapFile.isEmpty() && QFileInfo(bitmapFile).isFile()) {
        QPixmap bitmap(bitmapFile);
        const QFileInfo file(bitmapFile);
        // The mask sits beside the bitmap with the same base name: icons/save.bmp uses
        // icons/save.MSK.
        const QString maskFile = file.path() + "/" + file.completeBaseName() + ".MSK";
        if (!bitmap.isNull() && QFileInfo(maskFile).isFile()) {
            // White is the transparent colour of the mask.
            const QImage mask(maskFile);
            if (!mask.isNull())
                bitmap.setMask(QBitmap::fromImage(mask.scaled(bitmap.size()).createMaskFromColor(
                    qRgb(255, 255, 255), Qt::MaskInColor)));
        }
        if (!bitmap.isNull())
            icon = QIcon(bitmap);
    }
    // Positions below 1 are raised to 1.
    QToolButton* button = m_toolbar->addCustomButton(name, icon, hint, std::max(position, 1));
    const std::string eventName = name.toStdString();
    // The name is copied into the lambda, so each click reports the button's own name to the host.
    connect(button, &QToolButton::clicked, this, [this, eventName] { m_actions.hostToolbarButtonClick(eventName); });
}

// --- toolbar ---------------------------------------------------------------------------

void TPreview::wireCommands()
{
    // Connects a command's triggered signal to a handler; the Find handler takes the checked state
    // that triggered carries.
    auto on = [this](Command command, auto work) { connect(m_commands->action(command), &QAction::triggered, this, work); };
    on(Command::SaveToPdf, [this] { m_actions.saveToPdf(); });
    on(Command::SaveAsImage, [this] { m_actions.saveAsImage(); });
    on(Command::Print, [this] { m_actions.printReport(); });
    on(Command::Email, [this] { m_actions.emailReport(); });
    on(Command::ActualSize, [this] { actualSize(); });
    on(Command::FitInWindow, [this] { fitInWindow(); });
    on(Command::FitToWidth, [this] { fitToWidth(); });
    on(Command::ZoomIn, [this] { zoomBy(m_zoomStep); });
    on(Command::ZoomOut, [this] { zoomBy(-m_zoomStep); });
    on(Command::ZoomMenu, [this] {
        QToolButton* drop = m_toolbar->button("cmdZoomPreview");
        m_zoomMenu->popup(drop->mapToGlobal(QPoint(0, drop->height())));
    });
    on(Command::AutomaticZoom, [this] { setScale(0); });
    // First and Last stop a running prior/next repeat, so it cannot move the page on afterwards.
    on(Command::FirstPage, [this] { stopRepeat(); m_report.firstPage(); });
    on(Command::LastPage, [this] { stopRepeat(); m_report.lastPage(); });
    // The find button acts on its release, with the keys held then (the
    // preview's event filter sees every release).
    on(Command::Find, [this](bool down) { m_find->toggled(down, m_findButtonModifiers); });
    on(Command::Grid, [this] {
        // Turning the grid on or off changes the page's content, so the report is told and the
        // button check follows.
        m_report.ShowGrid = !m_report.ShowGrid;
        m_report.contentChanged();
        refreshToolbar();
    });
    on(Command::Help, [this] { m_actions.showHelp(); });
    on(Command::NewPage, [this] { m_actions.newPage(); });
    on(Command::DeletePage, [this] { m_actions.deletePage(); });
    on(Command::AddWordDocument, [this] { m_actions.addDocument(); });
    on(Command::ShowHideToolbar, [this] { setToolbarShown(!m_toolbarShown); });
    on(Command::PrinterMargins, [this] {
        m_report.ShowPrinterMargins = !m_report.ShowPrinterMargins;
        // The margins change what is drawn, so the layout is rebuilt and the page repainted.
        relayout();
        repaintPage();
    });
    on(Command::CopyPage, [this] { m_actions.copyViewPage(); });
    on(Command::About, [this] { m_actions.showAbout(); });
}

void TPreview::wireToolbar()
{
    // Prior and next act at the press and repeat while held.
    connect(m_toolbar->button("cmdPriorPage"), &QToolButton::pressed, this, [this] { startRepeat(-1); });
    connect(m_toolbar->button("cmdNextPage"), &QToolButton::pressed, this, [this] { startRepeat(+1); });
    connect(m_toolbar->button("cmdPriorPage"), &QToolButton::released, this, &TPreview::stopRepeat);
    connect(m_toolbar->button("cmdNextPage"), &QToolButton::released, this, &TPreview::stopRepeat);

    // The filter handles Enter and the arrow keys in both boxes, and the focus and click events of
    // the page box.
    m_toolbar->zoomBox()->installEventFilter(this);
    m_toolbar->pageBox()->installEventFilter(this);
    connect(m_toolbar->pageScroller(), &QScrollBar::valueChanged, this, &TPreview::onPageScrolled);
    connect(m_toolbar->printerList(), &QComboBox::activated, this,
            [this](int index) { m_actions.choosePrinter(index); });
    // The check marks are updated before the menu shows.
    connect(m_toolbar, &TPreviewToolbar::menuRequested, this, [this](const QPoint& at) {
        refreshToolbarMenuChecks();
        m_toolbarMenu->popup(at);
    });
}

void TPreview::startRepeat(int direction)
{
    m_repeatDirection = direction;
    m_repeatStarted = false;
    // The first step happens at the press itself.
    if (direction < 0)
        m_report.priorPage();
    else
        m_report.nextPage();
    // Repeating starts only after a double-click interval, so a short click moves one page.
    m_repeatTimer->start(QApplication::doubleClickInterval());
}

void TPreview::repeatStep()
{
    if (m_repeatDirection == 0)
        return;
    m_repeatStarted = true;
    const int32_t before = m_report.viewPageNumber();
    if (m_repeatDirection < 0)
        m_report.priorPage();
    else
        m_report.nextPage();
    // The page did not change, so the first or last page has been reached and repeating ends.
    if (m_report.viewPageNumber() == before) {
        stopRepeat();
        return;
    }
    // The next step waits only for the events already queued.
    m_repeatTimer->start(0);
}

void TPreview::stopRepeat()
{
    // The buttons are lifted by hand, since stopRepeat can also be called while a button is still
    // held down.
    m_repeatDirection = 0;
    m_repeatTimer->stop();
    for (const char* name : {"cmdPriorPage", "cmdNextPage"})
        m_toolbar->button(name)->setDown(false);
}

bool TPreview::repeating() const { return m_repeatDirection != 0; }

void TPreview::onPageScrolled(int position)
{
    // Values outside 1..pageCount are ignored.
    if (position >= 1 && position <= m_report.pageCount())
        m_report.gotoPage(position);
}

void TPreview::onZoomBoxEnter()
{
    QLineEdit* box = m_toolbar->zoomBox();
    // Only the number at the start of the text counts.
    const int32_t value = leadingNumber(box->text());
    if (value != m_explicitZoom) {
        // A value below kMinZoom is raised to it.
        setExplicitZoom(std::max(value, kMinZoom));
    }
    // The box shows the zoom actually in force, selected so the next typing replaces it.
    box->setText(zoomBoxText(zoomPercent()));
    box->selectAll();
}

void TPreview::onZoomBoxKey(QKeyEvent* event)
{
    const int32_t value = leadingNumber(m_toolbar->zoomBox()->text());
    const int32_t step = arrowStep(event->modifiers());
    // The step depends on the modifiers held, through arrowStep; zoomBoxUp and zoomBoxDown compute
    // the next value from the box's number.
    setExplicitZoom(event->key() == Qt::Key_Up ? zoomBoxUp(value, step) : zoomBoxDown(value, step));
}

void TPreview::onPageBoxEnter()
{
    QLineEdit* box = m_toolbar->pageBox();
    const int32_t value = leadingNumber(box->text());
    // Cleared first so refreshToolbar may rewrite the box.
    box->setModified(false);
    // A page past the end goes nowhere, and the box is reset to the current page.
    if (value > m_report.pageCount()) {
        refreshToolbar();
        return;
    }
    // The box shows the current page before the move; the report's navigation then brings it up to
    // date.
    box->setText(pageBoxText(m_report.viewPageNumber(), m_report.pageCount(), m_texts.text(TextSlot::strPageOf)));
    m_report.gotoPage(value);
}

bool TPreview::onPageBoxKey(QKeyEvent* event)
{
    const int32_t step = arrowStep(event->modifiers());
    // Steps from the report's drawPageNumber and stays within 1..pageCount: Up on page 2 with a
    // step of 5 goes to page 1.
    const int32_t from = m_report.drawPageNumber();
    if (event->key() == Qt::Key_Up)
        m_report.showPage(std::max(from - step, 1));
    else
        m_report.showPage(std::min(from + step, m_report.pageCount()));
    // The arrow key is always taken, so the line edit never sees it.
    return true;
}

// --- mouse -----------------------------------------------------------------------------

void TPreview::onBandChanged(const QRect& band)
{
    // Pixels become inches by dividing by the screen's pixels per inch times the zoom: at 96 ppi
    // and 200%, a band left of 192 is 1 inch.
    const double pixelsPerInch = screenPixelsPerInch() * zoomPercent() / 100.0;
    m_area->setPlacementLabelText(m_texts.text(TextSlot::strPlacePictureAt) + "\n" + m_texts.text(TextSlot::strLeftTop)
                                  + " " + inchesText(band.left() / pixelsPerInch) + "in., "
                                  + inchesText(band.top() / pixelsPerInch) + "in.\n"
                                  + m_texts.text(TextSlot::strWidthHeight) + " "
                                  + inchesText(band.width() / pixelsPerInch) + "in., "
                                  + inchesText(band.height() / pixelsPerInch) + "in.");
}

void TPreview::onRelease(const TAreaRelease& release)
{
    // A release off every page: left goes to the host as a plain click, and right opens the page
    // menu when PopupMenuMode is not negative.
    if (!release.onPage) {
        if (release.button == Qt::LeftButton)
            m_actions.hostClick();
        else if (release.button == Qt::RightButton && m_report.PopupMenuMode >= 0) {
            refreshMenuChecks();
            m_pageMenu->popup(QCursor::pos());
        }
        return;
    }
    // A page number of 0 falls back to the report's view page.
    const int32_t pageNumber = release.pageNumber != 0 ? release.pageNumber : m_report.viewPageNumber();
    m_actions.hostPageClick(pageNumber, static_cast<float>(release.pressPoint.x()),
                          static_cast<float>(release.pressPoint.y()));

    if (release.placementMode >= 0) {
        // A band no more than 3 pixels either way is treated as a slip and places nothing;
        // placement mode never falls through to the click zoom.
        if (release.band.width() > 3 && release.band.height() > 3) {
            const double pixelsPerInch = screenPixelsPerInch() * zoomPercent() / 100.0;
            const QRectF inches(release.band.left() / pixelsPerInch, release.band.top() / pixelsPerInch,
                                release.band.width() / pixelsPerInch, release.band.height() / pixelsPerInch);
            m_actions.placeClipboardPicture(inches, release.placementMode);
        }
        return;
    }
    if (release.button == Qt::RightButton) {
        if (m_report.PopupMenuMode >= 0) {
            refreshMenuChecks();
            m_pageMenu->popup(QCursor::pos());
        }
        return;
    }
    // A plain click only focuses the page unless the host asked for the
    // click zoom.
    if (!m_report.ClickZoom || release.button != Qt::LeftButton || release.pageMoved
        || release.releasePoint != release.pressPoint)
        return;

    const QSize oldPage = m_area->pagePlacement().size();
    const QSize area = m_area->viewport()->size();
    // The click zoom toggles: a page bigger than the viewport either way goes to fit-in-window,
    // remembering the old zoom. A page that already fits goes back to the remembered zoom, or 100%
    // if none was remembered.
    if (oldPage.width() > area.width() || oldPage.height() > area.height()) {
        m_rememberedZoom = zoomPercent();
        // Without a fit the mode is unchanged, though the zoom is still remembered.
        if (const std::optional<int32_t> zoom = fitInWindowZoom(zoomFrame())) {
            m_explicitZoom = *zoom;
            m_zoomMode = TZoomMode::FitInWindow;
        }
    } else {
        if (m_rememberedZoom == 0)
            m_rememberedZoom = 100;
        m_explicitZoom = m_rememberedZoom;
        m_zoomMode = TZoomMode::Chosen;
    }
    layoutFollowingClick(release.pressPoint, oldPage);
    // The host gets the toolbar scroller's value, which refreshToolbar keeps equal to the view
    // page.
    m_actions.hostBeforePagePrint(m_toolbar->pageScroller()->value());
}

// --- menus -----------------------------------------------------------------------------

QAction* TPreview::addWordAction(QMenu* menu, TextSlot slot, std::function<void()> action)
{
    QAction* entry = menu->addAction(m_texts.text(slot), this, std::move(action));
    // Recorded with its text slot, so applyLanguage can re-text it.
    m_slotActions.emplace_back(entry, slot);
    return entry;
}

void TPreview::buildMenus()
{
    m_pageMenu = new QMenu(this);
    m_pageMenu->setObjectName("PopupMenu");
    const auto command = [this](Command which) { return m_commands->action(which); };
    // The page menu shares the command actions, so its enabled and checked states are the
    // toolbar's.
    m_pageMenu->addAction(command(Command::Print));
    m_pageMenu->addSeparator();
    m_pageMenu->addAction(command(Command::AutomaticZoom));
    for (int32_t zoom : {100, 125, 200, 400, 75, 50, 25, 10})
        m_pageMenu->addAction(QString::number(zoom) + "%", this, [this, zoom] { chooseZoom(zoom); });
    m_pageMenu->addSeparator();
    m_pageMenu->addActions({command(Command::FitInWindow), command(Command::ActualSize), command(Command::FitToWidth)});
    m_pageMenu->addSeparator();
    m_pageMenu->addActions({command(Command::ShowHideToolbar), command(Command::Grid), command(Command::PrinterMargins)});
    m_pageMenu->addSeparator();
    m_pageMenu->addAction(command(Command::CopyPage));
    m_pageMenu->addSeparator();
    m_pageMenu->addAction(command(Command::About));
    connect(m_pageMenu, &QMenu::aboutToShow, this, &TPreview::refreshMenuChecks);

    m_zoomMenu = new QMenu(this);
    m_zoomMenu->setObjectName("ZoomPopupMenu");
    for (int32_t zoom : {1600, 800, 400, 200, 150, 125, 100, 75, 50, 25})
        m_zoomMenu->addAction(QString::number(zoom) + "%", this, [this, zoom] { chooseZoom(zoom); });
    // Zoom percents are whole numbers, so 12.5% chooses 12.
    m_zoomMenu->addAction("12.5%", this, [this] { chooseZoom(12); });
    m_zoomMenu->addSeparator();
    m_zoomMenu->addActions({command(Command::FitInWindow), command(Command::ActualSize), command(Command::FitToWidth),
                            command(Command::AutomaticZoom)});

    m_toolbarMenu = new QMenu(this);
    m_toolbarMenu->setObjectName("ToolbarPopupMenu");
    // The group makes the two style entries exclusive; refreshToolbarMenuChecks sets the checked
    // one.
    auto* styles = new QActionGroup(m_toolbarMenu);
    for (int32_t style : {0, 1}) {
        QAction* entry =
            addWordAction(m_toolbarMenu, style == 0 ? TextSlot::strClassicToolbar : TextSlot::strThemeToolbar,
                          [this, style] { setToolbarStyle(style); });
        entry->setCheckable(true);
        styles->addAction(entry);
        m_styleActions.push_back(entry);
    }
    m_toolbarMenu->addSeparator();
    QMenu* languages = m_toolbarMenu->addMenu(m_texts.text(TextSlot::strLanguage));
    languages->setObjectName("LanguageMenu");
    // The submenu's title action is recorded so its text follows the language.
    m_slotActions.emplace_back(languages->menuAction(), TextSlot::strLanguage);
    auto* languageGroup = new QActionGroup(languages);
    for (const char* name : kLanguageItems) {
        // An entry's index is its position in kLanguageItems, the value setLanguage receives.
        const auto index = static_cast<int32_t>(m_languageActions.size());
        QAction* entry = languages->addAction(TInterfaceTexts::languageOwnName(index), this,
                                              [this, index] { setLanguage(index); });
        entry->setObjectName(name);
        entry->setCheckable(true);
        languageGroup->addAction(entry);
        m_languageActions.push_back(entry);
    }
    QMenu* units = m_toolbarMenu->addMenu(m_texts.text(TextSlot::strUnitOfMeasure));
    units->setObjectName("UnitMenu");
    m_slotActions.emplace_back(units->menuAction(), TextSlot::strUnitOfMeasure);
    auto* unitGroup = new QActionGroup(units);
    int32_t unit = 0;
    for (TextSlot word : {TextSlot::strInches, TextSlot::strCentimetres, TextSlot::strMillimetres}) {
        // The unit value is copied into each lambda before it is incremented, giving 0, 1 and 2 in
        // order.
        QAction* entry = addWordAction(units, word, [this, unit] { setUnitOfMeasure(unit); });
        entry->setCheckable(true);
        unitGroup->addAction(entry);
        m_unitActions.push_back(entry);
        ++unit;
    }
    m_toolbarMenu->addSeparator();
    m_showTipsAction = addWordAction(m_toolbarMenu, TextSlot::strShowTips, [] {});
    m_showTipsAction->setObjectName("ShowTips");
    m_showTipsAction->setCheckable(true);
    m_showTipsAction->setChecked(true);
    connect(m_toolbarMenu, &QMenu::aboutToShow, this, &TPreview::refreshToolbarMenuChecks);
}

// The checks are set from the state itself, since the toolbar or the host may have changed it
// since the last showing.
void TPreview::refreshMenuChecks()
{
    m_commands->action(Command::ShowHideToolbar)->setChecked(m_toolbarShown);
    m_commands->action(Command::Grid)->setChecked(m_report.ShowGrid);
    m_commands->action(Command::PrinterMargins)->setChecked(m_report.ShowPrinterMargins);
}

void TPreview::refreshToolbarMenuChecks()
{
    for (size_t i = 0; i < m_styleActions.size(); ++i)
        m_styleActions[i]->setChecked(int32_t(i) == m_toolbarStyle);
    for (size_t i = 0; i < m_unitActions.size(); ++i)
        m_unitActions[i]->setChecked(int32_t(i) == int32_t(m_unit));
    for (size_t i = 0; i < m_languageActions.size(); ++i)
        m_languageActions[i]->setChecked(int32_t(i) == m_texts.languageIndex());
}

// --- keyboard, focus and events --------------------------------------------------------

void TPreview::scrollBy(int dx, int dy)
{
    // QScrollBar holds values within its range, so scrolling past an edge stops there.
    m_area->horizontalScrollBar()->setValue(m_area->horizontalScrollBar()->value() + dx);
    m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->value() + dy);
}

void TPreview::pageUpOrDown(int direction)
{
    // A screen at a time through a page taller than the view; past its
    // edge the next page starts at its top, the prior one at its bottom.
    // A column of pages scrolls on through all of them.
    QScrollBar* down = m_area->verticalScrollBar();
    // Only at the edge in the direction of travel, and only in single-page mode, does the key
    // change the page.
    const int edge = direction > 0 ? down->maximum() : down->minimum();
    if (down->value() != edge || m_pageMode != 0) {
        down->setValue(down->value() + direction * down->pageStep());
        return;
    }
    const int32_t before = m_report.viewPageNumber();
    if (direction > 0)
        m_report.nextPage();
    else
        m_report.priorPage();
    // At the first or last page nothing changes, and the scroll position stays where it is.
    if (m_report.viewPageNumber() != before)
        down->setValue(direction > 0 ? down->minimum() : down->maximum());
}

void TPreview::keyPressEvent(QKeyEvent* event)
{
    // A command's own keys, while the window is not active to deliver them
    // as shortcuts.
    if (m_commands->triggerShortcut(*event))
        return event->accept();
    // Ctrl is only consulted for F.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
        pageUpOrDown(-1);
        break;
    case Qt::Key_PageDown:
        pageUpOrDown(+1);
        break;
    case Qt::Key_Home:
        m_report.firstPage();
        // Home and End change the page and also scroll to the very top or bottom, which in a
        // column is the first or last page.
        m_area->verticalScrollBar()->setValue(0);
        break;
    case Qt::Key_End:
        m_report.lastPage();
        m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->maximum());
        break;
    case Qt::Key_Left:
        scrollBy(-kArrowScroll, 0);
        break;
    case Qt::Key_Right:
        scrollBy(kArrowScroll, 0);
        break;
    case Qt::Key_Up:
        scrollBy(0, -kArrowScroll);
        break;
    case Qt::Key_Down:
        scrollBy(0, kArrowScroll);
        break;
    case Qt::Key_F:
        if (!ctrl)
            return QWidget::keyPressEvent(event);
        m_find->open();
        break;
    case Qt::Key_F3:
        if (!m_find->toolbarOpen())
            return QWidget::keyPressEvent(event);
        m_find->searchFromToolbar(event->modifiers() & Qt::ShiftModifier);
        break;
    case Qt::Key_F9:
        // F9 hides the page panel, or brings it back in the mode it last had.
        setSidePanel(m_pagePanel == 0 ? m_lastPagePanel : 0);
        break;
    case Qt::Key_Escape:
        if (!m_find->toolbarOpen())
            return QWidget::keyPressEvent(event);
        m_find->close();
        break;
    // Unhandled keys go to QWidget, so they can still reach the parent.
    default:
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

bool TPreview::filterCharacterKey(QObject* watched, QKeyEvent* event)
{
    // Character keys reach the host first; it may change or swallow them.
    if (m_redeliveringKey || event->text().isEmpty() || event->text().at(0).unicode() > 0xFF
        || (event->modifiers() & Qt::ControlModifier))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys for widgets outside the preview pass untouched.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    const char16_t original = event->text().at(0).unicode();
    int16_t key = static_cast<int16_t>(original);
    m_actions.hostKeyPress(key);
    // The host's low byte is the answer. The same character lets the key through; 0 swallows it;
    // any other value is sent as a new key to the same widget, so 'a' (0x61) changed to 'A' (0x41)
    // arrives as "A" and the original is dropped.
    const auto replaced = static_cast<char16_t>(static_cast<uint8_t>(key & 0xFF));
    if (replaced == original)
        return false;
    if (replaced != 0) {
        QKeyEvent again(QEvent::KeyPress, 0, event->modifiers(), QString(QChar(replaced)));
        // The flag keeps the sent key from being offered to the host again.
        m_redeliveringKey = true;
        QApplication::sendEvent(watched, &again);
        m_redeliveringKey = false;
    }
    return true;
}

void TPreview::watchKeys(QWidget* widget)
{
    // Every widget of the preview, not the menus and windows it opens,
    // hands its keys and clicks to the preview first.
    if (widget != this && widget->isWindow())
        return;
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        watchKeys(child);
}

bool TPreview::eventFilter(QObject* watched, QEvent* event)
{
    // New widgets are watched as they arrive, with their own children too.
    if (event->type() == QEvent::ChildAdded) {
        // Widgets that join later (host buttons, the find toolbar moved
        // between docks) are watched as well.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            watchKeys(child);
        return false;
    }
    // The host's character handling runs before every other rule below.
    if (event->type() == QEvent::KeyPress && filterCharacterKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == m_findTraceBox->viewport()) {
        if (event->type() == QEvent::MouseMove)
            m_findTraceBox->setPlainText(QString::fromStdString(m_report.FindTrace));
        else if (event->type() == QEvent::MouseButtonDblClick) {
            m_report.FindTrace.clear();
            m_findTraceBox->clear();
            return true;
        }
        return false;
    }
    // The modifiers are kept at the release for the Find command, which fires after the filter.
    if (watched == m_toolbar->button("cmdFind") && event->type() == QEvent::MouseButtonRelease)
        m_findButtonModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    QLineEdit* zoomBox = m_toolbar->zoomBox();
    QLineEdit* pageBox = m_toolbar->pageBox();
    // Enter and the arrows are handled here; other keys edit the zoom box as usual.
    if (watched == zoomBox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            onZoomBoxEnter();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            onZoomBoxKey(key);
            return true;
        }
    }
    if (watched == pageBox) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                onPageBoxEnter();
                return true;
            }
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
                return onPageBoxKey(key);
            break;
        }
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The whole text is selected, whatever the click did.
            QTimer::singleShot(0, pageBox, &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut:
            // Leaving an edited box with another page number commits it as if Enter were pressed.
            if (leadingNumber(pageBox->text()) != m_report.viewPageNumber() && pageBox->isModified())
                onPageBoxEnter();
            break;
        default:
            break;
        }
    }
    return false;
}

void TPreview::onFocusChanged(QWidget* old, QWidget* now)
{
    // Moves inside the preview, or between two outside widgets, change nothing; m_active keeps the
    // host from hearing the same change twice.
    const bool wasInside = old && (old == this || isAncestorOf(old));
    const bool isInside = now && (now == this || isAncestorOf(now));
    if (isInside && !wasInside && !m_active) {
        m_active = true;
        m_actions.hostActivate();
    } else if (wasInside && !isInside && m_active) {
        m_active = false;
        m_actions.hostDeactivate();
    }
}

} // namespace orv
