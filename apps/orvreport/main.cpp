// orvreport: runs a report script against one control of the engine.

#include "CommandTable.h"
#include "DemoImages.h"
#include "PreviewWindow.h"
#include "ReportSummary.h"
#include "ScriptHost.h"
#include "batch/BatchRun.h"
#include "batch/BatchWorker.h"
#include "batch/CeleryWorker.h"
#include "control/Version.h"
#include "platform/HugePages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct CommandLine {
    std::string scriptPath; // empty for the demo until it is found; "-" for standard input
    bool demo = false;
    bool events = false;
    bool preview = false;
    std::string grabPath; // empty: show the window until it is closed
    QSize windowSize = orv::TPreviewWindow::kDefaultSize;
    uint64_t statementLimit = orv::kDefaultStatementLimit;
    std::vector<std::pair<std::string, std::string>> variables;
    // batch and worker read their own options and operands.
    std::string command;
    std::vector<std::pair<std::string, std::string>> given;
    std::vector<std::string> operands;
};

// What the command line asks for: a script to run, or an answer already
// given (help, version, a wrong command line) with its exit status.
struct Request {
    std::optional<CommandLine> line;
    int status = orv::ExitRan;
};

Request badCommandLine(const std::string& command, const std::string& message)
{
    const bool ownHelp = !command.empty() && command != "help";
    std::cerr << "orvreport" << (command.empty() ? "" : " " + command) << ": " << message << '\n'
              << "Try 'orvreport " << (ownHelp ? command + " " : "") << "--help'.\n";
    return {std::nullopt, orv::ExitBadInput};
}

// Takes one option of the command, with its value.
std::optional<std::string> applyOption(CommandLine& line, const orv::cli::Option& option, const std::string& value)
{
    const std::string name = option.name;
    if (name == "--events")
        line.events = true;
    else if (name == "--preview")
        line.preview = true;
    else if (name == "--grab")
        line.grabPath = value;
    else if (name == "--size") {
        const std::optional<QSize> size = orv::parseWindowSize(value);
        if (!size)
            return "--size takes WIDTHxHEIGHT in pixels, not '" + value + "'";
        line.windowSize = *size;
    } else if (name == "--max-statements") {
        uint64_t limit = 0;
        const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), limit);
        if (value.empty() || fault != std::errc() || end != value.data() + value.size())
            return "--max-statements takes a whole number, not '" + value + "'";
        line.statementLimit = limit;
    } else if (name == "--set") {
        const size_t equals = value.find('=');
        if (equals == std::string::npos || equals == 0)
            return "--set takes NAME=VALUE, not '" + value + "'";
        line.variables.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    }
    return std::nullopt;
}

Request parseCommandLine(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        orv::cli::writeUsage(std::cerr);
        return {std::nullopt, orv::ExitBadInput};
    }
    if (args[0] == "--help" || args[0] == "-h") {
        orv::cli::writeHelp(std::cout);
        return {};
    }
    if (args[0] == "--version") {
        std::cout << "orvreport " << orv::kVersionText << '\n';
        return {};
    }
    const orv::cli::Command* command = orv::cli::findCommand(args[0]);
    if (!command)
        return badCommandLine("", (args[0].starts_with("-") ? "unknown option '" : "unknown command '") + args[0]
                                      + "'");
    const std::string name = command->name;
    if (name == "help") {
        if (args.size() > 2)
            return badCommandLine(name, "unexpected argument '" + args[2] + "'");
        if (args.size() == 1) {
            orv::cli::writeHelp(std::cout);
            return {};
        }
        const orv::cli::Command* topic = orv::cli::findCommand(args[1]);
        if (!topic)
            return badCommandLine(name, "unknown command '" + args[1] + "'");
        orv::cli::writeCommandHelp(std::cout, *topic);
        return {};
    }
    CommandLine line;
    line.demo = name == "demo";
    std::vector<std::string> operands;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            orv::cli::writeCommandHelp(std::cout, *command);
            return {};
        }
        if (!arg.starts_with("-") || arg == "-") {
            operands.push_back(arg);
            continue;
        }
        // --option VALUE or --option=VALUE
        const size_t equals = arg.find('=');
        const orv::cli::Option* option = orv::cli::findOption(*command, arg.substr(0, equals));
        if (!option)
            return badCommandLine(name, "unknown option '" + arg.substr(0, equals) + "'");
        std::string value;
        if (option->value == orv::cli::Option::Value::None) {
            if (equals != std::string::npos)
                return badCommandLine(name, std::string(option->name) + " takes no value");
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return badCommandLine(name, std::string(option->name) + " needs a value: " + option->placeholder);
        }
        if (std::optional<std::string> fault = applyOption(line, *option, value))
            return badCommandLine(name, *fault);
        line.given.emplace_back(option->name, value);
    }
    line.command = name;
    if (name == "batch" || name == "worker") {
        line.operands = operands;
        return {line};
    }
    const size_t wanted = line.demo ? 0 : 1;
    if (operands.size() > wanted)
        return badCommandLine(name, "unexpected argument '" + operands[wanted] + "'");
    if (operands.size() < wanted)
        return badCommandLine(name, "missing SCRIPT (a file, or - for standard input)");
    if (!line.demo)
        line.scriptPath = operands[0];
    // A picture or a size is only for the window.
    if ((!line.grabPath.empty() || line.windowSize != orv::TPreviewWindow::kDefaultSize) && !line.preview)
        return badCommandLine(name, "--grab and --size need --preview");
    return {line};
}

