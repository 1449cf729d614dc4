// The code families name the operations that take them; a renamed operation
// or parameter in Operations.def must not leave the reference pointing at
// nothing.

#include "control/CodeTables.h"

#include <orvreport/Dispatch.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace orv;

// Each use must match a dispatch entry of the same name. If the use names no parameter, the entry
// must be a property of any kind rather than a method. If it names one, the entry must be a method
// that declares a parameter of that name.
TEST(CodeTables, EveryUseNamesAnOperationAndItsParameter)
{
    const std::vector<DispatchEntry>& entries = TDispatchTable::instance().entries();
    for (const TCodeFamily& family : codeFamilies()) {
        // Every family must name at least one operation that takes it.
        ASSERT_FALSE(family.usedBy.empty()) << family.title;
        for (const TCodeUse& use : family.usedBy) {
            const bool found = std::any_of(entries.begin(), entries.end(), [&](const DispatchEntry& entry) {
                if (entry.name != use.operation)
                    return false;
                if (use.parameter.empty())
                    return entry.kind != InvokeMethod;
                return entry.kind == InvokeMethod
                    && std::any_of(entry.params.begin(), entry.params.end(),
                                   [&](const ParamDecl& param) { return param.name == use.parameter; });
            });
            EXPECT_TRUE(found) << family.title << ": " << use.operation << " " << use.parameter;
        }
    }
}

// Family titles must be unique across all families. Within each family the rows must not be empty,
// their codes must be distinct, and every code must carry a meaning.
TEST(CodeTables, EveryFamilyListsDistinctCodesWithMeanings)
{
    std::set<std::string> titles;
    for (const TCodeFamily& family : codeFamilies()) {
        EXPECT_TRUE(titles.insert(family.title).second) << family.title;
        ASSERT_FALSE(family.rows.empty()) << family.title;
        std::set<std::string> codes;
        for (const TCodeRow& row : family.rows) {
            EXPECT_TRUE(codes.insert(row.code).second) << family.title << ": code " << row.code;
            EXPECT_FALSE(row.meaning.empty()) << family.title << ": code " << row.code;
        }
    }
}
