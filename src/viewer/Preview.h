#pragma once

#include "viewer/EngineView.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/PreviewArea.h"
#include "viewer/PreviewToolbar.h"
#include "viewer/ViewerCommands.h"
#include "viewer/ViewerGeometry.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QMenu;
class QAction;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QPlainTextEdit;
class QTimer;

namespace orv {

class TReport;
class TInterfaceTexts;
class TViewerActions;
class TPreviewFind;
class TPageThumbnails;

// The preview: toolbar, scrolling area with the view page, the popup menus,
// the hidden status bar and the diagnostic side panel. It reads the report
// afresh at every layout and paint and changes it only through the report's
// own operations (navigation, display settings) or the control's actions.
class TPreview : public QWidget, public TEngineView {
    Q_OBJECT

public:
    TPreview(TReport& report, TInterfaceTexts& texts, TViewerActions& actions, QWidget* parent = nullptr);
    ~TPreview() override;

    // --- zoom
    int32_t zoomPercent() const override;
    // Scale: >9 explicit zoom, 0 automatic, 1 fit in window, 2 fit to width,
    // -1444 the side panel; anything else does nothing.
    void setScale(int32_t value) override;
    int32_t zoomStep() const override { return m_zoomStep; }
    void setZoomStep(int32_t value) override;
    void zoomBy(int32_t step) override;
    // Ctrl+wheel and pinch: the zoom times `factor`, keeping the page point
    // under the cursor or the fingers (`at`, viewport pixels) in place.
    void zoomAbout(double factor, QPoint at);
    void fitInWindow();
    void fitToWidth();
    void actualSize();
    // A zoom chosen from a menu: no layout when it is already the zoom.
    void chooseZoom(int32_t zoom);
    int32_t explicitZoom() const { return m_explicitZoom; }

    // --- layout and painting
    void relayout() override;
    // Settles the widgets' own layout first (a toolbar or dock shown or
    // hidden moves the area at once), then lays the page out.
    void layoutAgain();
    void refreshToolbar();
    // The page's content or a display setting changed.
    void repaintPage() override;
    // The view page or the page count changed.
    void followNavigation() override;
    // The save, print, PDF and e-mail buttons follow background building.
    void setBackgroundProcessing(bool on) override;
    void followPageWalk() override;

    // --- display settings the preview holds
    QColor backgroundColor() const override;
    void setBackgroundColor(const QColor& colour) override;
    // A toolbar control's Display... switch, by form name.
    bool controlShown(const char* name) const override;
    void setControlShown(const char* name, bool shown) override;
    // The navigation buttons and the page box together.
    void setNavigationShown(bool shown) override;
    bool toolbarShown() const override { return m_toolbarShown; }
    void setToolbarShown(bool shown) override;
    int32_t toolbarStyle() const override { return m_toolbarStyle; }
    void setToolbarStyle(int32_t style) override;
    TUnitOfMeasure unitOfMeasure() const override { return m_unit; }
    void setUnitOfMeasure(int32_t unit) override;
    bool statusBarShown() const override;
    bool sidePanelShown() const;
    // DisplaySidePanel: the page panel beside the page area, 0 hidden,
    // 1 thumbnails, 2 the outline; F9 shows or hides it.
    int32_t sidePanel() const override { return m_pagePanel; }
    void setSidePanel(int32_t mode) override;
    // DisplayPageMode: 0 one page at a time, 1 every page in one scrolling
    // column, 2 two pages side by side as a book's spreads; other values
    // change nothing.
    int32_t pageMode() const override { return m_pageMode; }
    void setPageMode(int32_t mode) override;
    void setGridButtonPressed(bool pressed) override;
    void applyHints() override;
    // LanguageIndexID: switches the interface texts to language 0..8 and
    // shows them in tooltips, menus and the find toolbar; other values
    // change nothing.
    void setLanguage(int32_t index) override;
    // The printer list: installed printer names and the current one.
    void setPrinters(const std::vector<std::string>& names, int32_t current) override;

    // A host button; its click fires OnToolbarButtonClick with its name.
    void addToolbarButton(const QString& name, const QString& bitmapFile, const QString& hint,
                          int32_t position) override;
    void search(const std::string& text, bool caseSensitive) override;
    void clearFindMarks() override;
    void setFindDisplay(int32_t value) override;

    // A page at 100 % below the toolbar, within 80 % of the screen: the
    // size a window opens at unless its host sizes it.
    QSize sizeHint() const override;

