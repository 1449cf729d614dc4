/*
 * Stands in for dialogs with answers queued in order, taking each from the front as a dialog
 * comes. Every dialog is first recorded and passed to the listener, then answered from the queue,
 * by the delegated services when the queue is empty and one is set, or by a default.
 */
#include "platform/ScriptedUiServices.h"

namespace orv {

std::optional<std::string> TScriptedUiServices::nextAnswer()
{
    if (m_answers.empty())
        return std::nullopt;
    std::string answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void TScriptedUiServices::record(Shown shown)
{
    // Recording comes before answering, so a dialog handed on to the person is still seen by the
    // listener and in shown().
    m_shown.push_back(std::move(shown));
    if (m_listener)
        m_listener(m_shown.back());
}

TUiServices::Answer TScriptedUiServices::showMessage(const std::string& caption, const std::string& text,
                                                     Icon icon, Buttons buttons)
{
    record({"message", caption, text});
    if (m_answers.empty() && m_person)
        return m_person->showMessage(caption, text, icon, buttons);
    // The default is the box's first button: Yes for yes/no boxes, otherwise OK.
    const Answer first = (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes : Answer::Ok;
    std::optional<std::string> queued = nextAnswer();
    if (!queued)
        return first;
    // Queued text that does not read as a button also gives the first button.
    return answerFromText(*queued).value_or(first);
}

std::optional<std::string> TScriptedUiServices::typedAnswer()
{
    std::optional<std::string> queued = nextAnswer();
    // A queued answer reading as Cancel cancels; any other text is returned as the file name or
    // typed text.
    if (!queued || answerFromText(*queued) == Answer::Cancel)
        return std::nullopt;
    return queued;
}

std::optional<std::string> TScriptedUiServices::openFileName(const std::string& caption, const std::string& filter,
                                                             const std::string& directory)
{
    record({"open", caption, {}});
    if (m_answers.empty() && m_person)
        return m_person->openFileName(caption, filter, directory);
    return typedAnswer();
}

std::optional<std::string> TScriptedUiServices::saveFileName(const std::string& caption, const std::string& filter,
                                                             const std::string& suggestedName)
{
    record({"save", caption, suggestedName});
    if (m_answers.empty() && m_person)
        return m_person->saveFileName(caption, filter, suggestedName);
    return typedAnswer();
}

std::optional<std::string> TScriptedUiServices::inputText(const std::string& caption, const std::string& label)
{
    record({"input", caption, label});
    if (m_answers.empty() && m_person)
        return m_person->inputText(caption, label);
    return typedAnswer();
}

bool TScriptedUiServices::openDocument(const std::string& pathOrUrl)
{
    record({"document", {}, pathOrUrl});
    // With no one to hand it to, opening a document counts as done.
    return m_person ? m_person->openDocument(pathOrUrl) : true;
}

} // namespace orv
