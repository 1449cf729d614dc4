// The PDF operations of the control: the export to a file or to bytes and
// the PDF settings of the report.

#include "control/EnginePrivate.h"

#include "viewer/PdfFileExport.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/UiServices.h"

#include <algorithm>

namespace orv {

Variant TReportEngine::SaveToPDF(Variant& cFileName, bool lOpenFile, int32_t nStartPage, int32_t nEndPage)
{
    return runTrapped([&] {
        TPdfFileExport request;
        if (cFileName.isString()) {
            request.fileName = cFileName.toString();
        } else {
            if (d->report->PdfSetup.FileName.empty())
                return Variant(int32_t{-2});
            request.fileName = d->report->PdfSetup.FileName;
        }
        if (!request.fileName.empty())
            request.fileName = outputFileName(request.fileName, ".PDF");
        request.firstPage = nStartPage;
        request.lastPage = nEndPage;
        const std::string used = exportPdfFile(*d->report, *d->ui, request);
        cFileName = Variant(used);
        if (lOpenFile) {
            if (used.empty())
                return Variant(int32_t{-1});
            d->ui->openDocument(used);
        }
        return Variant(int32_t{0});
    });
}

Variant TReportEngine::PDFStream(int32_t nStartPage, int32_t nEndPage)
{
    return runTrapped([&] {
        const std::string bytes =
            buildReportPdf(*d->report, pdfPageRange(d->report->pageCount(), nStartPage, nEndPage), false);
        return Variant(Variant::Bytes(bytes.begin(), bytes.end()));
    });
}

void TReportEngine::PDFSetPermissions(int32_t nAllowPrintingLevel, bool lAllowCopying, bool lAllowChanges,
                                bool lAllowCommenting, bool lAllowFillingFormFields, bool lAllowCopyingAccessibility,
                                bool lAllowDocumentAssembly)
{
    TPDFSetup& setup = d->report->PdfSetup;
    setup.PrintingLevel = std::clamp(nAllowPrintingLevel, 0, 2);
    setup.AllowCopying = lAllowCopying;
    setup.AllowChanges = lAllowChanges;
    setup.AllowCommenting = lAllowCommenting;
    setup.AllowFillingFormFields = lAllowFillingFormFields;
    setup.AllowCopyingAccessibility = lAllowCopyingAccessibility;
    setup.AllowDocumentAssembly = lAllowDocumentAssembly;
}

// The encryption level: 1 RC4 with a 40-bit key (2 is kept as 1), 3 AES
// with a 256-bit key; any level above 0 makes the exports encrypt.
int32_t TReportEngine::get_PDFEncrypt() { return static_cast<int32_t>(d->report->PdfSetup.EncryptMode); }
void TReportEngine::put_PDFEncrypt(int32_t value)
{
    if (value < 0 || value > 3)
        return;
    d->report->PdfSetup.EncryptMode = value == 2 ? 1 : value;
    d->report->PdfSetup.EncryptDocument = value >= 1;
}

// 0: composite fonts only for text the code page cannot carry; 1: for all
// text. Other values are ignored.
int32_t TReportEngine::get_PDFUnicodeText() { return d->report->PdfSetup.UnicodeText; }
void TReportEngine::put_PDFUnicodeText(int32_t value)
{
    if (value == 0 || value == 1)
        d->report->PdfSetup.UnicodeText = value;
}

// Qualities outside 1..100 are ignored.
int32_t TReportEngine::get_PDFJPEGQuality() { return d->report->PdfSetup.JpegQuality; }
void TReportEngine::put_PDFJPEGQuality(int32_t value)
{
    if (value >= 1 && value <= 100)
        d->report->PdfSetup.JpegQuality = value;
}
int32_t TReportEngine::get_PDFBitmapQuality() { return d->report->PdfSetup.BitmapQuality; }
void TReportEngine::put_PDFBitmapQuality(int32_t value)
{
    if (value >= 1 && value <= 100)
        d->report->PdfSetup.BitmapQuality = value;
}

int32_t TReportEngine::get_PDFChartMode() { return d->report->PdfSetup.ChartMode; }
void TReportEngine::put_PDFChartMode(int32_t value)
{
    if (value == 0 || value == 1)
        d->report->PdfSetup.ChartMode = value;
}

// The margin sets both offsets too; the offsets move every object.
float TReportEngine::get_PDFMargin() { return singleOfCurrency(d->report->PdfSetup.Margin); }
void TReportEngine::put_PDFMargin(float value)
{
    runTrapped([&] {
        TPDFSetup& setup = d->report->PdfSetup;
        setup.Margin = setup.XOffset = setup.YOffset = currencyOfSingle(value);
    });
}
float TReportEngine::get_PDFXOffset() { return singleOfCurrency(d->report->PdfSetup.XOffset); }
void TReportEngine::put_PDFXOffset(float value)
{
    runTrapped([&] { d->report->PdfSetup.XOffset = currencyOfSingle(value); });
}
float TReportEngine::get_PDFYOffset() { return singleOfCurrency(d->report->PdfSetup.YOffset); }
void TReportEngine::put_PDFYOffset(float value)
{
    runTrapped([&] { d->report->PdfSetup.YOffset = currencyOfSingle(value); });
}

bool TReportEngine::get_DisplayPDFButton() { return d->displayPdfButton; }
void TReportEngine::put_DisplayPDFButton(bool value)
{
    d->displayPdfButton = value;
    d->view->setControlShown("cmdSaveToPDF", value);
}

// 1, 2, 4 or 8 pages a sheet, for printing and PDF alike.
int32_t TReportEngine::get_PrintPagesPerPage() { return d->printPagesPerPage; }
void TReportEngine::put_PrintPagesPerPage(int32_t value)
{
    if (value != 1 && value != 2 && value != 4 && value != 8)
        return;
    d->printPagesPerPage = value;
    d->report->PrinterSetup.PagesPerSheet = static_cast<uint8_t>(value);
    d->report->PdfPagesPerSheet = static_cast<uint8_t>(value);
}

} // namespace orv
