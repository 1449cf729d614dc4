/*
 * Implements TReportEngine's lifecycle, its event connections, the form properties backed by a
 * window, and the report-wide information operations. The constructor first makes sure a
 * QApplication exists. It then picks the UI services (the host's or its own), advises an internal
 * sink that re-emits events as Qt signals, and fires OnCreate. The destructor releases the report
 * and then fires OnDestroy. The form properties use the attached window when there is one and
 * otherwise keep their values in d->form. attachView and detachView switch between the window and
 * the headless view and rebuild the engine's own dialogs to match.
 */
#include "control/EnginePrivate.h"

#include "control/Version.h"
#include "platform/AsciiText.h"
#include "platform/Colours.h"
#include "platform/ProcessInfo.h"
#include "platform/QtUiServices.h"
#include "platform/ScriptedUiServices.h"
#include "printing/PrinterServices.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace orv {

namespace {

// Byte counts of today's machines exceed 32 bits; those come back as a
// Double so that no value is cut.
Variant countVariant(int64_t value)
{
    // For example, 4096 stays an Int32, while 5,000,000,000 is above 2,147,483,647 and comes back
    // as the Double 5e9.
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(value);
    return static_cast<double>(value);
}

// Cursor numbers as hosts know them (0 default, -2 arrow ...).
Qt::CursorShape cursorShapeOf(int16_t cursor)
{
    // Several host numbers share a shape: -11 and -19 both give the wait cursor, and -12 and -13
    // the drag-move cursor. Any number not listed, including 0, gives the arrow.
    switch (cursor) {
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -6:
        return Qt::SizeBDiagCursor;
    case -7:
        return Qt::SizeVerCursor;
    case -8:
        return Qt::SizeFDiagCursor;
    case -9:
        return Qt::SizeHorCursor;
    case -10:
        return Qt::UpArrowCursor;
    case -11:
    case -19:
        return Qt::WaitCursor;
    case -12:
    case -13:
        return Qt::DragMoveCursor;
    case -18:
        return Qt::ForbiddenCursor;
    case -21:
        return Qt::PointingHandCursor;
    case -22:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Swallows tooltip events while tips are switched off.
class TooltipSuppressor : public QObject {
protected:
    // Returns true, which stops the event, only for ToolTip events; every other event passes on
    // unchanged.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

// A process without a Qt application gets one on the offscreen platform,
// made on the first engine's thread and kept until the process ends.
void ensureApplication()
{
    QCoreApplication* existing = QCoreApplication::instance();
    if (!existing) {
        // argc, argv and the application are function statics because QApplication keeps
        // references to argc and argv, so they must live as long as it does. The application is
        // built once, on the first call, and destroyed at process exit.
        static int argc = 3;
        static char name[] = "orvreport", option[] = "-platform", platform[] = "offscreen";
        static char* argv[] = {name, option, platform, nullptr};
        static QApplication application(argc, argv);
        return;
    }
    // A plain QCoreApplication or QGuiApplication cannot host widgets, and a second application
    // object cannot be created next to it, so the engine refuses to run.
    if (!qobject_cast<QApplication*>(existing))
        throw EngineError(E_UNEXPECTED, "orv::TReportEngine needs a QApplication, or no Qt application at all; "
                                        "this process created a "
                                            + std::string(existing->metaObject()->className()));
}

// Hands every event to the engine's signals.
class TSignalSink : public IOrvReportEngineEvents {
public:
    // The sink holds only a reference to the engine, which owns it through d->signalSink, so it
    // must not outlive the engine.
    explicit TSignalSink(TReportEngine& engine) : m_engine(engine) {}

// Each event listed by ORV_ENGINE_EVENTS gets an override that emits the engine's signal of the
// matching name with the same arguments.
#define ORV_SIGNAL_HANDLER(SinkName, signalName, Id, ...)        \
    void SinkName(ORV_PARAMS(SINKPARAMS, __VA_ARGS__)) override    \
    {                                                             \
        emit m_engine.signalName(ORV_PARAMS(SIGNALARGS, __VA_ARGS__)); \
    }
    ORV_ENGINE_EVENTS(ORV_SIGNAL_HANDLER)
#undef ORV_SIGNAL_HANDLER

private:
    TReportEngine& m_engine;
};

} // namespace

// Without a window and without a display nobody could answer a dialog, so
// the engine answers its own unseen: a message box takes its first button,
// a file, find or print dialog is cancelled. Over a window, or where there
// is a display, they are real Qt dialogs.
void TReportEngine::Private::useOwnDialogs(QWidget* window)
{
    const QString platform = QGuiApplication::platformName();
    // Any platform other than offscreen and minimal counts as having a display.
    realDialogs = window || (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"));
    if (realDialogs)
        ownedUi = std::make_unique<TQtUiServices>(window);
    else
        ownedUi = std::make_unique<TScriptedUiServices>();
    // ui always points at the new ownedUi after this call, and the previous services object is
    // destroyed by the assignment.
    ui = ownedUi.get();
}

// Only sets the flag; the services object already in ui is not replaced.
void TReportEngine::showViewerDialogs() { d->realDialogs = true; }

TReportEngine::TReportEngine()
    : TReportEngine(Options{})
{
}

// The comma expression runs ensureApplication before Private is built, because the member
// initialiser is the earliest place to do it; if it throws, no Private is made.
TReportEngine::TReportEngine(const Options& options)
    : d((ensureApplication(), std::make_unique<Private>(*this)))
{
    d->designMode = options.designMode;
    // A host-supplied ui is used as given and ownedUi stays empty, which later stops attachView
    // and detachView from replacing it.
    if (options.ui)
        d->ui = options.ui;
    else
        d->useOwnDialogs(nullptr);
    d->report->VersionText = kVersionText;
    d->report->GdiPlusAvailable = true;
    // The signal sink is advised before the host's sink, so OnCreate at the end of the constructor
    // reaches both.
    d->signalSink = std::make_unique<TSignalSink>(*this);
    Advise(d->signalSink.get());
    if (options.sink)
        Advise(options.sink);
    fireEvent([](IOrvReportEngineEvents& sink) { sink.OnCreate(); });
}

TReportEngine::~TReportEngine()
{
    // The tooltip filter is destroyed first, which removes it from the application. The report is
    // released before OnDestroy fires, so report() must not be used by handlers of that event.
    d->tooltipFilter.reset();
    // Frees the pages and deletes the report's temporary files.
    d->report.reset();
    fireEvent([](IOrvReportEngineEvents& sink) { sink.OnDestroy(); });
}

void TReportEngine::attachView(TEngineView& view, QWidget& window)
{
    // Settings gathered on the headless view while no window was attached are applied to the real
    // view before the pointers switch. After that, the printer list and the visibility of the four
    // toolbar controls are set from d's display flags.
    d->headlessView.applyTo(view);
    d->view = &view;
    d->window = &window;
    // The engine's own dialogs open over the window; a host's stay its own.
    if (d->ownedUi)
        d->useOwnDialogs(&window);
    refreshPrinterList();
    view.setControlShown("cboPrinters", d->displayPrinterList);
    view.setControlShown("cmdSaveToPDF", d->displayPdfButton);
    view.setControlShown("cmdSaveAsImage", d->displaySaveAsImageButton);
    view.setControlShown("cmdPrintReport", d->displayPrintButton);
    showHelpButton();
}

void TReportEngine::detachView()
{
    // Clearing the window makes the form properties fall back to d->form, which keeps every value
    // written while the window was attached.
    d->view = &d->headlessView;
    d->window = nullptr;
    if (d->ownedUi)
        d->useOwnDialogs(nullptr);
}

uint32_t TReportEngine::Advise(IOrvReportEngineEvents* sink)
{
    return runTrapped([&] {
        if (!sink)
            throw std::invalid_argument("Advise: no event sink given");
        // Cookies come from a counter that only increases, so a cookie freed by Unadvise is not
        // handed out again until the counter wraps; a null sink is rejected before the counter
        // moves.
        const uint32_t cookie = d->nextCookie++;
        d->sinks[cookie] = sink;
        return cookie;
    });
}

void TReportEngine::Unadvise(uint32_t cookie)
{
    runTrapped([&] {
        // An unknown or already removed cookie is reported as an error rather than ignored.
        if (d->sinks.erase(cookie) == 0)
            throw std::invalid_argument("Unadvise: no connection has cookie " + std::to_string(cookie));
    });
}

TReport& TReportEngine::report() { return *d->report; }
TInterfaceTexts& TReportEngine::interfaceTexts() { return d->interfaceTexts; }
TViewerActions& TReportEngine::viewerActions() { return *d; }
QWidget* TReportEngine::dialogParent() const { return d->window; }

// The form properties act on the window that shows the engine; without
// one they are kept.
bool TReportEngine::get_Visible() { return d->window ? d->window->isVisible() : d->form.visible; }

void TReportEngine::put_Visible(bool value)
{
    // The value is stored even when a window exists, so it is still there after a later
    // detachView.
    d->form.visible = value;
    if (d->window)
        d->window->setVisible(value);
}

std::string TReportEngine::get_Caption()
{
    return d->window ? d->window->windowTitle().toStdString() : d->form.caption;
}

void TReportEngine::put_Caption(const std::string& value)
{
    d->form.caption = value;
    if (d->window)
        d->window->setWindowTitle(QString::fromStdString(value));
}

int32_t TReportEngine::get_Color()
{
    // The window's palette colour is turned into the interface's integer by bgrOf; put_Color uses
    // qColorOf for the other direction.
    return d->window ? static_cast<int32_t>(bgrOf(d->window->palette().color(QPalette::Window))) : d->form.colour;
}

void TReportEngine::put_Color(int32_t value)
{
    d->form.colour = value;
    if (!d->window)
        return;
    QPalette colours = d->window->palette();
    colours.setColor(QPalette::Window, qColorOf(value));
    d->window->setPalette(colours);
    // Without auto-fill, the widget does not paint its palette's window colour, so the new colour
    // would not show.
    d->window->setAutoFillBackground(true);
}

int32_t TReportEngine::get_PixelsPerInch()
{
    // Without a window, the screen's value is returned; put_PixelsPerInch accepts any value and
    // ignores it.
    return d->window ? d->window->logicalDpiY() : static_cast<int32_t>(screenPixelsPerInch());
}
void TReportEngine::put_PixelsPerInch(int32_t) {}
bool TReportEngine::get_Active() { return d->window && d->window->isActiveWindow(); }

void TReportEngine::put_Active(bool value)
{
    // Setting false has no effect, and without a window setting true does nothing either.
    if (value && d->window)
        d->window->activateWindow();
}

bool TReportEngine::get_DropTarget() { return d->window ? d->window->acceptDrops() : d->form.acceptDrops; }

void TReportEngine::put_DropTarget(bool value)
{
    d->form.acceptDrops = value;
    if (d->window)
        d->window->setAcceptDrops(value);
}

bool TReportEngine::get_Enabled() { return d->window ? d->window->isEnabled() : d->form.enabled; }

void TReportEngine::put_Enabled(bool value)
{
    d->form.enabled = value;
    if (d->window)
        d->window->setEnabled(value);
}

int16_t TReportEngine::get_Cursor() { return d->cursor; }

void TReportEngine::put_Cursor(int16_t value)
{
    // The host's number is kept as given, so reading it back returns that number even when it maps
    // to the default arrow.
    d->cursor = value;
    if (d->window)
        d->window->setCursor(cursorShapeOf(value));
}

// --- report-wide information and settings --------------------------------------------

void TReportEngine::AboutBox()
{
    runTrapped([&] {
        d->ui->showMessage("About Orv Report Engine", "Version: " + d->report->VersionText,
                          TUiServices::Icon::Information, TUiServices::Buttons::Ok);
    });
}

std::string TReportEngine::get_Version()
{
    return d->report->VersionText;
}

Variant TReportEngine::ReportInfo(int32_t nParameter)
{
    // Fixed codes are answered by the switch. 1000 to 1006 and 1103 to 1111 index their arrays in
    // declaration order, so 1002 gives totalPhysical and 1105 gives nonPagedPool. Code 1100 shows
    // the process report and returns -1. Any other code also gives -1.
    return runTrapped([&]() -> Variant {
        switch (nParameter) {
        case 0:
            return d->report->pageCount();
        case 1:
            return d->report->totalObjectCount();
        case 2:
            return static_cast<int32_t>(d->report->Fonts.size());
        case 100:
            return static_cast<int32_t>(installedPrinters().size());
        case 200:
            return 0;
        case 1100:
            showProcessReport();
            return -1;
        case 1101:
            return countVariant(currentProcessId());
        case 1102:
            return countVariant(currentThreadId());
        default:
            break;
        }
        if (nParameter >= 1000 && nParameter <= 1006) {
            const MemoryStatus status = readMemoryStatus();
            const int64_t values[] = {status.recordSize,    status.memoryLoadPercent, status.totalPhysical,
                                      status.totalPageFile, status.availablePageFile, status.totalVirtual,
                                      status.availableVirtual};
            return countVariant(values[nParameter - 1000]);
        }
        if (nParameter >= 1103 && nParameter <= 1111) {
            const std::optional<ProcessCounters> counters = readProcessCounters();
            // When the counters cannot be read, every code from 1103 to 1111 gives -1.
            if (!counters)
                return -1;
            const int64_t values[] = {counters->workingSet,    counters->peakWorkingSet, counters->nonPagedPool,
                                      counters->peakNonPagedPool, counters->pagedPool,   counters->peakPagedPool,
                                      counters->pageFaults,    counters->pageFileUsage,  counters->peakPageFileUsage};
            return countVariant(values[nParameter - 1103]);
        }
        return -1;
    });
}

void TReportEngine::showProcessReport()
{
    // Nothing is shown when the counters cannot be read. Byte counts are shown in whole kilobytes
    // by integer division, so 1,536,000 bytes read "1500 KB"; the page-fault count is shown as it
    // is. Lines are separated by carriage returns alone.
    const std::optional<ProcessCounters> counters = readProcessCounters();
    if (!counters)
        return;
    auto kb = [](int64_t bytes) { return std::to_string(bytes / 1024) + " KB"; };
    const std::string text = operatingSystemLine() + "\r\r"
        + "Process ID: " + std::to_string(currentProcessId()) + "\r"
        + "Thread ID: " + std::to_string(currentThreadId()) + "\r\r"
        + "Working Set Size: " + kb(counters->workingSet) + "\r"
        + "Working Set Size Peak: " + kb(counters->peakWorkingSet) + "\r\r"
        + "Quota Non Paged Pool Usage: " + kb(counters->nonPagedPool) + "\r"
        + "Quota Peak Non Paged Pool Usage: " + kb(counters->peakNonPagedPool) + "\r"
        + "Quota Paged Pool Usage: " + kb(counters->pagedPool) + "\r"
        + "Quota Peak Paged Pool Usage: " + kb(counters->peakPagedPool) + "\r\r"
        + "Page Fault Count: " + std::to_string(counters->pageFaults) + "\r"
        + "Page File Usage: " + kb(counters->pageFileUsage) + "\r"
        + "Peak Page File Usage: " + kb(counters->peakPageFileUsage) + "\r\r"
        + "Font Count: " + std::to_string(d->report->Fonts.size()) + "\r"
        + "Object Count: " + std::to_string(d->report->totalObjectCount());
    d->ui->showMessage("Orv Report Engine", text, TUiServices::Icon::Information, TUiServices::Buttons::Ok);
}

int32_t TReportEngine::get_LastError() { return d->lastError; }
std::string TReportEngine::get_LastErrorMessage() { return d->lastErrorMessage; }
bool TReportEngine::get_ProcessInBackground() { return d->report->processInBackground(); }

void TReportEngine::put_ProcessInBackground(bool value)
{
    runTrapped([&] { d->report->setProcessInBackground(value); });
}

int32_t TReportEngine::get_nRedraws() { return d->report->RedrawCount; }
bool TReportEngine::get_InDesignMode() { return d->designMode; }

int32_t TReportEngine::get_ParentWindow()
{
    QWidget* parent = d->window ? d->window->parentWidget() : nullptr;
    // 0 means there is no attached window or the window has no parent.
    return parent ? static_cast<int32_t>(parent->effectiveWinId()) : 0;
}

// Gives the attached window's own native id, or 0 without one; put_nHDC accepts any value and
// ignores it.
int32_t TReportEngine::get_nHDC() { return d->window ? static_cast<int32_t>(d->window->effectiveWinId()) : 0; }
void TReportEngine::put_nHDC(int32_t) {}
int32_t TReportEngine::get_GDIPlusEnabled() { return d->report->GdiPlusAvailable ? 1 : 0; }
int32_t TReportEngine::get_GDIPlusTextRenderingHint() { return d->report->TextRenderingHint; }

void TReportEngine::put_GDIPlusTextRenderingHint(int32_t value)
{
    // Values outside 0 to 5 are ignored, leaving the previous hint in place.
    if (value >= 0 && value <= 5)
        d->report->TextRenderingHint = value;
}

bool TReportEngine::get_ShowTips() { return d->showTips; }

void TReportEngine::put_ShowTips(bool value)
{
    d->showTips = value;
    // Turning tips on destroys the filter, and destroying it removes it from the application.
    // Turning them off installs at most one filter, keeps an existing one, and does nothing when
    // no application exists.
    if (value) {
        d->tooltipFilter.reset();
    } else if (!d->tooltipFilter && QCoreApplication::instance()) {
        d->tooltipFilter = std::make_unique<TooltipSuppressor>();
        QCoreApplication::instance()->installEventFilter(d->tooltipFilter.get());
    }
}

void TReportEngine::SetAll(const Variant& cProperty, const Variant& Value, const Variant&, int32_t nStartRange,
                     int32_t nEndRange)
{
    // Page numbers are 1-based, and 0 leaves that end open. Reversed bounds are swapped and then
    // clamped to the existing pages. With 10 pages, start 12 and end 3 give indices 11 and 2,
    // which are swapped to 2..11 and clamped to 2..9, that is pages 3 to 10. With no pages, last
    // is -1 and the loop does not run.
    runTrapped([&] {
        const int32_t count = d->report->pageCount();
        int32_t first = nStartRange == 0 ? 0 : nStartRange - 1;
        int32_t last = nEndRange == 0 ? count - 1 : nEndRange - 1;
        if (last < first)
            std::swap(first, last);
        first = std::max(first, 0);
        last = std::min(last, count - 1);

        // Property names are compared in ASCII upper case, so any letter case matches; an unknown
        // name changes nothing. The font name and style values are stored upper-cased.
        const std::string name = asciiUpper(cProperty.toString());
        for (int32_t index = first; index <= last; ++index) {
            TPageObject& target = d->report->page(index + 1);
            if (name == "PAPERBIN")
                target.PaperBin = Value.toInt32();
            else if (name == "MEDIATYPE")
                target.MediaType = Value.toInt32();
            else if (name == "WATERMARKTEXT")
                target.WaterMark.edit().Text = Value.toString();
            else if (name == "WATERMARKROTATIONANGLE")
                target.WaterMark.edit().RotationAngle = Value.toInt32();
            else if (name == "WATERMARKFONTSIZE")
                target.WaterMark.edit().FontSize = Value.toInt32();
            else if (name == "WATERMARKFORECOLOR")
                target.WaterMark.edit().ForeColor = static_cast<Colour>(Value.toInt32());
            else if (name == "WATERMARKFONTNAME")
                target.WaterMark.edit().FontName = asciiUpper(Value.toString());
            else if (name == "WATERMARKFONTSTYLE")
                target.WaterMark.edit().FontStyle = asciiUpper(Value.toString());
        }
        // Called once after the loop, even when no page was in range or the name matched nothing.
        d->report->contentChanged();
    });
}

// Reserved operations: accepted, no effect.
void TReportEngine::ReturnValue(int32_t) {}

// --- current text settings ----------------------------------------------------------

Variant TReportEngine::get_TextFontName() { return Variant(d->report->DefaultFontName); }

void TReportEngine::put_TextFontName(const Variant& value)
{
    // The conversion to text happens inside runTrapped, like the other calls here that can throw.
    runTrapped([&] { d->report->DefaultFontName = value.toString(); });
}

int32_t TReportEngine::get_TextFontSize() { return d->report->DefaultFontSize; }
// The size is stored in a 16-bit field.
void TReportEngine::put_TextFontSize(int32_t value) { d->report->DefaultFontSize = static_cast<int16_t>(value); }

// Reading the style gives nothing back: the value only steers later calls.
Variant TReportEngine::get_cFontStyle() { return Variant(); }

void TReportEngine::put_cFontStyle(const Variant& value)
{
    runTrapped([&] { d->report->DefaultFontStyle = value.toString(); });
}

int32_t TReportEngine::get_TextFontForeColor() { return static_cast<int32_t>(d->report->DefaultForeColor); }
void TReportEngine::put_TextFontForeColor(int32_t value) { d->report->DefaultForeColor = static_cast<Colour>(value); }
int32_t TReportEngine::get_TextFontBackColor() { return static_cast<int32_t>(d->report->DefaultBackColor); }
void TReportEngine::put_TextFontBackColor(int32_t value) { d->report->DefaultBackColor = static_cast<Colour>(value); }

} // namespace orv
