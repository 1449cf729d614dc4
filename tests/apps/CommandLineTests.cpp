// The orvreport command line as a user meets it: help, version, wrong
// commands and options, and the manual page and bash completion written
// from the same command table, read back by man and bash themselves.

#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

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

TEST(OrvreportCommandLine, HelpVersionAndWrongArgumentsExitAsDocumented)
{
    const CommandRun help = run(ORV_SCRIPT_HOST, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(contains(help.out, "--max-statements N")) << help.out;
    EXPECT_EQ(help.err, "");

    const CommandRun runHelp = run(ORV_SCRIPT_HOST, {"help", "run"});
    EXPECT_EQ(runHelp.status, 0);
    EXPECT_TRUE(runHelp.out.starts_with("usage: orvreport run SCRIPT [OPTION...]\n")) << runHelp.out;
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
    EXPECT_EQ(run(ORV_SCRIPT_HOST, {"run", "x.orv", "--max-statements", "many"}).status, 2);
    EXPECT_EQ(run(ORV_SCRIPT_HOST, {"run"}).status, 2);
}

TEST(OrvreportCommandLine, ManualPageAndCompletionComeFromTheCommandTable)
{
    const CommandRun man = run("man", {"-l", "-P", "cat", ORV_MAN_PAGE});
    EXPECT_EQ(man.status, 0) << man.err;
    EXPECT_TRUE(contains(man.out, "EXIT STATUS")) << man.out;
    EXPECT_TRUE(contains(man.out, "--max-statements N")) << man.out;
    EXPECT_EQ(man.err, "");

    const QString complete = QStringLiteral("source '%1' && COMP_WORDS=(orvreport run x.orv --ma) && COMP_CWORD=3 "
                                            "&& _orvreport && echo \"${COMPREPLY[*]}\"")
                                 .arg(ORV_BASH_COMPLETION);
    const CommandRun bash = run("bash", {"-c", complete});
    EXPECT_EQ(bash.status, 0) << bash.err;
    EXPECT_EQ(bash.out, "--max-statements\n");
}
