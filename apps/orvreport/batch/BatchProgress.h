#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>

namespace orv::batch {

// The progress line of a run on a terminal: "done/total, documents a
// second, time left", redrawn in place a few times a second.
class TBatchProgress {
public:
    TBatchProgress(size_t total, std::ostream& terminal, bool shown);

    void update(size_t done);
    // Clears the line; gives the seconds since the start.
    double finish();

private:
    double seconds() const;

    size_t m_total;
    std::ostream& m_terminal;
    bool m_shown;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    double m_drawnAt = -1;
};

} // namespace orv::batch
