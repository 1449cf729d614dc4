/*
 * Keeps orvreport's commands and their options in one table and writes every description a user
 * sees from it: the top-level help, one command's help, the short usage, the manual page in man
 * macros and a bash completion function. Plain-text output shares synopsis, optionSpelling and
 * wrapped, which keeps lines within 79 columns and starts option help at column 22. The manual
 * page passes every table string through roff instead. findCommand and findOption scan the same
 * table by exact, case-sensitive name. The table is built during static initialization, so the
 * order of the definitions below matters.
 */
#include "CommandTable.h"

#include "ScriptLimits.h"

#include <algorithm>
#include <string>

namespace orv::cli {

namespace {

using Value = Option::Value;

// Each option is defined once here and copied into the option list of every command that takes it,
// so a shared option has the same spelling and help in --help, the manual and the completion.
const Option kEvents{"--events", Value::None, "", "print every event the control fires, as \"event Name args\""};
const Option kPreview{"--preview", Value::None, "", "show the report in a window after the script, until it is closed"};
// The Value kind drives the completion: a File value makes it offer file names after the option, a
// Text value makes it offer nothing, and None adds no case at all.
const Option kGrab{"--grab", Value::File, "FILE.png",
                   "with --preview: write a picture of the window to FILE.png and exit"};
const Option kSize{"--size", Value::Text, "WxH", "with --preview: the window's size in pixels (default 1000x800)"};
// Built at start-up from the default statement limit. kMaxStatements keeps only this string's
// c_str() pointer, so the string has to be constructed before the option and outlive it; defining
// it first in this file gives that order.
const std::string kMaxStatementsHelp = "stop the script after N statements (default "
    + std::to_string(kDefaultStatementLimit) + "; 0 for no limit)";
const Option kMaxStatements{"--max-statements", Value::Text, "N", kMaxStatementsHelp.c_str()};
const Option kSet{"--set", Value::Text, "NAME=VALUE",
                  "set the script variable NAME before the script runs: a Long or Double when VALUE is a number, "
                  "else a String (may be repeated)"};

const Option kData{"--data", Value::File, "ROWS",
                   "the rows: CSV with a header line, or JSON Lines (.jsonl, or a first character '{'); - for "
                   "standard input"};
const Option kDb{"--db", Value::Text, "URL",
                 "take the rows from a database instead: sqlite:PATH or postgresql://USER@HOST:PORT/DB"};
const Option kQuery{"--query", Value::Text, "SQL", "with --db: the query whose columns become the variables"};
const Option kOut{"--out", Value::File, "DIR", "the folder the documents go to (made when missing)"};
const Option kName{"--name", Value::Text, "COLUMN", "the column that names each document (default the first)"};
const Option kFormat{"--format", Value::Text, "pdf|png|tiff",
                     "the documents' form (default pdf); png writes NAME.png for page 1 and NAME-N.png for the "
                     "others"};
const Option kTypes{"--types", Value::Text, "COLUMN=TYPE,...",
                    "columns whose text is a number: long, double or text (may be repeated)"};
const Option kWorkers{"--workers", Value::Text, "N", "worker processes on this machine (default one a core)"};
const Option kMaxDocs{"--max-docs", Value::Text, "N", "replace a worker after N documents (default 0: never)"};
const Option kMaxMemory{"--max-memory", Value::Text, "MB",
                        "replace a worker whose resident memory passes MB megabytes (default 0: never)"};
const Option kForce{"--force", Value::None, "", "make the documents whose file already exists again"};
const Option kFunction{"--function", Value::Text, "MODULE:NAME",
                       "instead of SCRIPT, call the Python function NAME(engine, row) of MODULE for each row"};
const Option kBroker{"--broker", Value::Text, "URL",
                     "send the rows to Celery workers through this broker (redis://HOST:PORT/DB)"};
const Option kChunk{"--chunk", Value::Text, "N", "with --broker: rows a task (default 50)"};
// Spelled like kBroker but with its own help, for the worker side. It appears only in worker's
// list, and findOption searches one command at a time, so the two never collide.
const Option kTakeFrom{"--broker", Value::Text, "URL", "take tasks from this broker (redis://HOST:PORT/DB)"};
const Option kConcurrency{"--concurrency", Value::Text, "N", "worker processes (default one a core)"};

// The order here is the order of the usage lines, help sections, man entries and completion cases.
// help has no options, so its synopsis has no [OPTION...], it gets no options section, and the
// completion offers command names as its second word.
const std::vector<Command> kCommands{
    {"run", "SCRIPT", "run a report script",
     "Runs the script against one report engine without a window. SCRIPT is a file, or - for standard input. "
     "A failed statement prints \"error XXXXXXXX message\" on standard output and \"SCRIPT:LINE: message -- "
     "statement\" on standard error, and the script goes on.",
     {kSet, kMaxStatements, kEvents, kPreview, kGrab, kSize}},
    {"demo", "", "run the bundled example report",
     "Runs examples/demo.orv, lists the report's pages and writes them as PDF and PNG files into ./out.",
     {kMaxStatements, kEvents, kPreview, kGrab, kSize}},
    {"batch", "SCRIPT", "make one document a row of data",
     "Runs SCRIPT once for each row, on a fresh report, with the row's fields as script variables (named by the "
     "columns, any case; text unless --types or the JSON value says number), and writes the report to "
     "DIR/NAME.pdf, NAME taken from the --name column and made a safe, distinct file name. Each file is written "
     "under a temporary name and renamed into place; a rerun skips the rows whose file exists. Worker processes "
     "each hold one engine. A terminal shows the progress; the end prints a summary, lists the failed rows with "
     "their row number and message on standard error and in DIR/failed.jsonl.",
     {kData, kDb, kQuery, kOut, kName, kFormat, kTypes, kWorkers, kMaxDocs, kMaxMemory, kForce, kFunction, kBroker,
      kChunk}},
    {"worker", "", "serve batch runs as a Celery worker",
     "Starts a Celery worker (python3 -m celery -A orvreport.batch worker --pool prefork) that takes the rows "
     "'orvreport batch --broker' sends; its output folder must be the same path on every machine.",
     {kTakeFrom, kConcurrency}},
    {"help", "[COMMAND]", "show the help of orvreport or of one command", "", {}},
};

// Pairs of status and meaning. writeHelp prints them as two columns and the manual as .TP entries;
// they are text only and must be kept in step with the statuses the program returns.
const char* kExitStatus[][2] = {
    {"0", "every statement ran"},
    {"1", "an operation failed, or the statement limit stopped the script; batch: a row failed"},
    {"2", "the script does not parse or cannot be read, or the command line is wrong"},
};

// For example "orvreport batch SCRIPT [OPTION...]", "orvreport demo [OPTION...]" and "orvreport
// help [COMMAND]".
std::string synopsis(const Command& command)
{
    std::string line = std::string("orvreport ") + command.name;
    if (*command.operands)
        line += std::string(" ") + command.operands;
    if (!command.options.empty())
        line += " [OPTION...]";
    return line;
}

// "--grab FILE.png" for an option that takes a value, "--events" for one that does not.
std::string optionSpelling(const Option& option)
{
    return option.value == Value::None ? option.name : std::string(option.name) + ' ' + option.placeholder;
}

// Text for the man macros: backslashes and hyphens escaped, a line never
// starting with a control character.
std::string roff(std::string_view text)
{
    // A backslash becomes \e so that it prints as itself, and a hyphen becomes \- so the manual
    // shows option dashes as plain minus signs.
    std::string result;
    for (const char c : text) {
        if (c == '\\')
            result += "\\e";
        else if (c == '-')
            result += "\\-";
        else
            result += c;
    }
    // Only the start of the whole string is checked, because that is where the text begins a roff
    // line in writeManPage; the zero-width \& keeps a leading '.' or '\'' from being read as a
    // request.
    if (!result.empty() && (result[0] == '.' || result[0] == '\''))
        result.insert(0, "\\&");
    return result;
}

// Text broken at spaces into lines of at most 79 characters, every line
// after the first indented; the first starts at `column`.
std::string wrapped(std::string_view text, size_t column, size_t indent)
{
    constexpr size_t kWidth = 79;
    std::string result;
    // Each pass emits one line and drops it, plus the space it broke at, from text. Example with
    // column 22: a 100-character help breaks at the last space at or before index 57, so the first
    // line ends by column 79; the rest starts at column `indent`.
    while (!text.empty()) {
        size_t end = text.size();
        if (column + end > kWidth) {
            // rfind's position limits the line to 79 - column characters. The guard keeps the
            // subtraction from wrapping when column is already past 79.
            const size_t space = text.rfind(' ', kWidth > column ? kWidth - column : 0);
            // When no space fits, or the only one is at index 0, the line breaks at the first
            // space instead, so a word longer than the width stays whole on its own line; npos
            // from find is clamped to the rest of the text.
            end = space == std::string_view::npos || space == 0 ? text.find(' ') : space;
            end = std::min(end, text.size());
        }
        result += text.substr(0, end);
        // end + 1 skips the space the line broke at. The min keeps the last piece, which has no
        // trailing space, from removing past the end.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!text.empty()) {
            result += '\n' + std::string(indent, ' ');
            column = indent;
        }
    }
    return result;
}

void writeOptions(std::ostream& out, const Command& command)
{
    // Option help starts at this column. Spellings too long for it put the help on the next line.
    constexpr size_t kHelpColumn = 22;
    for (const Option& option : command.options) {
        const std::string spelling = "  " + optionSpelling(option);
        out << spelling;
        // The + 1 keeps at least one space between spelling and help. "  --max-statements N" (20
        // characters) is padded with 2 spaces; "  --types COLUMN=TYPE,..." (25) moves its help to
        // the next line.
        if (spelling.size() + 1 > kHelpColumn)
            out << '\n' << std::string(kHelpColumn, ' ');
        else
            out << std::string(kHelpColumn - spelling.size(), ' ');
        out << wrapped(option.help, kHelpColumn, kHelpColumn) << '\n';
    }
}

// Space-separated names for compgen. "--help" comes first because every command takes it without
// listing it in the table.
std::string optionNames(const Command& command)
{
    std::string names = "--help";
    for (const Option& option : command.options)
        names += std::string(" ") + option.name;
    return names;
}

} // namespace

