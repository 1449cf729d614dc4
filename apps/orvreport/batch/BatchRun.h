#pragma once

#include "BatchOptions.h"
#include "BatchProgress.h"
#include "BatchRequests.h"
#include "BatchRows.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orv::batch {

class TWorkerProcess;

// `orvreport batch`: reads the rows, names their documents, skips those
// already made, hands the others to worker processes (a local pool, or a
// Celery cluster through the sender in the Python package), shows progress
// and ends with a summary and the failed rows (also DIR/failed.jsonl).
// This process starts no Qt application of its own beyond the core one
// Qt SQL needs; the engines live in the workers.
class TBatchRun {
public:
    TBatchRun(TBatchOptions options, std::ostream& out, std::ostream& err);
    ~TBatchRun();

    // 0 when every row made its document, 1 when a row failed, 2 when the
    // run could not start (unreadable rows or script, a refused query).
    int run();

private:
    struct Job {
        int64_t row;
        std::string name; // UTF-8
        TBatchRow fields;
    };
    struct Failure {
        int64_t row;
        std::string name;
        std::string message;
        QJsonObject fields;
    };
    struct Slot {
        std::unique_ptr<TWorkerProcess> process;
        std::vector<size_t> inFlight; // indexes of m_jobs, in the order sent
        uint64_t made = 0;
        bool retiring = false; // worn out: takes no more rows, ends when idle
    };

    TBatchRows readRows() const;
    std::optional<std::string> checkScript(const TBatchRows& rows);
    std::optional<std::string> planJobs(TBatchRows& rows);
    std::vector<std::string> workerCommand() const;
    QByteArray jobLine() const;
    void startWorker(Slot& slot);
    void startWorkersEarly(size_t count);
    // Runs the jobs on `count` processes, each holding at most `window` rows.
    void runJobs(size_t count, size_t window);
    void feed(Slot& slot, size_t window);
    void take(Slot& slot, std::string_view line);
    // Fails the row it was making and hands the rows waiting behind it to
    // the next worker; gives how it ended.
    std::string workerEnded(Slot& slot);
    bool rowsToHandOut() const { return !m_returned.empty() || m_next < m_jobs.size(); }
    bool wornOut(const Slot& slot, int64_t rssKb) const;
    void fail(int64_t row, const std::string& name, const std::string& message, const TBatchRow& fields);
    void writeReport(double seconds);

    TBatchOptions m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_script;
    QString m_outFolder;
    std::vector<TFieldNames> m_names; // the name lists of the rows' fields
    std::optional<TRequestWriter> m_requests;
    std::string m_lines;   // the request lines of one write, kept for its room
    std::string m_answers; // the answer lines of one read, likewise
    std::vector<Job> m_jobs;
    std::vector<Failure> m_failures;
    size_t m_rows = 0;
    size_t m_written = 0;
    size_t m_skipped = 0;
    size_t m_next = 0;     // the next job to hand out
    std::deque<size_t> m_returned; // jobs of a worker that ended, handed out first
    std::vector<std::unique_ptr<TWorkerProcess>> m_starting; // started before the rows were planned
    size_t m_finished = 0; // jobs answered
    bool m_local = true;
    std::unique_ptr<TBatchProgress> m_progress;
};

} // namespace orv::batch
