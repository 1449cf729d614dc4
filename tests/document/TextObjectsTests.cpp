/*
 * Exercises the font tables and the text layout that adding text and report fields performs on a
 * TReport. Each test builds arguments (textAt fills in Arial 12 for a given box), calls addText,
 * addReportField, internFont or measureTextHeight, and then reads the last object on the draw page
 * or the report's Fonts and PdfFonts tables. Positions and sizes come back in stored units of
 * 10000 per inch, so 1 inch reads as 10000 and a 5 inch width as 50000. Laid-out text is checked
 * by splitting the stored Text at its LineEnds and measuring each piece with the screen font at 96
 * pixels per inch.
 */
#include "document/FontTables.h"
#include "document/Report.h"
#include "document/TextLayout.h"
#include "document/TextObjects.h"
#include "platform/FontServices.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Pixels per inch handed to every layout call; widths measured with QFontMetricsF are compared
// against inches times this value.
constexpr double kPpi = 96;

// Name, font and style stay fixed so each test changes only what it studies; the subtype is a
// single space, which the extended-layout test contrasts with 'L' and '+'.
TTextArguments textAt(float hPos, float vPos, float width, float height, std::string text)
{
    TTextArguments args;
    args.name = "t";
    args.text = std::move(text);
    args.hPos = hPos;
    args.vPos = vPos;
    args.width = width;
    args.height = height;
    args.fontName = "Arial";
    args.fontSize = 12;
    args.fontStyle = "";
    args.subType = " ";
    return args;
}

// The object each add call has just stored is the last one on the draw page.
const TReportObject& lastObject(TReport& report)
{
    return report.drawPage().Objects.back();
}

// Splits stored text at its LineEnds into the laid-out lines.
std::vector<QString> laidOutLines(const TReportObject& object)
{
    // Works in UTF-32 code points so positions count characters, not UTF-8 bytes. Every line but
    // the last ends one before its LineEnds value and the next starts there; the last runs to the
    // end of the text. With LineEnds {10, 20} and 20 characters the lines are [0, 9) and [9, 20).
    // An empty LineEnds gives no lines.
    const std::u32string text = QString::fromStdString(object.Text).toStdU32String();
    std::vector<QString> lines;
    size_t start = 0;
    for (size_t i = 0; i < object.LineEnds.size(); ++i) {
        size_t end = i + 1 < object.LineEnds.size() ? object.LineEnds[i] - 1 : text.size();
        lines.push_back(QString::fromStdU32String(text.substr(start, end - start)));
        start = end;
    }
    return lines;
}

// Long enough to wrap several times in a 2.5 inch box, with spaces for word breaks to fall on.
const std::string kParagraph =
    "Reports are built page by page: every adding operation records one object, and the text is "
    "laid out into lines at once so that every renderer draws the same line breaks.";

} // namespace

// Same name, size and style return the existing index, but the name is matched case-sensitively,
// so 'arial' is a new entry. An unknown name is stored as Arial, so the next lookup by that
// unknown name finds no match and adds another entry (3, then 4).
TEST(FontTable, InternsByExactNameSizeAndStyle)
{
    TReport report;
    EXPECT_EQ(internFont(report, "Arial", 12, "B"), 0);
    EXPECT_EQ(internFont(report, "Arial", 12, "B"), 0);
    EXPECT_EQ(internFont(report, "arial", 12, "B"), 1);
    EXPECT_EQ(internFont(report, "Arial", 10, "B"), 2);
    EXPECT_EQ(internFont(report, "NoSuchFont", 12, ""), 3);
    EXPECT_EQ(internFont(report, "NoSuchFont", 12, ""), 4);
    EXPECT_EQ(report.Fonts[3].Name, "Arial");

    const TReportFont& bold = report.Fonts[0];
    EXPECT_EQ(bold.GdiPlusStyle, kStyleBold);
    // Metrics are in font design units; scaled values keep four decimals, so CellAscent 1854 is
    // stored as 18540000 and 0.15088 inch rounds to 1509.
    EXPECT_EQ(bold.EmHeight, 2048);
    EXPECT_EQ(bold.CellAscent.scaled, 1854 * 10000);
    EXPECT_EQ(bold.LineSpacingUnits, 2355);
    EXPECT_EQ(bold.AscentInches.scaled, 1509); // 12 / 72 * 1854 / 2048 = 0.15088
    EXPECT_EQ(bold.LineSpacingInches.scaled, 1917); // 12 / 72 * 2355 / 2048 = 0.19165
}