    // --- parts, for the control, tests and benchmarks
    TPreviewToolbar* toolbar() const { return m_toolbar; }
    // The commands the toolbar, the menus and the keys share.
    const TViewerCommands& commands() const { return *m_commands; }
    TPreviewArea* area() const { return m_area; }
    TPageThumbnails* thumbnails() const { return m_thumbnails; }
    TPreviewFind& find() const { return *m_find; }
    QMenu* pageMenu() const { return m_pageMenu; }
    QMenu* zoomMenu() const { return m_zoomMenu; }
    QMenu* toolbarMenu() const { return m_toolbarMenu; }
    // Where the find toolbar docks: above or below the scrolling area.
    QWidget* findDock(bool top) const { return top ? m_findDockTop : m_findDockBottom; }
    // The prior or next button's repetition while it is held.
    bool repeating() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // How the zoom is chosen: a fit mode is worked out afresh at every
    // layout (a resize, another page) until the user zooms otherwise.
    enum class TZoomMode { Chosen, ActualSize, FitInWindow, FitToWidth };

    TZoomFrame zoomFrame() const;
    // A zoom the user or host chose; fit modes end.
    void setExplicitZoom(int32_t zoom);
    void setZoomMode(TZoomMode mode);
    void showZoomMode();
    void paintPage(QPainter& painter, int32_t pageNumber, QSize size);
    // The pages of the layout and their places for the zoom in force.
    void placePages(const TZoomFrame& frame);
    // The space between pages in a column: the page border, at least a
    // few pixels so that pages never touch.
    int32_t pageGap() const;
    // Goes to a page and scrolls its place `vpos` inches from the top to
    // the top of the view.
    void showPlace(int32_t pageNumber, float vpos);
    // Scrolls the column to the view page.
    void showViewPage();
    // A scroll of the column shows another page: the page box follows.
    void followScroll();
    QImage thumbnailOf(int32_t pageNumber, int width) const;
    void placePagePanel();
    void layoutFollowingClick(QPoint pressPoint, QSize oldPage);

    // A menu entry whose caption is an interface text, kept for switches
    // of the language.
    QAction* addWordAction(QMenu* menu, TextSlot slot, std::function<void()> action);
    void buildMenus();
    // What each command does, and the controls that are no command's.
    void wireCommands();
    void wireToolbar();
    void refreshMenuChecks();
    void refreshToolbarMenuChecks();
    // The interface texts into the tooltips, the menus and the find toolbar.
    void applyLanguage();

    void onRelease(const TAreaRelease& release);
    void onBandChanged(const QRect& band);
    void onZoomBoxKey(QKeyEvent* event);
    void onZoomBoxEnter();
    bool onPageBoxKey(QKeyEvent* event);
    void onPageBoxEnter();
    void onPageScrolled(int position);
    void startRepeat(int direction);
    void stopRepeat();
    void repeatStep();
    void onFocusChanged(QWidget* old, QWidget* now);
    bool filterCharacterKey(QObject* watched, QKeyEvent* event);
    void watchKeys(QWidget* widget);
    void scrollBy(int dx, int dy);
    void pageUpOrDown(int direction);

    TReport& m_report;
    TInterfaceTexts& m_texts;
    TViewerActions& m_actions;

    TViewerCommands* m_commands = nullptr;
    TPreviewToolbar* m_toolbar = nullptr;
    TPreviewArea* m_area = nullptr;
    TPreviewFind* m_find = nullptr;
    // The keys held when the find button was last released.
    Qt::KeyboardModifiers m_findButtonModifiers;
    QWidget* m_findDockTop = nullptr;
    QWidget* m_findDockBottom = nullptr;
    QSplitter* m_splitter = nullptr;
    QSplitter* m_pageSplitter = nullptr;
    TPageThumbnails* m_thumbnails = nullptr;
    int32_t m_pageMode = 0;
    // The view page is moving because the column scrolled to it.
    bool m_followingScroll = false;
    int32_t m_pagePanel = 0;
    int32_t m_lastPagePanel = 1;
    bool m_pagePanelPlaced = false;
    QTabWidget* m_sidePanel = nullptr;
    QPlainTextEdit* m_findTraceBox = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QMenu* m_pageMenu = nullptr;
    QMenu* m_zoomMenu = nullptr;
    QMenu* m_toolbarMenu = nullptr;
    std::vector<std::pair<QAction*, TextSlot>> m_slotActions;
    std::vector<QAction*> m_styleActions;
    std::vector<QAction*> m_unitActions;
    std::vector<QAction*> m_languageActions;
    QAction* m_showTipsAction = nullptr;

    int32_t m_explicitZoom = 0;
    TZoomMode m_zoomMode = TZoomMode::Chosen;
    int32_t m_zoomStep = 5;
    int32_t m_rememberedZoom = 0;
    TUnitOfMeasure m_unit = TUnitOfMeasure::Inches;
    int32_t m_toolbarStyle = 1;
    bool m_toolbarShown = true;
    bool m_backgroundProcessing = false;
    std::map<QString, bool> m_shown; // the Display... switches by form name

    // The prior (-1) or next (+1) button held down.
    int m_repeatDirection = 0;
    QTimer* m_repeatTimer = nullptr;
    bool m_repeatStarted = false;
    // A key being delivered again after the host changed it.
    bool m_redeliveringKey = false;
    bool m_active = false;
};

} // namespace orv
