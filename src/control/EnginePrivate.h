#pragma once

// The inside of TReportEngine: its report, settings, printers and the
// viewer it drives, for the engine's own source files only.

#include "control/ReportEngine.h"
#include "document/Report.h"
#include "layout/TableBuilder.h"
#include "platform/UiServices.h"
#include "printing/PrinterInventory.h"
#include "viewer/EngineView.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/ViewerActions.h"

#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// The report tells the engine what changed; the preview tells it what the
// user did. Both arrive here and go to the engine.
struct TReportEngine::Private : IReportObserver, TViewerActions {
    explicit Private(TReportEngine& engine) : q(engine) { view = &headlessView; }

    // IReportObserver: the viewer follows the report. The report announces
    // its first page while it is made, before there is a view.
    void reportLayoutChanged() override
    {
        if (view)
            view->relayout();
        emit q.layoutRequested();
    }
    void reportContentChanged() override
    {
        if (view)
            view->repaintPage();
        emit q.repaintRequested();
    }
    void reportNavigationChanged() override
    {
        if (view)
            view->followNavigation();
        emit q.navigationRequested();
    }
    void reportBackgroundChanged(bool on) override
    {
        if (view)
            view->setBackgroundProcessing(on);
        emit q.backgroundProcessingSwitched(on);
    }
    void reportPageWalkChanged() override
    {
        if (view)
            view->followPageWalk();
    }

    // TViewerActions
    void saveToPdf() override { q.saveToPdf(); }
    void saveAsImage() override { q.saveAsImage(); }
    void printReport() override { q.printReport(); }
    void emailReport() override { q.emailReport(); }
    void addDocument() override { q.addDocument(); }
    void newPage() override { q.newPage(); }
    void deletePage() override { q.deletePage(); }
    void showHelp() override { q.showHelp(); }
    void copyViewPage() override { q.copyViewPage(); }
    void showAbout() override { q.showAbout(); }
    void choosePrinter(int32_t index) override { q.choosePrinter(index); }
    void placeClipboardPicture(const QRectF& inches, int32_t imageScaling) override
    {
        q.placeClipboardPicture(inches, imageScaling);
    }
    void tellFailure(const std::string& message) override { q.tellFailure(message); }
    void hostPageClick(int32_t pageNumber, float x, float y) override { q.hostPageClick(pageNumber, x, y); }
    void hostBeforePagePrint(int32_t pageNumber) override { q.hostBeforePagePrint(pageNumber); }
    void hostClick() override { q.hostClick(); }
    void hostDoubleClick() override { q.hostDoubleClick(); }
    void hostKeyPress(int16_t& key) override { q.hostKeyPress(key); }
    void hostPaint() override { q.hostPaint(); }
    void hostActivate() override { q.hostActivate(); }
    void hostDeactivate() override { q.hostDeactivate(); }
    void hostToolbarButtonClick(const std::string& name) override { q.hostToolbarButtonClick(name); }

    TReportEngine& q;
    // Dialogs: the host's, or the engine's own (ownedUi), which are real Qt
    // dialogs when realDialogs is set and answered unseen otherwise.
    void useOwnDialogs(QWidget* window);
    std::unique_ptr<TUiServices> ownedUi;
    bool realDialogs = false;
    TUiServices* ui = nullptr;
    // The viewer the operations act on: the attached window's preview, or
    // the settings kept without one.
    TEngineView* view = nullptr;
    std::unique_ptr<TReport> report = std::make_unique<TReport>(static_cast<IReportObserver*>(this));
    TInterfaceTexts interfaceTexts;
    std::map<uint32_t, IOrvReportEngineEvents*> sinks;
    // The sink that turns the events into this engine's signals.
    std::unique_ptr<IOrvReportEngineEvents> signalSink;
    uint32_t nextCookie = 1;
    bool designMode = false;

    // Current settings the control holds for later calls.
    int32_t helpContextId = 0;
    bool showTips = true;
    int32_t pictureJpegSpeed = 0;
    int32_t lastError = 0;
    int32_t lastTextHeight = 0;
    // The table between TableBegin and TableEnd.
    TTableBuilder table;
    std::string lastErrorMessage;

    // Form properties Qt keeps no place for.
    bool autoScroll = false;
    bool autoSize = false;
    bool keyPreview = false;
    bool scaled = true;
    std::string helpFile;
    // DisplayHelpButton; the button shows only with a help file as well.
    bool helpButtonWanted = true;
    // DisplayPageMode was put: a document window keeps the host's choice.
    bool pageModeChosen = false;
    std::string helpKeyword;
    bool alignDisabled = false;

    bool doubleBuffered = false;

    // Shown by the viewer's toolbar when it refreshes.
    bool displayPdfButton = true;
    bool displaySaveAsImageButton = true;
    // The last pages-per-sheet value the host chose for printing and PDF.
    int32_t printPagesPerPage = 1;
    // Printers: their count and the current printer, read from the print
    // system when a printer is first needed, not when the engine starts:
    // an engine that never prints neither loads libcups nor waits for a
    // print server.
    TOrvPrinters printers;
    std::optional<TCurrentPrinter> knownPrinter;
    TCurrentPrinter& currentPrinter();
    bool displayPrinterList = false;
    bool displayPrintButton = true;
    int32_t storedPrintScale = 100;
    int16_t cursor = 0;
    // The viewer shows its "Add Word Document" button until told otherwise,
    // yet the property reads false until a value is put.
    bool displayAddDocumentButton = false;
    // The E-mail button: hidden at start, and the property reads the last
    // value put.
    bool displayEmailButton = false;

    std::unique_ptr<QObject> tooltipFilter;

    THeadlessView headlessView{*report, interfaceTexts};
    QWidget* window = nullptr;
    // Form properties of an engine without a window.
    struct TFormState {
        bool visible = false;
        bool enabled = true;
        bool acceptDrops = false;
        std::string caption;
        int32_t colour = 0xF0F0F0;
    } form;
    // The preview offsets as last put, besides the report's currency copy.
    float xOffset = 0;
    float yOffset = 0;

    // The chart the chart operations address: its number on the draw page,
    // 0 for none.
    int32_t currentChart = 0;
    // Shape and line settings that are only stored and read back: the adding
    // operations take their own declared defaults instead.
    int32_t shapePenColor = 0, shapeFillColor = 0, shapeFillStyle = 0, shapeBackStyle = 0;
    int32_t shapeBorderStyle = 0, shapeBorderWidth = 0, shapeCurvature = 0;
    int32_t linePenColor = 0, linePenWidth = 0, linePenStyle = 0;
};

template <class Event>
void TReportEngine::fireEvent(Event&& event)
{
    // A sink may disconnect itself while it hears the event.
    auto sinks = d->sinks;
    for (auto& [cookie, sink] : sinks)
        event(*sink);
}

} // namespace orv
