// The PDF operations of the control: the export to a file or to bytes and
// the PDF settings of the report.

#include "control/EnginePrivate.h"

#include "codecs/MediaType.h"
#include "document/GraphicObjects.h"
#include "pdf/PdfArchive.h"
#include "pdf/PdfAttachments.h"
#include "pdf/PdfStructure.h"
#include "viewer/PdfFileExport.h"
#include "platform/AsciiText.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace orv {

namespace {

// The largest file PDFAttachFile takes: it is held in memory until the
// report is cleared of it.
constexpr qint64 kMaxAttachmentBytes = qint64{256} << 20;

// Joins the texts as quoted choices for error messages, with ", " between them and " or " before
// the last: {"A","B","C"} gives "A", "B" or "C" (each quoted), one text gives just that text
// quoted, and an empty list gives an empty string.
std::string quotedList(const std::vector<std::string>& texts)
{
    std::string list;
    for (size_t i = 0; i < texts.size(); ++i)
        list += (i == 0 ? "" : i + 1 == texts.size() ? " or " : ", ") + ("\"" + texts[i] + "\"");
    return list;
}

// Reads a whole file into an attachment record, refusing anything that is not a regular file (a
// directory or a missing path) before opening it.
TPDFAttachedFile readAttachedFile(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.isFile())
        throw std::invalid_argument("Cannot attach \"" + path + "\": no such file");
    // The size is checked from the file information before reading, so a file above 268435456
    // bytes (256 << 20) is never loaded into memory.
    if (info.size() > kMaxAttachmentBytes)
        throw std::invalid_argument("Cannot attach \"" + path + "\": files above 256 MB are not attached");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::invalid_argument("Cannot attach \"" + path + "\": " + file.errorString().toStdString());
    TPDFAttachedFile attached;
    attached.FileName = info.fileName().toStdString();
    attached.Content = file.readAll().toStdString();
    // The media type is taken from both the bytes and the bare file name; the name kept is the
    // last path part only, so the same name from two folders counts as a duplicate in attachFile.
    attached.MediaType = mediaTypeOf(attached.Content, attached.FileName);
    attached.ModifiedSeconds = info.lastModified().toSecsSinceEpoch();
    return attached;
}

// Walks every token to the end of the document, because QXmlStreamReader reports a syntax error
// only once it reaches it; the error's line and column go into the message.
void requireWellFormedXml(const std::string& content, const std::string& path)
{
    QXmlStreamReader reader(QByteArray::fromStdString(content));
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        throw std::invalid_argument("PDFAttachInvoice: \"" + path + "\" is not well-formed XML (line " +
                                    std::to_string(reader.lineNumber()) + ", column " +
                                    std::to_string(reader.columnNumber()) + ": " +
                                    reader.errorString().toStdString() + ")");
}

// Readers save attachments by name, so a name is attached once.
void attachFile(TPDFSetup& setup, TPDFAttachedFile file)
{
    // The name comparison is exact and case-sensitive, so "a.xml" and "A.xml" may both be
    // attached.
    for (const TPDFAttachedFile& attached : setup.Attachments)
        if (attached.FileName == file.FileName)
            throw std::invalid_argument("A file named \"" + file.FileName + "\" is attached already");
    setup.Attachments.push_back(std::move(file));
}

// The tag of the objects named `name` on a page, made on first use; a name
// no object has is refused.
TObjectTag& objectTag(TPageObject& page, const std::string& name, const char* operation)
{
    // The name must belong to at least one object on the page before a tag is looked up or made;
    // objects sharing a name share one tag.
    const bool named = std::any_of(page.Objects.begin(), page.Objects.end(),
                                   [&](const TReportObject& object) { return object.Name == name; });
    if (!named)
        throw std::invalid_argument(std::string(operation) + ": the draw page has no object named \"" + name + "\"");
    for (TObjectTag& tag : page.Parts.edit().ObjectTags)
        if (tag.Name == name)
            return tag;
    // A new tag starts with the name and three empty fields, which SetObjectTag and
    // SetObjectLanguage fill in separately.
    return page.Parts.edit().ObjectTags.emplace_back(TObjectTag{name, {}, {}, {}});
}

} // namespace

