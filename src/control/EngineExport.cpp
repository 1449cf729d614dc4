// The page-image operations of the control: a page (or a range of pages for
// TIFF) saved as JPEG, bitmap, PNG, TIFF or enhanced metafile, or copied to
// the clipboard.

#include "control/EnginePrivate.h"

#include "export/MetafileExport.h"
#include "export/PageImageExport.h"

namespace orv {

namespace {

// The operations act only on a file name given as non-empty text.
std::optional<std::string> exportFileName(const Variant& cFileName)
{
    // Input that is not a string, or is an empty string, yields no name. Each caller then returns
    // an empty Variant without touching the report.
    if (!cFileName.isString() || cFileName.toString().empty())
        return std::nullopt;
    return cFileName.toString();
}

// Packs the options that JPEG, bitmap and PNG share into one request. The file name is filled in
// later by saveNamedPageImage, and SaveToJPEG sets its JPEG-only fields on the result afterwards.
TPageImageRequest pageImageRequest(int32_t nPageNumber, bool lOpenFile, int32_t nThumbnailSize,
                                   int32_t nBitsPerPixel, bool lGrayScale)
{
    TPageImageRequest request;
    request.pageNumber = nPageNumber;
    request.openFile = lOpenFile;
    request.thumbnail = nThumbnailSize;
    request.options.bitsPerPixel = nBitsPerPixel;
    request.options.grayscale = lGrayScale;
    return request;
}

// Saves one page under the given name; without a name nothing happens and
// the result stays empty.
Variant saveNamedPageImage(const TReport& report, TUiServices& ui, PageImageFormat format, const Variant& cFileName,
                           TPageImageRequest request)
{
    const std::optional<std::string> name = exportFileName(cFileName);
    if (!name)
        return Variant();
    // The request is taken by value, so the name is written only into this copy.
    request.fileName = *name;
    return Variant(savePageImage(report, ui, format, request));
}

} // namespace

// JPEG is always requested at 24 bits per pixel because this call has no bit-depth argument.
// Quality and progressive encoding are set after the shared fields are packed, and the helper
// passes them through unchanged.
Variant TReportEngine::SaveToJPEG(const Variant& cFileName, int32_t nPageNumber, bool lOpenFile, int32_t nThumbnailSize,
                            bool lGrayScale, int32_t nCompressionQuality, bool lProgressiveEncoding)
{
    return runTrapped([&] {
        TPageImageRequest request = pageImageRequest(nPageNumber, lOpenFile, nThumbnailSize, 24, lGrayScale);
        request.options.jpegQuality = nCompressionQuality;
        request.options.progressive = lProgressiveEncoding;
        return saveNamedPageImage(*d->report, *d->ui, PageImageFormat::Jpeg, cFileName, request);
    });
}

// Differs from SaveToPNG only in the format it passes, so both share the same name check and
// request packing.
Variant TReportEngine::SaveToBitmap(const Variant& cFileName, int32_t nPageNumber, bool lOpenFile, int32_t nThumbnailSize,
                              int32_t nBitsPerPixel, bool lGrayScale)
{
    return runTrapped([&] {
        return saveNamedPageImage(*d->report, *d->ui, PageImageFormat::Bitmap, cFileName,
                                  pageImageRequest(nPageNumber, lOpenFile, nThumbnailSize, nBitsPerPixel, lGrayScale));
    });
}

Variant TReportEngine::SaveToPNG(const Variant& cFileName, int32_t nPageNumber, bool lOpenFile, int32_t nThumbnailSize,
                           int32_t nBitsPerPixel, bool lGrayScale)
{
    return runTrapped([&] {
        return saveNamedPageImage(*d->report, *d->ui, PageImageFormat::Png, cFileName,
                                  pageImageRequest(nPageNumber, lOpenFile, nThumbnailSize, nBitsPerPixel, lGrayScale));
    });
}

// Builds its own request instead of using the shared helper, because TIFF covers a start and end
// page rather than one page number. It still returns an empty Variant before any work when the
// name is missing.
Variant TReportEngine::SaveToTIFF(const Variant& cFileName, int32_t nPageNumberStart, int32_t nPageNumberEnd,
                            bool lOpenFile, int32_t nThumbnailSize, int32_t nCompressionType, int32_t nBitsPerPixel,
                            bool lGrayScale)
{
    return runTrapped([&] {
        const std::optional<std::string> name = exportFileName(cFileName);
        if (!name)
            return Variant();
        TTiffRequest request;
        request.fileName = *name;
        request.startPage = nPageNumberStart;
        request.endPage = nPageNumberEnd;
        request.openFile = lOpenFile;
        request.thumbnail = nThumbnailSize;
        request.options.bitsPerPixel = nBitsPerPixel;
        request.options.grayscale = lGrayScale;
        // The caller's compression number is mapped through tiffCompressionOf before it reaches
        // the exporter.
        request.options.tiffCompression = tiffCompressionOf(nCompressionType);
        return Variant(savePagesAsTiff(*d->report, *d->ui, request));
    });
}

// A metafile takes only the page and the open-file flag; no thumbnail, bit depth or grayscale
// option applies.
Variant TReportEngine::SaveToMetafile(const Variant& cFileName, int32_t nPageNumber, bool lOpenFile)
{
    return runTrapped([&] {
        const std::optional<std::string> name = exportFileName(cFileName);
        if (!name)
            return Variant();
        return Variant(savePageMetafile(*d->report, *d->ui, *name, nPageNumber, lOpenFile));
    });
}

Variant TReportEngine::CopyPageToClipboard(int32_t nPageNumber)
{
    return runTrapped([&] {
        copyPageToClipboard(*d->report, nPageNumber);
        // The call always returns an empty Variant, so a caller gets no report of whether the copy
        // succeeded.
        return Variant();
    });
}

// Reads the stored flag rather than asking the view, unlike get_DisplayFindButton.
bool TReportEngine::get_DisplaySaveAsImageButton() { return d->displaySaveAsImageButton; }
void TReportEngine::put_DisplaySaveAsImageButton(bool value)
{
    d->displaySaveAsImageButton = value;
    // The flag is stored before the view is told, so the getter reflects the request even if the
    // view does not show the control.
    d->view->setControlShown("cmdSaveAsImage", value);
}

} // namespace orv
