#include "TextDifference.h"

namespace orv::reference {

namespace {

// The line of `text` that starts at `start`, without its line end; past
// the last line, "(end of file)".
std::string lineAt(std::string_view text, size_t start)
{
    if (start >= text.size())
        return "(end of file)";
    const size_t end = text.find('\n', start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

} // namespace

std::optional<std::string> firstDifference(std::string_view expected, std::string_view found)
{
    if (expected == found)
        return std::nullopt;
    size_t lineStart = 0;
    size_t lineNumber = 1;
    for (size_t i = 0; i < expected.size() && i < found.size() && expected[i] == found[i]; ++i) {
        if (expected[i] == '\n') {
            lineStart = i + 1;
            ++lineNumber;
        }
    }
    return "line " + std::to_string(lineNumber) + ":\n  expected: " + lineAt(expected, lineStart)
        + "\n  found:    " + lineAt(found, lineStart);
}

} // namespace orv::reference
