#pragma once

#include "control/OperationMacros.h"
#include "control/Variant.h"

#include <cstdint>
#include <string>

namespace orv {

class IOrvReportEngineEvents;

// The control's programmable interface, typed form. Methods carry their own
// names, properties are get_Name()/put_Name(value), optional arguments have
// C++ defaults, and every failure is thrown as EngineError. The same
// operations are reachable by name through TDispatchTable.
//
// Threads: one control per thread. A control is created, used and destroyed
// on the thread that runs its Qt event loop (its dialogs, progress windows
// and printing run that loop); it is never called from another thread.
// Controls on different threads are independent; the font cache they share
// is safe to use from all of them.
class IOrvReportEngine {
public:
    virtual ~IOrvReportEngine() = default;

    // --- events ---------------------------------------------------------------
    // Connects an event sink; the cookie disconnects it again.
    virtual uint32_t Advise(IOrvReportEngineEvents* sink) = 0;
    virtual void Unadvise(uint32_t cookie) = 0;

    // The operations, declared by the rows of Operations.def.
#define ORV_METHOD ORV_INTERFACE_METHOD
#define ORV_WRITEBACK ORV_INTERFACE_WRITEBACK
#define ORV_READONLY ORV_INTERFACE_READONLY
#define ORV_PROPERTY_AS ORV_INTERFACE_PROPERTY_AS
#include "control/Operations.def"
};

} // namespace orv
