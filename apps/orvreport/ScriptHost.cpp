#include "ScriptHost.h"

#include "ScriptInterpreter.h"
#include "ScriptParser.h"

#include "platform/QtUiServices.h"

namespace orv {

namespace {

// A message on one line: each line break (\r\n, \r or \n) becomes " / ".
std::string oneLine(const std::string& text)
{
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

} // namespace

void TEventPrinter::onEvent(const char* name, int32_t, std::vector<Variant>& args)
{
    m_out << "event " << name;
    for (const Variant& arg : args)
        m_out << ' ' << arg.toString();
    m_out << '\n';
}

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
    script::Program program;
    try {
        program = TScriptParser::parse(source);
    } catch (const TScriptSyntaxError& e) {
        m_err << "orvreport: " << scriptName << ':' << e.line() << ": " << e.what() << '\n';
        return ExitBadInput;
    }
    if (!m_engine) {
        m_engine = std::make_unique<TReportEngine>(TReportEngine::Options{&m_ui, m_events.get(), false});
        if (m_options.window)
            m_view = std::make_unique<TORVREP>(*m_engine);
    }
    TScriptInterpreter interpreter(*m_engine, m_ui, m_out);
    return interpreter.run(program) ? ExitRan : ExitFailed;
}

} // namespace orv