TEST(FontTable, PdfKeysNameTheStyle)
{
    // Bold and Italic are appended in that order whatever order the letters come in; underline
    // adds nothing, and with neither bold nor italic the key is the bare name.
    EXPECT_EQ(pdfFontKey("Arial", "BIU"), "Arial,BoldItalic");
    EXPECT_EQ(pdfFontKey("Arial", "IB"), "Arial,BoldItalic");
    EXPECT_EQ(pdfFontKey("Times New Roman", "B-"), "Times New Roman,Bold");
    EXPECT_EQ(pdfFontKey("Courier New", "U"), "Courier New");
    // Per this expectation '-' sets strike-out and the unknown 'x' is ignored.
    EXPECT_EQ(fontStyleValue("x-IU"), kStyleItalic | kStyleUnderline | kStyleStrikeOut);

    TReport report;
    EXPECT_EQ(internPdfFont(report, "Arial", "I"), 0);
    // Italic with and without underline give one PDF key and so share one entry.
    EXPECT_EQ(internPdfFont(report, "Arial", "IU"), 0);
    EXPECT_EQ(internPdfFont(report, "Arial", ""), 1);
    EXPECT_EQ(findPdfFont(report, "Arial,Italic"), 0);
    // Key lookup is case-sensitive and reports a miss as -1.
    EXPECT_EQ(findPdfFont(report, "arial"), -1);
    // Indexes out of range on either side give empty defaults instead of failing.
    EXPECT_EQ(entryFontName(report, 7), "");
    EXPECT_EQ(entryGdiPlusStyle(report, -1), 0);
}

TEST(AddText, StoresTheBaseLineAndTheAutomaticWidth)
{
    TReport report;
    // A width of 0 asks for the automatic width, which the test expects as 75000 units, 7.5
    // inches.
    addText(report, textAt(1, 1, 0, 1, "Hello"), kPpi);
    const TReportObject& object = lastObject(report);
    EXPECT_EQ(object.ObjType, ObjType::Text);
    EXPECT_EQ(object.Width, 75000.0f);
    const float ascent = 12.0f / 72 * 1854.0f / 2048;
    // VPos is stored as the given top less the font ascent: 1 - 0.150879 = 0.849121 inch, 8491
    // units.
    EXPECT_EQ(object.VPos, storedUnits(1.0f - ascent));
    EXPECT_EQ(object.VPos, 8491.0f);
    EXPECT_FLOAT_EQ(object.LineHeight, 0.1917f); // rounded by the layout
    EXPECT_EQ(object.LineCount, 1);
    // One line, ending after the fifth character of "Hello".
    EXPECT_EQ(object.LineEnds, std::vector<int32_t>{5});
    EXPECT_EQ(report.PdfFonts.size(), 1u);
}

TEST(AddText, ResolvesFontsFromArgumentsAndCurrentSettings)
{
    TReport report;
    report.DefaultFontName = "Courier New";
    report.DefaultFontSize = 9;
    report.DefaultFontStyle = "bi";
    TTextArguments args = textAt(1, 1, 5, 1, "x");
    // Unset name and style and a size of 0 fall back to the report's defaults; the style is stored
    // upper-cased, "bi" becoming "BI".
    args.fontName.reset();
    args.fontStyle.reset();
    args.fontSize = 0;
    addText(report, args, kPpi);
    EXPECT_EQ(report.Fonts[0].Name, "Courier New");
    EXPECT_EQ(report.Fonts[0].Size, 9);
    EXPECT_EQ(report.Fonts[0].Style, "BI");

    args.fontName = "NoSuchFont";
    args.fontStyle = "b";
    addText(report, args, kPpi);
    // Unlike two internFont calls with an unknown name, two adds here leave one new entry, stored
    // as Arial, and the PDF key is built from the substituted name.
    addText(report, args, kPpi);
    EXPECT_EQ(report.Fonts.size(), 2u);
    EXPECT_EQ(report.Fonts[1].Name, "Arial");
    EXPECT_EQ(report.PdfFonts.back().Name, "Arial,Bold");
}

