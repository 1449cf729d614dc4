/*
 * Turns a range of report pages into a PDF document, held in memory or written to a file through
 * an atomic temporary file. documentSettings maps the report's PDF setup onto the document's
 * settings, and rejects PDF/UA exports that lack a title or language. drawReportPages then checks
 * the heading order, adds bookmarks and page labels, and draws the pages sheet by sheet. Both
 * entry points build the settings and start the document before drawing. The file path also spools
 * finished pages into the target's folder and commits only a complete, uncancelled export.
 */
#include "pdfexport/ReportPdfExport.h"

#include "document/DocumentOutline.h"
#include "document/Report.h"
#include "pdf/PdfCanvas.h"
#include "pdf/PdfDoc.h"
#include "pdfexport/PdfPageRenderer.h"
#include "platform/AsciiText.h"
#include "platform/AtomicFile.h"
#include "platform/Rounding.h"
#include "render/SheetLayout.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

namespace {

TPdfDocSettings documentSettings(const TReport& report)
{
    const TPDFSetup& setup = report.PdfSetup;
    TPdfDocSettings settings;
    settings.CodePage = setup.CodePage;
    settings.Encrypted = setup.EncryptDocument;
    // Only mode 3 selects AES-256; every other value falls back to 40-bit RC4.
    settings.Encryption = setup.EncryptMode == 3 ? TPdfEncryption::Aes256Bits : TPdfEncryption::Rc4Bits40;
    settings.UnicodeText = setup.UnicodeText == 1 ? TPdfUnicodeText::Always : TPdfUnicodeText::Automatic;
    settings.EmbedFonts = setup.EmbedFonts;
    for (const TPDFReportFont& font : report.PdfFonts)
        settings.ReportFonts.push_back({font.Name, font.Embed});
    settings.Producer = "Orv Report Engine  [Version: " + report.VersionText + "]";
    settings.Permissions.PrintingLevel = setup.PrintingLevel;
    settings.Permissions.AllowChanges = setup.AllowChanges;
    settings.Permissions.AllowDocumentAssembly = setup.AllowDocumentAssembly;
    settings.Permissions.AllowCopying = setup.AllowCopying;
    settings.Permissions.AllowCopyingAccessibility = setup.AllowCopyingAccessibility;
    settings.Permissions.AllowCommenting = setup.AllowCommenting;
    settings.Permissions.AllowFillingFormFields = setup.AllowFillingFormFields;
    settings.OwnerPassword = setup.OwnerPassword;
    settings.UserPassword = setup.UserPassword;
    settings.StreamCompression = setup.Compress;
    // A conformance value that pdfConformanceOf does not recognise gives the default
    // TPdfConformance rather than an error.
    settings.Conformance = pdfConformanceOf(setup.Conformance).value_or(TPdfConformance{});
    for (const TPDFAttachedFile& file : setup.Attachments)
        settings.Attachments.push_back({file.FileName, file.Content, file.Description, file.Relationship,
                                        file.MediaType, TPdfDateTime::local(file.ModifiedSeconds)});
    // An invoice attachment is declared only when a profile is named.
    if (!setup.InvoiceProfile.empty())
        settings.Invoice = TPdfInvoiceInfo{kFacturXFileName, setup.InvoiceProfile};
    settings.Accessibility = setup.Accessibility;
    settings.Language = setup.Language;
    // PDF/UA readers show the title, not the file name.
    if (setup.Accessibility == 2 && trimBlanks(setup.Title).empty())
        throw std::invalid_argument("A PDF/UA file needs a title: set PDFTitle, or PDFAccessibility to 1.");
    if (setup.Accessibility == 2 && trimBlanks(setup.Language).empty())
        throw std::invalid_argument(
            "A PDF/UA file needs a language: set PDFLanguage (such as \"en-US\"), or PDFAccessibility to 1.");
    return settings;
}

// PDF/UA readers move from heading to heading: the first is H1 and none goes
// more than one level deeper than the one before.
void requireHeadingOrder(const TReport& report, TPdfPageRange range)
{
    // Starting from 0 means the first heading in range must be level 1. For example, H1, H2, H4
    // throws at H4, because 4 > 2 + 1. Moving back up any number of levels is allowed.
    int32_t previous = 0;
    for (const TOutlineEntry& heading : documentOutline(report, TOutlineSource::HeadingsOnly)) {
        // Headings on pages outside the exported range neither count nor fail.
        if (heading.Page < range.first || heading.Page > range.last)
            continue;
        if (heading.Level > previous + 1)
            throw std::invalid_argument("A PDF/UA file's headings go one level down at a time: \"" + heading.Title +
                                        "\" on page " + std::to_string(heading.Page) + " is H" +
                                        std::to_string(heading.Level) + " after " +
                                        (previous ? "H" + std::to_string(previous) : std::string("no heading")));
        previous = heading.Level;
    }
}

// The bookmarks of the pages the document holds, and the page labels that
// restart where the report's numbering does (one page a sheet only: a
// sheet of several pages has no one number).
void addNavigation(const TPdfExport& pdfExport)
{
    const TReport& report = pdfExport.report;
    std::vector<TPdfOutlineItem> items;
    for (TOutlineEntry& entry : documentOutline(report, static_cast<TOutlineSource>(report.PdfSetup.Outline)))
        if (const std::optional<TPdfPlace> place = pdfPlaceOf(pdfExport, entry.Page, entry.VPos))
            items.push_back({std::move(entry.Title), entry.Level, *place});
    TPdfNavigation& navigation = pdfExport.doc.navigation();
    navigation.setOutline(std::move(items));
    if (TSheetLayout{report.PdfPagesPerSheet}.cells() != 1)
        return;
    if (report.numberRestarts().empty())
        return;
    const TPdfPageRange range = pdfExport.range;
    // Each pair holds a zero-based page index within the document and the number shown from that
    // page on. For example, range 5..9 with a restart on page 7 gives {(0, number of page 5), (2,
    // 1)}.
    std::vector<std::pair<int32_t, int32_t>> starts{{0, report.pageNumberInSection(range.first)}};
    for (int32_t page = range.first + 1; page <= range.last; ++page)
        if (report.pageNumberInSection(page) == 1)
            starts.emplace_back(page - range.first, 1);
    navigation.setPageLabels(std::move(starts));
}

// Sizes the current PDF page for the sheet that report page `pageNumber`
// opens.
void sizeSheet(TPdfCanvas& canvas, const TPageObject& page, const TSheetLayout& layout)
{
    const TSheetSize sheet = layout.sheetSize(page.Width, page.Height);
    // The sheet size is scaled by 72 and rounded half to even, so a width of 8.5 gives 612.
    canvas.setPageWidth(static_cast<int32_t>(roundHalfEven(72 * sheet.width)));
    canvas.setPageHeight(static_cast<int32_t>(roundHalfEven(72 * sheet.height)));
}

} // namespace

