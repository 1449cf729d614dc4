// The e-mail operations of the control: SendMail and the Email... settings
// of the report.

#include "control/TORVREP.h"
#include "viewer/Preview.h"

#include "mail/ReportMail.h"

namespace orv {

namespace {

// An omitted argument takes the setting; anything passed, even empty text,
// stands as given.
std::string argumentOr(const Variant& argument, const std::string& setting)
{
    // If cSubject is missing, the subject comes from EmailSetup.Subject. A passed empty string
    // sends an empty subject, because only isMissing selects the setting.
    return argument.isMissing() ? setting : argument.toString();
}

// The settings that take 0, 1 or 2 and ignore other values.
void putChoice(uint8_t& setting, uint8_t value)
{
    // Example: putting 3 leaves the setting as it was, while 0, 1 or 2 replace it.
    if (value <= 2)
        setting = value;
}

} // namespace

// Every argument that is left out falls back to the report's EmailSetup, field by field. The
// returned value is the send result, and any failure text is kept in m_lastErrorMessage.
Variant TORVREP::SendMail(const Variant& cSMTPHost, const Variant& cFromAddress, const Variant& cRecipients,
                          const Variant& cSubject, const Variant& cBodyText, const Variant& cAttachmentFileName)
{
    return runTrapped([&] {
        const TEMAILSetup& setup = m_report->EmailSetup;
        TReportMail mail;
        mail.host = argumentOr(cSMTPHost, setup.SmtpHost);
        mail.from = argumentOr(cFromAddress, setup.FromAddress);
        mail.recipients = argumentOr(cRecipients, setup.Recipients);
        mail.subject = argumentOr(cSubject, setup.Subject);
        mail.body = argumentOr(cBodyText, setup.Body);
        mail.attachmentName = argumentOr(cAttachmentFileName, setup.AttachmentFileName);
        // Cleared before sending, so a message from an earlier failed send does not outlast a send
        // that reports none.
        m_lastErrorMessage.clear();
        const TReportMailResult result = sendReportMail(*m_report, setup, mail);
        if (result.message)
            m_lastErrorMessage = *result.message;
        return Variant(result.result);
    });
}

std::string TORVREP::get_EmailAttachmentFileName() { return m_report->EmailSetup.AttachmentFileName; }
void TORVREP::put_EmailAttachmentFileName(const std::string& value)
{
    m_report->EmailSetup.AttachmentFileName = value;
}
std::string TORVREP::get_EMailContentType() { return m_report->EmailSetup.ContentType; }
void TORVREP::put_EMailContentType(const Variant& value)
{
    // A variant that is not a string leaves the content type unchanged.
    if (value.isString())
        m_report->EmailSetup.ContentType = value.toString();
}
uint8_t TORVREP::get_EmailSMTPAuthorizationType() { return m_report->EmailSetup.AuthorizationType; }
void TORVREP::put_EmailSMTPAuthorizationType(uint8_t value) { putChoice(m_report->EmailSetup.AuthorizationType, value); }
uint8_t TORVREP::get_EmailMessagingType() { return m_report->EmailSetup.MessagingType; }
void TORVREP::put_EmailMessagingType(uint8_t value) { putChoice(m_report->EmailSetup.MessagingType, value); }
uint8_t TORVREP::get_EMAILFromDisplayStyle() { return m_report->EmailSetup.FromDisplayStyle; }
void TORVREP::put_EMAILFromDisplayStyle(uint8_t value) { putChoice(m_report->EmailSetup.FromDisplayStyle, value); }
uint8_t TORVREP::get_EMAILSMTPHostDisplayStyle() { return m_report->EmailSetup.SmtpHostDisplayStyle; }
void TORVREP::put_EMAILSMTPHostDisplayStyle(uint8_t value)
{
    putChoice(m_report->EmailSetup.SmtpHostDisplayStyle, value);
}

void TORVREP::EMAILAddAttachment(const Variant& cFileName)
{
    // Non-string arguments are ignored. The same name passed twice is added twice, and the count
    // rises by two.
    if (cFileName.isString())
        m_report->EmailSetup.Attachments.push_back(cFileName.toString());
}

int32_t TORVREP::get_EMAILAttachmentCount()
{
    return static_cast<int32_t>(m_report->EmailSetup.Attachments.size());
}
void TORVREP::put_EMAILAttachmentCount(int32_t value)
{
    // Only 0 clears the list, and any other value is ignored. Example: with 5 attachments, putting
    // 3 still reads back 5.
    if (value == 0)
        m_report->EmailSetup.Attachments.clear();
}

int32_t TORVREP::get_EmailPriorityLevel() { return 0; }
void TORVREP::put_EmailPriorityLevel(int32_t) {}

bool TORVREP::get_DisplayEmailButton() { return m_displayEmailButton; }
void TORVREP::put_DisplayEmailButton(bool value)
{
    m_displayEmailButton = value;
    // The flag is stored even though the preview does the showing, so the get returns what was
    // last put.
    m_preview->setControlShown("cmdEmail", value);
}

uint8_t TORVREP::get_EmailSMTPSecurity() { return m_report->EmailSetup.SmtpSecurity; }
void TORVREP::put_EmailSMTPSecurity(uint8_t value) { putChoice(m_report->EmailSetup.SmtpSecurity, value); }
int32_t TORVREP::get_EmailSMTPTimeout() { return m_report->EmailSetup.SmtpTimeout; }
void TORVREP::put_EmailSMTPTimeout(int32_t value)
{
    // Timeouts below 1 are ignored: 0 or -5 keep the previous value.
    if (value >= 1)
        m_report->EmailSetup.SmtpTimeout = value;
}

} // namespace orv
