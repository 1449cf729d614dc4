#include "control/ReportEngine.h"

#include "control/Version.h"
#include "platform/AsciiText.h"
#include "platform/ProcessInfo.h"
#include "platform/QtUiServices.h"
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
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(value);
    return static_cast<double>(value);
}

Colour colourOf(const QColor& c)
{
    return static_cast<Colour>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QColor qColourOf(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Cursor numbers as hosts know them (0 default, -2 arrow ...).
Qt::CursorShape cursorShapeOf(int16_t cursor)
{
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
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

// A process without a Qt application gets one on the offscreen platform,
// made on the first engine's thread and kept until the process ends.
void ensureApplication()
{
    QCoreApplication* existing = QCoreApplication::instance();
    if (!existing) {
        static int argc = 3;
        static char name[] = "orvreport", option[] = "-platform", platform[] = "offscreen";
        static char* argv[] = {name, option, platform, nullptr};
        static QApplication application(argc, argv);
        return;
    }
    if (!qobject_cast<QApplication*>(existing))
        throw EngineError(E_UNEXPECTED, "orv::TReportEngine needs a QApplication, or no Qt application at all; "
                                        "this process created a "
                                            + std::string(existing->metaObject()->className()));
}

// Hands every event to the engine's signals.
class TSignalSink : public IOrvReportEngineEvents {
public:
    explicit TSignalSink(TReportEngine& engine) : m_engine(engine) {}

    void OnActivate() override { emit m_engine.activated(); }
    void OnClick() override { emit m_engine.clicked(); }
    void OnCreate() override { emit m_engine.created(); }
    void OnFieldExpression(int32_t nIndex, const std::string& cExpression) override
    {
        emit m_engine.fieldExpression(nIndex, QString::fromStdString(cExpression));
    }
    void OnDblClick() override { emit m_engine.doubleClicked(); }
    void OnDestroy() override { emit m_engine.aboutToBeDestroyed(); }
    void OnDeactivate() override { emit m_engine.deactivated(); }
    void BeforePagePrint(int32_t nPageNumber) override { emit m_engine.beforePagePrint(nPageNumber); }
    void AfterPagePrint() override { emit m_engine.afterPagePrint(); }
    void OnPrintWhenExpression(int32_t nIndex, const std::string& cExpression) override
    {
        emit m_engine.printWhenExpression(nIndex, QString::fromStdString(cExpression));
    }
    void OnKeyPress(int16_t& Key) override { emit m_engine.keyPressed(Key); }
    void OnPageClick(int32_t nPageNumber, float nXPos, float nYPos) override
    {
        emit m_engine.pageClicked(nPageNumber, nXPos, nYPos);
    }
    void OnExitButtonClick() override { emit m_engine.exitButtonClicked(); }
    void OnPaint() override { emit m_engine.painted(); }
    void OnObjectClick(int32_t nPageNumber, float nXPos, float nYPos, int32_t nObjectType, const std::string& cValue,
                       const std::string& cUser, const std::string& cComment, const std::string& cURL) override
    {
        emit m_engine.objectClicked(nPageNumber, nXPos, nYPos, nObjectType, QString::fromStdString(cValue),
                                    QString::fromStdString(cUser), QString::fromStdString(cComment),
                                    QString::fromStdString(cURL));
    }
    void OnToolbarButtonClick(const std::string& cButtonName) override
    {
        emit m_engine.toolbarButtonClicked(QString::fromStdString(cButtonName));
    }

private:
    TReportEngine& m_engine;
};

} // namespace

TReportEngine::TReportEngine()
    : TReportEngine(Options{})
{
}

TReportEngine::TReportEngine(const Options& options)
    : m_designMode((ensureApplication(), options.designMode))
{
    if (options.ui) {
        m_ui = options.ui;
    } else {
        m_ownedUi = std::make_unique<TQtUiServices>();
        m_ui = m_ownedUi.get();
    }
    m_report = std::make_unique<TReport>(static_cast<IReportObserver*>(this));
    m_report->VersionText = kVersionText;
    m_report->GdiPlusAvailable = true;
    initPrinting();
    m_signalSink = std::make_unique<TSignalSink>(*this);
    Advise(m_signalSink.get());
    if (options.sink)
        Advise(options.sink);
    fireEvent([](IOrvReportEngineEvents& sink) { sink.OnCreate(); });
}

TReportEngine::~TReportEngine()
{
    m_tooltipFilter.reset();
    // Frees the pages and deletes the report's temporary files.
    m_report.reset();
    fireEvent([](IOrvReportEngineEvents& sink) { sink.OnDestroy(); });
}

void TReportEngine::attachView(TEngineView& view, QWidget& window)
{
    m_headlessView.applyTo(view);
    m_view = &view;
    m_window = &window;
    // The engine's own dialogs open over the window; a host's stay its own.
    if (m_ownedUi) {
        m_ownedUi = std::make_unique<TQtUiServices>(&window);
        m_ui = m_ownedUi.get();
    }
    refreshPrinterList();
    view.setControlShown("cboPrinters", m_displayPrinterList);
    view.setControlShown("cmdSaveToPDF", m_displayPdfButton);
    view.setControlShown("cmdSaveAsImage", m_displaySaveAsImageButton);
    view.setControlShown("cmdPrintReport", m_displayPrintButton);
}

void TReportEngine::detachView()
{
    m_view = &m_headlessView;
    m_window = nullptr;
    if (m_ownedUi) {
        m_ownedUi = std::make_unique<TQtUiServices>();
        m_ui = m_ownedUi.get();
    }
}

uint32_t TReportEngine::Advise(IOrvReportEngineEvents* sink)
{
    return runTrapped([&] {
        if (!sink)
            throw std::invalid_argument("Advise: no event sink given");
        const uint32_t cookie = m_nextCookie++;
        m_sinks[cookie] = sink;
        return cookie;
    });
}

void TReportEngine::Unadvise(uint32_t cookie)
{
    runTrapped([&] {
        if (m_sinks.erase(cookie) == 0)
            throw std::invalid_argument("Unadvise: no connection has cookie " + std::to_string(cookie));
    });
}

// --- IReportObserver ---------------------------------------------------------

void TReportEngine::reportLayoutChanged()
{
    m_view->relayout();
    emit layoutRequested();
}

void TReportEngine::reportContentChanged()
{
    m_view->repaintPage();
    emit repaintRequested();
}

void TReportEngine::reportNavigationChanged()
{
    m_view->followNavigation();
    emit navigationRequested();
}

void TReportEngine::reportBackgroundChanged(bool on)
{
    m_view->setBackgroundProcessing(on);
    emit backgroundProcessingSwitched(on);
}

// --- the form container ------------------------------------------------------------

// The form properties act on the window that shows the engine; without
// one they are kept.
bool TReportEngine::get_Visible() { return m_window ? m_window->isVisible() : m_form.visible; }

void TReportEngine::put_Visible(bool value)
{
    m_form.visible = value;
    if (m_window)
        m_window->setVisible(value);
}

std::string TReportEngine::get_Caption()
{
    return m_window ? m_window->windowTitle().toStdString() : m_form.caption;
}

void TReportEngine::put_Caption(const std::string& value)
{
    m_form.caption = value;
    if (m_window)
        m_window->setWindowTitle(QString::fromStdString(value));
}

int32_t TReportEngine::get_Color()
{
    return m_window ? static_cast<int32_t>(colourOf(m_window->palette().color(QPalette::Window))) : m_form.colour;
}

void TReportEngine::put_Color(int32_t value)
{
    m_form.colour = value;
    if (!m_window)
        return;
    QPalette colours = m_window->palette();
    colours.setColor(QPalette::Window, qColourOf(value));
    m_window->setPalette(colours);
    m_window->setAutoFillBackground(true);
}

int32_t TReportEngine::get_PixelsPerInch()
{
    return m_window ? m_window->logicalDpiY() : static_cast<int32_t>(screenPixelsPerInch());
}
void TReportEngine::put_PixelsPerInch(int32_t) {}
bool TReportEngine::get_Active() { return m_window && m_window->isActiveWindow(); }

void TReportEngine::put_Active(bool value)
{
    if (value && m_window)
        m_window->activateWindow();
}

bool TReportEngine::get_DropTarget() { return m_window ? m_window->acceptDrops() : m_form.acceptDrops; }

void TReportEngine::put_DropTarget(bool value)
{
    m_form.acceptDrops = value;
    if (m_window)
        m_window->setAcceptDrops(value);
}

int32_t TReportEngine::get_VisibleDockClientCount() { return 0; }
void TReportEngine::put_VisibleDockClientCount(int32_t) {}
bool TReportEngine::get_Enabled() { return m_window ? m_window->isEnabled() : m_form.enabled; }

void TReportEngine::put_Enabled(bool value)
{
    m_form.enabled = value;
    if (m_window)
        m_window->setEnabled(value);
}

int16_t TReportEngine::get_Cursor() { return m_cursor; }

void TReportEngine::put_Cursor(int16_t value)
{
    m_cursor = value;
    if (m_window)
        m_window->setCursor(cursorShapeOf(value));
}

// --- report-wide information and settings --------------------------------------------

void TReportEngine::AboutBox()
{
    runTrapped([&] {
        m_ui->showMessage("About Orv Report Engine", "Version: " + m_report->VersionText,
                          TUiServices::Icon::Information, TUiServices::Buttons::Ok);
    });
}

std::string TReportEngine::get_Version()
{
    return m_report->VersionText;
}

Variant TReportEngine::ReportInfo(int32_t nParameter)
{
    return runTrapped([&]() -> Variant {
        switch (nParameter) {
        case 0:
            return m_report->pageCount();
        case 1:
            return m_report->totalObjectCount();
        case 2:
            return static_cast<int32_t>(m_report->Fonts.size());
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
        + "Font Count: " + std::to_string(m_report->Fonts.size()) + "\r"
        + "Object Count: " + std::to_string(m_report->totalObjectCount());
    m_ui->showMessage("Orv Report Engine", text, TUiServices::Icon::Information, TUiServices::Buttons::Ok);
}

int32_t TReportEngine::get_LastError() { return m_lastError; }
std::string TReportEngine::get_LastErrorMessage() { return m_lastErrorMessage; }
int32_t TReportEngine::get_nLastError() { return 0; }
void TReportEngine::put_nLastError(int32_t) {}
bool TReportEngine::get_ProcessInBackground() { return m_report->processInBackground(); }

void TReportEngine::put_ProcessInBackground(bool value)
{
    runTrapped([&] { m_report->setProcessInBackground(value); });
}

int32_t TReportEngine::get_nRedraws() { return m_report->RedrawCount; }
bool TReportEngine::get_InDesignMode() { return m_designMode; }

int32_t TReportEngine::get_ParentWindow()
{
    QWidget* parent = m_window ? m_window->parentWidget() : nullptr;
    return parent ? static_cast<int32_t>(parent->effectiveWinId()) : 0;
}

int32_t TReportEngine::get_nHDC() { return m_window ? static_cast<int32_t>(m_window->effectiveWinId()) : 0; }
void TReportEngine::put_nHDC(int32_t) {}
int32_t TReportEngine::get_GDIPlusEnabled() { return m_report->GdiPlusAvailable ? 1 : 0; }
int32_t TReportEngine::get_GDIPlusTextRenderingHint() { return m_report->TextRenderingHint; }

void TReportEngine::put_GDIPlusTextRenderingHint(int32_t value)
{
    if (value >= 0 && value <= 5)
        m_report->TextRenderingHint = value;
}

bool TReportEngine::get_ShowTips() { return m_showTips; }

void TReportEngine::put_ShowTips(bool value)
{
    m_showTips = value;
    if (value) {
        m_tooltipFilter.reset();
    } else if (!m_tooltipFilter && QCoreApplication::instance()) {
        m_tooltipFilter = std::make_unique<TooltipSuppressor>();
        QCoreApplication::instance()->installEventFilter(m_tooltipFilter.get());
    }
}

void TReportEngine::SetAll(const Variant& cProperty, const Variant& Value, const Variant&, int32_t nStartRange,
                     int32_t nEndRange)
{
    runTrapped([&] {
        const int32_t count = m_report->pageCount();
        int32_t first = nStartRange == 0 ? 0 : nStartRange - 1;
        int32_t last = nEndRange == 0 ? count - 1 : nEndRange - 1;
        if (last < first)
            std::swap(first, last);
        first = std::max(first, 0);
        last = std::min(last, count - 1);

        const std::string name = asciiUpper(cProperty.toString());
        for (int32_t index = first; index <= last; ++index) {
            TPageObject& target = m_report->page(index + 1);
            TWaterMarkObject& mark = target.WaterMark;
            if (name == "PAPERBIN")
                target.PaperBin = Value.toInt32();
            else if (name == "MEDIATYPE")
                target.MediaType = Value.toInt32();
            else if (name == "WATERMARKTEXT")
                mark.Text = Value.toString();
            else if (name == "WATERMARKROTATIONANGLE")
                mark.RotationAngle = Value.toInt32();
            else if (name == "WATERMARKFONTSIZE")
                mark.FontSize = Value.toInt32();
            else if (name == "WATERMARKFORECOLOR")
                mark.ForeColor = static_cast<Colour>(Value.toInt32());
            else if (name == "WATERMARKFONTNAME")
                mark.FontName = asciiUpper(Value.toString());
            else if (name == "WATERMARKFONTSTYLE")
                mark.FontStyle = asciiUpper(Value.toString());
        }
        m_report->contentChanged();
    });
}

// Reserved operations: accepted, no effect.
void TReportEngine::ReturnValue(int32_t) {}
bool TReportEngine::get_DoubleBuffer() { return false; }
void TReportEngine::put_DoubleBuffer(bool) {}
int32_t TReportEngine::get_PrintScale() { return 0; }
void TReportEngine::put_PrintScale(int32_t) {}

// --- current text settings ----------------------------------------------------------

Variant TReportEngine::get_TextFontName() { return Variant(m_report->DefaultFontName); }

void TReportEngine::put_TextFontName(const Variant& value)
{
    runTrapped([&] { m_report->DefaultFontName = value.toString(); });
}

int32_t TReportEngine::get_TextFontSize() { return m_report->DefaultFontSize; }
void TReportEngine::put_TextFontSize(int32_t value) { m_report->DefaultFontSize = static_cast<int16_t>(value); }

// Reading the style gives nothing back: the value only steers later calls.
Variant TReportEngine::get_cFontStyle() { return Variant(); }

void TReportEngine::put_cFontStyle(const Variant& value)
{
    runTrapped([&] { m_report->DefaultFontStyle = value.toString(); });
}

int32_t TReportEngine::get_TextFontForeColor() { return static_cast<int32_t>(m_report->DefaultForeColor); }
void TReportEngine::put_TextFontForeColor(int32_t value) { m_report->DefaultForeColor = static_cast<Colour>(value); }
int32_t TReportEngine::get_TextFontBackColor() { return static_cast<int32_t>(m_report->DefaultBackColor); }
void TReportEngine::put_TextFontBackColor(int32_t value) { m_report->DefaultBackColor = static_cast<Colour>(value); }
int32_t TReportEngine::get_TextFontStyle() { return 0; }
void TReportEngine::put_TextFontStyle(int32_t) {}

} // namespace orv
