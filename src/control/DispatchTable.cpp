// The dispatch table: one entry per way of invoking each operation of
// Operations.def, with its dispatch id, family, parameters and description.
// A property's read and write share one id.

#include "control/DispatchBinding.h"

namespace orv {

using namespace dispatch;

TDispatchTable::TDispatchTable()
{
    const char* family = "";
#define ORV_FAMILY(title) family = title;
#define ORV_METHOD(R, Name, Id, Doc, ...) \
    add(method<&IOrvReportEngine::Name>(#Name, Id, {ORV_PARAMS(DECL, __VA_ARGS__)}), family, Doc);
// The overload that writes the name back, not the one for temporaries.
#define ORV_WRITEBACK(R, Name, Id, Doc, ...)                                                                       \
    add(method<static_cast<R (IOrvReportEngine::*)(ORV_PARAMS(TYPES, __VA_ARGS__))>(&IOrvReportEngine::Name)>( \
            #Name, Id, {ORV_PARAMS(DECL, __VA_ARGS__)}),                                                           \
        family, Doc);
#define ORV_READONLY(T, Name, Id, Doc) add(getter<&IOrvReportEngine::get_##Name>(#Name, Id), family, Doc);
#define ORV_PROPERTY_AS(T, PutT, Name, Id, Doc)                          \
    add(getter<&IOrvReportEngine::get_##Name>(#Name, Id), family, Doc); \
    add(putter<&IOrvReportEngine::put_##Name>(#Name, Id), family, Doc);
#include "control/Operations.def"
}

} // namespace orv
