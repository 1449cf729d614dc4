#include "pdf/PdfStructure.h"

#include "pdf/PdfCanvas.h"
#include "pdf/PdfObjects.h"

#include <algorithm>

namespace orv {

const std::vector<std::string>& pdfStructureRoles()
{
    static const std::vector<std::string> roles{"H1",   "H2",      "H3",   "H4",      "H5",      "H6",
                                                "P",    "Title",   "Caption", "Figure", "Formula", "Note",
                                                "Quote", "Code",   "Link", "Artifact"};
    return roles;
}

int32_t TPdfStructureTree::pageIndex(TPdfDictionary& page)
{
    if (page.objectNumber() != m_currentPage) {
        m_currentPage = page.objectNumber();
        m_currentIndex = static_cast<int32_t>(m_parents.size());
        m_parents.emplace_back();
        page.add("StructParents", std::make_unique<TPdfNumber>(m_currentIndex));
    }
    return m_currentIndex;
}

void TPdfStructureTree::begin(TPdfCanvas& canvas, const TPdfContentRole& role)
{
    if (role.role.empty()) {
        std::string properties = "<</Type /" + role.artifactType;
        if (!role.artifactSubtype.empty())
            properties += " /Subtype /" + role.artifactSubtype;
        canvas.beginMarkedContent("Artifact", properties + ">>");
        return;
    }
    TPdfDictionary& page = canvas.page();
    const int32_t parent = groupOf(role.groups);
    std::vector<int32_t>& parents = m_parents[static_cast<size_t>(pageIndex(page))];
    const auto mcid = static_cast<int32_t>(parents.size());
    parents.push_back(static_cast<int32_t>(m_elements.size()));
    m_elements.push_back({role.role, role.altText, role.language, role.attributes, page.objectNumber(), mcid, 0,
                          parent, {}});
    canvas.beginMarkedContent(role.role, "<</MCID " + std::to_string(mcid) + ">>");
}

int32_t TPdfStructureTree::groupOf(const std::vector<TPdfStructureGroup>& groups)
{
    int32_t parent = -1;
    for (const TPdfStructureGroup& group : groups) {
        auto [found, made] = m_groups.try_emplace({parent, group.key}, static_cast<int32_t>(m_elements.size()));
        if (made)
            m_elements.push_back({group.role, {}, {}, {}, 0, -1, 0, parent, group.key});
        parent = found->second;
    }
    return parent;
}

void TPdfStructureTree::end(TPdfCanvas& canvas)
{
    canvas.endMarkedContent();
}

void TPdfStructureTree::addLink(TPdfDictionary& page, TPdfDictionary& annotation, const std::string& altText)
{
    const auto index = static_cast<int32_t>(m_parents.size());
    m_parents.push_back({static_cast<int32_t>(m_elements.size())});
    m_elements.push_back({"Link", altText, {}, {}, page.objectNumber(), -1, annotation.objectNumber(), -1, {}});
    annotation.add("StructParent", std::make_unique<TPdfNumber>(index));
    annotation.add("Contents", std::make_unique<TPdfText>(altText));
    // Tab order follows the structure.
    page.addName("Tabs", "S");
}

void TPdfStructureTree::finish(TPdfXref& xref, TPdfDictionary& catalog, const std::string& language)
{
    auto& root = xref.addObject(std::make_unique<TPdfDictionary>());
    root.addName("Type", "StructTreeRoot");
    auto& document = xref.addObject(std::make_unique<TPdfDictionary>());
    document.addName("Type", "StructElem");
    document.addName("S", "Document");
    document.addReference("P", root);
    // Most elements carry no text of their own (which an encrypted file
    // would encrypt): they are written as preformatted source, one object
    // each rather than a dictionary of five values, since a tagged file has
    // an element for nearly every object of every page.
    std::vector<TPdfObject*> elements;
    elements.reserve(m_elements.size());
    for (const Element& element : m_elements) {
        if (element.altText.empty() && element.language.empty())
            elements.push_back(&xref.addObject(std::make_unique<TPdfVerbatim>(std::string())));
        else
            elements.push_back(&xref.addObject(std::make_unique<TPdfDictionary>()));
    }
    auto reference = [&](size_t i) { return std::to_string(elements[i]->objectNumber()) + " 0 R"; };
    // Kids in the order they were met; a group's kids are its elements.
    std::vector<std::vector<size_t>> kids(m_elements.size());
    std::string documentKids = "[";
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].parent < 0)
            documentKids += reference(i) + " ";
        else
            kids[static_cast<size_t>(m_elements[i].parent)].push_back(i);
    }
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const Element& element = m_elements[i];
        const std::string parent = element.parent < 0 ? std::to_string(document.objectNumber()) + " 0 R"
                                                      : reference(static_cast<size_t>(element.parent));
        const std::string page = element.key.empty() ? std::to_string(element.page) + " 0 R" : std::string();
        std::string content;
        if (!element.key.empty()) {
            content = "[";
            for (size_t kid : kids[i])
                content += reference(kid) + " ";
            content += "]";
        } else if (element.annotation != 0) {
            content = "<</Type /OBJR /Obj " + std::to_string(element.annotation) + " 0 R /Pg " + page + ">>";
        } else {
            content = std::to_string(element.mcid);
        }
        if (auto* plain = dynamic_cast<TPdfVerbatim*>(elements[i])) {
            std::string source = "<</S /" + element.role + " /P " + parent;
            if (!page.empty())
                source += " /Pg " + page;
            if (!element.attributes.empty())
                source += " /A " + element.attributes;
            plain->setValue(source + " /K " + content + ">>");
            continue;
        }
        auto& dictionary = static_cast<TPdfDictionary&>(*elements[i]);
        dictionary.setLineBreaks(false);
        dictionary.addName("S", element.role);
        dictionary.add("P", std::make_unique<TPdfVerbatim>(parent));
        if (!page.empty())
            dictionary.add("Pg", std::make_unique<TPdfVerbatim>(page));
        if (!element.attributes.empty())
            dictionary.add("A", std::make_unique<TPdfVerbatim>(element.attributes));
        dictionary.add("K", std::make_unique<TPdfVerbatim>(content));
        if (!element.altText.empty())
            dictionary.add(element.role == "Figure" || element.role == "Formula" || element.role == "Link" ? "Alt" : "E",
                           std::make_unique<TPdfText>(element.altText));
        if (!element.language.empty())
            dictionary.add("Lang", std::make_unique<TPdfText>(element.language));
    }
    document.add("K", std::make_unique<TPdfVerbatim>(documentKids + "]"));
    root.addReference("K", document);

    std::string numbers = "[";
    for (size_t index = 0; index < m_parents.size(); ++index) {
        numbers += std::to_string(index) + " ";
        const std::vector<int32_t>& parents = m_parents[index];
        const bool annotation = parents.size() == 1 && m_elements[static_cast<size_t>(parents[0])].annotation != 0;
        if (annotation) {
            numbers += reference(static_cast<size_t>(parents[0])) + " ";
            continue;
        }
        numbers += "[";
        for (int32_t element : parents)
            numbers += reference(static_cast<size_t>(element)) + " ";
        numbers += "] ";
    }
    numbers += "]";
    auto& parentTree = xref.addObject(std::make_unique<TPdfDictionary>());
    parentTree.add("Nums", std::make_unique<TPdfVerbatim>(std::move(numbers)));
    root.addReference("ParentTree", parentTree);
    root.add("ParentTreeNextKey", std::make_unique<TPdfNumber>(static_cast<int32_t>(m_parents.size())));

    // Title is no standard type of PDF 1.7: readers take it as a heading.
    if (std::any_of(m_elements.begin(), m_elements.end(), [](const Element& e) { return e.role == "Title"; })) {
        auto roleMap = std::make_unique<TPdfDictionary>();
        roleMap->setLineBreaks(false);
        roleMap->addName("Title", "H1");
        root.add("RoleMap", std::move(roleMap));
    }
    catalog.addReference("StructTreeRoot", root);
    auto markInfo = std::make_unique<TPdfDictionary>();
    markInfo->setLineBreaks(false);
    markInfo->add("Marked", std::make_unique<TPdfVerbatim>("true"));
    catalog.add("MarkInfo", std::move(markInfo));
    if (!language.empty())
        catalog.add("Lang", std::make_unique<TPdfText>(language));
}

} // namespace orv
