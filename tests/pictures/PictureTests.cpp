/*
 * Tests for placing pictures on report pages and for reading facts about picture files. Pictures
 * are written to disk with Qt's writers, with libtiff strip by strip, with giflib, or as
 * hand-built bytes, then placed in a 2 x 2 inch box with AddPicture. The test then looks for the
 * picture's colour on the page, either as painted for the screen through paintScreenPage or as
 * exported by the PageImageTest base, and compares its bounds with the expected pixels at 96 per
 * inch. PictureInfoTest asks GetImageInfo for numbered attributes, and a last test builds a TIFF
 * whose directories repeat to check that pictureMetadata stays bounded.
 */
#include "document/Report.h"
#include "render/PageImageTesting.h"

#include "render/PageRenderer.h"
#include <orvreport/Dispatch.h>
#include "pictures/PictureDrawer.h"
#include "pictures/PictureMetadata.h"
#include "pictures/ScreenPictureCache.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>
#include <vector>

using namespace orv;
using namespace orv::testing;

namespace {

// Three colours far apart in their channels, so a picture's pixels can be told from the white page
// and from each other.
const QColor kRed(220, 30, 30);
const QColor kGreen(30, 200, 30);
const QColor kBlue(30, 30, 220);

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// One page a colour, each width x height, written strip by strip.
void writeTiff(const std::string& path, const std::vector<QColor>& pages, QSize size)
{
    // Each loop pass fills one directory and TIFFWriteDirectory closes it, so page n of the file
    // has the colour pages[n-1].
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    for (const QColor& colour : pages) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(size.width()));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(size.height()));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Eight rows per strip: a 32-row page is written as four strips, and a 30-row page as
        // three full strips and one of six rows.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8);
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        // Every row is the same, for example 64 pixels of three bytes each gives a 192-byte row
        // written once per scanline.
        std::vector<uint8_t> row;
        for (int x = 0; x < size.width(); ++x)
            row.insert(row.end(), {uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue())});
        for (int y = 0; y < size.height(); ++y)
            ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0), 1);
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
}

// A one-colour GIF through giflib (Qt reads GIF but does not write it).
void writeGif(const std::string& path, QColor colour, QSize size)
{
    int error = 0;
    // The false argument lets an existing file of that name be replaced, which the truncation test
    // relies on when it writes cut.gif.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    // GIF colour maps hold a power of two of entries, so two entries are made. Every pixel written
    // below is index 0, which makes the whole image the first colour.
    GifColorType colours[2] = {{uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue())}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifPutScreenDesc(gif, size.width(), size.height(), 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, size.width(), size.height(), false, nullptr);
    std::vector<GifPixelType> row(size.width(), 0);
    for (int y = 0; y < size.height(); ++y)
        EGifPutLine(gif, row.data(), size.width());
    GifFreeMapObject(map);
    // EGifCloseFile writes the trailer; the file is only complete once it returns GIF_OK.
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}

