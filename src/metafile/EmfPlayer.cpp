// Enhanced metafiles: the records our writer emits and the common GDI
// records, played onto a GDI canvas over a QPainter.
#include "metafile/MetafileRecords.h"

#include "metafile/Dib.h"
#include "metafile/GdiRecords.h"

#include <QPainter>

#include <cmath>
#include <map>

namespace orv::metafile {

namespace {

using namespace gdi;

// Walks the records of one enhanced metafile and turns each into calls on a TGdiCanvas. Objects
// that records create are kept in a table keyed by their handle index until a later record selects
// or deletes them.
class TEmfPlayer {
public:
    // `handles` is the header's handle count; validHandle refuses index 0 and every index at or
    // above it, so the object table never holds more entries than the header declares.
    TEmfPlayer(std::string_view bytes, TGdiCanvas& canvas, uint16_t handles)
        : m_bytes(bytes)
        , m_canvas(canvas)
        , m_handles(handles)
    {
    }

    void play()
    {
        // Byte offset of the current record's start within m_bytes; each record's own size field
        // is the only thing that moves it.
        size_t at = 0;
        // Playback stops when fewer than 8 bytes remain for a type and size, or once the canvas
        // budget is exhausted, so records past the budget are never decoded at all.
        while (at + 8 <= m_bytes.size() && !m_canvas.budget().exhausted()) {
            TReader header(m_bytes, at);
            const uint32_t type = header.u32(), size = header.u32();
            // The end-of-file record ends playback even if more bytes follow it.
            if (type == emr::Eof)
                return;
            // The structure was checked before playing: the record fits.
            play(type, TReader(m_bytes.substr(at, size), 8));
            // Advances by the declared size, so any bytes in a record beyond the fields read are
            // skipped.
            at += size;
        }
    }

private:
    // The first coordinate is read into a local because the two r.i32() calls as constructor
    // arguments would run in an unspecified order.
    static QPointF point(TReader& r)
    {
        const int32_t x = r.i32();
        return QPointF(x, r.i32());
    }
    // Same reason for the local as in point(), for 16-bit coordinates.
    static QPointF point16(TReader& r)
    {
        const int16_t x = r.i16();
        return QPointF(x, r.i16());
    }
    // The rectangle is built from its two corners, so an inverted box keeps a negative width or
    // height; figure methods normalize it where they need to.
    static QRectF box(TReader& r)
    {
        const int32_t left = r.i32(), top = r.i32(), right = r.i32(), bottom = r.i32();
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    // The local fixes the order of the two reads, as in point().
    static QSizeF size(TReader& r)
    {
        const int32_t cx = r.i32();
        return QSizeF(cx, r.i32());
    }
    // Locals fix the read order; the six floats arrive in the same order QTransform's affine
    // constructor takes them.
    static QTransform xform(TReader& r)
    {
        const float m11 = r.f32(), m12 = r.f32(), m21 = r.f32(), m22 = r.f32(), dx = r.f32(), dy = r.f32();
        return QTransform(m11, m12, m21, m22, dx, dy);
    }

    // Bounds, a count and that many points, 16 or 32 bits each.
    static std::optional<QPolygonF> points(TReader& r, bool shortForm)
    {
        // The bounds rectangle is skipped; the budget measures the points themselves.
        r.bytes(16);
        const uint32_t count = r.u32();
        // The count is checked against the bytes left before reserving, and the product is taken
        // in 64 bits so it cannot wrap; for example, a count of 0x40000000 long points needs 8 GiB
        // and is refused rather than allocated.
        if (!r.ok() || uint64_t(count) * (shortForm ? 4 : 8) > r.remaining())
            return std::nullopt;
        QPolygonF polygon;
        polygon.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            polygon << (shortForm ? point16(r) : point(r));
        return polygon;
    }

    // Bounds, a count of figures, the total points, each figure's count and
    // the points.
    static std::optional<std::vector<QPolygonF>> polyPoints(TReader& r, bool shortForm)
    {
        r.bytes(16);
        const uint32_t figures = r.u32(), total = r.u32();
        const uint64_t pointSize = shortForm ? 4 : 8;
        // Both the per-figure counts and all the points must fit in what remains, each product
        // taken in 64 bits.
        if (!r.ok() || uint64_t(figures) * 4 + uint64_t(total) * pointSize > r.remaining())
            return std::nullopt;
        std::vector<uint32_t> counts;
        uint64_t sum = 0;
        for (uint32_t i = 0; i < figures; ++i) {
            counts.push_back(r.u32());
            sum += counts.back();
        }
        // The figures' counts must add up to the declared total, or the points read would go
        // beyond what the size check covered; for example, 2 figures with counts 3 and 4 against a
        // total of 5 sum to 7 and the record is rejected.
        if (sum != total)
            return std::nullopt;
        std::vector<QPolygonF> polygons;
        for (uint32_t count : counts) {
            QPolygonF polygon;
            for (uint32_t i = 0; i < count; ++i)
                polygon << (shortForm ? point16(r) : point(r));
            polygons.push_back(std::move(polygon));
        }
        return polygons;
    }

    // The bitmap a record carries by offsets from its start.
    QImage bitmap(TReader& r, DibAlpha alpha) const
    {
        // Offsets count from the start of the whole record, not from r's position, which is why a
        // copy of m_record is seeked below.
        const uint32_t infoAt = r.u32(), infoSize = r.u32(), bitsAt = r.u32(), bitsSize = r.u32();
        // No header means the record carries no bitmap; a null image tells callers to draw
        // nothing.
        if (!r.ok() || infoSize == 0)
            return {};
        // A copy, so the caller's reader stays just after the four fields and can go on reading.
        TReader record = m_record;
        record.seek(infoAt);
        const std::string_view info = record.bytes(infoSize);
        record.seek(bitsAt);
        const std::string_view bits = record.bytes(bitsSize);
        // Any offset or size reaching past the record leaves the copy not ok, and nothing is
        // decoded.
        if (!record.ok())
            return {};
        return decodeDib(info, bits, alpha);
    }

    // The source rectangle in the image's top-down rows; bitmaps count
    // their rows from the bottom.
    static QRectF sourceRect(const QImage& image, double x, double y, double width, double height)
    {
        // For example, an image 100 rows high with y 10 and height 20 gives a top of 70, so rows
        // 70 to 89 counted from the top.
        return QRectF(x, image.height() - y - height, width, height);
    }

    // Index 0 is never a created object; stock objects are told apart by the kStockObject bit
    // instead.
    bool validHandle(uint32_t index) const { return index > 0 && index < m_handles; }

    // An out-of-range index is dropped silently; a valid index already in use is overwritten.
    void create(uint32_t index, TGdiObject object)
    {
        if (validHandle(index))
            m_objects[index] = std::move(object);
    }

    // A negative width is taken as its magnitude; the dash list starts empty.
    static TGdiPen pen(uint32_t style, double width, uint32_t colour)
    {
        return TGdiPen{style, std::abs(width), qColorOf(colour), {}};
    }

    // Saves the record's reader in m_record first, so that bitmap() and playText() can seek to
    // offsets inside the same record.
    void play(uint32_t type, TReader r)
    {
        m_record = r;
        switch (type) {
        case emr::SetMapMode:
            m_canvas.setMapMode(r.u32());
            break;
        case emr::SetWindowExtEx:
            m_canvas.setWindowExt(size(r));
            break;
        case emr::SetWindowOrgEx:
            m_canvas.setWindowOrg(point(r));
            break;
        case emr::SetViewportExtEx:
            m_canvas.setViewportExt(size(r));
            break;
        case emr::SetViewportOrgEx:
            m_canvas.setViewportOrg(point(r));
            break;
        case emr::SetBkMode:
            m_canvas.setBackgroundMode(r.u32());
            break;
        case emr::SetPolyFillMode:
            m_canvas.setPolyFillMode(r.u32());
            break;
        case emr::SetTextAlign:
            m_canvas.setTextAlign(r.u32());
            break;
        case emr::SetTextColor:
            m_canvas.setTextColour(qColorOf(r.u32()));
            break;
        case emr::SetBkColor:
            m_canvas.setBackgroundColour(qColorOf(r.u32()));
            break;
        case emr::SetArcDirection:
            m_canvas.setArcDirection(r.u32());
            break;
        case emr::SaveDC:
            m_canvas.save();
            break;
        case emr::RestoreDC:
            // The value is signed: a negative one counts back from the latest save.
            m_canvas.restore(r.i32());
            break;
        case emr::SetWorldTransform: {
            const QTransform t = xform(r);
            // The transform is applied only if all six floats were present.
            if (r.ok())
                m_canvas.setWorldTransform(t);
            break;
        }
        case emr::ModifyWorldTransform: {
            const QTransform t = xform(r);
            // The mode follows the six floats; the canvas ignores unknown modes.
            const uint32_t mode = r.u32();
            if (r.ok())
                m_canvas.modifyWorldTransform(t, mode);
            break;
        }
        case emr::SelectObject: {
            const uint32_t index = r.u32();
            // With the stock bit set, the remaining bits give the stock number; without it the
            // index looks up a created object, and an unknown index selects nothing.
            if (index & kStockObject)
                m_canvas.selectStockObject(index & ~kStockObject);
            else if (const auto found = m_objects.find(index); found != m_objects.end())
                select(m_canvas, found->second);
            break;
        }
        case emr::DeleteObject:
            // Erasing an index that was never created does nothing.
            m_objects.erase(r.u32());
            break;
        case emr::CreatePen: {
            const uint32_t index = r.u32(), style = r.u32();
            const int32_t width = r.i32();
            // The second half of the width field is skipped; only the first value sets the pen's
            // width.
            r.i32();
            const uint32_t colour = r.u32();
            // The pen is created only if every field was read.
            if (r.ok())
                create(index, pen(style, width, colour));
            break;
        }
        case emr::ExtCreatePen:
            createExtPen(r);
            break;
        case emr::CreateBrushIndirect: {
            const uint32_t index = r.u32(), style = r.u32(), colour = r.u32(), hatch = r.u32();
            if (r.ok())
                create(index, TGdiBrush{style, qColorOf(colour), hatch, {}});
            break;
        }
        case emr::CreateDIBPatternBrushPt: {
            const uint32_t index = r.u32();
            r.u32(); // colour usage: palette indices read as colours
            const QImage pattern = bitmap(r, DibAlpha::Ignored);
            // A pattern brush whose bitmap fails to decode is never created, so selecting its
            // index later changes nothing.
            if (!pattern.isNull())
                create(index, TGdiBrush{BS_DIBPATTERNPT, Qt::black, 0, pattern});
            break;
        }
        case emr::ExtCreateFontIndirectW:
            createFont(r);
            break;
        case emr::MoveToEx:
            m_canvas.moveTo(point(r));
            break;
        case emr::SetPixelV: {
            const QPointF at = point(r);
            const uint32_t colour = r.u32();
            if (r.ok())
                m_canvas.setPixel(at, qColorOf(colour));
            break;
        }
        case emr::LineTo: {
            const QPointF to = point(r);
            if (r.ok())
                m_canvas.lineTo(to);
            break;
        }
        case emr::Rectangle:
        case emr::Ellipse: {
            const QRectF b = box(r);
            // Rectangle and Ellipse share one layout and are split only at the call.
            if (r.ok())
                type == emr::Rectangle ? m_canvas.rectangle(b) : m_canvas.ellipse(b);
            break;
        }
        case emr::RoundRect: {
            const QRectF b = box(r);
            const QSizeF corner = size(r);
            if (r.ok())
                m_canvas.roundRect(b, corner);
            break;
        }
        case emr::Arc:
        case emr::ArcTo:
        case emr::Chord:
        case emr::Pie: {
            const QRectF b = box(r);
            const QPointF start = point(r), end = point(r);
            const ArcKind kind = type == emr::Arc     ? ArcKind::Arc
                                 : type == emr::ArcTo ? ArcKind::ArcTo
                                 : type == emr::Chord ? ArcKind::Chord
                                                      : ArcKind::Pie;
            // Start and end are radial points, which the canvas turns into angles on the ellipse.
            if (r.ok())
                m_canvas.arc(kind, b, start, end);
            break;
        }
        case emr::Polygon:
        case emr::Polygon16:
        case emr::Polyline:
        case emr::Polyline16:
        case emr::PolyBezier:
        case emr::PolyBezier16:
        case emr::PolyBezierTo:
        case emr::PolyBezierTo16:
        case emr::PolylineTo:
        case emr::PolylineTo16:
            playPoly(type, r);
            break;
        case emr::PolyPolygon:
        case emr::PolyPolygon16:
        case emr::PolyPolyline:
        case emr::PolyPolyline16: {
            // The 16-suffixed records store each point in 16 bits instead of 32.
            const bool shortForm = type == emr::PolyPolygon16 || type == emr::PolyPolyline16;
            // A null result means malformed counts, and the whole record is dropped.
            if (const auto figures = polyPoints(r, shortForm)) {
                if (type == emr::PolyPolygon || type == emr::PolyPolygon16)
                    m_canvas.polyPolygon(*figures);
                else
                    m_canvas.polyPolyline(*figures);
            }
            break;
        }
        case emr::BeginPath:
            m_canvas.beginPath();
            break;
        case emr::EndPath:
            m_canvas.endPath();
            break;
        case emr::AbortPath:
            m_canvas.abortPath();
            break;
        case emr::CloseFigure:
            m_canvas.closeFigure();
            break;
        case emr::FillPath:
            m_canvas.fillPath();
            break;
        case emr::StrokePath:
            m_canvas.strokePath();
            break;
        case emr::StrokeAndFillPath:
            m_canvas.strokeAndFillPath();
            break;
        case emr::SelectClipPath:
            m_canvas.selectClipPath(r.u32());
            break;
        case emr::IntersectClipRect:
        case emr::ExcludeClipRect: {
            const QRectF b = box(r);
            if (r.ok())
                type == emr::IntersectClipRect ? m_canvas.intersectClipRect(b) : m_canvas.excludeClipRect(b);
            break;
        }
        case emr::ExtSelectClipRgn:
            selectClipRegion(r);
            break;
        case emr::ExtTextOutW:
        case emr::ExtTextOutA:
            // The W form carries UTF-16 characters, the A form single bytes.
            playText(r, type == emr::ExtTextOutW);
            break;
        case emr::StretchDIBits:
            playStretchDIBits(r);
            break;
        case emr::BitBlt:
        case emr::StretchBlt:
            playBlt(r, type == emr::StretchBlt);
            break;
        case emr::AlphaBlend:
            playAlphaBlend(r);
            break;
        default:
            break; // records that change nothing we draw
        }
    }

    // Ten record types share one layout of bounds, count and points, so they are parsed once here
    // and told apart only when drawing.
    void playPoly(uint32_t type, TReader& r)
    {
        const bool shortForm = type == emr::Polygon16 || type == emr::Polyline16 || type == emr::PolyBezier16 ||
                               type == emr::PolyBezierTo16 || type == emr::PolylineTo16;
        const std::optional<QPolygonF> polygon = points(r, shortForm);
        if (!polygon)
            return;
        switch (type) {
        case emr::Polygon:
        case emr::Polygon16:
            m_canvas.polygon(*polygon);
            break;
        case emr::Polyline:
        case emr::Polyline16:
            m_canvas.polyline(*polygon);
            break;
        case emr::PolyBezier:
        case emr::PolyBezier16:
            m_canvas.polyBezier(*polygon);
            break;
        case emr::PolyBezierTo:
        case emr::PolyBezierTo16:
            m_canvas.polyBezierTo(*polygon);
            break;
        default:
            // Only PolylineTo and PolylineTo16 reach this branch.
            m_canvas.polylineTo(*polygon);
            break;
        }
    }

    void createExtPen(TReader& r)
    {
        const uint32_t index = r.u32();
        r.bytes(16); // the optional pattern bitmap's offsets
        const uint32_t style = r.u32(), width = r.u32();
        const uint32_t brushStyle = r.u32();
        const uint32_t colour = r.u32();
        // A field not used here is skipped to reach the dash count.
        r.u32();
        const uint32_t entries = r.u32();
        if (!r.ok())
            return;
        // A cosmetic pen is one pixel wide whatever its width says; a pen
        // with a hollow brush draws nothing.
        const uint32_t drawnStyle = brushStyle == BS_NULL ? PS_NULL : style;
        // Only a geometric pen keeps its width; a cosmetic one gets 0, which the canvas draws one
        // pixel wide.
        TGdiPen created = pen(drawnStyle, style & PS_GEOMETRIC ? width : 0, colour);
        // Dash entries are read only if all of them fit, and at most 64 are kept.
        if ((style & PS_STYLE_MASK) == PS_USERSTYLE && uint64_t(entries) * 4 <= r.remaining()) {
            for (uint32_t i = 0; i < entries && i < 64; ++i)
                created.dashes.push_back(r.u32());
        }
        create(index, std::move(created));
    }

    void createFont(TReader& r)
    {
        // The fields follow in a fixed order; each unused one is still read so the next lands at
        // its offset.
        const uint32_t index = r.u32();
        TGdiFont font;
        font.height = r.i32();
        r.i32(); // width: the face's own
        font.escapement = r.i32();
        r.i32(); // orientation: glyphs follow the escapement
        font.weight = r.i32();
        font.italic = r.u8();
        font.underline = r.u8();
        font.strikeOut = r.u8();
        r.bytes(5);
        // The face name is 32 UTF-16 units; cutting at the first NUL drops the padding, so "Arial"
        // followed by NULs becomes "Arial".
        font.face = utf16Text(r.bytes(64)).section(QChar(0), 0, 0);
        if (r.ok())
            create(index, std::move(font));
    }

    void selectClipRegion(TReader& r)
    {
        const uint32_t dataSize = r.u32(), mode = r.u32();
        std::vector<QRectF> rects;
        // Data shorter than a region header leaves the list empty, which the canvas treats as
        // removing the clip when the mode is RGN_COPY.
        if (dataSize >= 32) {
            // A sub-reader over just the region data bounds every later read to it.
            TReader data(r.bytes(dataSize));
            data.u32(); // header size
            data.u32(); // type
            const uint32_t count = data.u32();
            data.u32();
            data.bytes(16);
            // Each rectangle takes 16 bytes, and the count is checked against what remains before
            // any is read.
            if (!data.ok() || uint64_t(count) * 16 > data.remaining())
                return;
            for (uint32_t i = 0; i < count; ++i)
                rects.push_back(box(data));
        }
        if (r.ok())
            m_canvas.selectClipRegion(rects, mode);
    }

    void playText(TReader& r, bool wide)
    {
        r.bytes(16 + 12); // bounds, graphics mode and scales
        const QPointF reference = point(r);
        // The string and advance offsets count from the record's start, as in bitmap().
        const uint32_t count = r.u32(), stringAt = r.u32(), options = r.u32();
        const QRectF rect = box(r);
        const uint32_t dxAt = r.u32();
        if (!r.ok())
            return;
        TReader record = m_record;
        record.seek(stringAt);
        // The count is in characters, so the W form reads two bytes for each; size_t keeps the
        // product from wrapping.
        const std::string_view characters = record.bytes(size_t(count) * (wide ? 2 : 1));
        if (!record.ok())
            return;
        const QString text = wide ? utf16Text(characters) : ansiText(characters);
        std::vector<double> advances;
        // An offset of 0 means no advances are given, and the canvas lets the font place the
        // characters.
        if (dxAt != 0) {
            // With ETO_PDY each character has a horizontal and a vertical advance.
            const size_t step = options & ETO_PDY ? 2 : 1;
            record.seek(dxAt);
            // Reading stops when the array runs out, so advances may be shorter than the text;
            // textRun then ignores all of them.
            for (uint32_t i = 0; i < count && record.remaining() >= 4 * step; ++i) {
                advances.push_back(record.i32());
                if (step == 2)
                    record.i32();
            }
        }
        // The rectangle is passed only when it is to be filled or to clip.
        const std::optional<QRectF> clip =
            options & (ETO_OPAQUE | ETO_CLIPPED) ? std::optional<QRectF>(rect) : std::nullopt;
        m_canvas.text(reference, text, advances, options, clip);
    }

    void playStretchDIBits(TReader& r)
    {
        r.bytes(16);
        const int32_t x = r.i32(), y = r.i32(), xSrc = r.i32(), ySrc = r.i32(), cxSrc = r.i32(), cySrc = r.i32();
        const QImage image = bitmap(r, DibAlpha::Ignored);
        r.u32(); // colour usage
        const uint32_t rop = r.u32();
        // The destination size comes after the bitmap fields in this record, so it is read after
        // bitmap().
        const int32_t cx = r.i32(), cy = r.i32();
        // Only a plain copy is drawn; any other raster operation drops the record.
        if (!r.ok() || image.isNull() || rop != SRCCOPY)
            return;
        m_canvas.image(QRectF(x, y, cx, cy), image, sourceRect(image, xSrc, ySrc, cxSrc, cySrc));
    }

    // Bit block transfers with a source bitmap draw it; without one they
    // fill with the brush (or black or white).
    void playBlt(TReader& r, bool stretch)
    {
        constexpr uint32_t kPatCopy = 0x00F00021, kBlackness = 0x00000042, kWhiteness = 0x00FF0062;
        r.bytes(16);
        const int32_t x = r.i32(), y = r.i32(), cx = r.i32(), cy = r.i32();
        const uint32_t rop = r.u32();
        const int32_t xSrc = r.i32(), ySrc = r.i32();
        r.bytes(24 + 4 + 4); // source transform, background colour, colour usage
        // Marks where the bitmap offset and size fields start, so bitmap() can re-read them after
        // infoSize has been checked here.
        const size_t bitmapFields = r.position();
        r.u32(); // the bitmap header's offset, read again below
        const uint32_t infoSize = r.u32();
        r.bytes(8);
        // A plain BitBlt has no source extent; the source is taken to be the size of the
        // destination.
        const int32_t cxSrc = stretch ? r.i32() : cx, cySrc = stretch ? r.i32() : cy;
        if (!r.ok())
            return;
        const QRectF dest(x, y, cx, cy);
        // Without a bitmap, the raster operation alone decides the fill; any other operation draws
        // nothing.
        if (infoSize == 0) {
            if (rop == kPatCopy)
                m_canvas.fillWithBrush(dest);
            else if (rop == kBlackness || rop == kWhiteness)
                m_canvas.fillRect(dest, rop == kBlackness ? Qt::black : Qt::white);
            return;
        }
        // Goes back so bitmap() reads the four fields from their start.
        r.seek(bitmapFields);
        const QImage image = bitmap(r, DibAlpha::Ignored);
        if (!image.isNull() && rop == SRCCOPY)
            m_canvas.image(dest, image, sourceRect(image, xSrc, ySrc, cxSrc, cySrc));
    }

    void playAlphaBlend(TReader& r)
    {
        r.bytes(16);
        const int32_t x = r.i32(), y = r.i32(), cx = r.i32(), cy = r.i32();
        const uint32_t blend = r.u32();
        const int32_t xSrc = r.i32(), ySrc = r.i32();
        r.bytes(24 + 4 + 4);
        // The alpha format is the top byte of the blend value; only a source with per-pixel alpha
        // is decoded with premultiplied alpha.
        const bool perPixel = (blend >> 24) & AC_SRC_ALPHA;
        const QImage image = bitmap(r, perPixel ? DibAlpha::Premultiplied : DibAlpha::Ignored);
        // The source extent follows the bitmap fields, so it is read after bitmap().
        const int32_t cxSrc = r.i32(), cySrc = r.i32();
        if (!r.ok() || image.isNull())
            return;
        // The constant alpha is the third byte, so 255 gives opacity 1.0 and 128 about 0.5.
        const double constantAlpha = ((blend >> 16) & 0xFF) / 255.0;
        m_canvas.image(QRectF(x, y, cx, cy), image, sourceRect(image, xSrc, ySrc, cxSrc, cySrc), constantAlpha);
    }

    std::string_view m_bytes;
    TGdiCanvas& m_canvas;
    uint32_t m_handles;
    // Created objects by handle index, kept until deleted or until playback ends.
    std::map<uint32_t, TGdiObject> m_objects;
    // The current record's reader, replaced at each play() call; it starts empty.
    TReader m_record{std::string_view()};
};

// Maps `from` onto `to`: shift to the origin, scale, then shift to `to`. For example, from
// (100,100,200,100) to (0,0,400,400) takes the point (300,200) to (200,100), then to (400,400).
QTransform rectToRect(const QRectF& from, const QRectF& to)
{
    return QTransform::fromTranslate(-from.x(), -from.y()) *
           QTransform::fromScale(to.width() / from.width(), to.height() / from.height()) *
           QTransform::fromTranslate(to.x(), to.y());
}

} // namespace

// Returns false, drawing nothing, when neither the frame nor the bounds gives a positive picture
// or the records do not fit; the report is written only on success.
bool playEnhanced(QPainter& painter, std::string_view bytes, const QRectF& target, TMetafilePlayReport* report)
{
    // The frame counts hundredths of a millimetre, so it is scaled by pixels per millimetre over
    // 100; for example, a frame 21000 wide at 4 pixels per mm is 840 pixels.
    const TEmfHeader header = readEmfHeader(bytes);
    // The frame in device units; the bounds when the frame is empty.
    QRectF picture(header.frame.x() * header.pixelsPerMm.width() / 100,
                   header.frame.y() * header.pixelsPerMm.height() / 100,
                   header.frame.width() * header.pixelsPerMm.width() / 100,
                   header.frame.height() * header.pixelsPerMm.height() / 100);
    // The negated test also catches NaN sizes.
    if (!(picture.width() > 0 && picture.height() > 0))
        picture = header.bounds;
    if (!(picture.width() > 0 && picture.height() > 0) || !emfRecordsFit(bytes))
        return false;
    // The canvas maps device units onto the target through rectToRect, so the picture fills the
    // target.
    TGdiCanvas canvas(painter, rectToRect(picture, target), header.pixelsPerMm, target);
    // The player is a temporary; the canvas restores the painter when it goes out of scope at the
    // return.
    TEmfPlayer(bytes, canvas, header.handles).play();
    if (report)
        *report = canvas.budget().report();
    return true;
}

} // namespace orv::metafile
