/*
 * Produces the Python-facing description of the dispatch table. VarTypes become Python type names,
 * and entries become signatures and docstrings. Code tables become IntEnum classes, built once and
 * cached. typeStub assembles the whole stub text: a fixed header and module classes, then every
 * property and method of the table, ordered by name through std::map.
 */
#include "Signatures.h"

#include "control/CodeTables.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace orv::python {

namespace {

std::string pythonType(VarType type)
{
    // Types with no case here, such as Empty, Null, Error and Bytes, are annotated "Any".
    switch (type) {
    case VarType::I2:
    case VarType::I4:
    case VarType::UI1:
        return "int";
    case VarType::R4:
    case VarType::R8:
        return "float";
    case VarType::CY:
        return "Decimal";
    case VarType::BSTR:
        return "str";
    case VarType::Bool:
        return "bool";
    default:
        return "Any";
    }
}

} // namespace

std::string resultType(const DispatchEntry& method)
{
    // Any by-reference parameter turns the result into a tuple, even for a method without a
    // result: one Any for the return value plus one per by-reference parameter. Two of them give
    // "tuple[Any, Any, Any]".
    const bool hasByReference = std::any_of(method.params.begin(), method.params.end(),
                                            [](const ParamDecl& p) { return p.byReference; });
    if (hasByReference) {
        std::string tuple = "tuple[Any";
        for (const ParamDecl& param : method.params)
            if (param.byReference)
                tuple += ", Any";
        return tuple + "]";
    }
    if (!method.hasResult)
        return "None";
    return pythonType(method.resultType);
}

namespace {

// Text inside a triple-quoted Python string whose lines after the first
// take `indent`, as a docstring's do.
std::string quoted(const std::string& text, const std::string& indent)
{
    // Backslashes and double quotes are escaped so the text cannot end the triple-quoted string
    // early.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
        // The indent goes after a newline only when more text follows on that line, so blank lines
        // stay empty: "a\n\nb" with indent "    " becomes "a\n\n    b".
        if (c == '\n' && i + 1 < text.size() && text[i + 1] != '\n')
            out += indent;
    }
    return out;
}

} // namespace

std::string operationDoc(const DispatchEntry& entry)
{
    // For family "Text" and dispatch id 12, this gives "Text (dispatch id 12).", placed after a
    // blank line when the entry has its own description.
    const std::string family = entry.family + " (dispatch id " + std::to_string(entry.dispId) + ").";
    return entry.doc.empty() ? family : entry.doc + "\n\n" + family;
}

std::string pythonName(const std::string& declared)
{
    static const std::set<std::string> keywords{
        "False", "None",   "True",    "and",      "as",   "assert", "async", "await",  "break",
        "class", "continue", "def",   "del",      "elif", "else",   "except", "finally", "for",
        "from",  "global", "if",      "import",   "in",   "is",     "lambda", "nonlocal", "not",
        "or",    "pass",   "raise",   "return",   "try",  "while",  "with",  "yield"};
    std::string name = declared;
    // Characters outside letters, digits and "_" become "_": "n-Size" becomes "n_Size".
    for (char& c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            c = '_';
    // A leading digit or an empty name gets a "_" prefix: "2D" becomes "_2D" and "" becomes "_".
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())))
        name.insert(0, "_");
    // Only an exact keyword gets the suffix: "class" becomes "class_", while "Class" stays as it
    // is.
    if (keywords.count(name))
        name += '_';
    return name;
}

std::string methodSignature(const DispatchEntry& method)
{
    std::string text = method.name + "(self";
    // Once one parameter may be left out, every later one may be too:
    // arguments by keyword can skip any optional one.
    bool optionalSeen = false;
    for (const ParamDecl& param : method.params) {
        // Required parameters after an optional one also get "= ...". Required a, optional b,
        // required c gives "a: int, b: int = ..., c: int = ...".
        optionalSeen = optionalSeen || param.presence != ParamDecl::Presence::Required;
        text += ", " + pythonName(param.name) + ": " + parameterType(param);
        if (optionalSeen)
            text += param.presence == ParamDecl::Presence::Defaulted ? " = " + param.defaultValue.toString() : " = ...";
    }
    return text + ") -> " + resultType(method);
}

std::string propertyType(const DispatchEntry& property)
{
    return pythonType(property.resultType);
}

std::string parameterType(const ParamDecl& param)
{
    return pythonType(param.type);
}

