#pragma once

#include "codecs/JpegCodec.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <cstdint>
#include <list>
#include <mutex>

namespace orv {

// Pictures decoded for the screen. A preview paints its page again on every
// repaint and on every strip a scroll uncovers; decoding the picture file
// each time costs as much as the first (seconds for a big progressive
// JPEG). A picture is kept per file (its path, size and modification time,
// so a changed file is decoded afresh), page, JPEG decoding and the device
// pixels it covers; the least recently drawn are dropped beyond a few
// entries or the bytes of one big picture. Controls on other threads share
// it, so it holds a lock.
class TScreenPictureCache {
public:
    static TScreenPictureCache& instance();

    // As loadPicture (pictures/PictureFile.h), from the cache when it can.
    QImage load(const QString& path, int32_t frame, TJpegDecoding jpeg, QSize shown);

    // Pictures decoded since the process started: a picture drawn again
    // unchanged adds none.
    int64_t decodes() const;

private:
    struct Key {
        QString path;
        qint64 fileSize = 0;
        QDateTime modified;
        int32_t frame = 0;
        int32_t reduction = 0;
        bool favourSpeed = false;
        QSize shown;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        QImage image;
    };

    void keep(Key key, const QImage& image);

    mutable std::mutex m_lock;
    std::list<Entry> m_entries; // most recently drawn first
    int64_t m_decodes = 0;
};

} // namespace orv
