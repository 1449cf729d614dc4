// The properties that only store a setting, each reading and writing the
// field its row of Operations.def names, and the reserved ones, which read
// an empty value and ignore what is written: rows are their whole bodies.

#include "control/EnginePrivate.h"

namespace orv {

#define ORV_SETTING(T, Name, Id, Field, Doc) \
    T TReportEngine::get_##Name() { return Field; } \
    void TReportEngine::put_##Name(In<T> value) { Field = value; }
#define ORV_RESERVED(T, Name, Id, Doc) \
    T TReportEngine::get_##Name() { return T{}; } \
    void TReportEngine::put_##Name(In<T>) {}
#include "control/Operations.def"

} // namespace orv
