/*
 * Saves a range of report pages as image files, optionally placing several pages on each sheet
 * through TSheetLayout. saveImageSet walks the range one sheet at a time. For each sheet, a
 * TSheetPicture sizes it from its first page and draws its pages into their cells, either onto a
 * white raster or as a recorded EMF. Sheets go to numbered files, or into one file when there is a
 * single sheet or a multi-page TIFF was asked for. A progress object can stop the walk between
 * sheets, and deleteImageFiles removes the files listed in a result.
 */
#include "export/PageImageSet.h"

#include "document/Report.h"
#include "export/PageImageExport.h"
#include "metafile/EmfWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "render/PageRenderer.h"
#include "render/SheetLayout.h"

#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace orv {

namespace {

// Pixels per inch at scale 1, the same as a page drawing at scale 1.
constexpr double kExportDpi = 96;

// The sheet that starts with report page `first`: its size in pixels at
// `scale`, and how to draw its pages (up to `last`) into it.
class TSheetPicture {
public:
    // m_last is clamped so a sheet never draws more pages than it has cells: first 5, four cells
    // and last 20 give pages 5 to 8.
    TSheetPicture(const TReport& report, int32_t first, int32_t last, const TSheetLayout& layout, double scale)
        : m_report(report), m_first(first), m_last(std::min(last, first + layout.cells() - 1)), m_layout(layout),
          m_scale(scale)
    {
        // The whole sheet is sized from its first page only, even when later pages on it differ.
        m_size = imageSetSheetSize(report, first, layout.pagesPerSheet, scale);
    }

    QSize size() const { return m_size; }

    void paint(QPainter& painter) const
    {
        // The sheet's pixel size is passed to cellOrigin, so the cell origins come back in pixels.
        const TSheetSize sheet{static_cast<double>(m_size.width()), static_cast<double>(m_size.height())};
        for (int32_t page = m_first; page <= m_last; ++page) {
            const TPageDrawing picture(m_report, page, m_scale);
            // Cells are numbered from 1 within the sheet, so the sheet's first page goes to cell
            // 1.
            const TCellOrigin origin = m_layout.cellOrigin(page - m_first + 1, sheet);
            // Saving and restoring keeps one page's translate and scale from adding to the next
            // page's.
            painter.save();
            painter.translate(origin.x, origin.y);
            // The layout's scale shrinks a page, already drawn at m_scale, to fit its cell.
            painter.scale(m_layout.scale(), m_layout.scale());
            picture.play(painter);
            painter.restore();
        }
    }

    QImage image() const
    {
        // The first page number is used only in the error message if the image cannot be made.
        QImage image = whitePaperImage(m_size, m_first);
        QPainter painter(&image);
        paint(painter);
        return image;
    }

    QByteArray metafile() const
    {
        // The same paint calls are recorded as vector commands at 96 dpi; an empty recording means
        // it failed.
        const QByteArray emf = recordEmf(m_size, kExportDpi, [this](QPainter& painter) { paint(painter); });
        if (emf.isEmpty())
            throw std::runtime_error("Cannot make a metafile of page " + std::to_string(m_first));
        return emf;
    }

private:
    const TReport& m_report;
    int32_t m_first;
    int32_t m_last;
    TSheetLayout m_layout;
    double m_scale;
    QSize m_size;
};

// TIFF here is a single-sheet file written by its own TTiffWriter. Multi-page TIFF output goes
// through saveImageSet's shared writer and never reaches this function.
void writeSheet(const TSheetPicture& sheet, ImageFileType type, const std::string& path,
                const TRasterOptions& options)
{
    switch (type) {
    case ImageFileType::Bmp:
        writeBmp(sheet.image(), path, options);
        break;
    case ImageFileType::Emf: {
        const QByteArray emf = sheet.metafile();
        // The EMF bytes are written atomically, as the raster writers' outputs are.
        writeFileAtomically(path, std::string_view(emf.constData(), static_cast<size_t>(emf.size())));
        break;
    }
    case ImageFileType::Gif:
        writeGif(sheet.image(), path, options);
        break;
    case ImageFileType::Jpeg:
        writeJpeg(sheet.image(), path, options);
        break;
    case ImageFileType::Png:
        writePng(sheet.image(), path, options);
        break;
    case ImageFileType::Tiff: {
        TTiffWriter writer(path, options);
        writer.addPage(sheet.image());
        writer.finish();
        break;
    }
    }
}

} // namespace

