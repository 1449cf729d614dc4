#pragma once

#include "control/Events.h"
#include "control/OperationMacros.h"
#include "control/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The events the engine sends to its host. A sink overrides what it wants
// to hear; every event is delivered synchronously on the engine's thread.
// OnKeyPress's host may replace the key (its low 8 bits are used).
class IOrvReportEngineEvents {
public:
    virtual ~IOrvReportEngineEvents() = default;

    // One handler per event of Events.h, doing nothing unless overridden.
#define ORV_SINK_HANDLER(SinkName, signalName, Id, ...) virtual void SinkName(ORV_PARAMS(SINKTYPES, __VA_ARGS__)) {}
    ORV_ENGINE_EVENTS(ORV_SINK_HANDLER)
#undef ORV_SINK_HANDLER
};

// A sink that hears every event by name, dispatch id and arguments, for
// late-bound hosts such as the script host. Arguments passed by reference
// (OnKeyPress's Key) are written back from the vector.
class TLateBoundEventSink : public IOrvReportEngineEvents {
public:
    virtual void onEvent(const char* name, int32_t dispId, std::vector<Variant>& args) = 0;

    // The names onEvent hears, in dispatch id order.
    static const std::vector<std::string>& eventNames();

#define ORV_SINK_OVERRIDE(SinkName, signalName, Id, ...) void SinkName(ORV_PARAMS(SINKPARAMS, __VA_ARGS__)) override;
    ORV_ENGINE_EVENTS(ORV_SINK_OVERRIDE)
#undef ORV_SINK_OVERRIDE
};

} // namespace orv
