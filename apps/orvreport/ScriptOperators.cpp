/*
 * Evaluates the script's operators with VB's typing for the values they combine. Each operand is
 * first classified by arithmeticKind into a NumericKind, whose enum order is the width order. The
 * arithmetic itself is done in double, and numberOfKind narrows the exact result back into the
 * wider operand's kind, growing integer kinds when the value does not fit. applyBinary returns
 * Null when either side is Null, except for concatenation, which it handles before that check.
 * Comparisons turn both sides into a sign through order, and comparison maps that sign to a
 * Boolean; every failure throws EngineError.
 */
#include "ScriptOperators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace orv::script {

namespace {

// Numeric types in order of width; an operation takes the wider operand's.
enum class NumericKind { Byte, Integer, Long, Single, Currency, Double };

NumericKind arithmeticKind(const Variant& value)
{
    switch (value.type()) {
    case VarType::UI1:
        return NumericKind::Byte;
    case VarType::Empty:
    case VarType::Bool:
    case VarType::I2:
        return NumericKind::Integer;
    case VarType::I4:
        return NumericKind::Long;
    case VarType::R4:
        return NumericKind::Single;
    case VarType::CY:
        return NumericKind::Currency;
    case VarType::R8:
    case VarType::BSTR:
        return NumericKind::Double;
    default:
        throw EngineError(DISP_E_TYPEMISMATCH, "Type mismatch: cannot calculate with " + value.typeName());
    }
}

template <class Int>
bool fits(double value)
{
    // The bounds are inclusive, so 255.0 fits uint8_t and 256.0 does not.
    return value >= std::numeric_limits<Int>::min() && value <= std::numeric_limits<Int>::max();
}

[[noreturn]] void overflow()
{
    throw EngineError(DISP_E_OVERFLOW, "Overflow");
}

// An exact result as a number of the given kind; integer kinds grow into the
// next wider type when the value does not fit.
Variant numberOfKind(double value, NumericKind kind)
{
    // The fallthrough is what makes a result grow. Byte 200 + Byte 100 gives 300, which fails the
    // uint8_t test and passes the int16_t test, so the result is Integer 300. Long 2147483647 + 1
    // fails every integer test and leaves as the Double 2147483648.
    switch (kind) {
    case NumericKind::Byte:
        if (fits<uint8_t>(value))
            return static_cast<uint8_t>(value);
        [[fallthrough]];
    case NumericKind::Integer:
        if (fits<int16_t>(value))
            return static_cast<int16_t>(value);
        [[fallthrough]];
    case NumericKind::Long:
        if (fits<int32_t>(value))
            return static_cast<int32_t>(value);
        return value;
    case NumericKind::Single:
        // The negated test also rejects NaN, because any comparison with NaN is false; infinity
        // fails it as well.
        if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
            overflow();
        return static_cast<float>(value);
    case NumericKind::Currency:
        return Variant(value).toCurrency();
    case NumericKind::Double:
        if (!std::isfinite(value))
            overflow();
        return value;
    }
    // Reached only for a value outside the enum's named kinds.
    return value;
}

Variant arithmetic(BinaryOperator op, const Variant& left, const Variant& right)
{
    // A mix takes the wider kind: Integer 3 * Single 1.5 gives a Single.
    const NumericKind kind = std::max(arithmeticKind(left), arithmeticKind(right));
    const double a = left.toDouble();
    const double b = right.toDouble();
    switch (op) {
    case BinaryOperator::Add:
        return numberOfKind(a + b, kind);
    case BinaryOperator::Subtract:
        return numberOfKind(a - b, kind);
    case BinaryOperator::Multiply:
        return numberOfKind(a * b, kind);
    // Only Divide reaches this branch. It always gives a Double, so 7 / 2 is 3.5. The zero test
    // comes before dividing, so 0 / 0 raises the error and never produces NaN.
    default:
        if (b == 0)
            throw EngineError(kDivisionByZero, "Division by zero");
        return numberOfKind(a / b, NumericKind::Double);
    }
}

// VB's \ and Mod: whole numbers of the narrower integer types stay of that
// type, anything wider is rounded to a Long first.
Variant integerArithmetic(BinaryOperator op, const Variant& left, const Variant& right)
{
    const NumericKind kind = std::min(std::max(arithmeticKind(left), arithmeticKind(right)), NumericKind::Long);
    const int64_t a = left.toInt32();
    const int64_t b = right.toInt32();
    if (b == 0)
        throw EngineError(kDivisionByZero, "Division by zero");
    return numberOfKind(static_cast<double>(op == BinaryOperator::Modulo ? a % b : a / b), kind);
}

Variant add(const Variant& left, const Variant& right)
{
    // Text joins text; Empty beside text counts as "".
    auto textOrEmpty = [](const Variant& v) { return v.isString() || v.isEmpty(); };
    // At least one side must be text and the other side text or Empty: "a" + Empty is "a". "2" + 3
    // goes to arithmetic and gives the Double 5. Empty + Empty has no text on either side and
    // gives Integer 0.
    if ((left.isString() || right.isString()) && textOrEmpty(left) && textOrEmpty(right))
        return left.toString() + right.toString();
    return arithmetic(BinaryOperator::Add, left, right);
}

std::string concatenationText(const Variant& value)
{
    // Null counts as empty text, which is why applyBinary handles Concatenate before it returns
    // Null.
    return value.isNull() ? std::string() : value.toString();
}

// Text sorts after every number, as VB orders a number and a string.
int order(const Variant& left, const Variant& right)
{
    // Empty counts as text only beside text; beside a number it is a number. The text comparison
    // is std::string::compare, so it is byte-wise and case-sensitive, and it may return any
    // negative or positive value, not only -1 and 1.
    const bool leftText = left.isString() || (left.isEmpty() && right.isString());
    const bool rightText = right.isString() || (right.isEmpty() && left.isString());
    if (leftText && rightText)
        return left.toString().compare(right.toString());
    // Whatever is not text must be a number.
    if (!leftText)
        arithmeticKind(left);
    if (!rightText)
        arithmeticKind(right);
    if (leftText != rightText)
        return leftText ? 1 : -1;
    const double a = left.toDouble();
    const double b = right.toDouble();
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Only the sign matters; GreaterEqual is the default case.
bool comparison(BinaryOperator op, int sign)
{
    switch (op) {
    case BinaryOperator::Equal:
        return sign == 0;
    case BinaryOperator::NotEqual:
        return sign != 0;
    case BinaryOperator::Less:
        return sign < 0;
    case BinaryOperator::Greater:
        return sign > 0;
    case BinaryOperator::LessEqual:
        return sign <= 0;
    default:
        return sign >= 0;
    }
}

// Booleans combine logically, anything else bitwise as Longs.
Variant logical(BinaryOperator op, const Variant& left, const Variant& right)
{
    const bool isAnd = op == BinaryOperator::And;
    if (left.type() == VarType::Bool && right.type() == VarType::Bool)
        return isAnd ? (left.toBool() && right.toBool()) : (left.toBool() || right.toBool());
    // Two Longs combine bitwise, so 6 And 3 is 2 and 6 Or 3 is 7.
    return isAnd ? (left.toInt32() & right.toInt32()) : (left.toInt32() | right.toInt32());
}

} // namespace

// Null stays Null. Negate keeps the operand's kind and grows it when needed: -(Integer -32768)
// becomes Long 32768. Not inverts a Boolean; any other value gets the bitwise complement of its
// Long, so Not 0 is -1.
Variant applyUnary(UnaryOperator op, const Variant& operand)
{
    if (operand.isNull())
        return operand;
    if (op == UnaryOperator::Negate)
        return numberOfKind(-operand.toDouble(), arithmeticKind(operand));
    if (operand.type() == VarType::Bool)
        return !operand.toBool();
    return ~operand.toInt32();
}

Variant applyBinary(BinaryOperator op, const Variant& left, const Variant& right)
{
    // Concatenation must come first because it turns Null into empty text: Null & "a" gives "a".
    if (op == BinaryOperator::Concatenate)
        return concatenationText(left) + concatenationText(right);
    if (left.isNull() || right.isNull())
        return Variant::null();
    switch (op) {
    case BinaryOperator::Add:
        return add(left, right);
    case BinaryOperator::Subtract:
    case BinaryOperator::Multiply:
    case BinaryOperator::Divide:
        return arithmetic(op, left, right);
    case BinaryOperator::IntegerDivide:
    case BinaryOperator::Modulo:
        return integerArithmetic(op, left, right);
    case BinaryOperator::And:
    case BinaryOperator::Or:
        return logical(op, left, right);
    // Every comparison operator ends here.
    default:
        return comparison(op, order(left, right));
    }
}

} // namespace orv::script
