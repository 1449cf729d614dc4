/*
 * Builds the e-mail dialog from a TEMAILSetup, lets the user edit the message, and hands the
 * edited fields back to the caller. emailEditorValuesOf flattens the setup into a
 * TEmailEditorValues. The constructor lays the controls out with absolute geometry, passing a
 * running top coordinate through addField so that hidden rows take no room, and then fills the
 * fields from those values. send() checks that there is a recipient before it accepts the dialog.
 * After that, the caller reads the fields back through values().
 */
#include "viewer/EmailEditor.h"

#include "document/Settings.h"
#include "mail/ReportMail.h"
#include "platform/UiServices.h"
#include "printing/DialogControls.h"
#include "viewer/InterfaceTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orv {
namespace {

// Dialog width in pixels: each full-width row's right edge and the fixed dialog size are derived
// from it.
constexpr int kWidth = 480;
constexpr int kLabelWidth = 84;
// With labels at x 8 and 84 pixels wide, a label ends at 92, so every field starts 4 pixels past
// its caption.
constexpr int kFieldLeft = 96;
constexpr int kBodyHeight = 150;
// Display styles as stored in the setup. addField compares against these three values, so any
// other value acts as editable and visible.
constexpr uint8_t kEditable = 0, kReadOnly = 1, kHidden = 2;

// The length is passed explicitly, so text holding a nul byte is converted whole instead of
// stopping at the first one.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

} // namespace

// The setup's fields are copied one to one. The attachment path is resolved through
// reportAttachmentPath only when a file name is set, so an empty name gives an empty path.
TEmailEditorValues emailEditorValuesOf(const TEMAILSetup& setup)
{
    TEmailEditorValues values;
    values.from = setup.FromAddress;
    values.host = setup.SmtpHost;
    values.to = setup.Recipients;
    values.cc = setup.CcAddresses;
    values.bcc = setup.BccAddresses;
    values.subject = setup.Subject;
    values.body = setup.Body;
    values.returnReceipt = setup.ReturnReceipt;
    if (!setup.AttachmentFileName.empty())
        values.attachmentPath = reportAttachmentPath(setup.AttachmentFileName);
    return values;
}

