// Find and the interface texts: the host's searches, the find dialog, the
// find toolbar and button switches, the language and the host's own tooltip
// texts.

#include "control/EnginePrivate.h"

#include "platform/UiServices.h"
#include "viewer/FindDialog.h"
#include "viewer/PreviewFind.h"

namespace orv {

// The third argument is ignored. Empty text opens a prompt instead of searching, and non-empty
// text searches directly with the given case setting.
void TReportEngine::Find(const Variant& cString, bool lCaseSensitive, bool)
{
    runTrapped([&] {
        const std::string text = cString.toString();
        if (text.empty())
            findWithDialog();
        else
            d->view->search(text, lCaseSensitive);
    });
}

void TReportEngine::findWithDialog()
{
    const TInterfaceTexts& texts = d->interfaceTexts;
    // With real dialogs the user can choose case sensitivity; the fallback prompt below always
    // searches case-insensitively.
    if (d->realDialogs) {
        TFindTextForm dialog(texts, dialogParent());
        // A search runs only when the dialog is accepted and its text is not empty; cancelling
        // leaves the find marks unchanged.
        if (dialog.exec() == QDialog::Accepted && !dialog.text().isEmpty())
            d->view->search(dialog.text().toStdString(), dialog.caseSensitive());
        return;
    }
    const std::optional<std::string> text = d->ui->inputText(texts.text(TextSlot::strFindTitle).toStdString(),
                                                            (texts.text(TextSlot::strFind) + ":").toStdString());
    if (text && !text->empty())
        d->view->search(*text, false);
}

void TReportEngine::FindClear()
{
    runTrapped([&] { d->view->clearFindMarks(); });
}

// Asks the view directly, so the getter reports what the view actually shows.
bool TReportEngine::get_DisplayFindButton() { return d->view->controlShown("cmdFind"); }
void TReportEngine::put_DisplayFindButton(bool value) { d->view->setControlShown("cmdFind", value); }
int32_t TReportEngine::get_DisplayFindToolbar() { return d->report->ShowFindToolbar; }
void TReportEngine::put_DisplayFindToolbar(int32_t value)
{
    // Only 0, 1 and 2 are accepted, so the narrowing cast below always keeps the value; anything
    // else leaves both the report and the view unchanged.
    if (value < 0 || value > 2)
        return;
    d->report->ShowFindToolbar = static_cast<uint8_t>(value);
    d->view->setFindDisplay(value);
}

void TReportEngine::SetReportEngineText(int32_t nIndexID, const Variant& cNewString)
{
    runTrapped([&] {
        // The text first: one that cannot be converted leaves the hint as it was.
        const QString text = QString::fromStdString(cNewString.toString());
        // An index with no hint control changes nothing and does not trigger a reapply.
        if (const std::optional<HintControl> control = TInterfaceTexts::hintForIndex(nIndexID)) {
            d->interfaceTexts.setHint(*control, text);
            d->view->applyHints();
        }
    });
}

int32_t TReportEngine::get_LanguageIndexID() { return d->interfaceTexts.languageIndex(); }
// The setter goes to the view while the getter reads the interface texts, so the value read back
// is whatever the view applied.
void TReportEngine::put_LanguageIndexID(int32_t value) { d->view->setLanguage(value); }

void TReportEngine::tellFailure(const std::string& message)
{
    d->ui->showMessage("Orv Report Engine", message, TUiServices::Icon::Error, TUiServices::Buttons::Ok);
}

} // namespace orv
