#pragma once

#include "control/EngineError.h"
#include "document/Currency.h"

#include <QtGlobal>

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

QT_BEGIN_NAMESPACE
class QByteArray;
class QColor;
class QDateTime;
class QString;
QT_END_NAMESPACE

namespace orv {

// The automation variant types the interface exchanges.
enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    I2 = 2,
    I4 = 3,
    R4 = 4,
    R8 = 5,
    CY = 6,
    BSTR = 8,
    Error = 10,
    Bool = 11,
    UI1 = 17,
    Bytes = 0x2011, // an array of bytes (PDFStream's result)
};

// An automation variant. Text is UTF-8. Conversions follow VB: numbers round
// half to even into integers, True is -1, text parses as a number in the C
// locale, Empty converts to 0 or "", and anything that does not convert
// raises EngineError with DISP_E_TYPEMISMATCH (or DISP_E_OVERFLOW).
class Variant {
public:
    struct ErrorCode {
        int32_t scode;
        friend bool operator==(ErrorCode, ErrorCode) = default;
    };
    using Bytes = std::vector<uint8_t>;

    Variant() = default;
    Variant(int16_t v) : m_value(v) {}
    Variant(int32_t v) : m_value(v) {}
    Variant(float v) : m_value(v) {}
    Variant(double v) : m_value(v) {}
    Variant(Currency v) : m_value(v) {}
    Variant(bool v) : m_value(v) {}
    Variant(uint8_t v) : m_value(v) {}
    Variant(std::string v) : m_value(std::move(v)) {}
    Variant(const char* v) : m_value(std::string(v)) {}
    Variant(Bytes v) : m_value(std::move(v)) {}
    // Any other integer type (long, size_t, uint32_t ...): Long when the
    // value fits, else Double. No 64-bit integer is among the automation
    // types, and a Double holds every integer up to 2^53 exactly, as VB
    // turns a Long that overflows into a Double. The exact types above
    // (Integer, Long, Byte, Boolean) are taken before this one.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Variant(T v)
    {
        if (fitsLong(v))
            m_value = static_cast<int32_t>(v);
        else
            m_value = static_cast<double>(v);
    }
    // Qt's values: text as UTF-8, bytes as a byte string, a date and time
    // as ISO 8601 text (there is no date type here; an invalid one is
    // Null), a colour as the engine's colour value red | green << 8 |
    // blue << 16.
    Variant(const QString& v);
    Variant(const QByteArray& v);
    Variant(const QDateTime& v);
    Variant(const QColor& v);

    static Variant null();
    static Variant error(int32_t scode);
    // The marker for an omitted optional argument.
    static Variant missing();

    VarType type() const;
    bool isEmpty() const { return type() == VarType::Empty; }
    bool isNull() const { return type() == VarType::Null; }
    bool isMissing() const
    {
        const ErrorCode* code = std::get_if<ErrorCode>(&m_value);
        return code && code->scode == static_cast<int32_t>(DISP_E_PARAMNOTFOUND);
    }
    // The value itself when the variant holds exactly a T, else null: lets
    // the calls of a run skip the conversions.
    template <class T>
    const T* ifHolds() const
    {
        return std::get_if<T>(&m_value);
    }
    bool isString() const { return type() == VarType::BSTR; }
    bool isNumeric() const;

    int16_t toInt16() const;
    int32_t toInt32() const;
    uint8_t toByte() const;
    float toSingle() const;
    double toDouble() const;
    Currency toCurrency() const;
    bool toBool() const;
    // Text as VB's CStr gives it: Single to 7 significant digits, Double to
    // 15, Boolean as True/False.
    std::string toString() const;
    const Bytes& bytes() const;
    int32_t errorCode() const;

    // VB's TypeName: "Long", "Single", "String", "Boolean", "Empty" ...
    std::string typeName() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    // Whether an integer of any type lies in Long's range.
    template <std::integral T>
    static constexpr bool fitsLong(T v)
    {
        constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
        constexpr int32_t highest = std::numeric_limits<int32_t>::max();
        if constexpr (std::is_signed_v<T>)
            return static_cast<std::intmax_t>(v) >= lowest && static_cast<std::intmax_t>(v) <= highest;
        else
            return static_cast<std::uintmax_t>(v) <= static_cast<std::uintmax_t>(highest);
    }

    struct NullTag {
        friend bool operator==(NullTag, NullTag) = default;
    };
    std::variant<std::monostate, NullTag, int16_t, int32_t, float, double, Currency, std::string,
                 ErrorCode, bool, uint8_t, Bytes>
        m_value;
};

// Number formatting shared by CStr and the script host's print statement.
std::string formatSingle(float value);
std::string formatDouble(double value);
std::string formatCurrency(Currency value);

} // namespace orv