const std::vector<TCodeConstants>& codeConstants()
{
    // Built on first call by the lambda and cached. Families without a symbol are skipped, and so
    // are rows without one.
    static const std::vector<TCodeConstants> constants = [] {
        std::vector<TCodeConstants> all;
        for (const TCodeFamily& family : codeFamilies()) {
            if (family.symbol.empty())
                continue;
            TCodeConstants named{family.symbol, family.title + ".", {}};
            std::string uses;
            for (const TCodeUse& use : family.usedBy)
                uses += (uses.empty() ? "" : ", ") + use.operation
                        + (use.parameter.empty() ? "" : " (" + use.parameter + ")");
            if (!uses.empty())
                named.doc += " Taken by " + uses + ".";
            if (!family.otherValues.empty())
                named.doc += " " + family.otherValues;
            for (const TCodeRow& row : family.rows)
                if (!row.symbol.empty())
                    named.members.emplace_back(row.symbol, std::stoi(row.code));
            all.push_back(std::move(named));
        }
        return all;
    }();
    return constants;
}

std::string typeStub()
{
    const TDispatchTable& table = TDispatchTable::instance();
    std::map<std::string, const DispatchEntry*> methods, getters;
    std::set<std::string> writable;
    for (const DispatchEntry& entry : table.entries()) {
        // Because a map is keyed by name, a name that occurs twice under one kind keeps its last
        // entry.
        if (entry.kind == InvokeMethod)
            methods[entry.name] = &entry;
        else if (entry.kind == InvokePropertyGet)
            getters[entry.name] = &entry;
        else
            writable.insert(entry.name);
    }

    std::ostringstream out;
    out << "# The orvreport package: the report engine from Python. Generated from the\n"
           "# engine's dispatch table and code tables when the module is built.\n"
           "import os\n"
           "from decimal import Decimal\n"
           "from enum import IntEnum\n"
           "from typing import Any, Callable, Optional, Union\n\n"
           "__version__: str\n"
           "EVENTS: tuple[str, ...]\n\n";
    for (const TCodeConstants& constants : codeConstants()) {
        // Each family becomes an IntEnum whose docstring is indented to the class body.
        out << "class " << constants.symbol << "(IntEnum):\n    \"\"\"" << quoted(constants.doc, "    ") << "\"\"\"\n";
        for (const auto& [name, value] : constants.members)
            out << "    " << name << " = " << value << "\n";
        out << "\n";
    }
    // The module's own classes and Engine members are fixed text; only the operations below come
    // from the table.
    out << 
           "class EngineError(RuntimeError):\n"
           "    status: int\n"
           "    message: str\n\n"
           "class Operation:\n"
           "    name: str\n"
           "    def __call__(self, *args: Any, **kwargs: Any) -> Any: ...\n\n"
           "class Engine:\n"
           "    def __init__(self, window: bool = False) -> None: ...\n"
           "    def __enter__(self) -> Engine: ...\n"
           "    def __exit__(self, *exc: Any) -> None: ...\n"
           "    def on(self, event: str, handler: Optional[Callable[..., Any]] = None) -> Any: ...\n"
           "    def off(self, event: str, handler: Optional[Callable[..., Any]] = None) -> bool: ...\n"
           "    def show(self, wait: bool = False) -> None: ...\n"
           "    def close(self) -> None: ...\n"
           "    def add_table(self, rows: Any, columns: Any = None, *, name: str = 'table', x: float = 0.5, "
           "y: float = 1.0, width: float = 7.5, bottom: float = 0.0, continue_y: float = 0.0, footer: Any = None, "
           "styles: Any = None) -> float: ...\n"
           "    @property\n"
           "    def closed(self) -> bool: ...\n"
           "    def pdf_bytes(self, start_page: int = 0, end_page: int = 0) -> bytes: ...\n"
           "    def save_pdf(self, path: Union[str, os.PathLike[str]], start_page: int = 0, end_page: int = 0) "
           "-> None: ...\n"
           "    def page_images(self, dpi: float = 96) -> list[bytes]: ...\n";
    // Docstrings follow each attribute and open each function's body.
    auto docstring = [&out](const DispatchEntry& entry, const char* indent) {
        out << indent << "\"\"\"" << quoted(operationDoc(entry), indent) << "\"\"\"\n";
    };
    for (const auto& [name, getter] : getters) {
        // A property that can also be set is written as a plain annotated attribute with its
        // docstring after it. A read-only one becomes a @property, whose docstring goes one level
        // deeper inside the function body.
        if (writable.count(name)) {
            out << "    " << name << ": " << propertyType(*getter) << "\n";
            docstring(*getter, "    ");
        } else {
            out << "    @property\n    def " << name << "(self) -> " << propertyType(*getter) << ":\n";
            docstring(*getter, "        ");
        }
    }
    for (const auto& [name, method] : methods) {
        // Methods follow the properties, in name order.
        out << "    def " << methodSignature(*method) << ":\n";
        docstring(*method, "        ");
    }
    return out.str();
}

} // namespace orv::python
