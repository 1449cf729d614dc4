#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace orv::batch {

// A child process started with posix_spawn (never a fork of this process,
// which may have started Qt), its standard input and output pipes to us,
// its standard error shared. Requests go down as lines, answers come up as
// lines.
class TWorkerProcess {
public:
    // Throws std::runtime_error when the program cannot be started.
    explicit TWorkerProcess(const std::vector<std::string>& command);
    ~TWorkerProcess();
    TWorkerProcess(const TWorkerProcess&) = delete;
    TWorkerProcess& operator=(const TWorkerProcess&) = delete;

    // Writes whole lines, each ended by its newline; false when the process
    // has closed its input (it ended).
    bool send(std::string_view lines);
    // No more requests: the process finishes what it has and ends.
    void closeInput();
    // Reads what the process wrote; the complete lines, each with its
    // newline, are added to `lines`. False once its output has ended.
    bool readLines(std::string& lines);
    int outputDescriptor() const { return m_output; }
    pid_t pid() const { return m_pid; }
    // Waits for the process to end: "exit status N" or "signal N".
    std::string wait();

private:
    pid_t m_pid = -1;
    int m_input = -1;  // our end of its standard input
    int m_output = -1; // our end of its standard output
    std::string m_partial; // the start of a line not yet ended
    std::string m_ending; // how it ended, once waited for
};

} // namespace orv::batch
