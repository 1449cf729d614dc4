/*
 * Serves decoded pictures from one process-wide list, kept most recently drawn first and guarded
 * by a lock. load looks for an entry whose key matches the file and drawing parameters and moves a
 * hit to the front. On a miss it decodes outside the lock and passes the image to keep, which
 * stores it at the front and trims from the back.
 */
#include "pictures/ScreenPictureCache.h"

#include "codecs/ImageLimits.h"
#include "pictures/PictureFile.h"

#include <QFileInfo>

namespace orv {

namespace {

constexpr size_t kMostEntries = 16;
// The bytes of the biggest picture ever decoded (kLargePicturePixels as
// 32-bit pixels), so one big picture is kept alone.
constexpr qsizetype kMostBytes = kLargePicturePixels * 4;

} // namespace

TScreenPictureCache& TScreenPictureCache::instance()
{
    static TScreenPictureCache cache;
    return cache;
}

QImage TScreenPictureCache::load(const QString& path, int32_t frame, TJpegDecoding jpeg, QSize shown)
{
    const QFileInfo file(path);
    Key key{file.absoluteFilePath(), file.size(), file.lastModified(), frame, jpeg.reduction, jpeg.favourSpeed,
            shown};
    {
        const std::lock_guard guard(m_lock);
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            if (entry->key == key) {
                // Moving the hit to the front keeps the list in drawing order, so the trim in keep
                // drops the least recently drawn.
                m_entries.splice(m_entries.begin(), m_entries, entry);
                return entry->image;
            }
        }
        ++m_decodes;
    }
    // Decoding runs without the lock, so other threads can use the cache during a slow decode.
    const QImage image = loadPicture(path, frame, jpeg, shown);
    keep(std::move(key), image);
    return image;
}

int64_t TScreenPictureCache::decodes() const
{
    const std::lock_guard guard(m_lock);
    return m_decodes;
}

void TScreenPictureCache::keep(Key key, const QImage& image)
{
    // Such an image is still returned to the caller but is never kept.
    if (image.sizeInBytes() > kMostBytes)
        return;
    const std::lock_guard guard(m_lock);
    m_entries.push_front({std::move(key), image});
    qsizetype bytes = 0;
    for (const Entry& entry : m_entries)
        bytes += entry.image.sizeInBytes();
    // The new front entry is never dropped: it alone is within kMostBytes and one entry, so the
    // loop stops before reaching it.
    while (m_entries.size() > kMostEntries || bytes > kMostBytes) {
        bytes -= m_entries.back().image.sizeInBytes();
        m_entries.pop_back();
    }
}

} // namespace orv
