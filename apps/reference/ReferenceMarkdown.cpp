#include "ReferenceMarkdown.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <sstream>

namespace orv::reference {

namespace {

// The parameter and result types as automation names them, and as the C++
// interface declares them.
struct TTypeName {
    VarType type;
    const char* automation;
    const char* cpp;
    const char* note;
};

constexpr std::array<TTypeName, 9> kTypeNames = {{
    {VarType::I4, "Long", "int32_t", ""},
    {VarType::I2, "Integer", "int16_t", ""},
    {VarType::UI1, "Byte", "uint8_t", ""},
    {VarType::R4, "Single", "float", ""},
    {VarType::R8, "Double", "double", ""},
    {VarType::CY, "Currency", "orv::Currency", "a 64-bit count of ten-thousandths"},
    {VarType::Bool, "Boolean", "bool", ""},
    {VarType::BSTR, "String", "std::string", "UTF-8"},
    {VarType::Empty, "Variant", "orv::Variant", "any value"},
}};

std::string typeName(VarType type)
{
    for (const TTypeName& name : kTypeNames)
        if (name.type == type)
            return name.automation;
    return "Variant";
}

// Text that Markdown must not take as markup: '<' before a letter would
// open an HTML tag, '|' ends a table cell.
std::string escaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : ' ';
        if (text[i] == '<' && (std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!'))
            out += "&lt;";
        else if (text[i] == '|')
            out += "\\|";
        else
            out += text[i];
    }
    return out;
}

// The anchors headings get on the hosting sites: lower case, punctuation
// dropped, blanks as hyphens, and "-1", "-2" ... for repeated headings.
class TAnchors {
public:
    std::string add(const std::string& heading)
    {
        std::string slug;
        for (unsigned char c : heading) {
            if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80)
                slug += static_cast<char>(std::tolower(c));
            else if (c == ' ')
                slug += '-';
        }
        const int seen = m_seen[slug]++;
        return "#" + (seen == 0 ? slug : slug + "-" + std::to_string(seen));
    }

private:
    std::map<std::string, int> m_seen;
};

// One operation as the reference shows it: a method, or a property whose
// read and write share one section.
struct TOperationView {
    const DispatchEntry* main = nullptr; // the method or the read
    const DispatchEntry* put = nullptr;
    std::string anchor;
};

struct TFamilyView {
    std::string title;
    std::string anchor;
    std::vector<TOperationView> operations;
};

std::vector<TFamilyView> familiesOf(const std::vector<DispatchEntry>& entries)
{
    std::vector<TFamilyView> families;
    std::map<std::string, std::pair<size_t, size_t>> properties; // name -> family, operation
    for (const DispatchEntry& entry : entries) {
        if (entry.kind != InvokeMethod) {
            if (auto known = properties.find(entry.name); known != properties.end()) {
                TOperationView& view = families[known->second.first].operations[known->second.second];
                (entry.kind == InvokePropertyPut ? view.put : view.main) = &entry;
                continue;
            }
        }
        if (families.empty() || families.back().title != entry.family)
            families.push_back({entry.family, {}, {}});
        TOperationView view;
        (entry.kind == InvokePropertyPut ? view.put : view.main) = &entry;
        if (entry.kind != InvokeMethod)
            properties[entry.name] = {families.size() - 1, families.back().operations.size()};
        families.back().operations.push_back(view);
    }
    return families;
}

const DispatchEntry& described(const TOperationView& view) { return view.main ? *view.main : *view.put; }

std::string parameterText(const ParamDecl& param)
{
    const std::string declared = typeName(param.type) + (param.byReference ? "& " : " ") + param.name;
    switch (param.presence) {
    case ParamDecl::Presence::Required:
        return declared;
    case ParamDecl::Presence::Optional:
        return "[" + declared + "]";
    case ParamDecl::Presence::Defaulted:
        return declared + " = " + param.defaultValue.toString();
    }
    return declared;
}

std::string signatureOf(const TOperationView& view)
{
    const DispatchEntry& entry = described(view);
    if (entry.kind == InvokeMethod) {
        std::string text = (entry.hasResult ? typeName(entry.resultType) : "void") + " " + entry.name + "(";
        for (size_t i = 0; i < entry.params.size(); ++i)
            text += (i ? ", " : "") + parameterText(entry.params[i]);
        return "`" + text + ")`";
    }
    const VarType valueType = view.main ? view.main->resultType : view.put->params.at(0).type;
    std::string text = "`" + typeName(valueType) + " " + entry.name + "`";
    if (view.main && view.put && view.put->params.at(0).type != valueType)
        text += " (written as " + typeName(view.put->params.at(0).type) + ")";
    return text;
}

std::string kindOf(const TOperationView& view)
{
    if (described(view).kind == InvokeMethod)
        return "Method";
    if (view.main && view.put)
        return "Property, read-write";
    return view.main ? "Property, read-only" : "Property, write-only";
}

// Which code families an operation takes, for links both ways.
struct TCodeLink {
    size_t family;
    std::string parameter;
};

class TReferenceWriter {
public:
    TReferenceWriter(const std::vector<DispatchEntry>& entries, const std::vector<TCodeFamily>& codes)
        : m_families(familiesOf(entries))
        , m_codes(codes)
    {
        // Anchors in the order the headings appear.
        for (const char* fixed : {"Orv Report Engine reference", "Contents", "Operations"})
            m_anchors.add(fixed);
        for (TFamilyView& family : m_families) {
            family.anchor = m_anchors.add(family.title);
            for (TOperationView& operation : family.operations) {
                operation.anchor = m_anchors.add(described(operation).name);
                m_operationAnchors[described(operation).name] = operation.anchor;
            }
        }
        m_anchors.add("Codes");
        for (size_t i = 0; i < m_codes.size(); ++i) {
            m_codeAnchors.push_back(m_anchors.add(m_codes[i].title));
            for (const TCodeUse& use : m_codes[i].usedBy)
                m_codeLinks[use.operation].push_back({i, use.parameter});
        }
        for (const TFamilyView& family : m_families)
            for (const TOperationView& operation : family.operations)
                inParameterOrder(described(operation));
    }

