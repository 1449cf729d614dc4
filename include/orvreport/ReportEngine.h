#pragma once

// The report engine without a widget (orv::TReportEngine), for console
// programs, servers and batch workers; see OrvReportEngine.h for its
// operations.
#include "control/ReportEngine.h"
