#include "pdf/PdfNavigation.h"

#include "pdf/PdfFormat.h"
#include "pdf/PdfObjects.h"

#include <algorithm>
#include <memory>

namespace orv {

namespace {

std::unique_ptr<TPdfVerbatim> referenceTo(int32_t objectNumber)
{
    return std::make_unique<TPdfVerbatim>(std::to_string(objectNumber) + " 0 R");
}

// [page /XYZ null top null]: the place, at the zoom the reader has.
std::unique_ptr<TPdfVerbatim> explicitDestination(const TPdfPlace& place, const std::vector<int32_t>& pageObjects)
{
    return std::make_unique<TPdfVerbatim>("[" + std::to_string(pageObjects[static_cast<size_t>(place.PageIndex)]) +
                                          " 0 R /XYZ null " + formatPdfReal(place.Top) + " null]");
}

bool onDocument(const TPdfPlace& place, const std::vector<int32_t>& pageObjects)
{
    return place.PageIndex >= 0 && place.PageIndex < static_cast<int32_t>(pageObjects.size());
}

// The outline items as a tree of dictionaries under `root`: each item is the
// child of the nearest item before it of a lower level, so a skipped level
// nests one step only.
void addOutline(TPdfXref& xref, TPdfDictionary& catalog, const std::vector<TPdfOutlineItem>& items,
                const std::vector<int32_t>& pageObjects)
{
    struct Node {
        TPdfDictionary* dictionary;
        int32_t level;
        int32_t parent;                    // node index, -1 the root
        int32_t first = -1, last = -1;     // children
        int32_t descendants = 0;
    };
    const bool any = std::any_of(items.begin(), items.end(),
                                 [&](const TPdfOutlineItem& item) { return onDocument(item.Place, pageObjects); });
    if (!any)
        return;
    auto& root = xref.addObject(std::make_unique<TPdfDictionary>());
    root.addName("Type", "Outlines");
    std::vector<Node> nodes;
    std::vector<int32_t> open; // the path of nodes a new item may nest under
    int32_t rootFirst = -1, rootLast = -1;
    std::vector<int32_t> previous; // per node, its previous sibling
    for (const TPdfOutlineItem& item : items) {
        if (!onDocument(item.Place, pageObjects))
            continue;
        while (!open.empty() && nodes[static_cast<size_t>(open.back())].level >= item.Level)
            open.pop_back();
        const int32_t parent = open.empty() ? -1 : open.back();
        const auto index = static_cast<int32_t>(nodes.size());
        auto& dictionary = xref.addObject(std::make_unique<TPdfDictionary>());
        dictionary.add("Title", std::make_unique<TPdfText>(item.Title));
        dictionary.add("Dest", explicitDestination(item.Place, pageObjects));
        nodes.push_back({&dictionary, item.Level, parent});
        int32_t& first = parent < 0 ? rootFirst : nodes[static_cast<size_t>(parent)].first;
        int32_t& last = parent < 0 ? rootLast : nodes[static_cast<size_t>(parent)].last;
        previous.push_back(last);
        if (first < 0)
            first = index;
        last = index;
        for (int32_t up = parent; up >= 0; up = nodes[static_cast<size_t>(up)].parent)
            ++nodes[static_cast<size_t>(up)].descendants;
        open.push_back(index);
    }
    auto numberOf = [&](int32_t node) { return nodes[static_cast<size_t>(node)].dictionary->objectNumber(); };
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        TPdfDictionary& dictionary = *node.dictionary;
        dictionary.add("Parent", referenceTo(node.parent < 0 ? root.objectNumber() : numberOf(node.parent)));
        if (previous[i] >= 0) {
            dictionary.add("Prev", referenceTo(numberOf(previous[i])));
            nodes[static_cast<size_t>(previous[i])].dictionary->add("Next", referenceTo(numberOf(static_cast<int32_t>(i))));
        }
        if (node.first >= 0) {
            dictionary.add("First", referenceTo(numberOf(node.first)));
            dictionary.add("Last", referenceTo(numberOf(node.last)));
            dictionary.add("Count", std::make_unique<TPdfNumber>(node.descendants)); // open
        }
    }
    root.add("First", referenceTo(numberOf(rootFirst)));
    root.add("Last", referenceTo(numberOf(rootLast)));
    root.add("Count", std::make_unique<TPdfNumber>(static_cast<int32_t>(nodes.size())));
    catalog.addReference("Outlines", root);
    catalog.addName("PageMode", "UseOutlines");
}

} // namespace

std::string TPdfNavigation::destination(TPdfPlace place)
{
    std::string name = "p" + std::to_string(place.PageIndex + 1) + "." + formatPdfReal(place.Top);
    m_destinations.emplace(name, place);
    return name;
}

void TPdfNavigation::finish(TPdfXref& xref, TPdfDictionary& catalog, const std::vector<int32_t>& pageObjects) const
{
    addOutline(xref, catalog, m_outline, pageObjects);
    if (!m_destinations.empty()) {
        auto names = std::make_unique<TPdfArray>();
        for (const auto& [name, place] : m_destinations) {
            if (!onDocument(place, pageObjects))
                continue;
            names->add(std::make_unique<TPdfString>(name));
            names->add(explicitDestination(place, pageObjects));
        }
        auto tree = std::make_unique<TPdfDictionary>();
        tree->add("Names", std::move(names));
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
            numbers += std::to_string(index) + " <</S /D";
            if (first != 1)
                numbers += " /St " + std::to_string(first);
            numbers += ">> ";
        }
        numbers.back() = ']';
        auto labels = std::make_unique<TPdfDictionary>();
        labels->add("Nums", std::make_unique<TPdfVerbatim>(numbers));
        catalog.add("PageLabels", std::move(labels));
    }
}

} // namespace orv
