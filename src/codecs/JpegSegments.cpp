#include "codecs/JpegSegments.h"

#include "codecs/ImageLimits.h"
#include "codecs/JpegCodec.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orv {

namespace {

constexpr uint8_t kStartOfImage = 0xD8, kEndOfImage = 0xD9, kStartOfScan = 0xDA;

bool isRestart(uint8_t marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Markers that stand alone, without a length and a body.
bool standsAlone(uint8_t marker)
{
    return marker == 0x01 || isRestart(marker);
}

std::string hex(uint8_t marker)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0xFF") + kDigits[marker >> 4] + kDigits[marker & 0x0F];
}

[[noreturn]] void refuse(const std::string& what)
{
    throw std::runtime_error("JPEG: " + what);
}

// The device's bytes, read a buffer at a time as the walk needs them.
class TJpegInput {
public:
    explicit TJpegInput(QIODevice& device)
        : m_device(device)
    {
    }

    // Makes `count` bytes from `at` available; false at the end of the data.
    bool has(size_t at, size_t count)
    {
        constexpr qint64 kBuffer = 64 * 1024;
        while (m_bytes.size() < at + count) {
            if (int64_t(m_bytes.size()) >= kMaxPictureBytes)
                refuse("more than " + std::to_string(kMaxPictureBytes >> 20) +
                       " MB of data before the end-of-image marker");
            const size_t before = m_bytes.size();
            m_bytes.resize(before + kBuffer);
            const qint64 read = m_device.read(m_bytes.data() + before, kBuffer);
            m_bytes.resize(before + size_t(std::max<qint64>(read, 0)));
            if (read <= 0)
                return false;
        }
        return true;
    }

    uint8_t at(size_t index) const { return static_cast<uint8_t>(m_bytes[index]); }
    const std::string& bytes() const { return m_bytes; }
    std::string take(size_t size)
    {
        m_bytes.resize(size);
        return std::move(m_bytes);
    }

private:
    QIODevice& m_device;
    std::string m_bytes;
};

// Walks the segments, each a marker and, unless it stands alone, a
// big-endian length that counts itself and the body. Like libjpeg, the walk
// passes over stray bytes before a marker and fill bytes 0xFF within one.
class TJpegWalk {
public:
    explicit TJpegWalk(QIODevice& device)
        : m_input(device)
    {
    }

    std::string run()
    {
        if (!m_input.has(0, 2) || m_input.at(0) != 0xFF || m_input.at(1) != kStartOfImage)
            refuse("not JPEG data (no start-of-image marker)");
        m_position = 2;
        for (uint8_t marker = nextMarker(false); marker != kEndOfImage;) {
            if (standsAlone(marker)) {
                marker = nextMarker(false);
                continue;
            }
            skipSegmentBody(marker);
            if (marker == kStartOfScan && ++m_scans > kMaxJpegScans)
                refuse("more than " + std::to_string(kMaxJpegScans) + " scans");
            marker = nextMarker(marker == kStartOfScan);
        }
        return m_input.take(m_position);
    }

private:
    [[noreturn]] void truncated() const
    {
        refuse("the data ends at byte " + std::to_string(m_input.bytes().size()) +
               " before the end-of-image marker");
    }

    uint8_t byteAt(size_t index)
    {
        if (!m_input.has(index, 1))
            truncated();
        return m_input.at(index);
    }

    // The next marker from the current position. In a scan's entropy-coded
    // data 0xFF 0x00 is a stuffed zero and restart markers belong to the
    // data, so the scan ends at the first other marker.
    uint8_t nextMarker(bool inScan)
    {
        for (;;) {
            const std::string& bytes = m_input.bytes();
            const void* found = m_position < bytes.size()
                                    ? std::memchr(bytes.data() + m_position, 0xFF, bytes.size() - m_position)
                                    : nullptr;
            if (!found) {
                m_position = bytes.size();
                byteAt(m_position); // reads on, or ends the walk
                continue;
            }
            m_position = size_t(static_cast<const char*>(found) - bytes.data()) + 1;
            while (byteAt(m_position) == 0xFF)
                ++m_position;
            const uint8_t marker = byteAt(m_position++);
            if (marker != 0x00 && !(inScan && isRestart(marker)))
                return marker;
        }
    }

    void skipSegmentBody(uint8_t marker)
    {
        const size_t length = size_t(byteAt(m_position)) << 8 | byteAt(m_position + 1);
        if (length < 2)
            refuse("the segment " + hex(marker) + " at byte " + std::to_string(m_position) +
                   " declares a length below 2");
        if (!m_input.has(m_position, length))
            truncated();
        m_position += length;
    }

    TJpegInput m_input;
    size_t m_position = 0;
    int m_scans = 0;
};

} // namespace

std::string readJpegSegments(QIODevice& device)
{
    return TJpegWalk(device).run();
}

} // namespace orv