TEST(AddText, WrapsIntoLinesThatFitTheWidth)
{
    TReport report;
    addText(report, textAt(1, 1, 2.5f, 5, kParagraph), kPpi);
    const TReportObject& object = lastObject(report);
    // LineEnds holds one value per line, strictly increasing, the last equal to the text length.
    ASSERT_GE(object.LineCount, 3);
    ASSERT_EQ(object.LineEnds.size(), static_cast<size_t>(object.LineCount));
    EXPECT_EQ(object.LineEnds.back(), static_cast<int16_t>(kParagraph.size()));
    for (size_t i = 1; i < object.LineEnds.size(); ++i)
        EXPECT_LT(object.LineEnds[i - 1], object.LineEnds[i]);

    const QFontMetricsF metrics(screenFont("Arial", 12, 0));
    QString joined;
    for (const QString& line : laidOutLines(object)) {
        // Lines are trimmed before measuring because a line may end in the space it broke at.
        EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), 2.5 * kPpi) << line.toStdString();
        // Word breaks: no line starts inside a word.
        if (!joined.isEmpty()) {
            EXPECT_TRUE(joined.endsWith(' ')) << line.toStdString();
        }
        joined += line;
    }
    // Joining the lines gives back the paragraph exactly, so the layout neither drops nor adds
    // characters.
    EXPECT_EQ(joined.toStdString(), kParagraph);
}

TEST(AddText, CharacterTrimmingBreaksAnywhereAndHeightLimitsLines)
{
    TReport report;
    TTextArguments args = textAt(1, 1, 2.5f, 5, kParagraph);
    // A trimming style of 1 breaks between any two characters instead of at spaces.
    args.trimmingStyle = 1;
    addText(report, args, kPpi);
    const TReportObject& anywhere = lastObject(report);
    const QFontMetricsF metrics(screenFont("Arial", 12, 0));
    const auto lines = laidOutLines(anywhere);
    // Lines are filled to the last character, so each but the last is nearly full.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_GT(metrics.horizontalAdvance(lines[i] + QString::fromStdString(kParagraph).mid(0, 1)), 2.5 * kPpi - 1);

    // A box two lines high keeps two lines.
    addText(report, textAt(1, 1, 2.5f, 0.4f, kParagraph), kPpi);
    // 0.4 inch over a line height of 0.1917 inch fits 2.09 lines, so two are kept.
    EXPECT_EQ(lastObject(report).LineCount, 2);
}

TEST(AddText, ZeroHeightKeepsTheFirstLineOnly)
{
    TReport report;
    addText(report, textAt(1, 1, 2.5f, 5, kParagraph), kPpi);
    const int16_t firstEnd = lastObject(report).LineEnds.front();
    // With no height the stored text is cut to the same first line a tall box gives, and no
    // LineEnds are kept.
    addText(report, textAt(1, 1, 2.5f, 0, kParagraph), kPpi);
    const TReportObject& single = lastObject(report);
    EXPECT_EQ(single.LineCount, 1);
    EXPECT_TRUE(single.LineEnds.empty());
    EXPECT_EQ(single.Text, kParagraph.substr(0, firstEnd - 1));
}

TEST(AddText, ExtendedLayoutWidensTheBoxAndKeepsOwnBreaks)
{
    TReport report;
    TTextArguments args = textAt(1, 1, 3, 2, "one\r\ntwo\nthree\rfour");
    // 'L' is stored as '+' with text mode 5; the text's own CR LF, LF and CR breaks each end a
    // line, giving four lines and no LineEnds.
    args.subType = "L";
    addText(report, args, kPpi);
    const TReportObject& own = lastObject(report);
    EXPECT_EQ(own.SubType, '+');
    EXPECT_EQ(own.TextMode, 5);
    EXPECT_EQ(own.LineCount, 4);
    EXPECT_TRUE(own.LineEnds.empty());
    // The box grows by 2083.3333 units beyond the 3 inch width.
    EXPECT_FLOAT_EQ(own.Width, 30000 + 2083.3333f);

    args.subType = "+";
    args.alignment = 1;
    // Right-aligned, the leading spaces are dropped and the box widens to the left by the same
    // 2083.3333 units, so HPos is 10000 less that amount.
    args.text = "  right";
    addText(report, args, kPpi);
    const TReportObject& right = lastObject(report);
    EXPECT_EQ(right.Text, "right");
    EXPECT_FLOAT_EQ(right.HPos, 10000 - 2083.3333f);
    EXPECT_FLOAT_EQ(right.Width, 30000 + 2083.3333f);
    EXPECT_EQ(right.LineCount, 1);

    // Lower than one and a half lines: one line, cut to what fits.
    args.alignment = 0;
    args.height = 0.2f;
    args.width = 1;
    args.text = kParagraph;
    addText(report, args, kPpi);
    EXPECT_EQ(lastObject(report).LineCount, 1);
    EXPECT_LT(lastObject(report).Text.size(), kParagraph.size());

    // Given as 'L', the same low box keeps no lines and the whole text, unlike '+' just above.
    args.subType = "L";
    addText(report, args, kPpi);
    EXPECT_EQ(lastObject(report).LineCount, 0);
    EXPECT_EQ(lastObject(report).Text, kParagraph);

    // An unknown subtype is stored as 0.
    args.subType = "x";
    addText(report, args, kPpi);
    EXPECT_EQ(lastObject(report).SubType, 0);
}

