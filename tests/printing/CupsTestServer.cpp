/*
 * Runs a private cupsd for the printing tests and reads back what it stored for each job. The
 * constructor writes a configuration into a temporary folder, starts the scheduler and waits until
 * its Unix socket accepts connections. It then adds the queues through lpadmin and only at the end
 * points libcups at the socket through TCupsServerRedirect; the destructor drops that redirect
 * before stopping cupsd. Every command-line tool runs through runTool, which adds -h and the
 * socket path so the tools reach this server only. Job documents and attributes are read straight
 * from the spool files that the configuration tells cupsd to keep.
 */
#include "CupsTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orv::printtest {

namespace {

constexpr const char* kSocketName = "cups.sock";

// An unset variable stays distinct from one set to an empty string, so the destructor can restore
// either state exactly.
std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The CUPS tools live in sbin, which an ordinary user's PATH may lack.
QString toolPath(const QString& tool)
{
    QString found = QStandardPaths::findExecutable(tool);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(tool, {"/usr/sbin", "/usr/local/sbin", "/sbin"});
    if (found.isEmpty())
        throw std::runtime_error(tool.toStdString() +
                                 " is not installed (scripts/setup.sh installs cups-daemon and cups-client)");
    return found;
}

std::string readFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    return file.readAll().toStdString();
}

void writeFile(const std::string& path, const std::string& text)
{
    QFile file(QString::fromStdString(path));
    // A short write counts as a failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        throw std::runtime_error("cannot write " + path);
}

bool acceptsConnections(const std::string& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy writes at most sun_path's size minus one bytes, so the zero-initialised last byte stays
    // a terminator.
    socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A successful connect means cupsd is listening; a missing socket or a refused connection
    // returns false instead of throwing.
    const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return connected;
}

std::string jobFileName(const char* format, int32_t jobId)
{
    char name[32];
    // The format is a spool name pattern: "c%05d" with job 7 gives c00007, well within 32 bytes.
    std::snprintf(name, sizeof(name), format, jobId);
    return name;
}

// A driver description CUPS turns into media-source and sides values; the
// null filter hands PDF to the device unchanged, so no filter need exist.
constexpr const char* kTrayPrinterPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TRAYS.PPD"
*Manufacturer: "Test"
*Product: "(Trays)"
*ModelName: "Test Trays"
*ShortNickName: "Test Trays"
*NickName: "Test Trays"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*OpenUI *InputSlot/Media Source: PickOne
*OrderDependency: 10 AnySetup *InputSlot
*DefaultInputSlot: Tray1
*InputSlot Tray1/Tray 1: "<</MediaPosition 0>>setpagedevice"
*InputSlot Tray2/Tray 2: "<</MediaPosition 1>>setpagedevice"
*InputSlot Tray3/Tray 3: "<</MediaPosition 2>>setpagedevice"
*CloseUI: *InputSlot
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 10 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)ppd";

// Two bytes are combined with the first as the high byte, so 0x01 0x02 gives 258; at() throws
// out_of_range rather than read past the message.
uint16_t bigEndian16(const std::string& bytes, size_t at)
{
    return static_cast<uint16_t>((static_cast<unsigned char>(bytes.at(at)) << 8) |
                                 static_cast<unsigned char>(bytes.at(at + 1)));
}

} // namespace

TCupsServerRedirect::TCupsServerRedirect(const std::string& socketPath)
{
    // Each variable's previous value, or its absence, is saved so that the destructor can restore
    // all three.
    for (const char* name : {"CUPS_SERVER", "PRINTER", "LPDEST"})
        m_savedEnvironment.emplace_back(name, environmentValue(name));
    setenv("CUPS_SERVER", socketPath.c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    // libcups keeps its server per thread once read, so the environment
    // alone would not move an engine that has printed before.
    cupsSetServer(socketPath.c_str());
}

TCupsServerRedirect::~TCupsServerRedirect()
{
    for (const auto& [name, value] : m_savedEnvironment) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Back to whatever the environment and the client configuration say.
    cupsSetServer(nullptr);
}

TCupsTestServer::TCupsTestServer(const std::vector<std::string>& queues, const std::string& defaultQueue)
{
    // QTemporaryDir creates its folder on construction, and isValid is false when that failed.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for cupsd");
    writeConfiguration();
    startScheduler();
    for (const std::string& queue : queues)
        runTool("lpadmin", {"-p", QString::fromStdString(queue), "-E", "-v", "file:///dev/null", "-m", "raw"});
    runTool("lpadmin", {"-d", QString::fromStdString(defaultQueue)});
    // The redirect is set only after every queue exists, and it is reset first in the destructor
    // so it is not left pointing at a stopped server.
    m_redirect.emplace(path(kSocketName));
}

TCupsTestServer::~TCupsTestServer()
{
    m_redirect.reset();
    // terminate sends SIGTERM; kill follows only if cupsd has not ended within ten seconds.
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished();
    }
}

