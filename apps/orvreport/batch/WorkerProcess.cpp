/*
 * Starts a worker command with its standard input and output on pipes. The caller then writes
 * request lines to it, reads its answers a chunk at a time as whole lines, and reaps it to learn
 * how it ended. The destructor closes the input first, so a worker that reads until end of input
 * can finish, then waits for it and closes the output.
 */
#include "WorkerProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orv::batch {

TWorkerProcess::TWorkerProcess(const std::vector<std::string>& command)
{
    int input[2];
    int output[2];
    // O_CLOEXEC keeps these pipe ends out of any other child; the copies made by dup2 on
    // descriptors 0 and 1 do not carry the flag.
    if (pipe2(input, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int fault = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here, so the worker's exit shows as end of file on m_output.
    close(input[0]);
    close(output[1]);
    m_input = input[1];
    m_output = output[0];
    if (fault != 0) {
        close(m_input);
        close(m_output);
        throw std::runtime_error("cannot start " + command.front() + ": " + std::strerror(fault));
    }
}

TWorkerProcess::~TWorkerProcess()
{
    closeInput();
    wait();
    if (m_output >= 0)
        close(m_output);
}

bool TWorkerProcess::send(std::string_view lines)
{
    size_t sent = 0;
    // write may take only part of the text; the loop goes on from where it stopped and retries
    // after a signal interrupts it.
    while (m_input >= 0 && sent < lines.size()) {
        const ssize_t written = write(m_input, lines.data() + sent, lines.size() - sent);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        sent += size_t(written);
    }
    // Gives false once the input has been closed.
    return m_input >= 0;
}

void TWorkerProcess::closeInput()
{
    if (m_input >= 0)
        close(m_input);
    m_input = -1;
}

bool TWorkerProcess::readLines(std::string& lines)
{
    char buffer[65536];
    const ssize_t count = read(m_output, buffer, sizeof buffer);
    if (count < 0)
        return errno == EINTR || errno == EAGAIN;
    if (count == 0)
        return false;
    m_partial.append(buffer, size_t(count));
    const size_t end = m_partial.rfind('\n') + 1; // 0 when no line is complete
    // Only complete lines are handed on: from a\nb, a\n goes to lines and b waits in m_partial for
    // the next read.
    lines.append(m_partial, 0, end);
    m_partial.erase(0, end);
    return true;
}

std::string TWorkerProcess::wait()
{
    if (m_pid > 0) {
        int status = 0;
        // waitpid is retried when a signal interrupts it.
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Later calls give the same text, since the pid is cleared after the first wait.
        m_ending = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                       : "exit status " + std::to_string(WEXITSTATUS(status));
        m_pid = -1;
    }
    return m_ending;
}

} // namespace orv::batch
