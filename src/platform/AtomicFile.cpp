#include "platform/AtomicFile.h"

#include "platform/SpoolFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr size_t kLongestName = NAME_MAX;
constexpr const char* kTemporaryMark = ".~";

TFileWriteError cannotWrite(const std::string& path, int error)
{
    return TFileWriteError(path, strerror(error));
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether this process may follow the symbolic link at `path`. In a sticky
// folder that everyone may write (like /tmp) another user can plant a link
// under the name an export is about to write, to steer the write onto a file
// of their choosing; there only links of the caller or of the folder's owner
// are followed, as the kernel does for its own opens when it protects links.
bool mayFollowLink(const std::string& path, const struct stat& link)
{
    const std::string folder = folderOf(path);
    struct stat status {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0)
        return false;
    const bool shared = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == status.st_uid;
}

// The file a name stands for, and its status when it exists.
struct TLinkTarget {
    std::string path;
    bool exists = false;
    struct stat status {};
};

// A symbolic link is followed to the file it names (even one that does not
// exist yet), so that writing replaces the link's target and keeps the
// link. A link another user planted in a shared folder is refused, whether
// its file exists or not.
TLinkTarget followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0)
            return {std::move(path), false, {}};
        if (!S_ISLNK(status.st_mode))
            return {std::move(path), true, status};
        if (!mayFollowLink(path, status))
            throw TFileWriteError(path, "a symbolic link of another user in a shared folder");
        std::string link(static_cast<size_t>(status.st_size > 0 ? status.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            return {std::move(path), false, {}};
        link.resize(static_cast<size_t>(length));
        path = link.starts_with('/') ? link : folderOf(path) + link;
    }
    throw cannotWrite(path, ELOOP);
}

// The start of every temporary name for a target: the target's name cut so
// that the marks and the process number still fit in a file name.
std::string temporaryStem(const std::string& name)
{
    constexpr size_t kRoomForMarks = 8; // ".~" + attempt
    std::string stem = name.substr(0, std::min(name.size(), kLongestName - kRoomForMarks));
    return stem + kTemporaryMark;
}

// Whether `path` still names the file open as `fd`.
bool namesOpenFile(const std::string& path, int fd)
{
    struct stat named {}, open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev
        && named.st_ino == open.st_ino;
}

bool lockWholeFile(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// A writer holds a write lock on its temporary file for as long as the file
// exists under that name. A lock means the same to every process sharing the
// folder, whatever PID namespace it runs in (a process id does not), and
// the kernel drops it when the writer dies. False when a cleaner took the
// new file for a stale one and removed it before the lock was in place (the
// file then has no name left; asking the open file spares a look-up in the
// folder); a file system that keeps no locks leaves the file unlocked, and
// then no cleaner can lock it either.
bool markInUse(int fd)
{
    if (!lockWholeFile(fd, F_WRLCK))
        return errno != EAGAIN && errno != EACCES;
    struct stat status {};
    return ::fstat(fd, &status) == 0 && status.st_nlink > 0;
}

// Temporary names are "<stem><n>", the lowest n free. A temporary file that
// no writer holds was left by an export that was killed; the next export to
// the same name that finds the first name taken removes it (a killed
// writer's file nearly always has the first name, and probing on every
// write cost a run of many documents a tenth of its time). The names are
// probed one by one rather than found by reading the folder, so that a
// write costs the same in a folder of a million documents as in an empty
// one: the first kAlwaysProbed numbers always (writers that ended leave
// gaps below a dead one's), then on while names exist. The read lock is
// granted only when no writer's lock remains.
constexpr unsigned kAlwaysProbed = 8;
constexpr unsigned kMostTemporaries = 1000;

void removeStaleTemporaries(const std::string& stemPath)
{
    for (unsigned n = 0; n < kMostTemporaries; ++n) {
        const std::string path = stemPath + std::to_string(n);
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (n + 1 >= kAlwaysProbed)
                return;
            continue;
        }
        if (!S_ISREG(status.st_mode))
            continue; // never opened: opening a device can act on it
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (lockWholeFile(fd, F_RDLCK) && namesOpenFile(path, fd))
            ::unlink(path.c_str());
        ::close(fd);
    }
}

} // namespace

