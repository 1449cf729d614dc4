#pragma once

#include "platform/FileNames.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv {

class TSpoolFile;

// A file that could not be written: "Cannot write PATH: REASON", with the
// file and the system's reason at hand for callers that word it their way.
class TFileWriteError : public std::runtime_error {
public:
    TFileWriteError(const std::string& path, const std::string& reason)
        : std::runtime_error("Cannot write " + path + ": " + reason), m_path(path), m_reason(reason)
    {
    }
    const std::string& path() const { return m_path; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

// Writes a file under a temporary name in the target's folder and renames it
// into place on commit, so that a failed export never leaves a half-written
// file, nor destroys an older file of the same name. Without a commit the
// temporary file is removed. The temporary file is made only when the
// first bytes are ready (write() or create()), so an export that is killed
// while it is still drawing leaves nothing behind.
//
// A target that is a symbolic link is written through: its file is
// replaced and the link stays, except for a link another user planted in a
// sticky folder everyone may write, which is refused. A replaced file keeps
// its permissions. Anything other than a regular file (a device, a folder,
// a pipe) is refused. Temporary names are short enough for any legal target
// name. A writer holds a lock on its temporary file, and those that no
// writer holds any more (left by a killed process) are removed by the next
// write to the same name.
class TAtomicFile {
public:
    // Throws TFileWriteError at once when the target is no regular file or
    // its folder takes no new file (missing, not writable, a name too long).
    // Every other failure to write throws TFileWriteError too.
    explicit TAtomicFile(std::string targetPath);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Makes the (empty) temporary file, once, and gives its name, for
    // writers that open the file themselves; throws when it cannot be made.
    const std::string& create();
    // Empty until the temporary file is made.
    const std::string& temporaryPath() const { return m_temporaryPath; }
    const std::string& targetPath() const { return m_targetPath; }
    // The folder both names are in, with its trailing slash ("./" for the
    // current folder, so that it is never empty).
    std::string folder() const;
    // Writes `bytes` as the whole content of the temporary file, in place
    // of appends; throws when they cannot all be written.
    void write(std::string_view bytes);
    // Adds to what the appends so far wrote, for content made piece by
    // piece (the file starts empty); throws when the disk refuses.
    void append(std::string_view bytes);
    // Replaces appended bytes from `offset` (reserved space filled in later).
    void overwrite(uint64_t offset, std::string_view bytes);
    // Adds `length` bytes of a spool file from `offset`.
    void append(TSpoolFile& spool, uint64_t offset, uint64_t length);
    // Renames the temporary file to the target; throws when that fails.
    void commit();

private:
    bool createNumbered(unsigned number);
    int appendDescriptor();
    void closeAppended();
    void releaseLock();

    std::string m_stem; // the folder and the start of every temporary name
    bool m_replaces = false;
    unsigned m_mode = 0; // the replaced file's permissions
    std::string m_targetPath;
    std::string m_temporaryPath;
    int m_appendFd = -1;
    int m_lockFd = -1; // holds the lock that marks the temporary file in use
    bool m_committed = false;
};

// Writes a whole file through a temporary name renamed into place.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// The file an export writes for the name its caller gave (see
// withExpectedExtension: "report.pdf" stays, "report" becomes "report.PDF").
// A name that already stands for a device or another non-regular file is
// refused rather than turned into a new file beside it ("/dev/null" never
// becomes "/dev/null.PDF"); a folder of that name does not count ("out"
// beside a folder "out" becomes "out.PDF").
std::string outputFileName(const std::string& name, const std::string& extension);

} // namespace orv
