/*
 * Reads a worker's answer line without building a Qt JSON document. TJsonScanner walks the
 * top-level object's keys and values as slices of the text; read keeps the slices of row and rss
 * and notes whether an error key is present, and wholeNumber turns those slices into integers.
 * Only a line with an error is parsed again, by Qt, to get its message's text. A malformed line
 * gives a default answer, whose row of -1 marks it as no answer.
 */
#include "WorkerAnswer.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>

namespace orv::batch {

namespace {

// Steps through JSON text a token or a whole value at a time, skipping
// blanks; a value is kept as its text. Anything that is not JSON gives
// false or none.
class TJsonScanner {
public:
    explicit TJsonScanner(std::string_view text) : m_text(text) {}

    bool take(char c)
    {
        skipBlanks();
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    bool atEnd()
    {
        skipBlanks();
        return m_at == m_text.size();
    }

    // A string's text as written, escapes not undone.
    std::optional<std::string_view> string()
    {
        if (!take('"'))
            return std::nullopt;
        const size_t start = m_at;
        for (; m_at < m_text.size(); ++m_at) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string.
            if (m_text[m_at] == '\\')
                ++m_at;
            else if (m_text[m_at] == '"')
                return m_text.substr(start, m_at++ - start);
        }
        // Reached when the text ends before the closing quote.
        return std::nullopt;
    }

    std::optional<std::string_view> value()
    {
        skipBlanks();
        if (m_at >= m_text.size())
            return std::nullopt;
        const size_t start = m_at;
        const char first = m_text[m_at];
        if (first == '"') {
            if (!string())
                return std::nullopt;
        } else if (first == '{' || first == '[') {
            if (!nested())
                return std::nullopt;
        } else {
            // A bare literal runs up to the next separator or blank, so in {"row":12,"rss":9} the
            // value taken is 12.
            const size_t end = m_text.find_first_of(",}] \t\r\n", m_at);
            m_at = end == std::string_view::npos ? m_text.size() : end;
            if (!literal(m_text.substr(start, m_at - start)))
                return std::nullopt;
        }
        return m_text.substr(start, m_at - start);
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\r'
                                        || m_text[m_at] == '\n'))
            ++m_at;
    }

    static bool literal(std::string_view text)
    {
        if (text == "true" || text == "false" || text == "null")
            return true;
        // JSON's numbers: no "+", no leading zeros, no infinities.
        const std::string_view digits = text.substr(text.starts_with('-') ? 1 : 0);
        // A leading + and leading zeros fail here: +1 and 012 are refused, while -0.5 passes on to
        // the full read.
        if (digits.empty() || digits[0] < '0' || digits[0] > '9'
            || (digits.size() > 1 && digits[0] == '0' && digits[1] >= '0' && digits[1] <= '9'))
            return false;
        double number = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole token must be read, so 1x fails, and so does 1e999, whose value is out of
        // range.
        return read.ec == std::errc() && read.ptr == text.data() + text.size();
    }

    // An object or array, skipped to its closing bracket.
    bool nested()
    {
        // depth counts open brackets outside strings; strings are skipped whole, so {"a":"]"} ends
        // only at its last brace.
        int depth = 0;
        do {
            const char c = m_text[m_at];
            if (c == '"') {
                if (!string())
                    return false;
                continue;
            }
            depth += c == '{' || c == '[' ? 1 : c == '}' || c == ']' ? -1 : 0;
            ++m_at;
        } while (depth > 0 && m_at < m_text.size());
        // Text that ends before depth returns to 0 gives false.
        return depth == 0;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

// A JSON number that is whole and fits 64 bits, as QJsonValue::toInteger
// gives it.
std::optional<int64_t> wholeNumber(std::string_view text)
{
    int64_t whole = 0;
    // An integer token is read exactly, so 12 gives 12.
    const auto read = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (read.ec == std::errc() && read.ptr == text.data() + text.size())
        return whole;
    double number = 0;
    const auto readDouble = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number in another form counts only when it is whole and inside int64's range: 1e3 gives
    // 1000, 1.5 gives none.
    if (readDouble.ec != std::errc() || readDouble.ptr != text.data() + text.size() || std::trunc(number) != number
        || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<int64_t>(number);
}

} // namespace

TWorkerAnswer TWorkerAnswer::read(std::string_view line)
{
    TWorkerAnswer answer;
    TJsonScanner scanner(line);
    std::optional<std::string_view> row;
    std::optional<std::string_view> rss;
    bool failed = false;
    if (!scanner.take('{'))
        return {};
    bool first = true;
    while (!scanner.take('}')) {
        // Members after the first must be preceded by a comma.
        if (!first && !scanner.take(','))
            return {};
        first = false;
        const std::optional<std::string_view> key = scanner.string();
        if (!key || !scanner.take(':'))
            return {};
        const std::optional<std::string_view> value = scanner.value();
        if (!value)
            return {};
        // Only row, rss and error matter; other keys, such as file and sha256, are scanned past. A
        // repeated key keeps its last value.
        if (*key == "row")
            row = value;
        else if (*key == "rss")
            rss = value;
        else if (*key == "error")
            failed = true;
    }
    // Text after the closing brace makes the whole line no answer.
    if (!scanner.atEnd())
        return {};
    // A missing row, or one that is not a whole number, gives -1; a missing or unreadable rss
    // gives 0.
    answer.row = row ? wholeNumber(*row).value_or(-1) : -1;
    answer.rssKb = rss ? wholeNumber(*rss).value_or(0) : 0;
    if (failed) {
        // The message may hold escapes, so Qt's parser reads it; an error that is not a string
        // gives an empty message.
        const QJsonObject object = QJsonDocument::fromJson(QByteArray(line.data(), qsizetype(line.size()))).object();
        answer.error = object["error"].toString().toStdString();
    }
    return answer;
}

} // namespace orv::batch
