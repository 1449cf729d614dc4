/*
 * Guesses a media type from a file's leading bytes first and then, for content that passes as
 * text, from its first non-blank character, its table-like shape and the name's extension.
 * mediaTypeOf tries the fixed signatures in array order. It then strips a UTF-8 byte-order mark
 * and lets isText, looksLikeTable and endsWith decide among the text types. Content that matches
 * no signature and is not text is application/octet-stream.
 */
#include "codecs/MediaType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace orv {

namespace {

// One leading byte sequence and the media type it names.
struct TSignature {
    std::string_view leading;
    const char* type;
};

// Tried in this order and the first prefix that matches wins. Empty content matches none and goes
// on to the text tests.
constexpr std::array kSignatures{
    TSignature{"%PDF-", "application/pdf"},
    TSignature{"\x89PNG\r\n\x1A\n", "image/png"},
    TSignature{"\xFF\xD8\xFF", "image/jpeg"},
    TSignature{"GIF87a", "image/gif"},
    TSignature{"GIF89a", "image/gif"},
    TSignature{"II*\0", "image/tiff"},
    TSignature{"MM\0*", "image/tiff"},
    TSignature{"PK\x03\x04", "application/zip"},
};

// Valid UTF-8 without control characters other than tab and line ends.
bool isText(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            // Form feed is allowed alongside tab and line ends, and every other byte below 0x20
            // makes the content binary. Bytes 0x20 to 0x7F all pass.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
                return false;
            ++i;
            continue;
        }
        // The lead byte decides the sequence length: 0xF0 and up means four bytes, 0xE0 three,
        // 0xC2 two. Bytes 0x80 to 0xC1 give 0 and are rejected as leads. For example, 0xC3 0xA9
        // passes as one two-byte character.
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // Leads above 0xF4 fail, and so does a sequence cut off by the end of the bytes.
        if (length == 0 || c > 0xF4 || i + length > bytes.size())
            return false;
        // Each following byte of the sequence must have the form 10xxxxxx.
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Lines of comma- or semicolon-separated values: the first lines (at least
// two) hold the same number of separators, at least one.
bool looksLikeTable(std::string_view text)
{
    // Each separator is tried on its own, so lines mixing commas and semicolons are not counted
    // together. At most five non-blank lines are counted for each separator.
    for (char separator : {',', ';'}) {
        std::vector<size_t> counts;
        size_t start = 0;
        while (start < text.size() && counts.size() < 5) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = text.substr(start, end - start);
            // Lines of only spaces, tabs and CRs are skipped rather than counted as having zero
            // separators.
            if (line.find_first_not_of(" \t\r") != std::string_view::npos)
                counts.push_back(static_cast<size_t>(std::count(line.begin(), line.end(), separator)));
            start = end + 1;
        }
        // For example, the lines "a,b" and "c,d" give counts 1 and 1 and are a table. The lines
        // "a,b" and "c" give 1 and 0 and are not. A single line never counts as a table.
        if (counts.size() >= 2 && counts.front() > 0 &&
            std::all_of(counts.begin(), counts.end(), [&](size_t n) { return n == counts.front(); }))
            return true;
    }
    return false;
}

// Only the name's characters are lowered, so `extension` must be given in lower case. A name
// ending in ".CSV" matches ".csv".
bool endsWith(std::string_view name, std::string_view extension)
{
    if (name.size() < extension.size())
        return false;
    return std::equal(extension.rbegin(), extension.rend(), name.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

std::string mediaTypeOf(std::string_view content, std::string_view fileName)
{
    // Signatures decide before any text test, so a signature match wins even when the rest of the
    // bytes are text.
    for (const TSignature& signature : kSignatures)
        if (content.starts_with(signature.leading))
            return signature.type;
    std::string_view text = content;
    // The byte-order mark is dropped so that the first real character decides the lead test.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (!isText(text))
        return "application/octet-stream";
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Empty or all-blank text gets a NUL lead, which matches no branch, so the CSV and plain-text
    // tests decide.
    const char lead = first == std::string_view::npos ? '\0' : text[first];
    if (lead == '<')
        return "text/xml";
    // A leading '[' counts as JSON only with a .json name. Otherwise such text goes on to the
    // table test.
    if (lead == '{' || (lead == '[' && endsWith(fileName, ".json")))
        return "application/json";
    // The .csv extension wins even when the text does not look like a table.
    if (endsWith(fileName, ".csv") || looksLikeTable(text))
        return "text/csv";
    return "text/plain";
}

} // namespace orv
