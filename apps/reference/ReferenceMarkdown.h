#pragma once

// docs/reference.md: every operation of the dispatch table by family, in
// table order, and every code family the operations take.

#include "control/CodeTables.h"

#include <orvreport/Dispatch.h>

#include <string>
#include <vector>

namespace orv::reference {

std::string referenceMarkdown(const std::vector<DispatchEntry>& entries, const std::vector<TCodeFamily>& families);

} // namespace orv::reference