TEmailEditor::TEmailEditor(TEmailEditorKind kind, const TEMAILSetup& setup, const TInterfaceTexts& texts,
                           TUiServices& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui)
{
    // The kind decides the object name, the title suffix and whether the From and SMTP host rows
    // exist. For MAPI both rows are hidden whatever the setup's display styles say.
    const bool smtp = kind == TEmailEditorKind::Smtp;
    setObjectName(smtp ? QStringLiteral("TEmailForm") : QStringLiteral("TMAPIEmailForm"));
    setWindowTitle(texts.text(TextSlot::strEmailEditorTitle) + QStringLiteral(" - ") +
                   (smtp ? QStringLiteral("SMTP") : QStringLiteral("MAPI")));
    const QString colon = QStringLiteral(":");

    // Each visible addField row moves top down by kRowHeight. With From and host hidden, the To
    // row sits at 8.
    int top = 8;
    m_from = addField("txtFrom", texts.text(TextSlot::strFrom) + colon, top, smtp ? setup.FromDisplayStyle : kHidden);
    m_host = addField("txtSMTPHost", texts.text(TextSlot::strSmtpHost) + colon, top, smtp ? setup.SmtpHostDisplayStyle : kHidden);
    m_to = addField("txtTo", texts.text(TextSlot::strTo), top, kEditable);
    m_cc = addField("txtCC", texts.text(TextSlot::strCc) + colon, top, kEditable);
    m_bcc = addField("txtBCC", texts.text(TextSlot::strBcc) + colon, top, kEditable);
    m_subject = addField("txtSubject", texts.text(TextSlot::strSubject) + colon, top, kEditable);

    // The label sits 3 pixels below the row top, which centres its 16-pixel height against the
    // 22-pixel control: (22 - 16) / 2 = 3.
    auto* priorityLabel = addLabel(texts.text(TextSlot::strPriority) + colon, this,
                                   QRect(8, top + 3, kLabelWidth, 16), "lblPriority");
    m_priority = addControl<QComboBox>(this, "cboPriority", QRect(kFieldLeft, top, 100, 22));
    m_priority->addItems(
        {texts.text(TextSlot::strHigh), texts.text(TextSlot::strNormal), texts.text(TextSlot::strLow)});
    // Index 1 is Normal, the middle entry of High, Normal, Low.
    m_priority->setCurrentIndex(1);
    priorityLabel->setBuddy(m_priority);
    // The box starts 120 pixels past kFieldLeft, leaving 20 pixels after the 100-pixel priority
    // combo.
    m_returnReceipt = addControl<QCheckBox>(this, "chkReturnReceipt", QRect(kFieldLeft + 120, top, 200, 22),
                                            texts.text(TextSlot::strReturnReceipt));
    top += kRowHeight;

    // The label's length changes with the language: the box follows it.
    auto* attachmentLabel = addLabel(texts.text(TextSlot::strAttachmentFileName) + colon, this,
                                     QRect(8, top + 3, kLabelWidth, 16), "lblAttachment");
    // The label is resized to its text first, so the box can be placed from the label's real
    // width.
    attachmentLabel->adjustSize();
    // right() is left + width - 1, hence the +1. For example, a label at x 8 that measures 120
    // wide ends at 127, which puts the box at 133 with a width of 480 - 133 - 7 = 340.
    const int boxLeft = attachmentLabel->geometry().right() + 1 + 5;
    m_attachment = addControl<QLineEdit>(this, "txtAttachment", QRect(boxLeft, top, kWidth - boxLeft - 7, 22));
    top += kRowHeight;

    // The body spans the width with 8-pixel margins on both sides: 480 - 16 = 464 pixels.
    m_body = addControl<QPlainTextEdit>(this, "txtBody", QRect(8, top, kWidth - 16, kBodyHeight));
    top += kBodyHeight + 8;

    // The buttons are right-aligned. Cancel runs from 392 to 472, leaving an 8-pixel margin, and
    // Send runs from 304 to 384, with 8 pixels between them.
    auto* sendButton =
        addControl<QPushButton>(this, "cmdSend", QRect(kWidth - 176, top, 80, 26), texts.text(TextSlot::strSend));
    auto* cancelButton = addControl<QPushButton>(this, "cmdCancel", QRect(kWidth - 88, top, 80, 26),
                                                 texts.text(TextSlot::strCancel));
    // As the default button, Send is triggered by Enter in a line field, so the recipient check
    // runs then too.
    sendButton->setDefault(true);
    // Send goes through send() rather than straight to accept, so an empty recipient keeps the
    // dialog open.
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The height covers the button row's top, the 26-pixel buttons and an 8-pixel bottom margin.
    setFixedSize(kWidth, top + 26 + 8);

    // The fields are filled only after all controls exist. Hidden From and host fields still
    // receive the setup's text, so values() returns it unchanged.
    const TEmailEditorValues values = emailEditorValuesOf(setup);
    m_from->setText(fromUtf8(values.from));
    m_host->setText(fromUtf8(values.host));
    m_to->setText(fromUtf8(values.to));
    m_cc->setText(fromUtf8(values.cc));
    m_bcc->setText(fromUtf8(values.bcc));
    m_subject->setText(fromUtf8(values.subject));
    m_returnReceipt->setChecked(values.returnReceipt);
    m_attachment->setText(fromUtf8(values.attachmentPath));
    m_body->setPlainText(fromUtf8(values.body));
}

// A labelled line; a hidden one takes no room.
QLineEdit* TEmailEditor::addField(const char* name, const QString& label, int& top, uint8_t displayStyle)
{
    // The caption and the field are created even for a hidden row, so the returned pointer is
    // always valid and callers can set and read its text without checking the style.
    QLabel* caption = addLabel(label, this, QRect(8, top + 3, kLabelWidth, 16));
    auto* field = addControl<QLineEdit>(this, name, QRect(kFieldLeft, top, kWidth - kFieldLeft - 8, 22));
    caption->setBuddy(field);
    // Only style 1 makes the field read-only. A hidden field stays editable but cannot be seen.
    field->setReadOnly(displayStyle == kReadOnly);
    // Only visible rows advance top, which is how a hidden row takes no room.
    if (displayStyle == kHidden) {
        caption->hide();
        field->hide();
    } else {
        top += kRowHeight;
    }
    return field;
}

TEmailEditorValues TEmailEditor::values() const
{
    // Reads the current widget contents and converts them back to UTF-8, so edits the user made
    // are what the caller gets.
    TEmailEditorValues values;
    values.from = utf8(m_from->text());
    values.host = utf8(m_host->text());
    values.to = utf8(m_to->text());
    values.cc = utf8(m_cc->text());
    values.bcc = utf8(m_bcc->text());
    values.subject = utf8(m_subject->text());
    values.body = utf8(m_body->toPlainText());
    values.attachmentPath = utf8(m_attachment->text());
    values.returnReceipt = m_returnReceipt->isChecked();
    return values;
}

void TEmailEditor::send()
{
    // A recipient made only of spaces counts as empty. No other field is checked.
    if (m_to->text().trimmed().isEmpty()) {
        m_ui.showMessage("Email", "Please enter Recipient's address!", TUiServices::Icon::Warning,
                         TUiServices::Buttons::Ok);
        // The dialog stays open and focus returns to the To field, so the user can type the
        // address at once.
        m_to->setFocus();
        return;
    }
    accept();
}

} // namespace orv
