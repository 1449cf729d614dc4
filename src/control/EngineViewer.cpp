// The preview's operations of the control: zoom, display settings, toolbar
// switches and host buttons, and the work and events behind the preview's
// own buttons, menus, mouse and keys.

#include "control/EnginePrivate.h"

#include "control/EngineError.h"
#include "document/GraphicObjects.h"
#include "platform/ClipboardPicture.h"
#include "platform/Colours.h"
#include "platform/UiServices.h"
#include "viewer/InterfaceTexts.h"

#include <algorithm>

namespace orv {

namespace {

// A plain cast: every int32_t value is accepted as a Colour with no range check.
Colour colourValue(int32_t value) { return static_cast<Colour>(value); }

// Optional text arguments: missing or empty reads as empty.
QString optionalText(const Variant& value)
{
    return value.isMissing() || value.isEmpty() ? QString() : QString::fromStdString(value.toString());
}

} // namespace

// Passes every printer name of the current printer source along with its index, so the view can
// show which one is chosen.
void TReportEngine::refreshPrinterList()
{
    std::vector<std::string> names;
    for (const TInstalledPrinter& printer : d->currentPrinter().printers())
        names.push_back(printer.name);
    d->view->setPrinters(names, d->currentPrinter().index());
}

template <class Body>
void TReportEngine::runFromViewer(Body&& body)
{
    try {
        // Only EngineError is caught and shown in an error message box; any other exception leaves
        // this function.
        runTrapped(body);
    } catch (const EngineError& failure) {
        d->ui->showMessage("Orv Report Engine", failure.what(), TUiServices::Icon::Error, TUiServices::Buttons::Ok);
    }
}

// --- zoom ---------------------------------------------------------------------------------

int32_t TReportEngine::get_Scale() { return d->view->zoomPercent(); }
// Scale and nCurrentScale both read the view's zoom percentage; only Scale can change it.
void TReportEngine::put_Scale(int32_t value) { d->view->setScale(value); }
int32_t TReportEngine::get_nCurrentScale() { return d->view->zoomPercent(); }
void TReportEngine::put_nCurrentScale(int32_t) {}
int32_t TReportEngine::get_nZoomScale() { return d->view->zoomStep(); }
void TReportEngine::put_nZoomScale(int32_t value) { d->view->setZoomStep(value); }
// Zoom moves by the current zoom step each way: with a step of 25, ZoomIn calls zoomBy(25) and
// ZoomOut zoomBy(-25).
void TReportEngine::ZoomIn() { d->view->zoomBy(d->view->zoomStep()); }
void TReportEngine::ZoomOut() { d->view->zoomBy(-d->view->zoomStep()); }

// --- what the page area shows ---------------------------------------------------------------

float TReportEngine::get_nXOffset() { return d->xOffset; }

void TReportEngine::put_nXOffset(float value)
{
    // The offset is kept as given in d for the getter and converted from inches to Currency for
    // the report, which then repaints.
    d->xOffset = value;
    d->report->PreviewOffsetX = Currency::fromInches(value);
    d->report->contentChanged();
}

float TReportEngine::get_nYOffset() { return d->yOffset; }

void TReportEngine::put_nYOffset(float value)
{
    d->yOffset = value;
    d->report->PreviewOffsetY = Currency::fromInches(value);
    d->report->contentChanged();
}

// The background colour lives in the view as a QColor and is converted from and to the integer
// form on each call, unlike paper and grid colours, which the report stores.
int32_t TReportEngine::get_nBackgroundColor() { return bgrOf(d->view->backgroundColor()); }
void TReportEngine::put_nBackgroundColor(int32_t value) { d->view->setBackgroundColor(qColorOf(value)); }
int32_t TReportEngine::get_nPaperColor() { return static_cast<int32_t>(d->report->PaperColor); }

void TReportEngine::put_nPaperColor(int32_t value)
{
    d->report->PaperColor = colourValue(value);
    d->report->contentChanged();
}

bool TReportEngine::get_DisplayGrid() { return d->report->ShowGrid; }

void TReportEngine::put_DisplayGrid(bool value)
{
    d->report->ShowGrid = value;
    // The grid button's pressed state follows the property so toolbar and page agree.
    d->view->setGridButtonPressed(value);
    d->report->contentChanged();
}

int32_t TReportEngine::get_nGridColor() { return static_cast<int32_t>(d->report->GridColor); }

void TReportEngine::put_nGridColor(int32_t value)
{
    d->report->GridColor = colourValue(value);
    d->report->contentChanged();
}

int32_t TReportEngine::get_DisplayPagesPerPage() { return d->report->ViewPagesPerSheet; }

// Stored only: the page shows the new scale at its next paint.
void TReportEngine::put_DisplayPagesPerPage(int32_t value)
{
    // Values other than 1, 2, 4 or 8, such as 3 or 0, are ignored and the old count stays.
    if (value == 1 || value == 2 || value == 4 || value == 8)
        d->report->ViewPagesPerSheet = static_cast<uint8_t>(value);
}

bool TReportEngine::get_DisplayPageBorder() { return d->report->ShowPageBorder; }

void TReportEngine::put_DisplayPageBorder(bool value)
{
    d->report->ShowPageBorder = value;
    d->report->contentChanged();
}

int32_t TReportEngine::get_DisplayPageBorderSize() { return d->report->PageBorderSize; }

void TReportEngine::put_DisplayPageBorderSize(int32_t value)
{
    // Values are clamped into a byte: 300 stores 255 and -5 stores 0; the view is then laid out
    // again rather than only repainted.
    d->report->PageBorderSize = static_cast<uint8_t>(std::clamp(value, 0, 255));
    d->view->relayout();
}

int32_t TReportEngine::get_DisplayPaperStyle() { return d->report->PaperStyle; }

void TReportEngine::put_DisplayPaperStyle(int32_t value)
{
    // Negative styles are ignored; there is no upper bound here.
    if (value < 0)
        return;
    d->report->PaperStyle = value;
    d->report->contentChanged();
}

bool TReportEngine::get_DisplayPrinterMargins() { return d->report->ShowPrinterMargins; }

void TReportEngine::put_DisplayPrinterMargins(bool value)
{
    runTrapped([&] {
        // The printer's metrics are read from the current printer before the flag is set, so the
        // margins drawn belong to that printer; a failure while reading leaves the flag unchanged.
        readPrinterMetrics(*d->report, d->currentPrinter().caps());
        d->report->ShowPrinterMargins = value;
        d->view->relayout();
        d->report->contentChanged();
    });
}

int32_t TReportEngine::get_DisplayUnitOfMeasure() { return static_cast<int32_t>(d->view->unitOfMeasure()); }
void TReportEngine::put_DisplayUnitOfMeasure(int32_t value) { d->view->setUnitOfMeasure(value); }

// --- toolbar and menus --------------------------------------------------------------------

bool TReportEngine::get_DisplayToolbar() { return d->view->toolbarShown(); }
void TReportEngine::put_DisplayToolbar(bool value) { d->view->setToolbarShown(value); }
int32_t TReportEngine::get_DisplayToolbarStyle() { return d->view->toolbarStyle(); }
void TReportEngine::put_DisplayToolbarStyle(int32_t value) { d->view->setToolbarStyle(value); }
bool TReportEngine::get_DisplayStatusBar() { return d->view->statusBarShown(); }
// The status bar can be read but not switched; writes are dropped.
void TReportEngine::put_DisplayStatusBar(bool) {}

bool TReportEngine::get_DisplayZoomButtons() { return d->view->controlShown("cmdZoomIn"); }

void TReportEngine::put_DisplayZoomButtons(bool value)
{
    // Both zoom buttons switch together, and the getter reads only cmdZoomIn.
    d->view->setControlShown("cmdZoomIn", value);
    d->view->setControlShown("cmdZoomOut", value);
}

bool TReportEngine::get_DisplayPageScale() { return d->view->controlShown("txtScale"); }

void TReportEngine::put_DisplayPageScale(bool value)
{
    // The scale box and the zoom preview button switch together; the getter reads only txtScale.
    d->view->setControlShown("txtScale", value);
    d->view->setControlShown("cmdZoomPreview", value);
}

// Defines a getter and setter that show or hide one named toolbar control.
#define ORV_TOOLBAR_SWITCH(Name, Control)                                          \
    bool TReportEngine::get_##Name() { return d->view->controlShown(Control); }       \
    void TReportEngine::put_##Name(bool value) { d->view->setControlShown(Control, value); }

ORV_TOOLBAR_SWITCH(DisplayActualSizeButton, "cmdActualSize")
ORV_TOOLBAR_SWITCH(DisplayFitToWidthButton, "cmdFitToWidth")
ORV_TOOLBAR_SWITCH(DisplayFitInWindowButton, "cmdFitInWindow")
ORV_TOOLBAR_SWITCH(DisplayGridButton, "cmdGrid")
ORV_TOOLBAR_SWITCH(DisplayPageSize, "txtPageSize")
ORV_TOOLBAR_SWITCH(DisplayNewPageButton, "cmdNewPage")
ORV_TOOLBAR_SWITCH(DisplayDeletePageButton, "cmdDeletePage")
ORV_TOOLBAR_SWITCH(DisplayPageScroller, "PagePosScrollbar")

#undef ORV_TOOLBAR_SWITCH

int32_t TReportEngine::get_DisplaySidePanel() { return d->view->sidePanel(); }

void TReportEngine::put_DisplaySidePanel(int32_t value)
{
    // Only side panel values 0 to 2 are taken; others are ignored.
    if (value >= 0 && value <= 2)
        d->view->setSidePanel(value);
}

int32_t TReportEngine::get_DisplayPageMode() { return d->view->pageMode(); }

void TReportEngine::put_DisplayPageMode(int32_t value)
{
    if (value < 0 || value > 2)
        return;
    // Set only for an accepted mode, so openAsDocument then leaves the host's choice in place.
    d->pageModeChosen = true;
    d->view->setPageMode(value);
}

void TReportEngine::openAsDocument()
{
    // Page mode 1 is applied only when the host has not set a valid mode through DisplayPageMode.
    if (!d->pageModeChosen)
        d->view->setPageMode(1);
}

bool TReportEngine::get_DisplayHelpButton() { return d->helpButtonWanted; }

void TReportEngine::put_DisplayHelpButton(bool value)
{
    d->helpButtonWanted = value;
    // Either setting may come first: the help button is shown once both the wish for it and a help
    // file exist.
    showHelpButton();
}

std::string TReportEngine::get_HelpFile() { return d->helpFile; }

void TReportEngine::put_HelpFile(const std::string& value)
{
    d->helpFile = value;
    showHelpButton();
}

// A help button with nothing to open would do nothing when clicked.
void TReportEngine::showHelpButton()
{
    d->view->setControlShown("cmdHelp", d->helpButtonWanted && !d->helpFile.empty());
}

bool TReportEngine::get_DisplayPageNavigation() { return d->view->controlShown("cmdFirstPage"); }
// The getter reads the first-page button alone, while the setter switches navigation through
// setNavigationShown.
void TReportEngine::put_DisplayPageNavigation(bool value) { d->view->setNavigationShown(value); }

void TReportEngine::AddToolbarButton(const Variant& cName, const Variant& cBitmapFileName, const Variant& cHint,
                               int32_t nPosition)
{
    runTrapped([&] {
        // Positions below 1 become 1, so 0 or -3 place the button as 1; an omitted or empty bitmap
        // or hint is passed as an empty QString.
        d->view->addToolbarButton(QString::fromStdString(cName.toString()), optionalText(cBitmapFileName),
                                    optionalText(cHint), std::max(nPosition, 1));
    });
}

// --- the preview's buttons and menus ------------------------------------------------------

void TReportEngine::saveToPdf() { saveToPdfFromViewer(); }
// The toolbar's save, print and e-mail actions route to the FromViewer methods, which report
// failures in their own message box.
void TReportEngine::saveAsImage() { saveAsImageFromViewer(); }
void TReportEngine::printReport() { printFromViewer(); }

void TReportEngine::emailReport() { emailFromViewer(); }

void TReportEngine::addDocument()
{
    runFromViewer([&] {
        const std::optional<std::string> chosen =
            d->ui->openFileName("Add Document", "Documents (*.doc *.docx *.odt *.rtf);;All files (*)", "");
        // A cancelled dialog gives no file and nothing is added; a chosen one is added under the
        // name Document.
        if (chosen)
            AddWordDocument(Variant(std::string("Document")), Variant(*chosen));
    });
}

void TReportEngine::newPage()
{
    // Always passes the same fixed arguments to NewPage; failures are shown to the user by
    // runFromViewer.
    runFromViewer([&] { NewPage(8.5f, 11.0f); });
}

void TReportEngine::deletePage()
{
    runFromViewer([&] {
        const TInterfaceTexts& texts = d->interfaceTexts;
        // The question's placeholders are filled in order with the viewed page's number and then
        // the page count.
        const QString question = texts.text(TextSlot::strDeletePageQuestion)
                                     .arg(d->report->viewPageNumber())
                                     .arg(d->report->pageCount());
        // The page is deleted only when the user answers Yes.
        if (d->ui->showMessage(texts.text(TextSlot::strDeletePage).toStdString(), question.toStdString(),
                               TUiServices::Icon::Question, TUiServices::Buttons::YesNo)
            == TUiServices::Answer::Yes)
            DeletePage();
    });
}

void TReportEngine::showHelp()
{
    runFromViewer([&] {
        // With no help file set nothing opens.
        if (!d->helpFile.empty())
            d->ui->openDocument(d->helpFile);
    });
}

void TReportEngine::copyViewPage()
{
    // Copies the page the viewer is showing, by its number.
    runFromViewer([&] { CopyPageToClipboard(d->report->viewPageNumber()); });
}

void TReportEngine::showAbout() { AboutBox(); }

void TReportEngine::choosePrinter(int32_t index)
{
    // Failures while choosing a printer come back to the user as a message, not to the caller.
    runFromViewer([&] { selectPrinter(index); });
}

void TReportEngine::placeClipboardPicture(const QRectF& inches, int32_t imageScaling)
{
    runFromViewer([&] {
        // With no picture on the clipboard nothing is placed and nothing repaints; a picture goes
        // on the viewed page without a name, at the rectangle given in inches.
        if (std::optional<TClipboardPicture> picture = TClipboardPicture::take()) {
            addClipboardPicture(*d->report, d->report->viewPage(), *picture, std::string(),
                                TObjectPlace::fromInches(static_cast<float>(inches.left()),
                                                         static_cast<float>(inches.top()),
                                                         static_cast<float>(inches.width()),
                                                         static_cast<float>(inches.height())),
                                imageScaling);
            d->report->contentChanged();
        }
    });
}

// --- events -------------------------------------------------------------------------------

void TReportEngine::hostPageClick(int32_t pageNumber, float x, float y)
{
    // Each host event hands a lambda to fireEvent, which calls it with an IOrvReportEngineEvents
    // sink.
    fireEvent([&](IOrvReportEngineEvents& sink) { sink.OnPageClick(pageNumber, x, y); });
}

void TReportEngine::hostBeforePagePrint(int32_t pageNumber)
{
    fireEvent([&](IOrvReportEngineEvents& sink) { sink.BeforePagePrint(pageNumber); });
}

void TReportEngine::hostClick()
{
    fireEvent([](IOrvReportEngineEvents& sink) { sink.OnClick(); });
}

void TReportEngine::hostDoubleClick()
{
    fireEvent([](IOrvReportEngineEvents& sink) { sink.OnDblClick(); });
}

void TReportEngine::hostKeyPress(int16_t& key)
{
    // The key is passed by reference, so a sink that changes it changes the caller's key.
    fireEvent([&](IOrvReportEngineEvents& sink) { sink.OnKeyPress(key); });
}

void TReportEngine::hostPaint()
{
    fireEvent([](IOrvReportEngineEvents& sink) { sink.OnPaint(); });
}

void TReportEngine::hostActivate()
{
    fireEvent([](IOrvReportEngineEvents& sink) { sink.OnActivate(); });
}

void TReportEngine::hostDeactivate()
{
    fireEvent([](IOrvReportEngineEvents& sink) { sink.OnDeactivate(); });
}

void TReportEngine::hostToolbarButtonClick(const std::string& name)
{
    fireEvent([&](IOrvReportEngineEvents& sink) { sink.OnToolbarButtonClick(name); });
}

} // namespace orv
