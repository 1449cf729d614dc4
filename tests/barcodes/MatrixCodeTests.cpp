// Two-dimensional symbols: the modules libzint gives must be those of zint's
// own dump, and ZXing must read back what the engine draws on every target.

#include "barcodes/BarcodeReaders.h"
#include "barcodes/MatrixCode.h"
#include "document/GraphicObjects.h"
#include "document/Report.h"
#include "export/MetafileExport.h"
#include "pdf/PdfTestSupport.h"
#include "pdfexport/ReportPdfExport.h"
#include "render/PageImageTesting.h"
#include "render/PageRenderer.h"

#include <orvreport/EngineError.h>

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace orv;
using namespace orv::pdftest;

namespace {

const std::string kUtf8 = "Grüße 東京 €";
const std::string kGs1 = "(01)09501101530003(17)260101(10)AB12";

std::string longText()
{
    std::string text;
    while (text.size() < 500)
        text += "The quick brown fox 0123456789 jumps; ";
    return text.substr(0, 500);
}

bool isGs1(int32_t type)
{
    return type == 32 || type == 36;
}

// A GTIN-14 of `number` with its check digit: weights 3 and 1 from the
// right, as GS1 computes it.
std::string gtin(long long number)
{
    std::string digits = std::to_string(number);
    digits = std::string(13 - digits.size(), '0') + digits;
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i)
        sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return digits + char('0' + (10 - sum % 10) % 10);
}

// Twenty payloads of every kind a type takes: for the GS1 types element
// strings of GTINs, dates, lots and serials; for the others text of growing
// length from a mix of digits, letters, punctuation and UTF-8, which walks
// the encoders through their numeric, alphanumeric and byte modes.
std::vector<std::string> twentyPayloads(int32_t type)
{
    std::vector<std::string> payloads;
    if (isGs1(type)) {
        for (int i = 0; i < 20; ++i)
            payloads.push_back("(01)" + gtin(950110153000LL + 7919LL * i) + "(17)2" + std::to_string(60101 + i % 9) +
                               (i % 2 ? "(10)LOT" + std::to_string(i * 37) : "(21)S" + std::to_string(1000 + i)));
        return payloads;
    }
    const QString pool = QString::fromStdString("0123456789 INVOICE-2026/ " + kUtf8 + " Bank: CH93 0076 2011 6238; ");
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += pool.mid((i * 5) % pool.size(), 3 + (i * 11) % 23).toStdString();
        payloads.push_back(text);
    }
    return payloads;
}

// The zint command line that encodes what encodeMatrix encodes.
QStringList zintArguments(int32_t type, const std::string& data)
{
    const QStringList symbology[] = {{"-b", "58", "--secure=2"}, {"-b", "71", "--square"},
                                     {"-b", "71", "--square"},   {"-b", "55"},
                                     {"-b", "92"},               {"-b", "58", "--secure=2"},
                                     {"-b", "58", "--secure=2"}};
    QStringList arguments = symbology[type - kFirstMatrixType];
    if (isGs1(type))
        arguments << "--gs1" << "--gs1parens";
    else if (QString::fromStdString(data).toLatin1() != QByteArray::fromStdString(data))
        arguments << "--eci=26";
    return arguments << "-d" << QString::fromStdString(data);
}

// A matrix as zint --dump prints it: per row the modules in hexadecimal,
// first module in the high bit, a blank after every two digits.
std::string dumpOf(const TModuleMatrix& matrix)
{
    std::string out;
    for (int r = 0; r < matrix.rows; ++r) {
        for (int c = 0; c < matrix.columns; c += 4) {
            int nibble = 0;
            for (int i = 0; i < 4; ++i)
                nibble = nibble << 1 | (c + i < matrix.columns && matrix.isDark(r, c + i));
            if (c > 0 && c % 8 == 0)
                out += ' ';
            out += "0123456789ABCDEF"[nibble];
        }
        out += '\n';
    }
    return out;
}

// How ZXingReader -1 prints a text: code points beyond ASCII as <U+hex>.
std::string zxingText(const std::string& utf8)
{
    std::string out;
    for (const char32_t c : QString::fromStdString(utf8).toStdU32String())
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : QString("<U+%1>").arg(uint(c), 0, 16).toUpper().toStdString();
    return out;
}

struct TReadCase {
    int32_t type;
    std::string data;
    int32_t angle;
    QSizeF box; // inches, before turning
    std::string expected; // ZXingReader -1
};

