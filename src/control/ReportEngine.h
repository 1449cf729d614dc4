#pragma once

#include "control/OrvReportEngine.h"
#include "control/OrvReportEngineEvents.h"

#include <QObject>
#include <QString>

#include <memory>

class QRectF;
class QWidget;

namespace orv {

class TEngineView;
class TInterfaceTexts;
class TReport;
class TUiServices;
class TViewerActions;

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
class TReportEngine : public QObject, public IOrvReportEngine {
    Q_OBJECT

public:
    struct Options {
        // Dialogs go here; when null the engine shows its own: real Qt
        // dialogs where someone can see them, answered unseen where not.
        TUiServices* ui = nullptr;
        // Connected before OnCreate fires, so it hears it.
        IOrvReportEngineEvents* sink = nullptr;
        // The host is designing, not running, its form (InDesignMode).
        bool designMode = false;
    };

    TReportEngine();
    explicit TReportEngine(const Options& options);
    ~TReportEngine() override;

    // The engine's own model and texts, for the library's tools and tests;
    // they are opaque to hosts.
    TReport& report();
    TInterfaceTexts& interfaceTexts();

    // A host that answered dialogs itself hands them to a person at the
    // window: the viewer's own dialogs (PDF options, Save As Image, print,
    // find) show from now on; the host's services still take the rest.
    void showViewerDialogs();

    // A host that opens the engine as a document in a window of its own (the
    // script host's preview, Python's show()) shows every page in one
    // scrolling column, unless the host or its script put DisplayPageMode.
    void openAsDocument();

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
    // sink connected with Advise hears the same events. Written out for
    // Qt's moc; the relays made from ORV_ENGINE_EVENTS (Events.h) do not
    // compile unless each event has its signal here.
    void activated();
    void clicked();
    void created();
    void fieldExpression(int nIndex, const QString& cExpression);
    void doubleClicked();
    void aboutToBeDestroyed();
    void deactivated();
    void beforePagePrint(int nPageNumber);
    void afterPagePrint();
    void printWhenExpression(int nIndex, const QString& cExpression);
    void keyPressed(int16_t& Key);
    void pageClicked(int nPageNumber, float nXPos, float nYPos);
    void exitButtonClicked();
    void painted();
    void objectClicked(int nPageNumber, float nXPos, float nYPos, int nObjectType, const QString& cValue,
                       const QString& cUser, const QString& cComment, const QString& cURL);
    void toolbarButtonClicked(const QString& cButtonName);

private:
    friend class TORVREP;
    // A window starts or stops showing the engine: the viewer operations
    // then act on its preview, and dialogs open over `window`.
    void attachView(TEngineView& view, QWidget& window);
    void detachView();
    // What the preview's buttons, menus, mouse and keys ask of the engine.
    TViewerActions& viewerActions();

    // The preview's buttons, menus and events.
    void saveToPdf();
    void saveAsImage();
    void printReport();
    void emailReport();
    void addDocument();
    void newPage();
    void deletePage();
    void showHelp();
    void showHelpButton();
    void copyViewPage();
    void showAbout();
    void choosePrinter(int32_t index);
    void placeClipboardPicture(const QRectF& inches, int32_t imageScaling);
    void tellFailure(const std::string& message);
    void hostPageClick(int32_t pageNumber, float x, float y);
    void hostBeforePagePrint(int32_t pageNumber);
    void hostClick();
    void hostDoubleClick();
    void hostKeyPress(int16_t& key);
    void hostPaint();
    void hostActivate();
    void hostDeactivate();
    void hostToolbarButtonClick(const std::string& name);

    // The window that shows the engine, for dialogs; null without one.
    QWidget* dialogParent() const;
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
    void fireEvent(Event&& event);
    void showProcessReport();
    void selectPrinter(int32_t index);
    int32_t printWithCurrentSettings(bool prompt);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace orv
