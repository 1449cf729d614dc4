#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::batch {

// What the run takes from a worker's answer line, {"row": N, "file": ...,
// "rss": KB} or {"row": N, "error": "...", "rss": KB}: the object's members
// are scanned for these few rather than each answer built into Qt's JSON
// document (the run's process did that thousands of times a second); an
// error's text, seldom there, is read through Qt's parser.
struct TWorkerAnswer {
    int64_t row = -1; // -1: the line is no answer (not a JSON object, no whole row number)
    int64_t rssKb = 0;
    std::optional<std::string> error;

    static TWorkerAnswer read(std::string_view line);
};

} // namespace orv::batch
