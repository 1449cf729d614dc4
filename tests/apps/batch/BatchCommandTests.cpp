// `orvreport batch` as a user runs it: rows from CSV, SQLite and a real
// PostgreSQL server, documents checked with qpdf and pdftotext.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "../../pdf/PdfTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <map>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using orv::pdftest::runTool;
using CommandRun = orv::pdftest::ToolResult;

// Batch runs and database servers take their time under the sanitizers.
CommandRun run(const QString& program, const QStringList& arguments)
{
    // Every helper that starts a program goes through this call, so the third argument passed to
    // runTool covers the batch runs, the PDF tools and the PostgreSQL tools alike.
    return runTool(program, arguments, 600000);
}

CommandRun batch(QStringList arguments)
{
    // The subcommand has to come before the script and options, so it is put in front of whatever
    // the caller passed.
    arguments.prepend("batch");
    return run(ORV_SCRIPT_HOST, arguments);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE inside a helper returns only from writeFile, so the calling test goes on after a
    // failed open and fails later on the missing file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// One invoice a row; a row naming a picture that is not there fails.
const QByteArray kScript = "AddText \"who\", \"Invoice for \" & customer, 1, 1, 6, 0, \"Arial\", 14\n"
                           "AddText \"what\", qty & \" items, \" & amount & \" EUR\", 1, 2, 6, 0, \"Arial\", 12\n"
                           "If picture <> \"\" Then AddPicture \"logo\", picture, 6, 0.5, 1, 1\n";

// Row n: INV-n, "Customer n", n items, n.50 EUR.
QByteArray csvRows(int count, int badRow)
{
    // The header names the fields kScript reads. For example, csvRows(2, 2) adds "INV-001,Customer
    // 1,1,1.50," and "INV-002,Customer 2,2,2.50,/nonexistent/logo.png". A badRow of 0 marks no
    // row, since n starts at 1.
    QByteArray csv = "id,customer,qty,amount,picture\n";
    for (int n = 1; n <= count; ++n)
        csv += QStringLiteral("INV-%1,Customer %2,%2,%2.50,%3\n")
                   .arg(n, 3, 10, QChar('0'))
                   .arg(n)
                   .arg(n == badRow ? "/nonexistent/logo.png" : "")
                   .toUtf8();
    return csv;
}

// Each document's text as pdftotext reads it, by file name.
std::map<QString, std::string> documentTexts(const QString& folder)
{
    std::map<QString, std::string> texts;
    // Keying by file name sorts the documents, so two folders compare equal only when they hold
    // the same names with the same texts. The "-" argument makes pdftotext write to its standard
    // output.
    for (const QString& name : QDir(folder).entryList({"*.pdf"}, QDir::Files))
        texts[name] = run("pdftotext", {QDir(folder).filePath(name), "-"}).out;
    return texts;
}

} // namespace

