// docs/reference.md as the generator writes it: every operation of the
// dispatch table, every barcode type and every chart type, and the check
// that tells where a committed reference went stale.

#include "ReferenceMarkdown.h"
#include "TextDifference.h"

#include "document/BarcodeTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace orv;

namespace {

// Built from the live dispatch table and barcode families, so the tests check whatever these
// currently hold.
std::string generatedReference()
{
    return reference::referenceMarkdown(TDispatchTable::instance().entries(), codeFamilies());
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Searching again from one past each hit counts overlapping occurrences too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The table rows of the section under `heading`, as "| code | meaning |"
// lines below the table's header.
std::vector<std::string> sectionRows(const std::string& text, const std::string& heading)
{
    // Starts at the heading line itself, which the first getline below discards. An absent heading
    // makes npos + 1 wrap to 0, so the whole text is read.
    std::istringstream lines(text.substr(text.find("\n### " + heading + "\n") + 1));
    std::vector<std::string> rows;
    std::string line;
    std::getline(lines, line);
    // Stops at the next "### " heading and keeps table lines except the header row.
    while (std::getline(lines, line) && line.rfind("### ", 0) != 0)
        if (line.rfind("| ", 0) == 0 && line.rfind("| Code |", 0) != 0)
            rows.push_back(line);
    return rows;
}

bool hasRow(const std::vector<std::string>& rows, int code, const std::string& meaningPart)
{
    // A row matches when its first cell is the code and the meaning appears anywhere in it.
    const std::string start = "| " + std::to_string(code) + " | ";
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
        return row.rfind(start, 0) == 0 && row.find(meaningPart) != std::string::npos;
    });
}

} // namespace

TEST(Reference, ShowsEveryOperationOnceWithItsKindAndDispatchId)
{
    const std::string text = generatedReference();
    std::set<std::string> names;
    for (const DispatchEntry& entry : TDispatchTable::instance().entries()) {
        // Only the first entry of each name is checked.
        if (!names.insert(entry.name).second)
            continue; // a property's read and write share one section
        const std::string heading = "\n#### " + entry.name + "\n\n";
        // Exactly one heading per name, so a property's two entries must not make a second
        // section.
        ASSERT_EQ(occurrences(text, heading), 1u) << entry.name;
        const size_t start = text.find(heading) + heading.size();
        // The summary is the first line after the heading's blank line. It must open with the kind
        // and contain ", id N: " followed by a backtick.
        const std::string summary = text.substr(start, text.find('\n', start) - start);
        EXPECT_EQ(summary.rfind(entry.kind == InvokeMethod ? "Method, " : "Property, ", 0), 0u) << summary;
        EXPECT_NE(summary.find(", id " + std::to_string(entry.dispId) + ": `"), std::string::npos) << summary;
    }
}

TEST(Reference, ListsEveryBarcodeTypeAndChartType)
{
    const std::string text = generatedReference();
    const std::vector<std::string> barcodes = sectionRows(text, "Barcode types");
    // The row count is the plain barcode types plus the matrix types.
    EXPECT_EQ(barcodes.size(), static_cast<size_t>(kBarcodeTypeCount + kMatrixTypeCount));
    for (int type = 0; type < kFirstMatrixType + kMatrixTypeCount; ++type) {
        // Codes from kBarcodeTypeCount up to kFirstMatrixType are skipped, having no row.
        if (type < kBarcodeTypeCount || type >= kFirstMatrixType) {
            EXPECT_TRUE(hasRow(barcodes, type, std::string(barcodeTypeName(barcodeTypeOf(type))))) << type;
        }
    }

    const std::vector<std::string> charts = sectionRows(text, "Chart and series types");
    // Codes 5 to 7 all expect "pie" in their meaning.
    for (const auto& [type, kind] : {std::pair{0, "line"}, {1, "vertical bars"}, {2, "horizontal bars"},
                                     {3, "area"}, {4, "points"}, {5, "pie"}, {6, "pie"}, {7, "pie"}})
        EXPECT_TRUE(hasRow(charts, type, kind)) << type;
}

TEST(ReferenceCheck, NamesTheFirstDifferingLine)
{
    // Identical texts give no difference.
    EXPECT_FALSE(reference::firstDifference("a\nb\n", "a\nb\n"));

    const std::optional<std::string> changed = reference::firstDifference("a\nb\nc\n", "a\nb\nx\n");
    ASSERT_TRUE(changed);
    EXPECT_NE(changed->find("line 3"), std::string::npos) << *changed;
    EXPECT_NE(changed->find("expected: c"), std::string::npos) << *changed;
    EXPECT_NE(changed->find("found:    x"), std::string::npos) << *changed;

    // When the found text ends early, the report names the missing line and "(end of file)".
    const std::optional<std::string> shorter = reference::firstDifference("a\nb\n", "a\n");
    ASSERT_TRUE(shorter);
    EXPECT_NE(shorter->find("line 2"), std::string::npos) << *shorter;
    EXPECT_NE(shorter->find("found:    (end of file)"), std::string::npos) << *shorter;
}
