/*
 * Turns numbers, strings, names and dates into PDF syntax. Reals are written in plain decimal with
 * at most fifteen significant digits, content-stream numbers are rounded to hundredths, and
 * integers are written right-aligned into a caller's buffer or a string. Literal strings escape
 * delimiters and control characters, names escape bytes as #XX, and dates take the D: form with
 * their UTC offset.
 */
#include "pdf/PdfFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

namespace orv {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Upper-case hex, high nibble first: 0x3A gives "3A".
void appendHex(std::string& out, uint8_t byte)
{
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

} // namespace

std::string formatPdfReal(double value)
{
    // Readers take reals only in plain decimal form; beyond 15 digits they
    // are held to the largest such number, and what is below a
    // quadrillionth is nothing to any reader.
    constexpr double kLargest = 999999999999999;
    constexpr double kSmallest = 1e-15;
    // NaN and infinities become 0, and so do magnitudes below 1e-15.
    if (!std::isfinite(value) || std::fabs(value) < kSmallest)
        return "0";
    value = std::clamp(value, -kLargest, kLargest);
    // Fifteen significant digits, rounded once: d.dddddddddddddde[+-]x
    char buffer[32];
    // Precision 14 after the point gives fifteen significant digits, and to_chars rounds only
    // here: 1234.5 yields "1.23450000000000e+03".
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view text(buffer, written.ptr - buffer);
    const size_t e = text.find('e');
    // Takes the leading digit plus the digits after the point, skipping the point at index 1.
    // Trailing zeros are then dropped, so the example keeps "12345" with exponent 3.
    std::string digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    std::string result = value < 0 ? "-" : "";
    // A negative exponent puts -exponent-1 zeros after "0.": 0.05 has digits "5" and exponent -2,
    // giving "0.05".
    if (exponent < 0) {
        result += "0." + std::string(-exponent - 1, '0') + digits;
    } else {
        // If there are too few digits for the integer part, they are padded with zeros: 2e5 has
        // digits "2" and becomes "200000". Otherwise the first exponent+1 digits form the integer
        // part and the rest form the fraction, which is "5" for 1234.5.
        if (digits.size() <= static_cast<size_t>(exponent))
            digits.append(exponent + 1 - digits.size(), '0');
        result += digits.substr(0, exponent + 1);
        if (digits.size() > static_cast<size_t>(exponent) + 1)
            result += "." + digits.substr(exponent + 1);
    }
    return result;
}

namespace {

// A content number's count of hundredths, rounded half up in extended
// precision.
long double extendedHundredths(double value)
{
    return std::trunc(static_cast<long double>(value) * 100 + 0.5L);
}

// The same count, nothing from 10^15 on. Most values lie far from a
// rounding boundary, where double precision finds the same count without
// the slow extended arithmetic.
std::optional<int64_t> hundredthsOf(double value)
{
    // Adding a half and truncating toward zero gives the step count: 1.5 scales to 150.5, giving
    // 150 steps with fraction 0.5, well clear of a boundary.
    const double scaled = value * 100 + 0.5;
    const double steps = std::trunc(scaled);
    const double fraction = std::fabs(scaled - steps);
    // The fast result is taken only when the scaled value is small and its fraction is not within
    // 1e-6 of a whole step, where double rounding of value*100 could land on the wrong side.
    // 12.345 scales to a value at or next to a whole number, so it takes the extended path.
    if (std::fabs(scaled) < 1e9 && fraction > 1e-6 && fraction < 1 - 1e-6)
        return static_cast<int64_t>(steps);
    const long double exact = extendedHundredths(value);
    // The negated comparison also sends NaN to nullopt.
    if (!(std::fabs(exact) < 1e15L))
        return std::nullopt;
    return static_cast<int64_t>(exact);
}

} // namespace

void appendContentNumber(std::string& out, double value)
{
    const std::optional<int64_t> steps = hundredthsOf(value);
    if (!steps) {
        // Values of 10^15 hundredths and above, NaN and infinities are written through
        // formatPdfReal, which writes NaN and infinities as 0.
        out += formatPdfReal(static_cast<double>(extendedHundredths(value) / 100));
        return;
    }
    // Below 10^15 hundredths the general form shows every digit of the step
    // count, so it is written from the integer directly.
    const int64_t hundredths = *steps;
    // Step counts stay below 10^15, so negating them cannot overflow.
    const uint64_t magnitude = static_cast<uint64_t>(hundredths < 0 ? -hundredths : hundredths);
    char digits[24];
    char* end = digits;
    if (hundredths < 0)
        *end++ = '-';
    end = std::to_chars(end, digits + sizeof digits, magnitude / 100).ptr;
    // The fraction has one or two digits, with a trailing zero dropped: 150 steps give "1.5", 1205
    // give "12.05" and 100 give "1".
    if (const uint64_t fraction = magnitude % 100; fraction != 0) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            *end++ = static_cast<char>('0' + fraction % 10);
    }
    out.append(digits, end);
}

