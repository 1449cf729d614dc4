/*
 * Checks the helpers that fill a TReportObject record for each kind of graphic object, the mapping
 * from interface barcode numbers to symbologies, addChart's numbering and limit, and how object
 * names survive when their page is copied and moved. Several tests pass arguments wider than the
 * record's fields and expect only the low byte or the low 16 bits to be kept. Inch positions go
 * through storedUnits, so they are stored as ten-thousandths of an inch, truncated.
 */
#include "document/BarcodeTypes.h"
#include "document/GraphicObjects.h"
#include "document/Report.h"

#include <gtest/gtest.h>

#include <set>

using namespace orv;

namespace {

// Most tests use this place. 0.7 and 1.5 inches become 6999 and 15000, because 0.7f widens to
// slightly under 0.7 and is then truncated. A height of 4 becomes 40000.
const TObjectPlace kPlace = TObjectPlace::fromInches(0.7f, 1.5f, 3, 4);

} // namespace

TEST(FillShape, CopiesEveryArgumentKeepingTheLowByte)
{
    TReportObject shape;
    // The arguments, in order, are fore colour, back colour, fill style, back style, border style,
    // border width and alpha, then curvature and shape style. 0x102 keeps 2, -1 keeps 255, 300
    // keeps 44 (300 − 256), and a curvature of 0x1FF keeps 255. The fore colour also sets the pen
    // colour, and the back colour also sets the fill colour.
    fillShape(shape, "box", kPlace, {0x112233, 0x0000FF, 0x102, -1, 3, 300, 128}, 0x1FF, 6);
    EXPECT_EQ(shape.ObjType, ObjType::Shape);
    EXPECT_EQ(shape.Name, "box");
    EXPECT_EQ(shape.HPos, 6999.0f);
    EXPECT_EQ(shape.VPos, 15000.0f);
    EXPECT_EQ(shape.Height, 40000.0f);
    EXPECT_EQ(shape.ForeColor, 0x112233u);
    EXPECT_EQ(shape.PenColor, 0x112233u);
    EXPECT_EQ(shape.BackColor, 0x0000FFu);
    EXPECT_EQ(shape.FillColor, 0x0000FFu);
    EXPECT_EQ(shape.FillStyle, 2);
    EXPECT_EQ(shape.BackStyle, 255);
    EXPECT_EQ(shape.BorderStyle, 3);
    EXPECT_EQ(shape.BorderWidth, 44);
    EXPECT_EQ(shape.AlphaLevel, 128);
    EXPECT_EQ(shape.Curvature, 255);
    EXPECT_EQ(shape.ShapeStyle, 6);
}

TEST(FillLine, PenStyleGoesIntoBothStyleFieldsAndThereIsNoBackColour)
{
    TReportObject line;
    // The arguments are pen colour, border width, pen style, fill colour and back style. A line
    // has no back colour, so BackColor stays 0.
    fillLine(line, "rule", kPlace, {0x00FF00, 3, 2, 0xABCDEF, 1});
    EXPECT_EQ(line.ObjType, ObjType::Line);
    EXPECT_EQ(line.PenColor, 0x00FF00u);
    EXPECT_EQ(line.BorderWidth, 3);
    EXPECT_EQ(line.FillStyle, 2);
    EXPECT_EQ(line.BorderStyle, 2);
    EXPECT_EQ(line.FillColor, 0xABCDEFu);
    EXPECT_EQ(line.BackColor, 0u);
    EXPECT_EQ(line.BackStyle, 1);
}

TEST(FillArcFigure, AnArcIsNeverFilledWhileChordsAndPiesKeepTheirStyles)
{
    // The style's fill style 0 and back style 1 reach the chord and the pie unchanged. The arc
    // instead gets fill style 1 and back style 0, whatever this style says.
    const TFigureStyle style{1, 2, 0, 1, 3, 4, 200};
    TReportObject arc, chord, pie;
    fillArcFigure(arc, ObjType::Arc, "a", kPlace, 30, -90, style);
    fillArcFigure(chord, ObjType::Chord, "c", kPlace, 30, -90, style);
    fillArcFigure(pie, ObjType::Pie, "p", kPlace, 30, -90, style);

    EXPECT_EQ(arc.FillStyle, 1);
    EXPECT_EQ(arc.BackStyle, 0);
    for (const TReportObject* kept : {&chord, &pie}) {
        EXPECT_EQ(kept->FillStyle, 0);
        EXPECT_EQ(kept->BackStyle, 1);
    }
    EXPECT_EQ(chord.ObjType, ObjType::Chord);
    EXPECT_EQ(pie.StartAngle, 30.0f);
    EXPECT_EQ(pie.SweepAngle, -90.0f);
    EXPECT_EQ(pie.BackColor, 2u);
    EXPECT_EQ(pie.AlphaLevel, 200);

    TReportObject other;
    // A Shape type is refused with invalid_argument, and the record is not filled.
    EXPECT_THROW(fillArcFigure(other, ObjType::Shape, "s", kPlace, 0, 0, style), std::invalid_argument);
}

