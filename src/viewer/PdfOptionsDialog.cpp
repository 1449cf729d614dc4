/*
 * Builds the PDF options dialog and moves its settings between the report and the controls.
 * pdfDialogValuesOf copies the report's PDF settings into a TPdfDialogValues, fill puts them into
 * the controls, and values reads them back together with the page range. applyPdfDialogValues then
 * normalises and stores them; done calls it on every close, so Cancel writes back too. The
 * constructor picks a plain or tabbed layout from DisplaySecurityOptions. The plain layout never
 * creates the security and font controls, so fill and values touch them only in the tabbed layout.
 * TPdfSaveConfirmation skips the dialog, asking only for a file name and storing the unchanged
 * settings.
 */
#include "viewer/PdfOptionsDialog.h"

#include "document/Report.h"
#include "pdf/PdfArchive.h"
#include "platform/FileNames.h"
#include "platform/UiServices.h"
#include "printing/DialogControls.h"
#include "printing/PagePreview.h"
#include "render/PageRenderer.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/PageRangeGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

namespace orv {

namespace {

// Fixed dialog sizes of the plain and the tabbed layout.
constexpr QSize kPlainSize(634, 290);
constexpr QSize kTabbedSize(634, 370);
constexpr const char* kPdfFilter = "PDF (*.PDF)";

// Conversions between the report's UTF-8 strings and Qt strings.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

} // namespace

// firstPage and lastPage stay 0, meaning every page; the file name is the report's stored one.
TPdfDialogValues pdfDialogValuesOf(const TReport& report)
{
    const TPDFSetup& setup = report.PdfSetup;
    TPdfDialogValues values;
    values.securityLayout = setup.DisplaySecurityOptions;
    values.fileName = setup.FileName;
    values.author = setup.Author;
    values.title = setup.Title;
    values.subject = setup.Subject;
    values.keywords = setup.Keywords;
    values.openAfterCreate = setup.OpenAfterCreate;
    values.compress = setup.Compress;
    values.conformance = setup.Conformance;
    values.ownerPassword = setup.OwnerPassword;
    values.userPassword = setup.UserPassword;
    values.printingLevel = setup.PrintingLevel;
    values.allowChanges = setup.AllowChanges;
    values.allowDocumentAssembly = setup.AllowDocumentAssembly;
    values.allowCopying = setup.AllowCopying;
    values.allowCopyingAccessibility = setup.AllowCopyingAccessibility;
    values.allowCommenting = setup.AllowCommenting;
    values.allowFillingFormFields = setup.AllowFillingFormFields;
    values.encryptionLevel = static_cast<int32_t>(setup.EncryptMode);
    values.pagesPerSheet = report.PdfPagesPerSheet;
    return values;
}

void applyPdfDialogValues(TReport& report, const TPdfDialogValues& values)
{
    TPDFSetup& setup = report.PdfSetup;
    setup.Author = values.author;
    setup.Title = values.title;
    setup.Subject = values.subject;
    setup.Keywords = values.keywords;
    setup.OpenAfterCreate = values.openAfterCreate;
    setup.Compress = values.compress;
    setup.Conformance = values.conformance;
    // The plain layout leaves passwords, permissions and encryption as stored and forces one page
    // a sheet.
    if (!values.securityLayout) {
        report.PdfPagesPerSheet = 1;
        return;
    }
    // Levels: 0 none, 1 RC4 40-bit, 3 AES-256.
    setup.EncryptMode = static_cast<uint32_t>(values.encryptionLevel == 3 ? 3 : std::clamp(values.encryptionLevel, 0, 1));
    // Encryption is on for either encrypting level.
    setup.EncryptDocument = setup.EncryptMode >= 1;
    // Passwords pass through QString only to trim surrounding white space.
    setup.OwnerPassword = utf8(fromUtf8(values.ownerPassword).trimmed());
    setup.UserPassword = utf8(fromUtf8(values.userPassword).trimmed());
    setup.PrintingLevel = std::clamp(values.printingLevel, 0, 2);
    setup.AllowChanges = values.allowChanges;
    setup.AllowDocumentAssembly = values.allowDocumentAssembly;
    setup.AllowCopying = values.allowCopying;
    setup.AllowCopyingAccessibility = values.allowCopyingAccessibility;
    setup.AllowCommenting = values.allowCommenting;
    setup.AllowFillingFormFields = values.allowFillingFormFields;
    const int32_t perSheet = values.pagesPerSheet;
    // Any other count leaves both the PDF and the printer pages per sheet as they were.
    if (perSheet == 1 || perSheet == 2 || perSheet == 4 || perSheet == 8) {
        report.PdfPagesPerSheet = static_cast<uint8_t>(perSheet);
        report.PrinterSetup.PagesPerSheet = static_cast<uint8_t>(perSheet);
    }
}

TPdfOptionsDialog::TPdfOptionsDialog(TReport& report, const TInterfaceTexts& texts, TUiServices& ui,
                                     int32_t displayedPage, QWidget* parent)
    : QDialog(parent), m_report(report), m_texts(texts), m_ui(ui),
      m_securityLayout(report.PdfSetup.DisplaySecurityOptions)
{
    setWindowTitle(texts.text(TextSlot::strPdfOptionsTitle));
    setFixedSize(m_securityLayout ? kTabbedSize : kPlainSize);

    if (m_securityLayout) {
        // The tabbed layout puts the document fields on their own tab page; the plain one places
        // them directly on the dialog.
        auto* tabs = addControl<QTabWidget>(this, "tabOptions", QRect(8, 6, 390, 250));
        tabs->addTab(buildDocumentFields(tabs, 8), texts.text(TextSlot::strDocumentProperties));
        tabs->addTab(buildSecurityTab(), texts.text(TextSlot::strSecurityOptions));
        tabs->addTab(buildFontsTab(), texts.text(TextSlot::strFonts));
        buildRangeGroup(QRect(8, 262, 390, 66));
        buildPreview(QRect(404, 4, 221, 304));
        // buildButtons comes after buildDocumentFields because it connects to the file name field.
        buildButtons(336);
    } else {
        buildDocumentFields(this, 6);
        buildRangeGroup(QRect(8, 180, 390, 66));
        buildPreview(QRect(404, 4, 221, 226));
        buildButtons(256);
    }

    {
        // The blocker stops valueChanged from calling showPage while the range and value are set;
        // showPage then runs once.
        const QSignalBlocker quiet(m_pageScroller);
        // With no pages the range is still 1 to 1. A displayed page of 0 shows page 1, and 99 in a
        // 10-page report shows page 10.
        m_pageScroller->setRange(1, std::max(report.pageCount(), 1));
        m_pageScroller->setValue(std::clamp(displayedPage, 1, std::max(report.pageCount(), 1)));
    }
    showPage(m_pageScroller->value());
    // fill comes last because it needs every control, Save included.
    fill(pdfDialogValuesOf(report));
}

// File name with its "..." button, the document information, opening and
// compression; in the tabbed layout also the pages per sheet.
QWidget* TPdfOptionsDialog::buildDocumentFields(QWidget* parent, int top)
{
    // In the plain layout the fields go on the given parent, and that parent is returned but not
    // used.
    auto* page = m_securityLayout ? new QWidget(parent) : parent;
    const int labelWidth = 84;
    const int boxLeft = 10 + labelWidth;
    const int boxWidth = 280;
    // Each row sits 28 pixels below the last. The file name row is 30 pixels narrower so the
    // browse button fits: with top 8, its box ends at x 344 and the button spans 348 to 374.
    auto row = [&](TextSlot slot, const char* name, int line) {
        const int y = top + line * 28;
        addLabel(m_texts.text(slot), page, QRect(10, y + 3, labelWidth, 16));
        return addControl<QLineEdit>(page, name, QRect(boxLeft, y, boxWidth - (line == 0 ? 30 : 0), 22));
    };
    m_fileName = row(TextSlot::strFileName, "txtFileName", 0);
    // The browse button opens a save dialog that starts from the current name.
    auto* browse = addControl<QPushButton>(page, "cmdBrowse", QRect(boxLeft + boxWidth - 26, top, 26, 22),
                                           QStringLiteral("..."));
    connect(browse, &QPushButton::clicked, this, [this] { chooseFileName(); });
    m_author = row(TextSlot::strAuthor, "txtAuthor", 1);
    m_title = row(TextSlot::strTitle, "txtTitle", 2);
    m_subject = row(TextSlot::strSubject, "txtSubject", 3);
    m_keywords = row(TextSlot::strKeywords, "txtKeywords", 4);
    const int checks = top + 5 * 28;
    m_open = addControl<QCheckBox>(page, "chkOpenAfterCreate", QRect(boxLeft, checks, 150, 20),
                                   m_texts.text(TextSlot::strOpenAfterCreate));
    m_compress = addControl<QCheckBox>(page, "chkCompress", QRect(boxLeft + 160, checks, 120, 20),
                                       m_texts.text(TextSlot::strCompress));

    // The plain layout always writes one page a sheet; the list says so.
    const int sheetRow = m_securityLayout ? checks + 28 : 260;
    // In the plain layout this row sits on the dialog at y 260, below the range group, which ends
    // at 246.
    auto* sheetParent = m_securityLayout ? page : this;
    auto* label = addLabel(m_texts.text(TextSlot::strPagesPerSheet) + QLatin1Char(':'), sheetParent,
                           QRect(10, sheetRow + 3, 112, 16), "lblPagesPerSheet");
    m_pagesPerSheet = addControl<QComboBox>(sheetParent, "cboPagesPerSheet",
                                            QRect(124, sheetRow, 90, 22));
    label->setBuddy(m_pagesPerSheet);
    // Each item's data is the count itself, which fill and values read through findData and
    // currentData.
    m_pagesPerSheet->addItem(m_texts.text(TextSlot::strOnePage), 1);
    for (int perSheet : {2, 4, 8})
        m_pagesPerSheet->addItem(m_texts.text(TextSlot::strSeveralPages).arg(perSheet), perSheet);
    m_pagesPerSheet->setEnabled(m_securityLayout);

    // The archival standard, beside the pages per sheet in both layouts.
    auto* standard = addLabel(m_texts.text(TextSlot::strConformance) + QLatin1Char(':'), sheetParent,
                              QRect(226, sheetRow + 3, 50, 16), "lblConformance");
    m_conformance = addControl<QComboBox>(sheetParent, "cboConformance", QRect(278, sheetRow, 100, 22));
    standard->setBuddy(m_conformance);
    for (const std::string& name : pdfConformanceNames())
        m_conformance->addItem(name.empty() ? QStringLiteral("-") : fromUtf8(name), fromUtf8(name));
    return page;
}

QWidget* TPdfOptionsDialog::buildSecurityTab()
{
    auto* page = new QWidget;
    addLabel(m_texts.text(TextSlot::strOwnerPassword), page, QRect(10, 11, 110, 16));
    m_ownerPassword = addControl<QLineEdit>(page, "txtOwnerPassword", QRect(124, 8, 250, 22));
    addLabel(m_texts.text(TextSlot::strUserPassword), page, QRect(10, 39, 110, 16));
    m_userPassword = addControl<QLineEdit>(page, "txtUserPassword", QRect(124, 36, 250, 22));
    for (QLineEdit* password : {m_ownerPassword, m_userPassword})
        password->setEchoMode(QLineEdit::Password);

    addLabel(m_texts.text(TextSlot::strEncryption) + QLatin1Char(':'), page, QRect(10, 67, 110, 16));
    m_encryption = addControl<QComboBox>(page, "cboEncryption", QRect(124, 64, 120, 22));
    // Item data 0, 1 and 3 match the levels applyPdfDialogValues keeps, so findData can find a
    // stored level.
    m_encryption->addItem(m_texts.text(TextSlot::strNone), 0);
    m_encryption->addItem(m_texts.text(TextSlot::strKeyBits).arg(40), 1);
    m_encryption->addItem(m_texts.text(TextSlot::strAesKeyBits).arg(256), 3);
    addLabel(m_texts.text(TextSlot::strPrinting) + QLatin1Char(':'), page, QRect(10, 95, 110, 16));
    m_printing = addControl<QComboBox>(page, "cboPrinting", QRect(124, 92, 190, 22));
    // The item index is the printing level, 0 to 2.
    m_printing->addItems({m_texts.text(TextSlot::strNotAllowed), m_texts.text(TextSlot::strLowResolution),
                          m_texts.text(TextSlot::strHighResolution)});

    // Two columns 186 pixels apart, with rows every 24 pixels from y 124.
    auto box = [&](const char* name, TextSlot caption, int column, int line) {
        return addControl<QCheckBox>(page, name, QRect(10 + column * 186, 124 + line * 24, 184, 20),
                                     m_texts.text(caption));
    };
    m_allowChanges = box("chkAllowChanges", TextSlot::strAllowChanges, 0, 0);
    m_allowAssembly = box("chkAllowDocumentAssembly", TextSlot::strAllowDocumentAssembly, 1, 0);
    m_allowCopying = box("chkAllowCopying", TextSlot::strAllowCopying, 0, 1);
    m_allowAccessibility = box("chkAllowCopyingAccessibility", TextSlot::strAllowCopyingForAccess, 1, 1);
    m_allowCommenting = box("chkAllowCommenting", TextSlot::strAllowCommenting, 0, 2);
    m_allowForms = box("chkAllowFillingFormFields", TextSlot::strAllowFillingFormFields, 1, 2);
    return page;
}

// The report's fonts; whether each is embedded is shown, not changed here.
QWidget* TPdfOptionsDialog::buildFontsTab()
{
    auto* page = new QWidget;
    m_fonts = addControl<QListWidget>(page, "lstFonts", QRect(10, 8, 364, 170));
    m_embedFont = addControl<QCheckBox>(page, "chkEmbedFont", QRect(10, 186, 200, 20), m_texts.text(TextSlot::strEmbedFont));
    m_embedFont->setEnabled(false);
    for (const TPDFReportFont& font : m_report.PdfFonts)
        m_fonts->addItem(fromUtf8(font.Name));
    // A row outside the font list, such as −1 when the list is empty, clears the check box.
    connect(m_fonts, &QListWidget::currentRowChanged, this, [this](int row) {
        const bool known = row >= 0 && row < static_cast<int>(m_report.PdfFonts.size());
        m_embedFont->setChecked(known && m_report.PdfFonts[size_t(row)].Embed);
    });
    // Selecting after the connect shows the first font's embedding at once.
    if (m_fonts->count() > 0)
        m_fonts->setCurrentRow(0);
    return page;
}

void TPdfOptionsDialog::buildRangeGroup(const QRect& geometry)
{
    // The caption is padded with a space on each side; every page is chosen at first.
    m_range = new TPageRangeGroup(QLatin1Char(' ') + m_texts.text(TextSlot::strPageRange) + QLatin1Char(' '),
                                  m_report.pageCount(), m_texts, this);
    m_range->setGeometry(geometry);
    m_range->choose(TPageRangeGroup::Choice::All);
}

void TPdfOptionsDialog::buildPreview(const QRect& geometry)
{
    m_preview = new TPagePreview(this, m_texts.text(TextSlot::strPreview));
    m_preview->setGeometry(geometry);
    // The page label and scroller sit 6 pixels below the preview.
    const int below = geometry.bottom() + 6;
    m_pageLabel = addControl<QLabel>(this, "lblPageNumber", QRect(geometry.left(), below + 1, 80, 16));
    m_pageScroller = addControl<QScrollBar>(this, "scrPageNumber", QRect(geometry.left() + 82, below, 139, 17));
    m_pageScroller->setOrientation(Qt::Horizontal);
    // A page step of 1 makes a click in the trough move one page.
    m_pageScroller->setPageStep(1);
    connect(m_pageScroller, &QScrollBar::valueChanged, this, [this](int page) { showPage(page); });
}

void TPdfOptionsDialog::buildButtons(int top)
{
    m_save = addControl<QPushButton>(this, "cmdSave", QRect(466, top, 75, 25), m_texts.text(TextSlot::strSave));
    auto* cancel =
        addControl<QPushButton>(this, "cmdCancel", QRect(550, top, 75, 25), m_texts.text(TextSlot::strCancel));
    // Save is the default button, so Enter saves.
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Saving needs a file to save to.
    connect(m_fileName, &QLineEdit::textChanged, this,
            [this](const QString& name) { m_save->setEnabled(!name.trimmed().isEmpty()); });
}

void TPdfOptionsDialog::fill(const TPdfDialogValues& values)
{
    m_fileName->setText(fromUtf8(values.fileName));
    // setText emits textChanged only when the text changes, so without this line an empty stored
    // name would leave Save enabled.
    m_save->setEnabled(!m_fileName->text().trimmed().isEmpty());
    m_author->setText(fromUtf8(values.author));
    m_title->setText(fromUtf8(values.title));
    m_subject->setText(fromUtf8(values.subject));
    m_keywords->setText(fromUtf8(values.keywords));
    m_open->setChecked(values.openAfterCreate);
    m_compress->setChecked(values.compress);
    // An unknown value finds index −1 and falls back to the first item; the plain layout always
    // shows one page.
    const int perSheet = m_securityLayout ? m_pagesPerSheet->findData(values.pagesPerSheet) : 0;
    m_pagesPerSheet->setCurrentIndex(std::max(perSheet, 0));
    m_conformance->setCurrentIndex(std::max(m_conformance->findData(fromUtf8(values.conformance)), 0));
    if (!m_securityLayout)
        return;
    m_ownerPassword->setText(fromUtf8(values.ownerPassword));
    m_userPassword->setText(fromUtf8(values.userPassword));
    m_printing->setCurrentIndex(std::clamp(values.printingLevel, 0, 2));
    // A stored level with no item, such as 2, shows the first item.
    m_encryption->setCurrentIndex(std::max(m_encryption->findData(values.encryptionLevel), 0));
    m_allowChanges->setChecked(values.allowChanges);
    m_allowAssembly->setChecked(values.allowDocumentAssembly);
    m_allowCopying->setChecked(values.allowCopying);
    m_allowAccessibility->setChecked(values.allowCopyingAccessibility);
    m_allowCommenting->setChecked(values.allowCommenting);
    m_allowForms->setChecked(values.allowFillingFormFields);
}

TPdfDialogValues TPdfOptionsDialog::values() const
{
    TPdfDialogValues values;
    values.securityLayout = m_securityLayout;
    // Only the file name is trimmed here; passwords are trimmed when applied.
    values.fileName = utf8(m_fileName->text().trimmed());
    values.author = utf8(m_author->text());
    values.title = utf8(m_title->text());
    values.subject = utf8(m_subject->text());
    values.keywords = utf8(m_keywords->text());
    values.openAfterCreate = m_open->isChecked();
    values.compress = m_compress->isChecked();
    // In the plain layout the disabled list still holds one page, so this reads 1.
    values.pagesPerSheet = m_pagesPerSheet->currentData().toInt();
    values.conformance = utf8(m_conformance->currentData().toString());
    if (m_securityLayout) {
        values.ownerPassword = utf8(m_ownerPassword->text());
        values.userPassword = utf8(m_userPassword->text());
        values.printingLevel = m_printing->currentIndex();
        values.encryptionLevel = m_encryption->currentData().toInt();
        values.allowChanges = m_allowChanges->isChecked();
        values.allowDocumentAssembly = m_allowAssembly->isChecked();
        values.allowCopying = m_allowCopying->isChecked();
        values.allowCopyingAccessibility = m_allowAccessibility->isChecked();
        values.allowCommenting = m_allowCommenting->isChecked();
        values.allowFillingFormFields = m_allowForms->isChecked();
    }
    // The range: every page, the page in the preview, or the typed pages
    // in order, kept to the report.
    const int32_t pageCount = m_report.pageCount();
    if (m_range->choice() == TPageRangeGroup::Choice::CurrentPage) {
        // The current page is the one shown in the preview.
        values.firstPage = values.lastPage = m_pageScroller->value();
    } else if (m_range->choice() == TPageRangeGroup::Choice::TypedPages) {
        // Reversed pages are swapped, then kept inside the report: typed 12 to 3 in a 10-page
        // report gives 3 to 10.
        int32_t from = m_range->typedFrom();
        int32_t to = m_range->typedTo();
        if (to < from)
            std::swap(from, to);
        values.firstPage = std::max(from, 1);
        values.lastPage = std::min(to, pageCount);
    }
    return values;
}

TPdfDialogOutcome TPdfOptionsDialog::ask()
{
    // exec blocks until the dialog closes; by then done has already written the values back.
    exec();
    TPdfDialogOutcome outcome;
    outcome.values = values();
    // The name was trimmed in values, so a name of only spaces does not save.
    outcome.save = result() == QDialog::Accepted && !outcome.values.fileName.empty();
    return outcome;
}

void TPdfOptionsDialog::done(int result)
{
    // Every way of closing passes through done, so Cancel and Esc store the settings too.
    applyPdfDialogValues(m_report, values());
    QDialog::done(result);
}

void TPdfOptionsDialog::chooseFileName()
{
    const std::optional<std::string> chosen = m_ui.saveFileName(
        utf8(m_texts.text(TextSlot::strPdfOptionsTitle)), kPdfFilter, utf8(m_fileName->text()));
    // Setting the text fires textChanged, which enables Save.
    if (chosen && !chosen->empty())
        m_fileName->setText(fromUtf8(withExpectedExtension(*chosen, ".PDF")));
}

void TPdfOptionsDialog::showPage(int pageNumber)
{
    // For page 3 of 10 the label reads "3 / 10".
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(pageNumber).arg(m_report.pageCount()));
    // The preview draws the page at scale 1.0.
    m_preview->showPage(TPageDrawing(m_report, pageNumber, 1.0));
}

TPdfDialogOutcome TPdfSaveConfirmation::ask()
{
    TPdfDialogOutcome outcome;
    // The report's stored file name is the dialog's starting name.
    outcome.values = pdfDialogValuesOf(m_report);
    const std::optional<std::string> chosen =
        m_ui.saveFileName("PDF Document Options", kPdfFilter, outcome.values.fileName);
    // Writing the unchanged values back still normalises them: the plain layout is set to one page
    // a sheet, and the tabbed layout gets trimmed passwords and clamped levels.
    applyPdfDialogValues(m_report, outcome.values);
    // A cancelled dialog leaves save false and the stored name in the outcome.
    if (chosen && !chosen->empty()) {
        outcome.values.fileName = *chosen;
        outcome.save = true;
    }
    return outcome;
}

} // namespace orv
