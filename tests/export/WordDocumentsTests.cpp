/*
 * Tests the control's export of report pages to a word-processor file and its import of such a
 * file's pages as pictures, with soffice doing the conversions. SaveToWord writes each report page
 * as a picture on a page of the same paper in a .DOC file. AddWordDocument turns each page of a
 * .DOC file into a metafile picture placed inside that page's margins. The first test empties PATH
 * to separate the refusals that need no soffice from those that do, and to show that failures
 * write nothing. Results are checked from outside the control: the saved file is converted to PDF
 * and read with pdfinfo, pdftotext and pdftoppm, and the added pictures are played back and their
 * ink measured.
 */
#include "document/Report.h"
#include "InFolderTesting.h"
#include "render/PageImageTesting.h"

#include <orvreport/Dispatch.h>
#include "export/MetafileExport.h"
#include "export/OfficeConverter.h"
#include "metafile/MetafilePlayer.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <filesystem>

using namespace orv;
using namespace orv::testing;

namespace fs = std::filesystem;

namespace {

// Runs a tool to completion with no time limit and returns its standard output as UTF-8. A failed
// start or a nonzero exit is recorded as a non-fatal failure, and whatever output there is still
// gets returned.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    EXPECT_TRUE(tool.waitForFinished(-1)) << program.toStdString() << " did not run";
    EXPECT_EQ(tool.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Replaces any file at path with these exact bytes. ASSERT_TRUE in a void helper returns only from
// this helper, so the calling test goes on after a failed open.
void writeText(const std::string& path, const QByteArray& text)
{
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
}

// A two-page Letter document with margins of 1 (left), 0.5 (top), 1.25
// (right) and 0.75 inch (bottom) and one large word at the top of each page.
const QByteArray kTwoPageDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:page-layout style:name="Letter">
   <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" style:print-orientation="portrait"
    fo:margin-left="1in" fo:margin-top="0.5in" fo:margin-right="1.25in" fo:margin-bottom="0.75in"/>
  </style:page-layout>
  <style:style style:name="Big" style:family="paragraph">
   <style:text-properties fo:font-size="48pt" fo:font-family="'Liberation Sans'"/>
  </style:style>
  <style:style style:name="NextPage" style:family="paragraph">
   <style:paragraph-properties fo:break-before="page"/>
   <style:text-properties fo:font-size="48pt" fo:font-family="'Liberation Sans'"/>
  </style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Standard" style:page-layout-name="Letter"/></office:master-styles>
 <office:body><office:text>
  <text:p text:style-name="Big">MMMM</text:p><text:p text:style-name="NextPage">MMMM</text:p>
 </office:text></office:body>
</office:document>
)";

// Every test runs in an empty current directory of its own, where names
// without a folder and the control's temporary pictures go.
class WordDocumentsTest : public PageImageTest {
protected:
    // Lists plain files only, in QDir's default name order, so tests can compare against an exact
    // list such as {"memo.DOC", "memo.rtf"}.
    QStringList filesInDirectory() const { return QDir(dir.path()).entryList(QDir::Files); }

    // Base members are built before this one, so dir already exists when the working folder is
    // switched to it.
    TWorkingInFolder folder{dir.path()};
};

// soffice cannot be found while this lives.
class TNoOfficeOnPath {
public:
    // Keeps the old PATH and points PATH at a new empty folder, so no program can be found by bare
    // name.
    TNoOfficeOnPath() : m_path(qgetenv("PATH")) { qputenv("PATH", m_empty.path().toLocal8Bit()); }
    // The destructor body restores PATH before the members are destroyed, that is, while the empty
    // folder still exists.
    ~TNoOfficeOnPath() { qputenv("PATH", m_path); }

private:
    QByteArray m_path;
    QTemporaryDir m_empty;
};

} // namespace

