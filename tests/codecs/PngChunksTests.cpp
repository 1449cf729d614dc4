/*
 * Feeds hand-altered PNG bytes to checkPngChunks and expects a chunk length or image size that the
 * data cannot back to be refused, with a message that names it.
 */
#include "codecs/PngChunks.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orv;

namespace {

// Writes the four bytes most significant first, the order PNG uses for lengths and sizes.
QByteArray bigEndian(uint32_t value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

// The message checkPngChunks refuses `png` with; empty when it accepts it.
std::string refusal(QByteArray png)
{
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    try {
        checkPngChunks(buffer);
        return {};
    } catch (const std::runtime_error& error) {
        return error.what();
    }
}

} // namespace

TEST(PngChunks, ChunksDeclaringMoreThanTheFileHoldsAreRefusedBeforeLibpngAllocatesThem)
{
    QByteArray png;
    QBuffer written(&png);
    written.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImage(3, 2, QImage::Format_RGB32).save(&written, "PNG"));
    EXPECT_EQ(refusal(png), "");

    // A one-pixel header, then a text chunk declaring 2 GB and holding 130 bytes.
    const QByteArray header = png.left(33);
    const QByteArray text = bigEndian(0x7FFFFFFF) + "tEXt" + "Comment" + QByteArray(123, 'x');
    EXPECT_NE(refusal(header + text).find("tEXt chunk at byte 33 declares 2147483647 bytes"), std::string::npos);

    QByteArray wide = png;
    // Byte 16 is where the IHDR width starts, after the signature and the chunk's length and type;
    // the width becomes 1073741824 while the height stays 2.
    wide.replace(16, 4, bigEndian(1u << 30));
    EXPECT_NE(refusal(wide).find("1073741824 x 2 pixels"), std::string::npos);
}