// The caller's buffer must hold the larger of width and digits plus sign. The returned pointer is
// one past the last digit, and no terminator is written.
char* writePdfInteger(char* at, int64_t value, int32_t width)
{
    // Written in place from the last digit back, two at a time.
    static constexpr auto kPairs = [] {
        std::array<char, 200> pairs{};
        for (size_t i = 0; i < 100; ++i) {
            pairs[2 * i] = static_cast<char>('0' + i / 10);
            pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();
    // Negating through unsigned arithmetic keeps INT64_MIN's magnitude exact.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const int32_t length = decimalDigits(magnitude) + (value < 0 ? 1 : 0);
    // Spaces pad on the left up to width; a longer number is written whole.
    for (int32_t pad = width - length; pad > 0; --pad)
        *at++ = ' ';
    char* const end = at + length;
    char* digit = end;
    // Trace for -1234 at width 6: length is 5 and one space is written, then "34" and "12" are
    // placed backwards from the end, then the sign, giving " -1234".
    for (; magnitude >= 100; magnitude /= 100) {
        digit -= 2;
        std::memcpy(digit, &kPairs[2 * (magnitude % 100)], 2);
    }
    if (magnitude >= 10) {
        digit -= 2;
        std::memcpy(digit, &kPairs[2 * magnitude], 2);
    } else {
        *--digit = static_cast<char>('0' + magnitude);
    }
    if (value < 0)
        *--digit = '-';
    return end;
}

void appendPdfInteger(std::string& out, int64_t value, int32_t width)
{
    // A negative int64 needs at most 20 characters, so the buffer takes at most 20 and any extra
    // width goes before it as spaces.
    const int32_t widthInText = std::min(width, 20);
    if (width > widthInText)
        out.append(static_cast<size_t>(width - widthInText), ' ');
    char text[20];
    out.append(text, writePdfInteger(text, value, widthInText));
}

int32_t decimalDigits(uint64_t value)
{
    int32_t digits = 1;
    // Stops at 20 digits, the most a uint64 has, so bound is not used past 10^19, where
    // multiplying by 10 would wrap.
    for (uint64_t bound = 10; value >= bound && digits < 20; bound *= 10)
        ++digits;
    return digits;
}

std::string formatContentNumber(double value)
{
    std::string result;
    appendContentNumber(result, value);
    return result;
}

std::string hexDigits(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes)
        appendHex(out, static_cast<uint8_t>(c));
    return out;
}

// Parentheses and backslash get a backslash before them, and CR, LF, tab, backspace and form feed
// become their letter escapes. Every other byte, including those from 128 up, is copied unchanged,
// so a(b becomes a\(b.
void appendEscapedLiteral(std::string& out, std::string_view bytes)
{
    // Runs of characters that need no escape are copied whole.
    const auto plain = [](char c) {
        return c != '(' && c != ')' && c != '\\' && c != '\r' && c != '\n' && c != '\t' && c != '\b' && c != '\f';
    };
    out.reserve(out.size() + bytes.size() + 8);
    for (size_t at = 0; at < bytes.size();) {
        size_t run = at;
        while (run < bytes.size() && plain(bytes[run]))
            ++run;
        out.append(bytes.data() + at, run - at);
        // Reaching the end inside a plain run ends the loop here.
        if (run == bytes.size())
            return;
        const char c = bytes[run];
        out += '\\';
        switch (c) {
        case '\r':
            out += 'r';
            break;
        case '\n':
            out += 'n';
            break;
        case '\t':
            out += 't';
            break;
        case '\b':
            out += 'b';
            break;
        case '\f':
            out += 'f';
            break;
        default:
            out += c;
        }
        at = run + 1;
    }
}

std::string escapeLiteral(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 8);
    appendEscapedLiteral(out, bytes);
    return out;
}

std::string escapeName(std::string_view name)
{
    // Which bytes a name writes as "#" and two digits, looked up at once:
    // tagged pages write a name for every object.
    static constexpr auto kEscaped = [] {
        // Bytes outside 33..126 and the delimiters in kDelimiters become # and two hex digits, so
        // "A B" becomes "A#20B".
        std::array<bool, 256> escaped{};
        constexpr std::string_view kDelimiters = "#%()/<>[]{}";
        for (size_t byte = 0; byte < escaped.size(); ++byte)
            escaped[byte] = byte < 33 || byte > 126 || kDelimiters.find(static_cast<char>(byte)) != kDelimiters.npos;
        return escaped;
    }();
    // No name may hold a NUL, not even escaped; what follows one is cut off.
    name = name.substr(0, name.find('\0'));
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        const auto byte = static_cast<uint8_t>(c);
        if (kEscaped[byte]) {
            out += '#';
            appendHex(out, byte);
        } else {
            out += c;
        }
    }
    return out;
}

TPdfDateTime TPdfDateTime::localNow()
{
    return TPdfDateTime::local(std::time(nullptr));
}

TPdfDateTime TPdfDateTime::local(int64_t secondsSinceEpoch)
{
    const auto moment = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // localtime_r and tm_gmtoff come from POSIX and BSD rather than standard C++. tm_gmtoff counts
    // seconds east of UTC, so dividing by 60 gives minutes, positive east.
    localtime_r(&moment, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int32_t>(local.tm_gmtoff / 60)};
}

std::string formatPdfDate(const TPdfDateTime& time)
{
    char text[48];
    const int n = std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", time.Year, time.Month, time.Day,
                                time.Hour, time.Minute, time.Second);
    std::string date(text, static_cast<size_t>(n));
    // A zero offset is written as Z. Any other offset is written as sign, hours and minutes, each
    // followed by an apostrophe, so -330 minutes gives "-05'30'".
    if (time.UtcOffsetMinutes == 0)
        return date + 'Z';
    const int32_t offset = std::abs(time.UtcOffsetMinutes);
    // offset / 60 % 100 keeps the hours within two digits for %02d.
    std::snprintf(text, sizeof text, "%c%02d'%02d'", time.UtcOffsetMinutes < 0 ? '-' : '+', offset / 60 % 100,
                  offset % 60);
    return date + text;
}

} // namespace orv
