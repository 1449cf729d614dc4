#pragma once

#include "control/OrvReportEngine.h"
#include "control/OrvReportEngineEvents.h"
#include "document/Report.h"
#include "printing/PrinterInventory.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/ViewerActions.h"

#include <QWidget>

#include <map>
#include <memory>

namespace orv {

class TUiServices;
class TPreview;

// The report engine control: a widget that a Qt host places in one of its
// windows. It owns the report and the current settings and implements the
// programmable interface; every operation runs inside the failure trap.
// A control lives on one thread: the one that created it and runs its event
// loop (see IOrvReportEngine).
class TORVREP : public QWidget, public IOrvReportEngine, private IReportObserver, private TViewerActions {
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

    explicit TORVREP(QWidget* parent = nullptr);
    TORVREP(QWidget* parent, const Options& options);
    ~TORVREP() override;

    TReport& report() { return *m_report; }
    const TReport& report() const { return *m_report; }
    // The words of the toolbar hints and of the viewer's dialogs.
    TInterfaceTexts& interfaceTexts() { return m_interfaceTexts; }
    const TInterfaceTexts& interfaceTexts() const { return m_interfaceTexts; }
    // The preview the control shows: toolbar, page area and menus.
    TPreview& preview() { return *m_preview; }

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
    void pageClicked(int32_t pageNumber, float x, float y) override;
    void beforePagePrint(int32_t pageNumber) override;
    void clicked() override;
    void doubleClicked() override;
    void keyPressed(int16_t& key) override;
    void painted() override;
    void activated() override;
    void deactivated() override;
    void toolbarButtonClicked(const std::string& name) override;

    void initPreview();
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

    // The preview, a child widget filling the control.
    TPreview* m_preview = nullptr;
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
