/*
 * Turns the navigation gathered while pages are made into catalog entries once every page's object
 * number is known. Links record destinations by name in a sorted map; finish() then writes the
 * outline tree, the Dests name tree and the PageLabels numbers, each only when there is something
 * to put in it. A place whose page index falls outside the page list is dropped before its page is
 * looked up.
 */
#include "pdf/PdfNavigation.h"

#include "pdf/PdfFormat.h"
#include "pdf/PdfObjects.h"

#include <memory>

namespace orv {

namespace {

// [page /XYZ null top null]: the place, at the zoom the reader has.
std::unique_ptr<TPdfVerbatim> explicitDestination(const TPdfPlace& place, const std::vector<int32_t>& pageObjects)
{
    // Indexes pageObjects unchecked, so callers test onDocument first. With pages {5, 9, 14},
    // index 2 and top 700 this gives [14 0 R /XYZ null 700 null].
    return std::make_unique<TPdfVerbatim>("[" + std::to_string(pageObjects[static_cast<size_t>(place.PageIndex)]) +
                                          " 0 R /XYZ null " + formatPdfReal(place.Top) + " null]");
}

bool onDocument(const TPdfPlace& place, const std::vector<int32_t>& pageObjects)
{
    return place.PageIndex >= 0 && place.PageIndex < static_cast<int32_t>(pageObjects.size());
}

// The outline items as a tree of dictionaries under the Outlines root:
// each item is the child of the nearest item before it of a lower level,
// so a skipped level nests one step only. Every entry is open.
void addOutline(TPdfXref& xref, TPdfDictionary& catalog, const std::vector<TPdfOutlineItem>& items,
                const std::vector<int32_t>& pageObjects)
{
    struct Node {
        TPdfDictionary* dictionary = nullptr;
        int32_t level = 0;
        int32_t parent = -1; // node index; -1 the root
        int32_t previous = -1;
        int32_t first = -1, last = -1;
        int32_t descendants = 0;
    };
    std::vector<Node> nodes(1); // node 0 the root
    std::vector<int32_t> path{0}; // the nodes a new item may nest under
    for (const TPdfOutlineItem& item : items) {
        if (!onDocument(item.Place, pageObjects))
            continue;
        // The root is made with the first item on the document, so no Outlines object exists when
        // there is none.
        if (nodes.size() == 1) {
            nodes[0].dictionary = &xref.addObject(std::make_unique<TPdfDictionary>());
            nodes[0].dictionary->addName("Type", "Outlines");
        }
        // Pops every node whose level is not below the new item's, never the root. With levels 1,
        // 3, 2 the level 3 item nests under the level 1 item; the level 2 item then pops it and
        // follows it as a sibling under the same parent.
        while (path.size() > 1 && nodes[static_cast<size_t>(path.back())].level >= item.Level)
            path.pop_back();
        const auto index = static_cast<int32_t>(nodes.size());
        Node node;
        node.dictionary = &xref.addObject(std::make_unique<TPdfDictionary>());
        node.dictionary->add("Title", std::make_unique<TPdfText>(item.Title));
        node.dictionary->add("Dest", explicitDestination(item.Place, pageObjects));
        node.level = item.Level;
        node.parent = path.back();
        // This reference is only used before push_back, which may move the nodes.
        Node& parent = nodes[static_cast<size_t>(node.parent)];
        node.previous = parent.last;
        if (parent.first < 0)
            parent.first = index;
        parent.last = index;
        nodes.push_back(node);
        // Every ancestor up to the root counts the new item; a positive Count shows the entry
        // open.
        for (int32_t up = nodes[static_cast<size_t>(index)].parent; up >= 0; up = nodes[static_cast<size_t>(up)].parent)
            ++nodes[static_cast<size_t>(up)].descendants;
        path.push_back(index);
    }
    if (nodes.size() == 1)
        return;
    auto dictionaryOf = [&](int32_t node) -> TPdfDictionary& { return *nodes[static_cast<size_t>(node)].dictionary; };
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        TPdfDictionary& dictionary = *node.dictionary;
        if (node.parent >= 0)
            dictionary.addReference("Parent", dictionaryOf(node.parent));
        if (node.previous >= 0) {
            dictionary.addReference("Prev", dictionaryOf(node.previous));
            dictionaryOf(node.previous).addReference("Next", dictionary);
        }
        if (node.first >= 0) {
            dictionary.addReference("First", dictionaryOf(node.first));
            dictionary.addReference("Last", dictionaryOf(node.last));
            dictionary.add("Count", std::make_unique<TPdfNumber>(node.descendants));
        }
    }
    catalog.addReference("Outlines", *nodes[0].dictionary);
    catalog.addName("PageMode", "UseOutlines");
}

} // namespace

std::string TPdfNavigation::destination(TPdfPlace place)
{
    // Page index 0 at top 720 gives p1.720. emplace keeps an existing entry, so asking twice for a
    // place gives the same name and one entry.
    std::string name = "p" + std::to_string(place.PageIndex + 1) + "." + formatPdfReal(place.Top);
    m_destinations.emplace(name, place);
    return name;
}

void TPdfNavigation::finish(TPdfXref& xref, TPdfDictionary& catalog, const std::vector<int32_t>& pageObjects) const
{
    addOutline(xref, catalog, m_outline, pageObjects);
    if (!m_destinations.empty()) {
        auto names = std::make_unique<TPdfArray>();
        // The map's name order gives the sorted name and destination pairs that a one-leaf name
        // tree needs.
        for (const auto& [name, place] : m_destinations) {
            if (!onDocument(place, pageObjects))
                continue;
            names->add(std::make_unique<TPdfString>(name));
            names->add(explicitDestination(place, pageObjects));
        }
        auto tree = std::make_unique<TPdfDictionary>();
        tree->add("Names", std::move(names));
        // An existing Names dictionary is reused, so other name trees stay beside Dests.
        auto* catalogNames = catalog.lookupAs<TPdfDictionary>("Names");
        if (!catalogNames) {
            catalog.add("Names", std::make_unique<TPdfDictionary>());
            catalogNames = catalog.lookupAs<TPdfDictionary>("Names");
        }
        catalogNames->addReference("Dests", xref.addObject(std::move(tree)));
    }
    if (!m_labelStarts.empty()) {
        std::string numbers = "[";
        for (const auto& [index, first] : m_labelStarts) {
            if (index < 0 || index >= static_cast<int32_t>(pageObjects.size()))
                continue;
            // /S /D numbers in decimal; /St is left out at 1, its default. Starts {(0,1), (4,3)}
            // give [0 <</S /D>> 4 <</S /D /St 3>>].
            numbers += std::to_string(index) + " <</S /D";
            if (first != 1)
                numbers += " /St " + std::to_string(first);
            numbers += ">> ";
        }
        // The blank after the last entry becomes the closing bracket.
        numbers.back() = ']';
        auto labels = std::make_unique<TPdfDictionary>();
        labels->add("Nums", std::make_unique<TPdfVerbatim>(numbers));
        catalog.add("PageLabels", std::move(labels));
    }
}

} // namespace orv
