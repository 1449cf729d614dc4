#pragma once

#include <orvreport/OrvReportEngineEvents.h>
#include <orvreport/ReportEngine.h>
#include <orvreport/TORVREP.h>
#include "ScriptInterpreter.h"
#include "platform/ScriptedUiServices.h"
#include "platform/UiServices.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// The orvreport command's exit statuses.
enum ExitStatus : int {
    ExitRan = 0,      // every statement ran
    ExitFailed = 1,   // some operation failed
    ExitBadInput = 2, // the script does not parse, or the command line is wrong
};

// Prints every event the control fires as "event Name arg ...", each
// argument as its CStr text.
class TEventPrinter : public TLateBoundEventSink {
public:
    explicit TEventPrinter(std::ostream& out) : m_out(out) {}

    void onEvent(const char* name, int32_t dispId, std::vector<Variant>& args) override;

private:
    std::ostream& m_out;
};

// One engine driven by a script, as the orvreport command runs it, shown in
// the control when a window is asked for. Dialogs are answered from the
// script's Answer queue and printed as they show ("message <text>",
// "dialog <kind> <caption>", "document <path>").
class TScriptHost {
public:
    struct Options {
        bool printEvents = false;
        // The control shows the engine from the start, so the script's viewer
        // operations act on a real preview.
        bool window = false;
        // How many statements the script may run (0: no limit).
        uint64_t statementLimit = TScriptInterpreter::kDefaultStatementLimit;
        // Variables set before the script runs (`--set NAME=VALUE`), each
        // value a Long, a Double or a String as its text reads.
        std::vector<std::pair<std::string, std::string>> variables = {};
    };

    TScriptHost(std::ostream& out, std::ostream& err, Options options);
    ~TScriptHost();

    // Parses the whole script; a script that does not parse, or a variable
    // to set that the script cannot have, is reported on err as
    // "orvreport: NAME:LINE: what is wrong" and nothing runs. Otherwise
    // creates the engine and runs the script against it; failures are also
    // reported on err as "NAME:LINE: message -- statement".
    ExitStatus run(const std::string& scriptName, std::string_view source);

    // The engine the script ran against; null until a script parsed.
    TReportEngine* engine() { return m_engine.get(); }
    // The control that shows it; null without a window.
    TORVREP* control() { return m_view.get(); }
    // The script has run and a person sits at the window: dialogs show for
    // real, except those the script queued answers for.
    void handToPerson();

private:
    void printDialog(const TScriptedUiServices::Shown& shown);

    std::ostream& m_out;
    std::ostream& m_err;
    TScriptedUiServices m_ui;
    Options m_options;
    std::unique_ptr<TEventPrinter> m_events; // null unless events are printed
    std::unique_ptr<TUiServices> m_personUi; // real dialogs once handed to a person
    // Declared after the printer so that they go first, and OnDestroy is
    // still heard; the window before the engine it shows.
    std::unique_ptr<TReportEngine> m_engine;
    std::unique_ptr<TORVREP> m_view;
};

} // namespace orv