// WriteOnly truncates an existing file, which is how the corruption test replaces a saved picture
// with a shorter copy of itself. QFile closes the file at the end of the scope.
void writeBytes(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // A missing or unreadable file gives an empty array rather than a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PictureTest : public PageImageTest {
protected:
    // Zero preview offsets put page coordinates at 96 pixels per inch from the corner of the
    // image, which is what every expected rectangle assumes.
    void SetUp() override
    {
        control.report().PreviewOffsetX = Currency();
        control.report().PreviewOffsetY = Currency();
    }

    std::string saved(const char* name, const QImage& image)
    {
        const std::string file = path(name);
        EXPECT_TRUE(image.save(QString::fromStdString(file))) << name;
        return file;
    }

    // A 2 x 2 inch box at (1, 1) inch: pixels (96, 96) to (288, 288).
    void addPicture(const std::string& file, int32_t scaling, int32_t page = 0)
    {
        // The tests show that scaling 1 keeps proportions and 0 and 2 fill the box, and that page
        // picks a TIFF page.
        control.AddPicture("p", Variant(file), 1, 1, 2, 2, scaling, 0, page);
    }

    // Paints page 1 the way the screen does onto a white 816 x 1056 image, which is 8.5 x 11
    // inches at 96 per inch. jpegSpeed is handed to the view unchanged.
    QImage screenPage(int32_t jpegSpeed = 0)
    {
        TScreenView view;
        view.pictureJpegSpeed = jpegSpeed;
        view.controlSize = QSize(816, 1056);
        QImage image(view.controlSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintScreenPage(painter, control.report(), 1, view);
        return image;
    }

    // The smallest rectangle holding every pixel that isColour accepts, or an empty rectangle when
    // no pixel matches.
    static QRect colourBounds(const QImage& page, QColor colour)
    {
        return orv::testing::boundsOf(page, page.rect(), [colour](QRgb p) { return isColour(p, colour); });
    }
};

TEST_F(PictureTest, FitKeepsProportionsFromTheTopLeftAndStretchFillsTheBox)
{
    // At 384 x 192 the picture is twice as wide as tall, so fitting it into the 192-pixel box
    // gives 192 x 96 from the box's top-left corner.
    const std::string wide = saved("wide.png", filled({384, 192}, kRed));
    addPicture(wide, 1);
    EXPECT_EQ(colourBounds(screenPage(), kRed), QRect(96, 96, 192, 96));
    EXPECT_EQ(colourBounds(exportedPage(1), kRed), QRect(96, 96, 192, 96));

    for (int32_t scaling : {0, 2}) {
        control.Clear();
        addPicture(wide, scaling);
        EXPECT_EQ(colourBounds(screenPage(), kRed), QRect(96, 96, 192, 192)) << "scaling " << scaling;
    }

    // A small picture is enlarged to the box as well.
    control.Clear();
    // A 10 x 40 picture is limited by its height: 192 pixels high makes it 48 wide, enlarged from
    // its size on disk.
    addPicture(saved("tall.png", filled({10, 40}, kBlue)), 1);
    EXPECT_EQ(colourBounds(screenPage(), kBlue), QRect(96, 96, 48, 192));
}

TEST_F(PictureTest, FitFollowsThePenScale)
{
    // 300 x 100 into a 100 x 100 box at half scale: f = 100 / 150 per axis.
    EXPECT_EQ(fittedPictureBox(QRect(5, 7, 100, 100), QSize(300, 100), 0.5), QRect(5, 7, 100, 33));
    // f = min(192 / 384, 192 / 192) = 0.5, so 384 x 192 becomes 192 x 96. In the case above, 300 x
    // 100 at half scale is 150 x 50, f is 2/3, and that gives 100 x 33.
    EXPECT_EQ(fittedPictureBox(QRect(0, 0, 192, 192), QSize(384, 192), 1), QRect(0, 0, 192, 96));
    EXPECT_EQ(fittedPictureBox(QRect(0, 0, 50, 50), QSize(0, 10), 1).size(), QSize(0, 0)) << "no pixels, no area";
}

TEST_F(PictureTest, EveryReadableFormatIsDrawn)
{
    // Stretched with scaling 0, every format must cover the whole box on the screen and in the
    // export. Both .jpg and .jpeg are listed so that each spelling of the extension is tried.
    const QImage red = filled({64, 32}, kRed);
    std::vector<std::string> files = {saved("p.bmp", red), saved("p.png", red), saved("p.jpg", red),
                                      saved("p.jpeg", red), saved("p.ico", red)};
    files.push_back(path("p.tif"));
    writeTiff(files.back(), {kRed}, {64, 32});
    files.push_back(path("p.gif"));
    writeGif(files.back(), kRed, {64, 32});

    for (const std::string& file : files) {
        control.Clear();
        addPicture(file, 0);
        EXPECT_EQ(colourBounds(screenPage(), kRed), QRect(96, 96, 192, 192)) << file;
        EXPECT_EQ(colourBounds(exportedPage(1), kRed), QRect(96, 96, 192, 192)) << file;
    }
}

TEST_F(PictureTest, WithoutAdvancedImagingOnlyTiffPngAndGifStayUndrawn)
{
    const QImage red = filled({16, 16}, kRed);
    const std::string png = saved("p.png", red), bmp = saved("p.bmp", red);
    // With GdiPlusAvailable off, the PNG is neither drawn nor described (GetImageInfo gives -1),
    // while the BMP placed next is still drawn in full.
    control.report().GdiPlusAvailable = false;
    addPicture(png, 0);
    EXPECT_TRUE(colourBounds(screenPage(), kRed).isEmpty());
    EXPECT_EQ(control.GetImageInfo(Variant(int32_t(1)), Variant(png)), Variant(int32_t(-1)));
    control.Clear();
    addPicture(bmp, 0);
    EXPECT_EQ(colourBounds(screenPage(), kRed), QRect(96, 96, 192, 192));
}

TEST_F(PictureTest, ReducedJpegDecodingOnTheScreenStillFillsTheBox)
{
    addPicture(saved("big.jpg", filled({384, 192}, kGreen)), 1);
    // Whatever speed is given, including the large value 7, the green area must be the same fitted
    // 192 x 96 box.
    for (int32_t speed : {0, 1, 2, 3, 7})
        EXPECT_EQ(colourBounds(screenPage(speed), kGreen), QRect(96, 96, 192, 96)) << "speed " << speed;
}

TEST_F(PictureTest, TiffPageNumberSelectsThePage)
{
    const std::string file = path("three.tif");
    writeTiff(file, {kRed, kGreen, kBlue}, {32, 32});
    const struct {
        int32_t page;
        QColor colour;
    } cases[] = {{3, kBlue}, {2, kGreen}, {1, kRed}, {0, kRed}, {9, kRed}};
    for (const auto& c : cases) {
        control.Clear();
        addPicture(file, 0, c.page);
        const QImage page = screenPage();
        EXPECT_EQ(colourBounds(page, c.colour), QRect(96, 96, 192, 192)) << "page " << c.page;
    }
}

TEST_F(PictureTest, PictureWhoseFolderIsGoneIsFoundInTheCurrentDirectory)
{
    saved("moved.png", filled({20, 20}, kBlue));
    const QString previous = QDir::currentPath();
    // In the test folder as working directory, only the file name part of each path can lead to
    // the file. The Unix-style and backslash-separated paths must both be cut down to moved.png,
    // while absent.png is found nowhere.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    addPicture("/no/such/folder/moved.png", 0);
    control.NewPage();
    addPicture("C:\\Reports\\gone\\moved.png", 0);
    control.NewPage();
    addPicture("/no/such/folder/absent.png", 0);
    const QImage unixName = exportedPage(1), windowsName = exportedPage(2), absent = exportedPage(3);
    // The working directory is restored before any check, so later tests start from the one they
    // had.
    QDir::setCurrent(previous);

    EXPECT_EQ(colourBounds(unixName, kBlue), QRect(96, 96, 192, 192));
    EXPECT_EQ(colourBounds(windowsName, kBlue), QRect(96, 96, 192, 192));
    EXPECT_TRUE(colourBounds(absent, kBlue).isEmpty());
}

TEST_F(PictureTest, CorruptTruncatedAndMetafilePicturesLeaveTheRestOfThePageDrawn)
{
    std::vector<std::string> bad;
    for (const char* name : {"junk.png", "junk.jpg", "junk.tif", "junk.bmp", "junk.gif", "junk.ico"}) {
        bad.push_back(path(name));
        // Files of one repeated filler byte under each picture extension.
        writeBytes(bad.back(), QByteArray(300, '\x5A'));
    }
    const QImage big = filled({300, 300}, kRed);
    for (const char* name : {"cut.png", "cut.jpg", "cut.bmp"}) {
        const std::string whole = saved(name, big);
        bad.push_back(whole);
        // Each 300 x 300 file is cut to half its size, keeping its header but losing part of its
        // data.
        writeBytes(whole, readBytes(whole).left(readBytes(whole).size() / 2));
    }
    bad.push_back(path("cut.gif"));
    writeGif(bad.back(), kRed, {300, 300});
    writeBytes(bad.back(), readBytes(bad.back()).left(readBytes(bad.back()).size() / 2));
    bad.push_back(path("cut.tif"));
    writeTiff(bad.back(), {kRed}, {300, 300});
    // The TIFF keeps only 2000 bytes of its 270000 bytes of pixel data (300 x 300 x 3).
    writeBytes(bad.back(), readBytes(bad.back()).left(2000));
    bad.push_back(path("empty.png"));
    writeBytes(bad.back(), {});
    bad.push_back(path("later.emf"));
    // Two hundred zero bytes under a metafile extension.
    writeBytes(bad.back(), QByteArray(200, '\0'));
    bad.push_back("");

    for (const std::string& file : bad) {
        control.Clear();
        addPicture(file, 1);
        // A green shape at (4, 4) inches covers pixels 384 to 480. Requiring more than 90 x 90
        // green pixels there shows that drawing went on after the bad picture.
        control.AddShape("after", 4, 4, 1, 1, 0, 0x00FF00, 8, 0, 0);
        const QImage page = screenPage();
        // The picture's box must stay entirely white, so no partly decoded rows may be painted.
        EXPECT_EQ(countPixels(page, QRect(96, 96, 192, 192), [](QRgb p) { return p != qRgb(255, 255, 255); }), 0)
            << file;
        EXPECT_GT(countPixels(page, QRect(384, 384, 96, 96), [](QRgb p) { return isColour(p, Qt::green); }), 90 * 90)
            << "the shape after " << file;
    }
}

TEST_F(PictureTest, TheScreenDecodesAnUnchangedPictureOnce)
{
    const std::string file = saved("once.jpg", filled({300, 300}, kRed));
    addPicture(file, 1);
    const TScreenPictureCache& cache = TScreenPictureCache::instance();
    const int64_t before = cache.decodes();
    // The first paint decodes and the second paint of the unchanged file must not, so the counter
    // rises by exactly one over both.
    screenPage();
    EXPECT_GT(colourBounds(screenPage(), kRed).width(), 0);
    EXPECT_EQ(cache.decodes() - before, 1);

    // Rewriting the file with a new size and colour must be noticed, and it brings the count to
    // two.
    saved("once.jpg", filled({150, 300}, kBlue));
    EXPECT_GT(colourBounds(screenPage(), kBlue).width(), 0) << "a changed file is decoded afresh";
    EXPECT_EQ(cache.decodes() - before, 2);
}

class PictureInfoTest : public PageImageTest {
protected:
    // Passes the attribute as a 32-bit integer, the only type the last group of tests shows being
    // accepted.
    Variant info(int32_t attribute, const std::string& file) { return control.GetImageInfo(Variant(attribute), Variant(file)); }
};

TEST_F(PictureInfoTest, ReportsSizeResolutionPagesAndPixelFormat)
{
    QImage rgb = filled({384, 192}, kRed);
    // 5906 dots per metre times 0.0254 is 150.01 per inch, within the 0.02 tolerance checked
    // below.
    rgb.setDotsPerMeterX(5906); // 150 dpi
    rgb.setDotsPerMeterY(3937); // 100 dpi
    const std::string png = path("wide.png");
    ASSERT_TRUE(rgb.save(QString::fromStdString(png)));

    EXPECT_EQ(info(1, png), Variant(int32_t(384)));
    EXPECT_EQ(info(2, png), Variant(int32_t(192)));
    EXPECT_NEAR(info(3, png).toDouble(), 150.0, 0.02);
    EXPECT_NEAR(info(4, png).toDouble(), 100.0, 0.02);
    EXPECT_EQ(info(5, png), Variant(int32_t(1)));
    EXPECT_EQ(info(6, png), Variant(int32_t(1)));
    EXPECT_EQ(info(7, png), Variant(int32_t(1))) << "a bitmap";
    EXPECT_EQ(info(8, png), Variant(int32_t(0x21808))) << "24 bits RGB";
    EXPECT_EQ(info(9, png), Variant(int32_t(8))) << "no palette entries";

    const std::string tif = path("three.tif");
    writeTiff(tif, {kRed, kGreen, kBlue}, {40, 30});
    // Attribute 5 gives 3 for the three-page TIFF and 1 for the PNG, so it counts pages.
    EXPECT_EQ(info(5, tif), Variant(int32_t(3)));
    EXPECT_EQ(info(1, tif), Variant(int32_t(40)));
    EXPECT_EQ(info(8, tif), Variant(int32_t(0x21808)));

    const std::string gif = path("one.gif");
    writeGif(gif, kRed, {16, 8});
    EXPECT_EQ(info(2, gif), Variant(int32_t(8)));
    EXPECT_EQ(info(8, gif), Variant(int32_t(0x30101))) << "two colours: 1 bit indexed";
    // The value grows by four per palette entry over a base of 8: two entries here, and 256 for
    // the grey JPEG below.
    EXPECT_EQ(info(9, gif), Variant(int32_t(8 + 2 * 4)));

    QImage grey = filled({30, 20}, Qt::gray).convertToFormat(QImage::Format_Grayscale8);
    const std::string jpg = path("grey.jpg");
    ASSERT_TRUE(grey.save(QString::fromStdString(jpg)));
    EXPECT_EQ(info(1, jpg), Variant(int32_t(30)));
    EXPECT_EQ(info(8, jpg), Variant(int32_t(0x30803))) << "8 bits indexed";
    EXPECT_EQ(info(9, jpg), Variant(int32_t(8 + 256 * 4)));
}

// A JPEG with an Exif block holding the camera maker, a tag without a name
// and an Exif directory pointer that leads outside the block.
QByteArray jpegWithExif(const QImage& image)
{
    // A little-endian TIFF header whose first directory starts at offset 8, right after the
    // header. Three 12-byte entries follow, then a zero next-directory offset.
    QByteArray tiff("II\x2A\0\x08\0\0\0", 8);
    const auto put16 = [&tiff](uint16_t v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto put32 = [&](uint32_t v) { put16(uint16_t(v & 0xFFFF)); put16(uint16_t(v >> 16)); };
    put16(3);
    // An Ascii value of four bytes, "Orv" and its terminator, fits inside the entry itself.
    put16(0x010F), put16(2), put32(4), tiff.append("Orv", 4);
    // A tag the listing has no name for, a Short of value 7, which must appear as "<UnKnown>: 7".
    put16(0xC000), put16(3), put32(1), put32(7);
    // The pointer 0x7FFFFFF0 is 2147483632, far past the block. The expected listing shows it as a
    // plain number with only three properties, so nothing is read from that offset.
    put16(0x8769), put16(4), put32(1), put32(0x7FFFFFF0);
    put32(0);
    QByteArray segment = QByteArray("Exif\0\0", 6) + tiff;
    // The APP1 length counts its own two bytes and the contents, but not the marker.
    const int length = segment.size() + 2;
    segment.prepend(QByteArray("\xFF\xE1", 2).append(char(length >> 8)).append(char(length & 0xFF)));

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // The segment goes in after the first two bytes of Qt's JPEG, its start-of-image marker.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

TEST_F(PictureInfoTest, ListsMetadataPropertiesByTagName)
{
    const std::string tif = path("tagged.tif");
    writeTiff(tif, {kRed}, {40, 30});
    const std::string tiffListing = info(11, tif).toString();
    EXPECT_NE(tiffListing.find("PropertyTagImageWidth: 40\r\n"), std::string::npos) << tiffListing;
    EXPECT_NE(tiffListing.find("PropertyTagImageHeight: 30\r\n"), std::string::npos);
    EXPECT_NE(tiffListing.find("PropertyTagBitsPerSample: 8\r\n"), std::string::npos) << "first of three";
    EXPECT_NE(tiffListing.find("PropertyTagSamplesPerPixel: 3\r\n"), std::string::npos);
    // Attribute 10 is the number of listing lines, since each property ends with one CRLF.
    EXPECT_EQ(info(10, tif), Variant(int32_t(std::count(tiffListing.begin(), tiffListing.end(), '\n'))));

    const std::string jpg = path("camera.jpg");
    writeBytes(jpg, jpegWithExif(filled({8, 8}, kRed)));
    EXPECT_EQ(info(1, jpg), Variant(int32_t(8)));
    EXPECT_EQ(info(10, jpg), Variant(int32_t(3)));
    EXPECT_EQ(info(11, jpg).toString(), "PropertyTagEquipMake: Orv\r\n<UnKnown>: 7\r\nPropertyTagExifIFD: 2147483632\r\n");

    QImage dense = filled({4, 4}, kRed);
    dense.setDotsPerMeterX(5906);
    dense.setDotsPerMeterY(3937);
    const std::string png = path("dense.png");
    ASSERT_TRUE(dense.save(QString::fromStdString(png)));
    const std::string pngListing = info(11, png).toString();
    EXPECT_NE(pngListing.find("PropertyTagPixelUnit: 1\r\nPropertyTagPixelPerUnitX: 5906\r\n"
                              "PropertyTagPixelPerUnitY: 3937\r\n"),
              std::string::npos)
        << pngListing;

    const std::string bmp = path("plain.bmp");
    ASSERT_TRUE(dense.save(QString::fromStdString(bmp)));
    // A BMP yields no properties: a count of 0 and an empty listing.
    EXPECT_EQ(info(10, bmp), Variant(int32_t(0)));
    EXPECT_EQ(info(11, bmp), Variant(std::string()));
}

TEST_F(PictureInfoTest, AnythingUnusableGivesMinusOne)
{
    const std::string png = path("one.png");
    ASSERT_TRUE(filled({10, 10}, kRed).save(QString::fromStdString(png)));
    const Variant none(int32_t(-1));

    // The attribute must be a 32-bit integer: the same 5 given as text or as a 16-bit integer
    // gives -1.
    EXPECT_EQ(control.GetImageInfo(Variant("5"), Variant(png)), none) << "attribute as text";
    EXPECT_EQ(control.GetImageInfo(Variant(int16_t(5)), Variant(png)), none) << "attribute as Integer";
    EXPECT_EQ(info(12, png), none);
    // Attributes run from 1 to 11; 0 and 12 are refused.
    EXPECT_EQ(info(0, png), none);
    EXPECT_EQ(info(1, ""), none);
    EXPECT_EQ(info(1, path("absent.png")), none);

    const std::string ico = path("one.ico");
    ASSERT_TRUE(filled({10, 10}, kRed).save(QString::fromStdString(ico)));
    // An ICO file draws in the format test but is refused here.
    EXPECT_EQ(info(1, ico), none) << "not a reported extension";

    const std::string junk = path("junk.jpg");
    writeBytes(junk, QByteArray(64, 'x'));
    EXPECT_EQ(info(1, junk), none);
}

TEST_F(PictureInfoTest, ABitmapItsReaderWouldHoldWholeBeyondTheBudgetIsRefusedUndecoded)
{
    // 96 bytes of run-length BMP declaring 16384 x 16384 pixels.
    QByteArray bmp;
    QDataStream out(&bmp, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The file header: total size 96, with pixel data at 62 = 14 + 40 + two palette entries of 4
    // bytes.
    out << quint16(0x4D42) << quint32(96) << quint32(0) << quint32(62);
    // A 40-byte info header claiming 16384 x 16384 pixels at 8 bits, run-length compression 1, 34
    // bytes of data and two colours.
    out << quint32(40) << qint32(16384) << qint32(16384) << quint16(1) << quint16(8) << quint32(1) << quint32(34)
        << qint32(2835) << qint32(2835) << quint32(2) << quint32(0) << quint32(0) << quint32(0xFFFFFF);
    // Sixteen two-byte runs of 255 pixels cover just 4080 pixels, yet the declared picture has
    // 268435456 pixels. The 16 runs plus the two end bytes make the 34 declared data bytes.
    for (int run = 0; run < 16; ++run)
        out << quint8(255) << quint8(1);
    out << quint8(0) << quint8(1); // the end of the bitmap
    ASSERT_EQ(bmp.size(), 96);
    const std::string file = path("huge.bmp");
    writeBytes(file, bmp);
    EXPECT_EQ(info(1, file), Variant(int32_t(-1)));
}

TEST_F(PictureInfoTest, ReachableByName)
{
    const std::string png = path("named.png");
    ASSERT_TRUE(filled({12, 34}, kRed).save(QString::fromStdString(png)));
    std::vector<Variant> args = {Variant(int32_t(2)), Variant(png)};
    EXPECT_EQ(TDispatchTable::instance().invoke(control, "GetImageInfo", InvokeMethod, args), Variant(int32_t(34)));
    // The test fixes GetImageInfo's dispatch id at 117 besides reaching it by name.
    EXPECT_EQ(TDispatchTable::instance().idOfName("GetImageInfo"), 117);
}

} // namespace

namespace {

// A little-endian TIFF structure whose first directory holds `entries`
// entries that all point at one Exif directory, which holds as many entries
// of one long text each.
QByteArray tiffOfRepeatedDirectories(uint16_t entries, uint32_t textLength)
{
    auto u16 = [](QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, uint32_t v) {
        u16(b, uint16_t(v & 0xFFFF));
        u16(b, uint16_t(v >> 16));
    };
    const uint32_t first = 8;
    // Each directory takes a 2-byte count, 12 bytes per entry and a 4-byte next offset. With 1500
    // entries the Exif directory starts at 8 + 2 + 18000 + 4 = 18014, and the text starts at
    // 36020.
    const uint32_t exif = first + 2 + 12u * entries + 4;
    const uint32_t text = exif + 2 + 12u * entries + 4;
    QByteArray file("II*\0", 4);
    u32(file, first);
    for (uint32_t directory : {first, exif}) {
        u16(file, entries);
        for (uint16_t i = 0; i < entries; ++i) {
            const bool top = directory == first;
            // Every top entry points at the same Exif directory, and every Exif entry points at
            // the same text. Reading each reference anew would mean 1500 x 1500 texts, while even
            // one pass over the texts is 30 MB.
            u16(file, top ? 0x8769 : 0x010E); // the Exif pointer, or an image description
            u16(file, top ? 4 : 2);           // Long, or Ascii
            u32(file, top ? 1 : textLength);
            u32(file, top ? exif : text);
        }
        u32(file, 0);
    }
    file.append(QByteArray(int(textLength), 'x'));
    return file;
}

} // namespace

TEST_F(PictureTest, MetadataReadsEachDirectoryOnceAndStaysBounded)
{
    const std::string file = path("repeated.tif");
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(tiffOfRepeatedDirectories(1500, 20000));
    out.close();
    const std::vector<TMetadataProperty> properties = pictureMetadata(QString::fromStdString(file));
    // Each directory once: 1500 pointers, then as many texts as the text
    // budget allows (4 MB of 20000-byte texts).
    ASSERT_GT(properties.size(), 1500u);
    // The budget allows 4194304 / 20000 = 209 whole texts, so at most 1500 + 209 + 1 properties.
    EXPECT_LE(properties.size(), 1500u + 4u * 1024 * 1024 / 20000 + 1);
    // The entry right after the 1500 pointers is the first text, read at its full 20000 bytes.
    EXPECT_EQ(properties[1500].tag, 0x010E);
    EXPECT_EQ(properties[1500].value, std::string(20000, 'x'));
}
