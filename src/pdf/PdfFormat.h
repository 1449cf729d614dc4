#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// Number and string formats of PDF source text. None of them depends on the
// locale: the decimal separator is always a full stop.

// The shortest plain decimal form with at most 15 significant digits
// (0.000001, 612, -3.25); magnitudes beyond 15 integer digits are held to
// 999999999999999, those below 1E-15 and anything not finite give 0.
std::string formatPdfReal(double value);

// Page content numbers: the value cut to two decimals after adding one half
// (so -1.239 gives -1.23 and 0.005f, just below a half step, gives 0), then
// in the general form above.
std::string formatContentNumber(double value);
// The same appended to `out`, with no string of its own: content streams
// write millions of numbers.
void appendContentNumber(std::string& out, double value);

// An integer appended to `out`, right-aligned in `width` characters by
// spaces before it (none when it is as long or longer).
void appendPdfInteger(std::string& out, int64_t value, int32_t width = 0);
// The same written at `at`, which has room for max(width, 20) characters;
// returns the end. Writers of many numbers build a line on the stack and
// append it once.
char* writePdfInteger(char* at, int64_t value, int32_t width = 0);
// How many digits a number has in decimal.
int32_t decimalDigits(uint64_t value);

// Upper-case hexadecimal digits, two per byte.
std::string hexDigits(std::string_view bytes);

// The bytes of a literal string between its parentheses: ( ) \ and the
// control characters CR, LF, TAB, BS and FF escaped with a backslash, every
// other byte unchanged.
std::string escapeLiteral(std::string_view bytes);
void appendEscapedLiteral(std::string& out, std::string_view bytes);

// A name after its slash, cut at its first NUL: bytes below 33 or above
// 126 and the delimiters # % ( ) / < > [ ] { } as "#" and two hexadecimal
// digits.
std::string escapeName(std::string_view name);

// A local date and time, as the information dictionary records it.
struct TPdfDateTime {
    int32_t Year = 2000;
    int32_t Month = 1;
    int32_t Day = 1;
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Second = 0;
    int32_t UtcOffsetMinutes = 0; // of the zone the time is given in, east of UTC positive

    // The machine's local time with its zone's offset at this moment.
    static TPdfDateTime localNow();
    // The same for a moment in seconds since 1970 (UTC).
    static TPdfDateTime local(int64_t secondsSinceEpoch);
};

// D:YYYYMMDDHHMMSS and the zone: Z for UTC, otherwise the offset as +HH'MM'
// or -HH'MM', so that readers anywhere show the moment the file was made.
std::string formatPdfDate(const TPdfDateTime& time);

} // namespace orv
