// The properties that only store a setting: each reads and writes the field
// its row of Operations.def names, so they need no bodies of their own.

#include "control/EnginePrivate.h"

namespace orv {

#define ORV_SETTING(T, Name, Id, Field, Doc) \
    T TReportEngine::get_##Name() { return Field; } \
    void TReportEngine::put_##Name(In<T> value) { Field = value; }
#include "control/Operations.def"

} // namespace orv
