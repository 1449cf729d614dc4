/*
 * Checks how Variant turns values into text, numbers and booleans, and how each host type maps to
 * a variant type. Text follows VB's CStr no matter what the process locale is. Number conversions
 * round half to even and reject values that do not fit. statusOf runs a conversion and returns the
 * status from the EngineError it throws, so a failure can be compared with DISP_E_OVERFLOW or
 * DISP_E_TYPEMISMATCH.
 */
#include <orvreport/Variant.h>

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <limits>

using namespace orv;

namespace {

// Returns S_OK when the conversion does not throw. Any exception other than EngineError passes
// through and fails the test.
HResult statusOf(const std::function<void()>& conversion)
{
    try {
        conversion();
    } catch (const EngineError& e) {
        return e.status();
    }
    return S_OK;
}

} // namespace

TEST(VariantText, FollowsVbCStr)
{
    // Single keeps 7 significant digits and Double 15, with exponent form beyond that: 12345678
    // becomes 1.234568E+07. Currency counts ten-thousandths, so 2500 is "0.25" and 30000 is "3".
    // Empty gives "", while Null is a type mismatch.
    EXPECT_EQ(Variant(8.2677164f).toString(), "8.267716");
    EXPECT_EQ(Variant(11.692913f).toString(), "11.69291");
    EXPECT_EQ(Variant(12345678.0f).toString(), "1.234568E+07");
    EXPECT_EQ(Variant(1234567.0f).toString(), "1234567");
    EXPECT_EQ(Variant(0.00001f).toString(), "1E-05");
    EXPECT_EQ(Variant(0.1).toString(), "0.1");
    EXPECT_EQ(Variant(1.0 / 3).toString(), "0.333333333333333");
    EXPECT_EQ(Variant(-2.5).toString(), "-2.5");
    EXPECT_EQ(Variant(Currency{2500}).toString(), "0.25");
    EXPECT_EQ(Variant(Currency{-12345}).toString(), "-1.2345");
    EXPECT_EQ(Variant(Currency{30000}).toString(), "3");
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant(false).toString(), "False");
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant(int16_t(-7)).toString(), "-7");
    EXPECT_EQ(statusOf([] { Variant::null().toString(); }), DISP_E_TYPEMISMATCH);
}

TEST(VariantText, IgnoresTheProcessLocale)
{
    // The locale name is copied, because the string setlocale returns may change on the next call.
    // If neither German nor French is installed, the test runs in the current locale.
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    std::string restore = saved ? saved : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_EQ(Variant(2.5).toString(), "2.5");
    EXPECT_EQ(Variant("2.5").toDouble(), 2.5);
    std::setlocale(LC_NUMERIC, restore.c_str());
}

