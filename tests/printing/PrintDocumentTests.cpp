// Print jobs drawn through TPrintDocument, printed to a file and to the
// raw queues of a private CUPS scheduler, and checked with qpdf and poppler.

#include "CupsTestServer.h"

#include "pdf/PdfTestSupport.h"
#include "printing/PrintDocument.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace orv;
using orv::pdftest::runTool;
using orv::pdftest::TScratchDir;
using orv::printtest::TCupsTestServer;

namespace {

// Letter upright, Letter turned, Legal upright.
const std::vector<TSheetSettings> kSheets = {{8.5, 11}, {11, 8.5}, {8.5, 14}};

// Draws each sheet with a black inch square whose far corner lies half an
// inch inside the sheet's bottom right corner.
void drawSheets(TPrintDocument& document, int32_t ppi, int32_t paperBin = 0)
{
    // Iterates by value, so setting paperBin changes only the copy and leaves kSheets untouched;
    // every sheet of one call gets the same bin.
    for (TSheetSettings sheet : kSheets) {
        sheet.paperBin = paperBin;
        QPainter& painter = document.startSheet(sheet);
        // Device pixel coordinates of the square's top left corner, 1.5 inches in from the right
        // and bottom edges: for Letter upright at 300 ppi that is (7 * 300, 9.5 * 300) = (2100,
        // 2850), and the square is 300 pixels wide.
        painter.fillRect(QRectF((sheet.widthInches - 1.5) * ppi, (sheet.heightInches - 1.5) * ppi, ppi, ppi),
                         Qt::black);
        // Left behind on purpose: the next sheet must start untransformed.
        painter.translate(ppi, ppi);
        // If the translation carried over, the square on the second and third sheets would be
        // shifted by an inch and the pixel probes in
        // ThePainterCountsDevicePixelsFromTheSheetsTopLeft would miss it.
        document.endSheet();
    }
}

std::string pdfInfo(const QString& file)
{
    // Asks pdfinfo for pages 1 to the number of sheets drawn, so it prints one size line for each
    // expected page.
    const pdftest::ToolResult info =
        runTool("pdfinfo", {"-f", "1", "-l", QString::number(kSheets.size()), file});
    // A failing pdfinfo records a failure but its output is still returned, which then yields
    // fewer sizes and fails the size comparison too.
    EXPECT_EQ(info.exitCode, 0) << info.err;
    return info.out;
}

// "612 x 792" for each page, in points.
std::vector<std::string> pageSizes(const QString& file)
{
    // Captures the text between "size:" and "pts": "Page    2 size: 792 x 612 pts" gives "792 x
    // 612". Static, so the pattern is built once for all calls.
    static const QRegularExpression size(R"(Page\s+\d+ size:\s+([\d.]+ x [\d.]+) pts)");
    std::vector<std::string> sizes;
    // globalMatch yields matches in the order pdfinfo prints the pages, so the sizes line up with
    // kSheets.
    for (auto it = size.globalMatch(QString::fromStdString(pdfInfo(file))); it.hasNext();)
        sizes.push_back(it.next().captured(1).toStdString());
    return sizes;
}

void expectValidPdf(const QString& file)
{
    // qpdf --check exits non-zero on a structural error; both output streams go into the failure
    // message.
    const pdftest::ToolResult check = runTool("qpdf", {"--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

void expectTheThreeSheets(const QString& file)
{
    expectValidPdf(file);
    // At 72 points per inch: 8.5 * 72 = 612, 11 * 72 = 792, 14 * 72 = 1008, in the order kSheets
    // draws them.
    EXPECT_EQ(pageSizes(file), (std::vector<std::string>{"612 x 792", "792 x 612", "612 x 1008"}));
}

bool isBlack(QRgb pixel)
{
    // Gray runs 0 to 255; edge pixels of the square can be partly gray, so the probes sit a tenth
    // of an inch or more inside or outside it.
    return qGray(pixel) < 64;
}

class PrintDocumentTest : public testing::Test {
protected:
    // Output goes to a file in the scratch directory and no printer is named; the title is later
    // sought in pdfinfo's output.
    TPrintJobSettings fileSettings(const QString& name) const
    {
        TPrintJobSettings settings;
        settings.title = "Report";
        settings.outputFile = scratch.path(name).toStdString();
        return settings;
    }
    // Leaves outputFile unset, so the document is sent to the named CUPS queue.
    TPrintJobSettings queueSettings(const std::string& queue) const
    {
        TPrintJobSettings settings;
        settings.printer = queue;
        settings.title = "Quarterly report";
        return settings;
    }

    // Prints the three sheets to a queue and returns the job id.
    int32_t printToQueue(const TPrintJobSettings& settings, int32_t paperBin = 0)
    {
        TPrintDocument document(settings);
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value; drawing goes on even after a failed start.
        EXPECT_TRUE(document.start()) << document.errorText();
        drawSheets(document, settings.devicePpi, paperBin);
        EXPECT_TRUE(document.finish()) << document.errorText();
        EXPECT_EQ(document.jobIds().size(), 1u);
        // Waits until the scheduler is done with the queue before the caller reads the job's
        // attributes or document.
        server.waitUntilIdle(settings.printer);
        // Yields 0 when no job was created, so front() is never called on an empty list.
        return document.jobIds().empty() ? 0 : document.jobIds().front();
    }

    // Two raw queues with Alpha as the default; gtest builds a fresh fixture for each test, so
    // every test starts with its own server and scratch directory.
    TCupsTestServer server{{"Alpha", "Beta"}, "Alpha"};
    TScratchDir scratch;
};

TEST_F(PrintDocumentTest, PrintedToAFileEachPageIsItsSheet)
{
    const TPrintJobSettings settings = fileSettings("report.pdf");
    TPrintDocument document(settings);
    ASSERT_TRUE(document.start()) << document.errorText();
    drawSheets(document, settings.devicePpi);
    EXPECT_EQ(document.sheetCount(), 3);
    ASSERT_TRUE(document.finish()) << document.errorText();
    // Printing to a file creates no CUPS job.
    EXPECT_TRUE(document.jobIds().empty());

    const QString file = QString::fromStdString(settings.outputFile);
    expectTheThreeSheets(file);
    EXPECT_NE(pdfInfo(file).find("Report"), std::string::npos) << "the title names the document";
    // Alpha is the default queue, yet printing to a file sends it nothing.
    EXPECT_EQ(server.jobCount("Alpha"), 0);
}

TEST_F(PrintDocumentTest, ThePainterCountsDevicePixelsFromTheSheetsTopLeft)
{
    // The same drawing at two device resolutions must land at the same place in inches.
    for (const int32_t ppi : {300, 600}) {
        TPrintJobSettings settings = fileSettings(QString("at-%1.pdf").arg(ppi));
        settings.devicePpi = ppi;
        TPrintDocument document(settings);
        ASSERT_TRUE(document.start()) << document.errorText();
        drawSheets(document, ppi);
        ASSERT_TRUE(document.finish()) << document.errorText();

        for (size_t page = 1; page <= kSheets.size(); ++page) {
            const QString stem = scratch.path(QString("at-%1-%2").arg(ppi).arg(page));
            // Rendering at 72 dpi makes one image pixel one point, whatever devicePpi was;
            // -singlefile writes stem.png without a page suffix. The exit code is not checked: a
            // missing image fails the size assertion below.
            runTool("pdftoppm", {"-png", "-r", "72", "-f", QString::number(page), "-l", QString::number(page),
                                 "-singlefile", QString::fromStdString(settings.outputFile), stem});
            const QImage image = QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
            const TSheetSettings& sheet = kSheets[page - 1];
            // Letter upright renders as 612 x 792 pixels, Letter turned as 792 x 612.
            ASSERT_EQ(image.size(), QSize(qRound(sheet.widthInches * 72), qRound(sheet.heightInches * 72)));
            // At 72 pixels per inch, one pixel is a point: the square spans
            // from 1.5 to 0.5 inches before the right and bottom edges.
            const auto at = [&](double inchesFromRight, double inchesFromBottom) {
                // Turns inches measured from the right and bottom edges into pixel coordinates:
                // at(1.0, 1.0) on Letter upright is (540, 720).
                return image.pixel(qRound((sheet.widthInches - inchesFromRight) * 72),
                                   qRound((sheet.heightInches - inchesFromBottom) * 72));
            };
            // The centre of the square.
            EXPECT_TRUE(isBlack(at(1.0, 1.0))) << ppi << " ppi, sheet " << page;
            // A tenth of an inch inside the square's left and bottom edges.
            EXPECT_TRUE(isBlack(at(1.4, 0.6))) << ppi << " ppi, sheet " << page;
            // A tenth of an inch right of the square's right edge, which lies 0.5 inch from the
            // sheet's edge.
            EXPECT_FALSE(isBlack(at(0.4, 1.0))) << ppi << " ppi, sheet " << page;
            // A tenth of an inch above the square.
            EXPECT_FALSE(isBlack(at(1.0, 1.6))) << ppi << " ppi, sheet " << page;
        }
    }
}

TEST_F(PrintDocumentTest, SentToAQueueThePdfArrivesWhole)
{
    const int32_t jobId = printToQueue(queueSettings("Beta"));
    // Saves the bytes the scheduler received so qpdf and pdfinfo can check them.
    const QString arrived = scratch.write("arrived.pdf", server.jobDocument(jobId));
    expectTheThreeSheets(arrived);
    EXPECT_EQ(server.jobCount("Beta"), 1);
    // Only the named queue got the job, though Alpha is the default.
    EXPECT_EQ(server.jobCount("Alpha"), 0);
    // The job's title becomes its job-name.
    EXPECT_EQ(server.jobAttribute(jobId, "job-name"), "Quarterly report");
    EXPECT_EQ(server.jobAttribute(jobId, "document-format"), "application/pdf");
}

TEST_F(PrintDocumentTest, CopiesAndCollationReachTheQueue)
{
    TPrintJobSettings settings = queueSettings("Alpha");
    settings.copies = 3;
    settings.collate = true;
    const int32_t collated = printToQueue(settings);
    settings.copies = 2;
    settings.collate = false;
    // A second job on the same queue with other settings; each keeps its own attributes.
    const int32_t uncollated = printToQueue(settings);

    // The copies attribute comes back as four big-endian bytes: 3 reads 00 00 00 03.
    EXPECT_EQ(server.jobAttribute(collated, "copies"), std::string("\0\0\0\3", 4));
    EXPECT_EQ(server.jobAttribute(collated, "multiple-document-handling"), "separate-documents-collated-copies");
    EXPECT_EQ(server.jobAttribute(uncollated, "copies"), std::string("\0\0\0\2", 4));
    EXPECT_EQ(server.jobAttribute(uncollated, "multiple-document-handling"), "separate-documents-uncollated-copies");
}

TEST_F(PrintDocumentTest, SettingsTheQueueDoesNotOfferAreLeftOut)
{
    // A raw queue lists no sides and no paper sources: the job goes out
    // without them instead of being refused.
    TPrintJobSettings settings = queueSettings("Alpha");
    settings.twoSided = true;
    // Asks for paper bin 4 on every sheet, besides two-sided printing.
    const int32_t jobId = printToQueue(settings, 4);
    EXPECT_FALSE(server.jobAttribute(jobId, "sides"));
    EXPECT_FALSE(server.jobAttribute(jobId, "media-source"));
    // The document itself still arrives complete.
    expectTheThreeSheets(scratch.write("plain.pdf", server.jobDocument(jobId)));
}

TEST_F(PrintDocumentTest, AbortingHandsOnNothing)
{
    const TPrintJobSettings toFile = fileSettings("kept.pdf");
    const QString file = QString::fromStdString(toFile.outputFile);
    scratch.write("kept.pdf", "an older file");
    {
        TPrintDocument document(toFile);
        ASSERT_TRUE(document.start());
        drawSheets(document, toFile.devicePpi);
        // Aborted explicitly, then destroyed at the end of the block.
        document.abort();
    }
    {
        // Destroyed unfinished.
        TPrintDocument document(toFile);
        // Pre-existing target with known content: a print that never finishes must leave it as it
        // was.
        ASSERT_TRUE(document.start());
        drawSheets(document, toFile.devicePpi);
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an older file");
    // Only kept.pdf remains in the scratch directory: neither ending left a temporary file next to
    // the target.
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{"kept.pdf"}) << "no temporary file";

    // The same two endings, for a queue: neither may leave a job on Alpha.
    for (const bool destroyedUnfinished : {false, true}) {
        TPrintDocument document(queueSettings("Alpha"));
        ASSERT_TRUE(document.start());
        drawSheets(document, 300);
        if (!destroyedUnfinished)
            document.abort();
    }
    EXPECT_EQ(server.jobCount("Alpha"), 0);
}

TEST_F(PrintDocumentTest, ADocumentWithoutSheetsHandsOnNothing)
{
    const TPrintJobSettings toFile = fileSettings("empty.pdf");
    TPrintDocument empty(toFile);
    ASSERT_TRUE(empty.start());
    // Finishing with no sheets succeeds but writes nothing: no target and no temporary file.
    EXPECT_TRUE(empty.finish());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(toFile.outputFile)));
    EXPECT_TRUE(QDir(QFileInfo(QString::fromStdString(toFile.outputFile)).path()).isEmpty());

    TPrintDocument emptyJob(queueSettings("Alpha"));
    ASSERT_TRUE(emptyJob.start());
    EXPECT_TRUE(emptyJob.finish());
    // No sheets means no job is created.
    EXPECT_TRUE(emptyJob.jobIds().empty());
    EXPECT_EQ(server.jobCount("Alpha"), 0);
}

TEST_F(PrintDocumentTest, APrinterCupsDoesNotKnowFails)
{
    TPrintDocument unknown(queueSettings("Nowhere"));
    // Start fails on a queue CUPS does not know, before anything is drawn, and the message names
    // it.
    EXPECT_FALSE(unknown.start());
    EXPECT_NE(unknown.errorText().find("Nowhere"), std::string::npos) << unknown.errorText();

    // A printer removed while the job is drawn.
    TPrintDocument removed(queueSettings("Beta"));
    ASSERT_TRUE(removed.start()) << removed.errorText();
    drawSheets(removed, 300);
    // The queue goes away after start and drawing, so the failure only shows in finish.
    server.removeQueue("Beta");
    EXPECT_FALSE(removed.finish());
    EXPECT_NE(removed.errorText().find("Beta"), std::string::npos) << removed.errorText();
    // A failed finish records no job id.
    EXPECT_TRUE(removed.jobIds().empty());
}

TEST_F(PrintDocumentTest, AFileThatCannotBeWrittenLeavesNothing)
{
    TPrintDocument noFolder(fileSettings("missing/report.pdf"));
    // Start fails at once when the target's folder does not exist.
    EXPECT_FALSE(noFolder.start());
    EXPECT_FALSE(noFolder.errorText().empty());

    // The folder goes away while the job is drawn.
    ASSERT_TRUE(QDir().mkpath(scratch.path("gone")));
    const TPrintJobSettings settings = fileSettings("gone/report.pdf");
    TPrintDocument document(settings);
    ASSERT_TRUE(document.start()) << document.errorText();
    drawSheets(document, settings.devicePpi);
    // The folder is removed after drawing, so writing fails in finish.
    ASSERT_TRUE(QDir(scratch.path("gone")).removeRecursively());
    EXPECT_FALSE(document.finish());
    EXPECT_FALSE(document.errorText().empty());
    // Finish does not create the folder again.
    EXPECT_FALSE(QDir(scratch.path("gone")).exists());
}

} // namespace
