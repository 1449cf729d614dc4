/*
 * Wraps one TReportEngine for Python and ties the wrapper to the thread that created it, starting
 * the process's QApplication when the first engine is made. Every engine call runs through
 * asOneCall, which counts nesting so that an error raised by a Python event handler during a call
 * is held and re-raised only when the outermost call returns. Without a window the engine gets
 * scripted dialog services; with one, show creates a TORVREP view on first use. Destruction on the
 * owning thread closes at once; on any other thread the parts are moved into a shared holder and
 * their deletion is queued to the engine's thread.
 */
#include "PyEngine.h"

#include <orvreport/ReportEngine.h>
#include <orvreport/TORVREP.h>
#include "document/Report.h"
#include "export/PageImageExport.h"
#include "platform/ScriptedUiServices.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QThread>

#include <cstdlib>

namespace py = pybind11;

namespace orv::python {

namespace {

bool hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

bool headlessPlatform()
{
    const QString platform = QGuiApplication::platformName();
    // Only these two platforms count as headless; show(true) refuses to wait on them.
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The name Python gives the calling thread ("MainThread", "Thread-1 (work)").
std::string currentThreadName()
{
    return py::module_::import("threading").attr("current_thread")().attr("name").cast<std::string>();
}

bool onMainThread()
{
    py::object threading = py::module_::import("threading");
    // Thread objects are compared by identity with `is`, not by name.
    return threading.attr("current_thread")().is(threading.attr("main_thread")());
}

} // namespace

void ensureQtApplication()
{
    // An existing application must be a widget application on this thread; returning here keeps a
    // second one from being created.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(app))
            throw std::runtime_error("orvreport: this process runs Qt without widgets (a QCoreApplication); "
                                     "the engine needs a QApplication");
        if (app->thread() != QThread::currentThread())
            throw std::runtime_error("orvreport: an Engine cannot be created on thread '" + currentThreadName()
                                     + "': Qt runs on another thread of this process, and engines are created "
                                       "and used there; hand the work to that thread instead");
        return;
    }
    // Qt stays on the thread that starts it for the life of the process: a
    // worker thread that started it would leave every later engine, the main
    // thread's too, without a thread to run on once it ended.
    if (!onMainThread())
        throw std::runtime_error("orvreport: the first Engine must be created on the main thread, where Qt is "
                                 "then started (this is thread '" + currentThreadName()
                                 + "'); create engines on the main thread and hand them the work");
    // The offscreen platform is chosen only when neither display variable is set and the user has
    // not named a platform.
    if (!hasDisplay() && !std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps argc and argv for the life of the application; the application
    // itself lives as long as the process, since engines may outlive any owner.
    static int argc = 1;
    static char name[] = "orvreport";
    static char* argv[] = {name, nullptr};
    // The application is deliberately never deleted here, matching the static argc and argv it
    // keeps.
    new QApplication(argc, argv);
}

// The owner thread and its name are recorded before ensureQtApplication, whose exceptions abort
// construction.
TPythonEngine::TPythonEngine(bool window)
    : m_owner(std::this_thread::get_id())
    , m_ownerName(currentThreadName())
    , m_window(window)
{
    ensureQtApplication();
    // Engines dropped on other threads are deleted here, on Qt's thread.
    QCoreApplication::sendPostedEvents();
    // Handler errors go to keepHandlerError, which keeps them only while an engine call is
    // running.
    m_events = std::make_unique<TPythonEventSink>([this](py::error_already_set& e) { return keepHandlerError(e); });
    TReportEngine::Options options;
    // The UI services and the sink are made before the engine because options holds raw pointers
    // to them.
    if (!window) {
        m_ui = std::make_unique<TScriptedUiServices>();
        options.ui = m_ui.get();
    }
    options.sink = m_events.get();
    m_engine = std::make_unique<TReportEngine>(options);
    // show(false) creates the view and returns after one round of event processing.
    if (window)
        show(false);
}

TPythonEngine::~TPythonEngine()
{
    if (std::this_thread::get_id() == m_owner) {
        close();
        return;
    }
    // The last reference went away on another thread: the engine and its
    // window may only be destroyed on their own thread, so the deletion is
    // posted there.
    struct Remains {
        std::unique_ptr<TScriptedUiServices> ui;
        std::unique_ptr<TPythonEventSink> events;
        std::unique_ptr<TReportEngine> engine;
        std::unique_ptr<TORVREP> view;
    };
    auto remains = std::make_shared<Remains>(
        Remains{std::move(m_ui), std::move(m_events), std::move(m_engine), std::move(m_view)});
    if (remains->engine) {
        // Using the engine as context queues the lambda to the thread that engine belongs to; if
        // the engine was already closed, remains is freed here instead.
        QObject* context = remains->engine.get();
        QMetaObject::invokeMethod(
            context,
            [remains] {
                remains->view.reset();
                remains->engine.reset();
            },
            Qt::QueuedConnection);
    }
}

void TPythonEngine::checkThread() const
{
    if (std::this_thread::get_id() != m_owner)
        throw std::runtime_error("orvreport: an Engine can only be used on the thread that created it (the thread "
                                 "running Qt, here '" + m_ownerName + "'), and thread '" + currentThreadName()
                                 + "' called it; create one engine per task on that thread instead of sharing it");
}

void TPythonEngine::checkUsable() const
{
    checkThread();
    if (!m_engine)
        throw std::runtime_error("orvreport: this Engine has been closed");
}

bool TPythonEngine::keepHandlerError(py::error_already_set& error)
{
    // Outside any engine call it returns false and the error stays with the sink.
    if (m_callDepth == 0)
        return false;
    // Only the first handler error of a call is kept; later ones are dropped.
    if (!m_handlerError)
        m_handlerError.emplace(std::move(error));
    return true;
}

template <class Body>
auto TPythonEngine::asOneCall(Body&& body)
{
    // The check runs before the depth changes, so a refused call leaves the counter untouched.
    checkUsable();
    ++m_callDepth;
    // optional lets body return a type without a default constructor.
    std::optional<decltype(body())> result;
    try {
        result.emplace(body());
    } catch (...) {
        // The call's own failure is what the caller hears about.
        if (--m_callDepth == 0)
            m_handlerError.reset();
        throw;
    }
    // Nested calls leave a held error for the outermost call, which raises it after a successful
    // body.
    if (--m_callDepth == 0 && m_handlerError) {
        py::error_already_set error = std::move(*m_handlerError);
        m_handlerError.reset();
        throw std::move(error);
    }
    return std::move(*result);
}

Variant TPythonEngine::invoke(const DispatchEntry& entry, std::vector<Variant>& args)
{
    return asOneCall([&] { return TDispatchTable::instance().invoke(*m_engine, entry.dispId, entry.kind, args); });
}

std::vector<Variant> TPythonEngine::fire(const std::string& event, std::vector<Variant> args)
{
    return asOneCall([&] {
        // args is passed by reference, so changes the handlers make are what fire returns.
        m_events->onEvent(event.c_str(), 0, args);
        return args;
    });
}

py::bytes TPythonEngine::pagePng(int32_t pageNumber, double pixelsPerInch)
{
    return asOneCall([&] {
        // Pages count from 1: with three pages, 0 and 4 raise IndexError.
        if (pageNumber < 1 || pageNumber > m_engine->report().pageCount())
            throw py::index_error("orvreport: the report has no page " + std::to_string(pageNumber));
        // Written as !(> 0) so NaN is rejected as well as zero and negatives.
        if (!(pixelsPerInch > 0))
            throw py::value_error("orvreport: a resolution must be above 0 pixels per inch");
        const QImage image = pageImageAtResolution(m_engine->report(), pageNumber, pixelsPerInch);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            throw std::runtime_error("orvreport: page " + std::to_string(pageNumber) + " could not be encoded as PNG");
        // The encoded bytes are copied into a Python bytes object before png goes out of scope.
        return py::bytes(png.constData(), static_cast<size_t>(png.size()));
    });
}

void TPythonEngine::show(bool wait)
{
    checkUsable();
    // Only waiting needs a display; show(false) still works offscreen.
    if (wait && headlessPlatform())
        throw std::runtime_error("orvreport: there is no display to show the engine on (set DISPLAY or "
                                 "WAYLAND_DISPLAY)");
    if (!m_view) {
        m_view = std::make_unique<TORVREP>(*m_engine);
        // openAsDocument runs once, together with the view's creation.
        m_engine->openAsDocument();
    }
    m_view->show();
    m_view->raise();
    QCoreApplication::processEvents();
    if (!wait)
        return;
    // The GIL is released so other Python threads run while the loop waits for the user to hide
    // the view.
    py::gil_scoped_release unlocked;
    while (m_view->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TPythonEngine::close()
{
    checkThread();
    // OnDestroy reaches the handlers while the engine goes.
    m_view.reset();
    m_engine.reset();
    m_events.reset();
    m_ui.reset();
}

} // namespace orv::python
