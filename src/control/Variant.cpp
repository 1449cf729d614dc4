/*
 * Implements the automation Variant's conversions. The value is a std::variant whose alternative
 * index maps through a table to a VarType, and each toX method switches on that type. Text is read
 * by a locale-independent number parser. Integers are rounded half to even and range-checked.
 * Every failure throws EngineError with a type-mismatch or overflow code built by two small
 * helpers. The text forms of Single, Double and Currency are produced by free functions that other
 * code can call too.
 */
#include "control/Variant.h"

#include "document/Units.h"
#include "platform/AsciiText.h"
#include "platform/Colours.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>

#include <charconv>
#include <cmath>
#include <limits>

namespace orv {

namespace {

[[noreturn]] void typeMismatch(const Variant& from, const char* to)
{
    // Builds a message such as "Type mismatch: cannot convert Null to Long".
    throw EngineError(DISP_E_TYPEMISMATCH,
                      "Type mismatch: cannot convert " + from.typeName() + " to " + to);
}

[[noreturn]] void overflow(const char* to)
{
    throw EngineError(DISP_E_OVERFLOW, std::string("Overflow converting to ") + to);
}

// Parses a number the way VB reads numeric text, independent of the locale:
// surrounding blanks are allowed, nothing else may follow.
bool parseNumber(const std::string& text, double& out)
{
    // Only spaces and tabs count as blanks. Empty or all-blank text is rejected before end is
    // used.
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // from_chars rejects a leading '+', so it is skipped here; a leading '-' is parsed by
    // from_chars itself.
    if (*first == '+')
        ++first;
    // "nan" and "inf" are no numbers to VB.
    auto [ptr, ec] = std::from_chars(first, last, out);
    // The whole rest must be consumed, so "12abc" fails at 'a'. Out-of-range text such as "1e400"
    // fails through ec, and isfinite rejects "inf" and "nan".
    return ec == std::errc() && ptr == last && std::isfinite(out);
}

template <class Int>
Int toInteger(const Variant& v, const char* name)
{
    double d = 0;
    switch (v.type()) {
    case VarType::Empty:
        return 0;
    case VarType::I2:
    case VarType::I4:
    case VarType::UI1:
    case VarType::R4:
    case VarType::R8:
    case VarType::CY:
        d = v.toDouble();
        break;
    case VarType::Bool:
        return v.toBool() ? Int(-1) : Int(0);
    case VarType::BSTR:
        if (!parseNumber(v.toString(), d)) {
            // Only the exact words True and False are accepted here, unlike toBool: "true" is a
            // type mismatch for the integer types.
            if (v.toString() == "True" || v.toString() == "False")
                return v.toBool() ? Int(-1) : Int(0);
            typeMismatch(v, name);
        }
        break;
    default:
        typeMismatch(v, name);
    }
    // Rounds half to even, so 2.5 gives 2 and 3.5 gives 4. The negated test also treats a NaN held
    // by a Single or Double as overflow. For example, toInt16 of 32767.5 rounds to 32768 and
    // overflows.
    d = roundHalfEven(d);
    if (!(d >= static_cast<double>(std::numeric_limits<Int>::min())
          && d <= static_cast<double>(std::numeric_limits<Int>::max())))
        overflow(name);
    return static_cast<Int>(d);
}

// Prints precision significant digits in general form. For example, 1.5e7 at precision 7 gives
// "1.5E+07".
std::string formatGeneral(double value, int precision)
{
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::general, precision);
    std::string text(buffer, ptr);
    // VB writes the exponent as E+07 where C++ writes e+07.
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

} // namespace

static Currency currencyFromDouble(double value)
{
    // Scales to four decimal places and rounds half to even: 1.23456 becomes 12345.6 and then
    // 12346. The upper bound is exclusive because 2^63 is not an int64 value, and a NaN fails the
    // test too.
    double scaled = roundHalfEven(value * 10000.0);
    if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18))
        overflow("Currency");
    return Currency{static_cast<int64_t>(scaled)};
}

std::string formatSingle(float value)
{
    return formatGeneral(value, 7);
}

