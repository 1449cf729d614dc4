/*
 * Writes a report to a PDF file and tells the user how it went. exportPdfFile takes the request's
 * file name or asks for one, derives the path and page range, and calls writePdfOrTell.
 * writePdfOrTell wraps writeReportPdf and turns a file write error into a message plus a
 * std::runtime_error carrying the same text. A cancelled export returns an empty string. A written
 * one returns the path after a timed confirmation and possibly opening the file, as toolbar mode,
 * the report's PDF settings and the silent flag decide.
 */
#include "viewer/PdfFileExport.h"

#include "document/Report.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/UiServices.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace orv {

namespace {

constexpr const char* kCannotCreate = "PDF File could not be created";

std::string elapsedSecondsText(std::chrono::steady_clock::time_point start)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char text[32];
    // Six significant digits: 1.23456789 seconds prints as 1.23457.
    std::snprintf(text, sizeof text, "%.6g", seconds);
    return text;
}

void tell(TUiServices& ui, const std::string& text, TUiServices::Icon icon)
{
    ui.showMessage("", text, icon, TUiServices::Buttons::Ok);
}

// Writes the document; a file that cannot be written fails with the file
// and the system's reason, told to the user first (unless silent).
TPdfFileResult writePdfOrTell(const TReport& report, TUiServices& ui, const TPdfFileExport& request,
                              const std::string& path, TPdfPageRange range)
{
    try {
        // A silent export passes no progress sink.
        return writeReportPdf(report, path, range, request.silent ? nullptr : request.progress);
    } catch (const TFileWriteError& e) {
        const std::string text = std::string(kCannotCreate) + ": " + e.path() + ": " + e.reason();
        if (!request.silent)
            tell(ui, text, TUiServices::Icon::Warning);
        // Callers get the same text the user was shown.
        throw std::runtime_error(text);
    }
}

} // namespace

std::string exportPdfFile(const TReport& report, TUiServices& ui, const TPdfFileExport& request)
{
    std::string name = request.fileName;
    if (name.empty()) {
        const std::optional<std::string> chosen =
            ui.saveFileName("Save to PDF", "PDF Document (*.pdf)", "Orv Report Preview Control.pdf");
        // A cancelled or empty dialog answer writes nothing.
        if (!chosen || chosen->empty())
            return {};
        name = *chosen;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::string path = outputFileName(name, ".PDF");
    const TPdfPageRange range = pdfPageRange(report.pageCount(), request.firstPage, request.lastPage);
    const TPDFSetup& setup = report.PdfSetup;

    switch (writePdfOrTell(report, ui, request, path, range)) {
    case TPdfFileResult::Cancelled:
        // Nothing replaces the old file. The toolbar's export says so only
        // when it confirms nothing.
        if (request.toolbarMode ? !setup.ConfirmAfterCreate : !request.silent)
            tell(ui, "PDF Document Canceled.", TUiServices::Icon::Information);
        return {};
    case TPdfFileResult::Written:
        break;
    }

    const std::string confirmation = "PDF Document Saved in " + elapsedSecondsText(started) + " Seconds.";
    // The toolbar follows the report's confirm and open settings; other exports that are not
    // silent always confirm and open.
    if (request.toolbarMode) {
        if (setup.ConfirmAfterCreate)
            tell(ui, confirmation, TUiServices::Icon::Information);
        if (setup.OpenAfterCreate)
            ui.openDocument(path);
    } else if (!request.silent) {
        tell(ui, confirmation, TUiServices::Icon::Information);
        ui.openDocument(path);
    }
    return path;
}

} // namespace orv