TEST(AddText, CodesAreStoredByTheirRules)
{
    TReport report;
    TTextArguments args = textAt(1, 1, 3, 1, "x");
    // Out-of-range line spacing, alpha level and back style are stored as 0, while the trimming
    // style and rotation angle are kept as given.
    args.lineSpacing = 3;
    args.alphaLevel = 300;
    args.backStyle = 2;
    args.trimmingStyle = 9;
    args.rotationAngle = 450;
    addText(report, args, kPpi);
    const TReportObject& object = lastObject(report);
    EXPECT_EQ(object.LineSpacing, 0);
    EXPECT_EQ(object.AlphaLevel, 0);
    EXPECT_EQ(object.BackStyle, 0);
    EXPECT_EQ(object.TrimmingStyle, 9);
    EXPECT_EQ(object.RotationAngle, 450);
    EXPECT_EQ(object.LineCount, 1);

    // Empty text lays out to zero lines.
    args.text = "";
    addText(report, args, kPpi);
    EXPECT_EQ(lastObject(report).LineCount, 0);
}

// A right-aligned field at hPos 5 with no width keeps its right edge at 5 inches: HPos 0 and Width
// 50000. The unknown font is substituted for metrics, so VPos matches Arial 12 text at 1 inch
// (8491), yet the PDF entry keeps the name given.
TEST(AddReportField, KeepsTheGivenFontNameAndRightEdge)
{
    TReport report;
    TFieldArguments args;
    args.expression = "_PAGENO";
    args.hPos = 5;
    args.vPos = 1;
    args.alignment = 1;
    args.fontName = "NoSuchFont";
    args.fontSize = 12;
    args.backStyle = 7;
    args.dataType = "n";
    args.subType = "F";
    addReportField(report, args);
    addReportField(report, args);
    const TReportObject& field = lastObject(report);
    EXPECT_EQ(field.ObjType, ObjType::Field);
    EXPECT_EQ(field.HPos, 0.0f);
    EXPECT_EQ(field.Width, 50000.0f);
    // Back style 7 becomes 1 and data type 'n' is stored as 0; unset data type and subtype become
    // spaces.
    EXPECT_EQ(field.BackStyle, 1);
    EXPECT_EQ(field.DataType, 0);
    EXPECT_EQ(field.SubType, 'F');
    EXPECT_EQ(field.LineCount, 0);
    EXPECT_TRUE(field.LineEnds.empty());
    EXPECT_EQ(field.VPos, 8491.0f);
    EXPECT_EQ(report.Fonts.size(), 2u); // an entry on every call: the key is the name given
    EXPECT_EQ(report.Fonts[1].Name, "Arial");
    EXPECT_EQ(report.PdfFonts.size(), 1u);
    EXPECT_EQ(report.PdfFonts[0].Name, "NoSuchFont");

    args.dataType.reset();
    args.subType.reset();
    addReportField(report, args);
    EXPECT_EQ(lastObject(report).DataType, ' ');
    EXPECT_EQ(lastObject(report).SubType, ' ');
}

// Heights come in whole multiples of one line: the paragraph wraps to at least four lines at 2,
// flag 0x20 keeps it to one line, flag 0x800 follows the text's own breaks for three lines, and
// empty text measures 0.
TEST(TextHeight, CountsWrappedLinesOfTheCurrentFont)
{
    TReport report;
    const int32_t one = measureTextHeight(report, 6, "Hello", 0, kPpi);
    EXPECT_GT(one, 12);
    EXPECT_LT(one, 25);
    const int32_t wrapped = measureTextHeight(report, 2, kParagraph, 0, kPpi);
    EXPECT_EQ(wrapped % one, 0);
    EXPECT_GE(wrapped / one, 4);
    EXPECT_EQ(measureTextHeight(report, 2, kParagraph, 0x20, kPpi), one);
    EXPECT_EQ(measureTextHeight(report, 2, "a\r\nb\nc", 0x800, kPpi), 3 * one);
    EXPECT_EQ(measureTextHeight(report, 2, "", 0, kPpi), 0);
}
