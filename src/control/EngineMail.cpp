// The e-mail operations of the control: SendMail and the Email... settings
// of the report.

#include "control/EnginePrivate.h"

#include "mail/ReportMail.h"

namespace orv {

namespace {

// An omitted argument takes the setting; anything passed, even empty text,
// stands as given.
std::string argumentOr(const Variant& argument, const std::string& setting)
{
    // Only an omitted argument falls back. For example, passing "" as the subject sends an empty
    // subject instead of the stored one.
    return argument.isMissing() ? setting : argument.toString();
}

// The settings that take 0, 1 or 2 and ignore other values.
void putChoice(uint8_t& setting, uint8_t value)
{
    // The value is unsigned, so only values above 2 are rejected; for example, 3 leaves the
    // setting unchanged.
    if (value <= 2)
        setting = value;
}

} // namespace

// Each argument is resolved separately against the matching EmailSetup field, so a caller can
// override just one part of the stored setup.
Variant TReportEngine::SendMail(const Variant& cSMTPHost, const Variant& cFromAddress, const Variant& cRecipients,
                          const Variant& cSubject, const Variant& cBodyText, const Variant& cAttachmentFileName)
{
    return runTrapped([&] {
        const TEMAILSetup& setup = d->report->EmailSetup;
        TReportMail mail;
        mail.host = argumentOr(cSMTPHost, setup.SmtpHost);
        mail.from = argumentOr(cFromAddress, setup.FromAddress);
        mail.recipients = argumentOr(cRecipients, setup.Recipients);
        mail.subject = argumentOr(cSubject, setup.Subject);
        mail.body = argumentOr(cBodyText, setup.Body);
        mail.attachmentName = argumentOr(cAttachmentFileName, setup.AttachmentFileName);
        // Cleared before sending, so a message left by an earlier call does not survive a send
        // that reports none.
        d->lastErrorMessage.clear();
        const TReportMailResult result = sendReportMail(*d->report, setup, mail);
        if (result.message)
            d->lastErrorMessage = *result.message;
        // The result from sendReportMail is returned as it is; any failure text is available only
        // through lastErrorMessage.
        return Variant(result.result);
    });
}

std::string TReportEngine::get_EmailAttachmentFileName() { return d->report->EmailSetup.AttachmentFileName; }
void TReportEngine::put_EmailAttachmentFileName(const std::string& value)
{
    d->report->EmailSetup.AttachmentFileName = value;
}
std::string TReportEngine::get_EMailContentType() { return d->report->EmailSetup.ContentType; }
void TReportEngine::put_EMailContentType(const Variant& value)
{
    // Input that is not a string is ignored, while an empty string is stored.
    if (value.isString())
        d->report->EmailSetup.ContentType = value.toString();
}
uint8_t TReportEngine::get_EmailSMTPAuthorizationType() { return d->report->EmailSetup.AuthorizationType; }
void TReportEngine::put_EmailSMTPAuthorizationType(uint8_t value) { putChoice(d->report->EmailSetup.AuthorizationType, value); }
uint8_t TReportEngine::get_EmailMessagingType() { return d->report->EmailSetup.MessagingType; }
void TReportEngine::put_EmailMessagingType(uint8_t value) { putChoice(d->report->EmailSetup.MessagingType, value); }
uint8_t TReportEngine::get_EMAILFromDisplayStyle() { return d->report->EmailSetup.FromDisplayStyle; }
void TReportEngine::put_EMAILFromDisplayStyle(uint8_t value) { putChoice(d->report->EmailSetup.FromDisplayStyle, value); }
uint8_t TReportEngine::get_EMAILSMTPHostDisplayStyle() { return d->report->EmailSetup.SmtpHostDisplayStyle; }
void TReportEngine::put_EMAILSMTPHostDisplayStyle(uint8_t value)
{
    putChoice(d->report->EmailSetup.SmtpHostDisplayStyle, value);
}

void TReportEngine::EMAILAddAttachment(const Variant& cFileName)
{
    // Input that is not a string is ignored. A name already in the list is appended again, so it
    // appears twice.
    if (cFileName.isString())
        d->report->EmailSetup.Attachments.push_back(cFileName.toString());
}

int32_t TReportEngine::get_EMAILAttachmentCount()
{
    return static_cast<int32_t>(d->report->EmailSetup.Attachments.size());
}
void TReportEngine::put_EMAILAttachmentCount(int32_t value)
{
    // Only 0 clears the list. Any other count is ignored; for example, writing 2 while five
    // attachments are listed keeps all five.
    if (value == 0)
        d->report->EmailSetup.Attachments.clear();
}

bool TReportEngine::get_DisplayEmailButton() { return d->displayEmailButton; }
void TReportEngine::put_DisplayEmailButton(bool value)
{
    // Like the save-as-image button, the flag is stored first and the view is updated afterwards.
    d->displayEmailButton = value;
    d->view->setControlShown("cmdEmail", value);
}

uint8_t TReportEngine::get_EmailSMTPSecurity() { return d->report->EmailSetup.SmtpSecurity; }
void TReportEngine::put_EmailSMTPSecurity(uint8_t value) { putChoice(d->report->EmailSetup.SmtpSecurity, value); }
int32_t TReportEngine::get_EmailSMTPTimeout() { return d->report->EmailSetup.SmtpTimeout; }
void TReportEngine::put_EmailSMTPTimeout(int32_t value)
{
    // A timeout below 1, meaning 0 or any negative value, keeps the previous setting.
    if (value >= 1)
        d->report->EmailSetup.SmtpTimeout = value;
}

} // namespace orv
