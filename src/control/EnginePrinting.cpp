// The printer and print-job operations of the control: which printer is
// current, its metrics and paper forms, the print settings, and PrintReport.

#include "control/EnginePrivate.h"

#include "printing/PrintJob.h"
#include "printing/PrintConfirmDialog.h"
#include "printing/PrintOptionsDialog.h"
#include "printing/PrintProgressWindow.h"
#include "printing/PrinterForms.h"
#include "viewer/PrintDialogWords.h"

#include <algorithm>
#include <memory>

namespace orv {

TCurrentPrinter& TReportEngine::Private::currentPrinter()
{
    if (!knownPrinter) {
        knownPrinter.emplace();
        // The count of the printer list the current printer has just read.
        printers.Count = knownPrinter->count();
        if (knownPrinter->index() >= 0) {
            readPrinterMetrics(*report, knownPrinter->caps());
            report->PrinterSetup.PrinterIndex = static_cast<int16_t>(knownPrinter->index());
        }
    }
    return *knownPrinter;
}

void TReportEngine::selectPrinter(int32_t index)
{
    d->currentPrinter().select(index);
    readPrinterMetrics(*d->report, d->currentPrinter().caps());
    if (d->report->ShowPrinterMargins)
        d->report->contentChanged();
    d->report->PrinterSetup.PrinterIndex = static_cast<int16_t>(d->currentPrinter().index());
    refreshPrinterList();
}

void TReportEngine::SetPrinterTo(const Variant& PrinterID)
{
    runTrapped([&] {
        if (PrinterID.isString()) {
            const int32_t found = d->currentPrinter().find(PrinterID.toString());
            if (found >= 0)
                selectPrinter(found);
        } else if (PrinterID.type() == VarType::I4) {
            put_PrinterID(PrinterID.toInt32());
        }
    });
}

int32_t TReportEngine::get_PrinterID() { return d->currentPrinter().index() + 1; }

void TReportEngine::put_PrinterID(int32_t value)
{
    runTrapped([&] {
        if (value == -1)
            selectPrinter(-1);
        else if (value >= 1 && value <= d->currentPrinter().count())
            selectPrinter(value - 1);
    });
}

int32_t TReportEngine::get_CurrentPrinter() { return get_PrinterID(); }
std::string TReportEngine::get_PrinterName() { return d->currentPrinter().name(); }
Variant TReportEngine::get_PrinterPort() { return Variant(); }
int32_t TReportEngine::get_PrinterCount()
{
    d->currentPrinter();
    return d->printers.Count;
}

// Bin names, quality and colour belong to the print settings and the pages;
// these printer properties are accepted and ignored.
Variant TReportEngine::get_PrinterBinName() { return Variant(); }
void TReportEngine::put_PrinterBinName(const Variant&) {}
void TReportEngine::put_PrinterPrintQuality(int32_t) {}
void TReportEngine::put_PrinterColor(int32_t) {}

int32_t TReportEngine::get_PrinterPaperCount()
{
    return runTrapped([&] { return d->currentPrinter().caps().value_or(TPrinterCaps{}).paperCount; });
}

int32_t TReportEngine::get_PrinterBinCount()
{
    return runTrapped([&] { return d->currentPrinter().caps().value_or(TPrinterCaps{}).binCount; });
}

int32_t TReportEngine::get_PrinterPhysicalOffsetX() { return d->report->PrinterOffsetXPixels; }
int32_t TReportEngine::get_PrinterPhysicalOffsetY() { return d->report->PrinterOffsetYPixels; }

// The current printer's default settings: its resolution as print quality
// and vertical resolution, colour mode 2 for a colour printer and 1 for a
// monochrome one, and no collation, which a printer leaves to the job.
int32_t TReportEngine::get_PrinterYResolution()
{
    return runTrapped([&] { return d->currentPrinter().caps().value_or(TPrinterCaps{}).dpiY; });
}

int32_t TReportEngine::get_PrinterPrintQuality()
{
    return runTrapped([&] { return d->currentPrinter().caps().value_or(TPrinterCaps{}).dpiX; });
}

int32_t TReportEngine::get_PrinterColor()
{
    return runTrapped([&] {
        const std::optional<TPrinterCaps> caps = d->currentPrinter().caps();
        return caps ? (caps->colour ? 2 : 1) : 0;
    });
}

int32_t TReportEngine::get_PrinterScale() { return d->report->PrinterScale; }

void TReportEngine::put_PrinterScale(int32_t value)
{
    if (value >= 2 && value <= 399)
        d->report->PrinterScale = value;
}

Variant TReportEngine::PrinterAddForm(const Variant& cFormName, Currency nFormWidth, Currency nFormHeight,
                                Currency nLeftMargin, Currency nTopMargin, Currency nRightMargin,
                                Currency nBottomMargin, const Variant& cPrinterName)
{
    return runTrapped([&] {
        d->lastError = 0;
        TPaperForm form;
        form.name = cFormName.toString();
        form.width = formLength(nFormWidth);
        form.height = formLength(nFormHeight);
        form.left = formLength(nLeftMargin);
        form.top = formLength(nTopMargin);
        form.right = formLength(Currency{nFormWidth.scaled - nRightMargin.scaled});
        form.bottom = formLength(Currency{nFormHeight.scaled - nBottomMargin.scaled});
        const std::string printer = cPrinterName.isString() ? cPrinterName.toString() : d->currentPrinter().name();
        d->lastError = addPrinterForm(printer, form);
        return Variant(d->lastError == 0);
    });
}

Variant TReportEngine::PrinterDeleteForm(const Variant& cFormName, const Variant& cPrinterName)
{
    return runTrapped([&] {
        d->lastError = 0;
        const std::string printer = cPrinterName.isString() ? cPrinterName.toString() : d->currentPrinter().name();
        d->lastError = deletePrinterForm(printer, cFormName.toString());
        return Variant(d->lastError == 0);
    });
}

// Runs a job on the given printer and pages with the other print settings
// as they are; the page range, prompting and duplex settings are restored
// afterwards, while the printer, page type and output file stay for later
// jobs.
Variant TReportEngine::PrintReport(const Variant& PrinterID, int32_t nStartPage, int32_t nEndPage, int32_t nPageType,
                             const Variant& cFileName, bool)
{
    return runTrapped([&] {
        TPrinterSetup& setup = d->report->PrinterSetup;
        const TPrinterSetup remembered = setup;
        const int32_t pageCount = d->report->pageCount();
        bool forceDialog = false;
        if (PrinterID.isString()) {
            const int32_t found = d->currentPrinter().find(PrinterID.toString());
            if (found >= 0)
                setup.PrinterIndex = static_cast<int16_t>(found);
        } else if (PrinterID.isNumeric()) {
            const int32_t number = PrinterID.toInt32();
            if (number == -1)
                selectPrinter(-1);
            else if (number < -1 || number == 0 || number > d->currentPrinter().count())
                forceDialog = true;
            else if (PrinterID.type() == VarType::I4)
                setup.PrinterIndex = static_cast<int16_t>(number - 1);
        }
        setup.StartPage = std::min(std::max(nStartPage, 1), pageCount);
        setup.EndPage = std::max(std::min(nEndPage == 0 ? pageCount : nEndPage, pageCount), 1);
        if (nPageType >= 0 && nPageType <= 2)
            setup.PageType = static_cast<uint8_t>(nPageType);
        setup.FileName = cFileName.isString() ? cFileName.toString() : std::string();

        struct TRestore {
            TPrinterSetup& setup;
            const TPrinterSetup& remembered;
            ~TRestore()
            {
                setup.PromptForPrint = remembered.PromptForPrint;
                setup.Duplex = remembered.Duplex;
                setup.StartPage = remembered.StartPage;
                setup.EndPage = remembered.EndPage;
            }
        } restore{setup, remembered};
        return Variant(printWithCurrentSettings(setup.PromptForPrint || forceDialog));
    });
}

// With the prompt, the real print dialog and progress window appear over
// the host's window; a host that answers dialogs itself confirms the job in
// a message box instead.
int32_t TReportEngine::printWithCurrentSettings(bool prompt)
{
    std::unique_ptr<IPrintDialog> dialog;
    std::unique_ptr<IPrintJobProgress> progress;
    if (prompt && d->realDialogs) {
        dialog = std::make_unique<TPrintOptionsDialog>(*d->report, *d->ui, dialogParent(),
                                                       printDialogTexts(d->interfaceTexts));
        progress = std::make_unique<TPrintProgressWindow>(*d->ui, dialogParent());
    } else if (prompt) {
        dialog = std::make_unique<TPrintConfirmDialog>(*d->ui);
    }
    TPrintJobContext context{d->currentPrinter(), *d->ui, dialog.get(), progress.get(),
                             std::max(d->report->viewPageNumber(), 1)};
    const int32_t printed = runPrintJob(*d->report, context);
    // Without a printer the dialog offers the report as a PDF file: the
    // viewer's own export, its options and file dialogs, writes it.
    if (context.pdfFileChosen)
        saveToPdfFromViewer();
    return printed;
}

bool TReportEngine::get_DisplayPrinterList() { return d->displayPrinterList; }
void TReportEngine::put_DisplayPrinterList(bool value)
{
    d->displayPrinterList = value;
    d->view->setControlShown("cboPrinters", value);
}

// --- print settings

int32_t TReportEngine::get_PrintStartPage() { return d->report->PrinterSetup.StartPage; }

void TReportEngine::put_PrintStartPage(int32_t value)
{
    if (value >= 0)
        d->report->PrinterSetup.StartPage = value;
}

int32_t TReportEngine::get_PrintEndPage() { return d->report->PrinterSetup.EndPage; }

void TReportEngine::put_PrintEndPage(int32_t value)
{
    if (value >= 0)
        d->report->PrinterSetup.EndPage = value;
}

int32_t TReportEngine::get_PrintCopies() { return d->report->PrinterSetup.Copies; }

void TReportEngine::put_PrintCopies(int32_t value)
{
    if (value >= 1)
        d->report->PrinterSetup.Copies = value;
}

float TReportEngine::get_nXPrintOffset() { return singleOfCurrency(d->report->PrintOffsetX); }
void TReportEngine::put_nXPrintOffset(float value)
{
    runTrapped([&] { d->report->PrintOffsetX = currencyOfSingle(value); });
}
float TReportEngine::get_nYPrintOffset() { return singleOfCurrency(d->report->PrintOffsetY); }
void TReportEngine::put_nYPrintOffset(float value)
{
    runTrapped([&] { d->report->PrintOffsetY = currencyOfSingle(value); });
}

// A percentage the host may keep with the report; printing scales by
// PrinterScale instead.
int32_t TReportEngine::get_nPrintScale() { return d->storedPrintScale; }

void TReportEngine::put_nPrintScale(int32_t value)
{
    if (value >= 1 && value <= 1000)
        d->storedPrintScale = value;
}

bool TReportEngine::get_DisplayPrintButton() { return d->displayPrintButton; }
void TReportEngine::put_DisplayPrintButton(bool value)
{
    d->displayPrintButton = value;
    d->view->setControlShown("cmdPrintReport", value);
}

} // namespace orv
