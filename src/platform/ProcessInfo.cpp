/*
 * Reads memory figures, process counters and the system's name from /proc, /etc/os-release and
 * kernel calls. readProcFile takes a file's whole text, and TKilobyteTable keeps that text and
 * parses one "Key: value" line on each lookup, turning values marked kB into bytes.
 * readMemoryStatus and readProcessCounters each build their struct from such tables, so every call
 * reads the files afresh. residentBytes reads only /proc/self/statm, and operatingSystemLine joins
 * the os-release name with uname's details.
 */
#include "platform/ProcessInfo.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace orv {

namespace {

// A file of /proc whole, with plain reads: the kernel writes it afresh for
// each reader, and a stream's buffering and locale only add to that.
std::string readProcFile(const char* path)
{
    std::string text;
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return text;
    char block[4096];
    // Reads until end of file or an error; either way the text read so far is returned.
    for (ssize_t read; (read = ::read(file, block, sizeof block)) > 0;)
        text.append(block, static_cast<size_t>(read));
    ::close(file);
    return text;
}

// A "Key:   1234 kB" file of /proc, its values in bytes, scanned when asked.
class TKilobyteTable {
public:
    explicit TKilobyteTable(const char* path) : m_text(readProcFile(path)) {}

    bool empty() const { return m_text.empty(); }

    // The key must be followed at once by ':', so "Vm" never matches "VmRSS:"; the first such line
    // wins. For "VmRSS:   5120 kB" this gives 5120 × 1024 = 5242880. A missing key or a value that
    // does not start with digits gives fallback.
    int64_t valueOr(std::string_view key, int64_t fallback = 0) const
    {
        for (size_t line = 0; line < m_text.size();) {
            // The last line may have no newline: npos is clamped to the text's end, and the next
            // start then lies past it, ending the loop.
            const size_t end = std::min(m_text.find('\n', line), m_text.size());
            const std::string_view text(m_text.data() + line, end - line);
            line = end + 1;
            if (!text.starts_with(key) || text.size() <= key.size() || text[key.size()] != ':')
                continue;
            std::string_view value = text.substr(key.size() + 1);
            value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
            int64_t number = 0;
            const auto [rest, fault] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (fault != std::errc())
                return fallback;
            return std::string_view(rest, static_cast<size_t>(value.data() + value.size() - rest)).ends_with("kB")
                ? number * 1024
                : number;
        }
        return fallback;
    }

private:
    std::string m_text;
};

std::string osReleaseName()
{
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            // 12 is the length of "PRETTY_NAME=".
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    // Used when the file is missing or has no PRETTY_NAME line.
    return "Linux";
}

} // namespace

MemoryStatus readMemoryStatus()
{
    const TKilobyteTable info("/proc/meminfo");
    const TKilobyteTable self("/proc/self/status");
    MemoryStatus status;
    status.totalPhysical = info.valueOr("MemTotal");
    // Falls back to MemFree when meminfo has no MemAvailable line.
    const int64_t available = info.valueOr("MemAvailable", info.valueOr("MemFree"));
    // Guards the division when meminfo could not be read. With 16 GB in all and 4 GB available the
    // load is 12 × 100 / 16 = 75.
    if (status.totalPhysical > 0)
        status.memoryLoadPercent = (status.totalPhysical - available) * 100 / status.totalPhysical;
    status.totalPageFile = status.totalPhysical + info.valueOr("SwapTotal");
    status.availablePageFile = available + info.valueOr("SwapFree");
    // x86-64 and AArch64 give a process 47 bits of user address space.
    status.totalVirtual = sizeof(void*) == 8 ? (int64_t(1) << 47) : (int64_t(3) << 30);
    status.availableVirtual = status.totalVirtual - self.valueOr("VmSize");
    return status;
}

std::optional<ProcessCounters> readProcessCounters()
{
    const TKilobyteTable self("/proc/self/status");
    // An unreadable status file gives no counters at all rather than zeros.
    if (self.empty())
        return std::nullopt;
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return std::nullopt;
    ProcessCounters counters;
    counters.workingSet = self.valueOr("VmRSS");
    counters.peakWorkingSet = self.valueOr("VmHWM");
    counters.nonPagedPool = self.valueOr("VmPTE");
    counters.peakNonPagedPool = counters.nonPagedPool;
    counters.pageFaults = usage.ru_minflt + usage.ru_majflt;
    counters.pageFileUsage = self.valueOr("RssAnon") + self.valueOr("VmSwap");
    counters.peakPageFileUsage = counters.pageFileUsage;
    return counters;
}

std::optional<int64_t> residentBytes()
{
    // "size resident shared text lib data dt", in pages.
    const std::string text = readProcFile("/proc/self/statm");
    // The first space ends the total size; the number after it is the resident page count, and
    // from_chars stops at the space that follows.
    const size_t resident = text.find(' ');
    int64_t pages = 0;
    if (resident == std::string::npos
        || std::from_chars(text.data() + resident + 1, text.data() + text.size(), pages).ec != std::errc())
        return std::nullopt;
    // For example, 1000 pages of 4096 bytes give 4096000 bytes.
    return pages * sysconf(_SC_PAGESIZE);
}

int64_t currentProcessId()
{
    return static_cast<int64_t>(getpid());
}

int64_t currentThreadId()
{
    // The kernel's id of the calling thread, which differs from getpid in every thread but the
    // first.
    return static_cast<int64_t>(syscall(SYS_gettid));
}

std::string operatingSystemLine()
{
    utsname names{};
    if (uname(&names) != 0)
        return osReleaseName();
    // The kernel's build number is the "#n" that starts its version text.
    int build = 0;
    if (names.version[0] == '#')
        build = std::atoi(names.version + 1);
    return osReleaseName() + " (Build " + std::to_string(build) + ": " + names.sysname + " " + names.release + ")";
}

} // namespace orv
