/*
 * Supplies the script language's built-in functions and named constants. Each kBuiltins entry
 * gives a name, its least and greatest argument count and one of two bodies: body takes the
 * arguments as Variants, and valueBody takes the Values themselves, so it can read or return
 * arrays. Builtin::call checks the count and rejects missing arguments before dispatching. Most
 * string functions check their numeric arguments first and then return Null for Null text. Lengths
 * and positions count code points, so "héllo" has length 5. Names are matched ignoring ASCII case.
 */
#include "ScriptBuiltins.h"

#include "platform/AsciiText.h"
#include "platform/CodePoints.h"

#include "ScriptOperators.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <array>
#include <string>
#include <utility>

namespace orv::script {

namespace {

// Lengths and positions count characters (code points), not bytes.
std::u32string textOf(const Variant& value)
{
    return toCodePoints(value.toString());
}

Variant length(const std::vector<Variant>& args)
{
    if (args[0].isNull())
        return args[0];
    return static_cast<int32_t>(textOf(args[0]).size());
}

Variant middle(const std::vector<Variant>& args)
{
    // Positions are 1-based, and a count of -1 means the rest of the text. Mid("abcdef", 3, 2)
    // takes substr(2, 2), giving "cd".
    const int32_t start = args[1].toInt32();
    const int32_t count = args.size() > 2 ? args[2].toInt32() : -1;
    // The arguments are checked before Null is handled, so Mid(Null, 0) still raises an error.
    if (start < 1 || (args.size() > 2 && count < 0))
        throw EngineError(kInvalidArgument, "Invalid procedure call or argument: Mid");
    if (args[0].isNull())
        return args[0];
    const std::u32string text = textOf(args[0]);
    // A start past the end gives an empty string rather than an error; substr clamps a count that
    // runs past the end.
    if (static_cast<size_t>(start) > text.size())
        return std::string();
    return toUtf8(std::u32string_view(text).substr(start - 1, count < 0 ? std::u32string::npos : count));
}

Variant character(const std::vector<Variant>& args)
{
    const int32_t code = args[0].toInt32();
    if (code < 0 || code > 255)
        throw EngineError(kInvalidArgument, "Invalid procedure call or argument: Chr(" + std::to_string(code) + ")");
    // The code is taken as a Latin-1 character and returned as UTF-8, so Chr(233) gives two bytes.
    return QString(QChar(code)).toStdString();
}

[[noreturn]] void invalidArgument(const char* function)
{
    throw EngineError(kInvalidArgument, std::string("Invalid procedure call or argument: ") + function);
}

// A count of characters, which must not be negative.
size_t characterCount(const Variant& value, const char* function)
{
    const int32_t count = value.toInt32();
    if (count < 0)
        invalidArgument(function);
    return static_cast<size_t>(count);
}

Variant left(const std::vector<Variant>& args)
{
    const size_t count = characterCount(args[1], "Left");
    if (args[0].isNull())
        return args[0];
    return toUtf8(std::u32string_view(textOf(args[0])).substr(0, count));
}

Variant right(const std::vector<Variant>& args)
{
    const size_t count = characterCount(args[1], "Right");
    if (args[0].isNull())
        return args[0];
    const std::u32string text = textOf(args[0]);
    // Right("abcdef", 2) takes substr(4), giving "ef"; a count above the length, as in
    // Right("abc", 5), takes substr(0), the whole text.
    return toUtf8(std::u32string_view(text).substr(text.size() - std::min(count, text.size())));
}

// Trim, LTrim and RTrim remove spaces only, as VBScript does.
template <bool Front, bool Back>
Variant trimmed(const std::vector<Variant>& args)
{
    if (args[0].isNull())
        return args[0];
    const std::string text = args[0].toString();
    // This works on bytes, and only ' ' counts, so tabs and other white space stay. For text of
    // only spaces, Trim and LTrim return at the npos check; RTrim's last is npos, so the substr
    // length wraps to 0 and gives "".
    const size_t first = Front ? text.find_first_not_of(' ') : 0;
    if (first == std::string::npos)
        return std::string();
    const size_t last = Back ? text.find_last_not_of(' ') : text.size() - 1;
    return text.substr(first, last - first + 1);
}

template <bool Upper>
Variant changedCase(const std::vector<Variant>& args)
{
    if (args[0].isNull())
        return args[0];
    const QString text = QString::fromStdString(args[0].toString());
    // Qt's Unicode case mapping applies, so letters outside ASCII change case too.
    return (Upper ? text.toUpper() : text.toLower()).toStdString();
}

// InStr([start,] text, sought): the character position of the first match from start, 0 for none.
Variant inString(const std::vector<Variant>& args)
{
    // Three arguments mean a start was given, so text and sought move one place along.
    const bool hasStart = args.size() == 3;
    const int32_t start = hasStart ? args[0].toInt32() : 1;
    if (start < 1)
        invalidArgument("InStr");
    const Variant& text = args[hasStart ? 1 : 0];
    const Variant& sought = args[hasStart ? 2 : 1];
    if (text.isNull() || sought.isNull())
        return Variant::null();
    const std::u32string haystack = textOf(text);
    // A start one past the end is still searched, so an empty sought there matches at length + 1.
    // InStr("abc", "") gives 1.
    if (static_cast<size_t>(start) > haystack.size() + 1)
        return 0;
    const size_t found = haystack.find(textOf(sought), static_cast<size_t>(start - 1));
    return found == std::u32string::npos ? 0 : static_cast<int32_t>(found + 1);
}

// Replace(text, find, with[, start[, count]]): the text from start on, with
// up to count matches (all when -1) replaced.
Variant replaced(const std::vector<Variant>& args)
{
    const int32_t start = args.size() > 3 ? args[3].toInt32() : 1;
    const int32_t count = args.size() > 4 ? args[4].toInt32() : -1;
    if (start < 1 || count < -1)
        invalidArgument("Replace");
    if (args[0].isNull())
        return args[0];
    const std::u32string text = textOf(args[0]);
    // The part before start is dropped from the result. Replace("aXbXc", "X", "-", 3) searches
    // "bXc" and gives "b-c".
    if (static_cast<size_t>(start) > text.size())
        return std::string();
    const std::u32string sought = textOf(args[1]);
    const std::u32string replacement = textOf(args[2]);
    std::u32string result;
    size_t from = static_cast<size_t>(start - 1);
    // An empty sought makes no replacements and returns the text from start; a count of 0 does the
    // same.
    for (int32_t done = 0; !sought.empty() && (count < 0 || done < count); ++done) {
        const size_t found = text.find(sought, from);
        if (found == std::u32string::npos)
            break;
        result.append(text, from, found - from).append(replacement);
        from = found + sought.size();
    }
    return toUtf8(result.append(text, from));
}

Value split(const std::vector<Value>& args)
{
    const Variant& source = args[0].variant();
    const std::string separator = args.size() > 1 ? args[1].variant().toString() : " ";
    const int32_t limit = args.size() > 2 ? args[2].variant().toInt32() : -1;
    if (limit < -1)
        invalidArgument("Split");
    std::vector<Value> items;
    const std::string text = source.isNull() ? std::string() : source.toString();
    // Null or empty text, or a limit of 0, gives an empty array; an empty separator gives the
    // whole text as one item.
    if (text.empty() || limit == 0)
        return Value(std::move(items));
    size_t from = 0;
    while (!separator.empty() && (limit < 0 || items.size() + 1 < static_cast<size_t>(limit))) {
        const size_t found = text.find(separator, from);
        if (found == std::string::npos)
            break;
        items.emplace_back(text.substr(from, found - from));
        from = found + separator.size();
        // Checked as each item is added, so an overlong split stops with the array-bound error.
        checkArrayBound(static_cast<int32_t>(items.size()));
    }
    items.emplace_back(text.substr(from));
    return Value(std::move(items));
}

const std::vector<Value>& arrayArgument(const Value& value, const char* function)
{
    if (!value.isArray())
        throw EngineError(DISP_E_TYPEMISMATCH, std::string("Type mismatch: ") + function + " needs an array");
    return *value.array;
}

Value join(const std::vector<Value>& args)
{
    const std::string separator = args.size() > 1 ? args[1].variant().toString() : " ";
    std::string text;
    bool first = true;
    for (const Value& item : arrayArgument(args[0], "Join")) {
        if (!first)
            text += separator;
        first = false;
        // Null items join as empty text.
        text += item.variant().isNull() ? std::string() : item.variant().toString();
    }
    return Variant(std::move(text));
}

Value upperBound(const std::vector<Value>& args)
{
    const std::vector<Value>& items = arrayArgument(args[0], "UBound");
    if (args.size() > 1 && args[1].variant().toInt32() != 1)
        throw EngineError(kSubscriptOutOfRange, "Subscript out of range: arrays have one dimension");
    // An empty array gives -1, one below LBound's 0.
    return Variant(static_cast<int32_t>(items.size()) - 1);
}

Value lowerBound(const std::vector<Value>& args)
{
    // Called only to raise the type-mismatch error for a value that is not an array; every array
    // starts at 0.
    arrayArgument(args[0], "LBound");
    if (args.size() > 1 && args[1].variant().toInt32() != 1)
        throw EngineError(kSubscriptOutOfRange, "Subscript out of range: arrays have one dimension");
    return Variant(int32_t(0));
}

// Whole-number types stay as they are; Empty and Boolean count as Integer,
// text as Double.
Variant asNumber(const Variant& value)
{
    if (value.isString())
        return value.toDouble();
    if (value.isEmpty() || value.type() == VarType::Bool)
        return value.toInt16();
    return value;
}

Variant absolute(const std::vector<Variant>& args)
{
    if (args[0].isNull())
        return args[0];
    const Variant number = asNumber(args[0]);
    // The sign is tested as a Double, but the negation goes through applyUnary, so the result
    // keeps the value's type.
    return number.toDouble() < 0 ? applyUnary(UnaryOperator::Negate, number) : number;
}

// Int: the largest whole number not above the value, in the value's type.
Variant integerPart(const std::vector<Variant>& args)
{
    if (args[0].isNull())
        return args[0];
    const Variant number = asNumber(args[0]);
    // floor rounds toward minus infinity: Int(-2.5) gives -3. Whole-number types fall to the
    // default case unchanged.
    const double whole = std::floor(number.toDouble());
    switch (number.type()) {
    case VarType::R4:
        return static_cast<float>(whole);
    case VarType::R8:
        return whole;
    case VarType::CY:
        return Variant(whole).toCurrency();
    default:
        return number;
    }
}

// Round(value[, places]): halves to even, in the value's type.
Variant rounded(const std::vector<Variant>& args)
{
    const int32_t places = args.size() > 1 ? args[1].toInt32() : 0;
    if (places < 0 || places > 22)
        invalidArgument("Round");
    if (args[0].isNull())
        return args[0];
    const Variant number = asNumber(args[0]);
    const double scale = std::pow(10.0, places);
    const double value = number.toDouble();
    const double scaled = value * scale;
    // nearbyint follows the current rounding mode, round-half-to-even by default: Round(2.5) gives
    // 2, and Round(0.125, 2) scales to 12.5 and gives 0.12. If scaling overflows, the value comes
    // back unrounded.
    const double result = std::isfinite(scaled) ? std::nearbyint(scaled) / scale : value;
    switch (number.type()) {
    case VarType::R4:
        return static_cast<float>(result);
    case VarType::R8:
        return result;
    case VarType::CY:
        return Variant(result).toCurrency();
    default:
        return number;
    }
}

// The decimal digits of a number rounded to `places` decimals, halves away
// from zero as in the number's shortest decimal form (2.675 gives 2.68).
std::pair<std::string, std::string> decimalDigits(double magnitude, int places)
{
    char buffer[400];
    // Fixed notation with no precision writes the shortest digits that read back as the same
    // double, so 2.675 is "2.675" and not its longer binary expansion. 400 characters hold the
    // largest double's 309 whole digits.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    const std::string text(buffer, written.ptr);
    const size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    const bool up = fraction.size() > static_cast<size_t>(places) && fraction[places] >= '5';
    fraction.resize(places, '0');
    // The carry runs through whole and fraction together. 9.996 to 2 places gives the digits
    // "999", which become "000", then "1000", so whole is "10" and fraction "00".
    if (up) {
        std::string digits = whole + fraction;
        size_t at = digits.size();
        while (at > 0 && digits[at - 1] == '9')
            digits[--at] = '0';
        if (at == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[at - 1];
        whole = digits.substr(0, digits.size() - places);
        fraction = digits.substr(digits.size() - places);
    }
    return {whole, fraction};
}

// FormatNumber(value[, places[, leading zero[, parentheses[, grouping]]]]):
// places 2 by default, a leading zero, a minus sign, thousands grouped with
// commas; the tristate arguments take True, False or -2 (the default).
Variant formatNumber(const std::vector<Variant>& args)
{
    // A places argument of -1 means the default 2.
    const int32_t places = args.size() > 1 && args[1].toInt32() != -1 ? args[1].toInt32() : 2;
    if (places < 0 || places > 99)
        invalidArgument("FormatNumber");
    auto choice = [&](size_t index, bool byDefault) {
        return args.size() > index && args[index].toInt32() != -2 ? args[index].toBool() : byDefault;
    };
    const bool leadingZero = choice(2, true);
    const bool parentheses = choice(3, false);
    const bool grouping = choice(4, true);
    const double value = args[0].toDouble();
    auto [whole, fraction] = decimalDigits(std::fabs(value), places);
    // Computed before the grouping commas are added. It keeps a value that rounds to zero, such as
    // -0.001, from printing as "-0.00".
    const bool zero = whole.find_first_not_of('0') == std::string::npos
        && fraction.find_first_not_of('0') == std::string::npos;
    if (grouping)
        for (size_t at = whole.size(); at > 3; at -= 3)
            whole.insert(at - 3, ",");
    // Without a leading zero, 0.5 prints as ".50"; with no decimal places the "0" stays.
    if (whole == "0" && !leadingZero && places > 0)
        whole.clear();
    std::string text = places > 0 ? whole + "." + fraction : whole;
    if (value < 0 && !zero)
        text = parentheses ? "(" + text + ")" : "-" + text;
    return text;
}

Value array(const std::vector<Value>& args)
{
    return Value(args);
}

Value typeName(const std::vector<Value>& args)
{
    // Arrays report "Variant()"; any other value reports its scalar's own type name.
    return Variant(args[0].isArray() ? std::string("Variant()") : args[0].scalar.typeName());
}

// There is no date type: the local date and time as ISO 8601 text.
Variant now(const std::vector<Variant>&)
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

Variant today(const std::vector<Variant>&)
{
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

// maxArguments with this value means no upper limit; only Array uses it.
constexpr size_t kAny = std::numeric_limits<size_t>::max();

const std::array kBuiltins{
    Builtin{"CInt", 1, 1, [](const std::vector<Variant>& a) { return Variant(a[0].toInt16()); }},
    Builtin{"CLng", 1, 1, [](const std::vector<Variant>& a) { return Variant(a[0].toInt32()); }},
    Builtin{"CSng", 1, 1, [](const std::vector<Variant>& a) { return Variant(a[0].toSingle()); }},
    Builtin{"CDbl", 1, 1, [](const std::vector<Variant>& a) { return Variant(a[0].toDouble()); }},
    Builtin{"CCur", 1, 1, [](const std::vector<Variant>& a) { return Variant(a[0].toCurrency()); }},
    Builtin{"CStr", 1, 1, [](const std::vector<Variant>& a) { return Variant(a[0].toString()); }},
    Builtin{"CBool", 1, 1, [](const std::vector<Variant>& a) { return Variant(a[0].toBool()); }},
    Builtin{"TypeName", 1, 1, nullptr, typeName},
    Builtin{"Len", 1, 1, length},
    Builtin{"Mid", 2, 3, middle},
    Builtin{"Chr", 1, 1, character},
    Builtin{"Left", 2, 2, left},
    Builtin{"Right", 2, 2, right},
    Builtin{"Trim", 1, 1, trimmed<true, true>},
    Builtin{"LTrim", 1, 1, trimmed<true, false>},
    Builtin{"RTrim", 1, 1, trimmed<false, true>},
    Builtin{"UCase", 1, 1, changedCase<true>},
    Builtin{"LCase", 1, 1, changedCase<false>},
    Builtin{"InStr", 2, 3, inString},
    Builtin{"Replace", 3, 5, replaced},
    Builtin{"Split", 1, 3, nullptr, split},
    Builtin{"Join", 1, 2, nullptr, join},
    Builtin{"Array", 0, kAny, nullptr, array},
    Builtin{"UBound", 1, 2, nullptr, upperBound},
    Builtin{"LBound", 1, 2, nullptr, lowerBound},
    Builtin{"Abs", 1, 1, absolute},
    Builtin{"Int", 1, 1, integerPart},
    Builtin{"Round", 1, 2, rounded},
    Builtin{"FormatNumber", 1, 5, formatNumber},
    Builtin{"Now", 0, 0, now},
    Builtin{"Date", 0, 0, today},
};

const std::array<std::pair<std::string_view, Variant>, 8> kConstants{{
    {"True", true},
    {"False", false},
    {"Empty", Variant()},
    {"Null", Variant::null()},
    {"vbCr", "\r"},
    {"vbLf", "\n"},
    {"vbCrLf", "\r\n"},
    {"vbTab", "\t"},
}};

} // namespace

Value Builtin::call(const std::vector<Value>& args) const
{
    // The message states the accepted range, for example "Mid takes 2 to 3 argument(s), not 4", or
    // "at least N" when there is no maximum.
    if (args.size() < minArguments || args.size() > maxArguments) {
        const std::string expected = maxArguments == kAny ? "at least " + std::to_string(minArguments)
            : minArguments == maxArguments
            ? std::to_string(minArguments)
            : std::to_string(minArguments) + " to " + std::to_string(maxArguments);
        throw EngineError(DISP_E_BADPARAMCOUNT, std::string(name) + " takes " + expected + " argument(s), not "
                                                    + std::to_string(args.size()));
    }
    // A scalar marked missing is refused even at an optional position, so only trailing arguments
    // may be left out.
    for (size_t i = 0; i < args.size(); ++i)
        if (!args[i].isArray() && args[i].scalar.isMissing())
            throw EngineError(DISP_E_PARAMNOTFOUND,
                              std::string(name) + ": argument " + std::to_string(i + 1) + " is not optional");
    // Value bodies get the arguments as they are, arrays included; the others get each argument as
    // a Variant.
    if (valueBody)
        return valueBody(args);
    std::vector<Variant> values;
    values.reserve(args.size());
    for (const Value& arg : args)
        values.push_back(arg.variant());
    return body(values);
}

const Builtin* findBuiltin(std::string_view name)
{
    // A linear scan in table order: "len" and "LEN" both find Len.
    for (const Builtin& builtin : kBuiltins)
        if (equalsIgnoringAsciiCase(name, builtin.name))
            return &builtin;
    return nullptr;
}

std::optional<Variant> findConstant(std::string_view name)
{
    // Returns a copy of the constant's value, matched like the builtins regardless of ASCII case.
    for (const auto& [constantName, value] : kConstants)
        if (equalsIgnoringAsciiCase(name, constantName))
            return value;
    return std::nullopt;
}

} // namespace orv::script
