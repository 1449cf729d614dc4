#include "BatchRun.h"

#include "BatchDatabase.h"
#include "BatchNames.h"
#include "ExistingFiles.h"
#include "ScriptParser.h"
#include "WorkerAnswer.h"
#include "WorkerProcess.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace orv::batch {

namespace {

// A worker that ends this many times in a row before answering anything
// cannot start: the rows left fail instead of restarting it for ever.
constexpr int kFailedStartsAllowed = 3;

// A local worker holds up to this many rows: the one it makes and those
// waiting behind it, so that it never waits for this process. While every
// worker holds at least half as many, this process naps before it looks
// at the answers again and then takes them all at once: waking for each
// answer cost as much processor time as a tenth of the documents, time the
// workers' cores lacked. The nap must end before a worker runs out: half a
// window of invoices takes a worker about 1.7 ms, so a nap of 4 ms left a
// lone worker idle.
constexpr size_t kLocalWindow = 16;
constexpr useconds_t kNapMicroseconds = 2000;

std::string pythonProgram()
{
    const char* chosen = std::getenv("ORVREPORT_PYTHON");
    return chosen && *chosen ? chosen : "/usr/bin/python3";
}

std::string ownProgram()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The text of the field in `slot` that names the row's document, a JSON
// value's as Qt gives it; none when the row lacks that field.
QString nameText(const TBatchRow& row, size_t slot)
{
    if (slot >= row.values.size())
        return {};
    const TFieldValue& value = row.values[slot];
    return value.literal ? jsonValue(value).toVariant().toString() : QString::fromStdString(value.text);
}

} // namespace

TBatchRun::TBatchRun(TBatchOptions options, std::ostream& out, std::ostream& err)
    : m_options(std::move(options)), m_out(out), m_err(err)
{
}

TBatchRun::~TBatchRun() = default;

TBatchRows TBatchRun::readRows() const
{
    if (!m_options.db.empty())
        return readDatabaseRows(m_options.db, m_options.query);
    return readRowFile(m_options.data);
}