TEST_F(WordDocumentsTest, RefusedNamesAndTheButtonNeedNoWordProcessor)
{
    // A non-string name gives -1, and the by-reference Variant is not rewritten; a successful save
    // does write the full path back.
    Variant number(int32_t{5});
    EXPECT_EQ(control.SaveToWord(number), Variant(-1));
    EXPECT_EQ(number, Variant(int32_t{5})) << "the caller's variable is left alone";
    Variant empty("");
    EXPECT_EQ(control.SaveToWord(empty), Variant(-1));

    // A folder that does not exist gives -2 and is not created.
    Variant inMissingFolder(path("missing/report.txt"));
    EXPECT_EQ(control.SaveToWord(inMissingFolder), Variant(-2));
    EXPECT_EQ(inMissingFolder, Variant(path("missing/report.txt")));
    EXPECT_FALSE(fs::exists(path("missing")));

    // A non-string or empty name gives -1. Given memo.rtf, the call looks for memo.DOC beside it
    // and gives -2 when there is none.
    EXPECT_EQ(control.AddWordDocument(Variant("x"), Variant(int32_t{5})), Variant(-1));
    EXPECT_EQ(control.AddWordDocument(Variant("x"), Variant("")), Variant(-1));
    writeText(path("memo.rtf"), "{\\rtf1 memo}");
    EXPECT_EQ(control.AddWordDocument(Variant("x"), Variant(path("memo.rtf"))), Variant(-2)) << "no memo.DOC beside it";
    // None of the refusals above added a page or an object to the report.
    EXPECT_EQ(control.get_nTotalPages(), 1);
    EXPECT_EQ(control.report().page(1).objectCount(), 0);

    {
        // With soffice out of reach, a valid name gets as far as starting the word processor and
        // fails with -2. An existing .DOC gives -3, a code distinct from the missing-file -2.
        TNoOfficeOnPath noOffice;
        Variant name("report");
        EXPECT_EQ(control.SaveToWord(name), Variant(-2)) << "the word processor cannot be started";
        writeText(path("memo.DOC"), "not read: soffice is missing");
        EXPECT_EQ(control.AddWordDocument(Variant("x"), Variant(path("memo.rtf"))), Variant(-3));
    }
    // Only the two files the test wrote itself remain: no output file and no temporary picture is
    // left behind.
    EXPECT_EQ(filesInDirectory(), (QStringList{"memo.DOC", "memo.rtf"})) << "nothing written on failure";

    EXPECT_FALSE(control.get_DisplayAddDocumentButton()) << "false until a value is put";
    control.put_DisplayAddDocumentButton(true);
    EXPECT_TRUE(control.get_DisplayAddDocumentButton());
    control.put_DisplayAddDocumentButton(false);
    EXPECT_FALSE(control.get_DisplayAddDocumentButton());

    // The three members are reachable by late-bound callers under these fixed dispatch ids.
    const TDispatchTable& table = TDispatchTable::instance();
    EXPECT_EQ(table.idOfName("SaveToWord"), 342);
    EXPECT_EQ(table.idOfName("AddWordDocument"), 343);
    EXPECT_EQ(table.idOfName("DisplayAddDocumentButton"), 344);
}

