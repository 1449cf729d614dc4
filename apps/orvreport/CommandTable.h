#pragma once

// The orvreport command's commands and options, written once: the command
// line is read by them, and --help, each command's help, the manual page
// orvreport(1) and the bash completion are all written from them.

#include <ostream>
#include <string_view>
#include <vector>

namespace orv::cli {

struct Option {
    enum class Value { None, File, Text };
    const char* name;        // "--events"
    Value value;             // what follows it, if anything
    const char* placeholder; // how the help names that value: "FILE.png"
    const char* help;
};

struct Command {
    const char* name;
    const char* operands; // "SCRIPT", or ""
    const char* summary;
    const char* details;
    std::vector<Option> options;
};

const std::vector<Command>& commands();
const Command* findCommand(std::string_view name);
const Option* findOption(const Command& command, std::string_view name);

// `orvreport --help`: every command with its options.
void writeHelp(std::ostream& out);
// The short usage printed with a command-line error.
void writeUsage(std::ostream& out);
// `orvreport help COMMAND`, `orvreport COMMAND --help`.
void writeCommandHelp(std::ostream& out, const Command& command);
// orvreport(1) in the man macros.
void writeManPage(std::ostream& out, std::string_view version);
// A bash completion script for orvreport.
void writeBashCompletion(std::ostream& out);

} // namespace orv::cli