TPdfPageRange pdfPageRange(int32_t pageCount, int32_t first, int32_t last)
{
    TPdfPageRange range;
    // For example, with 10 pages, first 0 and last 20 give 1..10, and first 8 with last 3 is
    // swapped to 3..8. A page count of 0 leaves first at 0.
    range.first = std::min(std::max(first, 1), pageCount);
    range.last = last > 0 ? std::min(last, pageCount) : pageCount;
    if (range.last < range.first)
        std::swap(range.first, range.last);
    return range;
}

namespace {

// Draws pages first..last into a started document; false when the user
// cancelled on the way.
bool drawReportPages(TPdfDoc& doc, const TReport& report, TPdfPageRange range, bool forFile,
                     IPdfExportProgress* progress)
{
    // The engine's creator is the default; only file exports replace it with the report's own
    // Creator.
    doc.setCreator("Orv Report Engine Control");
    if (forFile)
        doc.setCreator(report.PdfSetup.Creator);
    doc.setAuthor(report.PdfSetup.Author);
    doc.setTitle(report.PdfSetup.Title);
    doc.setSubject(report.PdfSetup.Subject);
    doc.setKeywords(report.PdfSetup.Keywords);
    // The first sheet draws onto this page, so the loop below adds pages only for later sheets.
    doc.addPage();

    // One pages-per-sheet value drives both the sheets and where each page
    // lies on them.
    const TSheetLayout layout{report.PdfPagesPerSheet};
    const int32_t perSheet = layout.cells();
    const TReport::TPageWalk walk(report);
    TPdfExport pdfExport{doc, report, 0, {}, progress};
    pdfExport.range = range;
    // The heading check runs before navigation and drawing, so a bad order throws with no page
    // drawn.
    if (report.PdfSetup.Accessibility == 2)
        requireHeadingOrder(report, range);
    addNavigation(pdfExport);
    // With 4 pages a sheet and range 3..9, sheets hold 3–6 and 7–9. Each page goes to cell page −
    // sheetStart + 1, which counts from 1.
    for (int32_t sheetStart = range.first; sheetStart <= range.last; sheetStart += perSheet) {
        if (sheetStart > range.first)
            doc.addPage();
        sizeSheet(doc.canvas(), report.page(sheetStart), layout);
        const int32_t sheetEnd = std::min(sheetStart + perSheet - 1, range.last);
        for (int32_t page = sheetStart; page <= sheetEnd; ++page) {
            pdfExport.events.pace();
            // A false result from the page renderer means the user cancelled mid-sheet, so drawing
            // stops and the caller discards the document.
            if (!renderPdfPage(pdfExport, page, page - sheetStart + 1))
                return false;
        }
        // Progress advances for every sheet except the last. The caller's finish() closes the
        // window after the final sheet.
        if (progress && sheetEnd < range.last) {
            progress->advance(perSheet);
            pdfExport.events.pace();
            if (progress->cancelled())
                return false;
        }
    }
    return true;
}

} // namespace

std::string buildReportPdf(const TReport& report, TPdfPageRange range, bool forFile, IPdfExportProgress* progress)
{
    TPdfDoc doc;
    doc.Settings = documentSettings(report);
    doc.startDocument();
    // A cancelled build yields an empty string rather than a partial document.
    return drawReportPages(doc, report, range, forFile, progress) ? doc.save() : std::string();
}

TPdfFileResult writeReportPdf(const TReport& report, const std::string& path, TPdfPageRange range,
                              IPdfExportProgress* progress)
{
    // The target is created before any drawing, so an unwritable folder fails first.
    TAtomicFile target(path);

    if (progress)
        progress->start(range.last - range.first + 1);
    // Finished pages wait beside the target rather than in memory.
    TPdfDoc doc;
    doc.Settings = documentSettings(report);
    doc.Settings.SpoolFolder = target.folder();
    bool complete = false;
    try {
        doc.startDocument();
        complete = drawReportPages(doc, report, range, true, progress);
    } catch (...) {
        if (progress)
            progress->finish();
        throw;
    }
    // A cancel seen by the progress window and a false result from drawing both count as
    // cancelled.
    const bool cancelled = (progress && progress->cancelled()) || !complete;
    if (progress)
        progress->finish();
    // A cancelled export's temporary file goes with `target`.
    if (cancelled)
        return TPdfFileResult::Cancelled;
    // Saving and then committing renames the finished file over any older one only after the whole
    // document is written.
    doc.saveTo(target);
    target.commit();
    return TPdfFileResult::Written;
}

} // namespace orv
