/*
 * Builds the control widget around an engine, either one it owns or one it borrows, and forwards
 * every interface operation and event to it. Each constructor ends in showEngine. That call puts
 * the preview in a margin-free column, attaches it to the engine and connects the engine's signals
 * to the widget's signals of the same names. The destructor detaches the view before deleting the
 * preview.
 */
#include "control/TORVREP.h"

#include "viewer/Preview.h"

#include <QVBoxLayout>

namespace orv {

TORVREP::TORVREP(QWidget* parent)
    : TORVREP(parent, Options{})
{
}

// m_ownedEngine is declared before m_engine, so it is built first and m_engine can take its
// pointer.
TORVREP::TORVREP(QWidget* parent, const Options& options)
    : QWidget(parent)
    , m_ownedEngine(std::make_unique<TReportEngine>(options))
    , m_engine(m_ownedEngine.get())
{
    showEngine();
}

// m_ownedEngine stays null here, so destroying the control leaves the caller's engine alive.
TORVREP::TORVREP(TReportEngine& engine, QWidget* parent)
    : QWidget(parent)
    , m_engine(&engine)
{
    showEngine();
}

TORVREP::~TORVREP()
{
    // The preview goes before the engine stops pointing at it.
    m_engine->detachView();
    delete m_preview;
}

void TORVREP::showEngine()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The preview reads the engine's report and texts and sends its buttons and mouse events to
    // the engine's viewer actions. These references are why the view must be detached before
    // either side goes.
    m_preview = new TPreview(m_engine->report(), m_engine->interfaceTexts(), m_engine->viewerActions(), this);
    column->addWidget(m_preview);
    m_engine->attachView(*m_preview, *this);

    const TReportEngine* engine = m_engine;
    connect(engine, &TReportEngine::layoutRequested, this, &TORVREP::layoutRequested);
    connect(engine, &TReportEngine::repaintRequested, this, &TORVREP::repaintRequested);
    connect(engine, &TReportEngine::navigationRequested, this, &TORVREP::navigationRequested);
    connect(engine, &TReportEngine::backgroundProcessingSwitched, this, &TORVREP::backgroundProcessingSwitched);
// Each event's signal on the engine is relayed to the control's signal of the same name. Qt hosts
// then hear an event from either object, and each one is delivered once per connection.
#define ORV_RELAY(SinkName, signalName, Id, ...) connect(engine, &TReportEngine::signalName, this, &TORVREP::signalName);
    ORV_ENGINE_EVENTS(ORV_RELAY)
#undef ORV_RELAY
}

// Cookies come from the engine, so a sink advised through the control can be unadvised through the
// engine, and the reverse.
uint32_t TORVREP::Advise(IOrvReportEngineEvents* sink) { return m_engine->Advise(sink); }
void TORVREP::Unadvise(uint32_t cookie) { m_engine->Unadvise(cookie); }

// Every operation goes to the engine as it was called.
#define ORV_METHOD(R, Name, Id, Doc, ...) \
    R TORVREP::Name(ORV_PARAMS(DEFINE, __VA_ARGS__)) { return m_engine->Name(ORV_PARAMS(ARGS, __VA_ARGS__)); }
#define ORV_READONLY(T, Name, Id, Doc) \
    T TORVREP::get_##Name() { return m_engine->get_##Name(); }
#define ORV_PROPERTY_AS(T, PutT, Name, Id, Doc)                  \
    T TORVREP::get_##Name() { return m_engine->get_##Name(); }  \
    void TORVREP::put_##Name(In<PutT> value) { m_engine->put_##Name(value); }
#include "control/Operations.def"

} // namespace orv