// Row 37 names a missing picture, so the other 99 rows must still get documents, the exit code
// must be 1, and failed.jsonl must hold that one row.
TEST(BatchCommand, TwoWorkersMakeEveryRowsDocumentAndListTheRowThatFailed)
{
    QTemporaryDir work;
    const QString out = work.filePath("out");
    writeFile(work.filePath("invoice.orv"), kScript);
    writeFile(work.filePath("rows.csv"), csvRows(100, 37));
    QStringList arguments{work.filePath("invoice.orv"), "--data", work.filePath("rows.csv"), "--out", out,
                                "--workers", "2"};

    const CommandRun first = batch(arguments);
    EXPECT_EQ(first.exitCode, 1) << first.err;
    EXPECT_TRUE(contains(first.out, "99 written, 0 skipped, 1 failed of 100 rows")) << first.out;
    EXPECT_TRUE(contains(first.err, "row 37 (INV-037): page 1: cannot read the picture /nonexistent/logo.png"))
        << first.err;
    QFile failed(QDir(out).filePath("failed.jsonl"));
    ASSERT_TRUE(failed.open(QIODevice::ReadOnly));
    // Trimming drops the final newline, so split gives exactly one element per JSON line.
    const QList<QByteArray> failedLines = failed.readAll().trimmed().split('\n');
    ASSERT_EQ(failedLines.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(failedLines[0]).object()["row"].toInt(), 37);

    // Nothing but the documents and the list: no temporary file is left.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 100);
    const std::map<QString, std::string> texts = documentTexts(out);
    ASSERT_EQ(texts.size(), 99u);
    // Names are zero-padded to three digits, like the id column, so row 5 is INV-005.pdf.
    for (int n = 1; n <= 100; ++n) {
        if (n == 37)
            continue;
        const QString name = QStringLiteral("INV-%1.pdf").arg(n, 3, 10, QChar('0'));
        // qpdf --check exits with 0 only when it finds no structural errors in the file.
        const CommandRun check = run("qpdf", {"--check", QDir(out).filePath(name)});
        EXPECT_EQ(check.exitCode, 0) << name.toStdString() << check.out;
        EXPECT_TRUE(contains(texts.at(name), "Invoice for Customer " + std::to_string(n))) << texts.at(name);
        EXPECT_TRUE(contains(texts.at(name), std::to_string(n) + " items, " + std::to_string(n) + ".50 EUR"));
    }

    // With the same arguments and no --force, the 99 existing documents are skipped and row 37 is
    // tried again, failing again.
    const CommandRun rerun = batch(arguments);
    EXPECT_EQ(rerun.exitCode, 1);
    EXPECT_TRUE(contains(rerun.out, "0 written, 99 skipped, 1 failed")) << rerun.out;
    // Workers recycled every third document, with the next row already
    // handed to them, still make every row once.
    const CommandRun forced = batch(arguments << "--force" << "--max-docs" << "3");
    // `arguments <<` appends to the list itself. This run rewrites every document, and a worker is
    // replaced after every three.
    EXPECT_TRUE(contains(forced.out, "99 written, 0 skipped, 1 failed")) << forced.out;
    // Still exactly 99 PDFs, so no row was made twice under a second name.
    EXPECT_EQ(documentTexts(out).size(), 99u);
}

TEST(BatchCommand, NamesAreSafeAndDistinctAndJsonNumbersStayNumbers)
{
    QTemporaryDir work;
    writeFile(work.filePath("label.orv"), "AddText \"t\", TypeName(n) & \" \" & (n + 1), 1, 1, 6, 0\n");
    writeFile(work.filePath("rows.jsonl"), "{\"name\": \"../a/b\", \"n\": 41}\n"
                                           "{\"name\": \"../a/b\", \"n\": 1.5}\n"
                                           "{\"name\": \"\", \"n\": 7}\n");
    // The expected names show the mapping. "../a/b" becomes _a_b.pdf, its duplicate gets the -2
    // suffix, and the empty third name falls back to row-3.pdf. JSON 41 arrives as a Long and 1.5
    // as a Double.
    const CommandRun done = batch({work.filePath("label.orv"), "--data", work.filePath("rows.jsonl"), "--out",
                            work.filePath("out")});
    EXPECT_EQ(done.exitCode, 0) << done.err;
    const std::map<QString, std::string> texts = documentTexts(work.filePath("out"));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(contains(texts.at("_a_b.pdf"), "Long 42")) << texts.at("_a_b.pdf");
    EXPECT_TRUE(contains(texts.at("_a_b-2.pdf"), "Double 2.5")) << texts.at("_a_b-2.pdf");
    EXPECT_TRUE(contains(texts.at("row-3.pdf"), "Long 8"));
}

