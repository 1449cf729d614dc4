/*
 * Recognises a metafile by its content (EMF first, then placeable WMF, then plain WMF), turns its
 * header into a frame size and resolution, and sends playback to the EMF or WMF player once the
 * header is accepted.
 */
#include "metafile/MetafilePlayer.h"

#include "metafile/MetafileRecords.h"

#include <QPainter>

#include <cmath>

namespace orv {

using namespace metafile;

std::optional<TMetafileHeader> readMetafileHeader(const QByteArray& data)
{
    const std::string_view bytes = viewOf(data);
    TMetafileHeader header;
    if (isEnhanced(bytes)) {
        const TEmfHeader emf = readEmfHeader(bytes);
        header.format = MetafileFormat::Enhanced;
        header.frame = emf.frame.size();
        header.dpiX = emf.pixelsPerMm.width() * 25.4;
        header.dpiY = emf.pixelsPerMm.height() * 25.4;
        // With no usable frame, bounds in device pixels are divided by pixels per millimetre and
        // scaled by 100: 200 pixels at 4 per mm gives 5000 hundredths.
        if (!(header.frame.width() > 0 && header.frame.height() > 0))
            header.frame = QSizeF(emf.bounds.width() / emf.pixelsPerMm.width() * 100,
                                  emf.bounds.height() / emf.pixelsPerMm.height() * 100);
    } else if (isPlaceable(bytes)) {
        TReader r(bytes, 6);
        const int16_t left = r.i16(), top = r.i16(), right = r.i16(), bottom = r.i16();
        const uint16_t unitsPerInch = r.u16();
        // A zero unit count would divide by zero below, and no records means the bytes are not a
        // WMF.
        if (unitsPerInch == 0 || wmfRecordsAt(bytes, true) == 0)
            return std::nullopt;
        header.format = MetafileFormat::Placeable;
        // 1440 units at 1440 per inch is one inch, so the width becomes kHundredthsMmPerInch.
        header.frame = QSizeF(std::abs(right - left), std::abs(bottom - top)) * kHundredthsMmPerInch / unitsPerInch;
        header.dpiX = header.dpiY = unitsPerInch;
    } else if (const size_t recordsAt = wmfRecordsAt(bytes, false)) {
        const std::optional<QSizeF> extent = plainWmfExtent(bytes, recordsAt);
        if (!extent)
            return std::nullopt;
        header.format = MetafileFormat::Plain;
        header.frame = *extent * kHundredthsMmPerInch / 96;
    } else {
        return std::nullopt;
    }
    // A zero pixelsPerMm yields infinite or NaN sizes; NaN fails the `> 0` test.
    if (!(header.frame.width() > 0 && header.frame.height() > 0) || !std::isfinite(header.dpiX) ||
        !std::isfinite(header.dpiY))
        return std::nullopt;
    return header;
}

std::optional<QSizeF> metafileFrame(const QByteArray& bytes)
{
    if (const std::optional<TMetafileHeader> header = readMetafileHeader(bytes))
        return header->frame;
    return std::nullopt;
}

QSize metafilePixels(QSizeF frame, double dotsPerInch)
{
    auto pixels = [&](double hundredths) {
        // 2540 hundredths at 96 dpi gives 96 pixels; the clamp keeps each side between 1 and 1e9
        // so the int conversion stays in range.
        return int(std::clamp(std::round(hundredths / kHundredthsMmPerInch * dotsPerInch), 1.0, 1e9));
    };
    return QSize(pixels(frame.width()), pixels(frame.height()));
}

bool playMetafile(QPainter& painter, const QByteArray& data, const QRectF& target, TMetafilePlayReport* report)
{
    const std::string_view bytes = viewOf(data);
    // The header check means playback never starts on unrecognised bytes.
    if (!target.isValid() || !readMetafileHeader(data))
        return false;
    if (isEnhanced(bytes))
        return playEnhanced(painter, bytes, target, report);
    return playWindows(painter, bytes, target, isPlaceable(bytes), report);
}

} // namespace orv