std::string TCupsTestServer::path(const std::string& name) const
{
    return m_dir.filePath(QString::fromStdString(name)).toStdString();
}

void TCupsTestServer::writeConfiguration() const
{
    // Every folder named in the files configuration below is made first; mkpath also succeeds when
    // a folder already exists.
    for (const char* folder : {"conf", "spool/temp", "cache", "state", "log"})
        if (!QDir().mkpath(QString::fromStdString(path(folder))))
            throw std::runtime_error("cannot create " + path(folder));

    writeFile(path("conf/cups-files.conf"), "ServerRoot " + path("conf") + "\n"
                                            "RequestRoot " + path("spool") + "\n"
                                            "TempDir " + path("spool/temp") + "\n"
                                            "CacheDir " + path("cache") + "\n"
                                            "StateDir " + path("state") + "\n"
                                            "AccessLog " + path("log/access_log") + "\n"
                                            "ErrorLog " + path("log/error_log") + "\n"
                                            "PageLog " + path("log/page_log") + "\n");
    // No TCP port; anyone on the socket may administer and see every job.
    // Job files stay after printing and control files are written at once,
    // so the tests can read what each job carried.
    writeFile(path("conf/cupsd.conf"), "Listen " + path(kSocketName) + "\n"
                                       "LogLevel info\n"
                                       "Browsing No\n"
                                       "WebInterface No\n"
                                       "PreserveJobFiles Yes\n"
                                       "DirtyCleanInterval 0\n"
                                       "DefaultAuthType None\n"
                                       "<Location />\n"
                                       "  Order allow,deny\n"
                                       "  Allow all\n"
                                       "</Location>\n"
                                       "<Policy default>\n"
                                       "  JobPrivateAccess all\n"
                                       "  JobPrivateValues none\n"
                                       "  SubscriptionPrivateAccess all\n"
                                       "  SubscriptionPrivateValues none\n"
                                       "  <Limit All>\n"
                                       "    Order deny,allow\n"
                                       "  </Limit>\n"
                                       "</Policy>\n");
}

void TCupsTestServer::startScheduler()
{
    m_cupsd.setProgram(toolPath("cupsd"));
    // -f keeps cupsd in the foreground as QProcess's own child, and -c and -s name the two
    // configuration files written earlier.
    m_cupsd.setArguments({"-f", "-c", QString::fromStdString(path("conf/cupsd.conf")), "-s",
                          QString::fromStdString(path("conf/cups-files.conf"))});
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // The merged output goes to log/cupsd.out, which schedulerLog reads for error messages.
    m_cupsd.setStandardOutputFile(QString::fromStdString(path("log/cupsd.out")));
    // A test process that dies takes its scheduler with it.
    m_cupsd.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(10000))
        throw std::runtime_error("cupsd cannot be started: " + m_cupsd.errorString().toStdString());

    // Started is not ready: cupsd reads its configuration before it listens.
    const QDeadlineTimer deadline(60000);
    while (!acceptsConnections(path(kSocketName))) {
        // If cupsd exits while being waited for, its output and error log go into the exception.
        if (m_cupsd.waitForFinished(20))
            throw std::runtime_error("cupsd stopped at start-up:\n" + schedulerLog());
        if (deadline.hasExpired())
            throw std::runtime_error("cupsd does not listen on " + path(kSocketName) + ":\n" + schedulerLog());
    }
}

std::string TCupsTestServer::runTool(const QString& tool, QStringList arguments) const
{
    // Two prepends leave the arguments as -h, the socket path, then the caller's own.
    arguments.prepend(QString::fromStdString(path(kSocketName)));
    arguments.prepend("-h");
    QProcess process;
    process.start(toolPath(tool), arguments);
    // A timeout, a crash and a non-zero exit all throw, carrying the tool's stderr and the
    // scheduler log.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(tool.toStdString() + " " + arguments.join(' ').toStdString() + " failed: " +
                                 process.readAllStandardError().toStdString() + "\n" + schedulerLog());
    return process.readAllStandardOutput().toStdString();
}