TEST(BatchCommand, AWorkerAnswersWithTheDigestAndSizeOfTheFileItWrote)
{
    QTemporaryDir work;
    QProcess worker;
    // The worker reads one JSON object per line on stdin. The first line carries the job and each
    // later line one row.
    worker.start(ORV_SCRIPT_HOST, {"batch-worker"});
    ASSERT_TRUE(worker.waitForStarted());
    const QJsonObject job{{"script", QString::fromUtf8(kScript)}, {"scriptName", "invoice.orv"},
                          {"out", work.path()}, {"format", "pdf"}};
    const QJsonObject row{{"row", 1}, {"name", "INV-001"},
                          {"fields", QJsonObject{{"customer", "Ann"}, {"qty", "2"}, {"amount", "5"}, {"picture", ""}}}};
    worker.write(QJsonDocument(QJsonObject{{"job", job}}).toJson(QJsonDocument::Compact) + '\n');
    worker.write(QJsonDocument(row).toJson(QJsonDocument::Compact) + '\n');
    // Closing stdin ends the row input, so the worker can finish and its single answer line can be
    // read.
    worker.closeWriteChannel();
    ASSERT_TRUE(worker.waitForFinished(120000));
    const QJsonObject answer = QJsonDocument::fromJson(worker.readAllStandardOutput().trimmed()).object();
    const QString file = work.filePath("INV-001.pdf");
    ASSERT_EQ(answer["file"].toString(), "INV-001.pdf") << worker.readAllStandardError().toStdString();
    EXPECT_EQ(answer["size"].toInteger(), QFileInfo(file).size());
    const CommandRun sum = run("sha256sum", {file});
    // sha256sum prints the 64 hex digits of the digest before the file name.
    EXPECT_EQ(answer["sha256"].toString().toStdString(), sum.out.substr(0, 64));
}

TEST(BatchCommand, AQueryTheDatabaseRefusesStopsTheRunBeforeAnyDocument)
{
    QTemporaryDir work;
    writeFile(work.filePath("invoice.orv"), kScript);
    {
        // The database only needs to exist with some table, so that the query fails for the
        // missing table and not for a missing file.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "batch-test");
        database.setDatabaseName(work.filePath("rows.db"));
        ASSERT_TRUE(database.open());
        QSqlQuery(database).exec("CREATE TABLE t (id TEXT)");
    }
    // The QSqlDatabase handle went out of scope in the block above, so the connection is no longer
    // in use when it is removed.
    QSqlDatabase::removeDatabase("batch-test");
    const CommandRun refused = batch({work.filePath("invoice.orv"), "--db", "sqlite:" + work.filePath("rows.db"), "--query",
                               "SELECT * FROM missing", "--out", work.filePath("out")});
    // Exit code 2 keeps a failed query apart from failed rows, which give 1. The out folder must
    // not even be created.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(contains(refused.err, "the query failed: no such table: missing")) << refused.err;
    EXPECT_FALSE(QDir(work.filePath("out")).exists());
}