    std::string write()
    {
        writeIntroduction();
        writeContents();
        m_out << "## Operations\n";
        for (const TFamilyView& family : m_families)
            writeFamily(family);
        m_out << "\n## Codes\n";
        for (size_t i = 0; i < m_codes.size(); ++i)
            writeCodes(m_codes[i]);
        return m_out.str();
    }

private:
    void writeIntroduction()
    {
        m_out << "# Orv Report Engine reference\n\n"
                 "<!-- Generated by orvreport-reference from the dispatch table (src/control/Operations.def) and\n"
                 "     the code tables (src/control/CodeTables.cpp). Do not edit; after changing them run\n"
                 "     cmake --build build --target reference -->\n\n"
                 "Every operation of `IOrvReportEngine`, by family, and every code the operations take.\n\n"
                 "Types are named as automation names them; the C++ interface declares them as:\n\n"
                 "| Type | C++ | |\n|---|---|---|\n";
        for (const TTypeName& name : kTypeNames)
            m_out << "| " << name.automation << " | `" << name.cpp << "` | " << name.note << " |\n";
        m_out << "\nIn a signature, `[Long nOrientation]` may be left out and then arrives as 0 (a Boolean as "
                 "False, a Variant as the missing marker); `Long nPageNumber = 0` may be left out and then "
                 "takes that value; `Variant& cFileName` receives a value back. A property `Single PageWidth` is "
                 "read with `get_PageWidth()` and written with `put_PageWidth(value)`; by name, both use its "
                 "dispatch id. Positions and sizes are in inches, colours are Long values 0x00BBGGRR (red in the "
                 "low byte), page numbers count from 1.\n\n";
    }

    void writeContents()
    {
        m_out << "## Contents\n\nOperations:\n\n";
        for (const TFamilyView& family : m_families)
            m_out << "- [" << family.title << "](" << family.anchor << ")\n";
        m_out << "\nCodes:\n\n";
        for (size_t i = 0; i < m_codes.size(); ++i)
            m_out << "- [" << m_codes[i].title << "](" << m_codeAnchors[i] << ")\n";
        m_out << "\n";
    }

    void writeFamily(const TFamilyView& family)
    {
        m_out << "\n### " << family.title << "\n";
        for (const TOperationView& operation : family.operations) {
            const DispatchEntry& entry = described(operation);
            m_out << "\n#### " << entry.name << "\n\n"
                  << kindOf(operation) << ", id " << entry.dispId << ": " << signatureOf(operation) << "\n";
            if (!entry.doc.empty())
                m_out << "\n" << escaped(entry.doc) << "\n";
            writeCodeLinks(entry.name);
        }
    }

    // An operation's code links follow its parameters.
    void inParameterOrder(const DispatchEntry& entry)
    {
        const auto links = m_codeLinks.find(entry.name);
        if (links == m_codeLinks.end())
            return;
        auto position = [&](const TCodeLink& link) {
            size_t index = 0;
            while (index < entry.params.size() && entry.params[index].name != link.parameter)
                ++index;
            return index;
        };
        std::stable_sort(links->second.begin(), links->second.end(),
                         [&](const TCodeLink& a, const TCodeLink& b) { return position(a) < position(b); });
    }

    void writeCodeLinks(const std::string& operation)
    {
        const auto links = m_codeLinks.find(operation);
        if (links == m_codeLinks.end())
            return;
        m_out << "\nCodes:";
        const char* separator = " ";
        for (const TCodeLink& link : links->second) {
            m_out << separator << (link.parameter.empty() ? "" : link.parameter + " ") << "["
                  << m_codes[link.family].title << "](" << m_codeAnchors[link.family] << ")";
            separator = ", ";
        }
        m_out << ".\n";
    }

    void writeCodes(const TCodeFamily& family)
    {
        m_out << "\n### " << family.title << "\n\nTaken by ";
        const char* separator = "";
        for (const TCodeUse& use : family.usedBy) {
            m_out << separator << "[" << use.operation << "](" << m_operationAnchors[use.operation] << ")"
                  << (use.parameter.empty() ? "" : " " + use.parameter);
            separator = ", ";
        }
        m_out << ".\n\n| Code | Meaning |\n|---|---|\n";
        for (const TCodeRow& row : family.rows)
            m_out << "| " << escaped(row.code) << " | " << escaped(row.meaning) << " |\n";
        if (!family.otherValues.empty())
            m_out << "\n" << escaped(family.otherValues) << "\n";
    }

    std::vector<TFamilyView> m_families;
    const std::vector<TCodeFamily>& m_codes;
    TAnchors m_anchors;
    std::map<std::string, std::string> m_operationAnchors;
    std::vector<std::string> m_codeAnchors;
    std::map<std::string, std::vector<TCodeLink>> m_codeLinks;
    std::ostringstream m_out;
};

} // namespace

std::string referenceMarkdown(const std::vector<DispatchEntry>& entries, const std::vector<TCodeFamily>& families)
{
    return TReferenceWriter(entries, families).write();
}

} // namespace orv::reference
