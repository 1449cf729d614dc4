#include "pdf/PdfStructure.h"

#include "pdf/PdfCanvas.h"
#include "pdf/PdfFormat.h"
#include "pdf/PdfObjects.h"
#include "pdf/PdfWriter.h"

#include <algorithm>
#include <memory>

namespace orv {

const std::vector<std::string>& pdfStructureRoles()
{
    static const std::vector<std::string> roles{"H1",   "H2",      "H3",   "H4",      "H5",      "H6",
                                                "P",    "Title",   "Caption", "Figure", "Formula", "Note",
                                                "Quote", "Code",   "Link", "Artifact"};
    return roles;
}

// Where the tree's objects go, numbered from the document element on:
// packed as rows of object streams (TPdfRowObjectStream), or, when strings
// are encrypted object by object, as objects of their own. References are
// written right-aligned, so the rows of like elements line up digit under
// digit.
class TPdfStructureTree::Output {
public:
    Output(TPdfXref& xref, const TPdfObjectWriter& writer, int32_t count, int32_t mcidDigits)
        : m_xref(xref)
        , m_writer(writer)
    {
        if (writer.encrypts()) {
            m_first = xref.count();
            for (int32_t i = 0; i < count; ++i)
                m_objects.push_back(&xref.addObject(std::make_unique<TPdfVerbatim>(std::string())));
        } else {
            // Numbers line up in rows only; objects of their own are compact.
            m_first = xref.reservePacked(count);
            m_numberDigits = decimalDigits(static_cast<uint64_t>(xref.count()));
            m_mcidDigits = mcidDigits;
        }
        // Rows as wide as an element of a two-letter role on a page:
        // "<</S/TD/P n 0 R/Pg n 0 R/K m>>".
        m_elements = std::make_unique<TPdfRowObjectStream>(27 + 2 * m_numberDigits + mcidDigits,
                                                           TPdfStream::kDefaultCompression);
        // Runs of consecutive numbers: as small at level 1 as at 6.
        m_lists = std::make_unique<TPdfRowObjectStream>(m_numberDigits + 5, TPdfStream::kRepetitiveData);
    }

    int32_t document() const { return m_first; }
    int32_t parentTree() const { return m_first + 1; }
    int32_t element(size_t position) const { return m_first + 2 + static_cast<int32_t>(position); }

    // Starts an element, or with `list` the document element or the parent
    // tree, whose references stand one a row.
    std::string& begin(int32_t number, bool list)
    {
        m_current = number;
        m_source.clear();
        if (!m_objects.empty())
            return m_source;
        m_stream = list ? m_lists.get() : m_elements.get();
        // Readers inflate a whole object stream to reach one of its
        // objects; a thousand elements are some 50 KB.
        constexpr int32_t kPerStream = 1000;
        if (m_stream->count() == kPerStream)
            m_stream->finish(m_xref);
        return m_stream->begin(number);
    }
    void newRow()
    {
        if (m_objects.empty())
            m_stream->newRow();
    }
    void end()
    {
        if (!m_objects.empty())
            m_objects[static_cast<size_t>(m_current - m_first)]->setValue(std::move(m_source));
    }
    void finish()
    {
        if (m_objects.empty()) {
            m_elements->finish(m_xref);
            m_lists->finish(m_xref);
        }
    }