// Returns -2 when no file name is passed and the report has none set, -1 when opening was asked
// but the export gave back an empty name, and 0 otherwise; the name actually used is written back
// into cFileName.
Variant TReportEngine::SaveToPDF(Variant& cFileName, bool lOpenFile, int32_t nStartPage, int32_t nEndPage)
{
    return runTrapped([&] {
        TPdfFileExport request;
        if (cFileName.isString()) {
            request.fileName = cFileName.toString();
        } else {
            // Only a string argument counts as a name; any other type falls back to the report's
            // PDF file name.
            if (d->report->PdfSetup.FileName.empty())
                return Variant(int32_t{-2});
            request.fileName = d->report->PdfSetup.FileName;
        }
        request.firstPage = nStartPage;
        request.lastPage = nEndPage;
        const std::string used = exportPdfFile(*d->report, *d->ui, request);
        cFileName = Variant(used);
        // The file is opened with the desktop's viewer only after the export has returned its
        // name.
        if (lOpenFile) {
            if (used.empty())
                return Variant(int32_t{-1});
            d->ui->openDocument(used);
        }
        return Variant(int32_t{0});
    });
}

// Builds the PDF in memory for the pages that pdfPageRange derives from the report's page count
// and the two numbers, and returns it as a byte array instead of a file.
Variant TReportEngine::PDFStream(int32_t nStartPage, int32_t nEndPage)
{
    return runTrapped([&] {
        const std::string bytes =
            buildReportPdf(*d->report, pdfPageRange(d->report->pageCount(), nStartPage, nEndPage), false);
        return Variant(Variant::Bytes(bytes.begin(), bytes.end()));
    });
}

void TReportEngine::PDFSetPermissions(int32_t nAllowPrintingLevel, bool lAllowCopying, bool lAllowChanges,
                                bool lAllowCommenting, bool lAllowFillingFormFields, bool lAllowCopyingAccessibility,
                                bool lAllowDocumentAssembly)
{
    TPDFSetup& setup = d->report->PdfSetup;
    // Out-of-range levels are pulled to the nearest end: 5 becomes 2 and -1 becomes 0.
    setup.PrintingLevel = std::clamp(nAllowPrintingLevel, 0, 2);
    setup.AllowCopying = lAllowCopying;
    setup.AllowChanges = lAllowChanges;
    setup.AllowCommenting = lAllowCommenting;
    setup.AllowFillingFormFields = lAllowFillingFormFields;
    setup.AllowCopyingAccessibility = lAllowCopyingAccessibility;
    setup.AllowDocumentAssembly = lAllowDocumentAssembly;
}

// The encryption level: 1 RC4 with a 40-bit key (2 is kept as 1), 3 AES
// with a 256-bit key; any level above 0 makes the exports encrypt.
int32_t TReportEngine::get_PDFEncrypt() { return static_cast<int32_t>(d->report->PdfSetup.EncryptMode); }
// Values outside 0..3 are ignored; 2 is stored as 1, and EncryptDocument follows the level, so 0
// turns encryption off and 3 stores mode 3 with encryption on.
void TReportEngine::put_PDFEncrypt(int32_t value)
{
    if (value < 0 || value > 3)
        return;
    d->report->PdfSetup.EncryptMode = value == 2 ? 1 : value;
    d->report->PdfSetup.EncryptDocument = value >= 1;
}

std::string TReportEngine::get_PDFConformance() { return d->report->PdfSetup.Conformance; }
// The stored text is the conformance's own name as returned by name(), so the getter may read back
// a different spelling from the one put; an unknown value throws with the list of accepted names.
void TReportEngine::put_PDFConformance(const std::string& value)
{
    runTrapped([&] {
        const std::optional<TPdfConformance> conformance = pdfConformanceOf(value);
        if (!conformance)
            throw std::invalid_argument("PDFConformance takes " + quotedList(pdfConformanceNames()) + ", not \"" +
                                        value + "\"");
        d->report->PdfSetup.Conformance = conformance->name();
    });
}

void TReportEngine::PDFAttachFile(const std::string& cFileName, const std::string& cDescription,
                                  const std::string& cRelationship)
{
    runTrapped([&] {
        // An empty relationship means "Unspecified"; the relationship is checked before the file
        // is read, so a bad one fails without touching the disk.
        const std::string relationship = cRelationship.empty() ? std::string("Unspecified") : cRelationship;
        const auto& known = pdfAttachmentRelationships();
        if (std::find(known.begin(), known.end(), relationship) == known.end())
            throw std::invalid_argument("PDFAttachFile: the relationship is one of " + quotedList(known) +
                                        ", not \"" + cRelationship + "\"");
        TPDFAttachedFile file = readAttachedFile(cFileName);
        file.Description = cDescription;
        file.Relationship = relationship;
        attachFile(d->report->PdfSetup, std::move(file));
    });
}

