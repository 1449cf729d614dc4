/*
 * Draws a run's progress line on the terminal. `update` redraws at most once every 0.2 s, but
 * always for the final count, and `finish` clears the line and returns the elapsed seconds.
 */
#include "BatchProgress.h"

#include <cstdio>

namespace orv::batch {

TBatchProgress::TBatchProgress(size_t total, std::ostream& terminal, bool shown)
    : m_total(total), m_terminal(terminal), m_shown(shown)
{
}

double TBatchProgress::seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void TBatchProgress::update(size_t done)
{
    const double now = seconds();
    // Since `m_drawnAt` starts at -1, the first update always draws. Once `done` reaches `m_total`
    // the 0.2 s limit no longer applies, so the line ends on the full count.
    if (!m_shown || (now - m_drawnAt < 0.2 && done < m_total))
        return;
    m_drawnAt = now;
    const double rate = now > 0 ? double(done) / now : 0;
    // The time left is rounded to the nearest second. For example, 300 of 1000 done after 10 s
    // gives 30 documents/s and 700/30 ≈ 23 s left.
    const long left = rate > 0 ? long(double(m_total - done) / rate + 0.5) : 0;
    char line[128];
    std::snprintf(line, sizeof line, "\r%zu/%zu  %.1f documents/s  %ld:%02ld left\x1b[K", done, m_total, rate,
                  left / 60, left % 60);
    m_terminal << line << std::flush;
}

double TBatchProgress::finish()
{
    if (m_shown)
        m_terminal << "\r\x1b[K" << std::flush;
    return seconds();
}

} // namespace orv::batch