TEST(FillGrid, CurrencyPositionsAreExactAndCellCountsKeepTheLowSixteenBits)
{
    TReportObject grid;
    // Currency positions skip the inch conversion, so 7000 stays 7000 and -1 stays exactly -1. A
    // column count of 70000 keeps its low 16 bits: 70000 − 65536 = 4464.
    fillGrid(grid, "g", TObjectPlace::fromCurrency(Currency{7000}, Currency{-1}, {}, {}), {70000, 3, 9, 2, 7, 8, 1});
    EXPECT_EQ(grid.ObjType, ObjType::Grid);
    EXPECT_EQ(grid.VPos, -1.0f);
    EXPECT_EQ(grid.Columns, 4464);
    EXPECT_EQ(grid.Rows, 3);
    EXPECT_EQ(grid.ForeColor, 9u);
    EXPECT_EQ(grid.BorderWidth, 2);
    EXPECT_EQ(grid.BackColor, 7u);
    EXPECT_EQ(grid.BorderStyle, 8);
    EXPECT_EQ(grid.FillStyle, 1);
}

TEST(BarcodeTypes, InterfaceNumbersMapOntoDistinctSymbologiesAndOthersOntoPostNet)
{
    std::set<TBarcodeType> seen;
    // Each number from 0 up to, but not including, kBarcodeTypeCount must give a different
    // symbology; the set's size proves it. Numbers outside that range, tried at 23, 99 and -1,
    // fall back to PostNet.
    for (int32_t n = 0; n < kBarcodeTypeCount; ++n)
        seen.insert(barcodeTypeOf(n));
    EXPECT_EQ(seen.size(), static_cast<size_t>(kBarcodeTypeCount));
    for (int32_t outside : {23, 99, -1})
        EXPECT_EQ(barcodeTypeOf(outside), TBarcodeType::PostNet) << outside;

    EXPECT_EQ(barcodeTypeName(barcodeTypeOf(3)), "Codebar");
    EXPECT_EQ(barcodeTypeName(barcodeTypeOf(4)), "2_5_interleaved");
    EXPECT_EQ(barcodeTypeName(barcodeTypeOf(22)), "UPC Supp5");
    // The value one past the last symbology has no name, so barcodeTypeName returns an empty
    // string.
    EXPECT_TRUE(barcodeTypeName(static_cast<TBarcodeType>(kBarcodeTypeCount)).empty());
}

TEST(AddChart, NumbersChartsOnTheirPageWithOneSeriesOfTheChartType)
{
    TReport report;
    TPageObject& page = report.drawPage();
    // One object already sits on the page, so the two placeholders land at indexes 1 and 2. Chart
    // numbers count charts only, so they still start at 1.
    page.Objects.emplace_back();
    EXPECT_EQ(addChart(report, "sales", 1, kPlace), 1);
    // Chart type 0x105 keeps its low byte, 5, for the placeholder, the chart and its single
    // series.
    EXPECT_EQ(addChart(report, "costs", 0x105, kPlace), 2);

    ASSERT_EQ(page.Objects.size(), 3u);
    const TReportObject& placeholder = page.Objects[2];
    EXPECT_EQ(placeholder.ObjType, ObjType::Chart);
    EXPECT_EQ(placeholder.Name, "costs");
    EXPECT_EQ(placeholder.ChartType, 5);
    EXPECT_EQ(placeholder.ChartIndex, 2);

    ASSERT_EQ(page.Charts.size(), 2u);
    EXPECT_EQ(page.Charts[1].ChartType, 5);
    ASSERT_EQ(page.Charts[1].Series.size(), 1u);
    EXPECT_EQ(page.Charts[1].Series[0].SeriesType, 5);
    EXPECT_EQ(page.Charts[1].Title.FontName, "Arial");
    EXPECT_EQ(page.Charts[1].Legend.Position, 3);
}

TEST(AddChart, RefusesAChartItsPlaceholderCouldNotNumber)
{
    TReport report;
    const TPageObject& page = report.drawPage();
    // Charts numbered 1 through 255 are accepted. The 256th throws length_error and adds neither a
    // chart nor a placeholder, so both lists stay at 255.
    for (int n = 1; n <= 255; ++n)
        ASSERT_EQ(addChart(report, "c", 0, kPlace), n);
    EXPECT_EQ(page.Objects.back().ChartIndex, 255);
    EXPECT_THROW(addChart(report, "too many", 0, kPlace), std::length_error);
    EXPECT_EQ(page.Charts.size(), 255u);
    EXPECT_EQ(page.Objects.size(), 255u);
}

TEST(ObjectNames, NamesOfEveryLengthSurviveCopiesAndMovesOfTheirPage)
{
    // Up to 15 bytes a name sits in the record, longer ones on the heap.
    const std::vector<std::string> names = {"", "t", std::string(15, 'a'), std::string(16, 'b'),
                                            "a name of forty bytes, with a caf\xC3\xA9 ....."};
    // Each name is stored in a shape pushed onto one page, so later steps move and copy all five
    // lengths together.
    TPageObject page;
    for (const std::string& name : names) {
        TReportObject shape;
        fillShape(shape, name, kPlace, {0, 0, 1, 0, 0, 0, 255}, 0, 0);
        page.Objects.push_back(shape);
    }
    page.Objects.shrink_to_fit(); // moves every record
    TPageObject copy = page;
    copy.Objects[3].Name = copy.Objects[4].Name; // a long name over a long one
    page = std::move(copy);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(page.Objects[i].Name, i == 3 ? names[4] : names[i]) << i;
    // The copy replaced slot 3's name before being moved back, so the old 16-byte name must be
    // gone.
    EXPECT_FALSE(page.Objects[3].Name == std::string(16, 'b'));
}