// The demo as checked out beside the current directory, in the source tree,
// or installed beside this program.
std::optional<std::string> findDemoScript()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path installed = program.parent_path() / ORV_EXAMPLES_FROM_BINDIR;
    for (const std::filesystem::path& directory : {std::filesystem::path("examples"),
                                                    std::filesystem::path(ORV_EXAMPLES_DIR), installed}) {
        const std::filesystem::path path = directory / "demo.orv";
        if (std::filesystem::is_regular_file(path))
            return path.string();
    }
    return std::nullopt;
}

// The script's text in one piece of its own size: a long script is read
// without a copy growing beside it. "-" reads standard input to its end.
std::optional<std::string> readScript(const std::string& path)
{
    if (path == "-") {
        std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        if (std::cin.bad())
            return std::nullopt;
        return text;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in)
        return std::nullopt;
    std::string text;
    text.reserve(size);
    orv::adviseHugePages(text.data(), size);
    text.resize(size);
    if (!in.read(text.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return text;
}

bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// Without a display Qt runs on its offscreen platform, unless the user chose one.
void chooseQtPlatform()
{
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// `orvreport batch`: the rows are read and handed out without a GUI
// application here; only the workers make engines.
int runBatch(const CommandLine& line, int argc, char** argv)
{
    orv::batch::TBatchOptions options;
    if (std::optional<std::string> fault = orv::batch::readBatchOptions(options, line.given, line.operands))
        return badCommandLine(line.command, *fault).status;
    QCoreApplication app(argc, argv); // for Qt SQL's drivers
    return orv::batch::TBatchRun(options, std::cout, std::cerr).run();
}

int runCeleryWorker(const CommandLine& line)
{
    if (!line.operands.empty())
        return badCommandLine(line.command, "unexpected argument '" + line.operands[0] + "'").status;
    std::string broker;
    unsigned concurrency = 0;
    for (const auto& [name, value] : line.given) {
        if (name == "--broker")
            broker = value;
        else if (name == "--concurrency" && (value.empty() || value.find_first_not_of("0123456789") != std::string::npos
                                             || value.size() > 4))
            return badCommandLine(line.command, "--concurrency takes a whole number, not '" + value + "'").status;
        else if (name == "--concurrency")
            concurrency = static_cast<unsigned>(std::stoul(value));
    }
    if (broker.empty())
        return badCommandLine(line.command, "missing --broker URL").status;
    return orv::batch::execCeleryWorker(broker, concurrency, std::cerr);
}

// The hidden `orvreport batch-worker`, started by a batch run: one engine
// serving the rows it is sent on standard input. Workers never show a
// window, so they always draw offscreen.
int serveBatchWorker(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The rows and answers are the only standard input and output: read and
    // written through the streams' own buffers, not a character at a time
    // in step with C's stdio.
    std::ios_base::sync_with_stdio(false);
    QApplication app(argc, argv);
    orv::batch::TBatchWorker().serve(std::cin, std::cout);
    return orv::ExitRan;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "batch-worker")
        return serveBatchWorker(argc, argv);
    Request request = parseCommandLine(argc, argv);
    if (!request.line)
        return request.status;
    std::optional<CommandLine>& line = request.line;
    if (line->command == "batch")
        return runBatch(*line, argc, argv);
    if (line->command == "worker")
        return runCeleryWorker(*line);
    if (line->demo) {
        std::optional<std::string> demo = findDemoScript();
        if (!demo) {
            std::cerr << "orvreport: cannot find examples/demo.orv\n";
            return orv::ExitBadInput;
        }
        line->scriptPath = *demo;
    }
    const std::optional<std::string> source = readScript(line->scriptPath);
    if (!source) {
        std::cerr << "orvreport: " << (line->scriptPath == "-" ? "standard input" : line->scriptPath)
                  << ": cannot read the script\n";
        return orv::ExitBadInput;
    }

    chooseQtPlatform();
    QApplication app(argc, argv);
    if (line->preview && line->grabPath.empty() && QGuiApplication::platformName() == "offscreen") {
        std::cerr << "orvreport: --preview needs a display\n";
        return orv::ExitBadInput;
    }

    orv::TScriptHost host(std::cout, std::cerr,
                          {line->events, line->preview, line->statementLimit, line->variables});
    const orv::ExitStatus status = host.run(line->scriptPath == "-" ? "<stdin>" : line->scriptPath, *source);
    if (status == orv::ExitBadInput)
        return status;
    orv::ExitStatus result = status;
    if (line->demo) {
        orv::printReportSummary(host.engine()->report(), std::cout);
        if (!orv::writePageImages(*host.engine(), "out", std::cout, std::cerr))
            result = orv::ExitFailed;
    }
    if (line->preview) {
        orv::TPreviewWindow window(*host.control(), line->windowSize,
                                   QFileInfo(QString::fromStdString(line->scriptPath)).fileName());
        if (!line->grabPath.empty())
            return window.grab(line->grabPath, std::cerr) ? result : orv::ExitFailed;
        host.handToPerson();
        window.show();
        app.exec();
    }
    return result;
}
