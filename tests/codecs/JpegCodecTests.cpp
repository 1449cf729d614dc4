/*
 * Round-trips small QImages through encodeJpeg, readJpegInfo and decodeJpeg. Each test encodes its
 * own picture first and then decodes or inspects the bytes it got, so no test needs files on disk.
 * The checks cover size, component count, colour within a tolerance, quality ordering,
 * reduced-size decoding, and the refusal of bad or truncated data. The last test splices extra
 * scans into a progressive stream and expects both decodeJpeg and readJpegSegments to throw before
 * any decoding work.
 */
#include "codecs/JpegCodec.h"
#include "codecs/JpegSegments.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace orv;

TEST(JpegCodec, EncodesAndDecodesAtTheAskedQuality)
{
    // Red above blue, 32 x 32 pixels; colour is kept at half resolution, so
    // only rows away from the edge keep their exact colour.
    QImage original(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            original.setPixel(x, y, y < 16 ? qRgb(200, 30, 30) : qRgb(30, 30, 200));
    const std::string jpeg = encodeJpeg(original, {100});
    const TJpegInfo info = readJpegInfo(jpeg);
    EXPECT_EQ(info.width, 32);
    EXPECT_EQ(info.height, 32);
    EXPECT_EQ(info.components, 3);
    // A lower quality must give a smaller stream than quality 100 for the same picture.
    EXPECT_LT(encodeJpeg(original, {10}).size(), jpeg.size());
    // Quality 0 and quality 1 must produce byte-identical streams, so 0 is handled exactly like 1.
    EXPECT_EQ(encodeJpeg(original, {0}), encodeJpeg(original, {1}));

    const QImage decoded = decodeJpeg(jpeg);
    ASSERT_EQ(decoded.size(), original.size());
    // Rows 0 to 11 and 20 to 31 lie at least four rows from the red/blue boundary between rows 15
    // and 16, where halved colour resolution blends the two colours; a tolerance of 6 per channel
    // absorbs compression error.
    for (int y : {0, 8, 11, 20, 31})
        for (int x : {0, 15, 31}) {
            const QRgb got = decoded.pixel(x, y);
            const QRgb want = original.pixel(x, y);
            EXPECT_NEAR(qRed(got), qRed(want), 6) << x << "," << y;
            EXPECT_NEAR(qBlue(got), qBlue(want), 6) << x << "," << y;
        }
    EXPECT_THROW(decodeJpeg("not a jpeg"), std::runtime_error);
    EXPECT_THROW(readJpegInfo(""), std::runtime_error);
}

TEST(JpegCodec, GreyAndProgressiveStreams)
{
    QImage original(20, 10, QImage::Format_RGB32);
    original.fill(qRgb(90, 160, 30));
    // With these flags the stream must come out as one grey component written as a progressive
    // frame, which is the SOF2 marker FF C2.
    const std::string grey = encodeJpeg(original, {90, true, true});
    EXPECT_EQ(readJpegInfo(grey).components, 1);
    EXPECT_NE(grey.find("\xFF\xC2"), std::string::npos) << "progressive frame marker";
    const QImage decoded = decodeJpeg(grey);
    EXPECT_EQ(decoded.format(), QImage::Format_Grayscale8);
    const QImage expected = original.convertToFormat(QImage::Format_Grayscale8);
    EXPECT_NEAR(qGray(decoded.pixel(5, 5)), qGray(expected.pixel(5, 5)), 4);
}

TEST(JpegCodec, ReducedDecodingAndTruncatedData)
{
    QImage original(384, 192, QImage::Format_RGB32);
    original.fill(qRgb(200, 40, 40));
    const std::string jpeg = encodeJpeg(original, {});
    // Each step of the first field halves both sides again: 384 x 192 becomes 192 x 96, then 96 x
    // 48, then 48 x 24.
    EXPECT_EQ(decodeJpeg(jpeg, {1, true}).size(), QSize(192, 96));
    EXPECT_EQ(decodeJpeg(jpeg, {2, true}).size(), QSize(96, 48));
    EXPECT_EQ(decodeJpeg(jpeg, {3, true}).size(), QSize(48, 24));
    // A factor above 3 gives the same size as 3.
    EXPECT_EQ(decodeJpeg(jpeg, {9, false}).size(), QSize(48, 24)) << "one eighth is the smallest";
    EXPECT_NEAR(qRed(decodeJpeg(jpeg, {3, true}).pixel(20, 10)), 200, 8);

    // Missing rows would otherwise be painted grey and pass for a picture.
    EXPECT_THROW(decodeJpeg(jpeg.substr(0, jpeg.size() / 2)), std::runtime_error);
}

TEST(JpegCodec, DataOfTooManyScansIsRefusedBeforeItIsDecoded)
{
    QImage original(16, 16, QImage::Format_RGB32);
    original.fill(qRgb(90, 160, 30));
    const std::string progressive = encodeJpeg(original, {90, true, true});
    // The last scan again and again: each one a pass over the whole picture.
    const size_t last = progressive.rfind("\xFF\xDA");
    // Takes the bytes from the final start-of-scan marker up to, but not including, the two-byte
    // end-of-image marker; the stream also loses its end marker so the copies can follow, and a
    // fresh FF D9 then closes it.
    const std::string scan = progressive.substr(last, progressive.size() - 2 - last);
    std::string many = progressive.substr(0, progressive.size() - 2);
    for (int i = 0; i < kMaxJpegScans; ++i)
        many += scan;
    many += "\xFF\xD9";

    try {
        decodeJpeg(many);
        ADD_FAILURE() << "decoded";
    } catch (const std::runtime_error& error) {
        // The stream now holds more scans than the limit, so decoding must stop with this exact
        // message.
        EXPECT_STREQ(error.what(), "JPEG: more than 1000 scans");
    }
    QByteArray bytes = QByteArray::fromStdString(many);
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    // The segment reader must refuse the same bytes when they are read from a device.
    EXPECT_THROW(readJpegSegments(file), std::runtime_error);
}
