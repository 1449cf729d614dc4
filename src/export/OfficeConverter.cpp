/*
 * Converts a document file to another format by running LibreOffice headless as a child process
 * with a profile folder the converter owns. The constructor fails if that folder cannot be made.
 * convert works out the output path in advance, deletes any file already there, runs soffice with
 * a five-minute limit, and treats the output file's existence as the only proof of success.
 */
#include "export/OfficeConverter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace orv {

namespace {

// Large documents take long to lay out; a hung soffice must still end.
constexpr int kConversionTimeoutMs = 300'000;

// "doc:MS Word 97" writes ".doc" files, "pdf" ".pdf".
QString extensionOf(const QString& filter)
{
    // The extension is everything before the first colon; a filter with no colon, such as "odt",
    // is used whole.
    return "." + filter.section(':', 0, 0);
}

} // namespace

TOfficeConverter::TOfficeConverter()
{
    if (!m_profile.isValid())
        throw std::runtime_error("Cannot create a LibreOffice profile folder in " + QDir::tempPath().toStdString()
                                 + ": " + m_profile.errorString().toStdString());
}

std::string TOfficeConverter::convert(const std::string& source, const std::string& filter,
                                      const std::string& outputDir)
{
    const QFileInfo input(QString::fromStdString(source));
    const QString output = QString::fromStdString(outputDir) + "/" + input.completeBaseName()
                           + extensionOf(QString::fromStdString(filter));
    // Removed first so a file left by an earlier run cannot pass the existence check below as this
    // run's result.
    QFile::remove(output);

    QProcess soffice;
    // Merged channels let the single readAll below collect both stdout and stderr for the error
    // text.
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start("soffice", {"--headless", "--norestore",
                              "-env:UserInstallation=" + QUrl::fromLocalFile(m_profile.path()).toString(),
                              "--convert-to", QString::fromStdString(filter), "--outdir",
                              QString::fromStdString(outputDir), input.absoluteFilePath()});
    // A failed start is reported with its own exception type, so callers can tell a missing
    // soffice apart from a failed conversion.
    if (!soffice.waitForStarted())
        throw TOfficeUnavailable("LibreOffice (soffice) cannot be started: " + soffice.errorString().toStdString());
    if (!soffice.waitForFinished(kConversionTimeoutMs)) {
        // Killed and then waited for, so no soffice process outlives the throw.
        soffice.kill();
        soffice.waitForFinished();
        throw std::runtime_error("LibreOffice did not finish converting " + source);
    }
    // soffice reports success even when it could not load the source, so
    // only the converted file tells.
    if (!QFileInfo::exists(output))
        throw std::runtime_error("LibreOffice could not convert " + source + ": "
                                 + QString::fromLocal8Bit(soffice.readAll()).trimmed().toStdString());
    return output.toStdString();
}

} // namespace orv
