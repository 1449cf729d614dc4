/*
 * Builds the report's outline page by page, merging each page's bookmarks with its non-empty text
 * objects whose name carries a heading tag. Each bookmark is placed by its ObjectsBefore count: it
 * comes before the first heading at that object index or later. Bookmarks not yet placed follow
 * the page's last object.
 */
#include "document/DocumentOutline.h"

#include "document/Report.h"

#include <algorithm>

namespace orv {

int32_t headingLevel(const std::string& role)
{
    if (role.size() == 2 && role[0] == 'H' && role[1] >= '1' && role[1] <= '6')
        return role[1] - '0';
    return 0;
}

namespace {

// The heading level that a tag gives an object's name, 0 for none.
int32_t taggedLevel(const TPageObject& page, std::string_view name)
{
    for (const TObjectTag& tag : page.Parts->ObjectTags)
        if (tag.Name == name)
            return headingLevel(tag.Role);
    return 0;
}

void addPageOutline(const TPageObject& page, int32_t pageNumber, TOutlineSource source,
                    std::vector<TOutlineEntry>& outline)
{
    // For HeadingsOnly the cursor starts at the end, so no bookmark is ever added.
    auto bookmark = source == TOutlineSource::HeadingsOnly ? page.Parts->Bookmarks.end() : page.Parts->Bookmarks.begin();
    auto addBookmarksBefore = [&](int32_t objectIndex) {
        // Stops at the first bookmark beyond the index: with ObjectsBefore 0 and 3 and a heading
        // at object 2, the first bookmark precedes the heading and the second follows it.
        for (; bookmark != page.Parts->Bookmarks.end() && bookmark->ObjectsBefore <= objectIndex; ++bookmark)
            outline.push_back({bookmark->Title, bookmark->Level, pageNumber, bookmark->VPos});
    };
    const bool headings = source != TOutlineSource::BookmarksOnly && !page.Parts->ObjectTags.empty();
    for (int32_t i = 0; headings && i < page.objectCount(); ++i) {
        const TReportObject& object = page.Objects[static_cast<size_t>(i)];
        if (object.ObjType != ObjType::Text || object.Text.empty())
            continue;
        const int32_t level = taggedLevel(page, object.Name);
        if (level == 0)
            continue;
        addBookmarksBefore(i);
        outline.push_back({object.Text, level, pageNumber, object.VPos / 10000.0f});
    }
    addBookmarksBefore(page.objectCount());
}

} // namespace

std::vector<TOutlineEntry> documentOutline(const TReport& report, TOutlineSource source)
{
    std::vector<TOutlineEntry> outline;
    if (source == TOutlineSource::None)
        return outline;
    for (int32_t n = 1; n <= report.pageCount(); ++n)
        addPageOutline(report.page(n), n, source, outline);
    return outline;
}

} // namespace orv
