#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv {

// A paper source a page's bin number selects: what it is and the print
// system's media-source keyword for it.
struct TPaperSource {
    int32_t bin;
    const char* name;
    const char* keyword;
};
std::span<const TPaperSource> paperSources();

// Bin numbers from this one up name the printer's own sources by their
// place in the list it offers: the first it lists, the second, ...
inline constexpr int32_t kFirstPrinterBin = 256;

// The media-source value, among those the printer offers, that a page's
// bin selects; empty when the printer offers none that fits, which leaves
// the choice to the printer. Bin 0 (none given) counts as automatic.
std::string mediaSourceFor(int32_t bin, const std::vector<std::string>& offered);

} // namespace orv