    // Each built on the stack and appended at once: they come some ten an
    // element.
    void appendReference(std::string& out, int32_t number) const
    {
        char text[32];
        char* end = writePdfInteger(text, number, m_numberDigits);
        for (char c : {' ', '0', ' ', 'R'})
            *end++ = c;
        out.append(text, end);
    }
    // A reference of a list on a row of its own. Lists hold mostly
    // consecutive numbers: the row before, counted on by one, is the next.
    void appendReferenceRow(std::string& out, int32_t number)
    {
        if (number != m_rowNumber + 1 || !countOn(m_row)) {
            m_row.clear();
            appendReference(m_row, number);
            m_row += ' ';
        }
        m_rowNumber = number;
        out += m_row;
        newRow();
    }
    // "<</S/role/P parent 0 R/Pg page 0 R", or without /Pg with `page` 0,
    // made again only when one of them changes: a page's elements share it.
    void appendHead(std::string& out, const std::string& role, int32_t parent, int32_t page)
    {
        if (&role != m_headRole || parent != m_headParent || page != m_headPage) {
            m_head = "<</S/" + role + "/P ";
            appendReference(m_head, parent);
            if (page != 0) {
                m_head += "/Pg ";
                appendReference(m_head, page);
            }
            m_headRole = &role;
            m_headParent = parent;
            m_headPage = page;
        }
        out += m_head;
    }
    void appendMcid(std::string& out, int32_t mcid) const
    {
        char text[32] = "/K ";
        out.append(text, writePdfInteger(text + 3, mcid, m_mcidDigits));
    }
    void appendText(std::string& out, const std::string& utf8) const
    {
        const TPdfObject* holder =
            m_objects.empty() ? nullptr : m_objects[static_cast<size_t>(m_current - m_first)];
        m_writer.writeValue(TPdfText(utf8), out, holder);
    }

private:
    // Adds one to the number right-aligned at the start of `row`; false
    // when it is not right-aligned or would outgrow its place.
    bool countOn(std::string& row) const
    {
        for (auto digit = static_cast<size_t>(m_numberDigits); digit-- > 0;) {
            char& c = row[digit];
            if (c == '9') {
                c = '0';
            } else {
                c = c == ' ' ? '1' : static_cast<char>(c + 1);
                return true;
            }
        }
        return false;
    }

    TPdfXref& m_xref;
    const TPdfObjectWriter& m_writer;
    int32_t m_first = 0;
    int32_t m_numberDigits = 0;
    int32_t m_mcidDigits = 0;
    int32_t m_current = 0;
    std::vector<TPdfVerbatim*> m_objects; // in an encrypted file
    std::string m_source;                 // of the current one of them
    std::unique_ptr<TPdfRowObjectStream> m_elements, m_lists;
    TPdfRowObjectStream* m_stream = nullptr;
    std::string m_head;
    const std::string* m_headRole = nullptr;
    int32_t m_headParent = 0, m_headPage = 0;
    std::string m_row; // the last list row and its number
    int32_t m_rowNumber = -2;
};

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

int32_t TPdfStructureTree::roleIndex(const std::string& role)
{
    const auto found = std::find(m_roles.begin(), m_roles.end(), role);
    if (found != m_roles.end())
        return static_cast<int32_t>(found - m_roles.begin());
    m_roles.push_back(role);
    return static_cast<int32_t>(m_roles.size()) - 1;
}

void TPdfStructureTree::addElement(const std::string& role, int32_t page, int32_t mcid, int32_t annotation,
                                   int32_t parent, const std::string& altText, const std::string& language,
                                   const std::string& attributes)
{
    int32_t details = -1;
    if (!altText.empty() || !language.empty() || !attributes.empty()) {
        details = static_cast<int32_t>(m_details.size());
        m_details.push_back({altText, language, attributes});
    }
    m_elements.push_back({roleIndex(role), page, mcid, annotation, parent, details});
}

void TPdfStructureTree::begin(TPdfCanvas& canvas, const TPdfContentRole& role)
{
    if (role.role.empty()) {
        canvas.beginArtifact(role.artifactType, role.artifactSubtype);
        return;
    }
    TPdfDictionary& page = canvas.page();
    const int32_t parent = groupOf(role.groups);
    std::vector<int32_t>& parents = m_parents[static_cast<size_t>(pageIndex(page))];
    const auto mcid = static_cast<int32_t>(parents.size());
    parents.push_back(static_cast<int32_t>(m_elements.size()));
    addElement(role.role, page.objectNumber(), mcid, 0, parent, role.altText, role.language, role.attributes);
    canvas.beginMarkedContent(role.role, mcid);
}

int32_t TPdfStructureTree::groupOf(const std::vector<TPdfStructureGroup>& groups)
{
    int32_t parent = -1;
    for (const TPdfStructureGroup& group : groups) {
        auto [found, made] = m_groups.try_emplace({parent, group.key}, static_cast<int32_t>(m_elements.size()));
        if (made)
            addElement(group.role, 0, -1, 0, parent, {}, {}, {});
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
    addElement("Link", page.objectNumber(), -1, annotation.objectNumber(), -1, altText, {}, {});
    annotation.add("StructParent", std::make_unique<TPdfNumber>(index));
    annotation.add("Contents", std::make_unique<TPdfText>(altText));
    // Tab order follows the structure.
    page.addName("Tabs", "S");
}

void TPdfStructureTree::writeElement(size_t position, const std::vector<std::vector<int32_t>>& kids,
                                     Output& output) const
{
    const Element& element = m_elements[position];
    const std::string& role = m_roles[static_cast<size_t>(element.role)];
    const Details* details = element.details < 0 ? nullptr : &m_details[static_cast<size_t>(element.details)];
    std::string& out = output.begin(output.element(position), false);
    const bool group = element.mcid < 0 && element.annotation == 0;
    output.appendHead(out, role,
                      element.parent < 0 ? output.document() : output.element(static_cast<size_t>(element.parent)),
                      group ? 0 : element.page);
    if (details && !details->attributes.empty()) {
        out += "/A ";
        out += details->attributes;
    }
    if (group) {
        out += "/K[";
        for (int32_t kid : kids[position]) {
            output.appendReference(out, output.element(static_cast<size_t>(kid)));
            out += ' ';
        }
        out += ']';
    } else if (element.annotation != 0) {
        out += "/K<</Type/OBJR/Obj ";
        output.appendReference(out, element.annotation);
        out += "/Pg ";
        output.appendReference(out, element.page);
        out += ">>";
    } else {
        output.appendMcid(out, element.mcid);
    }
    if (details && !details->altText.empty()) {
        out += role == "Figure" || role == "Formula" || role == "Link" ? "/Alt" : "/E";
        output.appendText(out, details->altText);
    }
    if (details && !details->language.empty()) {
        out += "/Lang";
        output.appendText(out, details->language);
    }
    out += ">>";
    output.end();
}

void TPdfStructureTree::writeDocument(int32_t root, Output& output) const
{
    std::string& out = output.begin(output.document(), true);
    out += "<</Type/StructElem/S/Document/P ";
    output.appendReference(out, root);
    out += "/K[";
    output.newRow();
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].parent < 0)
            output.appendReferenceRow(out, output.element(i));
    out += "]>>";
    output.end();
}

