#pragma once

#include "BatchRows.h"

#include <string>

namespace orv::batch {

// The rows a query gives, through Qt SQL: `sqlite:PATH` (an existing file)
// or `postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE`. Column names
// become the variables; every value comes as its text (NULL as empty
// text), as a CSV file would give it, so that the same data gives the same
// documents whatever its source. A connection or query the database refuses
// throws TRowSourceError with the database's message, before any document
// is made.
TBatchRows readDatabaseRows(const std::string& url, const std::string& query);

} // namespace orv::batch