std::vector<TReadCase> readCases()
{
    const char* formats[] = {"QRCode", "DataMatrix", "DataMatrix", "PDF417", "Aztec", "QRCode", "QRCode"};
    std::vector<TReadCase> cases;
    auto add = [&](int32_t type, const std::string& data, int32_t angle, QSizeF box) {
        // GS1 data reads back as its element string without parentheses.
        std::string read = isGs1(type) ? QString::fromStdString(data).remove('(').remove(')').toStdString()
                                       : zxingText(data);
        cases.push_back({type, data, angle, box, std::string(formats[type - kFirstMatrixType]) + " \"" + read + "\""});
    };
    // ZXing misses PDF417 holding ECI data when it is turned 90 or 180
    // degrees (zint's own images too): those two carry ASCII.
    for (int32_t type = kFirstMatrixType; type < kFirstMatrixType + kMatrixTypeCount; ++type)
        for (int32_t angle : {0, 90, 180, 270}) {
            const bool ascii = type == 33 && (angle == 90 || angle == 180);
            add(type, isGs1(type) ? kGs1 : ascii ? "Turned PDF417 42" : kUtf8, angle,
                type == 33 ? QSizeF(2.4, 1.0) : QSizeF(1.0, 1.0));
        }
    for (int32_t type : {30, 31, 34})
        add(type, longText(), 90, QSizeF(2.0, 2.0));
    add(33, longText(), 0, QSizeF(7.0, 1.8));
    add(31, "Oblong box 0123456789", 0, QSizeF(2.0, 0.6)); // a rectangular symbol

    return cases;
}

constexpr double kGap = 0.25; // inches of white around each box

// The cases on one page, each in a cell of its own.
struct TReadSheet {
    TReport report;
    std::vector<TReadCase> cases = readCases();
    std::vector<QRectF> cells; // inches

    TReadSheet()
    {
        report.PdfSetup.Margin = Currency::fromInches(0);
        report.PdfSetup.XOffset = Currency::fromInches(0);
        report.PdfSetup.YOffset = Currency::fromInches(0);
        double x = 0, y = 0, rowHeight = 0;
        for (const TReadCase& c : cases) {
            const bool upright = c.angle == 90 || c.angle == 270;
            const QSizeF box = upright ? c.box.transposed() : c.box;
            if (x + box.width() + 2 * kGap > 8.5) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            cells.emplace_back(x, y, box.width() + 2 * kGap, box.height() + 2 * kGap);
            x += cells.back().width();
            rowHeight = std::max(rowHeight, cells.back().height());
        }
        report.newPage(8.5f, static_cast<float>(std::ceil(y + rowHeight)), 0, 0, 0);
        for (size_t i = 0; i < cases.size(); ++i) {
            const QRectF box = cells[i].adjusted(kGap, kGap, -kGap, -kGap);
            fillBarCode(report.appendObject(), "m", cases[i].data, cases[i].type,
                        TObjectPlace::fromInches(float(box.x()), float(box.y()), float(box.width()),
                                                 float(box.height())),
                        0x402000, cases[i].angle);
        }
    }

    // ZXing's reading of every cell of a page rendered at `dpi`.
    std::vector<std::string> readings(const QImage& page, double dpi, const TScratchDir& scratch,
                                      const QString& prefix) const
    {
        QStringList files;
        for (const QRectF& c : cells) {
            files << scratch.path(prefix + QString::number(files.size()) + ".png");
            page.copy(QRectF(c.topLeft() * dpi, c.size() * dpi).toRect()).save(files.back());
        }
        return orv::testing::zxingReadings(files);
    }
};

