/*
 * A fixed-size dialog that saves report pages as picture files through saveImageSet. The
 * constructor builds the controls, then presets a JPEG file name, the view page and a full-size
 * image. The picture type decides which options are enabled and which depths are offered. The page
 * scroller redraws the preview and rebuilds the size range, and the size and pages-per-sheet
 * controls keep the size label current. save turns the controls into a TImageSetRequest; while it
 * runs, reject only sets the stop and delete flags that stopRequested and the code after
 * saveImageSet read. saveAsImageWithoutDialog saves the view page after a file prompt alone.
 */
#include "viewer/SaveAsImageDialog.h"

#include "document/Report.h"
#include "export/PageImageExport.h"
#include "platform/FileNames.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "platform/UiServices.h"
#include "printing/DialogControls.h"
#include "printing/PagePreview.h"
#include "render/PageRenderer.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/PageRangeGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace orv {

namespace {

constexpr const char* kCaption = "Save As Image";
constexpr const char* kQualityRange = "Please enter a value between 1 and 100";
constexpr const char* kPictureFilter =
    "Pictures (*.BMP *.EMF *.GIF *.JPG *.PNG *.TIF);;All files (*)";

// File names are UTF-8 std::string in the export and platform calls and QString in the widgets;
// these two convert between them.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The depths each picture type offers; the first is the one it starts with.
std::vector<int> depthsOf(ImageFileType type)
{
    // EMF gets no depth, which leaves the bits box empty and disabled, and request then sends 24;
    // TIFF, and any value the cases miss, gets the list after the switch.
    switch (type) {
    case ImageFileType::Bmp:
        return {24, 16, 15, 8, 4, 1};
    case ImageFileType::Emf:
        return {};
    case ImageFileType::Gif:
        return {8, 4};
    case ImageFileType::Jpeg:
        return {24};
    case ImageFileType::Png:
        return {24, 16, 15, 8, 4};
    case ImageFileType::Tiff:
        break;
    }
    return {24, 16, 8, 4, 1};
}

// The number a box holds, or nothing when it holds anything but a whole
// number (a quality of "50x" is refused, not read as 50).
std::optional<int> numberIn(const QLineEdit* box)
{
    bool ok = false;
    // Blanks around the number are trimmed, so " 50 " reads as 50; an empty box gives nothing.
    const int value = box->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

TSaveAsImageDialog::TSaveAsImageDialog(const TReport& report, const TInterfaceTexts& texts, TUiServices& ui,
                                       QWidget* parent)
    : QDialog(parent), m_report(report), m_texts(texts), m_ui(ui)
{
    // The build steps come before everything below, which uses their widgets; the file box's
    // textChanged handler enables m_save, so no text may be set before buildBottomRow has made it.
    setWindowTitle(texts.text(TextSlot::strSaveAsImageTitle));
    setFixedSize(634, 330);
    buildFileControls();
    buildImageControls();
    buildRangeGroup();
    buildPreview();
    buildBottomRow();

    m_fileName->setText(fromUtf8(withExpectedExtension(report.PdfSetup.FileName, ".JPG")));
    // The combo finds JPEG by the item data the enum was stored as; changing the index also runs
    // typeChosen through the connection made in buildImageControls, and it is called once more
    // directly below.
    m_type->setCurrentIndex(m_type->findData(static_cast<int>(ImageFileType::Jpeg)));
    typeChosen();
    const int pageCount = std::max(report.pageCount(), 1);
    {
        // Blocked so showPage does not run before the size scroller has its range; it runs once,
        // explicitly, below.
        const QSignalBlocker quiet(m_pageScroller);
        m_pageScroller->setRange(1, pageCount);
        m_pageScroller->setValue(std::clamp(report.viewPageNumber(), 1, pageCount));
    }
    const int32_t full = fullSize(m_pageScroller->value());
    {
        const QSignalBlocker quiet(m_sizeScroller);
        // From 20 pixels up to four times full size, starting at full size, which is 100 %.
        // Example: a longer side of 11 inches at 96 pixels per inch gives 1056, so the range is 20
        // to 4224.
        m_sizeScroller->setRange(20, 4 * full);
        m_sizeScroller->setValue(full);
    }
    showPage(m_pageScroller->value());
    // The range group starts on the current page, which request reads from the preview's page
    // scroller.
    m_range->choose(TPageRangeGroup::Choice::CurrentPage);
}

void TSaveAsImageDialog::buildFileControls()
{
    addLabel(m_texts.text(TextSlot::strFileName), this, QRect(10, 13, 90, 16), "lblFileName");
    m_fileName = addControl<QLineEdit>(this, "txtFileName", QRect(104, 10, 260, 22));
    auto* browse = addControl<QPushButton>(this, "cmdBrowse", QRect(368, 10, 26, 22), QStringLiteral("..."));
    connect(browse, &QPushButton::clicked, this, [this] { chooseFileName(); });
    // Save stays enabled only while the name holds something besides blanks.
    connect(m_fileName, &QLineEdit::textChanged, this,
            [this](const QString& name) { m_save->setEnabled(!name.trimmed().isEmpty()); });
}

void TSaveAsImageDialog::buildImageControls()
{
    addLabel(m_texts.text(TextSlot::strImageType) + QLatin1Char(':'), this, QRect(10, 43, 90, 16));
    m_type = addControl<QComboBox>(this, "cboImageType", QRect(104, 40, 90, 22));
    const std::pair<const char*, ImageFileType> types[] = {
        {"BMP", ImageFileType::Bmp}, {"EMF", ImageFileType::Emf}, {"GIF", ImageFileType::Gif},
        {"JPEG", ImageFileType::Jpeg}, {"PNG", ImageFileType::Png}, {"TIFF", ImageFileType::Tiff}};
    for (const auto& [name, type] : types)
        m_type->addItem(QString::fromLatin1(name), static_cast<int>(type));
    addLabel(m_texts.text(TextSlot::strBitsPerPixel) + QLatin1Char(':'), this, QRect(206, 43, 90, 16));
    m_bitsPerPixel = addControl<QComboBox>(this, "cboBitsPerPixel", QRect(300, 40, 94, 22));

    addLabel(m_texts.text(TextSlot::strQuality) + QLatin1Char(':'), this, QRect(10, 73, 90, 16));
    m_qualityScroller = addControl<QScrollBar>(this, "scrQuality", QRect(104, 73, 200, 17));
    m_qualityScroller->setOrientation(Qt::Horizontal);
    m_qualityScroller->setRange(1, 100);
    m_qualityScroller->setValue(90);
    m_quality = addControl<QLineEdit>(this, "txtQuality", QRect(310, 70, 40, 22));
    m_quality->setText(QStringLiteral("90"));
    // The scroller writes every change into the box; the box reaches the scroller only when
    // editing finishes, through qualityTyped's range check.
    connect(m_qualityScroller, &QScrollBar::valueChanged, this,
            [this](int quality) { m_quality->setText(QString::number(quality)); });
    connect(m_quality, &QLineEdit::editingFinished, this, [this] { qualityTyped(); });

    m_grayscale = addControl<QCheckBox>(this, "chkGrayscale", QRect(104, 98, 100, 20), m_texts.text(TextSlot::strGrayscale));
    m_multiPageTiff =
        addControl<QCheckBox>(this, "chkMultiPageTiff", QRect(210, 98, 140, 20), m_texts.text(TextSlot::strMultiPageTiff));

    addLabel(m_texts.text(TextSlot::strImageSize) + QLatin1Char(':'), this, QRect(10, 127, 90, 16));
    m_sizeScroller = addControl<QScrollBar>(this, "scrImageSize", QRect(104, 127, 140, 17));
    m_sizeScroller->setOrientation(Qt::Horizontal);
    m_sizeLabel = addControl<QLabel>(this, "lblImageSize", QRect(250, 127, 150, 16));
    connect(m_sizeScroller, &QScrollBar::valueChanged, this, [this] { showImageSize(); });
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { typeChosen(); });
}

void TSaveAsImageDialog::buildRangeGroup()
{
    m_range = new TPageRangeGroup(QLatin1Char(' ') + m_texts.text(TextSlot::strPages) + QLatin1Char(' '), m_report.pageCount(), m_texts, this);
    m_range->setGeometry(8, 152, 390, 66);
}

void TSaveAsImageDialog::buildPreview()
{
    m_preview = new TPagePreview(this, m_texts.text(TextSlot::strPreview));
    m_preview->setGeometry(404, 4, 221, 262);
    m_pageLabel = addControl<QLabel>(this, "lblPageNumber", QRect(404, 273, 80, 16));
    m_pageScroller = addControl<QScrollBar>(this, "scrPageNumber", QRect(486, 272, 139, 17));
    m_pageScroller->setOrientation(Qt::Horizontal);
    m_pageScroller->setPageStep(1);
    connect(m_pageScroller, &QScrollBar::valueChanged, this, [this](int page) { showPage(page); });
}

void TSaveAsImageDialog::buildBottomRow()
{
    auto* label = addLabel(m_texts.text(TextSlot::strPagesPerSheet) + QLatin1Char(':'), this,
                           QRect(10, 229, 110, 16), "lblPagesPerSheet");
    m_pagesPerSheet = addControl<QComboBox>(this, "cboPagesPerSheet", QRect(124, 226, 90, 22));
    label->setBuddy(m_pagesPerSheet);
    m_pagesPerSheet->addItem(m_texts.text(TextSlot::strOnePage), 1);
    for (int perSheet : {2, 4, 8})
        m_pagesPerSheet->addItem(m_texts.text(TextSlot::strSeveralPages).arg(perSheet), perSheet);
    connect(m_pagesPerSheet, &QComboBox::currentIndexChanged, this, [this] { showImageSize(); });
    m_open = addControl<QCheckBox>(this, "chkOpen", QRect(230, 228, 100, 20), m_texts.text(TextSlot::strOpen));
    m_open->setChecked(true);

    m_progress = addControl<QProgressBar>(this, "prgSaving", QRect(10, 262, 384, 16));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    m_save = addControl<QPushButton>(this, "cmdSave", QRect(466, 297, 75, 25), m_texts.text(TextSlot::strSave));
    m_cancel =
        addControl<QPushButton>(this, "cmdCancel", QRect(550, 297, 75, 25), m_texts.text(TextSlot::strCancel));
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    // Cancel goes through the reject override, which during a save asks instead of closing.
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

ImageFileType TSaveAsImageDialog::type() const
{
    return static_cast<ImageFileType>(m_type->currentData().toInt());
}

// The file takes the type's extension; quality and grey only for JPEG,
// one file of many pages only for TIFF, and the depths the type offers.
void TSaveAsImageDialog::typeChosen()
{
    const ImageFileType chosen = type();
    if (!m_fileName->text().isEmpty())
        m_fileName->setText(
            fromUtf8(withExpectedExtension(utf8(m_fileName->text()), imageFileExtension(chosen))));
    const bool jpeg = chosen == ImageFileType::Jpeg;
    m_qualityScroller->setEnabled(jpeg);
    m_quality->setEnabled(jpeg);
    m_grayscale->setEnabled(jpeg);
    // request reads isChecked whether a box is enabled or not, so a disabled box is also unchecked
    // to keep its choice out of the request.
    if (!jpeg)
        m_grayscale->setChecked(false);
    m_multiPageTiff->setEnabled(chosen == ImageFileType::Tiff);
    if (chosen != ImageFileType::Tiff)
        m_multiPageTiff->setChecked(false);

    m_bitsPerPixel->clear();
    for (int depth : depthsOf(chosen))
        m_bitsPerPixel->addItem(m_texts.text(TextSlot::strColourBits).arg(depth), depth);
    // The first depth added becomes current; a single depth (JPEG) or none (EMF) leaves nothing to
    // choose.
    m_bitsPerPixel->setEnabled(m_bitsPerPixel->count() > 1);
}

void TSaveAsImageDialog::qualityTyped()
{
    const std::optional<int> quality = numberIn(m_quality);
    if (quality && *quality >= 1 && *quality <= 100) {
        m_qualityScroller->setValue(*quality);
        return;
    }
    m_ui.showMessage(kCaption, kQualityRange, TUiServices::Icon::Warning, TUiServices::Buttons::Ok);
    // A refused entry brings back the scroller's value, so the scroller always holds the last
    // accepted quality.
    m_quality->setText(QString::number(m_qualityScroller->value()));
}

// The longer side of the page at the screen's resolution: the image size
// that shows the page as large as the viewer does at 100 %.
int32_t TSaveAsImageDialog::fullSize(int32_t pageNumber) const
{
    const TPageObject& page = m_report.page(pageNumber);
    // Page sides are in inches; the result is truncated and held at 20 or more, the size
    // scroller's minimum. Example: 8.5 by 11 inches at 96 pixels per inch gives 1056.
    return std::max(truncated(std::max(page.Width, page.Height) * screenPixelsPerInch()), 20);
}

double TSaveAsImageDialog::scale() const
{
    return roundToFourDecimals(static_cast<double>(m_sizeScroller->value()) / fullSize(m_pageScroller->value()));
}

void TSaveAsImageDialog::showPage(int pageNumber)
{
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(pageNumber).arg(m_report.pageCount()));
    m_preview->showPage(TPageDrawing(m_report, pageNumber, 1.0));
    // Another page may be of another size; the image keeps its scale.
    const double kept = m_sizeScroller->maximum() > 0 ? scale() : 1.0;
    const int32_t full = fullSize(pageNumber);
    const QSignalBlocker quiet(m_sizeScroller);
    // setValue clamps to the new page's range; signals stay blocked so showImageSize runs once,
    // below.
    m_sizeScroller->setRange(20, 4 * full);
    m_sizeScroller->setValue(truncated(kept * full));
    showImageSize();
}

// "816 x 1056 (100%)" for a page taller than wide, "1056x816 (100%)"
// otherwise: the picture Save writes for the page in the preview.
void TSaveAsImageDialog::showImageSize()
{
    const double imageScale = scale();
    const QSize size =
        imageSetSheetSize(m_report, m_pageScroller->value(), m_pagesPerSheet->currentData().toInt(), imageScale);
    const TPageObject& page = m_report.page(m_pageScroller->value());
    const QString separator = page.Height > page.Width ? QStringLiteral(" x ") : QStringLiteral("x");
    m_sizeLabel->setText(QStringLiteral("%1%2%3 (%4%)")
                             .arg(size.width())
                             .arg(separator)
                             .arg(size.height())
                             .arg(truncated(imageScale * 100 + 0.5)));
}

void TSaveAsImageDialog::chooseFileName()
{
    const std::optional<std::string> chosen = m_ui.saveFileName(kCaption, kPictureFilter, utf8(m_fileName->text()));
    if (chosen && !chosen->empty())
        m_fileName->setText(fromUtf8(withExpectedExtension(*chosen, imageFileExtension(type()))));
}

TImageSetRequest TSaveAsImageDialog::request() const
{
    TImageSetRequest request;
    request.fileName = utf8(m_fileName->text().trimmed());
    request.type = type();
    // Current page means the page in the preview, not the report's view page; All spans 1 to the
    // page count; otherwise exportedPageRange turns the typed From and To into pages.
    if (m_range->choice() == TPageRangeGroup::Choice::CurrentPage) {
        request.firstPage = request.lastPage = m_pageScroller->value();
    } else if (m_range->choice() == TPageRangeGroup::Choice::All) {
        request.firstPage = 1;
        request.lastPage = m_report.pageCount();
    } else {
        const TPageRange range = exportedPageRange(m_report, m_range->typedFrom(), m_range->typedTo());
        request.firstPage = range.first;
        request.lastPage = range.last;
    }
    request.scale = scale();
    request.pagesPerSheet = m_pagesPerSheet->currentData().toInt();
    request.multiPageTiff = m_multiPageTiff->isChecked();
    request.options.bitsPerPixel = m_bitsPerPixel->count() > 0 ? m_bitsPerPixel->currentData().toInt() : 24;
    request.options.grayscale = m_grayscale->isChecked();
    request.options.jpegQuality = m_qualityScroller->value();
    return request;
}

void TSaveAsImageDialog::save()
{
    // A save already under way turns a second call away; the same flag makes reject ask instead of
    // closing.
    if (m_saving)
        return;
    const std::optional<int> quality = numberIn(m_quality);
    // For JPEG a box edited but not yet committed is checked here: a bad entry warns and is reset,
    // and nothing is saved.
    if (type() == ImageFileType::Jpeg && !(quality && *quality >= 1 && *quality <= 100)) {
        qualityTyped();
        return;
    }
    const TImageSetRequest wanted = request();
    if (wanted.fileName.empty())
        return;

    m_saving = true;
    // Both stop flags start clear for each save; reject sets them while saveImageSet runs.
    m_stop = false;
    m_deleteWhenStopped = false;
    m_progress->setValue(0);
    m_save->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TImageSetResult result;
    try {
        result = saveImageSet(m_report, wanted, this);
    } catch (const std::exception& failure) {
        QGuiApplication::restoreOverrideCursor();
        m_saving = false;
        m_save->setEnabled(true);
        m_ui.showMessage(kCaption, failure.what(), TUiServices::Icon::Error, TUiServices::Buttons::Ok);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    m_saving = false;
    m_save->setEnabled(true);

    // Only a stop with deletion asked for discards the files; a stop without it keeps the files
    // written so far as the result, and the first of them may be opened.
    if (result.stopped && m_deleteWhenStopped) {
        deleteImageFiles(result);
        m_saved = {};
    } else {
        m_saved = std::move(result);
        if (m_open->isChecked())
            openFirstFile();
    }
    accept();
}

void TSaveAsImageDialog::openFirstFile()
{
    // Opening needs the first file to exist on disk; otherwise, and after a save that kept no
    // file, a warning shows.
    if (!m_saved.files.empty() && std::filesystem::exists(m_saved.files.front()))
        m_ui.openDocument(m_saved.files.front());
    else
        m_ui.showMessage(kCaption, "File Not Found!", TUiServices::Icon::Warning, TUiServices::Buttons::Ok);
}

void TSaveAsImageDialog::sheetSaved(int32_t done, int32_t total)
{
    // Example: 3 sheets of 12 give 25; a total of 0 shows 100. Processing events keeps the dialog
    // painted and lets Cancel be clicked.
    m_progress->setValue(total > 0 ? done * 100 / total : 100);
    QCoreApplication::processEvents();
}

bool TSaveAsImageDialog::stopRequested()
{
    // Events are processed before the flag is read, so a Cancel click waiting in the queue is seen
    // on this call.
    QCoreApplication::processEvents();
    return m_stop;
}

void TSaveAsImageDialog::reject()
{
    // Outside a save this is an ordinary close, also for Escape and the window's close button.
    if (!m_saving) {
        QDialog::reject();
        return;
    }
    if (m_stop)
        return;
    if (m_ui.showMessage(kCaption, "Cancel Saving Pages as Images?", TUiServices::Icon::Question,
                         TUiServices::Buttons::YesNo) != TUiServices::Answer::Yes)
        return;
    m_stop = true;
    // The second answer decides whether save deletes the files of a stopped save.
    m_deleteWhenStopped = m_ui.showMessage(kCaption, "Delete files rendered so far?", TUiServices::Icon::Question,
                                           TUiServices::Buttons::YesNo) == TUiServices::Answer::Yes;
}

std::string saveAsImageWithoutDialog(const TReport& report, TUiServices& ui)
{
    TCurrentDirectoryGuard keepDirectory;
    const std::optional<std::string> chosen =
        ui.saveFileName(kCaption, kPictureFilter, withExpectedExtension(report.PdfSetup.FileName, ".JPG"));
    if (!chosen || chosen->empty())
        return {};
    TImageSetRequest request;
    request.fileName = *chosen;
    // Only the view page is saved, clamped into 1 to the page count; the other fields keep the
    // request's defaults.
    request.firstPage = request.lastPage = std::clamp(report.viewPageNumber(), 1, report.pageCount());
    const TImageSetResult saved = saveImageSet(report, request);
    openWhenAsked(ui, saved.files.front(), true);
    return saved.files.front();
}

} // namespace orv