int32_t TReportEngine::get_PDFAttachmentCount()
{
    return static_cast<int32_t>(d->report->PdfSetup.Attachments.size());
}
// Only 0 is accepted, and it clears both the attachments and the invoice profile; any other count
// is ignored.
void TReportEngine::put_PDFAttachmentCount(int32_t value)
{
    if (value != 0)
        return;
    d->report->PdfSetup.Attachments.clear();
    d->report->PdfSetup.InvoiceProfile.clear();
}

// The profile is checked first, then the file is read and must be well-formed XML; only after both
// checks is anything in the setup changed.
void TReportEngine::PDFAttachInvoice(const std::string& cXmlFile, const std::string& cProfile)
{
    runTrapped([&] {
        const TFacturXProfile* profile = facturXProfileOf(cProfile);
        if (!profile)
            throw std::invalid_argument("PDFAttachInvoice: the Factur-X profile is one of " +
                                        quotedList(facturXProfileNames()) + ", not \"" + cProfile + "\"");
        TPDFAttachedFile file = readAttachedFile(cXmlFile);
        requireWellFormedXml(file.Content, cXmlFile);
        // The file is attached under kFacturXFileName whatever its own name, with a fixed
        // description and media type and the profile's relationship.
        file.FileName = kFacturXFileName;
        file.Description = "Factur-X invoice";
        file.Relationship = profile->relationship;
        file.MediaType = "text/xml";
        TPDFSetup& setup = d->report->PdfSetup;
        // Removing any attachment already carrying that name lets a second call replace the
        // invoice instead of failing attachFile's duplicate check; it also removes a plain
        // attachment that had been given that name.
        std::erase_if(setup.Attachments, [](const TPDFAttachedFile& f) { return f.FileName == kFacturXFileName; });
        attachFile(setup, std::move(file));
        // The profile is recorded last, so it is set only when the invoice was attached.
        setup.InvoiceProfile = profile->name;
    });
}

int32_t TReportEngine::get_PDFAccessibility() { return d->report->PdfSetup.Accessibility; }
void TReportEngine::put_PDFAccessibility(int32_t value)
{
    // Values outside 0..2 are ignored.
    if (value >= 0 && value <= 2)
        d->report->PdfSetup.Accessibility = value;
}

void TReportEngine::SetObjectTag(const std::string& cName, const std::string& cRole, const std::string& cAltText)
{
    runTrapped([&] {
        const auto& roles = pdfStructureRoles();
        // The role is checked before the object is looked up, so a bad role is reported even for a
        // name the page lacks.
        if (std::find(roles.begin(), roles.end(), cRole) == roles.end())
            throw std::invalid_argument("SetObjectTag: the role is one of " + quotedList(roles) + ", not \"" +
                                        cRole + "\"");
        TObjectTag& tag = objectTag(d->report->drawPage(), cName, "SetObjectTag");
        tag.Role = cRole;
        tag.AltText = cAltText;
    });
}

void TReportEngine::SetObjectLanguage(const std::string& cName, const std::string& cLang)
{
    // Only the language is set; a tag made here keeps an empty role and alternative text until
    // SetObjectTag fills them.
    runTrapped([&] { objectTag(d->report->drawPage(), cName, "SetObjectLanguage").Language = cLang; });
}

int32_t TReportEngine::get_PDFOutline() { return d->report->PdfSetup.Outline; }
void TReportEngine::put_PDFOutline(int32_t value)
{
    // Values outside 0..2 are ignored.
    if (value >= 0 && value <= 2)
        d->report->PdfSetup.Outline = value;
}

void TReportEngine::AddBookmark(const std::string& cTitle, int32_t nLevel, float nVPos)
{
    runTrapped([&] {
        // A title made only of blanks counts as empty; the title stored is the untrimmed one.
        if (trimBlanks(cTitle).empty())
            throw std::invalid_argument("AddBookmark: the title is empty");
        if (nLevel < 1 || nLevel > 6)
            throw std::invalid_argument("AddBookmark: the level is 1 .. 6, not " + std::to_string(nLevel));
        TPageObject& page = d->report->drawPage();
        // A negative vertical position becomes 0, and the page's current object count records
        // where among the page objects the bookmark was added.
        page.Parts.edit().Bookmarks.push_back({cTitle, nLevel, std::max(0.0f, nVPos), page.objectCount()});
    });
}

