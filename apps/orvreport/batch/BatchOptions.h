#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::batch {

// What `orvreport batch` is asked to do, read from its command line.
struct TBatchOptions {
    std::string script;   // the report script run once a row
    std::string function; // MODULE:NAME, a Python function (engine, row) instead of a script
    std::string data;     // CSV or JSON Lines file, "-" for standard input
    std::string db;       // sqlite:PATH or postgresql://USER@HOST:PORT/DB
    std::string query;    // the SQL whose rows feed the run
    std::string out;      // the folder the documents go to
    std::string nameColumn; // empty: the first column
    std::string format = "pdf"; // pdf, png or tiff
    unsigned workers = 0;       // 0: one a core
    uint64_t maxDocs = 0;       // documents a worker makes before it is replaced; 0: no limit
    uint64_t maxMemoryMb = 0;   // resident size that gets a worker replaced; 0: no limit
    bool force = false;         // make documents whose file exists again
    // Columns whose text is a number (any case of the name): "long" or "double".
    std::map<std::string, std::string> types;
    std::string broker; // redis://HOST:PORT/DB: rows go to a Celery cluster
    unsigned chunk = 50; // rows a Celery task
};

// Reads the options given as (name, value) pairs and the operands; a fault
// is the message naming what is wrong.
std::optional<std::string> readBatchOptions(TBatchOptions& options,
                                            const std::vector<std::pair<std::string, std::string>>& given,
                                            const std::vector<std::string>& operands);

// The file extension of a format: ".pdf", ".png", ".tif".
std::string formatExtension(const std::string& format);

} // namespace orv::batch