QImage rasterPage(const TReport& report, double dpi)
{
    const TPageDrawing drawing(report, report.pageCount(), dpi / 96.0);
    QImage image(drawing.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawing.play(painter);
    return image;
}

QString writePdf(const TReport& report, const TScratchDir& scratch)
{
    return scratch.write("page.pdf", buildReportPdf(report, {report.pageCount(), report.pageCount()}, false));
}

QImage popplerPage(const QString& pdf, int dpi, const TScratchDir& scratch)
{
    const ToolResult r = runTool("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf,
                                              scratch.path("poppler")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return QImage(scratch.path("poppler.png"));
}

QImage mupdfPage(const QString& pdf, int dpi, const TScratchDir& scratch)
{
    const ToolResult r = runTool("mutool", {"draw", "-q", "-r", QString::number(dpi), "-o",
                                            scratch.path("mupdf.png"), pdf, "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return QImage(scratch.path("mupdf.png"));
}

} // namespace

TEST(MatrixCodes, ModulesAreThoseOfZintsDumpForEveryType)
{
    for (int32_t type = kFirstMatrixType; type < kFirstMatrixType + kMatrixTypeCount; ++type) {
        std::vector<std::string> payloads = twentyPayloads(type);
        payloads.push_back(isGs1(type) ? kGs1 : longText());
        for (const std::string& data : payloads) {
            const ToolResult zint = runTool("zint", QStringList{"--dump"} + zintArguments(type, data));
            ASSERT_EQ(zint.exitCode, 0) << zint.err;
            EXPECT_EQ(dumpOf(encodeMatrix(static_cast<TBarcodeType>(type), data)), zint.out)
                << "type " << type << ": " << data;
        }
    }
    // A rectangular Data Matrix takes the smallest rectangle that holds the
    // data: 12 x 26 (zint's size 27) for these 14 codewords.
    const ToolResult oblong = runTool("zint", {"--dump", "-b", "71", "--vers=27", "-d", "Hello, world 42"});
    EXPECT_EQ(dumpOf(encodeMatrix(TBarcodeType::DataMatrix, "Hello, world 42", {-1, -1, true})), oblong.out);
    const ToolResult wide = runTool("zint", {"--dump", "-b", "55", "--cols=20", "-d", QString::fromStdString(longText())});
    EXPECT_EQ(dumpOf(encodeMatrix(TBarcodeType::Pdf417, longText(), {-1, -1, false, 20})), wide.out);
    // BarCodeErrorLevel as zint's --secure: QR H, PDF417 level 5, Aztec 36 percent.
    for (const auto& [type, level, secure] : {std::tuple{30, 3, "4"}, {33, 5, "5"}, {34, 30, "3"}}) {
        const ToolResult zint = runTool("zint", QStringList{"--dump"} + zintArguments(type, kUtf8)
                                                    << QString("--secure=") + secure);
        EXPECT_EQ(dumpOf(encodeMatrix(static_cast<TBarcodeType>(type), kUtf8, {level, -1})), zint.out) << type;
    }
}

// Every type at every right angle (and long data), read by ZXing from the
// page drawn at 300 dpi, from the PDF page as poppler renders it at 300
// dpi and as mupdf renders it at 150 dpi.
TEST(MatrixCodes, ReadBackFromRasterAndPdfPagesAtEveryRightAngle)
{
    const TReadSheet sheet;
    TScratchDir scratch;
    const QString pdf = writePdf(sheet.report, scratch);
    const std::pair<const char*, std::vector<std::string>> targets[] = {
        {"raster 300", sheet.readings(rasterPage(sheet.report, 300), 300, scratch, "raster")},
        {"poppler 300", sheet.readings(popplerPage(pdf, 300, scratch), 300, scratch, "poppler")},
        {"mupdf 150", sheet.readings(mupdfPage(pdf, 150, scratch), 150, scratch, "mupdf")},
    };
    for (const auto& [target, readings] : targets)
        for (size_t i = 0; i < sheet.cases.size(); ++i)
            EXPECT_EQ(readings[i], sheet.cases[i].expected)
                << target << ", type " << sheet.cases[i].type << " at " << sheet.cases[i].angle;
    // zbar agrees on the QR Codes.
    const ToolResult zbar = runTool("zbarimg", {"--nodbus", "-q", scratch.path("poppler0.png")});
    EXPECT_EQ(zbar.out, "QR-Code:" + kUtf8 + "\n");
}

// LibreOffice draws the page's EMF, whose symbol ZXing reads.
TEST(MatrixCodes, ReadBackFromTheMetafileAsLibreOfficeDrawsIt)
{
    TReport report;
    fillBarCode(report.appendObject(), "qr", kUtf8, 30, TObjectPlace::fromInches(1, 1, 2, 2), 0, 90);
    TScratchDir scratch;
    const QString emf = scratch.path("page.emf");
    QFile file(emf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pageMetafile(report, 1));
    file.close();
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", scratch.path("home"));
    office.setProcessEnvironment(environment);
    office.start(QStandardPaths::findExecutable("soffice"),
                 {"--headless", "--norestore", "--convert-to", "png", "--outdir", scratch.path("out"), emf});
    ASSERT_TRUE(office.waitForFinished(120000)) << "soffice did not finish";
    EXPECT_EQ(orv::testing::zxingReadings({scratch.path("out/page.png")})[0], "QRCode \"" + zxingText(kUtf8) + "\"");
}

// The Swiss QR code in a 46 mm box at 600 dpi: the symbol 46 mm, the dark
// square of its cross 7 mm, both within 0.2 mm, and the error level M.
TEST(MatrixCodes, SwissQrCodeMeasuresAsTheQrBillDrawsIt)
{
    const std::string bill = "SPC\n0200\n1\nCH4431999123000889012\nS\nRobert Schneider AG\nRue du Lac\n1268\n2501\n"
                             "Biel\nCH\n\n\n\n\n\n\n\n1949.75\nCHF\nS\nPia-Maria Rutschmann-Schnyder\nGrosse Marktgasse\n"
                             "28\n9400\nRorschach\nCH\nQRR\n210000000003139471430009017\nOrder of 15 June 2020\nEPD";
    EXPECT_NO_THROW(encodeMatrix(TBarcodeType::SwissQrCode, bill));
    const float side = 46 / 25.4f;
    TReport report;
    report.PdfSetup.Margin = Currency::fromInches(0);
    report.PdfSetup.XOffset = Currency::fromInches(0);
    report.PdfSetup.YOffset = Currency::fromInches(0);
    report.newPage(3.5f, 3.5f, 0, 0, 0);
    fillBarCode(report.appendObject(), "bill", bill, 35, TObjectPlace::fromInches(1, 1, side, side), 0, 0);

    constexpr double kDpi = 600;
    const double mm = kDpi / 25.4;
    TScratchDir scratch;
    const std::pair<const char*, QImage> pages[] = {{"raster", rasterPage(report, kDpi)},
                                                    {"PDF", popplerPage(writePdf(report, scratch), 600, scratch)}};
    for (const auto& [target, page] : pages) {
        const QRect area(0, 0, int(3.5 * kDpi), int(3.5 * kDpi));
        const QRect ink = orv::testing::boundsOf(page, area, orv::testing::isInk);
        EXPECT_NEAR(ink.width() / mm, 46, 0.2) << target;
        EXPECT_NEAR(ink.height() / mm, 46, 0.2) << target;
        // From the centre, inside the white cross, outwards along the row and
        // the column: the arm, the dark square's edge, then its white frame.
        const QPoint centre = ink.center();
        auto squareEdge = [&](QPoint step) {
            QPoint p = centre;
            while (ink.contains(p) && !orv::testing::isInk(page.pixel(p)))
                p += step;
            while (ink.contains(p) && orv::testing::isInk(page.pixel(p)))
                p += step;
            return p;
        };
        EXPECT_NEAR((squareEdge({1, 0}).x() - squareEdge({-1, 0}).x() - 1) / mm, 7, 0.2) << target;
        EXPECT_NEAR((squareEdge({0, 1}).y() - squareEdge({0, -1}).y() - 1) / mm, 7, 0.2) << target;
        const QString file = scratch.path(QString(target) + ".png");
        page.copy(area).save(file);
        const ToolResult zxing = runTool("ZXingReader", {file});
        EXPECT_TRUE(QString::fromStdString(zxing.out).contains(QRegularExpression("EC Level:\\s*M\\n")))
            << target << zxing.out;
    }
}

// Data a symbology cannot carry fails AddBarCode with the encoder's own
// reason (as zint reports it) and leaves the page as it was; so does an
// error level the symbology does not know.
TEST(MatrixCodes, DataTheSymbologyCannotCarryFailsAndAddsNothing)
{
    struct TBad {
        int32_t type;
        std::string data;
    };
    const TBad bad[] = {{32, "(01)0950110153000A(17)260101"}, {30, std::string(8000, '7') + "x"}};
    TScriptedUiServices ui;
    TORVREP control{nullptr, TORVREP::Options{&ui, nullptr, false}};
    control.AddBarCode("ok", "fine", 30, 1, 1, 1, 1, 0, 0);
    for (const TBad& b : bad) {
        const ToolResult zint = runTool("zint", QStringList{"--dump"} + zintArguments(b.type, b.data));
        const std::string reason = zint.err.substr(zint.err.find(": ") + 2, zint.err.find('\n') - zint.err.find(": ") - 2);
        ASSERT_FALSE(reason.empty()) << zint.err;
        try {
            control.AddBarCode("bad", Variant(b.data), b.type, 1, 3, 1, 1, 0, 0);
            ADD_FAILURE() << "type " << b.type << " took bad data";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what() << " / " << reason;
        }
    }
    control.put_BarCodeErrorLevel(4);
    EXPECT_THROW(control.AddBarCode("level", "fine", 30, 1, 3, 1, 1, 0, 0), EngineError);
    EXPECT_EQ(control.report().viewPage().objectCount(), 1);
}

// A page of QR Codes: each is one path in the content stream, filled once.
TEST(MatrixCodes, EachSymbolIsOnePathFilledOnceInPdf)
{
    TReport report;
    report.PdfSetup.Compress = false;
    for (int i = 0; i < 3; ++i)
        fillBarCode(report.appendObject(), "qr", "Symbol " + std::to_string(i), 30,
                    TObjectPlace::fromInches(1, 1 + 2.5f * i, 2, 2), 0, 45 * i);
    const std::string pdf = buildReportPdf(report, {1, 1}, false);
    static const QRegularExpression fill("^f$", QRegularExpression::MultilineOption); // the fill operator
    EXPECT_EQ(QString::fromStdString(pdf).count(fill), 3);
}
