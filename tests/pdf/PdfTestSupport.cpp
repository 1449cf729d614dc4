/*
 * Gives the PDF tests their shared helpers. One runs an external tool through QProcess and
 * collects its output; another writes bytes into a temporary folder for those tools. Others supply
 * settings that make saved bytes reproducible and cut an object's text or a stream's data out of
 * saved PDF bytes by searching for their markers. objectText and streamData only find objects of
 * generation 0 that are written with CRLF line ends.
 */
#include "PdfTestSupport.h"

#include "pdf/PdfWriter.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>

#include <stdexcept>

namespace orv::pdftest {

ToolResult runTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // A program that is missing fails here, before anything is read, and the test throws instead
    // of reading empty output.
    if (!process.waitForStarted(10000))
        throw std::runtime_error(program.toStdString() + " cannot be started; is it installed (scripts/setup.sh)?");
    // Closing stdin keeps a tool that reads from its input from waiting until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs))
        throw std::runtime_error(program.toStdString() + " did not finish");
    // A crash or a kill is reported as exit code -1, never as the code QProcess last held.
    return ToolResult{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

TScratchDir::TScratchDir()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

QString TScratchDir::write(const QString& name, const std::string& bytes) const
{
    const QString file = path(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        throw std::runtime_error("cannot write " + file.toStdString());
    return file;
}

TPdfDocSettings fixedSettings()
{
    TPdfDocSettings settings;
    settings.CreationTime = {2024, 3, 9, 14, 5, 6, -300}; // five hours behind UTC
    settings.Producer = "Orv Report Engine  [Version: 1.0.0.1]";
    settings.FixedFileId = true;
    return settings;
}

std::string objectText(const std::string& pdf, int number)
{
    // The leading newline keeps object 1 from matching inside "11 0 obj".
    const std::string header = "\n" + std::to_string(number) + " 0 obj\r\n";
    const size_t start = pdf.find(header);
    if (start == std::string::npos)
        return {};
    const size_t body = start + header.size();
    // When endobj is missing, find returns npos, and substr takes the rest of the file.
    return pdf.substr(body, pdf.find("\r\nendobj\r\n", body) - body);
}

std::string streamData(const std::string& pdf, int number)
{
    const std::string text = objectText(pdf, number);
    const size_t start = text.find("stream\r\n");
    if (start == std::string::npos)
        return {};
    // 8 skips "stream\r\n". rfind takes the last endstream and drops the newline the writer puts
    // before it.
    const std::string data = text.substr(start + 8, text.rfind("\nendstream") - start - 8);
    // The data is inflated whenever FlateDecode appears anywhere in the object's text.
    return text.find("/FlateDecode") != std::string::npos ? inflate(data) : data;
}

std::string inflate(const std::string& compressed)
{
    // Qt reads a zlib stream behind a four-byte size hint.
    const QByteArray data = qUncompress(QByteArray(4, '\0') + QByteArray::fromStdString(compressed));
    // qUncompress returns an empty array on failure. Empty input is let through, since it gives
    // empty output.
    if (data.isEmpty() && !compressed.empty())
        throw std::runtime_error("stream does not inflate");
    return data.toStdString();
}

std::string written(TPdfObject& object)
{
    std::string out;
    TPdfObjectWriter().writeValue(object, out);
    return out;
}

} // namespace orv::pdftest
