// Reports exported to PDF, checked with the tools PDF users have: qpdf,
// poppler (pdfinfo, pdftotext -bbox, pdftoppm, pdffonts) and zbar.

#include "document/Report.h"
#include "pdf/PdfTestSupport.h"

#include "barcodes/BarcodeReaders.h"
#include <orvreport/Dispatch.h>
#include <orvreport/EngineError.h>
#include "viewer/PdfFileExport.h"
#include "pdfexport/PdfPageRenderer.h"
#include "pdfexport/ReportPdfExport.h"
#include "render/PageImageTesting.h"
#include "render/SheetLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

using namespace orv;
using namespace orv::pdftest;
using orv::testing::countPixels;
using orv::testing::isColour;

namespace {

// Colours are packed with red in the lowest byte and blue in the third, so kRed is pure red and
// kBlue pure blue; the pixel checks below look for (255, 0, 0) where kRed is drawn and (0, 0, 255)
// where kBlue is.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;

// One word's box as pdftotext -bbox reports it, in points from the top.
struct WordBox {
    // The word exactly as pdftotext printed it inside its word element, compared with the text a
    // test expects.
    std::string word;
    // Points with y counted down from the page top, so a larger yMin lies lower on the page; words
    // on one line share yMax, which the tests use as the line's key.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Fixture for report exports: control, path, addText, ui and dir come from PageImageTest, and this
// class adds settings reached by name, the PDF bytes, and readers that run poppler tools on a
// written file and parse their output.
class ReportPdfTest : public orv::testing::PageImageTest {
protected:
    // Settings are reached by name, as a script host reaches them.
    Variant call(const char* name, std::vector<Variant> args)
    {
        // Both invoke flags are passed so one helper serves methods such as SaveToPDF and
        // PDFAttachFile as well as property reads; errors come back as EngineError, which the
        // archival tests catch.
        return TDispatchTable::instance().invoke(control, name, InvokeMethod | InvokePropertyGet, args);
    }
    // A property read by name, e.g. get("PDFJPEGQuality") after a refused put still gives 90.
    Variant get(const char* name) { return call(name, {}); }
    // Writes a setting by name and ignores the result: a refused value shows only when a later get
    // reads the old one back, while a setting that rejects loudly throws EngineError here.
    void put(const char* name, Variant value)
    {
        // invoke takes its arguments as a vector, so the single value is wrapped; it is moved in
        // because the parameter is not used again.
        std::vector<Variant> args{std::move(value)};
        TDispatchTable::instance().invoke(control, name, InvokePropertyPut, args);
    }

    // Defaults of 0 and 0 ask for the whole report, as pdfPageRange(5, 0, 0) yields a last page of
    // 5; a pair such as (3, 1) is swapped into pages 1 to 3.
    std::string pdf(int32_t first = 0, int32_t last = 0)
    {
        // The Variant holds the document's raw bytes; copying them into a std::string lets tests
        // search for operators and file identifiers with find and regex.
        const Variant bytes = control.PDFStream(first, last);
        return std::string(bytes.bytes().begin(), bytes.bytes().end());
    }

    // Writes the bytes into the scratch folder under name and hands back the full path as the
    // QString the tool runner takes.
    QString writePdf(const char* name, int32_t first = 0, int32_t last = 0)
    {
        return scratch.write(name, pdf(first, last));
    }

    // Reads one "Key: value" line from pdfinfo's report, e.g. "Pages:    3" gives "3"; a key that
    // is absent yields an empty string, because captured on a failed match is empty.
    static std::string info(const QString& file, const QString& key)
    {
        const std::string out = runTool("pdfinfo", {file}).out;
        // MultilineOption lets ^ and $ match at each line of the report, and the key goes into the
        // pattern as written, so "Page size" matches with its blank.
        const QRegularExpression line("^" + key + ":\\s*(.*)$", QRegularExpression::MultilineOption);
        return line.match(QString::fromStdString(out)).captured(1).trimmed().toStdString();
    }