std::string formatDouble(double value)
{
    return formatGeneral(value, 15);
}

std::string formatCurrency(Currency value)
{
    // Division truncates toward zero, so the sign is written separately. For example, -5000 gives
    // whole 0 and fraction -5000, printed as "-0.5"; without the separate sign, the minus would be
    // lost.
    int64_t whole = value.scaled / 10000;
    int64_t fraction = value.scaled % 10000;
    std::string text;
    if (value.scaled < 0) {
        text = "-";
        whole = -whole;
        fraction = -fraction;
    }
    text += std::to_string(whole);
    if (fraction != 0) {
        char digits[6];
        // The %04d format keeps leading zeros before trailing ones are trimmed: a fraction of 50
        // gives "0050", then "005", so 1.005.
        std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(fraction));
        std::string decimals(digits);
        decimals.erase(decimals.find_last_not_of('0') + 1);
        text += "." + decimals;
    }
    return text;
}

Variant::Variant(const QString& v) : m_value(v.toStdString()) {}

Variant::Variant(const QByteArray& v) : m_value(Bytes(v.begin(), v.end())) {}

// An invalid date and time becomes Null rather than empty text.
Variant::Variant(const QDateTime& v)
{
    if (v.isValid())
        m_value = v.toString(Qt::ISODate).toStdString();
    else
        m_value = NullTag{};
}

Variant::Variant(const QColor& v)
{
    m_value = static_cast<int32_t>(bgrOf(v));
}

Variant Variant::null()
{
    Variant v;
    v.m_value = NullTag{};
    return v;
}

Variant Variant::error(int32_t scode)
{
    Variant v;
    v.m_value = ErrorCode{scode};
    return v;
}

// Missing is an Error variant holding DISP_E_PARAMNOTFOUND, the code isMissing tests for.
Variant Variant::missing()
{
    return error(static_cast<int32_t>(DISP_E_PARAMNOTFOUND));
}

VarType Variant::type() const
{
    // Indexed by the std::variant alternative, in declaration order: monostate is Empty, NullTag
    // is Null, and so on. Adding or reordering an alternative needs the same change here.
    static constexpr VarType kTypes[] = {VarType::Empty, VarType::Null, VarType::I2,   VarType::I4,
                                         VarType::R4,    VarType::R8,   VarType::CY,   VarType::BSTR,
                                         VarType::Error, VarType::Bool, VarType::UI1,  VarType::Bytes};
    return kTypes[m_value.index()];
}

bool Variant::isNumeric() const
{
    // Boolean and String are not numeric here, even though both can convert to numbers.
    switch (type()) {
    case VarType::I2:
    case VarType::I4:
    case VarType::R4:
    case VarType::R8:
    case VarType::CY:
    case VarType::UI1:
        return true;
    default:
        return false;
    }
}

int16_t Variant::toInt16() const
{
    return toInteger<int16_t>(*this, "Integer");
}

int32_t Variant::toInt32() const
{
    return toInteger<int32_t>(*this, "Long");
}

uint8_t Variant::toByte() const
{
    return toInteger<uint8_t>(*this, "Byte");
}

// Boolean True gives -1. Text is read as a number or as the exact words True or False. Null, Error
// and Byte() raise a type mismatch.
double Variant::toDouble() const
{
    switch (type()) {
    case VarType::Empty:
        return 0;
    case VarType::I2:
        return std::get<int16_t>(m_value);
    case VarType::I4:
        return std::get<int32_t>(m_value);
    case VarType::UI1:
        return std::get<uint8_t>(m_value);
    case VarType::R4:
        return std::get<float>(m_value);
    case VarType::R8:
        return std::get<double>(m_value);
    case VarType::CY:
        return std::get<Currency>(m_value).toDouble();
    case VarType::Bool:
        return std::get<bool>(m_value) ? -1.0 : 0.0;
    case VarType::BSTR: {
        double d = 0;
        const auto& text = std::get<std::string>(m_value);
        if (parseNumber(text, d))
            return d;
        if (text == "True" || text == "False")
            return text == "True" ? -1.0 : 0.0;
        typeMismatch(*this, "Double");
    }
    default:
        typeMismatch(*this, "Double");
    }
}

