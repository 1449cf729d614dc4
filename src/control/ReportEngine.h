#pragma once

#include "control/OrvReportEngine.h"
#include "control/OrvReportEngineEvents.h"
#include "document/Report.h"
#include "printing/PrinterInventory.h"
#include "viewer/EngineView.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/ViewerActions.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>

namespace orv {

class TUiServices;

// The report engine without a widget: it holds the report, the settings and
// the exports and implements the whole programmable interface; every
// operation runs inside the failure trap. Console programs, servers and
// batch workers use it as it is; TORVREP shows one in a window.
//
// Creating one needs no display and no application object: when the
// process has no Qt application yet, the first engine starts a QApplication
// on the "offscreen" platform, on the calling thread, which lives until the
// process ends. A host that wants windows creates its own QApplication
// first. A process that created only a QCoreApplication or QGuiApplication
// cannot have an engine (fonts and dialogs need a QApplication): the
// constructor throws EngineError saying so.
//
// Without a window, the viewer's operations keep their settings and read
// them back; nothing is painted. An engine lives on one thread: the one that
// created it and runs its event loop (see IOrvReportEngine).
class TReportEngine : public QObject, public IOrvReportEngine, private IReportObserver, private TViewerActions {
    Q_OBJECT

public:
    struct Options {
        // Dialogs go here; when null the control shows real Qt dialogs.
        TUiServices* ui = nullptr;
        // Connected before OnCreate fires, so it hears it.
        IOrvReportEngineEvents* sink = nullptr;
        // The host is designing, not running, its form (InDesignMode).
        bool designMode = false;
    };

    TReportEngine();
    explicit TReportEngine(const Options& options);
    ~TReportEngine() override;

    TReport& report() { return *m_report; }
    const TReport& report() const { return *m_report; }
    // The words of the toolbar hints and of the viewer's dialogs.
    TInterfaceTexts& interfaceTexts() { return m_interfaceTexts; }
    const TInterfaceTexts& interfaceTexts() const { return m_interfaceTexts; }
    // A window starts or stops showing the engine: the viewer operations
    // then act on its preview, and dialogs open over `window`.
    void attachView(TEngineView& view, QWidget& window);
    void detachView();
    // What the preview's buttons, menus, mouse and keys ask of the engine.
    TViewerActions& viewerActions() { return *this; }

    // What the viewer's Save to PDF, Save As Image and Print buttons (and the
    // page menu's "Print Report") do: the dialog over the host's window, then
    // the export or the print job. A host that answers dialogs itself gets
    // non-blocking stand-ins. No host call waits for these, so a failure is
    // shown in a message box.
    void saveToPdfFromViewer();
    void saveAsImageFromViewer();
    void printFromViewer();
    // The E-mail button: the SMTP or local mail editor by the messaging
    // type, then the report sent; or the mail client opened.
    void emailFromViewer();

    // --- events
    uint32_t Advise(IOrvReportEngineEvents* sink) override;
    void Unadvise(uint32_t cookie) override;

    // Every operation of the interface (Operations.def).
#define ORV_METHOD ORV_OVERRIDE_METHOD
#define ORV_WRITEBACK ORV_OVERRIDE_WRITEBACK
#define ORV_READONLY ORV_OVERRIDE_READONLY
#define ORV_PROPERTY_AS ORV_OVERRIDE_PROPERTY_AS
#include "control/Operations.def"

signals:
    // The report asks the preview to lay its pages out again, to repaint, or
    // to refresh its navigation controls; background building was switched.
    void layoutRequested();
    void repaintRequested();
    void navigationRequested();
    void backgroundProcessingSwitched(bool on);
    // Every event of IOrvReportEngineEvents as a signal, for Qt hosts; a
    // sink connected with Advise hears the same events.
    void created();
    void aboutToBeDestroyed();
    void activated();
    void deactivated();
    void clicked();
    void doubleClicked();
    void keyPressed(int16_t& key);
    void painted();
    void pageClicked(int page, float x, float y);
    void objectClicked(int page, float x, float y, int objectType, const QString& value, const QString& user,
                       const QString& comment, const QString& url);
    void toolbarButtonClicked(const QString& name);
    void exitButtonClicked();
    void beforePagePrint(int page);
    void afterPagePrint();
    void fieldExpression(int index, const QString& expression);
    void printWhenExpression(int index, const QString& expression);

private:
    // IReportObserver
    void reportLayoutChanged() override;
    void reportContentChanged() override;
    void reportNavigationChanged() override;
    void reportBackgroundChanged(bool on) override;

