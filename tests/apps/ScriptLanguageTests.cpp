// The script language's blocks, procedures, arrays and functions, run as
// users run them: through the orvreport command, the report read back with
// pdftotext.

#include "ScriptHost.h"
#include "ScriptParser.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace orv;

namespace {

// Status is a plain int because it holds either a child process's exit code or an in-process
// ExitStatus.
struct ScriptRunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the built orvreport command (ORV_SCRIPT_HOST) as a child process with the script text on
// standard input. Closing the write channel gives the child end of input, so a script read from
// "-" stops reading; without it the child would wait until the 60-second timeout.
ScriptRunResult runCommand(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(ORV_SCRIPT_HOST, arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// Runs the script in this process with a chosen statement limit. The host lives in an inner scope,
// so whatever it writes while being destroyed is in the streams before they are read.
ScriptRunResult runInHost(std::string_view source, uint64_t statementLimit = TScriptInterpreter::kDefaultStatementLimit)
{
    std::ostringstream out;
    std::ostringstream err;
    ExitStatus status;
    {
        TScriptHost host(out, err, {false, false, statementLimit, {}});
        status = host.run("test.orv", source);
    }
    return {status, out.str(), err.str()};
}

// Extracts the PDF's text to standard output ("-") with -layout, so each line drawn on a page
// stays on one text line. A missing pdftotext or a failed run is a failed expectation, not an
// abort.
std::string pdfText(const QString& path)
{
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext is needed";
    EXPECT_EQ(process.exitCode(), 0);
    return process.readAllStandardOutput().toStdString();
}

} // namespace

// Amount(i) is 3i+1, so row 1 is fruit(1 Mod 3) = Pears, odd, 4, and row 50 is fruit(2) = Plums,
// even, 151. The total is 3·1275 + 50 = 3875. y is 1 + 0.25i after row i and first passes 10 at
// row 37, so NewPage runs once and nTotalPages is 2. UBound of the three-item Split is also 2.
// rows comes from --set.
TEST(ScriptLanguage, LoopsConditionsFunctionsAndArraysBuildATableFromStandardInput)
{
    QTemporaryDir directory;
    const std::string pdf = directory.filePath("table.pdf").toStdString();
    const std::string script = "Option Explicit\n"
                               "Dim fruit(2), total, i, y, parity, f\n"
                               "Function Amount(n)\n"
                               "    Amount = n * 3 + 1\n"
                               "End Function\n"
                               "fruit(0) = \"Apples\"\n"
                               "fruit(1) = \"Pears\"\n"
                               "fruit(2) = \"Plums\"\n"
                               "y = 1\n"
                               "For i = 1 To rows\n"
                               "    If i Mod 2 = 0 Then\n"
                               "        parity = \"even\"\n"
                               "    Else\n"
                               "        parity = \"odd\"\n"
                               "    End If\n"
                               "    AddText \"r\" & i, \"Row \" & i & \" \" & fruit(i Mod 3) & \" \" & parity & \" \" & "
                               "Amount(i), 1, y, 6, 0.2\n"
                               "    total = total + Amount(i)\n"
                               "    y = y + 0.25\n"
                               "    If y > 10 Then\n"
                               "        NewPage\n"
                               "        y = 1\n"
                               "    End If\n"
                               "Next\n"
                               "AddText \"total\", \"Total \" & FormatNumber(total, 2), 1, y, 6, 0.2\n"
                               "f = \"" + pdf + "\"\n"
                               "SaveToPDF f\n"
                               "print nTotalPages, UBound(Split(\"a,b,c\", \",\"))\n";
    // "-" makes the command read the script from standard input.
    const ScriptRunResult run = runCommand({"run", "-", "--set", "rows=50"}, QByteArray::fromStdString(script));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "Long 2\nLong 2\n");

    const std::string text = pdfText(QString::fromStdString(pdf));
    size_t rows = 0;
    // Counts each "Row " in the text. The total line has none, so exactly 50 means every row
    // reached the PDF.
    for (size_t at = text.find("Row "); at != std::string::npos; at = text.find("Row ", at + 1))
        ++rows;
    EXPECT_EQ(rows, 50u) << text;
    EXPECT_NE(text.find("Row 1 Pears odd 4"), std::string::npos) << text;
    EXPECT_NE(text.find("Row 50 Plums even 151"), std::string::npos) << text;
    EXPECT_NE(text.find("Total 3,875.00"), std::string::npos) << text;
}

TEST(ScriptLanguage, RuntimeErrorsNameTheirLineOnStandardError)
{
    // The failed assignment leaves r a variable (Empty), not a name the engine is asked for.
    const ScriptRunResult run = runInHost("total = 0\n"
                              "Sub Fill(n)\n"
                              "    For i = 1 To n\n"
                              "        total = total + i\n"
                              "    Next\n"
                              "End Sub\n"
                              "r = 1 / 0\n"
                              "Fill 4\n"
                              "print total, r\n");
    EXPECT_EQ(run.status, ExitFailed);
    EXPECT_EQ(run.out, "error 800A000B Division by zero\nLong 10\nEmpty\n");
    EXPECT_EQ(run.err, "test.orv:7: Division by zero -- r = 1 / 0\n");
}

TEST(ScriptLanguage, OptionExplicitChecksCalledNamesBeforeAnythingRuns)
{
    const ScriptRunResult run = runInHost("Option Explicit\nNewPage\nAddTxt \"a\", \"b\", 1, 1, 2, 0\n");
    EXPECT_EQ(run.status, ExitBadInput);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "orvreport: test.orv:3: no Sub, Function or engine operation named AddTxt\n");
}

// The print after the loop never runs, so standard output holds only the error line. Standard
// error names the statement the limit stopped on.
TEST(ScriptLanguage, TheStatementLimitStopsALoopWithoutEnd)
{
    // Each turn runs two statements (the assignment and the jump back).
    const ScriptRunResult run = runInHost("n = 0\nDo\n    n = n + 1\nLoop\nprint n\n", 1001);
    EXPECT_EQ(run.status, ExitFailed);
    EXPECT_EQ(run.out, "error 80004004 Script stopped: it ran 1001 statements, the limit "
                       "(orvreport --max-statements)\n");
    EXPECT_EQ(run.err, "test.orv:3: Script stopped: it ran 1001 statements, the limit "
                       "(orvreport --max-statements) -- n = n + 1\n");
}