std::string TCupsTestServer::schedulerLog() const
{
    std::string log;
    for (const char* name : {"log/cupsd.out", "log/error_log"}) {
        QFile file(QString::fromStdString(path(name)));
        // A log that has not been written yet is skipped, so whatever exists is still reported.
        if (file.open(QIODevice::ReadOnly))
            log += file.readAll().toStdString();
    }
    return log;
}

void TCupsTestServer::addTrayQueue(const std::string& name) const
{
    // Each call rewrites the same trays.ppd, and lpadmin -P installs it as the new enabled queue's
    // driver description.
    const std::string ppd = path("trays.ppd");
    writeFile(ppd, kTrayPrinterPpd);
    runTool("lpadmin", {"-p", QString::fromStdString(name), "-E", "-v", "file:///dev/null", "-P",
                        QString::fromStdString(ppd)});
}

void TCupsTestServer::removeQueue(const std::string& name) const
{
    // lpadmin -x deletes the queue.
    runTool("lpadmin", {"-x", QString::fromStdString(name)});
}

void TCupsTestServer::waitUntilIdle(const std::string& queue) const
{
    // lpstat -o lists the queue's jobs that are not finished.
    const QDeadlineTimer deadline(60000);
    // Polls about every 20 ms until lpstat prints nothing, for at most a minute.
    while (!runTool("lpstat", {"-o", QString::fromStdString(queue)}).empty()) {
        if (deadline.hasExpired())
            throw std::runtime_error("jobs stay pending on " + queue + ":\n" + schedulerLog());
        QThread::msleep(20);
    }
}

int TCupsTestServer::jobCount(const std::string& queue) const
{
    // -W all also lists completed jobs, one line each, so the line count is every job the queue
    // has had.
    const QString jobs = QString::fromStdString(runTool("lpstat", {"-W", "all", "-o", QString::fromStdString(queue)}));
    return static_cast<int>(jobs.split('\n', Qt::SkipEmptyParts).size());
}

std::vector<int32_t> TCupsTestServer::jobIds(const std::string& queue) const
{
    // Each line starts with the job's name, QUEUE-ID.
    const QString jobs = QString::fromStdString(runTool("lpstat", {"-W", "all", "-o", QString::fromStdString(queue)}));
    std::vector<int32_t> ids;
    for (const QString& line : jobs.split('\n', Qt::SkipEmptyParts))
        ids.push_back(line.section(' ', 0, 0).section('-', -1).toInt());
    // Job ids grow with each job, so sorting puts the oldest first.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string TCupsTestServer::jobDocument(int32_t jobId) const
{
    // For job 7 this reads spool/d00007-001, the job's first document.
    return readFile(path("spool/" + jobFileName("d%05d-001", jobId)));
}

std::optional<std::string> TCupsTestServer::jobAttribute(int32_t jobId, const std::string& name) const
{
    // The control file is the job's IPP message: an eight-byte header, then
    // tags, each attribute as value tag, name and value (lengths as two
    // big-endian bytes); an empty name continues the attribute before.
    const std::string message = readFile(path("spool/" + jobFileName("c%05d", jobId)));
    // In IPP, tags up to 0x0F delimit attribute groups and 0x03 ends them; any higher tag is a
    // value tag that starts an attribute.
    constexpr char kEndOfAttributes = 0x03, kLastDelimiter = 0x0F;
    // The eight-byte header holds the version, the operation or status code and the request id,
    // and it is skipped.
    size_t at = 8;
    while (at < message.size() && message[at] != kEndOfAttributes) {
        // at++ steps past the tag in both branches.
        if (message[at++] <= kLastDelimiter)
            continue;
        const size_t nameLength = bigEndian16(message, at);
        // An additional value of the previous attribute has an empty name and so never matches,
        // which means only the first value is returned.
        const std::string attribute = message.substr(at + 2, nameLength);
        at += 2 + nameLength;
        const size_t valueLength = bigEndian16(message, at);
        if (attribute == name)
            return message.substr(at + 2, valueLength);
        at += 2 + valueLength;
    }
    // Reached at the end tag, or at the message's end when no end tag is found.
    return std::nullopt;
}

} // namespace orv::printtest