namespace {

int freeLoopbackPort()
{
    // sin_port is zero from the value initialisation, so bind lets the kernel choose a port, and
    // getsockname reads back which one it chose.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    // The probe socket is closed so the server can bind the same port.
    close(probe);
    return ntohs(address.sin_port);
}

// A PostgreSQL server of the test's own on a free loopback port, run as an
// unprivileged user (the server refuses root), stopped by its process id.
class TestPostgres {
public:
    TestPostgres()
    {
        // With no PostgreSQL installed, the constructor returns with m_pid still 0, so running()
        // is false. Otherwise the last directory name in the listing is used.
        const QStringList found = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (found.isEmpty())
            return;
        m_bin = "/usr/lib/postgresql/" + found.last() + "/bin/";
        QDir(m_dir.path()).mkdir("data");
        if (geteuid() == 0) {
            // runuser keeps the test's own user out of the server.
            chmod(m_dir.path().toLocal8Bit(), 0755);
            chown(m_dir.filePath("data").toLocal8Bit(), 65534, 65534);
            m_as = {"runuser", "-u", "nobody", "--"};
        }
        m_port = freeLoopbackPort();
        // trust authentication and the superuser orv let psql and the batch command connect
        // without a password. -N skips syncing to disk.
        const CommandRun init = command("initdb", {"-D", m_dir.filePath("data"), "-A", "trust", "-U", "orv", "-N"});
        const CommandRun start = command("pg_ctl", {"-D", m_dir.filePath("data"), "-w", "-l", m_dir.filePath("data/log"),
                                             "-o", QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1")
                                                       .arg(m_port)
                                                       .arg(m_dir.filePath("data")),
                                             "start"});
        QFile pidFile(m_dir.filePath("data/postmaster.pid"));
        // The first line of postmaster.pid holds the server's process id. It is read only when
        // both tools succeeded.
        if (init.exitCode == 0 && start.exitCode == 0 && pidFile.open(QIODevice::ReadOnly))
            m_pid = pidFile.readLine().trimmed().toInt();
        EXPECT_GT(m_pid, 0) << init.err << start.err;
    }
    ~TestPostgres()
    {
        if (m_pid <= 0)
            return;
        // After SIGTERM, signal 0 is sent every 50 ms until the process is gone. Only then do the
        // members' destructors run and QTemporaryDir delete the data directory.
        kill(m_pid, SIGTERM);
        while (kill(m_pid, 0) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    bool running() const { return m_pid > 0; }
    QString url() const { return QStringLiteral("postgresql://orv@127.0.0.1:%1/postgres").arg(m_port); }
    CommandRun sql(const QString& statements)
    {
        // ON_ERROR_STOP=1 makes psql exit with a nonzero code on the first failing statement. -c
        // runs the whole semicolon-separated string.
        return command("psql", {"-h", "127.0.0.1", "-p", QString::number(m_port), "-U", "orv", "-d", "postgres",
                                "-v", "ON_ERROR_STOP=1", "-q", "-c", statements});
    }

private:
    CommandRun command(const QString& program, const QStringList& arguments)
    {
        // Under root, the line starts with runuser and its arguments. The first word becomes the
        // program and the rest its arguments.
        QStringList line = m_as;
        line << m_bin + program << arguments;
        return run(line.takeFirst(), line);
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QStringList m_as;
    int m_port = 0;
    // 0 means no server was started, and the destructor then does nothing.
    qint64 m_pid = 0;
};

} // namespace

TEST(BatchCommand, SqliteAndPostgresqlRowsGiveTheDocumentsOfTheSameCsv)
{
    QTemporaryDir work;
    writeFile(work.filePath("invoice.orv"), kScript);
    // A badRow of 0 gives 20 good rows, the reference documents the two databases must reproduce.
    writeFile(work.filePath("rows.csv"), csvRows(20, 0));
    const QString script = work.filePath("invoice.orv");
    ASSERT_EQ(batch({script, "--data", work.filePath("rows.csv"), "--out", work.filePath("csv")}).exitCode, 0);

    // amount is TEXT, so the database gives back the same string the CSV holds, such as 1.50.
    QString inserts = "CREATE TABLE invoices (id TEXT, customer TEXT, qty INTEGER, amount TEXT, picture TEXT);";
    for (int n = 1; n <= 20; ++n)
        inserts += QStringLiteral("INSERT INTO invoices VALUES ('INV-%1', 'Customer %2', %2, '%2.50', '');")
                       .arg(n, 3, 10, QChar('0'))
                       .arg(n);
    // The zero-padded ids sort in row order, so the rows reach the batch command in the CSV's
    // order.
    const QString query = "SELECT id, customer, qty, amount, picture FROM invoices ORDER BY id";
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "batch-rows");
        database.setDatabaseName(work.filePath("rows.db"));
        ASSERT_TRUE(database.open());
        // Splitting on ';' works because no value contains a semicolon. SkipEmptyParts drops the
        // empty piece after the last statement.
        for (const QString& statement : inserts.split(';', Qt::SkipEmptyParts))
            ASSERT_TRUE(QSqlQuery(database).exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase("batch-rows");
    const CommandRun sqlite = batch({script, "--db", "sqlite:" + work.filePath("rows.db"), "--query", query, "--out",
                              work.filePath("sqlite")});
    ASSERT_EQ(sqlite.exitCode, 0) << sqlite.err;
    const std::map<QString, std::string> fromCsv = documentTexts(work.filePath("csv"));
    EXPECT_EQ(fromCsv.size(), 20u);
    EXPECT_EQ(documentTexts(work.filePath("sqlite")), fromCsv);

    TestPostgres server;
    // The test stops here when no server could be installed or started, so nothing is run against
    // a dead port.
    ASSERT_TRUE(server.running());
    // The same statements built for SQLite create and fill the table on the server in one psql
    // call.
    const CommandRun loaded = server.sql(inserts);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    const CommandRun postgres = batch({script, "--db", server.url(), "--query", query, "--out", work.filePath("postgres")});
    ASSERT_EQ(postgres.exitCode, 0) << postgres.err;
    EXPECT_EQ(documentTexts(work.filePath("postgres")), fromCsv);
}