const std::vector<Command>& commands()
{
    return kCommands;
}

// Exact, case-sensitive match on the first entry of that name; nullptr when no command is called
// that.
const Command* findCommand(std::string_view name)
{
    for (const Command& command : kCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

// Searches only this command's list, so an option of another command is not found; nullptr when
// absent.
const Option* findOption(const Command& command, std::string_view name)
{
    for (const Option& option : command.options)
        if (name == option.name)
            return &option;
    return nullptr;
}

void writeUsage(std::ostream& out)
{
    out << "usage:";
    for (const Command& command : kCommands)
        out << (&command == &kCommands.front() ? " " : "       ") << synopsis(command) << '\n';
    out << "       orvreport --help | --version\n";
}

void writeCommandHelp(std::ostream& out, const Command& command)
{
    // Summaries are stored without a final period; it is added here, and again in the manual.
    out << "usage: " << synopsis(command) << "\n\n" << command.summary << ".\n";
    // Details are wrapped from column 0 with no indent, as plain paragraphs.
    if (*command.details)
        out << wrapped(command.details, 0, 0) << '\n';
    if (!command.options.empty())
        out << "\noptions:\n";
    // With no options nothing is written, so help's own help ends after its summary.
    writeOptions(out, command);
}

void writeHelp(std::ostream& out)
{
    out << "orvreport: runs report scripts and renders their reports\n\n";
    writeUsage(out);
    out << "\ncommands:\n";
    for (const Command& command : kCommands)
        out << "  " << command.name << std::string(8 - std::string_view(command.name).size(), ' ') << command.summary
            << '\n';
    for (const Command& command : kCommands) {
        if (command.options.empty())
            continue;
        out << '\n' << command.name << " options:\n";
        writeOptions(out, command);
    }
    out << "\nexit status:\n";
    for (const auto& [status, meaning] : kExitStatus)
        out << "  " << status << "  " << meaning << '\n';
    out << "\n'orvreport help COMMAND' shows one command's help; 'man orvreport' the manual.\n";
}

void writeManPage(std::ostream& out, std::string_view version)
{
    // The .TH fields are title, section 1, an empty date, the source (orvreport and the escaped
    // version) and the manual's name.
    out << ".TH ORVREPORT 1 \"\" \"orvreport " << roff(version) << "\" \"User Commands\"\n"
        << ".SH NAME\norvreport \\- run report scripts and render their reports\n.SH SYNOPSIS\n";
    for (const Command& command : kCommands) {
        // One synopsis entry per command: the name in bold (.B), operands in italic (.I), an
        // optional [OPTION...], then .br to start a new line.
        out << ".B orvreport " << command.name << '\n';
        if (*command.operands)
            out << ".I " << roff(command.operands) << '\n';
        if (!command.options.empty())
            out << "[\\fIOPTION\\fR...]\n";
        out << ".br\n";
    }
    out << ".B orvreport \\-\\-help\n.br\n.B orvreport \\-\\-version\n"
        << ".SH DESCRIPTION\n"
        << "orvreport runs report scripts, a small subset of VBScript in which statements call the operations of "
           "the report engine, and renders the reports they build.\n"
        << ".SH COMMANDS\n";
    for (const Command& command : kCommands) {
        // .TP starts a tagged paragraph: the line after it is the tag, the following text the
        // indented body.
        out << ".TP\n.B " << command.name;
        if (*command.operands)
            out << " \\fI" << roff(command.operands) << "\\fR";
        out << '\n' << roff(command.summary) << ".\n";
        if (*command.details)
            out << roff(command.details) << '\n';
    }
    out << ".SH OPTIONS\n.TP\n.B \\-\\-help\nshow the help (after a command: that command's help) and exit.\n"
        << ".TP\n.B \\-\\-version\nshow the version and exit.\n";
    for (const Command& command : kCommands) {
        if (command.options.empty())
            continue;
        // One .SS subsection per command that has options, in table order.
        out << ".SS " << command.name << '\n';
        for (const Option& option : command.options) {
            out << ".TP\n.B " << roff(option.name);
            if (option.value != Value::None)
                out << " \\fI" << roff(option.placeholder) << "\\fR";
            out << '\n' << roff(option.help) << ".\n";
        }
    }
    out << ".SH EXIT STATUS\n";
    for (const auto& [status, meaning] : kExitStatus)
        out << ".TP\n.B " << status << '\n' << roff(meaning) << ".\n";
    // .nf and .fi turn filling off and on, so each example stays on its own line.
    out << ".SH EXAMPLES\n.nf\norvreport run invoice.orv \\-\\-set rows=50\n"
        << "echo 'print Version' | orvreport run \\-\n.fi\n";
}

void writeBashCompletion(std::ostream& out)
{
    std::string commandNames;
    for (const Command& command : kCommands)
        commandNames += std::string(command.name) + ' ';
    // At the first word, COMP_CWORD is 1 and the candidates are the command names plus --help and
    // --version.
    out << "# bash completion for orvreport\n"
        << "_orvreport()\n{\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} options=\n"
        << "    COMPREPLY=()\n"
        << "    if [[ $COMP_CWORD -eq 1 ]]; then\n"
        << "        COMPREPLY=($(compgen -W '" << commandNames << "--help --version' -- \"$cur\"))\n"
        << "        return\n    fi\n"
        << "    case ${COMP_WORDS[1]} in\n";
    for (const Command& command : kCommands) {
        out << "    " << command.name << ")\n";
        // For a command without options, only its first operand is completed, from the command
        // names; later words get nothing.
        if (command.options.empty()) {
            out << "        [[ $COMP_CWORD -eq 2 ]] && COMPREPLY=($(compgen -W '" << commandNames
                << "' -- \"$cur\"))\n        return ;;\n";
            continue;
        }
        // options is read after the outer case ends, by the final test on $cur.
        out << "        options='" << optionNames(command) << "'\n        case $prev in\n";
        for (const Option& option : command.options) {
            // A File option completes the word after it with file names and returns. A Text option
            // returns with no candidates, and a None option gets no case, so the word after it
            // falls through to the generic completion.
            if (option.value == Value::File)
                out << "        " << option.name << ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
            else if (option.value == Value::Text)
                out << "        " << option.name << ") return ;;\n";
        }
        out << "        esac ;;\n";
    }
    // Words of an unknown command complete to nothing. Otherwise a word starting with '-'
    // completes from the command's option names, and any other word completes to file names.
    out << "    *) return ;;\n    esac\n"
        << "    if [[ $cur == -* ]]; then\n"
        << "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        << "    else\n"
        << "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        << "    fi\n}\n"
        << "complete -o filenames -F _orvreport orvreport\n";
}

} // namespace orv::cli