    // TViewerActions: the preview's buttons, menus and events.
    void saveToPdf() override;
    void saveAsImage() override;
    void printReport() override;
    void emailReport() override;
    void addDocument() override;
    void newPage() override;
    void deletePage() override;
    void showHelp() override;
    void copyViewPage() override;
    void showAbout() override;
    void choosePrinter(int32_t index) override;
    void placeClipboardPicture(const QRectF& inches, int32_t imageScaling) override;
    void tellFailure(const std::string& message) override;
    void hostPageClick(int32_t pageNumber, float x, float y) override;
    void hostBeforePagePrint(int32_t pageNumber) override;
    void hostClick() override;
    void hostDoubleClick() override;
    void hostKeyPress(int16_t& key) override;
    void hostPaint() override;
    void hostActivate() override;
    void hostDeactivate() override;
    void hostToolbarButtonClick(const std::string& name) override;

    // The window that shows the engine, for dialogs; null without one.
    QWidget* dialogParent() const { return m_window; }
    // Find with an empty string: the find dialog, or its stand-in when the
    // host answers dialogs itself.
    void findWithDialog();
    // The preview's printer list shows the installed printers and the
    // current one.
    void refreshPrinterList();
    // Runs a toolbar or menu action: a failure is shown, not thrown into
    // the event loop.
    template <class Body>
    void runFromViewer(Body&& body);

    template <class Event>
    void fireEvent(Event&& event)
    {
        // A sink may disconnect itself while it hears the event.
        auto sinks = m_sinks;
        for (auto& [cookie, sink] : sinks)
            event(*sink);
    }
    void showProcessReport();
    void initPrinting();
    void selectPrinter(int32_t index);
    int32_t printWithCurrentSettings(bool prompt);

    std::unique_ptr<TUiServices> m_ownedUi;
    TUiServices* m_ui = nullptr;
    std::unique_ptr<TReport> m_report;
    TInterfaceTexts m_interfaceTexts;
    std::map<uint32_t, IOrvReportEngineEvents*> m_sinks;
    // The sink that turns the events into this engine's signals.
    std::unique_ptr<IOrvReportEngineEvents> m_signalSink;
    uint32_t m_nextCookie = 1;
    bool m_designMode = false;

    // Current settings the control holds for later calls.
    int32_t m_helpContextId = 0;
    bool m_showTips = true;
    int32_t m_pictureJpegSpeed = 0;
    int32_t m_lastError = 0;
    int32_t m_lastTextHeight = 0;
    std::string m_lastErrorMessage;

    // Form properties Qt keeps no place for.
    bool m_autoScroll = false;
    bool m_autoSize = false;
    bool m_keyPreview = false;
    bool m_scaled = true;
    std::string m_helpFile;
    std::string m_helpKeyword;
    bool m_alignDisabled = false;

    bool m_doubleBuffered = false;

    // Shown by the viewer's toolbar when it refreshes.
    bool m_displayPdfButton = true;
    bool m_displaySaveAsImageButton = true;
    // The last pages-per-sheet value the host chose for printing and PDF.
    int32_t m_printPagesPerPage = 1;
    // Printers: the count taken at start-up and the current printer.
    TOrvPrinters m_printers;
    TCurrentPrinter m_currentPrinter;
    bool m_displayPrinterList = false;
    bool m_displayPrintButton = true;
    int32_t m_storedPrintScale = 100;
    int16_t m_cursor = 0;
    // The viewer shows its "Add Word Document" button until told otherwise,
    // yet the property reads false until a value is put.
    bool m_displayAddDocumentButton = false;
    // The E-mail button: hidden at start, and the property reads the last
    // value put.
    bool m_displayEmailButton = false;

    std::unique_ptr<QObject> m_tooltipFilter;

    // The viewer the operations act on: the attached window's preview, or
    // the settings kept without one.
    THeadlessView m_headlessView{m_interfaceTexts};
    TEngineView* m_view = &m_headlessView;
    QWidget* m_window = nullptr;
    // Form properties of an engine without a window.
    struct TFormState {
        bool visible = false;
        bool enabled = true;
        bool acceptDrops = false;
        std::string caption;
        int32_t colour = 0xF0F0F0;
    } m_form;
    // The preview offsets as last put, besides the report's currency copy.
    float m_xOffset = 0;
    float m_yOffset = 0;

    // The chart the chart operations address: its number on the draw page,
    // 0 for none.
    int32_t m_currentChart = 0;
    // Shape and line settings that are only stored and read back: the adding
    // operations take their own declared defaults instead.
    int32_t m_shapePenColor = 0, m_shapeFillColor = 0, m_shapeFillStyle = 0, m_shapeBackStyle = 0;
    int32_t m_shapeBorderStyle = 0, m_shapeBorderWidth = 0, m_shapeCurvature = 0;
    int32_t m_linePenColor = 0, m_linePenWidth = 0, m_linePenStyle = 0;
};

} // namespace orv