TAtomicFile::TAtomicFile(std::string targetPath)
{
    const TLinkTarget target = followLinks(std::move(targetPath));
    m_targetPath = target.path;
    if (target.exists && !S_ISREG(target.status.st_mode))
        throw TFileWriteError(m_targetPath, "not a regular file");
    const std::string folder = folderOf(m_targetPath);
    const std::string name = nameOf(m_targetPath);
    if (name.size() > kLongestName)
        throw cannotWrite(m_targetPath, ENAMETOOLONG);
    // The folder must take the file before anything is drawn for it.
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
        throw cannotWrite(m_targetPath, errno);
    m_stem = folder + temporaryStem(name);
    // An existing file keeps its permissions; a new one gets the usual ones
    // (the umask applies).
    m_replaces = target.exists;
    m_mode = target.status.st_mode & 07777;
}

TAtomicFile::~TAtomicFile()
{
    if (m_appendFd >= 0)
        ::close(m_appendFd);
    if (!m_committed && !m_temporaryPath.empty())
        std::remove(m_temporaryPath.c_str());
    releaseLock();
}

// Closed only once the temporary name is gone, so that no cleaner can take
// the file for a stale one while it still has that name.
void TAtomicFile::releaseLock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

const std::string& TAtomicFile::create()
{
    if (m_temporaryPath.empty() && !createNumbered(0)) {
        if (errno != EEXIST)
            throw cannotWrite(m_targetPath, errno);
        removeStaleTemporaries(m_stem);
        for (unsigned number = 0; number < kMostTemporaries && !createNumbered(number); ++number)
            if (errno != EEXIST)
                break;
        if (m_temporaryPath.empty())
            throw cannotWrite(m_targetPath, errno);
    }
    return m_temporaryPath;
}

// Makes and locks the temporary file of that number, created exclusively
// beside the target so that the rename stays on one file system. False
// with errno EEXIST when the name is taken.
bool TAtomicFile::createNumbered(unsigned number)
{
    std::string candidate = m_stem + std::to_string(number);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (m_replaces)
        ::fchmod(fd, m_mode);
    if (!markInUse(fd)) {
        ::close(fd); // removed as stale before it was locked: the next name
        errno = EEXIST;
        return false;
    }
    m_lockFd = fd;
    m_temporaryPath = std::move(candidate);
    return true;
}

void TAtomicFile::write(std::string_view bytes)
{
    append(bytes);
    closeAppended();
}

std::string TAtomicFile::folder() const
{
    const std::string folder = folderOf(m_targetPath);
    return folder.empty() ? std::string("./") : folder;
}

// A second descriptor of the file create() made and locked, not a second
// open: reopening with O_TRUNC would make ext4 flush the file to disk when
// it is closed, and a duplicate shares the lock, which closing it leaves in
// place.
int TAtomicFile::appendDescriptor()
{
    if (m_appendFd < 0) {
        create();
        m_appendFd = ::fcntl(m_lockFd, F_DUPFD_CLOEXEC, 0);
        if (m_appendFd < 0)
            throw cannotWrite(m_targetPath, errno);
    }
    return m_appendFd;
}

void TAtomicFile::append(std::string_view bytes)
{
    const int fd = appendDescriptor();
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw cannotWrite(m_targetPath, n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void TAtomicFile::overwrite(uint64_t offset, std::string_view bytes)
{
    const int fd = appendDescriptor();
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw cannotWrite(m_targetPath, n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(n));
        offset += static_cast<uint64_t>(n);
    }
}

void TAtomicFile::append(TSpoolFile& spool, uint64_t offset, uint64_t length)
{
    spool.copyTo(appendDescriptor(), offset, length);
}

// Some file systems report a failed write only when the file is closed.
void TAtomicFile::closeAppended()
{
    if (m_appendFd < 0)
        return;
    const int fd = m_appendFd;
    m_appendFd = -1;
    if (::close(fd) != 0)
        throw cannotWrite(m_targetPath, errno);
}

void TAtomicFile::commit()
{
    if (m_temporaryPath.empty())
        throw std::logic_error("Nothing was written for " + m_targetPath);
    closeAppended();
    if (std::rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0)
        throw cannotWrite(m_targetPath, errno);
    m_committed = true;
    releaseLock();
}

void writeFileAtomically(const std::string& path, std::string_view bytes)
{
    TAtomicFile target(path);
    target.write(bytes);
    target.commit();
}

std::string outputFileName(const std::string& name, const std::string& extension)
{
    // A folder is no file of that name: "out" beside a folder "out" gives
    // "out.PDF" as it does when nothing has the name.
    struct stat status {};
    if (::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        throw TFileWriteError(name, "not a regular file");
    return withExpectedExtension(name, extension);
}

} // namespace orv
