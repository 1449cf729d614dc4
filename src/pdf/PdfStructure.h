#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TPdfCanvas;
class TPdfDictionary;
class TPdfXref;

// A grouping element content belongs to (Table, TBody, TR ...). Content
// with the same group keys shares the group, even when other content came
// between (a table running onto the next page).
struct TPdfStructureGroup {
    std::string role;
    std::string key;
};

// What a piece of page content is in the document's logical structure: a
// structure role ("P", "H1", "Figure" ...) or, with an empty role, an
// artifact that readers skip (page numbers, rules, decoration).
struct TPdfContentRole {
    std::string role;
    std::string artifactType = "Layout";  // of an artifact: Pagination or Layout
    std::string artifactSubtype;          // of a pagination artifact: Header, Footer or none
    std::string altText;                  // Alt for Figure and Formula, E (expansion) for the others
    std::string language;                 // BCP 47, "" for the document's
    std::vector<TPdfStructureGroup> groups; // outermost first
    std::string attributes;               // a dictionary's source, e.g. "<</O /Table /Scope /Column>>"
};

// The structure roles a host may give content: the standard ones PDF/UA
// readers know and "Artifact" for decoration.
const std::vector<std::string>& pdfStructureRoles();

// The structure tree of a tagged document, built while pages are drawn:
// each piece of real content gets marked content with the next MCID of its
// page and a structure element in reading order (the order it is drawn);
// artifacts get /Artifact marked content. Pages and annotations are named
// by number, so pages already spooled need not stay in memory. finish()
// writes the elements, the parent tree and the catalog's entries.
class TPdfStructureTree {
public:
    void begin(TPdfCanvas& canvas, const TPdfContentRole& role);
    void end(TPdfCanvas& canvas);
    // A link annotation of the current page as a Link element.
    void addLink(TPdfDictionary& page, TPdfDictionary& annotation, const std::string& altText);

    // The structure tree root, MarkInfo and Lang of the catalog.
    void finish(TPdfXref& xref, TPdfDictionary& catalog, const std::string& language);

private:
    // An element or a group, in the order they were met: the order of the
    // kids of each parent.
    struct Element {
        std::string role, altText, language, attributes;
        int32_t page = 0;        // object number of its page
        int32_t mcid = -1;       // its marked content, or
        int32_t annotation = 0;  // the annotation it holds (Link)
        int32_t parent = -1;     // a group's position, -1 the document
        std::string key;         // of a group
    };
    // The parent tree index of the current page, given on its first tagged
    // content.
    int32_t pageIndex(TPdfDictionary& page);
    // The innermost group of a path, made where missing.
    int32_t groupOf(const std::vector<TPdfStructureGroup>& groups);

    std::vector<Element> m_elements;
    std::map<std::pair<int32_t, std::string>, int32_t> m_groups; // (parent, key) -> position
    // Parent tree: per index, the elements (by position) its page's MCIDs
    // or its annotation belong to.
    std::vector<std::vector<int32_t>> m_parents;
    int32_t m_currentPage = 0;
    int32_t m_currentIndex = -1;
};

} // namespace orv
