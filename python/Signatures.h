#pragma once

// Python descriptions of the dispatch table's operations: the signatures and
// docstrings of the type stub and of each operation object.

#include <orvreport/Dispatch.h>

#include <string>
#include <utility>
#include <vector>

namespace orv::python {

// A parameter's name as a Python identifier: characters a name cannot hold
// become "_", and a Python keyword gets a trailing "_". Keyword arguments
// take this name as well as the declared one.
std::string pythonName(const std::string& declared);

// "AddText(self, cName: Any, ..., nFontSize: int = ...) -> None"
std::string methodSignature(const DispatchEntry& method);

// An operation's docstring: the description of its row, then its family
// and dispatch id.
std::string operationDoc(const DispatchEntry& entry);

// The Python type of a property's value, of a parameter, and of a method's
// result (a tuple when it writes arguments back).
std::string propertyType(const DispatchEntry& property);
std::string parameterType(const ParamDecl& param);
std::string resultType(const DispatchEntry& method);

// A family of codes with names, as the package's IntEnum classes give it:
// orvreport.Align.RIGHT == 1.
struct TCodeConstants {
    std::string symbol;
    std::string doc;
    std::vector<std::pair<std::string, int32_t>> members;
};

// The code families that name their codes, each code that is one number.
const std::vector<TCodeConstants>& codeConstants();

// The whole orvreport.pyi: the module's classes and every operation of the
// table, properties as attributes and methods with their parameters, each
// with its docstring.
std::string typeStub();

} // namespace orv::python