// The script is read and compiled with the columns as its variables before
// any worker starts, so that a script that cannot run stops the whole run.
std::optional<std::string> TBatchRun::checkScript(const TBatchRows& rows)
{
    if (m_options.script.empty())
        return std::nullopt;
    std::ifstream in(m_options.script, std::ios::binary);
    if (!in || std::filesystem::is_directory(m_options.script))
        return m_options.script + ": cannot read the script";
    m_script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    for (const QString& column : rows.columns) {
        if (!TScriptParser::isVariableName(column.toStdString()))
            return "column '" + column.toStdString() + "' is not a name a script variable can have";
        names.push_back(column.toStdString());
    }
    try {
        TScriptParser::parse(m_script, names);
    } catch (const TScriptSyntaxError& e) {
        return m_options.script + ":" + std::to_string(e.line()) + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<std::string> TBatchRun::planJobs(TBatchRows& rows)
{
    m_rows = rows.rows.size();
    m_names = rows.names;
    m_requests.emplace(m_names);
    QString nameColumn = QString::fromStdString(m_options.nameColumn);
    if (nameColumn.isEmpty() && !rows.columns.empty())
        nameColumn = rows.columns.front();
    const auto column = std::find_if(rows.columns.begin(), rows.columns.end(), [&](const QString& name) {
        return name.compare(nameColumn, Qt::CaseInsensitive) == 0;
    });
    if (column == rows.columns.end() && !rows.rows.empty())
        return "--name: the rows have no column '" + nameColumn.toStdString() + "'";
    if (column != rows.columns.end())
        nameColumn = *column;
    m_outFolder = QDir(QString::fromStdString(m_options.out)).absolutePath();
    const bool folderExisted = QFileInfo(m_outFolder).isDir();
    if (!QDir().mkpath(m_outFolder))
        return m_options.out + ": cannot make the output folder";
    const TExistingFiles existing = m_options.force || !folderExisted
        ? TExistingFiles()
        : TExistingFiles(QFile::encodeName(m_outFolder).toStdString());
    // The slot of the name column in each name list (past its end when absent).
    std::vector<size_t> nameSlots;
    for (const TFieldNames& list : m_names)
        nameSlots.push_back(size_t(std::find(list.begin(), list.end(), nameColumn) - list.begin()));
    const std::string extension = formatExtension(m_options.format);
    TDocumentNames names;
    std::string file;
    for (size_t at = 0; at < rows.rows.size(); ++at) {
        TBatchRow& row = rows.rows[at];
        const int64_t number = int64_t(at) + 1;
        std::string name = names.next(nameText(row, nameSlots[row.names]), number).toStdString();
        file.assign(name).append(extension);
        if (!row.fault.empty())
            fail(number, name, row.fault, row);
        else if (existing.contains(file))
            ++m_skipped;
        else
            m_jobs.push_back({number, std::move(name), std::move(row)});
    }
    return std::nullopt;
}

std::vector<std::string> TBatchRun::workerCommand() const
{
    if (!m_options.broker.empty())
        return {pythonProgram(), "-m", "orvreport.batch", "send", "--broker", m_options.broker, "--chunk",
                std::to_string(m_options.chunk)};
    if (!m_options.function.empty())
        return {pythonProgram(), "-m", "orvreport.batch", "function-worker"};
    return {ownProgram(), "batch-worker"};
}

QByteArray TBatchRun::jobLine() const
{
    QJsonObject job{{"out", m_outFolder},
                    {"format", QString::fromStdString(m_options.format)},
                    {"force", m_options.force}};
    if (m_options.function.empty()) {
        job["script"] = QString::fromStdString(m_script);
        job["scriptName"] = QString::fromStdString(m_options.script);
    } else {
        job["function"] = QString::fromStdString(m_options.function);
    }
    return compact({{"job", job}});
}

void TBatchRun::startWorker(Slot& slot)
{
    std::unique_ptr<TWorkerProcess> process;
    if (!m_starting.empty()) {
        process = std::move(m_starting.back());
        m_starting.pop_back();
    } else {
        process = std::make_unique<TWorkerProcess>(workerCommand());
    }
    slot = Slot{std::move(process), {}, 0};
    const QByteArray line = jobLine() + '\n';
    slot.process->send({line.constData(), size_t(line.size())});
}

// Local workers start their engines while this process checks the script
// and plans the rows: a worker's start is the longest wait before the first
// document. A worker that cannot start here is started again, and its
// failure reported, when its first rows are handed out.
void TBatchRun::startWorkersEarly(size_t count)
{
    try {
        while (m_starting.size() < count)
            m_starting.push_back(std::make_unique<TWorkerProcess>(workerCommand()));
    } catch (const std::exception&) {
    }
}

void TBatchRun::feed(Slot& slot, size_t window)
{
    // A worker to be replaced after --max-docs documents gets no more.
    size_t room = slot.retiring ? 0 : window - std::min(window, slot.inFlight.size());
    if (m_local && m_options.maxDocs)
        room = std::min<size_t>(room, m_options.maxDocs - std::min<uint64_t>(m_options.maxDocs,
                                                                              slot.made + slot.inFlight.size()));
    // Rows go some hundred a write, those of a worker that ended first.
    constexpr size_t kRowsAWrite = 256;
    while (room > 0 && rowsToHandOut()) {
        const size_t returned = std::min({room, kRowsAWrite, m_returned.size()});
        const size_t fresh = std::min(std::min(room, kRowsAWrite) - returned, m_jobs.size() - m_next);
        std::vector<size_t> handed(m_returned.begin(), m_returned.begin() + static_cast<std::ptrdiff_t>(returned));
        for (size_t index = m_next; index < m_next + fresh; ++index)
            handed.push_back(index);
        m_lines.clear();
        for (const size_t index : handed) {
            const Job& job = m_jobs[index];
            m_requests->append(m_lines, job.row, job.name, job.fields);
        }
        if (!slot.process->send(m_lines))
            return; // it ended: its end is read next
        m_returned.erase(m_returned.begin(), m_returned.begin() + static_cast<std::ptrdiff_t>(returned));
        m_next += fresh;
        slot.inFlight.insert(slot.inFlight.end(), handed.begin(), handed.end());
        room -= handed.size();
    }
    // A sender takes every row before it answers.
    if (!m_local && !rowsToHandOut())
        slot.process->closeInput();
}

void TBatchRun::runJobs(size_t count, size_t window)
{
    std::vector<Slot> workers(std::min(count, m_jobs.size()));
    int failedStarts = 0;
    while (m_finished < m_jobs.size()) {
        std::vector<pollfd> descriptors;
        std::vector<Slot*> polled;
        for (Slot& slot : workers) {
            if (!slot.process && rowsToHandOut())
                startWorker(slot);
            if (!slot.process)
                continue;
            feed(slot, window);
            descriptors.push_back({slot.process->outputDescriptor(), POLLIN, 0});
            polled.push_back(&slot);
        }
        const bool allBusy = std::all_of(polled.begin(), polled.end(),
                                         [&](const Slot* slot) { return slot->inFlight.size() >= window / 2; });
        if (m_local && allBusy && !polled.empty())
            usleep(kNapMicroseconds);
        poll(descriptors.data(), descriptors.size(), 200);
        for (size_t at = 0; at < polled.size(); ++at) {
            if (!descriptors[at].revents)
                continue;
            Slot& slot = *polled[at];
            const bool answeredBefore = slot.made > 0;
            m_answers.clear();
            const bool open = slot.process->readLines(m_answers);
            for (std::string_view lines = m_answers; !lines.empty(); lines.remove_prefix(lines.find('\n') + 1))
                take(slot, lines.substr(0, lines.find('\n')));
            if (open || !slot.process)
                continue;
            failedStarts = answeredBefore || slot.made > 0 ? 0 : failedStarts + 1;
            const std::string ending = workerEnded(slot);
            // Rows not yet handed out fail when no worker can take them.
            if (!m_local || failedStarts >= kFailedStartsAllowed) {
                for (; m_next < m_jobs.size(); ++m_next)
                    m_returned.push_back(m_next);
                for (; !m_returned.empty(); m_returned.pop_front(), ++m_finished) {
                    const Job& job = m_jobs[m_returned.front()];
                    fail(job.row, job.name, "no worker could take the row: the last ended with " + ending, job.fields);
                }
            }
        }
        m_progress->update(m_finished);
    }
}

void TBatchRun::take(Slot& slot, std::string_view line)
{
    const TWorkerAnswer answer = TWorkerAnswer::read(line);
    const int64_t row = answer.row;
    const auto job = std::find_if(slot.inFlight.begin(), slot.inFlight.end(),
                                  [&](size_t index) { return m_jobs[index].row == row; });
    if (job == slot.inFlight.end()) {
        m_err << "orvreport batch: a worker answered a row it was not given: " << line << '\n';
        return;
    }
    const Job& done = m_jobs[*job];
    slot.inFlight.erase(job);
    ++m_finished;
    ++slot.made;
    if (answer.error)
        fail(done.row, done.name, *answer.error, done.fields);
    else
        ++m_written;
    if (m_local && wornOut(slot, answer.rssKb))
        slot.retiring = true;
    if (slot.retiring && slot.inFlight.empty())
        slot.process.reset();
}

bool TBatchRun::wornOut(const Slot& slot, int64_t rssKb) const
{
    return (m_options.maxDocs && slot.made >= m_options.maxDocs)
        || (m_options.maxMemoryMb && rssKb > int64_t(m_options.maxMemoryMb) * 1024);
}

std::string TBatchRun::workerEnded(Slot& slot)
{
    const std::string ending = slot.process->wait();
    // A local worker makes its rows in the order sent: the first was being
    // made, the others had not begun. A sender's rows all went unanswered.
    const size_t unfinished = m_local ? std::min<size_t>(1, slot.inFlight.size()) : slot.inFlight.size();
    for (size_t at = 0; at < unfinished; ++at) {
        const Job& job = m_jobs[slot.inFlight[at]];
        fail(job.row, job.name, "the worker ended (" + ending + ") while making this document", job.fields);
        ++m_finished;
    }
    m_returned.insert(m_returned.begin(), slot.inFlight.begin() + unfinished, slot.inFlight.end());
    slot.inFlight.clear();
    slot.process.reset();
    return ending;
}

void TBatchRun::fail(int64_t row, const std::string& name, const std::string& message, const TBatchRow& fields)
{
    m_failures.push_back({row, name, message, fieldObject(m_names[fields.names], fields)});
}

void TBatchRun::writeReport(double seconds)
{
    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "%zu written, %zu skipped, %zu failed of %zu rows in %.1f s (%.1f documents a second)\n",
                  m_written, m_skipped, m_failures.size(), m_rows, seconds,
                  seconds > 0 ? double(m_written) / seconds : 0.0);
    m_out << summary;
    std::sort(m_failures.begin(), m_failures.end(),
              [](const Failure& a, const Failure& b) { return a.row < b.row; });
    QByteArray lines;
    for (const Failure& failure : m_failures) {
        m_err << "row " << failure.row << " (" << failure.name << "): " << failure.message << '\n';
        lines += compact({{"row", double(failure.row)},
                          {"name", QString::fromStdString(failure.name)},
                          {"error", QString::fromStdString(failure.message)},
                          {"fields", failure.fields}})
            + '\n';
    }
    // The list always tells the last run: a clean rerun removes it.
    const QString listed = m_outFolder + "/failed.jsonl";
    if (m_failures.empty())
        QFile::remove(listed);
    else
        writeFileAtomically(listed.toStdString(), lines.toStdString());
}

int TBatchRun::run()
{
    // A worker that ended shows as a failed write, not as a signal to us.
    signal(SIGPIPE, SIG_IGN);
    setenv("ORVREPORT_PROGRAM", ownProgram().c_str(), 1);
    m_local = m_options.broker.empty();
    TBatchRows rows;
    try {
        rows = readRows();
    } catch (const TRowSourceError& e) {
        m_err << "orvreport batch: " << e.what() << '\n';
        return 2;
    }
    if (m_local)
        startWorkersEarly(std::min<size_t>(m_options.workers, rows.rows.size()));
    applyColumnTypes(rows, m_options.types);
    std::optional<std::string> fault = checkScript(rows);
    if (!fault)
        fault = planJobs(rows);
    if (fault) {
        m_err << "orvreport batch: " << *fault << '\n';
        return 2;
    }
    m_progress = std::make_unique<TBatchProgress>(m_jobs.size(), m_err, isatty(STDERR_FILENO));
    try {
        // A sender takes every row.
        runJobs(m_local ? m_options.workers : 1, m_local ? kLocalWindow : SIZE_MAX);
    } catch (const std::exception& e) {
        m_progress->finish();
        m_err << "orvreport batch: " << e.what() << '\n';
        return 2;
    }
    writeReport(m_progress->finish());
    return m_failures.empty() ? 0 : 1;
}

} // namespace orv::batch
