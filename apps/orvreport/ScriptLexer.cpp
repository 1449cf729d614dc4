/*
 * Splits script source into tokens one line at a time. nextLine looks up the class of each token's
 * first character in a 256-entry table and hands off to lexName, lexNumber, lexString or
 * lexOperator. Each of these advances m_pos and appends through addToken into the caller's vector.
 * Keywords are matched without regard to case against a table bucketed by length. Faults throw
 * TScriptSyntaxError carrying the current line, quoting the offending source through shownSource;
 * once EndOfScript is added, later calls return false.
 */
#include "ScriptLexer.h"

#include "ScriptMessageText.h"

#include "platform/AsciiText.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <vector>

namespace orv {

namespace {

// ASCII classes, whatever the locale.
constexpr bool isLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Letters, digits and underscore may continue a name, but kStarts maps only letters to Name, so a
// name can never begin with a digit or an underscore.
constexpr auto kNameChars = [] {
    std::array<bool, 256> chars{};
    for (int c = 0; c < 256; ++c)
        chars[c] = isLetter(c) || isDigit(c) || c == '_';
    return chars;
}();

bool isNameChar(char c)
{
    return kNameChars[static_cast<unsigned char>(c)];
}

// The keywords in the order of TScriptKeyword, after None.
constexpr std::string_view kKeywordTexts[] = {
    "print", "Answer", "And", "Or", "Not", "Mod", "Option", "Dim", "ReDim", "Preserve", "Const", "Call", "If", "Then",
    "ElseIf", "Else", "End", "For", "Each", "In", "To", "Step", "Next", "Do", "Loop", "While", "Until", "Exit", "Sub",
    "Function", "ByVal", "ByRef", "Explicit"};
// byLength has one list per length up to this value, so it must be at least the longest entry in
// kKeywordTexts ("Function", "Preserve" and "Explicit" have 8 characters).
constexpr size_t kLongestKeyword = 8;

// What a token starting with a character is, looked up once a token.
enum class Start : uint8_t { Other, Blank, LineBreak, Comment, Hash, Name, Digit, Point, Quote };
// Characters left unset stay Other, including '_' and every byte from 0x80 up; lexOperator rejects
// them all.
constexpr auto kStarts = [] {
    std::array<Start, 256> starts{};
    for (int c = 0; c < 256; ++c) {
        if (isLetter(c))
            starts[c] = Start::Name;
        else if (isDigit(c))
            starts[c] = Start::Digit;
    }
    starts[' '] = starts['\t'] = Start::Blank;
    starts['\n'] = starts['\r'] = Start::LineBreak;
    starts['\''] = Start::Comment;
    starts['#'] = Start::Hash; // a comment at the start of a line
    starts['.'] = Start::Point;
    starts['"'] = Start::Quote;
    return starts;
}();

// Which characters end a string literal's run of plain characters.
constexpr auto kEndsStringRun = [] {
    std::array<bool, 256> ends{};
    // A line break also ends the run, so a string literal cannot span lines and lexString reports
    // it as unterminated.
    ends['"'] = ends['\n'] = ends['\r'] = true;
    return ends;
}();

// Indexed by the count of fraction digits, which the fast path in lexNumber keeps at 15 or fewer.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

} // namespace

TScriptKeyword scriptKeyword(std::string_view name)
{
    // Every name is looked up, so only keywords of its length are compared.
    static const auto byLength = [] {
        std::array<std::vector<TScriptKeyword>, kLongestKeyword + 1> lists;
        for (size_t i = 0; i < std::size(kKeywordTexts); ++i)
            lists[kKeywordTexts[i].size()].push_back(static_cast<TScriptKeyword>(i + 1));
        return lists;
    }();
    // Also guards the byLength index against names longer than any keyword.
    if (name.size() > kLongestKeyword)
        return TScriptKeyword::None;
    for (const TScriptKeyword keyword : byLength[name.size()])
        if (equalsIgnoringAsciiCase(name, scriptKeywordText(keyword)))
            return keyword;
    return TScriptKeyword::None;
}

std::string_view scriptKeywordText(TScriptKeyword keyword)
{
    return keyword == TScriptKeyword::None ? std::string_view() : kKeywordTexts[static_cast<size_t>(keyword) - 1];
}

bool isReservedWord(std::string_view name)
{
    const TScriptKeyword keyword = scriptKeyword(name);
    // Explicit is a keyword only after Option, so it stays free for use as a name.
    return keyword != TScriptKeyword::None && keyword != TScriptKeyword::Explicit;
}

std::string TScriptToken::describe() const
{
    switch (kind) {
    case Kind::EndOfLine:
        return "end of line";
    case Kind::EndOfScript:
        return "end of script";
    default: {
        std::string quoted(1, '\'');
        quoted += shownSource(text);
        quoted += '\'';
        return quoted;
    }
    }
}

TScriptLexer::TScriptLexer(std::string_view source)
    : m_source(source)
{
    // Only the position moves past the byte order mark; line numbering is unaffected.
    if (m_source.starts_with("\xEF\xBB\xBF")) // a UTF-8 byte order mark
        m_pos = 3;
}

bool TScriptLexer::nextLine(std::vector<TScriptToken>& tokens)
{
    if (m_finished)
        return false;
    tokens.clear();
    // addToken appends through this pointer, so the caller's vector receives the line being read.
    m_tokens = &tokens;
    while (m_pos < m_source.size()) {
        const char c = m_source[m_pos];
        switch (kStarts[static_cast<unsigned char>(c)]) {
        case Start::Blank:
            ++m_pos;
            break;
        case Start::LineBreak:
            lexNewline();
            return true;
        case Start::Hash:
            // Once the line has a token, '#' goes to lexOperator, which has no case for it and
            // fails with "unexpected character".
            if (m_lineHasTokens) {
                lexOperator();
                break;
            }
            [[fallthrough]];
        case Start::Comment:
            skipToEndOfLine();
            break;
        case Start::Name:
            lexName();
            break;
        case Start::Point:
            // A point followed by a digit starts a number such as ".5"; any other point is
            // rejected by lexOperator.
            if (!isDigit(peek(1))) {
                lexOperator();
                break;
            }
            [[fallthrough]];
        case Start::Digit:
            lexNumber();
            break;
        case Start::Quote:
            lexString();
            break;
        case Start::Other:
            lexOperator();
            break;
        }
    }
    // Reached at the end of the source. If the source ends with a line break, this call yields
    // only the empty EndOfScript token.
    addToken(TScriptToken::Kind::EndOfScript, m_pos);
    m_finished = true;
    return true;
}

void TScriptLexer::skipToEndOfLine()
{
    while (m_pos < m_source.size() && peek() != '\n' && peek() != '\r')
        ++m_pos;
}

void TScriptLexer::lexNewline()
{
    const size_t start = m_pos;
    // CR LF counts as one break, and a lone CR or a lone LF counts as one break each.
    m_pos += (peek() == '\r' && peek(1) == '\n') ? 2 : 1;
    addToken(TScriptToken::Kind::EndOfLine, start);
    ++m_line;
    // Cleared so that '#' is again a comment at the start of the next line.
    m_lineHasTokens = false;
}

void TScriptLexer::lexName()
{
    const size_t start = m_pos;
    const char* at = m_source.data() + m_pos;
    const char* const end = m_source.data() + m_source.size();
    while (at < end && isNameChar(*at))
        ++at;
    m_pos = static_cast<size_t>(at - m_source.data());
    TScriptToken& name = addToken(TScriptToken::Kind::Name, start);
    name.keyword = scriptKeyword(name.text);
}

void TScriptLexer::lexNumber()
{
    // Digits are gathered as they are read: a decimal of at most 15 digits
    // without exponent, an exact integer divided by an exact power of ten,
    // is the correctly rounded value from_chars would give.
    const size_t start = m_pos;
    // Accumulates every digit read (whole, fraction and exponent). It may overflow once there are
    // more than 19 digits, but then count exceeds 15 and the from_chars path is used instead.
    uint64_t digits = 0;
    int count = 0;
    const char* const end = m_source.data() + m_source.size();
    auto readDigits = [&] {
        const char* const from = m_source.data() + m_pos;
        const char* at = from;
        for (; at < end && isDigit(*at); ++at)
            digits = digits * 10 + static_cast<uint64_t>(*at - '0');
        count += static_cast<int>(at - from);
        m_pos = static_cast<size_t>(at - m_source.data());
        return at > from;
    };
    bool wellFormed = true;
    int fraction = 0;
    bool exponent = false;
    readDigits();
    const int wholeDigits = count;
    if (peek() == '.') {
        ++m_pos;
        // A point with no digits after it, as in "5." or "5.e3", is malformed.
        wellFormed = readDigits();
        fraction = count - wholeDigits;
    }
    if (wellFormed && (peek() == 'e' || peek() == 'E')) {
        ++m_pos;
        exponent = true;
        if (peek() == '+' || peek() == '-')
            ++m_pos;
        // An exponent needs digits, so "1e" and "1e+" are malformed.
        wellFormed = readDigits();
    }
    // A number running straight into a name character or a second point, as in "12abc" or "1.2.3",
    // is consumed whole so that the message quotes all of it.
    if (!wellFormed || isNameChar(peek()) || peek() == '.') {
        while (isNameChar(peek()) || peek() == '.')
            ++m_pos;
        failQuoting("malformed number", start, m_pos);
    }
    // Integer literals are Long; one too big for a Long, and every literal
    // with a fraction or an exponent, is a Double.
    if (!exponent && count <= 15) {
        TScriptToken& token = addToken(TScriptToken::Kind::Number, start);
        // A Long needs a token made only of digits (length equals count) and a value that fits.
        // "42" is a Long; "3000000000" becomes a Double.
        token.isLong = m_pos - start == static_cast<size_t>(count) && digits <= INT32_MAX;
        token.number = static_cast<double>(digits) / kPowersOfTen[fraction];
        return;
    }
    const char* first = m_source.data() + start;
    const char* last = m_source.data() + m_pos;
    int32_t whole = 0;
    // Integers of 16 or more digits can still be a Long when zero-padded: "0000000000000042"
    // parses to 42.
    if (m_pos - start == static_cast<size_t>(count)) {
        if (const auto [end, fault] = std::from_chars(first, last, whole); fault == std::errc() && end == last) {
            TScriptToken& token = addToken(TScriptToken::Kind::Number, start);
            token.isLong = true;
            token.number = whole;
            return;
        }
    }
    double parsed = 0;
    // Fails when the value is out of range for a double, as with "1e400".
    if (std::from_chars(first, last, parsed).ec != std::errc())
        failQuoting("number out of range", start, m_pos);
    addToken(TScriptToken::Kind::Number, start).number = parsed;
}

void TScriptLexer::lexString()
{
    const size_t start = m_pos;
    ++m_pos;
    bool doubledQuotes = false;
    for (;;) {
        // Up to the next quote at once; "" stands for one quote.
        size_t end = m_pos;
        // Finds the next quote or line break in one pass over plain characters.
        while (end < m_source.size() && !kEndsStringRun[static_cast<unsigned char>(m_source[end])])
            ++end;
        if (end == m_source.size() || m_source[end] != '"')
            fail("unterminated string");
        m_pos = end + 1;
        // A quote followed by another quote is an escaped quote, so the scan continues. For "a""b"
        // the token text keeps all the quotes and doubledQuotes is set.
        if (peek() != '"')
            break;
        ++m_pos;
        doubledQuotes = true;
    }
    addToken(TScriptToken::Kind::String, start).doubledQuotes = doubledQuotes;
}

void TScriptLexer::fail(const char* message) const
{
    throw TScriptSyntaxError(m_line, message);
}

void TScriptLexer::failQuoting(const char* message, size_t start, size_t end) const
{
    std::string text = message;
    text += " '";
    text += shownSource(m_source.substr(start, end - start));
    text += '\'';
    throw TScriptSyntaxError(m_line, text);
}

void TScriptLexer::lexOperator()
{
    using Kind = TScriptToken::Kind;
    const size_t start = m_pos;
    const char c = peek();
    const char next = peek(1);
    Kind kind;
    size_t length = 1;
    switch (c) {
    case '+': kind = Kind::Plus; break;
    case '-': kind = Kind::Minus; break;
    case '*': kind = Kind::Star; break;
    case '/': kind = Kind::Slash; break;
    case '\\': kind = Kind::Backslash; break;
    case '&': kind = Kind::Ampersand; break;
    case '=': kind = Kind::Equal; break;
    case '(': kind = Kind::LeftParen; break;
    case ')': kind = Kind::RightParen; break;
    case ',': kind = Kind::Comma; break;
    case '<':
        // "<>" is NotEqual and "<=" is LessEqual; "=<" lexes as Equal followed by Less.
        if (next == '>' || next == '=') {
            kind = next == '>' ? Kind::NotEqual : Kind::LessEqual;
            length = 2;
        } else {
            kind = Kind::Less;
        }
        break;
    case '>':
        if (next == '=') {
            kind = Kind::GreaterEqual;
            length = 2;
        } else {
            kind = Kind::Greater;
        }
        break;
    default: {
        // The whole character, however many bytes it takes.
        size_t end = m_pos + 1;
        // Extends over UTF-8 continuation bytes so that a multi-byte character such as "é" is
        // quoted whole, not cut mid-sequence.
        while (end < m_source.size() && (static_cast<unsigned char>(m_source[end]) & 0xC0) == 0x80)
            ++end;
        failQuoting("unexpected character", m_pos, end);
    }
    }
    // The position must advance before addToken, whose text spans from start to m_pos.
    m_pos += length;
    addToken(kind, start);
}

} // namespace orv