float Variant::toSingle() const
{
    if (type() == VarType::R4)
        return std::get<float>(m_value);
    double d = toDouble();
    // A finite value beyond float's largest raises overflow, while infinities and NaN are cast as
    // they are.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        overflow("Single");
    return static_cast<float>(d);
}

Currency Variant::toCurrency() const
{
    if (type() == VarType::CY)
        return std::get<Currency>(m_value);
    if (type() == VarType::R4)
        return currencyFromDouble(std::get<float>(m_value));
    // Every type but Currency goes through currencyFromDouble, so its scaling, rounding and
    // overflow rules apply.
    return currencyFromDouble(toDouble());
}

bool Variant::toBool() const
{
    // Text accepts the words in any case, or a number, so "0.0" is false and "yes" is a mismatch.
    // Empty is false, and numeric types are true when not zero. Null, Error and Byte() raise a
    // mismatch.
    switch (type()) {
    case VarType::Bool:
        return std::get<bool>(m_value);
    case VarType::BSTR: {
        const auto& text = std::get<std::string>(m_value);
        // VB accepts the words in any case, and numeric text.
        if (equalsIgnoringAsciiCase(text, "true"))
            return true;
        if (equalsIgnoringAsciiCase(text, "false"))
            return false;
        double d = 0;
        if (parseNumber(text, d))
            return d != 0;
        typeMismatch(*this, "Boolean");
    }
    case VarType::Empty:
        return false;
    default:
        if (isNumeric())
            return toDouble() != 0;
        typeMismatch(*this, "Boolean");
    }
}

std::string Variant::toString() const
{
    switch (type()) {
    case VarType::Empty:
        return {};
    case VarType::I2:
        return std::to_string(std::get<int16_t>(m_value));
    case VarType::I4:
        return std::to_string(std::get<int32_t>(m_value));
    case VarType::UI1:
        return std::to_string(std::get<uint8_t>(m_value));
    case VarType::R4:
        return formatSingle(std::get<float>(m_value));
    case VarType::R8:
        return formatDouble(std::get<double>(m_value));
    case VarType::CY:
        return formatCurrency(std::get<Currency>(m_value));
    case VarType::Bool:
        return std::get<bool>(m_value) ? "True" : "False";
    case VarType::BSTR:
        return std::get<std::string>(m_value);
    case VarType::Error:
        // Shows only the low 16 bits of the code: 0x800A000D is shown as "Error 13".
        return "Error " + std::to_string(std::get<ErrorCode>(m_value).scode & 0xFFFF);
    case VarType::Bytes: {
        const auto& bytes = std::get<Bytes>(m_value);
        // Each byte becomes one char of the string, unchanged.
        return std::string(bytes.begin(), bytes.end());
    }
    case VarType::Null:
        break;
    }
    // Null has no text form, so it ends here as a type mismatch.
    typeMismatch(*this, "String");
}

const Variant::Bytes& Variant::bytes() const
{
    // Both accessors throw a type mismatch, not a default, when the variant holds another type.
    if (auto* b = std::get_if<Bytes>(&m_value))
        return *b;
    typeMismatch(*this, "Byte()");
}

int32_t Variant::errorCode() const
{
    if (auto* e = std::get_if<ErrorCode>(&m_value))
        return e->scode;
    typeMismatch(*this, "Error");
}

std::string Variant::typeName() const
{
    switch (type()) {
    case VarType::Empty:
        return "Empty";
    case VarType::Null:
        return "Null";
    case VarType::I2:
        return "Integer";
    case VarType::I4:
        return "Long";
    case VarType::R4:
        return "Single";
    case VarType::R8:
        return "Double";
    case VarType::CY:
        return "Currency";
    case VarType::BSTR:
        return "String";
    case VarType::Error:
        return "Error";
    case VarType::Bool:
        return "Boolean";
    case VarType::UI1:
        return "Byte";
    case VarType::Bytes:
        return "Byte()";
    }
    return "Unknown";
}

} // namespace orv
