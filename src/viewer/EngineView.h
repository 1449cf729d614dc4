#pragma once

#include "viewer/ViewerGeometry.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orv {

// What the engine asks of the viewer that shows its report: zoom, display
// switches, the toolbar's controls, find. The preview widget is one; an
// engine that no window shows keeps the same settings in a THeadlessView, so
// every viewer operation is accepted and reads back what was put.
class TEngineView {
public:
    virtual ~TEngineView() = default;

    virtual int32_t zoomPercent() const = 0;
    // Scale: >9 explicit zoom, 0 automatic, 1 fit in window, 2 fit to width,
    // -1444 the side panel; anything else does nothing.
    virtual void setScale(int32_t value) = 0;
    virtual int32_t zoomStep() const = 0;
    virtual void setZoomStep(int32_t value) = 0;
    virtual void zoomBy(int32_t step) = 0;

    virtual void relayout() = 0;
    virtual void repaintPage() = 0;
    virtual void followNavigation() = 0;
    virtual void setBackgroundProcessing(bool on) = 0;
    // A page walk began or ended (TReport::pageWalkRunning()).
    virtual void followPageWalk() = 0;

    virtual QColor backgroundColor() const = 0;
    virtual void setBackgroundColor(const QColor& colour) = 0;
    // A toolbar control's Display... switch, by form name.
    virtual bool controlShown(const char* name) const = 0;
    virtual void setControlShown(const char* name, bool shown) = 0;
    virtual void setNavigationShown(bool shown) = 0;
    virtual bool toolbarShown() const = 0;
    virtual void setToolbarShown(bool shown) = 0;
    virtual int32_t toolbarStyle() const = 0;
    virtual void setToolbarStyle(int32_t style) = 0;
    virtual TUnitOfMeasure unitOfMeasure() const = 0;
    virtual void setUnitOfMeasure(int32_t unit) = 0;
    virtual bool statusBarShown() const = 0;
    virtual void setGridButtonPressed(bool pressed) = 0;
    virtual void applyHints() = 0;
    virtual void setLanguage(int32_t index) = 0;
    virtual void setPrinters(const std::vector<std::string>& names, int32_t current) = 0;
    virtual void addToolbarButton(const QString& name, const QString& bitmapFile, const QString& hint,
                                  int32_t position) = 0;

    // Find: marks the hits of the text on the pages shown, clears them, and
    // how the find toolbar shows.
    virtual void search(const std::string& text, bool caseSensitive) = 0;
    virtual void clearFindMarks() = 0;
    virtual void setFindDisplay(int32_t value) = 0;
    // DisplaySidePanel: 0 hidden, 1 page thumbnails, 2 the outline.
    virtual int32_t sidePanel() const = 0;
    virtual void setSidePanel(int32_t mode) = 0;
    // DisplayPageMode: 0 one page, 1 a column of all pages, 2 spreads.
    virtual int32_t pageMode() const = 0;
    virtual void setPageMode(int32_t mode) = 0;
};

class TInterfaceTexts;
class TReport;

// Whether a toolbar control shows before any Display... switch is put: all
// but the e-mail button, whose work lives elsewhere, the printer list, which
// the host asks for, and the exit button.
bool controlShownAtStart(const QString& name);
// The navigation buttons and the page box, which one switch shows together.
extern const char* const kNavigationControls[5];

// The viewer settings of an engine that no window shows: kept, never drawn.
class THeadlessView : public TEngineView {
public:
    THeadlessView(TReport& report, TInterfaceTexts& texts) : m_report(report), m_texts(texts) {}

    int32_t zoomPercent() const override { return m_zoom; }
    void setScale(int32_t value) override;
    int32_t zoomStep() const override { return m_zoomStep; }
    void setZoomStep(int32_t value) override;
    void zoomBy(int32_t step) override;

    void relayout() override {}
    void repaintPage() override {}
    void followNavigation() override {}
    void setBackgroundProcessing(bool) override {}
    void followPageWalk() override {}

    QColor backgroundColor() const override { return m_background; }
    void setBackgroundColor(const QColor& colour) override { m_background = colour; }
    bool controlShown(const char* name) const override;
    void setControlShown(const char* name, bool shown) override { m_shown[name] = shown; }
    void setNavigationShown(bool shown) override;
    bool toolbarShown() const override { return m_toolbarShown; }
    void setToolbarShown(bool shown) override { m_toolbarShown = shown; }
    int32_t toolbarStyle() const override { return m_toolbarStyle; }
    void setToolbarStyle(int32_t style) override;
    TUnitOfMeasure unitOfMeasure() const override { return m_unit; }
    void setUnitOfMeasure(int32_t unit) override;
    bool statusBarShown() const override { return false; }
    void setGridButtonPressed(bool) override {}
    void applyHints() override {}
    void setLanguage(int32_t index) override;
    void setPrinters(const std::vector<std::string>&, int32_t) override {}
    void addToolbarButton(const QString&, const QString&, const QString&, int32_t) override {}

    // Find still finds: the hit's page becomes the view page.
    void search(const std::string& text, bool caseSensitive) override;
    void clearFindMarks() override;
    void setFindDisplay(int32_t) override {}
    int32_t sidePanel() const override { return m_sidePanel; }
    void setSidePanel(int32_t mode) override { m_sidePanel = mode; }
    int32_t pageMode() const override { return m_pageMode; }
    void setPageMode(int32_t mode) override { m_pageMode = mode; }

    // Hands what was put to a viewer that starts showing the engine.
    void applyTo(TEngineView& view) const;

private:
    TReport& m_report;
    TInterfaceTexts& m_texts;
    int32_t m_zoom = 100;
    int32_t m_zoomStep = 5;
    QColor m_background{128, 128, 128};
    std::map<std::string, bool> m_shown;
    bool m_toolbarShown = true;
    int32_t m_toolbarStyle = 1;
    TUnitOfMeasure m_unit = TUnitOfMeasure::Inches;
    int32_t m_sidePanel = 0;
    int32_t m_pageMode = 0;
};

} // namespace orv
