/*
 * Builds the late-bound sink's list of event names and its handler bodies from ORV_ENGINE_EVENTS,
 * so each event gets one name and one override. Each handler packs its arguments into variants,
 * calls onEvent, then copies back only KeyCode arguments.
 */
#include "control/OrvReportEngineEvents.h"

namespace orv {

const std::vector<std::string>& TLateBoundEventSink::eventNames()
{
    static const std::vector<std::string> names{
#define ORV_EVENT_NAME(SinkName, signalName, Id, ...) #SinkName,
        ORV_ENGINE_EVENTS(ORV_EVENT_NAME)
#undef ORV_EVENT_NAME
    };
    return names;
}

// Each handler hands its arguments on as variants and takes back the ones
// the host may replace.
#define ORV_LATE_BOUND_HANDLER(SinkName, signalName, Id, ...)                                    \
    void TLateBoundEventSink::SinkName(ORV_PARAMS(SINKPARAMS, __VA_ARGS__))                        \
    {                                                                                            \
        std::vector<Variant> args{ORV_PARAMS(VARIANTS, __VA_ARGS__)};                             \
        onEvent(#SinkName, Id, args);                                                            \
        __VA_OPT__([[maybe_unused]] size_t place = 0; ORV_EACH(ARGSBACK, __VA_ARGS__))                             \
    }
// The write-back walks the vector in argument order: OnKeyPress's Key sits at place 0, so it
// becomes args.at(0).toInt16(). Events without arguments skip the walk through __VA_OPT__.
ORV_ENGINE_EVENTS(ORV_LATE_BOUND_HANDLER)

} // namespace orv
