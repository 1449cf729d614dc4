/*
 * Decodes the fixed parts of EMF and WMF files for the players: text from ANSI or UTF-16 bytes,
 * header recognition, the EMF header's rectangles and device scale, the size of a plain WMF, and
 * walks that check every record's length. Each function builds its own TReader over the bytes, so
 * no state is shared between calls. playWindows runs wmfRecordsFit before its player walks the
 * same records, and that player does not check record lengths again.
 */
#include "metafile/MetafileRecords.h"

#include "platform/CodePages.h"
#include "metafile/GdiRecords.h"

#include <QByteArray>

namespace orv::metafile {

using namespace gdi;

// The view borrows the array's storage, so it is valid only while the array lives and stays
// unchanged.
std::string_view viewOf(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

QString ansiText(std::string_view bytes)
{
    QString text;
    for (char c : bytes) {
        if (c == '\0')
            break;
        // Each byte maps on its own through code page 1252, so one byte always gives one UTF-16
        // unit.
        text += QChar(char16_t(codePageToUnicode(1252, uint8_t(c))));
    }
    return text;
}

QString utf16Text(std::string_view bytes)
{
    QString text;
    // Pairs of bytes are read as little-endian units. An odd last byte is dropped, and NUL units
    // are kept.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(qFromLittleEndian<uint16_t>(bytes.data() + i));
    return text;
}

bool isEnhanced(std::string_view bytes)
{
    TReader header(bytes);
    // The record type and size sit at offsets 0 and 4, and the signature sits at 40. A read past
    // the end gives 0 and fails the reader, so data shorter than 44 bytes fails the ok() check
    // even though that check comes after the signature test.
    const uint32_t type = header.u32(), size = header.u32();
    header.seek(40);
    // The declared header size must be at least 88 bytes and no larger than the data.
    return header.u32() == kEmfSignature && header.ok() && type == emr::Header && size >= kEmfHeaderMinimum &&
           size <= bytes.size();
}

bool isPlaceable(std::string_view bytes)
{
    TReader header(bytes);
    return header.u32() == kPlaceableKey && header.ok() && bytes.size() >= kPlaceableHeaderSize + kWmfHeaderSize;
}

size_t wmfRecordsAt(std::string_view bytes, bool placeable)
{
    // Behind a placeable header, the WMF header starts 22 bytes in.
    TReader header(bytes, placeable ? kPlaceableHeaderSize : 0);
    const uint16_t type = header.u16(), headerWords = header.u16(), version = header.u16();
    // The only accepted combination is type 1 or 2, a header of 9 words (18 bytes), and version
    // 0x100 or 0x300. Anything else gives 0.
    if (!header.ok() || (type != 1 && type != 2) || headerWords != 9 || (version != 0x100 && version != 0x300))
        return 0;
    // The three reads leave the reader 6 bytes into the header, so this is the header start plus
    // 18. That makes it 40 behind a placeable header and 18 without one.
    const size_t recordsAt = header.position() - 6 + kWmfHeaderSize;
    return recordsAt <= bytes.size() ? recordsAt : 0;
}


TEmfHeader readEmfHeader(std::string_view bytes)
{
    TReader r(bytes, 8);
    TEmfHeader header;
    const int32_t bl = r.i32(), bt = r.i32(), br = r.i32(), bb = r.i32();
    const int32_t fl = r.i32(), ft = r.i32(), fr = r.i32(), fb = r.i32();
    // Bounds are inclusive on both edges, so one unit is added to the right and bottom. A bounds
    // of 0 to 99 becomes a rectangle 100 wide.
    header.bounds = QRectF(QPointF(bl, bt), QPointF(br + 1.0, bb + 1.0));
    header.frame = QRectF(QPointF(fl, ft), QPointF(fr, fb));
    r.seek(56);
    header.handles = r.u16();
    r.seek(72);
    const int32_t devX = r.i32(), devY = r.i32(), mmX = r.i32(), mmY = r.i32();
    // The size in micrometres, when the header is long enough to hold it,
    // is exact; whole millimetres are not.
    r.seek(100);
    const int32_t umX = r.i32(), umY = r.i32();
    // The header size at offset 4 must reach 108 bytes, so that the micrometre fields at 100 and
    // 104 belong to the header and not to the first record.
    const bool micrometres = r.ok() && TReader(bytes, 4).u32() >= 108 && umX > 0 && umY > 0;
    // Without usable sizes, the device is taken as 96 pixels per inch, about 3.78 per millimetre.
    // For comparison, 1920 pixels over 508000 micrometres gives the same 3.78.
    header.pixelsPerMm = QSizeF(96 / 25.4, 96 / 25.4);
    if (devX > 0 && devY > 0 && micrometres)
        header.pixelsPerMm = QSizeF(devX * 1000.0 / umX, devY * 1000.0 / umY);
    else if (devX > 0 && devY > 0 && mmX > 0 && mmY > 0)
        header.pixelsPerMm = QSizeF(double(devX) / mmX, double(devY) / mmY);
    return header;
}

std::optional<QSizeF> plainWmfExtent(std::string_view bytes, size_t recordsAt)
{
    TReader r(bytes, recordsAt);
    while (r.remaining() >= 6) {
        const size_t start = r.position();
        // WMF record sizes count 16-bit words, so a size field of 5 is a 10-byte record.
        const uint64_t size = uint64_t(r.u32()) * 2;
        const uint16_t function = r.u16();
        // A size under 6 would not cover its own size and function fields, and the walk could not
        // move past it. Such a size, a size past the data, or the end record ends the search.
        if (size < 6 || size > bytes.size() - start || function == wmr::Eof)
            break;
        if (function == wmr::SetWindowExt && size >= 10) {
            // The extent's parameters are stored y then x. A zero side skips the record, and a
            // negative side is taken as its magnitude.
            const int16_t y = r.i16(), x = r.i16();
            if (x != 0 && y != 0)
                return QSizeF(std::abs(x), std::abs(y));
        }
        r.seek(start + size);
    }
    return std::nullopt;
}

// --- record structure

bool emfRecordsFit(std::string_view bytes)
{
    // The file size field at offset 48 of the header must not exceed the data.
    TReader header(bytes, 48);
    if (header.u32() > bytes.size())
        return false;
    size_t at = 0;
    while (at < bytes.size()) {
        TReader r(bytes, at);
        const uint32_t type = r.u32(), size = r.u32();
        // Each EMF record must be at least its 8-byte type and size, a multiple of 4, and inside
        // the data. Running out of data without an end record still counts as fitting.
        if (!r.ok() || size < 8 || size % 4 != 0 || size > bytes.size() - at)
            return false;
        if (type == emr::Eof)
            return true;
        at += size;
    }
    return true;
}

bool wmfRecordsFit(std::string_view bytes, size_t at)
{
    // at minus 18 is the WMF header's start, and the file size, in words, sits 6 bytes into that
    // header.
    TReader header(bytes, at - kWmfHeaderSize + 6);
    if (uint64_t(header.u32()) * 2 > bytes.size() - (at - kWmfHeaderSize))
        return false;
    while (at < bytes.size()) {
        TReader r(bytes, at);
        const uint64_t size = uint64_t(r.u32()) * 2;
        const uint16_t function = r.u16();
        // Each WMF record must be at least its 6-byte size and function and must lie inside the
        // data.
        if (!r.ok() || size < 6 || size > bytes.size() - at)
            return false;
        if (function == wmr::Eof)
            return true;
        at += size_t(size);
    }
    return true;
}
void select(TGdiCanvas& canvas, const TGdiObject& object)
{
    // Pens, brushes and fonts each go to their own selector. A TOtherObject matches none of the
    // branches and leaves the canvas as it was.
    if (const auto* pen = std::get_if<TGdiPen>(&object))
        canvas.selectPen(*pen);
    else if (const auto* brush = std::get_if<TGdiBrush>(&object))
        canvas.selectBrush(*brush);
    else if (const auto* font = std::get_if<TGdiFont>(&object))
        canvas.selectFont(*font);
}

} // namespace orv::metafile
