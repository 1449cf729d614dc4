/*
 * Exercises whole-document saving: which objects are written and under which numbers, the exact
 * bytes of the header, cross-reference table and trailer, how encryption renumbers objects and
 * leaves out dates, that saving repeats byte for byte, where information entries, pages and links
 * go, which fixed messages calls made in the wrong state raise, how the time zone shapes date
 * strings, and that spooling pages to a folder yields the same file. The helpers build and save a
 * one-page document, parse the cross-reference table and trailer from the end of a file, and check
 * exception messages.
 */
#include "pdf/PdfDoc.h"
#include "pdf/PdfDrawing.h"
#include "pdf/PdfErrors.h"
#include "pdf/PdfObjects.h"

#include "PdfTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <ctime>
#include <functional>
#include <regex>

using namespace orv;
using pdftest::objectText;

namespace {

std::string savedDocument(bool encrypted, bool compressed = false)
{
    // Fixed settings keep the output reproducible; startDocument, then addPage, then save is the
    // order the document needs, since saving without a page raises.
    TPdfDoc doc;
    doc.Settings = pdftest::fixedSettings();
    doc.Settings.Encrypted = encrypted;
    doc.Settings.StreamCompression = compressed;
    doc.startDocument();
    doc.addPage();
    return doc.save();
}

// address is the byte offset of the "xref" keyword; lines holds each 20-byte entry with its CRLF.
struct XrefTable {
    size_t address = 0;
    std::vector<std::string> lines;
};

XrefTable xrefOf(const std::string& pdf)
{
    XrefTable table;
    // Searches from the end so the last startxref counts; adding 11 skips "startxref\r\n", and
    // stoul stops at the following line break.
    const size_t startxref = pdf.rfind("startxref\r\n");
    table.address = std::stoul(pdf.substr(startxref + 11));
    // Assumes a single subsection starting at object 0, whose header starts with the 8 bytes
    // "xref\r\n0 ".
    const size_t countStart = table.address + 8; // after "xref\r\n0 "
    const size_t count = std::stoul(pdf.substr(countStart));
    size_t line = pdf.find("\r\n", countStart) + 2;
    // Entries have a fixed width of 20 bytes, so entry i begins 20 times i bytes after the first.
    for (size_t i = 0; i < count; ++i, line += 20)
        table.lines.push_back(pdf.substr(line, 20));
    return table;
}

std::string trailerOf(const std::string& pdf)
{
    // Adding 9 skips "trailer\r\n"; the text ends before the line break that precedes startxref.
    const size_t start = pdf.rfind("trailer\r\n") + 9;
    return pdf.substr(start, pdf.rfind("\r\nstartxref") - start);
}

void expectMessage(const std::function<void()>& operation, const char* message)
{
    // Only EPdfInvalidOperation is caught, so another exception type escapes and fails the test; a
    // missing exception adds a failure but lets the test go on.
    try {
        operation();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const EPdfInvalidOperation& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

} // namespace

TEST(PdfDocument, OneEmptyPageHasTheFixedObjectsInOrder)
{
    const std::string pdf = savedDocument(false);
    // Unencrypted layout: catalog 1, information 2, page tree 3, page 4, contents 5, font 6 and
    // descriptor 7, with no object 8.
    EXPECT_EQ(objectText(pdf, 1), "<<\r\n/Type /Catalog\r\n/Pages 3 0 R\r\n>>");
    EXPECT_EQ(objectText(pdf, 2),
              "<<\r\n/Producer (Orv Report Engine  [Version: 1.0.0.1])\r\n/CreationDate (D:20240309140506-05'00')\r\n"
              "/ModDate (D:20240309140506-05'00')\r\n>>");
    EXPECT_EQ(objectText(pdf, 3), "<<\r\n/Type /Pages\r\n/Kids [4 0 R ]\r\n/Count 1\r\n>>");
    EXPECT_EQ(objectText(pdf, 4), "<<\r\n/Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 612 792 ]\r\n"
                                  "/Resources <<\r\n/ExtGState <<\r\n>>\r\n/Font <<\r\n/F0 6 0 R\r\n>>\r\n"
                                  "/XObject <<\r\n>>\r\n/ProcSet [/PDF /Text /ImageC ]\r\n>>\r\n/Contents 5 0 R\r\n>>");
    // /Length 10 counts the 10 bytes of "/F0 10 Tf\n", and the filter array is empty because
    // compression is off.
    EXPECT_EQ(objectText(pdf, 5), "<<\r\n/Length 10\r\n/Filter []\r\n>>\r\nstream\r\n/F0 10 Tf\n\nendstream");
    EXPECT_NE(objectText(pdf, 6).find("/BaseFont /Arial\r\n"), std::string::npos);
    EXPECT_NE(objectText(pdf, 7).find("/Type /FontDescriptor"), std::string::npos);
    EXPECT_EQ(objectText(pdf, 8), "");
    // Eight entries: the free entry 0 plus objects 1 to 7.
    EXPECT_EQ(xrefOf(pdf).lines.size(), 8u);
}

TEST(PdfDocument, HeaderCrossReferenceAndTrailerHaveTheirFixedBytes)
{
    for (bool encrypted : {false, true}) {
        const std::string pdf = savedDocument(encrypted, true);
        EXPECT_EQ(pdf.substr(0, 11), "%PDF-1.4 \r\n");
        // The header is one line of 11 bytes, with no comment line after it.
        EXPECT_NE(pdf[11], '%') << "no second comment line";

        const XrefTable table = xrefOf(pdf);
        EXPECT_EQ(pdf.substr(table.address, 6), "xref\r\n");
        EXPECT_EQ(table.lines[0], "0000000000 65535 f\r\n");
        for (size_t n = 1; n < table.lines.size(); ++n) {
            const std::string& line = table.lines[n];
            ASSERT_TRUE(std::regex_match(line, std::regex("\\d{10} 00000 n\r\n"))) << line;
            const size_t offset = std::stoul(line.substr(0, 10));
            // Each in-use entry gives the byte offset where "n 0 obj" starts; the compared length
            // is the digits of n plus the 6 bytes of " 0 obj".
            EXPECT_EQ(pdf.substr(offset, std::to_string(n).size() + 6), std::to_string(n) + " 0 obj") << n;
        }
        const size_t subsection = ("xref\r\n0 " + std::to_string(table.lines.size()) + "\r\n").size();
        // The trailer keyword follows the last entry directly.
        EXPECT_EQ(pdf.substr(table.address + subsection + table.lines.size() * 20, 9), "trailer\r\n");

        // An encrypted file's identifier is its own random one, twice.
        const std::string fixedId = "<E447665A289A9D13D1F3E04E75870CA0>";
        const std::string trailer = trailerOf(pdf);
        std::smatch ids;
        // Two 32-digit hex strings with no space between them.
        ASSERT_TRUE(std::regex_search(trailer, ids, std::regex("/ID \\[(<[0-9A-F]{32}>)(<[0-9A-F]{32}>)\\]")));
        EXPECT_EQ(ids[1], ids[2]);
        EXPECT_EQ(ids[1] == fixedId, !encrypted);
        const std::string id = encrypted ? ids[1].str() : fixedId;
        const std::string encrypt = encrypted ? "/Encrypt 2 0 R\r\n" : "";
        EXPECT_EQ(trailer, "<<\r\n/Size " + std::to_string(table.lines.size()) + "\r\n/ID [" + id + id +
                               "]\r\n/Root 1 0 R\r\n" + encrypt + "/Info " + (encrypted ? "3" : "2") + " 0 R\r\n>>");
        EXPECT_EQ(pdf.substr(pdf.size() - 7), "%%EOF\r\n");
    }
}

TEST(PdfDocument, AnEncryptedDocumentPutsItsEncryptionDictionarySecondAndHasNoDates)
{
    const std::string pdf = savedDocument(true);
    // Every object after the catalog shifts up by one, so the catalog refers to the page tree as
    // 4.
    EXPECT_EQ(objectText(pdf, 1), "<<\r\n/Type /Catalog\r\n/Pages 4 0 R\r\n>>");
    // rfind from position 0 returning 0 means the object starts with this text.
    EXPECT_EQ(objectText(pdf, 2).rfind("<<\r\n/Filter /Standard\r\n/Length 40\r\n/V 2\r\n/R 2\r\n/O <", 0), 0u);
    EXPECT_NE(objectText(pdf, 3).find("/Producer ("), std::string::npos);
    // No date keys at all appear in the information dictionary of an encrypted file.
    EXPECT_EQ(objectText(pdf, 3).find("Date"), std::string::npos);
    EXPECT_NE(objectText(pdf, 4).find("/Type /Pages"), std::string::npos);
    EXPECT_NE(objectText(pdf, 5).find("/Type /Page\r\n"), std::string::npos);
    EXPECT_EQ(objectText(pdf, 3).find("Orv Report"), std::string::npos)
        << "the producer must be encrypted, not in clear";
}

TEST(PdfDocument, SavingTwiceGivesTheSameBytes)
{
    TPdfDoc doc;
    doc.Settings = pdftest::fixedSettings();
    doc.Settings.Encrypted = true;
    doc.Settings.StreamCompression = true;
    doc.startDocument();
    doc.setTitle("Twice");
    doc.addPage();
    drawPdfText(doc.canvas(), 72, 700, 0, "Saved twice", "Arial,Bold", 12, 0, 128);
    doc.addLink(72, 700, 144, 712, 0, "https://example.com");
    const std::string first = doc.save();
    // Whatever identifier and keys an encrypted document uses stay the same across its saves.
    EXPECT_EQ(doc.save(), first);
    // Another unencrypted document of the same content is the same file.
    EXPECT_EQ(savedDocument(false, true), savedDocument(false, true));
}

TEST(PdfDocument, InformationEntriesFollowProducerAndDates)
{
    TPdfDoc doc;
    doc.Settings = pdftest::fixedSettings();
    doc.startDocument();
    doc.setCreator("Orv Report Engine Control");
    doc.setAuthor("");
    doc.setTitle("Quarterly (draft)");
    doc.setSubject("Sales");
    doc.setKeywords("one two");
    doc.setCreator("Host");
    doc.addPage();
    // Producer and CreationDate come first and ModDate last; the empty author is still written,
    // the title's parentheses are escaped, and of the two creators only the last one, Host,
    // appears.
    EXPECT_EQ(objectText(doc.save(), 2),
              "<<\r\n/Producer (Orv Report Engine  [Version: 1.0.0.1])\r\n/CreationDate (D:20240309140506-05'00')\r\n"
              "/Author ()\r\n/Title (Quarterly \\(draft\\))\r\n/Subject (Sales)\r\n/Keywords (one two)\r\n"
              "/Creator (Host)\r\n/ModDate (D:20240309140506-05'00')\r\n>>");
}

TEST(PdfDocument, PagesJoinThePageTreeWithTheirOwnSize)
{
    TPdfDoc doc;
    doc.Settings = pdftest::fixedSettings();
    doc.startDocument();
    doc.addPage();
    doc.addPage();
    // Size changes apply to the current page, the second one; the first keeps 612 by 792.
    doc.canvas().setPageWidth(792);
    doc.canvas().setPageHeight(612);
    EXPECT_EQ(doc.canvas().mediaBoxHeight(), 612);
    const std::string pdf = doc.save();
    // Page 2 follows the first page's content stream and the font Arial.
    EXPECT_EQ(objectText(pdf, 3), "<<\r\n/Type /Pages\r\n/Kids [4 0 R 8 0 R ]\r\n/Count 2\r\n>>");
    EXPECT_NE(objectText(pdf, 8).find("/MediaBox [0 0 792 612 ]"), std::string::npos);
    EXPECT_NE(objectText(pdf, 8).find("/F0 6 0 R"), std::string::npos) << "pages share the font";
    EXPECT_EQ(pdftest::streamData(pdf, 9), "/F0 10 Tf\n");
}

TEST(PdfDocument, LinksBecomeAnnotationsOfTheCurrentPage)
{
    TPdfDoc doc;
    doc.Settings = pdftest::fixedSettings();
    doc.startDocument();
    doc.addPage();
    doc.addLink(72, 700, 200.5f, 720.3f, 1, "https://example.com/a(b)");
    doc.addLink(0, 0, 10, 10, 0, "");
    const std::string pdf = doc.save();
    // The rectangle is printed from float values: 720.3f is not exact and prints as
    // 720.299987792969, while whole values print without decimals.
    EXPECT_EQ(objectText(pdf, 8),
              "<<\r\n/Type/Annot\r\n/Subtype/Link\r\n/Rect[72 700 200.5 720.299987792969 ]\r\n/Border[0 0 1 ]\r\n"
              "/A<< /Type/Action/S/URI/URI(https://example.com/a\\(b\\))>>\r\n>>");
    // The annotation is listed in the page's /Annots after /Contents.
    EXPECT_NE(objectText(pdf, 4).find("/Contents 5 0 R\r\n/Annots [8 0 R ]\r\n>>"), std::string::npos);
    EXPECT_EQ(objectText(pdf, 9), "") << "an empty target adds nothing";
}

TEST(PdfDocument, OperationsOutsideTheirStateRaise)
{
    TPdfDoc doc;
    // Before startDocument every operation raises; the messages are compared verbatim, spacing and
    // punctuation included.
    expectMessage([&] { doc.canvas(); }, "GetCanvas --Document is null");
    expectMessage([&] { doc.info(); }, "GetInfo --this method can not use this state..");
    expectMessage([&] { doc.addPage(); }, "AddPage --current pages null.");
    expectMessage([&] { doc.save(); }, "SaveToStream --there is no document to save.");
    expectMessage([&] { doc.getFont("Arial", 0); }, "GetFont --document is null.");
    expectMessage([&] { doc.getExtGState(128); }, "GetExtGState --document is null.");
    expectMessage([&] { doc.addLink(0, 0, 1, 1, 0, "x"); }, "AddAction --document is null.");
    doc.startDocument();
    // After startDocument but before addPage, both saving and asking the canvas for its page fail
    // on the missing page.
    expectMessage([&] { doc.save(); }, "GetPage --the Page is nil");
    expectMessage([&] { doc.canvas().page(); }, "GetPage --the Page is nil");
    // freeDocument brings the document back to its initial state, where the canvas raises again.
    doc.freeDocument();
    EXPECT_FALSE(doc.documentOpen());
    expectMessage([&] { doc.canvas(); }, "GetCanvas --Document is null");
}

TEST(PdfDocument, DatesCarryTheZoneTheyWereTakenIn)
{
    struct Case {
        int32_t offsetMinutes;
        const char* date;
    };
    // Zero minutes prints Z; otherwise a sign, hours and minutes: 330 is 5 h 30 → +05'30', and
    // -210 is 3 h 30 behind → -03'30'.
    for (const Case& c : {Case{0, "D:20240309140506Z"}, Case{330, "D:20240309140506+05'30'"},
                          Case{-210, "D:20240309140506-03'30'"}}) {
        TPdfDoc doc;
        doc.Settings = pdftest::fixedSettings();
        doc.Settings.CreationTime.UtcOffsetMinutes = c.offsetMinutes;
        doc.startDocument();
        doc.addPage();
        const std::string info = objectText(doc.save(), 2);
        EXPECT_NE(info.find(std::string("/CreationDate (") + c.date + ")"), std::string::npos) << info;
        EXPECT_NE(info.find(std::string("/ModDate (") + c.date + ")"), std::string::npos) << info;
    }

    // The machine's zone, whichever it is.
    const char* previous = std::getenv("TZ");
    // The pointer, not the saved text, tells an unset TZ from an empty one when restoring.
    const std::string saved = previous ? previous : "";
    // POSIX TZ offsets count hours west of UTC, so EST5 is 300 minutes behind (-300) and XST-5:30
    // is 330 minutes ahead.
    for (const Case& c : {Case{330, "XST-5:30"}, Case{0, "UTC0"}, Case{-300, "EST5"}}) {
        setenv("TZ", c.date, 1);
        // tzset makes the C library read TZ again before localNow uses it.
        tzset();
        EXPECT_EQ(TPdfDateTime::localNow().UtcOffsetMinutes, c.offsetMinutes) << c.date;
    }
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

namespace {

// Pages with text, a font created on a later page and links, written with
// or without a spool folder.
void drawSpooledPages(TPdfDoc& doc, bool encrypted)
{
    // Forty pages; Courier New is first needed on page 21, and links fall on pages 7, 14, 21, 28
    // and 35.
    doc.Settings.Encrypted = encrypted;
    doc.Settings.StreamCompression = true;
    doc.startDocument();
    for (int page = 1; page <= 40; ++page) {
        doc.addPage();
        drawPdfText(doc.canvas(), 72, 700, 0, "Page " + std::to_string(page), page > 20 ? "Courier New" : "Arial",
                    12, 0, 255);
        if (page % 7 == 0)
            doc.addLink(72, 72, 144, 90, 0, "https://example.org/" + std::to_string(page));
    }
}

// The objects and cross-reference table of the file as qpdf writes it
// decrypted; the trailer, which keeps the file's own identifier, is left out.
std::string decrypted(const std::string& pdf)
{
    // A scratch folder holds the sealed and decrypted files; a failing decryption shows up as a
    // non-zero exit code.
    const pdftest::TScratchDir dir;
    const QString plain = dir.path("plain.pdf");
    EXPECT_EQ(pdftest::runTool("qpdf", {"--decrypt", dir.write("sealed.pdf", pdf), plain}).exitCode, 0);
    QFile file(plain);
    // If the decrypted file cannot be opened the bytes stay empty, and the cut below then leaves
    // an empty string.
    const std::string bytes = file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    // Everything from the last "trailer" on is cut, since it carries the file's own identifier.
    return bytes.substr(0, bytes.rfind("trailer"));
}

} // namespace

TEST(PdfDocument, SpooledPagesGiveTheSameBytesAndAreFreed)
{
    QTemporaryDir folder;
    for (bool encrypted : {false, true}) {
        TPdfDoc inMemory;
        inMemory.Settings = pdftest::fixedSettings();
        drawSpooledPages(inMemory, encrypted);
        const std::string expected = inMemory.save();

        TPdfDoc spooled;
        spooled.Settings = pdftest::fixedSettings();
        spooled.Settings.SpoolFolder = folder.path().toStdString();
        drawSpooledPages(spooled, encrypted);
        // Every page but the last has left memory.
        int freed = 0;
        // Starts at 1 because entry 0 is the free entry and holds no object.
        for (int32_t n = 1; n < spooled.xref().count(); ++n)
            freed += spooled.xref().objectAt(n) == nullptr;
        // Two objects for each of the 39 finished pages, plus five more, as many as there are
        // links.
        EXPECT_EQ(freed, 39 * 2 + 5);
        const std::string bytes = spooled.save();
        const std::string path = folder.filePath("spooled.pdf").toStdString();
        spooled.saveToFile(path);
        std::ifstream file(path, std::ios::binary);
        // saveToFile writes the same bytes that save returns.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), bytes);
        // Each encrypted file has keys of its own, so two compare as qpdf
        // decrypts them.
        EXPECT_EQ(encrypted ? decrypted(bytes) : bytes, encrypted ? decrypted(expected) : expected);
    }
    // The spool file has no name: only the written file is in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"spooled.pdf"});
}