QSize imageSetSheetSize(const TReport& report, int32_t firstPage, int32_t pagesPerSheet, double scale)
{
    const TPageObject& page = report.page(firstPage);
    const TSheetSize sheet = TSheetLayout{pagesPerSheet}.sheetSize(page.Width, page.Height);
    return QSize(static_cast<int>(sheet.width * kExportDpi * scale), static_cast<int>(sheet.height * kExportDpi * scale));
}

const char* imageFileExtension(ImageFileType type)
{
    switch (type) {
    case ImageFileType::Bmp:
        return ".BMP";
    case ImageFileType::Emf:
        return ".EMF";
    case ImageFileType::Gif:
        return ".GIF";
    case ImageFileType::Jpeg:
        return ".JPG";
    case ImageFileType::Png:
        return ".PNG";
    case ImageFileType::Tiff:
        break;
    }
    return ".TIF";
}

std::string numberedFileName(const std::string& fileName, int32_t pageNumber, int32_t pageCount)
{
    int digits = 2;
    // Digits grow with the report's page count, from 2 up to at most 6. For 1500 pages the limits
    // 100 and 1000 are passed, giving 4 digits, so page 7 becomes "-0007".
    for (int64_t limit = 100; pageCount >= limit && digits < 6; limit *= 10)
        ++digits;
    char number[16];
    std::snprintf(number, sizeof number, "-%0*d", digits, pageNumber);
    // The extension is whatever follows the stem that withExtension leaves, and the number goes
    // between them.
    const std::string stem = withExtension(fileName, "");
    const std::string extension = fileName.substr(stem.size());
    return stem + number + extension;
}

TImageSetResult saveImageSet(const TReport& report, const TImageSetRequest& request, IImageSetProgress* progress)
{
    const TSheetLayout layout{request.pagesPerSheet};
    const int32_t perSheet = layout.cells();
    // Sheet count from the range: pages 1 to 10 with four per sheet give 9 / 4 + 1 = 3.
    const int32_t sheets = (request.lastPage - request.firstPage) / perSheet + 1;
    const std::string path = outputFileName(request.fileName, imageFileExtension(request.type));
    const bool oneFile = sheets == 1 || (request.type == ImageFileType::Tiff && request.multiPageTiff);

    TImageSetResult result;
    std::optional<TTiffWriter> tiff;
    // The shared TIFF writer exists only for several sheets in one file; a single sheet goes
    // through writeSheet like the other types.
    if (sheets > 1 && oneFile)
        tiff.emplace(path, request.options);
    int32_t done = 0;
    const TReport::TPageWalk walk(report);
    for (int32_t first = request.firstPage; first <= request.lastPage; first += perSheet) {
        // Stopping is checked only after at least one sheet, so the first sheet is always saved.
        // Files already written stay and are listed in the result.
        if (done > 0 && progress && progress->stopRequested()) {
            result.stopped = true;
            break;
        }
        const TSheetPicture sheet(report, first, request.lastPage, layout, request.scale);
        if (tiff) {
            tiff->addPage(sheet.image());
        } else {
            // Each file is numbered by its sheet's first report page, padded to the report's page
            // count, not the range's.
            const std::string file = oneFile ? path : numberedFileName(path, first, report.pageCount());
            writeSheet(sheet, request.type, file, request.options);
            // Each file is recorded as soon as it is written, so a later throw or stop leaves a
            // list deleteImageFiles can act on.
            result.files.push_back(file);
        }
        ++done;
        if (progress)
            progress->sheetSaved(done, sheets);
    }
    if (tiff) {
        // After a stop, the TIFF is still finished with the sheets added so far, and it is listed
        // only once it is committed.
        tiff->finish();
        result.files.push_back(path);
    }
    return result;
}

void deleteImageFiles(const TImageSetResult& result)
{
    for (const std::string& file : result.files) {
        std::error_code ignored;
        // Errors are ignored, so one missing or locked file does not stop the remaining deletions.
        std::filesystem::remove(file, ignored);
    }
}

} // namespace orv
