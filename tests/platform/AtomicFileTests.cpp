/*
 * Exercises writeFileAtomically, outputFileName and TAtomicFile inside a fresh temporary folder
 * per test, then checks contents, permissions, links and what is left in the folder. The fixture's
 * path, contentOf and entries helpers resolve names inside that folder, read a file back whole and
 * list every entry, hidden ones included, so leftover temporary files show up in the counts. The
 * tests expect a TAtomicFile to make its temporary file only on create or the first append, and to
 * replace the target on commit. Several tests also depend on which stale temporaries a later write
 * removes and which it keeps.
 */
#include "platform/AtomicFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    // Each name resolves inside the fixture's QTemporaryDir, which is removed with the fixture, so
    // tests never see each other's files.
    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    static std::string contentOf(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        // Streaming the whole buffer reads binary content unchanged; a file that cannot be opened
        // yields an empty string instead of throwing.
        text << in.rdbuf();
        return text.str();
    }

    // Hidden and system entries are listed so that dot-named temporaries are counted too; only .
    // and .. are left out.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissions)
{
    writeFileAtomically(path("report.PDF"), "old");
    // The file gets a narrower mode than a fresh file would normally have, so the check below
    // shows whether the replacement carried the mode over.
    fs::permissions(path("report.PDF"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeFileAtomically(path("report.PDF"), "new");
    EXPECT_EQ(contentOf(path("report.PDF")), "new");
    EXPECT_EQ(fs::status(path("report.PDF")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileTest, ASymbolicLinkIsWrittenThroughAndStays)
{
    fs::create_directory(path("real"));
    writeFileAtomically(path("real/target.PDF"), "old");
    // The link target is relative, so it resolves against the link's own folder to
    // real/target.PDF.
    fs::create_symlink("real/target.PDF", path("link.PDF"));
    writeFileAtomically(path("link.PDF"), "new");
    EXPECT_TRUE(fs::is_symlink(path("link.PDF")));
    EXPECT_EQ(contentOf(path("real/target.PDF")), "new");

    // A link to a file not written yet creates that file.
    fs::create_symlink("real/later.PDF", path("dangling.PDF"));
    writeFileAtomically(path("dangling.PDF"), "made");
    EXPECT_TRUE(fs::is_symlink(path("dangling.PDF")));
    EXPECT_EQ(contentOf(path("real/later.PDF")), "made");
    // Exactly the two targets remain in real, so no temporary file is left beside them.
    EXPECT_EQ(QDir(dir.filePath("real")).entryList(QDir::Files | QDir::Hidden), QStringList({"later.PDF", "target.PDF"}));
}

TEST_F(AtomicFileTest, AnotherUsersLinkInAStickyFolderIsRefused)
{
    // lchown to another owner needs root, so ordinary runs skip this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "making another user's link needs the superuser";
    // A folder like /tmp, where a user plants links to files only we may write.
    fs::create_directory(path("shared"));
    fs::permissions(path("shared"), fs::perms::all | fs::perms::sticky_bit);
    writeFileAtomically(path("victim"), "secret");
    fs::create_symlink(path("victim"), path("shared/report.PDF"));
    fs::create_symlink(path("made"), path("shared/dangling.PDF"));
    for (const char* link : {"shared/report.PDF", "shared/dangling.PDF"})
        ASSERT_EQ(::lchown(path(link).c_str(), 65534, 65534), 0);

    for (const char* link : {"shared/report.PDF", "shared/dangling.PDF"}) {
        try {
            // Each write must throw TFileWriteError naming the link path; reaching the next line
            // means the link was followed.
            writeFileAtomically(path(link), "new");
            ADD_FAILURE() << link << " was written through";
        } catch (const TFileWriteError& e) {
            EXPECT_EQ(e.path(), path(link));
        }
    }
    EXPECT_EQ(contentOf(path("victim")), "secret");
    // The dangling link must not have created its target either.
    EXPECT_FALSE(fs::exists(path("made")));

    // Our own link there is followed as anywhere else.
    fs::create_symlink(path("victim"), path("shared/own.PDF"));
    writeFileAtomically(path("shared/own.PDF"), "mine");
    EXPECT_EQ(contentOf(path("victim")), "mine");
}

TEST_F(AtomicFileTest, NamesOfTheLongestLegalLengthWork)
{
    for (size_t length : {251u, 255u}) {
        // 255 bytes is the per-name limit on common Linux file systems, and 251 leaves four bytes
        // spare; both lengths must succeed.
        const std::string name = std::string(length - 4, 'n') + ".PDF";
        writeFileAtomically(path(name), "long");
        EXPECT_EQ(contentOf(path(name)), "long") << length;
    }
    // Only the two finished files remain, with no temporaries left over.
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(AtomicFileTest, DevicesAndFoldersAreRefused)
{
    EXPECT_THROW(writeFileAtomically("/dev/null", "x"), std::runtime_error);
    // outputFileName must refuse a device path rather than return a sibling name with the suffix
    // appended.
    EXPECT_THROW(outputFileName("/dev/null", ".PDF"), std::runtime_error) << "never /dev/null.PDF beside it";
    EXPECT_FALSE(fs::exists("/dev/null.PDF"));
    fs::create_directory(path("folder.PDF"));
    EXPECT_THROW(writeFileAtomically(path("folder.PDF"), "x"), std::runtime_error);
    EXPECT_EQ(outputFileName(path("plain"), ".PDF"), path("plain.PDF"));
    // Neither refused write left anything beside the folder made above.
    EXPECT_EQ(entries(), QStringList({"folder.PDF"}));
}

TEST_F(AtomicFileTest, TemporaryFilesOfAKilledWriterGoOnTheNextWrite)
{
    // A process that made its temporary file and died without cleaning up.
    const pid_t child = fork();
    // The child leaks a TAtomicFile and leaves through _exit, so no destructor or atexit cleanup
    // runs and the temporary stays as a killed writer would leave it.
    if (child == 0) {
        (new TAtomicFile(path("report.PDF")))->create(); // never destroyed: the process ends at once
        _exit(0);
    }
    int status = 0;
    // The child is reaped so that it has fully ended before the parent writes.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(entries().size(), 1) << "the dead writer's temporary file";

    // A temporary held by a live TAtomicFile in this process must survive the next write's
    // cleanup.
    TAtomicFile running(path("report.PDF")); // a living writer's file stays
    running.create();
    writeFileAtomically(path("report.PDF"), "done");
    // The two entries are report.PDF and the running writer's temporary; the dead child's
    // temporary is gone.
    EXPECT_EQ(entries().size(), 2);
    EXPECT_TRUE(entries().contains("report.PDF"));
    EXPECT_TRUE(fs::exists(running.temporaryPath()));
}

TEST_F(AtomicFileTest, NothingIsMadeBeforeTheFirstBytes)
{
    {
        TAtomicFile drawing(path("report.PDF"));
        // Construction reserves nothing on disk, so there is no temporary path yet.
        EXPECT_TRUE(drawing.temporaryPath().empty());
        EXPECT_TRUE(entries().isEmpty()) << "a writer killed while drawing leaves nothing";
        // Committing before any bytes exist throws logic_error instead of replacing the target
        // with an empty file.
        EXPECT_THROW(drawing.commit(), std::logic_error) << "no empty file replaces the target";
    }
    EXPECT_TRUE(entries().isEmpty());

    // The folder is checked at once, before anything is drawn.
    EXPECT_THROW(TAtomicFile(path("missing/report.PDF")), std::runtime_error);
    EXPECT_THROW(TAtomicFile(path(std::string(256, 'n'))), std::runtime_error);
    fs::create_directory(path("locked"));
    fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) { // the superuser writes anywhere
        EXPECT_THROW(TAtomicFile(path("locked/report.PDF")), std::runtime_error);
    }
    // Write access is restored so that QTemporaryDir can remove the folder afterwards.
    fs::permissions(path("locked"), fs::perms::owner_all);

    TAtomicFile writer(path("report.PDF"));
    const std::string temporary = writer.create();
    // A second create returns the same path rather than making another file.
    EXPECT_EQ(writer.create(), temporary) << "made once";
    writer.write("bytes");
    writer.commit();
    EXPECT_EQ(contentOf(path("report.PDF")), "bytes");
    // After commit, the temporary path no longer exists.
    EXPECT_FALSE(fs::exists(temporary));

    // A file made piece by piece appears with its first piece.
    TAtomicFile pieces(path("report.PDF"));
    EXPECT_TRUE(pieces.temporaryPath().empty());
    // The first append creates the temporary file.
    pieces.append("new ");
    EXPECT_TRUE(fs::exists(pieces.temporaryPath()));
    pieces.append("bytes");
    pieces.commit();
    EXPECT_EQ(contentOf(path("report.PDF")), "new bytes");
}

TEST_F(AtomicFileTest, ALockedTemporaryOfAnUnknownProcessStays)
{
    // Writers in other PID namespaces have process ids that mean nothing
    // here; a writer's lock on its temporary file tells that it is in use.
    const std::string held = path("report.PDF.~0");
    const std::string left = path("report.PDF.~1");
    std::ofstream(held) << "in use";
    std::ofstream(left) << "stale";
    const int fd = ::open(held.c_str(), O_WRONLY | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    // An open-file-description lock conflicts with probes from other open descriptions even within
    // this same process, unlike a classic fcntl lock; zero l_start and l_len lock the whole file.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);

    writeFileAtomically(path("report.PDF"), "done");
    EXPECT_TRUE(fs::exists(held));
    // The unlocked file is treated as stale and removed.
    EXPECT_FALSE(fs::exists(left));
    ::close(fd);
}

TEST_F(AtomicFileTest, AWriteDoesNotListItsFolder)
{
    // Listing the folder on every write made a run of many documents into
    // one folder slow down with each file there. The kernel tells when the
    // folder itself is opened (an event without a file name).
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, dir.path().toLocal8Bit().constData(), IN_OPEN), 0);
    writeFileAtomically(path("report.PDF"), "done");
    alignas(inotify_event) char events[4096];
    // When no events were queued, the read returns -1 and the loop below does nothing.
    const ssize_t length = ::read(watch, events, sizeof events);
    int folderOpened = 0;
    for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        // Events on files in the watched folder carry a name, while an event with len 0 refers to
        // the folder itself, meaning the folder was opened, as listing it would do.
        folderOpened += event->len == 0 ? 1 : 0;
        // Each record is the fixed header followed by len bytes of name, padding included.
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    ::close(watch);
    EXPECT_GT(length, 0) << "the file's own opening is heard";
    EXPECT_EQ(folderOpened, 0);
}
