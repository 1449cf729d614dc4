/*
 * Checks a PNG's chunk structure on a seekable device before any decoder sees it. checkPngChunks
 * reads each 8-byte chunk header (length and type), checks the declared length against the picture
 * budget and the device's size, and seeks past the data and CRC to the next header. The first
 * chunk must be an IHDR whose width and height isDecodableSize accepts. TPositionKept puts the
 * device back where it stood however the walk ends, including by exception.
 */
#include "codecs/PngChunks.h"

#include "codecs/ImageLimits.h"

#include <QIODevice>

#include <stdexcept>
#include <string>

namespace orv {

namespace {

// The literal holds nine bytes with its terminator, and comparisons use only the kSignatureSize
// bytes.
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 kSignatureSize = 8;
constexpr qint64 kChunkHeader = 8, kChunkCrc = 4;

// Reads four bytes at `at` as a big-endian 32-bit value. The caller must already have checked that
// those bytes exist.
uint32_t bigEndian(const QByteArray& bytes, int at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

[[noreturn]] void refuse(const std::string& what)
{
    throw std::runtime_error("PNG: " + what);
}

// Restores the device's position however the walk ends.
class TPositionKept {
public:
    explicit TPositionKept(QIODevice& device)
        : m_device(device)
        , m_position(device.pos())
    {
    }
    // Runs on return and on throw alike. The result of the seek back is not checked.
    ~TPositionKept() { m_device.seek(m_position); }
    TPositionKept(const TPositionKept&) = delete;
    TPositionKept& operator=(const TPositionKept&) = delete;

private:
    QIODevice& m_device;
    qint64 m_position;
};

void checkHeaderChunk(QIODevice& device, const std::string& type, uint32_t length)
{
    if (type != "IHDR" || length < 8)
        refuse("the first chunk is " + type + ", not an image header");
    // The device stands just after the IHDR header here, so peek yields width and height without
    // moving it.
    const QByteArray size = device.peek(8);
    if (size.size() < 8)
        refuse("the image header ends early");
    const uint32_t width = bigEndian(size, 0), height = bigEndian(size, 4);
    if (!isDecodableSize(width, height))
        refuse("an image of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels is beyond the picture budget");
}

} // namespace

bool startsWithPngSignature(QIODevice& device)
{
    return device.peek(kSignatureSize) == QByteArray(kSignature, kSignatureSize);
}

void checkPngChunks(QIODevice& device)
{
    const TPositionKept kept(device);
    const qint64 start = device.pos();
    if (!startsWithPngSignature(device))
        refuse("no PNG signature");
    // Chunk ends are compared with device.size() as absolute positions, while messages count bytes
    // from `start`.
    const qint64 end = device.size();
    qint64 at = start + kSignatureSize;
    for (bool first = true;; first = false) {
        if (!device.seek(at))
            refuse("cannot seek to byte " + std::to_string(at - start));
        const QByteArray header = device.read(kChunkHeader);
        if (header.size() < kChunkHeader)
            refuse("the data ends at byte " + std::to_string(at - start) + " before the IEND chunk");
        const uint32_t length = bigEndian(header, 0);
        const std::string type = header.mid(4, 4).toStdString();
        // Checked before the sum below, so an oversized length gets its own message rather than
        // the "more than the file holds" one.
        if (length > uint64_t(kMaxPictureBytes))
            refuse("the " + type + " chunk at byte " + std::to_string(at - start) + " declares " +
                   std::to_string(length) + " bytes, beyond the picture budget");
        // For example, a 13-byte IHDR at byte 8 ends at 8 + 8 + 13 + 4 = 33, where the next chunk
        // header starts.
        const qint64 next = at + kChunkHeader + length + kChunkCrc;
        if (next > end)
            refuse("the " + type + " chunk at byte " + std::to_string(at - start) + " declares " +
                   std::to_string(length) + " bytes, more than the file holds");
        // Only the first chunk is checked as the image header. A later IHDR passes like any other
        // chunk.
        if (first)
            checkHeaderChunk(device, type, length);
        // The walk stops at IEND without checking its CRC or anything that follows it.
        if (type == "IEND")
            return;
        at = next;
    }
}

} // namespace orv
