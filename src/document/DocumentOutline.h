#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

class TReport;

// What a document's outline is made of.
enum class TOutlineSource : int32_t {
    None = 0,
    HeadingsAndBookmarks = 1, // text tagged H1 .. H6, and the bookmarks added
    BookmarksOnly = 2,
    HeadingsOnly = 3, // for checking the headings' order
};

// One entry of the outline: its title and level (1 the top), and the place
// it leads to.
struct TOutlineEntry {
    std::string Title;
    int32_t Level = 1;
    int32_t Page = 1;  // from 1
    float VPos = 0;    // inches from the page's top
};

// The outline of the report in reading order: page after page, headings and
// bookmarks in the order they were added. The PDF writer turns it into
// bookmarks and the viewer into its outline panel.
std::vector<TOutlineEntry> documentOutline(const TReport& report, TOutlineSource source);

// The level of a heading role "H1" .. "H6"; 0 for any other role.
int32_t headingLevel(const std::string& role);

} // namespace orv