TEST(VariantNumbers, RoundHalfToEvenAndCheckRange)
{
    // Halves go to the even neighbour: 2.5 → 2, 3.5 → 4, and Currency 15000 (1.5) → 2. True
    // converts to -1. Strings are trimmed and may use exponent form.
    EXPECT_EQ(Variant(2.5).toInt32(), 2);
    EXPECT_EQ(Variant(3.5).toInt32(), 4);
    EXPECT_EQ(Variant(-2.5f).toInt32(), -2);
    EXPECT_EQ(Variant(Currency{15000}).toInt32(), 2);
    EXPECT_EQ(Variant(true).toInt32(), -1);
    EXPECT_EQ(Variant().toInt32(), 0);
    EXPECT_EQ(Variant(" 42 ").toInt32(), 42);
    EXPECT_EQ(Variant("1e3").toInt16(), 1000);
    EXPECT_EQ(Variant(70000).toSingle(), 70000.0f);
    EXPECT_EQ(Variant(0.7).toCurrency().scaled, 7000);

    // Values too large for the target type overflow. Text that is not wholly a number, Null and
    // missing values are type mismatches.
    EXPECT_EQ(statusOf([] { Variant(40000).toInt16(); }), DISP_E_OVERFLOW);
    EXPECT_EQ(statusOf([] { Variant(3e9).toInt32(); }), DISP_E_OVERFLOW);
    EXPECT_EQ(statusOf([] { Variant(-1).toByte(); }), DISP_E_OVERFLOW);
    EXPECT_EQ(statusOf([] { Variant(1e300).toSingle(); }), DISP_E_OVERFLOW);
    EXPECT_EQ(statusOf([] { Variant("abc").toInt32(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(statusOf([] { Variant("").toDouble(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(statusOf([] { Variant("12abc").toInt32(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(statusOf([] { Variant::null().toInt32(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(statusOf([] { Variant::missing().toInt32(); }), DISP_E_TYPEMISMATCH);
}

TEST(VariantBooleans, AcceptWordsAndNumbers)
{
    // Words are matched in any case, and any nonzero number is true.
    EXPECT_TRUE(Variant("true").toBool());
    EXPECT_FALSE(Variant("FALSE").toBool());
    EXPECT_TRUE(Variant(5).toBool());
    EXPECT_FALSE(Variant(0.0).toBool());
    EXPECT_TRUE(Variant("-1").toBool());
    EXPECT_EQ(statusOf([] { Variant("maybe").toBool(); }), DISP_E_TYPEMISMATCH);
}

TEST(VariantTypes, NamesAndMarkers)
{
    EXPECT_EQ(Variant(1).typeName(), "Long");
    EXPECT_EQ(Variant(int16_t(1)).typeName(), "Integer");
    EXPECT_EQ(Variant(1.0f).typeName(), "Single");
    EXPECT_EQ(Variant(1.0).typeName(), "Double");
    EXPECT_EQ(Variant(Currency{1}).typeName(), "Currency");
    EXPECT_EQ(Variant("x").typeName(), "String");
    EXPECT_EQ(Variant(true).typeName(), "Boolean");
    EXPECT_EQ(Variant(uint8_t(1)).typeName(), "Byte");
    EXPECT_EQ(Variant().typeName(), "Empty");
    EXPECT_EQ(Variant::null().typeName(), "Null");
    EXPECT_EQ(Variant(Variant::Bytes{1, 2}).bytes().size(), 2u);

    // The missing marker is an Error-typed variant, but not every error value counts as missing.
    EXPECT_TRUE(Variant::missing().isMissing());
    EXPECT_FALSE(Variant("").isMissing());
    EXPECT_FALSE(Variant::error(5).isMissing());
    EXPECT_EQ(Variant::missing().type(), VarType::Error);
}

// Ambiguous constructors would make these false, or fail to compile below.
template <class... T>
constexpr bool kAllConvert = (std::is_convertible_v<T, Variant> && ...);
// Fails to compile if any of these host integer types has no implicit conversion to Variant.
static_assert(kAllConvert<signed char, char, short, unsigned short, int, unsigned, long, unsigned long, long long,
                          unsigned long long, size_t, ptrdiff_t, int64_t, uint32_t>);

TEST(VariantFromHostValues, EveryIntegerTypeIsLongWhereItFitsElseDouble)
{
    // Integers that fit in 32 bits become Long whatever their host type. Wider values become
    // Double, so 2147483648u is 2147483648.0.
    size_t n = 3;
    long l = 4;
    const Variant a(n), b(l);
    EXPECT_EQ(a, Variant(int32_t{3}));
    EXPECT_EQ(b, Variant(int32_t{4}));
    EXPECT_EQ(Variant(int64_t{std::numeric_limits<int32_t>::min()}), Variant(std::numeric_limits<int32_t>::min()));
    EXPECT_EQ(Variant(uint32_t{2147483648u}), Variant(2147483648.0));
    EXPECT_EQ(Variant(int64_t{-1} << 40), Variant(-1099511627776.0));
    EXPECT_EQ(Variant(std::numeric_limits<uint64_t>::max()), Variant(18446744073709551615.0));
    EXPECT_EQ(Variant(short{-7}).type(), VarType::I2);
    EXPECT_EQ(Variant(uint8_t{7}).type(), VarType::UI1);
    EXPECT_EQ(Variant(true).type(), VarType::Bool);
}

TEST(VariantFromHostValues, QtValuesBecomeTextBytesAndColours)
{
    // QString becomes UTF-8 text, and QByteArray keeps its embedded zero. A QDateTime becomes ISO
    // text ending in Z, and an invalid one becomes Null.
    const Variant text = QString("Grüße");
    EXPECT_EQ(text, Variant("Gr\xC3\xBC\xC3\x9F" "e")) << "UTF-8";
    EXPECT_EQ(Variant(QByteArray("a\0b", 3)), Variant(Variant::Bytes{'a', 0, 'b'}));
    EXPECT_EQ(Variant(QDateTime(QDate(2026, 4, 12), QTime(9, 5, 7), Qt::UTC)), Variant("2026-04-12T09:05:07Z"));
    EXPECT_TRUE(Variant(QDateTime()).isNull());
    EXPECT_EQ(Variant(QColor(0x12, 0x34, 0x56)), Variant(0x563412)) << "red | green << 8 | blue << 16";
    // The colour is converted to red, green and blue first, so HSV blue gives 0xFF0000.
    EXPECT_EQ(Variant(QColor::fromHsv(240, 255, 255)), Variant(0xFF0000)) << "blue, from another colour model";
}