void TReportEngine::AddLink(const std::string& cName, float nHPos, float nVPos, float nWidth, float nHeight,
                            int32_t nTargetPage, float nTargetVPos)
{
    runTrapped([&] {
        // Only the target page's lower bound is checked here; a negative target position becomes
        // 0.
        if (nTargetPage < 1)
            throw std::invalid_argument("AddLink: the target page is 1 or more, not " + std::to_string(nTargetPage));
        // The link is a new object appended to the report, placed from the four inch values.
        fillPageLink(d->report->appendObject(), cName, TObjectPlace::fromInches(nHPos, nVPos, nWidth, nHeight),
                     nTargetPage, std::max(0.0f, nTargetVPos));
    });
}

// 0: composite fonts only for text the code page cannot carry; 1: for all
// text. Other values are ignored.
int32_t TReportEngine::get_PDFUnicodeText() { return d->report->PdfSetup.UnicodeText; }
void TReportEngine::put_PDFUnicodeText(int32_t value)
{
    // Any value other than 0 or 1 is ignored.
    if (value == 0 || value == 1)
        d->report->PdfSetup.UnicodeText = value;
}

// Qualities outside 1..100 are ignored.
int32_t TReportEngine::get_PDFJPEGQuality() { return d->report->PdfSetup.JpegQuality; }
void TReportEngine::put_PDFJPEGQuality(int32_t value)
{
    // 0, negatives and values above 100 leave the quality as it was.
    if (value >= 1 && value <= 100)
        d->report->PdfSetup.JpegQuality = value;
}
int32_t TReportEngine::get_PDFBitmapQuality() { return d->report->PdfSetup.BitmapQuality; }
void TReportEngine::put_PDFBitmapQuality(int32_t value)
{
    // Same 1..100 rule as the JPEG quality.
    if (value >= 1 && value <= 100)
        d->report->PdfSetup.BitmapQuality = value;
}

int32_t TReportEngine::get_PDFChartMode() { return d->report->PdfSetup.ChartMode; }
void TReportEngine::put_PDFChartMode(int32_t value)
{
    // Any value other than 0 or 1 is ignored.
    if (value == 0 || value == 1)
        d->report->PdfSetup.ChartMode = value;
}

// The margin sets both offsets too; the offsets move every object.
float TReportEngine::get_PDFMargin() { return singleOfCurrency(d->report->PdfSetup.Margin); }
void TReportEngine::put_PDFMargin(float value)
{
    runTrapped([&] {
        TPDFSetup& setup = d->report->PdfSetup;
        // The chained assignment gives all three the same currency value: putting 0.5 sets the
        // margin, XOffset and YOffset to 0.5, overwriting offsets put earlier.
        setup.Margin = setup.XOffset = setup.YOffset = currencyOfSingle(value);
    });
}
float TReportEngine::get_PDFXOffset() { return singleOfCurrency(d->report->PdfSetup.XOffset); }
void TReportEngine::put_PDFXOffset(float value)
{
    runTrapped([&] { d->report->PdfSetup.XOffset = currencyOfSingle(value); });
}
float TReportEngine::get_PDFYOffset() { return singleOfCurrency(d->report->PdfSetup.YOffset); }
void TReportEngine::put_PDFYOffset(float value)
{
    runTrapped([&] { d->report->PdfSetup.YOffset = currencyOfSingle(value); });
}

bool TReportEngine::get_DisplayPDFButton() { return d->displayPdfButton; }
void TReportEngine::put_DisplayPDFButton(bool value)
{
    // The flag is kept for later toolbar refreshes and the button is shown or hidden at once.
    d->displayPdfButton = value;
    d->view->setControlShown("cmdSaveToPDF", value);
}

// 1, 2, 4 or 8 pages a sheet, for printing and PDF alike.
int32_t TReportEngine::get_PrintPagesPerPage() { return d->printPagesPerPage; }
void TReportEngine::put_PrintPagesPerPage(int32_t value)
{
    // Any value other than 1, 2, 4 or 8 is ignored.
    if (value != 1 && value != 2 && value != 4 && value != 8)
        return;
    d->printPagesPerPage = value;
    // The value is copied to both the printer setup and the PDF setting so printing and export
    // agree; every accepted value fits in uint8_t.
    d->report->PrinterSetup.PagesPerSheet = static_cast<uint8_t>(value);
    d->report->PdfPagesPerSheet = static_cast<uint8_t>(value);
}

} // namespace orv
