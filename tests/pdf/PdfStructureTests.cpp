// The structure tree of tagged documents, read back with qpdf, pikepdf and
// poppler.
#include "pdf/PdfDoc.h"
#include "pdf/PdfDrawing.h"
#include "pdf/PdfStructure.h"

#include "PdfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace orv;
using pdftest::runTool;
using pdftest::TScratchDir;

namespace {

constexpr int kLines = 60;

// Pages of 60 lines, each line a paragraph of its own, and a figure with
// alternative text on the first page.
std::string taggedLines(int pages, bool encrypted)
{
    TPdfDoc doc;
    doc.Settings = pdftest::fixedSettings();
    doc.Settings.Accessibility = 1;
    doc.Settings.Language = "en-US";
    doc.Settings.Encrypted = encrypted;
    doc.Settings.UserPassword = "u";
    doc.startDocument();
    TPdfContentRole paragraph;
    paragraph.role = "P";
    for (int page = 0; page < pages; ++page) {
        doc.addPage();
        TPdfCanvas& canvas = doc.canvas();
        for (int line = 0; line < kLines; ++line) {
            doc.structure()->begin(canvas, paragraph);
            drawPdfText(canvas, 72, 750 - line * 11.5f, 0, "Line " + std::to_string(line), "Arial", 10, 0, 255);
            doc.structure()->end(canvas);
        }
    }
    TPdfContentRole chart;
    chart.role = "Figure";
    chart.altText = "Sales by region";
    doc.structure()->begin(doc.canvas(), chart);
    doc.structure()->end(doc.canvas());
    return doc.save();
}

// Reads every element in reading order with pikepdf: each P must be the
// element its page's parent tree names for its MCID. Prints the count of
// elements found so and the bytes of the object streams holding them.
const char* const kReadBack = R"(
import pikepdf, sys
pdf = pikepdf.open(sys.argv[1])
tree = pdf.Root.StructTreeRoot
nums = tree.ParentTree.Nums
parents = {int(nums[i]): nums[i + 1] for i in range(0, len(nums), 2)}
found = 0
for element in tree.K.K:
    if element.S == "/P" and parents[int(element.Pg.StructParents)][int(element.K)].objgen == element.objgen:
        found += 1
packed = sum(len(o.read_raw_bytes()) for o in pdf.objects
             if isinstance(o, pikepdf.Stream) and o.get("/Type") == "/ObjStm")
print(found, packed)
)";

} // namespace

// A tagged document has an element for nearly every object of every page:
// packed as rows of like elements, each costs a byte or two where as plain
// dictionaries it cost nine. An encrypted file, whose strings are encrypted
// object by object, keeps elements of their own.
TEST(PdfStructure, ElementsCostAFewBytesEachAndReadBackFromTheirMarkedContent)
{
    constexpr int kPages = 50;
    TScratchDir scratch;
    const QString file = scratch.write("tagged.pdf", taggedLines(kPages, false));
    EXPECT_EQ(runTool("qpdf", {"--check", file}).exitCode, 0);
    EXPECT_EQ(runTool("/usr/bin/python3", {QString(ORV_SOURCE_DIR) + "/tests/pdfexport/pdfua_check.py", file})
                  .exitCode,
              0);
    const pdftest::ToolResult read = runTool("/usr/bin/python3", {"-c", kReadBack, file});
    int found = 0;
    long packed = 0;
    ASSERT_EQ(std::sscanf(read.out.c_str(), "%d %ld", &found, &packed), 2) << read.out << read.err;
    EXPECT_EQ(found, kPages * kLines);
    EXPECT_LT(packed, 3L * kPages * kLines) << "bytes of object streams for " << found << " elements";

    const QString locked = scratch.write("locked.pdf", taggedLines(2, true));
    EXPECT_EQ(runTool("qpdf", {"--password=u", "--check", locked}).exitCode, 0);
    const std::string json = runTool("qpdf", {"--password=u", "--json", locked}).out;
    EXPECT_NE(json.find("\"/Alt\": \"u:Sales by region\""), std::string::npos);
    const std::string structure = runTool("pdfinfo", {"-upw", "u", "-struct-text", locked}).out;
    EXPECT_NE(structure.find("\"Line 59\""), std::string::npos) << structure;
}
