// What the viewer's buttons and page menu start: the PDF options dialog and
// export, the Save As Image dialog, the e-mail editors and the print job.

#include "control/EnginePrivate.h"

#include "platform/UiServices.h"
#include "viewer/EmailFromViewer.h"
#include "viewer/PdfOptionsDialog.h"
#include "viewer/PdfProgressWindow.h"
#include "viewer/PdfToolbarExport.h"
#include "viewer/SaveAsImageDialog.h"

#include <exception>
#include <memory>

namespace orv {

namespace {

// Runs a viewer action; what fails is told to the user, who started it.
template <typename Action>
void tellingFailures(TUiServices& ui, Action&& action)
{
    try {
        action();
    } catch (const std::exception& failure) {
        ui.showMessage("Error", failure.what(), TUiServices::Icon::Error, TUiServices::Buttons::Ok);
    }
}

} // namespace

void TReportEngine::saveToPdfFromViewer()
{
    tellingFailures(*d->ui, [this] {
        if (d->realDialogs) {
            TPdfOptionsDialog dialog(*d->report, d->interfaceTexts, *d->ui, d->report->viewPageNumber(), dialogParent());
            TPdfProgressWindow progress(*d->ui, dialogParent());
            runPdfToolbarExport(*d->report, *d->ui, dialog, &progress);
        } else {
            TPdfSaveConfirmation confirmation(*d->report, *d->ui);
            runPdfToolbarExport(*d->report, *d->ui, confirmation, nullptr);
        }
    });
}

void TReportEngine::saveAsImageFromViewer()
{
    tellingFailures(*d->ui, [this] {
        if (d->realDialogs) {
            TSaveAsImageDialog dialog(*d->report, d->interfaceTexts, *d->ui, dialogParent());
            dialog.exec();
        } else {
            saveAsImageWithoutDialog(*d->report, *d->ui);
        }
    });
}

void TReportEngine::emailFromViewer()
{
    tellingFailures(*d->ui, [this] {
        emailReportFromViewer(*d->report, d->interfaceTexts, *d->ui, dialogParent(), d->realDialogs);
    });
}

// The print settings as they are, the print dialog first when asked for.
void TReportEngine::printFromViewer()
{
    tellingFailures(*d->ui, [this] { printWithCurrentSettings(d->report->PrinterSetup.PromptForPrint); });
}

} // namespace orv
