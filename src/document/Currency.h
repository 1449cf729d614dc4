#pragma once

#include <cstdint>

namespace orv {

// A currency value: a 64-bit count of ten-thousandths.
struct Currency {
    int64_t scaled = 0;

    static constexpr Currency fromInches(double inches) { return Currency{static_cast<int64_t>(inches * 10000)}; }
    double toDouble() const { return static_cast<double>(scaled) / 10000.0; }
    friend bool operator==(Currency, Currency) = default;
};

} // namespace orv
