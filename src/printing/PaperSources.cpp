#include "printing/PaperSources.h"

#include <algorithm>

namespace orv {

namespace {

constexpr int32_t kUpperBin = 1, kLowerBin = 2, kMiddleBin = 3, kManualBin = 4, kAutomaticBin = 7;

// The bin numbers hosts choose paper sources by, and the print system's
// names (media-source keywords) for them.
constexpr TPaperSource kPaperSources[] = {
    {kUpperBin, "upper bin", "top"},
    {kLowerBin, "lower bin", "bottom"},
    {kMiddleBin, "middle bin", "middle"},
    {kManualBin, "manual feed", "manual"},
    {5, "envelope feeder", "envelope"},
    {kAutomaticBin, "automatic selection", "auto"},
    {11, "large-capacity bin", "large-capacity"},
};

bool offers(const std::vector<std::string>& offered, const std::string& source)
{
    return std::find(offered.begin(), offered.end(), source) != offered.end();
}

// Many printers name their drawers only by number (tray-1, tray-2 ...),
// counted from the top; the upper, middle and lower bins are found among
// them by position.
std::string numberedTrayFor(int32_t bin, const std::vector<std::string>& offered)
{
    std::vector<std::string> trays;
    std::copy_if(offered.begin(), offered.end(), std::back_inserter(trays),
                 [](const std::string& source) { return source.starts_with("tray-"); });
    if (trays.empty())
        return {};
    switch (bin) {
    case kUpperBin:
        return trays.front();
    case kLowerBin:
        return trays.back();
    case kMiddleBin:
        return trays.size() >= 3 ? trays[(trays.size() - 1) / 2] : std::string();
    default:
        return {};
    }
}

} // namespace

std::span<const TPaperSource> paperSources() { return kPaperSources; }

std::string mediaSourceFor(int32_t bin, const std::vector<std::string>& offered)
{
    if (bin >= kFirstPrinterBin) {
        const size_t place = static_cast<size_t>(bin - kFirstPrinterBin);
        return place < offered.size() ? offered[place] : std::string();
    }
    if (bin == 0)
        bin = kAutomaticBin;
    for (const TPaperSource& source : kPaperSources)
        if (source.bin == bin && offers(offered, source.keyword))
            return source.keyword;
    if (bin == kManualBin && offers(offered, "by-pass-tray"))
        return "by-pass-tray";
    return numberedTrayFor(bin, offered);
}

} // namespace orv