void TPdfStructureTree::writeParentTree(Output& output) const
{
    std::string& out = output.begin(output.parentTree(), true);
    out += "<</Nums[";
    output.newRow();
    for (size_t index = 0; index < m_parents.size(); ++index) {
        appendPdfInteger(out, static_cast<int64_t>(index), 0);
        out += ' ';
        const std::vector<int32_t>& parents = m_parents[index];
        const bool annotation = parents.size() == 1 && m_elements[static_cast<size_t>(parents[0])].annotation != 0;
        if (annotation) {
            output.appendReferenceRow(out, output.element(static_cast<size_t>(parents[0])));
            continue;
        }
        out += '[';
        output.newRow();
        for (int32_t element : parents)
            output.appendReferenceRow(out, output.element(static_cast<size_t>(element)));
        out += ']';
        output.newRow();
    }
    out += "]>>";
    output.end();
}

void TPdfStructureTree::finish(TPdfXref& xref, TPdfDictionary& catalog, const std::string& language,
                               const TPdfObjectWriter& writer)
{
    auto& root = xref.addObject(std::make_unique<TPdfDictionary>());
    root.addName("Type", "StructTreeRoot");
    size_t mcids = 1;
    for (const std::vector<int32_t>& parents : m_parents)
        mcids = std::max(mcids, parents.size());
    Output output(xref, writer, 2 + static_cast<int32_t>(m_elements.size()), decimalDigits(mcids - 1));

    // Kids in the order they were met; a group's kids are its elements.
    std::vector<std::vector<int32_t>> kids(m_elements.size());
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].parent >= 0)
            kids[static_cast<size_t>(m_elements[i].parent)].push_back(static_cast<int32_t>(i));
    for (size_t i = 0; i < m_elements.size(); ++i)
        writeElement(i, kids, output);
    writeDocument(root.objectNumber(), output);
    writeParentTree(output);
    output.finish();

    auto reference = [](int32_t number) { return std::make_unique<TPdfVerbatim>(std::to_string(number) + " 0 R"); };
    root.add("K", reference(output.document()));
    root.add("ParentTree", reference(output.parentTree()));
    root.add("ParentTreeNextKey", std::make_unique<TPdfNumber>(static_cast<int32_t>(m_parents.size())));

    // Title is no standard type of PDF 1.7: readers take it as a heading.
    if (std::find(m_roles.begin(), m_roles.end(), "Title") != m_roles.end()) {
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
