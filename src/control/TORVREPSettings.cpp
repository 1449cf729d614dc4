// The properties that only store a setting: each reads and writes the field
// its row of Operations.def names, so they need no bodies of their own.

#include "control/TORVREP.h"

namespace orv {

#define ORV_SETTING(T, Name, Id, Field, Doc) \
    T TORVREP::get_##Name() { return Field; } \
    void TORVREP::put_##Name(In<T> value) { Field = value; }
#include "control/Operations.def"

} // namespace orv
