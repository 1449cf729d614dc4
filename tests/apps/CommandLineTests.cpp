// The orvreport command line as a user meets it: help, version, wrong
// commands and options, and the manual page and bash completion written
// from the same command table, read back by man and bash themselves.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// One finished child process: its exit code and both output streams as text.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// Waits up to 30 seconds; a timeout is recorded as a test failure, and the results are still
// returned.
CommandRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// Help and version exit 0. An unknown command, an unknown option, a bad option value or a missing
// script exit 2, with the message on standard error only.
TEST(OrvreportCommandLine, HelpVersionAndWrongArgumentsExitAsDocumented)
{
    const CommandRun help = run(ORV_SCRIPT_HOST, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(contains(help.out, "--max-statements N")) << help.out;
    EXPECT_EQ(help.err, "");

    const CommandRun runHelp = run(ORV_SCRIPT_HOST, {"help", "run"});
    EXPECT_EQ(runHelp.status, 0);
    EXPECT_TRUE(runHelp.out.starts_with("usage: orvreport run SCRIPT [OPTION...]\n")) << runHelp.out;
    // "run --help" must print exactly what "help run" prints.
    EXPECT_EQ(run(ORV_SCRIPT_HOST, {"run", "--help"}).out, runHelp.out);

    const CommandRun version = run(ORV_SCRIPT_HOST, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("orvreport ")) << version.out;

    const CommandRun command = run(ORV_SCRIPT_HOST, {"draw"});
    EXPECT_EQ(command.status, 2);
    EXPECT_EQ(command.out, "");
    EXPECT_EQ(command.err, "orvreport: unknown command 'draw'\nTry 'orvreport --help'.\n");

    const CommandRun option = run(ORV_SCRIPT_HOST, {"run", "x.orv", "--verbose"});
    EXPECT_EQ(option.status, 2);
    EXPECT_EQ(option.err, "orvreport run: unknown option '--verbose'\nTry 'orvreport run --help'.\n");
    // "many" is not a number for --max-statements, and run with no script is also a usage error.
    EXPECT_EQ(run(ORV_SCRIPT_HOST, {"run", "x.orv", "--max-statements", "many"}).status, 2);
    EXPECT_EQ(run(ORV_SCRIPT_HOST, {"run"}).status, 2);
}

TEST(OrvreportCommandLine, ManualPageAndCompletionComeFromTheCommandTable)
{
    // man -l reads the page file itself and -P cat prints it without a pager, so the rendered text
    // reaches the captured output.
    const CommandRun man = run("man", {"-l", "-P", "cat", ORV_MAN_PAGE});
    EXPECT_EQ(man.status, 0) << man.err;
    EXPECT_TRUE(contains(man.out, "EXIT STATUS")) << man.out;
    EXPECT_TRUE(contains(man.out, "--max-statements N")) << man.out;
    EXPECT_EQ(man.err, "");

    // Completes the fourth word "--ma" (COMP_CWORD counts from 0) by calling the completion
    // function directly after sourcing the script.
    const QString complete = QStringLiteral("source '%1' && COMP_WORDS=(orvreport run x.orv --ma) && COMP_CWORD=3 "
                                            "&& _orvreport && echo \"${COMPREPLY[*]}\"")
                                 .arg(ORV_BASH_COMPLETION);
    const CommandRun bash = run("bash", {"-c", complete});
    EXPECT_EQ(bash.status, 0) << bash.err;
    // Exactly one candidate is expected, followed by echo's newline.
    EXPECT_EQ(bash.out, "--max-statements\n");
}

TEST(OrvreportCommandLine, AReportThatNeverPrintsAsksThePrintSystemNothing)
{
    // A listening socket stands for the print server: libcups connects to
    // the one CUPS_SERVER names.
    QTemporaryDir folder;
    const QString socketPath = folder.filePath("cups.sock");
    // Non-blocking, so the accept calls below return at once when nobody has connected instead of
    // waiting.
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and at most its length less one is copied, so the path stays
    // terminated.
    socketPath.toStdString().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 8), 0);
    // Writes the script to report.orv, runs it with CUPS_SERVER naming the socket, and returns the
    // exit code.
    auto runScript = [&](const QByteArray& script) {
        QFile file(folder.filePath("report.orv"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CUPS_SERVER", socketPath);
        process.setProcessEnvironment(environment);
        process.start(ORV_SCRIPT_HOST, {"run", file.fileName()});
        EXPECT_TRUE(process.waitForFinished(60000));
        return process.exitCode();
    };

    EXPECT_EQ(runScript("AddText \"t\", \"Hello\", 1, 1, 6, 0\nf = \"" + folder.filePath("a.pdf").toUtf8()
                        + "\"\nSaveToPDF f\n"),
              0);
    // A failing accept means no connection was queued while the PDF was written.
    EXPECT_LT(::accept(server, nullptr, nullptr), 0) << "making a PDF connected to the print server";

    // Asked for its printers, the engine asks the server; its connections
    // are closed at once, so that libcups gives up without waiting.
    std::atomic<int> connections = 0;
    std::atomic<bool> finished = false;
    // The poll's 100 ms timeout lets the loop notice the finished flag; each accepted connection
    // is counted and closed at once.
    std::thread closer([&] {
        while (!finished) {
            pollfd waiting{server, POLLIN, 0};
            if (::poll(&waiting, 1, 100) > 0) {
                const int client = ::accept(server, nullptr, nullptr);
                connections += client >= 0 ? 1 : 0;
                ::close(client);
            }
        }
    });
    EXPECT_EQ(runScript("print PrinterCount\n"), 0);
    // Set only after the script has ended, and the thread is joined before the count is read, so
    // every connection of the run is counted.
    finished = true;
    closer.join();
    // At least one connection shows that PrinterCount reached the server CUPS_SERVER names.
    EXPECT_GT(connections, 0);
    ::close(server);
}