    // Returns every word pdftotext finds on one page, with its box, in the order the tool prints
    // them.
    static std::vector<WordBox> words(const QString& file, int page)
    {
        // -f and -l both set to page limit the output to that page, and "-" sends the HTML to
        // standard output, which runTool captures.
        const std::string html =
            runTool("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), file, "-"}).out;
        // Static so the pattern is compiled once; the attributes must come in the order xMin,
        // yMin, xMax, yMax, and the word's text is the fifth group.
        static const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        std::vector<WordBox> boxes;
        for (auto it = word.globalMatch(QString::fromStdString(html)); it.hasNext();) {
            const auto m = it.next();
            // Fields follow WordBox's order: the text from group 5, then the four coordinates from
            // groups 1 to 4.
            boxes.push_back({m.captured(5).toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        return boxes;
    }

    // Returns the first box whose text equals text exactly; a missing word records a non-fatal
    // failure and returns an all-zero box, so the test goes on and its position checks fail too.
    static WordBox wordBox(const std::vector<WordBox>& boxes, const std::string& text)
    {
        for (const WordBox& box : boxes)
            if (box.word == text)
                return box;
        ADD_FAILURE() << "no word " << text;
        return {};
    }

    // Plain text of one page, searched with find for phrases such as "Page 2 of 5" that span
    // several words.
    static std::string pageText(const QString& file, int page)
    {
        return runTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), file, "-"}).out;
    }

    // Lays out a justified paragraph in a box 2.5 inches wide, one inch from
    // the page's left edge, and checks that every line but the last spans
    // the box.
    void expectJustifiedParagraph(const char* text, const char* fileName)
    {
        // Both offsets go to zero so the box's left edge lands at exactly 72 points and its right
        // edge at (1 + 2.5) × 72 = 252 points.
        put("PDFXOffset", Variant(0.0f));
        put("PDFYOffset", Variant(0.0f));
        // Plain wrapped texts elsewhere pass 0 where this call passes 3; the box is 2.5 in wide
        // and 3 in high at (1, 1) in.
        control.AddText("j", text, 1, 1, 2.5f, 3, "Arial", 12, 0, 0xFFFFFF, "", 0, 0, 3, " ");
        const TReportObject& object = control.report().page(1).Objects.back();
        // At least three lines are needed so that two or more stretched lines are checked besides
        // the paragraph's last.
        ASSERT_GE(object.LineCount, 3);
        // std::map sorts baselines by rising value, which is downwards on the page, so begin() is
        // the first line and the last entry the paragraph's final line.
        std::map<double, std::vector<WordBox>> lines; // by base line
        for (const WordBox& box : words(writePdf(fileName), 1))
            lines[box.yMax].push_back(box);
        // One baseline per laid-out line: a line split apart or two lines merged in the file would
        // change the count.
        ASSERT_EQ(static_cast<int>(lines.size()), object.LineCount);
        for (auto line = lines.begin(); line != lines.end(); ++line) {
            // Each line starts at the box's left edge, 72 points, within a point.
            EXPECT_NEAR(line->second.front().xMin, 72, 1);
            // Lines before the last must end at 252 points; the last must stop more than 12 points
            // short, before 240, showing it was left unstretched.
            if (std::next(line) != lines.end())
                EXPECT_NEAR(line->second.back().xMax, 3.5 * 72, 1) << line->second.back().word;
            else
                EXPECT_LT(line->second.back().xMax, 3.5 * 72 - 12) << line->second.back().word;
        }
    }

    // Page `page` rendered by poppler at 72 pixels per inch: one pixel a point.
    QImage rendered(const QString& file, int page = 1)
    {
        // The output stem carries the page number so renders of different pages do not overwrite
        // each other.
        const QString stem = scratch.path("render-" + QString::number(page));
        // -singlefile makes pdftoppm write stem.png without a page suffix, which is the name read
        // back below; at -r 72 a position of 1 in is pixel 72.
        runTool("pdftoppm", {"-png", "-r", "72", "-f", QString::number(page), "-l", QString::number(page),
                             "-singlefile", file, stem});
        // Converted to RGB32 so pixel() returns opaque QRgb values that isColour can compare,
        // whatever format the PNG was saved in.
        return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
    }

    // Five Letter pages, each naming itself and showing a page-number field.
    void fivePages()
    {
        // The report starts with one page, so NewPage runs only before pages 2 to 5.
        for (int i = 1; i <= 5; ++i) {
            if (i > 1)
                control.NewPage();
            // The name text sits at (1, 1) in; words() and pageText find it as a single word such
            // as "Page5".
            control.AddText("t", ("Page" + std::to_string(i)).c_str(), 1, 1, 0, 0, "Arial", 12, 0, 0xFFFFFF, "", 0,
                            0, 0, " ");
            // The field at 3 in down evaluates its expression on each page, so page 2 of five
            // reads "Page 2 of 5".
            control.AddReportField("f", "'Page ' + TRANSFORM(_PAGENO) + ' of ' + TRANSFORM(_PAGETOTAL)", 1, 3, 0, 0,
                                   Variant::missing(), Variant::missing(), "Arial", 12, 0, 0xFFFFFF, "", 0, 0, 0, " ");
        }
    }

    // Holds the exported PDFs, renders and attachment sources the tests write.
    TScratchDir scratch;
};

} // namespace

// --- the file and the byte string -------------------------------------------------

TEST_F(ReportPdfTest, SaveToPdfNamesTheFileWithThePdfExtensionAndHandsTheNameBack)
{
    // SaveToPDF adds ".PDF" to a name without an extension, writes the final name back into the
    // Variant passed to it and returns 0 on success.
    addText("Hello", 1, 1, 12);
    Variant name(path("out"));
    EXPECT_EQ(control.SaveToPDF(name), Variant(0));
    EXPECT_EQ(name.toString(), path("out.PDF"));
    EXPECT_TRUE(std::filesystem::exists(path("out.PDF")));
    // qpdf --check exits with 0 only when it reports neither errors nor warnings.
    EXPECT_EQ(runTool("qpdf", {"--check", QString::fromStdString(path("out.PDF"))}).exitCode, 0);

    // Without a name the report's file name is used; without that, -2.
    control.put_PDFFileName(path("fallback.pdf"));
    // A missing argument makes SaveToPDF fall back on PDFFileName, used as given.
    Variant none = Variant::missing();
    EXPECT_EQ(control.SaveToPDF(none), Variant(0));
    EXPECT_TRUE(std::filesystem::exists(path("fallback.pdf")));
    control.put_PDFFileName("");
    // Removing the fallback file first lets the last check prove that neither later call wrote it
    // again.
    std::filesystem::remove(path("fallback.pdf"));
    Variant again = Variant::missing();
    // With no name passed and PDFFileName empty, both the dispatch route and the direct call
    // return -2 instead of writing.
    EXPECT_EQ(call("SaveToPDF", {}), Variant(-2));
    EXPECT_EQ(control.SaveToPDF(again), Variant(-2));
    EXPECT_FALSE(std::filesystem::exists(path("fallback.pdf")));
}

TEST_F(ReportPdfTest, AFailedExportReachesTheHostAndLeavesNoFile)
{
    // A folder that does not exist cannot take the file.
    Variant name(path("missing/x.pdf"));
    // The failure reaches the host as EngineError, and the export does not create the missing
    // folder on its way.
    EXPECT_THROW(control.SaveToPDF(name), EngineError);
    EXPECT_FALSE(std::filesystem::exists(path("missing")));

    // An existing file is replaced by the complete document.
    const std::string older = path("kept.PDF");
    // A non-PDF file of the same name, which the save must overwrite.
    std::ofstream(older) << "older";
    Variant kept(older);
    EXPECT_EQ(control.SaveToPDF(kept), Variant(0));
    std::ifstream written(older);
    // The first five bytes of the replaced file must be the PDF header, so nothing of "older" is
    // left at its start.
    std::string head(5, ' ');
    written.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

TEST_F(ReportPdfTest, PageRangesAreLimitedAndSwapped)
{
    // pdfPageRange(total, first, last): a reversed range is swapped, so (5, 3, 1) covers 1 to 3.
    EXPECT_EQ(pdfPageRange(5, 3, 1).first, 1);
    EXPECT_EQ(pdfPageRange(5, 3, 1).last, 3);
    // A last page of 0 means the report's last page.
    EXPECT_EQ(pdfPageRange(5, 0, 0).last, 5);
    // A first page past the end is pulled back to the last page, 5.
    EXPECT_EQ(pdfPageRange(5, 9, 0).first, 5);
    // Negative and oversized bounds are clamped to 1 and 5.
    EXPECT_EQ(pdfPageRange(5, -4, 99).first, 1);
    EXPECT_EQ(pdfPageRange(5, -4, 99).last, 5);

    fivePages();
    // Asked for pages 3 down to 1, the file holds three pages in report order, page 1 first.
    const QString file = writePdf("range.pdf", 3, 1);
    EXPECT_EQ(info(file, "Pages"), "3");
    EXPECT_NE(pageText(file, 1).find("Page1"), std::string::npos);
    EXPECT_NE(pageText(file, 3).find("Page3"), std::string::npos);
}

TEST_F(ReportPdfTest, DocumentInformationAndSettingsRules)
{
    // Author and Title go into the document information unchanged.
    control.put_PDFAuthor("Ann Author");
    control.put_PDFTitle("Quarterly");
    control.put_PDFCreator("Host App");
    const QString stream = writePdf("info.pdf");
    EXPECT_EQ(info(stream, "Author"), "Ann Author");
    EXPECT_EQ(info(stream, "Title"), "Quarterly");
    EXPECT_EQ(info(stream, "Creator"), "Orv Report Engine Control"); // the byte string keeps the engine's
    // Producer must begin with the engine's name and a version prefix; rfind with position 0 tests
    // only whether the string starts with it.
    EXPECT_EQ(info(stream, "Producer").rfind("Orv Report Engine  [Version: ", 0), 0u);
    // Saving to a file writes the host's Creator instead of the engine's.
    Variant name(path("info.pdf"));
    control.SaveToPDF(name);
    EXPECT_EQ(info(QString::fromStdString(name.toString()), "Creator"), "Host App");

    // Quality 0 and 101 are both refused and the default of 90 stays.
    put("PDFJPEGQuality", Variant(0));
    put("PDFJPEGQuality", Variant(101));
    EXPECT_EQ(get("PDFJPEGQuality"), Variant(90));
    // Neither 2 nor 4 reads back: the setting reports 1 after each.
    put("PDFEncrypt", Variant(2));
    EXPECT_EQ(get("PDFEncrypt"), Variant(1));
    put("PDFEncrypt", Variant(4));
    EXPECT_EQ(get("PDFEncrypt"), Variant(1));
    // Setting PDFMargin also sets PDFYOffset to the margin, as the read below shows; a later
    // PDFXOffset still takes its own value.
    put("PDFMargin", Variant(0.5f));
    put("PDFXOffset", Variant(0.0f));
    EXPECT_EQ(get("PDFMargin"), Variant(0.5f));
    EXPECT_EQ(get("PDFYOffset"), Variant(0.5f));
    EXPECT_EQ(get("PDFXOffset"), Variant(0.0f));
}

// --- pages per sheet --------------------------------------------------------------

TEST_F(ReportPdfTest, PagesPerSheetSetsTheSheetCountAndOrientation)
{
    fivePages();
    put("PrintPagesPerPage", Variant(3)); // refused
    // 3 is not a count the sheet layout takes: TSheetLayout{3}.cells() gives 1 below.
    EXPECT_EQ(get("PrintPagesPerPage"), Variant(1));
    // Four pages a sheet put five pages on two sheets: pages 1 to 4, then page 5 alone.
    put("PrintPagesPerPage", Variant(4));
    const QString four = writePdf("four.pdf");
    EXPECT_EQ(info(four, "Pages"), "2");
    // Four cells keep the report's portrait Letter size, 612 x 792 points.
    EXPECT_EQ(info(four, "Page size"), "612 x 792 pts (letter)");
    // The second sheet holds page 5 in the first place: top left at half size.
    const WordBox fifth = wordBox(words(four, 2), "Page5");
    // The text sits at 1 in plus the default 0.25 in x offset, 90 points, and half size puts it 45
    // points from the sheet's left edge.
    EXPECT_NEAR(fifth.xMin, (1 + 0.25) * 72 * 0.5, 1);

    // Two a sheet need three sheets for five pages, the last holding page 5 alone.
    put("PrintPagesPerPage", Variant(2));
    const QString two = writePdf("two.pdf");
    EXPECT_EQ(info(two, "Pages"), "3");
    // Two pages side by side turn the sheet to landscape, 792 x 612.
    EXPECT_EQ(info(two, "Page size"), "792 x 612 pts (letter)");
    const WordBox second = wordBox(words(two, 1), "Page2");
    // Page 2 fills the second cell, which starts at the sheet's middle, 396 points; its 90 points
    // at scale 0.75 add 67.5, so the word starts near 463.5.
    EXPECT_NEAR(second.xMin, 396 + 1.25 * 72 * 0.75, 1);
}

TEST(SheetLayout, CellsAndScales)
{
    // Eight cells a sheet, each drawn at scale 0.33.
    const TSheetLayout eight{8};
    // On a 1000 x 600 sheet the sixth cell starts at (250, 300).
    const TCellOrigin sixth = eight.cellOrigin(6, {1000, 600});
    EXPECT_DOUBLE_EQ(sixth.x, 250);
    EXPECT_DOUBLE_EQ(sixth.y, 300);
    EXPECT_DOUBLE_EQ(eight.scale(), 0.33);
    // Cell numbers start at 1: the fourth of four is the last cell, starting at the centre (306,
    // 396) of a 612 x 792 sheet.
    const TCellOrigin fourth = TSheetLayout{4}.cellOrigin(4, {612, 792});
    EXPECT_DOUBLE_EQ(fourth.x, 306);
    EXPECT_DOUBLE_EQ(fourth.y, 396);
    // Three gives a single cell, matching the PrintPagesPerPage value of 3 that is refused above.
    EXPECT_EQ(TSheetLayout{3}.cells(), 1);
    // Two a sheet turn an 8.5 x 11 in page sideways, so the sheet is 11 in wide.
    EXPECT_EQ(TSheetLayout{2}.sheetSize(8.5, 11).width, 11);
}

// --- where text lands ---------------------------------------------------------------

TEST_F(ReportPdfTest, AlignedTextLandsOnItsAnchor)
{
    // With an x offset of 0.25 in, every anchor at 5 in lands at 5.25 × 72 = 378 points.
    put("PDFXOffset", Variant(0.25f));
    // addText's last argument is the alignment: 1 puts the right edge, 2 the centre and 0 the left
    // edge at the horizontal position.
    addText("RightEdge", 5, 2, 12, 1);
    addText("Centred", 5, 3, 12, 2);
    addText("Left", 5, 4, 12, 0);
    const std::vector<WordBox> boxes = words(writePdf("align.pdf"), 1);
    EXPECT_NEAR(wordBox(boxes, "RightEdge").xMax, (5 + 0.25) * 72, 1);
    const WordBox centred = wordBox(boxes, "Centred");
    // The midpoint of the word's box stands for its centre.
    EXPECT_NEAR((centred.xMin + centred.xMax) / 2, (5 + 0.25) * 72, 1);
    EXPECT_NEAR(wordBox(boxes, "Left").xMin, (5 + 0.25) * 72, 1);
}

TEST_F(ReportPdfTest, MarginThenXOffsetMovesObjectsDownOnly)
{
    addText("Marker", 1, 2, 12);
    // The reference export has no offset at all.
    put("PDFXOffset", Variant(0.0f));
    put("PDFYOffset", Variant(0.0f));
    const WordBox plain = wordBox(words(writePdf("plain.pdf"), 1), "Marker");
    // The margin moves the text down by half an inch; PDFXOffset goes back to 0 afterwards so only
    // the vertical offset set by the margin remains.
    put("PDFMargin", Variant(0.5f));
    put("PDFXOffset", Variant(0.0f));
    const WordBox moved = wordBox(words(writePdf("moved.pdf"), 1), "Marker");
    // Horizontal position unchanged to a hundredth of a point, vertical moved by 0.5 × 72 = 36
    // points.
    EXPECT_NEAR(moved.xMin, plain.xMin, 0.01);
    EXPECT_NEAR(moved.yMin - plain.yMin, 36, 0.01);
}

TEST_F(ReportPdfTest, WrappedTextKeepsItsStoredLineBreaks)
{
    // A 1.2 in wide box forces the eight words onto at least three lines.
    control.AddText("w", "alpha beta gamma delta epsilon zeta eta theta", 1, 1, 1.2f, 3, "Arial", 12, 0, 0xFFFFFF,
                    "", 0, 0, 0, " ");
    // The last object on page 1 is this text, with the line breaks the layout stored for it.
    const TReportObject& object = control.report().page(1).Objects.back();
    ASSERT_GE(object.LineCount, 3);
    const std::vector<WordBox> boxes = words(writePdf("wrap.pdf"), 1);
    std::map<double, std::string> lines; // by base line
    for (const WordBox& box : boxes)
        lines[box.yMax] += (lines[box.yMax].empty() ? "" : " ") + box.word;
    ASSERT_EQ(static_cast<int>(lines.size()), object.LineCount);
    // The first line ends where the layout ended it.
    const std::string firstLine = object.Text.substr(0, object.LineEnds[0] - 1);
    EXPECT_EQ(lines.begin()->second, std::string(firstLine.substr(0, firstLine.find_last_not_of(' ') + 1)));
    // Lines advance by the font's line spacing.
    const double step = std::next(lines.begin())->first - lines.begin()->first;
    EXPECT_NEAR(step, control.report().Fonts[object.FontIndex].LineSpacingInches.toDouble() * 72, 0.5);
}

TEST_F(ReportPdfTest, JustifiedLinesFillTheirBoxExceptAParagraphsLast)
{
    expectJustifiedParagraph("Every line of a justified paragraph reaches the right edge of its box, except the last one.",
                             "justified.pdf");
}

TEST_F(ReportPdfTest, JustifiedLinesInCompositeFontsFillTheirBoxToo)
{
    // Cyrillic goes out in composite fonts, whose multi-byte codes word
    // spacing does not reach: the blanks widen by glyph positions instead.
    expectJustifiedParagraph("Каждая строка выровненного абзаца доходит до правого края своей рамки, кроме последней строки.",
                             "justified-cyrillic.pdf");
}

TEST_F(ReportPdfTest, ReportFieldsShowTheirPageNumbers)
{
    fivePages();
    // Page 2 of five shows its own number and the total.
    EXPECT_NE(pageText(writePdf("fields.pdf"), 2).find("Page 2 of 5"), std::string::npos);
    // Numbering restarts at page 3, so pages 3 to 5 count as 1 to 3 and page 4 reads "Page 2 of
    // 3".
    control.SetPageNumberToOne(3);
    EXPECT_NE(pageText(writePdf("restart.pdf"), 4).find("Page 2 of 3"), std::string::npos);
}

// --- figures ------------------------------------------------------------------------

TEST_F(ReportPdfTest, ArcsChordsAndPiesFollowTheirAngles)
{
    // Offsets at zero map inches times 72 straight onto pixels at 72 per inch.
    put("PDFXOffset", Variant(0.0f));
    put("PDFYOffset", Variant(0.0f));
    // A pie of the upper right quarter of a 2 in circle at (1, 1) in.
    control.AddPie("p", 1, 1, 2, 2, 0, 90, kRed, kRed, 0);
    // A chord of the upper half at (4, 1) in.
    control.AddChord("c", 4, 1, 2, 2, 0, 180, kBlue, kBlue, 0);
    // The 2 in box at (1, 1) in has its centre at pixel (144, 144); the chord's box at (4, 1) in
    // centres at (360, 144).
    const QImage page = rendered(writePdf("arcs.pdf"));
    const QColor red(255, 0, 0), blue(0, 0, 255);
    auto redAt = [&](int x, int y) { return isColour(page.pixel(x, y), red); };
    // 30 pixels right of and above the centre lies inside the radius of 72 and in the 0 to 90
    // degree quarter; the next two points mirror it into quarters the pie leaves out.
    EXPECT_TRUE(redAt(144 + 30, 144 - 30));  // inside the quarter
    EXPECT_FALSE(redAt(144 - 30, 144 - 30)); // upper left: not part of the pie
    EXPECT_FALSE(redAt(144 + 30, 144 + 30)); // lower right: not part of the pie
    // 40 pixels above the chord's centre is in the drawn upper half, 40 below is outside it.
    EXPECT_TRUE(isColour(page.pixel(360, 144 - 40), blue));
    EXPECT_FALSE(isColour(page.pixel(360, 144 + 40), blue));
}

TEST_F(ReportPdfTest, HatchesAreDrawnInTheFillColourWithGaps)
{
    put("PDFXOffset", Variant(0.0f));
    put("PDFYOffset", Variant(0.0f));
    control.AddShape("h", 1, 1, 2, 2, 0, kRed, 2, 0, 8, 1); // horizontal hatch
    const QImage page = rendered(writePdf("hatch.pdf"));
    // A 124 pixel square set 10 pixels inside the 144 pixel box at (72, 72), leaving out the
    // border and its antialiased edge.
    const QRect inside(72 + 10, 72 + 10, 124, 124);
    const int red = countPixels(page, inside, [](QRgb p) { return isColour(p, QColor(255, 0, 0), 90); });
    const int white = countPixels(page, inside, [](QRgb p) { return isColour(p, QColor(255, 255, 255), 30); });
    // Red must cover more than four full rows' worth, 496 pixels, of the 15376 inside.
    EXPECT_GT(red, 124 * 4);
    // White must exceed 7440 pixels, about half the square, so the fill is lines with gaps and not
    // solid.
    EXPECT_GT(white, 124 * 60);
}

TEST_F(ReportPdfTest, TransparencyAndFreshDashesPerObject)
{
    // The last argument, 100, is the shape's alpha on a 0 to 255 scale; it appears in the file as
    // 100 / 255, about 0.392.
    control.AddShape("translucent", 1, 1, 1, 1, 0, kRed, 0, 0, 8, 1, 0, 0, 100);
    control.AddLine("dashed", 1, 3, 2, 0, 0, 1, 3);
    control.AddShape("solid", 1, 4, 1, 1, 0, kBlue, 0, 0, 8, 1);
    // A watermark adds a transparency state of its own beside the shape's.
    put("WatermarkText", Variant(std::string("DRAFT")));
    // Uncompressed content streams keep operators such as "d" and "/ca" searchable in the bytes.
    put("PDFCompress", Variant(false));
    const std::string bytes = pdf();
    EXPECT_NE(bytes.find("/ca 0.501960813999176"), std::string::npos); // the watermark's
    EXPECT_NE(bytes.find("/ca 0.39215686917305\r"), std::string::npos); // the shape's alpha 100
    // The dashed line's pattern; the search for "[] 0 d" starts after it, so the object drawn next
    // must reset the dash instead of inheriting it.
    const size_t dashed = bytes.find("[9 6 3 6 0 ] 0 d");
    ASSERT_NE(dashed, std::string::npos);
    EXPECT_NE(bytes.find("[] 0 d", dashed), std::string::npos);
    EXPECT_EQ(runTool("qpdf", {"--check", scratch.write("alpha.pdf", bytes)}).exitCode, 0);
}

// --- pictures, links, barcodes, fonts and encryption ------------------------------------

TEST_F(ReportPdfTest, APictureUsedTwiceIsEmbeddedOnce)
{
    // A 40 pixel square PNG, saved so AddPicture reads it from disk.
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(QColor(0, 128, 0));
    const std::string file = path("square.png");
    ASSERT_TRUE(square.save(QString::fromStdString(file)));
    // The same file placed on pages 1 and 2, then a picture whose file never exists.
    control.AddPicture("p", file.c_str(), 1, 1, 2, 1, 1);
    control.NewPage();
    control.AddPicture("p", file.c_str(), 1, 1, 2, 1, 1);
    control.AddPicture("missing", path("gone.png").c_str(), 1, 3, 2, 1, 1);
    put("PDFCompress", Variant(false));
    const std::string bytes = pdf();
    // Each image object carries one "/Subtype /Image"; a single hit means both placements share
    // one image and the missing picture added none.
    size_t images = 0;
    for (size_t at = bytes.find("/Subtype /Image"); at != std::string::npos; at = bytes.find("/Subtype /Image", at + 1))
        ++images;
    EXPECT_EQ(images, 1u);
    // Fitted: a square in a 2 x 1 in box is drawn 72 x 72 points.
    EXPECT_NE(bytes.find("72 0 0 72 "), std::string::npos);
    // The missing picture must not break the file either.
    EXPECT_EQ(runTool("qpdf", {"--check", scratch.write("pictures.pdf", bytes)}).exitCode, 0);
}

TEST_F(ReportPdfTest, AnnotationsBecomeUriLinks)
{
    // The annotation's box at (1, 1) in, 2 by 0.5 in, carries its URI and becomes a link
    // annotation.
    control.AddAnnotation("a", "Link", Currency::fromInches(1), Currency::fromInches(1), Currency::fromInches(2),
                          Currency::fromInches(0.5), "https://example.com/report", 1);
    const QString file = writePdf("link.pdf");
    // qpdf --json prints every object, so the subtype and the URI are found as text in that dump.
    const std::string json = runTool("qpdf", {"--json", file}).out;
    EXPECT_NE(json.find("\"/Subtype\": \"/Link\""), std::string::npos);
    EXPECT_NE(json.find("https://example.com/report"), std::string::npos);
}

TEST_F(ReportPdfTest, BarcodesDecodeFromTheRenderedPageInTheirColour)
{
    // A 3 by 1 in symbol at (1, 1) in, drawn in kBlue.
    control.AddBarCode("b", "REPORT42", 0, 1, 1, 3, 1, kBlue, 0); // Code 39
    const QString file = writePdf("barcode.pdf");
    const QString stem = scratch.path("barcode");
    // At 150 pixels per inch the narrow bars get enough pixels for zbarimg to read.
    runTool("pdftoppm", {"-png", "-r", "150", "-singlefile", file, stem});
    // --nodbus stops zbarimg sending results over D-Bus and -q drops its closing statistics,
    // leaving just the decoded lines.
    const ToolResult decoded = runTool("zbarimg", {"--nodbus", "-q", stem + ".png"});
    EXPECT_NE(decoded.out.find("REPORT42"), std::string::npos) << decoded.out << decoded.err;
    const QImage page = QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
    // More than 500 blue pixels show the bars kept their colour.
    EXPECT_GT(countPixels(page, page.rect(), [](QRgb p) { return isColour(p, QColor(0, 0, 255), 60); }), 500);
}

TEST_F(ReportPdfTest, EncryptionAndFontEmbeddingFollowTheSettings)
{
    addText("Secret", 1, 1, 12);
    // Encryption with user password u and owner password o.
    put("PDFEncrypt", Variant(1));
    put("PDFUserPassword", Variant(std::string("u")));
    put("PDFOwnerPassword", Variant(std::string("o")));
    put("PDFEmbedFonts", Variant(true));
    call("PDFFontMetric", {Variant(1), Variant(1), Variant(1)});
    const QString file = writePdf("secret.pdf");
    // Without the password qpdf cannot open the file and exits non-zero.
    EXPECT_NE(runTool("qpdf", {"--check", file}).exitCode, 0);
    EXPECT_EQ(runTool("qpdf", {"--password=u", "--check", file}).exitCode, 0);
    // pdffonts opens the file with the user password; its table must list a TrueType font and a
    // yes, which its embedded column shows for an embedded font.
    const std::string fonts = runTool("pdffonts", {"-upw", "u", file}).out;
    EXPECT_NE(fonts.find("TrueType"), std::string::npos);
    EXPECT_NE(fonts.find("yes"), std::string::npos) << fonts;
    // Text stays extractable once the file is opened with the user password.
    EXPECT_NE(runTool("pdftotext", {"-upw", "u", file, "-"}).out.find("Secret"), std::string::npos);
}

TEST_F(ReportPdfTest, AFontNameHoldingANulWritesALegalName)
{
    // The length 10 keeps the NUL and the text after it in the string, which construction from a
    // char pointer alone would cut at the NUL.
    const Variant fontName(std::string("Arial\0Bold", 10));
    control.AddText("t", "Nul", 1, 1, 0, 0, fontName, 12, 0, 0xFFFFFF, "", 0, 0, 0, " ");
    const QString file = writePdf("nul-font.pdf");
    const ToolResult check = runTool("qpdf", {"--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    // qpdf prints warnings on its error stream, so an empty stream shows the font name drew no
    // complaint.
    EXPECT_EQ(check.err, "");
    // The font still carries the text.
    EXPECT_NE(pageText(file, 1).find("Nul"), std::string::npos);
}

TEST_F(ReportPdfTest, WatermarkAndCalendarAppearInTheText)
{
    put("WatermarkText", Variant(std::string("CONFIDENTIAL")));
    // Unrotated, the watermark reads as one word in the extracted text.
    put("WatermarkRotationAngle", Variant(0));
    put("CalendarShow", Variant(true));
    // Month 11 of the year set next; the text must hold the month's heading and its last day, 30.
    put("CalendarMonth", Variant(11));
    put("CalendarYear", Variant(2006));
    const QString file = writePdf("decorations.pdf");
    const std::string text = pageText(file, 1);
    EXPECT_NE(text.find("CONFIDENTIAL"), std::string::npos);
    EXPECT_NE(text.find("November 2006"), std::string::npos);
    EXPECT_NE(text.find("30"), std::string::npos);
    EXPECT_EQ(runTool("qpdf", {"--check", file}).exitCode, 0);
}

// Every symbology a reader here decodes, one a page, at every right angle.
TEST_F(ReportPdfTest, EveryDecodableSymbologyDecodesFromThePdf)
{
    // One symbol: the symbology number AddBarCode takes, its data, the line zbar is expected to
    // print as "SYMBOLOGY:text", and the rotation in degrees.
    struct Case {
        int32_t type;
        const char* data;
        const char* expected;
        int32_t angle = 0;
    };
    // Several expected readings differ from the data because zbar reports the symbol in its own
    // form, e.g. the 12 digits 036000291452 come back as the 13 digit EAN 0036000291452.
    const Case cases[] = {
        {0, "CODE39 TEST", "CODE-39:CODE39 TEST"}, {1, "Ab!", "CODE-39:A+B/A"},
        {7, "CODE93", "CODE-93:CODE93"},           {8, "code93!", "CODE-93:code93!"},
        {9, "ABC-123", "CODE-128:ABC-123"},        {10, "Hello 128", "CODE-128:Hello 128"},
        {11, "1234567", "CODE-128:01234567"},      {14, "ABC", "CODE-128:ABC"},
        {15, "Hello", "CODE-128:Hello"},           {16, "1234", "CODE-128:1234"},
        {12, "96385074", "EAN-8:96385074"},        {13, "5901234123457", "EAN-13:5901234123457"},
        {18, "036000291452", "EAN-13:0036000291452"}, {19, "0123456", "EAN-13:0012345000065"},
        {4, "123456", "I2/5:123456"},              {3, "40156", "Codabar:A40156B"},
        {10, "Turned", "CODE-128:Turned", 90},     {10, "Upside", "CODE-128:Upside", 180},
        {10, "Down", "CODE-128:Down", 270},
    };
    // page counts the cases already placed, so NewPage runs before every case but the first and
    // case i lands on page i + 1.
    int32_t page = 0;
    for (const Case& c : cases) {
        if (page++ > 0)
            control.NewPage();
        // Turned symbols stand in a box as high as the others are wide.
        const bool upright = c.angle == 90 || c.angle == 270;
        // Each symbol at (2, 2) in, black (colour 0), rotated by its angle.
        control.AddBarCode("b", c.data, c.type, 2, 2, upright ? 1.2f : 4, upright ? 4 : 1.2f, 0, c.angle);
    }
    const QString file = writePdf("symbologies.pdf");
    // Every page rendered and read in one run of each tool.
    runTool("pdftoppm", {"-gray", "-r", "150", file, scratch.path("symbol")});
    QStringList pages;
    const QDir folder(QFileInfo(file).absolutePath());
    // Sorted by name, the files must come in page order so the i-th reading belongs to the i-th
    // case.
    for (const QString& name : folder.entryList({"symbol-*.pgm"}, QDir::Files, QDir::Name))
        pages << folder.filePath(name);
    // One image per case, or the readings could not be matched to their cases.
    ASSERT_EQ(pages.size(), std::size(cases));
    // One reading per file, in the order given, from a single zbar run.
    const std::vector<std::string> decoded = orv::testing::zbarReadings(pages);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(decoded[i].find(cases[i].expected), std::string::npos)
            << cases[i].type << " " << cases[i].angle << ": " << decoded[i];
}

TEST_F(ReportPdfTest, GridRowsAndColumnsStepInWholePoints)
{
    put("PDFXOffset", Variant(0.0f));
    put("PDFYOffset", Variant(0.0f));
    // Uncompressed so the grid's path operators can be searched.
    put("PDFCompress", Variant(false));
    // 100 points high in three rows, 100 points wide in four columns.
    control.AddGrid("g", Currency::fromInches(1), Currency::fromInches(1), Currency{13889}, Currency{13889}, 4, 3);
    // The grid's corner is 1 in from the page's top and left; PDF counts y up from the bottom of
    // the 792 point page, so the top edge is at 720 and the bottom at 620.
    const std::string bytes = pdf();
    // Rows step by whole points, 33 for 100 / 3, giving row lines at 687 and 654; columns step by
    // 25, giving lines at 97, 122 and 147, each drawn from 620 up to 720.
    for (const char* segment : {"72 687 m", "72 654 m", "97 620 m", "97 720 l", "122 720 l", "147 720 l"})
        EXPECT_NE(bytes.find(segment), std::string::npos) << segment;
    EXPECT_EQ(bytes.find("72 621 m"), std::string::npos); // no row line on the bottom edge
}

TEST_F(ReportPdfTest, ChartsAreImagesOfTwiceTheirBox)
{
    // A 3 by 2 in chart at (1, 1) in with two values in kRed.
    control.AddChart("c", 1, 1, 1, 3, 2); // a bar series
    control.ChartAddXYData(10, 0, "Q1", kRed);
    control.ChartAddXYData(20, 0, "Q2", kRed);
    // A second chart on page 2 without data; four pages a sheet put both on sheet 1.
    control.NewPage();
    control.AddChart("c", 1, 1, 1, 3, 2);
    put("PrintPagesPerPage", Variant(4));
    const QString file = writePdf("chart.pdf");
    // pdfimages -list: page num type width height ...
    const std::string list = runTool("pdfimages", {"-list", file}).out;
    // Matches pdfimages rows for page 1 of type image, capturing width and height, for RGB images
    // stored as JPEG.
    static const QRegularExpression row(R"(^\s*1\s+\d+\s+image\s+(\d+)\s+(\d+)\s+rgb.*jpeg)",
                                        QRegularExpression::MultilineOption);
    std::vector<std::pair<int, int>> sizes;
    for (auto it = row.globalMatch(QString::fromStdString(list)); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(1).toInt(), m.captured(2).toInt());
    }
    // Both charts share the first sheet at half size: 3 x 2 in is 108 x 72 points.
    ASSERT_EQ(sizes.size(), 2u) << list;
    // 216 x 144 pixels is 3 x 2 in at 72 pixels per inch, twice the 108 x 72 points each chart
    // fills at half size.
    EXPECT_EQ(sizes[0], std::make_pair(216, 144));
    EXPECT_EQ(sizes[1], std::make_pair(216, 144));
    // The first chart's bars are drawn in their colour.
    const QImage page = rendered(file);
    // More than 100 red pixels show the first chart's bars in kRed.
    EXPECT_GT(countPixels(page, page.rect(), [](QRgb p) { return isColour(p, QColor(255, 0, 0), 60); }), 100);
}

TEST_F(ReportPdfTest, ChartsAsVectorsKeepTheirTextAndNeedNoImage)
{
    // A 4 by 3 in chart at (1, 1) in.
    control.AddChart("c", 1, 1, 1, 4, 3);
    control.put_ChartTitle("Sales by quarter");
    control.ChartAddSeries(1, "North", kRed);
    control.ChartAddXYData(1, 10, "Q1", kRed);
    control.ChartAddXYData(2, 20, "Q2", kRed);
    addText("Marker", 1, 6, 16);
    // Mode 0, the default, draws the chart as a picture, so its title is not text pdftotext can
    // find.
    EXPECT_EQ(get("PDFChartMode"), Variant(0));
    EXPECT_EQ(pageText(writePdf("bitmap.pdf"), 1).find("Sales by quarter"), std::string::npos);

    put("PDFChartMode", Variant(1));
    // 2 is not a mode this setting takes and leaves 1 in place.
    put("PDFChartMode", Variant(2)); // ignored
    EXPECT_EQ(get("PDFChartMode"), Variant(1));
    const QString file = writePdf("vector.pdf");
    EXPECT_EQ(runTool("qpdf", {"--check", file}).exitCode, 0);
    const std::string text = pageText(file, 1);
    for (const char* label : {"Sales by quarter", "North"})
        EXPECT_NE(text.find(label), std::string::npos) << label << " in " << text;
    // The header row of pdfimages -list holds no word "image", so any hit would be an image row.
    EXPECT_EQ(runTool("pdfimages", {"-list", file}).out.find("image"), std::string::npos);
    // The title stands centred over the chart's box, as large as a text of
    // the title's 16 points.
    const std::vector<WordBox> boxes = words(file, 1);
    const WordBox sales = wordBox(boxes, "Sales");
    const WordBox quarter = wordBox(boxes, "quarter");
    const WordBox marker = wordBox(boxes, "Marker");
    // The box spans 1.25 to 5.25 in once the 0.25 in x offset is added, so its centre is 3.25 × 72
    // = 234 points; the title's two outer words must centre there within 6 points.
    EXPECT_NEAR((sales.xMin + quarter.xMax) / 2, (1.25 + 2) * 72, 6);
    // Equal box heights for "Sales" and the 16 point Marker mean the title is drawn at 16 points
    // too.
    EXPECT_NEAR(sales.yMax - sales.yMin, marker.yMax - marker.yMin, 0.5);
    const QImage page = rendered(file);
    EXPECT_GT(countPixels(page, page.rect(), [](QRgb p) { return isColour(p, QColor(255, 0, 0), 60); }), 100);
}

TEST_F(ReportPdfTest, MetafilePicturesBecomeImagesOfTheirFrame)
{
    // A 4 by 2 in page, page 2, holding the drawing saved as a metafile.
    control.NewPage(4, 2);
    // A red 2 by 1 in shape at (1, 0.5) in, centred on the 4 by 2 in page.
    control.AddShape("s", 1, 0.5f, 2, 1, 0, kRed, 8, 0, 8, 1);
    const std::string emf = path("drawing");
    // The saved file gets ".EMF" added to its name, the path the picture below reads.
    ASSERT_EQ(control.SaveToMetafile(Variant(emf), 2), Variant(0));
    control.NewPage();
    // On page 3 the metafile fills a 4 by 2 in box at (1, 1) in; the export is limited to that
    // page.
    control.AddPicture("m", (emf + ".EMF").c_str(), 1, 1, 4, 2, 0);
    const QString file = writePdf("metafile.pdf", 3, 3);
    const std::string list = runTool("pdfimages", {"-list", file}).out;
    // A 384 by 192 image is the 4 by 2 in frame at 96 pixels per inch.
    EXPECT_NE(list.find("384   192"), std::string::npos) << list;
    const QImage page = rendered(file);
    // Drawn a point a pixel from (1.25, 1.25) in: the shape's middle is red.
    EXPECT_TRUE(isColour(page.pixel(90 + 192, 90 + 96), QColor(255, 0, 0), 60));
    // Near the frame's top-left corner, outside the shape, the page stays white.
    EXPECT_TRUE(isColour(page.pixel(90 + 20, 90 + 20), QColor(255, 255, 255), 30));
}

TEST_F(ReportPdfTest, BackgroundsGoUnderEachLineAndEllipsesKeepAFineRoundOutline)
{
    // Uncompressed so fills and rectangles can be parsed from the bytes.
    put("PDFCompress", Variant(false));
    // A 0.9 in wide box wraps the words onto several lines; 0x00FFFF, red and green at full in
    // this byte order, is the yellow background.
    control.AddText("w", "one two three four five six seven", 1, 1, 0.9f, 3, "Arial", 12, 0, 0x00FFFF, "", 0, 1, 0,
                    " ");
    const int32_t lines = control.report().page(1).Objects.back().LineCount;
    ASSERT_GE(lines, 3);
    // A blue-filled ellipse.
    control.AddShape("e", 1, 5, 2, 1, 0, kBlue, 8, 0, 8, 9, 99);
    const std::string bytes = pdf();
    // One yellow rectangle per line, each at its own line's top.
    std::vector<double> tops;
    // Each "1 1 0 rg" sets the yellow fill for one line's background rectangle.
    for (size_t at = bytes.find("1 1 0 rg"); at != std::string::npos; at = bytes.find("1 1 0 rg", at + 1)) {
        const size_t re = bytes.find(" re", at);
        // The text from the start of the line holding " re" up to it: the rectangle's x, y, width
        // and height.
        const std::string rect = bytes.substr(bytes.rfind('\n', re) + 1, re - bytes.rfind('\n', re) - 1);
        // Skips x and reads y, the second number.
        tops.push_back(std::stod(rect.substr(rect.find(' ') + 1)));
    }
    ASSERT_EQ(static_cast<int32_t>(tops.size()), lines);
    // PDF y grows upwards, so each later line's rectangle must have a smaller y.
    for (size_t i = 1; i < tops.size(); ++i)
        EXPECT_LT(tops[i], tops[i - 1]);
    // The ellipse: a 0.75 point outline with round caps and joins, whatever
    // its border width.
    const size_t ellipse = bytes.find("0 0 1 rg");
    ASSERT_NE(ellipse, std::string::npos);
    const std::string tail = bytes.substr(ellipse, 200);
    // "0.75 w" sets the line width, "1 J" round caps and "1 j" round joins.
    EXPECT_NE(tail.find("0.75 w"), std::string::npos) << tail;
    EXPECT_NE(tail.find("1 J"), std::string::npos);
    EXPECT_NE(tail.find("1 j"), std::string::npos);
}

namespace {

// A progress window whose user presses Cancel after the first sheet.
class TCancellingProgress : public IPdfExportProgress {
public:
    // Records the page count the export announces at the start.
    void start(int32_t pages) override { total = pages; }
    // done sums the pages reported after each sheet.
    void advance(int32_t pages) override { done += pages; }
    // Any progress at all counts as a press of Cancel, so the export stops after its first sheet.
    bool cancelled() override { return done > 0; }
    // Set when the export closes the window, which the test expects even after a cancel.
    void finish() override { finished = true; }

    int32_t total = 0, done = 0;
    bool finished = false;
};

} // namespace

TEST_F(ReportPdfTest, TheToolbarExportConfirmsOpensOrReportsACancel)
{
    fivePages();
    TPdfFileExport request;
    // Toolbar mode with silent off: dialogs and messages go through ui, which records each one.
    request.toolbarMode = true;
    request.silent = false;

    // No name: the save dialog asks; a cancelled dialog writes nothing.
    EXPECT_EQ(exportPdfFile(control.report(), ui, request), "");
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().back().kind, "save");
    EXPECT_EQ(ui.shown().back().caption, "Save to PDF");

    // Confirmed and opened, as the report's settings ask.
    ui.queueAnswer(path("toolbar.pdf"));
    const std::string written = exportPdfFile(control.report(), ui, request);
    EXPECT_EQ(written, path("toolbar.pdf"));
    const auto& shown = ui.shown();
    ASSERT_GE(shown.size(), 2u);
    // The message before last confirms the save; the last asks to open the written file as a
    // document.
    EXPECT_EQ(shown[shown.size() - 2].text.rfind("PDF Document Saved in ", 0), 0u);
    EXPECT_EQ(shown.back().kind, "document");
    EXPECT_EQ(shown.back().text, written);

    // Cancelled in the progress window after the first sheet: no file, and
    // the cancel is reported only while confirmations are off.
    TCancellingProgress progress;
    // A fileName set up front means no save dialog this time.
    request.progress = &progress;
    request.fileName = path("cancelled.pdf");
    const size_t before = ui.shown().size();
    EXPECT_EQ(exportPdfFile(control.report(), ui, request), "");
    // start saw all five pages, one per sheet.
    EXPECT_EQ(progress.total, 5);
    EXPECT_TRUE(progress.finished);
    EXPECT_FALSE(std::filesystem::exists(path("cancelled.pdf")));
    // With confirmations on, the cancel adds no message.
    EXPECT_EQ(ui.shown().size(), before);
    control.put_PDFDisplayConfirmationAfterCreate(false);
    // A fresh object resets done to 0, or cancelled would answer yes before the first sheet.
    progress = TCancellingProgress();
    // Confirmations off: the same cancel is now reported in one message.
    EXPECT_EQ(exportPdfFile(control.report(), ui, request), "");
    ASSERT_EQ(ui.shown().size(), before + 1);
    EXPECT_EQ(ui.shown().back().text, "PDF Document Canceled.");
    EXPECT_FALSE(std::filesystem::exists(path("cancelled.pdf")));
}

// A cancel pressed while a page is being drawn stops the export after the
// object in hand: the rest of the page is not drawn and nothing is written.
TEST_F(ReportPdfTest, ACancelStopsTheExportAfterTheObjectInHand)
{
    // Ten 1 by 0.25 in shapes half an inch apart on one page, so drawing the page means ten
    // objects.
    for (int i = 0; i < 10; ++i)
        control.AddShape("s", 1, 0.5f + i * 0.5f, 1, 0.25f, 0, kRed, 8, 0, 0);
    class TCancelAtThirdLook : public IPdfExportProgress {
    public:
        void start(int32_t) override {}
        void advance(int32_t) override {}
        // Counts every look; the third and all later ones answer cancel.
        bool cancelled() override { return ++looks >= 3; }
        void finish() override {}
        int32_t looks = 0;
    } progress;
    TPdfFileExport request;
    request.silent = false;
    request.progress = &progress;
    request.fileName = path("stopped.pdf");
    // The cancel makes exportPdfFile return "" and write no file.
    EXPECT_EQ(exportPdfFile(control.report(), ui, request), "");
    // Three looks while drawing, the third cancelling, then the export's
    // own look before it writes; a walk that went on would look eleven times.
    EXPECT_EQ(progress.looks, 4) << "the walk stops at the first cancel";
    EXPECT_FALSE(std::filesystem::exists(path("stopped.pdf")));
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().back().text, "PDF Document Canceled.");
}

// Pages wait in an unnamed spool while they are drawn: an export killed
// then leaves nothing in the folder, and one that stops keeps the older
// file of the same name as it was.
TEST_F(ReportPdfTest, NoFileAppearsWhileThePagesAreDrawn)
{
    fivePages();
    const std::string older = path("kept.PDF");
    std::ofstream(older) << "older";
    class TFolderWatch : public IPdfExportProgress {
    public:
        // The folder whose listing is taken after each sheet.
        explicit TFolderWatch(QString folder) : m_folder(std::move(folder)) {}
        void start(int32_t) override {}
        // After each reported sheet the folder's entries are stored.
        void advance(int32_t) override { seen.push_back(entries()); }
        // cancelAfter 0 never cancels; a value n cancels once n sheets have been reported.
        bool cancelled() override { return cancelAfter > 0 && int32_t(seen.size()) >= cancelAfter; }
        void finish() override {}
        QStringList entries() const
        {
            // Hidden and system entries are listed too, so a spool file of any kind would show up.
            return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        }

        std::vector<QStringList> seen;
        int32_t cancelAfter = 0;

    private:
        QString m_folder;
    };

    // path() names files in dir, so the watch sees kept.PDF there.
    TFolderWatch watch(dir.path());
    TPdfFileExport request;
    request.silent = false;
    request.progress = &watch;
    // The target already exists with "older" in it.
    request.fileName = older;
    // A finished export returns the name it wrote.
    EXPECT_EQ(exportPdfFile(control.report(), ui, request), older);
    ASSERT_EQ(watch.seen.size(), 4u) << "one look after each sheet but the last";
    for (const QStringList& entries : watch.seen)
        EXPECT_EQ(entries, QStringList{"kept.PDF"});
    std::ifstream written(older);
    std::string head(5, ' ');
    written.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");

    // The older content is put back before the stopped run.
    std::ofstream(older, std::ios::trunc) << "older";
    TFolderWatch stopping(dir.path());
    // Stops once two sheets have been reported.
    stopping.cancelAfter = 2;
    request.progress = &stopping;
    EXPECT_EQ(exportPdfFile(control.report(), ui, request), "");
    EXPECT_EQ(stopping.entries(), QStringList{"kept.PDF"});
    std::ifstream kept(older);
    // After the stop the old file's bytes are untouched.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "older");
}

// --- archival files and attachments ------------------------------------------------

namespace {

// The trailer's first file identifier.
std::string fileIdOf(const std::string& pdf)
{
    // Takes only the 32 upper-case hex digits of the first string in the trailer's ID array; a
    // file without one yields an empty string.
    static const std::regex id("/ID \\[<([0-9A-F]{32})>");
    std::smatch found;
    return std::regex_search(pdf, found, id) ? found[1].str() : std::string();
}

std::string readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so the comparison fails instead of the test
    // aborting.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

TEST_F(ReportPdfTest, ArchivalFilesKeepThePdfARulesAndCarryTheirAttachments)
{
    // The invoice's XML and a small table, compared byte for byte with what pdfdetach extracts.
    const std::string invoice = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice "
                                "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\"/>\n";
    const std::string table = "item;amount\nPaper;12.50\nInk;30.00\n";
    // The invoice must come back as factur-x.xml whatever its source name, while the table keeps
    // its own name, items.txt.
    const std::string xml = scratch.write("invoice.xml", invoice).toStdString();
    const std::string csv = scratch.write("items.txt", table).toStdString();

    struct Case {
        const char* conformance;
        int part;
        const char* level;
        bool attach;
    };
    // Part 2 level b without attachments, then part 3 level u with both; the second value is in
    // mixed case and still accepted.
    for (const Case& c : {Case{"PDF/A-2b", 2, "b", false}, Case{"pdf/a-3U", 3, "u", true}}) {
        SCOPED_TRACE(c.conformance);
        // Clear and a zero attachment count make each round start from an empty report with
        // nothing attached from the round before.
        control.Clear();
        put("PDFAttachmentCount", Variant(0));
        put("PDFConformance", Variant(std::string(c.conformance)));
        // A title with markup characters and non-ASCII bytes, which must be written legally into
        // the file's metadata.
        put("PDFTitle", Variant(std::string("Invoice <42> & \xC3\xA9t\xC3\xA9")));
        put("PDFAuthor", Variant(std::string("Accounts")));
        control.AddText("t", "Total 42.50", 1, 1, 0, 0, "Arial", 12, 0, 0xFFFFFF, "U", 0, 0, 0, " ");
        addText("\xE4\xB8\xAD\xE6\x96\x87 Unicode", 1, 2, 12);
        control.AddAnnotation("a", "Link", Currency::fromInches(1), Currency::fromInches(3), Currency::fromInches(2),
                              Currency::fromInches(0.5), "https://example.com/pay", 1);
        if (c.attach) {
            // The third argument is the relationship, here Data; the invoice goes in with its
            // profile name.
            call("PDFAttachFile", {Variant(csv), Variant(std::string("Items")), Variant(std::string("Data"))});
            call("PDFAttachInvoice", {Variant(xml), Variant(std::string("en 16931"))});
        }
        const QString file = scratch.path(QString("archive-%1.pdf").arg(c.part));
        Variant name(file.toStdString());
        control.SaveToPDF(name, false, 0, 0);

        // The checker script takes the file, the part and the level, plus the invoice profile when
        // one is attached.
        QStringList arguments{QString(ORV_SOURCE_DIR) + "/tests/pdfexport/pdfa_check.py", file,
                              QString::number(c.part), c.level};
        if (c.attach)
            arguments << "--invoice" << "EN 16931";
        const ToolResult check = runTool("/usr/bin/python3", arguments);
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        EXPECT_EQ(runTool("qpdf", {"--check", file}).exitCode, 0);
        EXPECT_EQ(runTool("mutool", {"info", file}).exitCode, 0);
        const ToolResult rendered =
            runTool("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dPDFSTOPONERROR", "-sDEVICE=nullpage", file});
        EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
        EXPECT_NE(pageText(file, 1).find("Total 42.50"), std::string::npos);

        const std::string listed = runTool("pdfdetach", {"-list", file}).out;
        // factur-x.xml is listed only in the round that attached the invoice.
        EXPECT_EQ(listed.find("factur-x.xml") != std::string::npos, c.attach) << listed;
        if (c.attach) {
            const QString folder = scratch.path("detached");
            QDir().mkpath(folder);
            // -saveall writes every attachment into the folder under its stored name.
            ASSERT_EQ(runTool("pdfdetach", {"-saveall", "-o", folder, file}).exitCode, 0);
            EXPECT_EQ(readAll(folder + "/factur-x.xml"), invoice);
            EXPECT_EQ(readAll(folder + "/items.txt"), table);
        }
    }
}

TEST_F(ReportPdfTest, SettingsAnArchivalFileCannotHoldFailClearlyAndWriteNothing)
{
    addText("x", 1, 1, 12);
    const std::string xml = scratch.write("bad.xml", "<invoice><total>1</invoice>").toStdString();
    const std::string csv = scratch.write("data.csv", "a,b\n1,2\n").toStdString();
    // Runs operation and returns the EngineError's message, or "no error" when nothing was thrown.
    auto failure = [&](auto&& operation) {
        try {
            operation();
        } catch (const EngineError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // A file must exist exactly when the save succeeded, so a refused save leaves nothing behind.
    auto save = [&](const char* name) {
        const QString file = scratch.path(name);
        const std::string message = failure([&] {
            Variant name(file.toStdString());
            control.SaveToPDF(name, false, 0, 0);
        });
        EXPECT_EQ(QFileInfo::exists(file), message == "no error") << name;
        return message;
    };

    // PDF/A-1b is refused, and the message names "PDF/A-3u" among the accepted values.
    EXPECT_NE(failure([&] { put("PDFConformance", Variant(std::string("PDF/A-1b"))); }).find("\"PDF/A-3u\""),
              std::string::npos);
    // The refused value leaves the setting empty.
    EXPECT_EQ(get("PDFConformance").toString(), "");
    put("PDFConformance", Variant(std::string("PDF/A-2b")));
    // An encryption setting is accepted on its own but makes the PDF/A save fail.
    put("PDFEncrypt", Variant(3));
    EXPECT_NE(save("encrypted.pdf").find("cannot be encrypted"), std::string::npos);
    put("PDFEncrypt", Variant(0));

    // The first attachment of the CSV succeeds.
    call("PDFAttachFile", {Variant(csv)});
    // Attaching the same file again, a path that does not exist or an unknown relationship each
    // fail with their own message.
    EXPECT_NE(failure([&] { call("PDFAttachFile", {Variant(csv)}); }).find("attached already"), std::string::npos);
    EXPECT_NE(failure([&] { call("PDFAttachFile", {Variant(scratch.path("none.csv").toStdString())}); }).find("no such file"),
              std::string::npos);
    EXPECT_NE(failure([&] { call("PDFAttachFile", {Variant(csv), Variant(""), Variant(std::string("Other"))}); })
                  .find("relationship"),
              std::string::npos);
    // Under PDF/A-2b the attached CSV makes the save fail.
    EXPECT_NE(save("pdfa2.pdf").find("cannot carry attached files"), std::string::npos);

    EXPECT_NE(failure([&] { call("PDFAttachInvoice", {Variant(xml), Variant(std::string("BASIC"))}); })
                  .find("not well-formed XML (line 1"),
              std::string::npos);
    // Only the CSV is counted: the failed invoice added nothing.
    EXPECT_EQ(get("PDFAttachmentCount").toInt32(), 1);
    // Rewritten as a single empty element, the same file is accepted.
    scratch.write("bad.xml", "<invoice/>");
    call("PDFAttachInvoice", {Variant(xml), Variant(std::string("BASIC"))});
    // With attachments but no conformance the save fails.
    put("PDFConformance", Variant(std::string("")));
    EXPECT_NE(save("plain.pdf").find("needs PDFConformance"), std::string::npos);
    // Dropping every attachment lets the plain file be written.
    put("PDFAttachmentCount", Variant(0));
    EXPECT_EQ(save("plain.pdf"), "no error");
}

TEST_F(ReportPdfTest, EveryFileHasItsOwnIdentifier)
{
    addText("Same text", 1, 1, 12);
    // Encrypted with user password u; compression is off so object 6 can be compared as written.
    put("PDFEncrypt", Variant(1));
    put("PDFUserPassword", Variant(std::string("u")));
    put("PDFCompress", Variant(false));
    // Two exports of the same unchanged report in a row.
    const std::string first = pdf(), second = pdf();
    // Each export gets its own identifier even with nothing changed.
    EXPECT_NE(fileIdOf(first), fileIdOf(second));
    // Page 1's content stream, object 6, under keys of their own.
    EXPECT_NE(objectText(first, 6), objectText(second, 6));
    // The content stream differs byte for byte yet keeps the same length.
    EXPECT_EQ(objectText(first, 6).size(), objectText(second, 6).size());

    // Unencrypted, the identifier still changes when the report does, and it is 32 hex digits
    // long.
    put("PDFEncrypt", Variant(0));
    const std::string plain = pdf();
    addText("More text", 1, 2, 12);
    EXPECT_NE(fileIdOf(plain), fileIdOf(pdf()));
    EXPECT_EQ(fileIdOf(plain).size(), 32u);
}

// --- tagged files ---------------------------------------------------------------------

TEST_F(ReportPdfTest, TaggedReportsCarryTheirStructureAndMarkEverythingElseAsArtifacts)
{
    // Level 2 makes the file tagged, which needs a title before it can be saved; the language is
    // the document's default.
    put("PDFAccessibility", Variant(2));
    put("PDFLanguage", Variant(std::string("en-US")));
    // A bold 20 point text, tagged H1 by name below.
    control.AddText("title", "Quarterly report", 1, 1, 0, 0, "Arial", 20, 0, 0xFFFFFF, "B", 0, 0, 0, " ");
    call("SetObjectTag", {Variant(std::string("title")), Variant(std::string("H1"))});
    control.AddText("body", "Sales grew in every region.", 1, 1.5f, 0, 0, "Arial", 12, 0, 0xFFFFFF, "", 0, 0, 0, " ");
    control.AddText("de", "Umsatz", 1, 2, 0, 0, "Arial", 12, 0, 0xFFFFFF, "", 0, 0, 0, " ");
    // Only this text is marked German; the rest keeps en-US.
    call("SetObjectLanguage", {Variant(std::string("de")), Variant(std::string("de-DE"))});
    // The barcode becomes a Figure whose alternate text is its data.
    control.AddBarCode("code", "REPORT42", 0, 1, 3, 3, 1, 0, 0);
    control.AddLine("rule", 1, 4.5f, 6, 0);
    // The page-number field must stay out of the structure tree, as an artifact.
    control.AddReportField("page", "'Page ' + TRANSFORM(_PAGENO)", 1, 10.5f, 0, 0, Variant::missing(),
                           Variant::missing(), "Arial", 9, 0, 0xFFFFFF, "", 0, 0, 0, " ");
    control.AddAnnotation("a", "Link", Currency::fromInches(1), Currency::fromInches(5), Currency::fromInches(2),
                          Currency::fromInches(0.5), "https://example.com/report", 1);
    // A table at (1, 6) in: a header row from the column names, a body row and a footer row, with
    // tabs splitting the cells.
    control.TableBegin("sales", 1, 6, 4);
    control.TableColumn("Region", 2);
    control.TableColumn("Units", 0, 1);
    control.TableRow("North\t12");
    control.TableFooterRow("Total\t12");
    control.TableEnd();

    Variant untitled(scratch.path("untitled.pdf").toStdString());
    // Without PDFTitle the tagged save is refused with EngineError.
    EXPECT_THROW(control.SaveToPDF(untitled, false, 0, 0), EngineError);
    put("PDFTitle", Variant(std::string("Quarterly report")));
    const QString file = writePdf("tagged.pdf");

    EXPECT_EQ(info(file, "Tagged"), "yes");
    // -struct-text prints the structure tree with each element's text.
    const std::string structure = runTool("pdfinfo", {"-struct-text", file}).out;
    const size_t heading = structure.find("H1 (block)");
    ASSERT_NE(heading, std::string::npos) << structure;
    EXPECT_NE(structure.find("Quarterly report", heading), std::string::npos) << structure;
    EXPECT_NE(structure.find("Sales grew in every region."), std::string::npos) << structure;
    // The H1 must come before the barcode's Figure, which was added later.
    EXPECT_LT(heading, structure.find("Figure")) << "reading order is the order of adding";
    EXPECT_EQ(structure.find("Page 1"), std::string::npos) << "the page number is an artifact";
    // Each part is searched from where the one before was found, so they must appear in this
    // order.
    size_t at = 0; // the table's elements, in order
    for (const char* part : {"Table (block)", "THead", "TR", "TH", "/Scope /Column", "\"Region\"", "TBody", "TD",
                             "\"North\"", "TFoot", "\"Total\""}) {
        at = structure.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << " in " << structure;
    }

    const ToolResult check = runTool("/usr/bin/python3", {QString(ORV_SOURCE_DIR) + "/tests/pdfexport/pdfua_check.py",
                                                          file, "--identified"});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const std::string json = runTool("qpdf", {"--json", file}).out;
    // qpdf's JSON prefixes text strings with "u:", so these are the barcode's alternate text and
    // the German text's language.
    EXPECT_NE(json.find("\"/Alt\": \"u:REPORT42\""), std::string::npos);
    EXPECT_NE(json.find("\"/Lang\": \"u:de-DE\""), std::string::npos);
    EXPECT_EQ(runTool("qpdf", {"--check", file}).exitCode, 0);
}

// Bookmarks come from headings and AddBookmark, links lead to places inside
// the document, and readers number pages as the report's fields do.
TEST_F(ReportPdfTest, OutlineLinksAndPageLabelsLeadWhereTheReportSays)
{
    // With no y offset the bookmark placed at 5 in lies 5 × 72 = 360 points down.
    put("PDFYOffset", Variant(0.0f));
    put("PDFAccessibility", Variant(2));
    put("PDFTitle", Variant(std::string("Handbook")));
    put("PDFLanguage", Variant(std::string("en-GB")));
    // Adds a bold 16 point text at (1, vPos) in and tags it with role, making it a heading the
    // outline is built from.
    auto heading = [&](const char* name, const char* text, float vPos, const char* role) {
        control.AddText(name, text, 1, vPos, 0, 0, "Arial", 16, 0, 0xFFFFFF, "B", 0, 0, 0, " ");
        call("SetObjectTag", {Variant(std::string(name)), Variant(std::string(role))});
    };
    heading("h1", "Introduction", 1, "H1");
    // A link on page 1 whose destination, checked with pikepdf below, resolves to page 3.
    control.AddLink("toc", 1, 2, 3, 0.3f, 3, 2);
    control.NewPage();
    heading("h2", "Scope", 1, "H2");
    // A bookmark named Glossary on page 2, 5 in down.
    call("AddBookmark", {Variant(std::string("Glossary")), Variant(2), Variant(5.0f)});
    control.NewPage();
    heading("h3", "Appendix", 2, "H1");
    // Numbering restarts at page 3, which starts a new page-label range.
    control.SetPageNumberToOne(3);
    const QString file = writePdf("navigation.pdf");

    // mutool lists each entry's page and its height from the page's top.
    const std::string outline = runTool("mutool", {"show", file, "outline"}).out;
    // Captures each entry's title, its one-digit page and the third zoom value, which mutool gives
    // as the height from the page's top.
    const std::regex entry("\"([A-Za-z]+)\"\\t#page=(\\d)&zoom=nan,nan,([\\d.]+)");
    std::vector<std::string> entries;
    for (auto it = std::sregex_iterator(outline.begin(), outline.end(), entry); it != std::sregex_iterator(); ++it)
        entries.push_back((*it)[1].str() + " p" + (*it)[2].str() + " " +
                          std::to_string(static_cast<int>(std::stod((*it)[3].str()))));
    // Glossary sits at 360; the heading entries sit 15 points above 1 × 72 and 2 × 72, at 57 and
    // 129.
    EXPECT_EQ(entries, (std::vector<std::string>{"Introduction p1 57", "Scope p2 57", "Glossary p2 360",
                                                 "Appendix p3 129"}))
        << outline;
    // Two tabs of indent put Scope one level below Introduction.
    EXPECT_NE(outline.find("\t\t\"Scope\""), std::string::npos) << "H2 nests under H1: " << outline;

    // Page-label ranges are keyed by zero-based page index, so index 2 is the third page, where
    // numbering restarts.
    const std::string labels = runTool("qpdf", {"--json", "--json-key=pagelabels", file}).out;
    EXPECT_NE(labels.find("\"index\": 2"), std::string::npos) << labels;
    const ToolResult check = runTool("/usr/bin/python3", {QString(ORV_SOURCE_DIR) + "/tests/pdfexport/pdfua_check.py",
                                                          file, "--identified"});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    // The Names array alternates names and destinations, so n[1] is the first destination; its
    // page object is matched against the pages and its position from 1 must be 3.
    const ToolResult link = runTool("/usr/bin/python3",
                                    {"-c", "import pikepdf,sys; p=pikepdf.open(sys.argv[1]); n=p.Root.Names.Dests.Names;"
                                           "print([i+1 for i,g in enumerate(p.pages) if g.objgen==n[1][0].objgen])",
                                     file});
    EXPECT_EQ(link.out, "[3]\n") << link.err;

    // A heading two levels below the one before stops a PDF/UA file.
    heading("h4", "Details", 3, "H3");
    // H3 right after the Appendix H1 skips a level, and the tagged save must refuse it with a
    // message naming the text, the page and both levels.
    Variant skipped(scratch.path("skipped.pdf").toStdString());
    try {
        control.SaveToPDF(skipped, false, 0, 0);
        ADD_FAILURE() << "a skipped heading level was written";
    } catch (const EngineError& error) {
        EXPECT_NE(std::string(error.what()).find("\"Details\" on page 3 is H3 after H1"), std::string::npos)
            << error.what();
    }
}