TEST_F(WordDocumentsTest, SavesEachPageAsAPictureOnPaperOfItsPage)
{
    // Three pages on Letter, A4 landscape and Letter paper. The view is left on page 2 before
    // saving.
    addText("Letter first", 1, 1, 40);
    control.NewPageByPaperSize(9, 1); // A4 landscape
    addText("Landscape second", 1, 1, 40);
    control.NewPage(); // Letter
    addText("Letter third", 1, 1, 40);
    control.GotoPage(2);

    // The given extension is replaced by .DOC. With no folder in the name, the file goes into the
    // current folder, and the Variant receives the full path back.
    Variant name("three.txt");
    EXPECT_EQ(control.SaveToWord(name, true), Variant(0));
    EXPECT_EQ(name, Variant(path("three.DOC"))) << "the name of the file written, with its folder";
    const std::string saved = path("three.DOC");
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(filesInDirectory(), QStringList{"three.DOC"});
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().back().kind, "document");
    EXPECT_EQ(ui.shown().back().text, saved);
    // After the save the view stands on page 1, not on page 2 where it was left.
    EXPECT_EQ(control.get_nPageNumber(), 1);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(clipboard, nullptr);
    // The clipboard still holds page 3's metafile afterwards, so the save passes pages through the
    // clipboard.
    EXPECT_EQ(clipboard->data("image/x-emf"), pageMetafile(control.report(), 3)) << "the last page stays there";

    // Converting the .DOC to PDF lets external tools read each page's size and text. The page
    // range passes page 3 so that every existing page is listed.
    const std::string pdf = TOfficeConverter().convert(saved, "pdf", dir.path().toStdString());
    const QString info = toolOutput("pdfinfo", {"-f", "1", "-l", "4", QString::fromStdString(pdf)});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +3\n"))) << info.toStdString();
    // 612 x 792 pt is the 8.5 x 11 inch Letter page. Page 2 is A4 landscape, about 841.9 x 595.3
    // pt, matched loosely to allow for rounding.
    EXPECT_TRUE(info.contains(QRegularExpression("Page +1 size: +612 x 792 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page +2 size: +841\\.[89]\\d* x 595\\.\\d+ pts")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page +3 size: +612 x 792 pts"))) << info.toStdString();

    // Each page shows its own picture, 20 points in from the paper's edges.
    const char* texts[] = {"Letter first", "Landscape second", "Letter third"};
    // Each page's text, with whitespace collapsed, is exactly that page's one phrase, so no page
    // carries another page's text.
    for (int page = 1; page <= 3; ++page) {
        const QString number = QString::number(page);
        const QString text =
            toolOutput("pdftotext", {"-f", number, "-l", number, QString::fromStdString(pdf), "-"}).simplified();
        EXPECT_EQ(text, texts[page - 1]) << "page " << page;
    }
    const QString prefix = dir.filePath("shown");
    // Rendering at 72 dpi gives one pixel per point, so pixel positions read directly as points.
    toolOutput("pdftoppm",
               {"-r", "72", "-f", "2", "-l", "2", "-png", "-singlefile", QString::fromStdString(pdf), prefix});
    const QImage landscape(prefix + ".png");
    ASSERT_EQ(landscape.width(), 842);
    ASSERT_NEAR(landscape.height(), 595, 1);
    // The text at (1, 1) inch of a page of 11.69 x 8.27 inches, drawn into
    // a picture of the page 40 points smaller each way.
    const QRect ink = boundsOf(landscape, landscape.rect(), isInk);
    // The page is shrunk by 40 pt each way and set 20 pt in. Text at 1 inch (72 pt) therefore
    // lands near 20 + 72 × 802/842 ≈ 88.6 pt, within 6 pt.
    const double scale = (842.0 - 40) / 842;
    EXPECT_NEAR(ink.left(), 20 + 72 * scale, 6);
    // Only an upper bound is put on the ink's top, at the same scaled 1-inch position.
    EXPECT_LT(ink.top(), 20 + 72 * scale);
}

TEST_F(WordDocumentsTest, AddsEachDocumentPageAsAPictureInsideItsMargins)
{
    // The flat ODF text is converted to a .doc, and the source is removed. memo.doc is then the
    // only file in the folder, which the listing after Clear depends on.
    writeText(path("memo.fodt"), kTwoPageDocument);
    const std::string document =
        TOfficeConverter().convert(path("memo.fodt"), "doc:MS Word 97", dir.path().toStdString());
    fs::remove(path("memo.fodt"));
    // Page 2 is A4 landscape before the call. The checks below expect the document's paper, Letter
    // portrait, to replace it.
    control.NewPageByPaperSize(9, 1);
    control.GotoPage(2);
    const int32_t objectsBefore = control.report().page(2).objectCount();

    // The first document page goes onto the current page 2 after its existing objects, and the
    // second goes onto a newly appended page 3.
    EXPECT_EQ(control.AddWordDocument(Variant("word"), Variant(document), 7, 8, 9), Variant(0))
        << "a lower-case .doc is found too; the page arguments are ignored";
    ASSERT_EQ(control.get_nTotalPages(), 3) << "the second page appended";
    EXPECT_EQ(control.get_nPageNumber(), 2) << "the view returns to the page it showed";

    // The report records one temporary metafile per document page, in page order, so they can be
    // deleted later.
    const std::vector<std::string>& temporary = control.report().TempFiles.files();
    ASSERT_EQ(temporary.size(), 2u);
    for (int32_t pageNumber : {2, 3}) {
        const TPageObject& page = control.report().page(pageNumber);
        EXPECT_EQ(page.PaperSize, 1) << "Letter, portrait";
        EXPECT_EQ(page.Orientation, 1);
        ASSERT_EQ(page.objectCount(), (pageNumber == 2 ? objectsBefore : 0) + 1);
        const TReportObject& picture = page.Objects.back();
        EXPECT_EQ(picture.ObjType, ObjType::Picture);
        EXPECT_EQ(picture.Name, "word");
        EXPECT_EQ(picture.ImageScaling, 1);
        EXPECT_EQ(picture.Text, temporary[static_cast<size_t>(pageNumber - 2)]);
        // Stored units are ten-thousandths of an inch. HPos 10000 and VPos 5000 are the 1 in left
        // and 0.5 in top margins. 62500 × 97500 is the area inside the margins: (8.5 − 1 − 1.25)
        // by (11 − 0.5 − 0.75) inches.
        EXPECT_NEAR(picture.HPos, 10000, 20);
        EXPECT_NEAR(picture.VPos, 5000, 20);
        EXPECT_NEAR(picture.Width, 62500, 20);
        EXPECT_NEAR(picture.Height, 97500, 20);

        // The word stands in the picture's top left corner: the margins
        // were cut off.
        QFile file(QString::fromStdString(picture.Text));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QImage played(600, 936, QImage::Format_RGB32); // 6.25 x 9.75 inches at 96 ppi
        played.fill(Qt::white);
        QPainter painter(&played);
        ASSERT_TRUE(playMetafile(painter, file.readAll(), QRectF(played.rect())));
        painter.end();
        // Ink starting near the top left and ending above row 100 shows that only the area inside
        // the margins was kept, with the 48 pt word at its top.
        const QRect ink = boundsOf(played, played.rect(), isInk);
        EXPECT_LT(ink.left(), 15) << "page " << pageNumber;
        EXPECT_LT(ink.top(), 40);
        EXPECT_GT(ink.width(), 150) << "four large letters, page " << pageNumber;
        EXPECT_LT(ink.bottom(), 100) << "nothing below the word";
    }
    // Temporary pictures go into the current folder, numbered in the order they were made.
    EXPECT_EQ(temporary[0], path("ORVR0.WMF"));
    EXPECT_EQ(temporary[1], path("ORVR1.WMF"));

    control.Clear();
    EXPECT_EQ(filesInDirectory(), QStringList{"memo.doc"}) << "clearing the report deletes the pictures";

    // While pages are built in the background the view stays put, yet each
    // document page still lands on a page of its own.
    control.put_ProcessInBackground(true);
    // After Clear a single page remains, so the two document pages take page 1 and one appended
    // page.
    EXPECT_EQ(control.AddWordDocument(Variant("again"), Variant(document)), Variant(0));
    ASSERT_EQ(control.get_nTotalPages(), 2);
    for (int32_t pageNumber : {1, 2}) {
        ASSERT_EQ(control.report().page(pageNumber).objectCount(), 1) << "page " << pageNumber;
        EXPECT_EQ(control.report().page(pageNumber).Objects[0].Name, "again");
    }
}
