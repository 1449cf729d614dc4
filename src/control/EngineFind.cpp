// Find and the interface texts: the host's searches, the find dialog, the
// find toolbar and button switches, the language and the host's own tooltip
// texts.

#include "control/ReportEngine.h"

#include "platform/UiServices.h"
#include "viewer/FindDialog.h"
#include "viewer/PreviewFind.h"

namespace orv {

void TReportEngine::Find(const Variant& cString, bool lCaseSensitive, bool)
{
    runTrapped([&] {
        const std::string text = cString.toString();
        if (text.empty())
            findWithDialog();
        else
            m_view->search(text, lCaseSensitive);
    });
}

void TReportEngine::findWithDialog()
{
    const TInterfaceTexts& texts = m_interfaceTexts;
    if (m_ownedUi) {
        TFindTextForm dialog(texts, dialogParent());
        if (dialog.exec() == QDialog::Accepted && !dialog.text().isEmpty())
            m_view->search(dialog.text().toStdString(), dialog.caseSensitive());
        return;
    }
    const std::optional<std::string> text = m_ui->inputText(texts.text(TextSlot::strFindTitle).toStdString(),
                                                            (texts.text(TextSlot::strFind) + ":").toStdString());
    if (text && !text->empty())
        m_view->search(*text, false);
}

void TReportEngine::FindClear()
{
    runTrapped([&] { m_view->clearFindMarks(); });
}

bool TReportEngine::get_DisplayFindButton() { return m_view->controlShown("cmdFind"); }
void TReportEngine::put_DisplayFindButton(bool value) { m_view->setControlShown("cmdFind", value); }
int32_t TReportEngine::get_DisplayFindToolbar() { return m_report->ShowFindToolbar; }
void TReportEngine::put_DisplayFindToolbar(int32_t value)
{
    if (value < 0 || value > 2)
        return;
    m_report->ShowFindToolbar = static_cast<uint8_t>(value);
    m_view->setFindDisplay(value);
}

void TReportEngine::SetReportEngineText(int32_t nIndexID, const Variant& cNewString)
{
    runTrapped([&] {
        // The text first: one that cannot be converted leaves the hint as it was.
        const QString text = QString::fromStdString(cNewString.toString());
        if (const std::optional<HintControl> control = TInterfaceTexts::hintForIndex(nIndexID)) {
            m_interfaceTexts.setHint(*control, text);
            m_view->applyHints();
        }
    });
}

int32_t TReportEngine::get_LanguageIndexID() { return m_interfaceTexts.languageIndex(); }
void TReportEngine::put_LanguageIndexID(int32_t value) { m_view->setLanguage(value); }

void TReportEngine::tellFailure(const std::string& message)
{
    m_ui->showMessage("Orv Report Engine", message, TUiServices::Icon::Error, TUiServices::Buttons::Ok);
}

} // namespace orv
