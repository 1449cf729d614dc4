/*
 * Reads the pages of a multi-page TIFF through a libtiff handle. The constructor opens the file
 * with silent error handlers and a cap on libtiff's single allocations. pageInfo selects a
 * directory and reads its size, resolution and colour layout, and page decodes that directory into
 * an RGBA QImage. page relies on pageInfo having just selected the directory. When the wanted size
 * is smaller than the full one, readSampled reads bands of full rows and copies sampled pixels
 * into the smaller image. A file that failed to open gives 0 pages, and select, pageInfo and page
 * then return false, nullopt or an empty image.
 */
#include "codecs/TiffPages.h"

#include "codecs/ImageLimits.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <limits>
#include <vector>

namespace orv {

namespace {

// Installed as both the error and the warning handler. Returning nonzero tells libtiff the message
// was handled.
int keepQuiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1; // handled: nothing printed
}

// For example, 118.11 pixels per centimetre gives 300 dpi. Any unit other than inch or centimetre
// gives 0, and so does a missing resolution.
double dotsPerInch(float resolution, uint16_t unit)
{
    if (unit == RESUNIT_CENTIMETER)
        return resolution * 2.54;
    return unit == RESUNIT_INCH ? resolution : 0;
}

} // namespace

TTiffFile::TTiffFile(const QString& path)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, keepQuiet, nullptr);
    // A hostile directory may declare arrays or strips of any size; no
    // single buffer of libtiff's may be larger than the biggest picture
    // we decode.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxPicturePixels * 4);
    // A null handle, when the file cannot be opened, is kept and checked by pageCount, select and
    // the destructor.
    m_tiff = TIFFOpenExt(QFile::encodeName(path).constData(), "r", options);
    TIFFOpenOptionsFree(options);
}

TTiffFile::~TTiffFile()
{
    if (m_tiff)
        TIFFClose(m_tiff);
}

int32_t TTiffFile::pageCount() const
{
    return m_tiff ? TIFFNumberOfDirectories(m_tiff) : 0;
}

bool TTiffFile::select(int32_t index)
{
    // The range is checked before TIFFSetDirectory, so a negative index never reaches the unsigned
    // tdir_t.
    return m_tiff && index >= 0 && index < pageCount() && TIFFSetDirectory(m_tiff, static_cast<tdir_t>(index));
}

std::optional<TTiffPageInfo> TTiffFile::pageInfo(int32_t index)
{
    if (!select(index))
        return std::nullopt;
    uint32_t width = 0, height = 0;
    // These starting values remain when a tag is absent: 1 bit, 1 sample, inches and no extra
    // samples.
    uint16_t bits = 1, samples = 1, photometric = 0, unit = RESUNIT_INCH, extraCount = 0;
    uint16_t* extra = nullptr;
    float xres = 0, yres = 0;
    // Width and height are required, and a directory without them has no page info.
    if (!TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // EXTRASAMPLES yields a count and a pointer to libtiff's own array. Only the count is used.
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    TIFFGetField(m_tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(m_tiff, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(m_tiff, TIFFTAG_YRESOLUTION, &yres);

    TTiffPageInfo info;
    // Sizes beyond the int32 range are clamped here, and page's isDecodableSize check then decides
    // on them.
    info.width = static_cast<int32_t>(std::min<uint32_t>(width, std::numeric_limits<int32_t>::max()));
    info.height = static_cast<int32_t>(std::min<uint32_t>(height, std::numeric_limits<int32_t>::max()));
    info.dpiX = dotsPerInch(xres, unit);
    info.dpiY = dotsPerInch(yres, unit);
    info.bitsPerSample = bits;
    info.samplesPerPixel = samples;
    // Palette images and grey images of up to 8 bits are read with a palette.
    const bool indexed = photometric == PHOTOMETRIC_PALETTE || (samples == 1 && photometric <= PHOTOMETRIC_MINISBLACK);
    // For example, an 8-bit grey page reports 256 palette colours and a 4-bit palette page 16. A
    // 16-bit grey page reports 0.
    info.paletteColours = indexed && bits <= 8 ? 1 << bits : 0;
    // Any extra sample counts as alpha, whatever kind it declares.
    info.hasAlpha = extraCount > 0;
    return info;
}

QImage TTiffFile::page(int32_t index, QSize shown)
{
    const std::optional<TTiffPageInfo> info = pageInfo(index);
    // pageInfo also selects the directory that readSampled and TIFFReadRGBAImageOriented then
    // read.
    if (!info || !isDecodableSize(info->width, info->height))
        return {};
    const QSize full(info->width, info->height);
    // libtiff's RGBA pixels are ABGR words; read top row first.
    QImage image(decodedSize(full, shown), QImage::Format_RGBA8888);
    // A null image means the pixel buffer could not be allocated.
    if (image.isNull())
        return {};
    static_assert(sizeof(uint32_t) == 4);
    // A reduced size takes the banded, sampled path. Only a full-size page is read in one call
    // straight into the image's pixels.
    if (image.size() != full)
        return readSampled(image, full) ? image : QImage();
    // The final 1 makes libtiff stop at the first error, and its failure gives an empty image.
    if (!TIFFReadRGBAImageOriented(m_tiff, static_cast<uint32_t>(info->width), static_cast<uint32_t>(info->height),
                                   reinterpret_cast<uint32_t*>(image.bits()), ORIENTATION_TOPLEFT, 1))
        return {};
    return image;
}

bool TTiffFile::readSampled(QImage& image, QSize full)
{
    // TIFFRGBAImageOK and TIFFRGBAImageBegin write a reason into this buffer, and the reason is
    // not passed on.
    char message[1024] = {};
    TIFFRGBAImage reader {};
    if (!TIFFRGBAImageOK(m_tiff, message) || !TIFFRGBAImageBegin(&reader, m_tiff, 1, message))
        return false;
    reader.req_orientation = ORIENTATION_TOPLEFT;
    // Bands of about 4 MB of pixels.
    const auto width = static_cast<uint32_t>(full.width());
    // For example, a 10000-pixel-wide page gets 4194304 / 40000 = 104 rows a band. A page wider
    // than about a million pixels gets 0 from the division and so 1 row.
    const int bandRows = std::max(1, int((4 << 20) / (int64_t(width) * 4)));
    std::vector<uint32_t> band(size_t(width) * size_t(bandRows));
    const TPixelSampler sampler(full, image.size());
    bool complete = true;
    for (int top = 0; complete && top < full.height(); top += bandRows) {
        const int rows = std::min(bandRows, full.height() - top);
        // row_offset picks the band's first row in the full page, and TIFFRGBAImageGet then fills
        // `rows` whole rows into `band`.
        reader.row_offset = top;
        reader.col_offset = 0;
        complete = TIFFRGBAImageGet(&reader, band.data(), width, static_cast<uint32_t>(rows)) != 0;
        for (int y = top; complete && y < top + rows; ++y) {
            const uint32_t* in = band.data() + size_t(y - top) * width;
            // The half-open range of target rows that source row y feeds. It may be empty, in
            // which case the row is skipped.
            const auto [first, last] = sampler.targetRows(y);
            for (int target = first; target < last; ++target) {
                auto* out = reinterpret_cast<uint32_t*>(image.scanLine(target));
                // For each target column, the source column whose pixel it copies.
                const std::vector<int>& columns = sampler.sourceColumns();
                for (size_t x = 0; x < columns.size(); ++x)
                    out[x] = in[columns[x]];
            }
        }
    }
    // Runs whether or not every band was read, so the reader's buffers are always released.
    TIFFRGBAImageEnd(&reader);
    return complete;
}

} // namespace orv
