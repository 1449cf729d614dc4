#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

class TPdfCanvas;
class TPdfDictionary;
class TPdfObjectWriter;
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
    // Names of a fixed set, so literals: every object of a tagged page gets
    // a role.
    std::string_view artifactType = "Layout"; // of an artifact: Pagination or Layout
    std::string_view artifactSubtype;         // of a pagination artifact: Header, Footer or none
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

    // The structure tree root, MarkInfo and Lang of the catalog. The
    // elements, the document element and the parent tree are written as
    // source straight into object streams or, when `writer` encrypts (and
    // strings are encrypted object by object), into objects of their own.
    void finish(TPdfXref& xref, TPdfDictionary& catalog, const std::string& language,
                const TPdfObjectWriter& writer);

private:
    class Output;
    // An element or a group, in the order they were met: the order of the
    // kids of each parent. A record of numbers, since a tagged document
    // has one for nearly every object of every page.
    struct Element {
        int32_t role = 0;        // position in m_roles
        int32_t page = 0;        // object number of its page; 0 for a group
        int32_t mcid = -1;       // its marked content, or
        int32_t annotation = 0;  // the annotation it holds (Link)
        int32_t parent = -1;     // a group's position, -1 the document
        int32_t details = -1;    // position in m_details, -1 none
    };
    // What few elements carry besides their numbers.
    struct Details {
        std::string altText, language, attributes;
    };
    // The parent tree index of the current page, given on its first tagged
    // content.
    int32_t pageIndex(TPdfDictionary& page);
    // The innermost group of a path, made where missing.
    int32_t groupOf(const std::vector<TPdfStructureGroup>& groups);
    int32_t roleIndex(const std::string& role);
    void addElement(const std::string& role, int32_t page, int32_t mcid, int32_t annotation, int32_t parent,
                    const std::string& altText, const std::string& language, const std::string& attributes);
    void writeElement(size_t position, const std::vector<std::vector<int32_t>>& kids, Output& output) const;
    void writeDocument(int32_t root, Output& output) const;
    void writeParentTree(Output& output) const;

    std::vector<Element> m_elements;
    std::vector<std::string> m_roles; // the roles met, each once
    std::vector<Details> m_details;
    std::map<std::pair<int32_t, std::string>, int32_t> m_groups; // (parent, key) -> position
    // Parent tree: per index, the elements (by position) its page's MCIDs
    // or its annotation belong to.
    std::vector<std::vector<int32_t>> m_parents;
    int32_t m_currentPage = 0;
    int32_t m_currentIndex = -1;
};

} // namespace orv
