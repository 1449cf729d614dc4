/*
 * Sends a report by e-mail in one of the settings' messaging types: 0 is SMTP, 1 hands finished
 * MIME text to the local mail system's command, and any other value opens the mail client.
 * sendReportMail first refuses, with -1, a sending without host or sender (SMTP), without
 * recipients when they are required, or with an address addressRefusal rejects. Only then does it
 * write the PDF, so a refused sending leaves no file. Each path then builds its own message or
 * recipient lists from the TReportMail and the settings, and turns the transport's outcome into a
 * TReportMailResult.
 */
#include "mail/ReportMail.h"

#include "mail/LocalMailSystem.h"

#include "document/Report.h"
#include "pdfexport/ReportPdfExport.h"
#include "platform/AtomicFile.h"
#include "platform/CurrentDirectory.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace orv {
namespace {

// Files that are gone or cannot be read are left out without notice.
bool isReadableFile(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    return file.isFile() && file.isReadable();
}

// The report comes first, then the settings' attachment list in its order. An empty reportPath
// means no report file, and reportOnly skips the list.
std::vector<std::string> existingFiles(const TEMAILSetup& setup, const std::string& reportPath, bool reportOnly)
{
    std::vector<std::string> files;
    if (!reportPath.empty() && isReadableFile(reportPath))
        files.push_back(reportPath);
    if (!reportOnly)
        for (const std::string& path : setup.Attachments)
            if (isReadableFile(path))
                files.push_back(path);
    return files;
}

// The sender and every To, CC and BCC address go in as bare addresses, in that order. Blind copies
// appear only here, since the SMTP message keeps bccHeader false.
TSmtpEnvelope envelopeOf(const TMailMessage& message)
{
    TSmtpEnvelope envelope{message.from.address, {}};
    for (const auto* list : {&message.to, &message.cc, &message.bcc})
        for (const TMailAddress& address : *list)
            envelope.recipients.push_back(address.address);
    return envelope;
}

TReportMailResult sendBySmtp(const TEMAILSetup& setup, const TReportMail& mail, const std::string& reportPath)
{
    const TMailMessage message = smtpMessage(setup, mail, reportPath);
    const TSmtpOutcome outcome = sendSmtpMessage(smtpServer(setup, mail.host), envelopeOf(message),
                                                 buildMimeMessage(message));
    TReportMailResult result;
    // A session that failed after positive replies (a dropped connection,
    // TLS refused, a time limit) must not look like a delivery.
    if (outcome.delivered || outcome.replyCode >= 400)
        result.result = outcome.replyCode;
    if (!outcome.delivered && outcome.replyCode < 400)
        result.message = outcome.failure;
    else if (!outcome.replyLine.empty())
        result.message = outcome.replyLine;
    return result;
}

std::vector<TMailAddress> asAddresses(const std::vector<std::string>& entries)
{
    std::vector<TMailAddress> addresses;
    for (const std::string& entry : entries)
        addresses.push_back(parseAddress(entry));
    return addresses;
}

TReportMailResult sendThroughLocalMail(const TEMAILSetup& setup, const TReportMail& mail,
                                       const std::string& reportPath)
{
    const std::vector<std::string> to = splitRecipientEntries(mail.recipients);
    const std::vector<std::string> cc = splitRecipientEntries(setup.CcAddresses);
    const std::vector<std::string> bcc = splitRecipientEntries(setup.BccAddresses);
    const std::vector<std::string> files = existingFiles(setup, reportPath, mail.reportOnly);
    // A timeout of 0 or less still allows one second.
    const int32_t seconds = std::max(1, setup.SmtpTimeout);
    TLocalMailOutcome outcome;
    if (setup.MessagingType == 1) {
        // from stays empty, so the text has no From header, and only the plain body goes. The HTML
        // body is never used here.
        TMailMessage message;
        message.to = asAddresses(to);
        message.cc = asAddresses(cc);
        message.bcc = asAddresses(bcc);
        message.bccHeader = true;
        message.subject = mail.subject;
        message.textBody = mail.body;
        message.attachmentPaths = files;
        outcome = deliverToLocalMailSystem(setup.SendmailCommand, buildMimeMessage(message), seconds);
    } else {
        // The mail client gets the split entries as they are, not parsed into addresses.
        outcome = openInMailClient({to, cc, bcc, mail.subject, mail.body, files}, seconds);
    }
    TReportMailResult result{outcome.result, std::nullopt};
    if (outcome.result != MapiSuccess)
        result.message = outcome.failure;
    return result;
}

// Every address the messaging type sends to, parsed as it parses them.
std::vector<TMailAddress> addressesToSend(const TEMAILSetup& setup, const TReportMail& mail)
{
    std::vector<TMailAddress> addresses;
    // SMTP parses each list as a whole and includes the sender. The other types split the entries
    // first, as sendThroughLocalMail does, and never send a From, so the sender is left out.
    if (setup.MessagingType == 0) {
        addresses.push_back(parseAddress(mail.from));
        for (const std::string* list : {&mail.recipients, &setup.CcAddresses, &setup.BccAddresses})
            for (TMailAddress& address : parseAddressList(*list))
                addresses.push_back(std::move(address));
    } else {
        for (const std::string* list : {&mail.recipients, &setup.CcAddresses, &setup.BccAddresses})
            for (TMailAddress& address : asAddresses(splitRecipientEntries(*list)))
                addresses.push_back(std::move(address));
    }
    return addresses;
}

bool hasControlCharacter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // The cast keeps bytes of 0x80 and above, such as UTF-8 text, from counting as control
        // characters; DEL does count.
        return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
    });
}

