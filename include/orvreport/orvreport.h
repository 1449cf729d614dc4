#pragma once

// Everything a host of the report engine needs: the engine and the control
// that shows it, their typed interface and its dispatch by name, the values
// they exchange, their failures and their events.
#include "control/Dispatch.h"
#include "control/EngineError.h"
#include "control/OrvReportEngine.h"
#include "control/OrvReportEngineEvents.h"
#include "control/ReportEngine.h"
#include "control/TORVREP.h"
#include "control/Variant.h"
#include "control/Version.h"
