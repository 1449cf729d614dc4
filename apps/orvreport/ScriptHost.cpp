/*
 * Runs one orvreport script against a report engine and prints what it does. run first checks each
 * --set variable name and converts each value, then parses the whole script; nothing runs unless
 * both succeed. The engine, and a window when asked for, is created on the first run that parses
 * and is kept for later runs. A fresh interpreter runs each script. Dialogs shown through the
 * scripted UI reach printDialog through the listener set in the constructor, and handToPerson
 * later lets real dialogs answer whatever the script did not queue.
 */
#include "ScriptHost.h"

#include "ScriptMessageText.h"

#include "ScriptParser.h"

#include "platform/QtUiServices.h"

#include <charconv>
#include <cmath>

namespace orv {

namespace {

// A message on one line: each line break (\r\n, \r or \n) becomes " / ".
std::string oneLine(const std::string& text)
{
    // For example, "a\r\nb\nc" becomes "a / b / c": a \r\n pair counts as one break, not two.
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            line += " / ";
        } else {
            line += text[i];
        }
    }
    return line;
}

// A value given on the command line: a Long or a Double when the whole text
// is one, else the text.
Variant commandLineValue(const std::string& text)
{
    // A Long is tried first and must take the whole text, so "12" is a Long and "12x" is not.
    const char* first = text.data();
    const char* last = first + text.size();
    int32_t whole = 0;
    if (auto [end, fault] = std::from_chars(first, last, whole); fault == std::errc() && end == last && !text.empty())
        return whole;
    // "99999999999" overflows a Long but is read as a Double. The first-character test keeps words
    // such as "inf" and "nan" as text. isfinite rejects "-inf", which passes that test, and "+5"
    // stays text because from_chars takes no plus sign.
    const bool numeric = !text.empty() && (text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9'));
    double real = 0;
    if (auto [end, fault] = std::from_chars(first, last, real);
        numeric && fault == std::errc() && end == last && std::isfinite(real))
        return real;
    return text;
}

} // namespace

// The dispatch id is not printed; events are told apart by name only.
void TEventPrinter::onEvent(const char* name, int32_t, std::vector<Variant>& args)
{
    m_out << "event " << name;
    for (const Variant& arg : args)
        m_out << ' ' << arg.toString();
    m_out << '\n';
}

// The printer exists only when events are asked for, so the engine receives a null sink otherwise.
TScriptHost::TScriptHost(std::ostream& out, std::ostream& err, Options options)
    : m_out(out), m_err(err), m_options(options)
{
    if (options.printEvents)
        m_events = std::make_unique<TEventPrinter>(out);
    m_ui.setListener([this](const TScriptedUiServices::Shown& shown) { printDialog(shown); });
}

TScriptHost::~TScriptHost() = default;

void TScriptHost::printDialog(const TScriptedUiServices::Shown& shown)
{
    if (shown.kind == "message")
        m_out << "message " << oneLine(shown.text) << '\n';
    else if (shown.kind == "document")
        m_out << "document " << shown.text << '\n';
    else
        m_out << "dialog " << shown.kind << ' ' << shown.caption << '\n';
}

// Does nothing before a script has parsed, since there is no engine yet. From here on, the real UI
// answers any dialog for which the script's queue holds no answer.
void TScriptHost::handToPerson()
{
    if (!m_engine)
        return;
    m_personUi = std::make_unique<TQtUiServices>(m_view.get());
    m_ui.answerUnqueuedBy(m_personUi.get());
    m_engine->showViewerDialogs();
}

ExitStatus TScriptHost::run(const std::string& scriptName, std::string_view source)
{
    std::vector<std::string> names;
    std::vector<Variant> values;
    // Names go to the parser and values to the interpreter in the same order; the interpreter
    // copies the values into the first global slots by position.
    for (const auto& [name, value] : m_options.variables) {
        if (!TScriptParser::isVariableName(name)) {
            m_err << "orvreport: --set " << shownSource(name) << ": not a name a script variable can have\n";
            return ExitBadInput;
        }
        names.push_back(name);
        values.push_back(commandLineValue(value));
    }
    script::Program program;
    try {
        program = TScriptParser::parse(source, names);
    } catch (const TScriptSyntaxError& e) {
        m_err << "orvreport: " << scriptName << ':' << e.line() << ": " << e.what() << '\n';
        return ExitBadInput;
    }
    // Created only once, so a later run sees the state an earlier script left in the engine.
    if (!m_engine) {
        m_engine = std::make_unique<TReportEngine>(TReportEngine::Options{&m_ui, m_events.get(), false});
        if (m_options.window)
            m_view = std::make_unique<TORVREP>(*m_engine);
    }
    // The interpreter is per run, but it drives the shared engine and the scripted UI with its
    // answer queue.
    TScriptInterpreter interpreter(*m_engine, m_ui, m_out);
    interpreter.reportFailuresTo(m_err, scriptName, source);
    interpreter.setStatementLimit(m_options.statementLimit);
    return interpreter.run(program, values) ? ExitRan : ExitFailed;
}

} // namespace orv