// Why the addresses of a sending are refused: a list holding a line break
// or another control character (a tab is white space), or an address that
// is not a mailbox. Nothing when every address may be used.
std::optional<std::string> addressRefusal(const TEMAILSetup& setup, const TReportMail& mail)
{
    const bool smtp = setup.MessagingType == 0;
    for (const std::string* list : {&mail.from, &mail.recipients, &setup.CcAddresses, &setup.BccAddresses})
        if ((smtp || list != &mail.from) && hasControlCharacter(*list))
            return notAMailboxMessage(*list);
    for (const TMailAddress& address : addressesToSend(setup, mail))
        if (!(smtp ? isMailbox(address.address) : isLocalMailbox(address.address)))
            return notAMailboxMessage(address.address);
    return std::nullopt;
}

} // namespace

std::string reportAttachmentPath(const std::string& attachmentName)
{
    // absoluteFilePath joins a relative name to the current directory and keeps an absolute one as
    // it is.
    const std::string name = outputFileName(attachmentName, ".PDF");
    return QDir::current().absoluteFilePath(QString::fromStdString(name)).toStdString();
}

void exportReportAttachment(const TReport& report, const std::string& path)
{
    // Any result other than Written becomes the exception, which sendReportMail lets through to
    // its caller.
    if (writeReportPdf(report, path, pdfPageRange(report.pageCount(), 0, 0), nullptr) != TPdfFileResult::Written)
        throw std::runtime_error("Cannot create the file " + path);
}

TSmtpServer smtpServer(const TEMAILSetup& setup, const std::string& host)
{
    TSmtpServer server;
    server.host = host;
    server.port = setup.SmtpPort;
    server.authorization = TSmtpAuthorization(setup.AuthorizationType);
    server.userId = setup.UserId;
    server.password = setup.Password;
    server.security = TSmtpSecurity(setup.SmtpSecurity);
    // Only port 465 starts with TLS. Every other port uses STARTTLS or plain text as the security
    // setting says.
    server.implicitTls = setup.SmtpPort == 465;
    server.extraCaFile = setup.SmtpCaFile;
    const int32_t seconds = std::max(1, setup.SmtpTimeout);
    // The first two limits get the timeout and the third ten times it. SmtpTimeout 30 gives 30, 30
    // and 300 seconds; 0 gives 1, 1 and 10.
    server.limits = {seconds, seconds, seconds * 10};
    return server;
}

TMailMessage smtpMessage(const TEMAILSetup& setup, const TReportMail& mail, const std::string& reportPath)
{
    TMailMessage message;
    message.from = parseAddress(mail.from);
    message.to = parseAddressList(mail.recipients);
    message.cc = parseAddressList(setup.CcAddresses);
    message.bcc = parseAddressList(setup.BccAddresses);
    message.subject = mail.subject;
    // With HTML the plain part comes from the settings' Body, so the caller's body text is then
    // not sent.
    if (setup.ContentType != "text/plain" && !setup.BodyHtml.empty()) {
        message.htmlBody = setup.BodyHtml;
        message.textBody = setup.Body;
    } else {
        message.textBody = mail.body;
    }
    message.returnReceipt = setup.ReturnReceipt;
    // SMTP always adds the settings' attachment list; reportOnly limits only the other messaging
    // types.
    message.attachmentPaths = existingFiles(setup, reportPath, false);
    return message;
}

TReportMailResult sendReportMail(const TReport& report, const TEMAILSetup& setup, const TReportMail& mail)
{
    const bool smtp = setup.MessagingType == 0;
    if (smtp && (mail.host.empty() || mail.from.empty()))
        return {-1, std::nullopt};
    if (mail.requireRecipients && splitRecipientEntries(mail.recipients).empty())
        return {-1, std::nullopt};
    if (std::optional<std::string> refusal = addressRefusal(setup, mail))
        return {-1, std::move(refusal)};
    std::string reportPath;
    // An empty attachment name sends no report. The PDF is written before the directory guard
    // exists, in the directory current at the call.
    if (!mail.attachmentName.empty()) {
        reportPath = reportAttachmentPath(mail.attachmentName);
        exportReportAttachment(report, reportPath);
    }
    // Mail programs may change the current directory.
    TCurrentDirectoryGuard directory;
    return smtp ? sendBySmtp(setup, mail, reportPath) : sendThroughLocalMail(setup, mail, reportPath);
}

} // namespace orv
