#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TPdfDictionary;
class TPdfXref;

// A place in the document: a page (its index, from 0) and a height on it
// in points from the page's bottom.
struct TPdfPlace {
    int32_t PageIndex = 0;
    float Top = 0;
};

// One bookmark: its title, its level (1 the top) and where it leads.
struct TPdfOutlineItem {
    std::string Title;
    int32_t Level = 1;
    TPdfPlace Place;
};

// The ways about a document: its outline (bookmarks), the places links
// inside it lead to, and the labels its pages show where numbering starts
// again. Pages are named by index until the end, since a link may lead to
// a page not yet made; finish() writes everything into the catalog once
// every page's object is known.
class TPdfNavigation {
public:
    // The name of the destination `place`, made on first use.
    std::string destination(TPdfPlace place);
    void setOutline(std::vector<TPdfOutlineItem> items) { m_outline = std::move(items); }
    // Where the page labels count again, page index (ascending, the first
    // 0) and the number that page shows.
    void setPageLabels(std::vector<std::pair<int32_t, int32_t>> starts) { m_labelStarts = std::move(starts); }

    // Outlines, named destinations and page labels of the catalog;
    // `pageObjects` holds the object number of every page in order. Places
    // on pages the document does not have are left out.
    void finish(TPdfXref& xref, TPdfDictionary& catalog, const std::vector<int32_t>& pageObjects) const;

private:
    std::map<std::string, TPdfPlace> m_destinations; // sorted by name, as the name tree needs
    std::vector<TPdfOutlineItem> m_outline;
    std::vector<std::pair<int32_t, int32_t>> m_labelStarts;
};

} // namespace orv
