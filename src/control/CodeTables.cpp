/*
 * Builds the reference tables of the codes that the engine's functions and properties accept, as a
 * list of TCodeFamily records. Each record holds a title, the names and parameters that take the
 * codes, and rows of a code, a meaning and an optional constant name. It ends with a note on other
 * values and, where rows carry constant names, one more short name such as "Paper". Some families
 * are read from the engine's own tables and from the functions that decide the codes, so they
 * follow those tables. The rest are written out here by hand. codeFamilies builds the whole list
 * on its first call and returns the same vector after that.
 */
#include "control/CodeTables.h"

#include "charts/ChartPlan.h"
#include "document/BarcodeTypes.h"
#include "document/ChartOperations.h"
#include "document/ObjectStyles.h"
#include "document/PaperSizes.h"
#include "export/RasterExport.h"
#include "printing/PaperSources.h"
#include "printing/PrintSheets.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/ViewerGeometry.h"

#include <array>
#include <cctype>
#include <set>
#include <charconv>
#include <stdexcept>
#include <string_view>

namespace orv {

namespace {

std::string number(int32_t value) { return std::to_string(value); }

template <class Code>
std::string code(Code value)
{
    // Turns an enum value into its decimal code through int32_t, so rows built with code() follow
    // the enum's numbering.
    return number(static_cast<int32_t>(value));
}

// A length as the paper table defines it, in its shortest form ("8.5").
std::string length(double value)
{
    char text[32];
    // to_chars without a format gives the shortest text that reads back as the same double: 8.5
    // stays "8.5" and 210.0 becomes "210". Any double's shortest form fits in 32 characters.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A name as a constant: capitals and digits, other runs of characters
// becoming one "_" ("A4 small" -> A4_SMALL); one that would start with a
// digit is "SIZE_..." ("10 x 14" -> SIZE_10_X_14).
std::string constantName(std::string_view name)
{
    std::string constant;
    // A separator adds '_' only after something has been written and not after another '_'.
    // Leading separators therefore vanish and runs of them collapse into one.
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            constant += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (!constant.empty() && constant.back() != '_')
            constant += '_';
    }
    // Trailing separators are dropped, so "Legal (US)" ends as LEGAL_US, not LEGAL_US_.
    while (!constant.empty() && constant.back() == '_')
        constant.pop_back();
    // For example, "5 mm" becomes SIZE_5_MM. A name of only symbols gives an empty constant, which
    // stays empty.
    if (!constant.empty() && std::isdigit(static_cast<unsigned char>(constant.front())))
        constant.insert(0, "SIZE_");
    return constant;
}

// Rows for the codes of a range the engine accepts, one meaning each in
// order, so that a range that grows or shrinks is noticed here.
template <size_t N>
std::vector<TCodeRow> rangeRows(TValueRange range, const std::array<const char*, N>& meanings)
{
    // The number of meanings must equal the width of the range: Lowest 0 and Highest 6 need seven.
    // A mismatch throws std::logic_error while the list is built, which is during the first call
    // of codeFamilies.
    if (static_cast<int32_t>(N) != range.Highest - range.Lowest + 1)
        throw std::logic_error("A code family's meanings do not match the values the engine accepts");
    std::vector<TCodeRow> rows;
    for (int32_t value = range.Lowest; value <= range.Highest; ++value)
        rows.push_back({number(value), meanings[static_cast<size_t>(value - range.Lowest)]});
    return rows;
}

// --- families read from the engine's own tables -------------------------------------

TCodeFamily paperSizes()
{
    // PageSize is listed with an empty parameter name. "Paper" is the family's closing short name.
    TCodeFamily family{"Paper sizes",
                       {{"NewPageByPaperSize", "nPaperSize"}, {"SetPageByPaperSize", "nPaperSize"}, {"PageSize", ""}},
                       {},
                       "NewPageByPaperSize and SetPageByPaperSize make a Letter page for any other code.",
                       "Paper"};
    // Every code from 1 through kPaperSizeCount must have a definition, since the result is
    // dereferenced without a check.
    for (int32_t paper = 1; paper <= kPaperSizeCount; ++paper) {
        const PaperSizeDefinition row = *paperSizeDefinition(paper);
        // For example, a metric row "A4" of 210 by 297 reads "A4, 210 x 297 mm", and its constant
        // is A4. Lengths are written by length(), so 8.5 stays 8.5.
        family.rows.push_back({number(paper),
                               std::string(row.name) + ", " + length(row.width) + " x " + length(row.height)
                                   + (row.metric ? " mm" : " in"),
                               constantName(row.name)});
    }
    // kPaperUserDefined follows the table's rows, with a constant name written here rather than
    // made by constantName.
    family.rows.push_back(
        {number(kPaperUserDefined), "user-defined: PageSize reads this for a size no row has", "USER_DEFINED"});
    return family;
}

TCodeFamily paperBins()
{
    // Code 0 is a fixed first row. The note covers printers that only number their drawers, and
    // bins below 0.
    TCodeFamily family{"Paper bins",
                       {{"NewPage", "nBinNumber"}, {"NewPageByPaperSize", "nBinNumber"}, {"PaperBin", ""}},
                       {{"0", "automatic: the printer chooses"}},
                       "A printer that names its drawers only by number (tray-1, tray-2 ...) feeds the upper bin "
                       "from its first tray, the lower bin from its last and the middle bin from the one between; "
                       "manual feed falls back to its by-pass tray. Numbers a printer cannot honour, and any "
                       "others, are kept with the page and left to the printer; PaperBin ignores 0 and below."};
    // One row for each entry of paperSources, in that order, showing its bin number and
    // print-system keyword. These rows have no constant names.
    for (const TPaperSource& source : paperSources())
        family.rows.push_back({number(source.bin), std::string(source.name) + " (print system: "
                                                       + source.keyword + ")"});
    // One row stands for every code from kFirstPrinterBin up. Its code is text, not a number, and
    // its meaning names the first two such codes.
    family.rows.push_back({number(kFirstPrinterBin) + " and up", "the printer's own paper sources in the order it "
                                                                  "lists them: " + number(kFirstPrinterBin)
                                                                  + " the first, " + number(kFirstPrinterBin + 1)
                                                                  + " the second ..."});
    return family;
}

TCodeFamily barcodeTypes()
{
    // The meaning and constant of each row come from the barcode functions. "BarCode" closes the
    // family.
    TCodeFamily family{"Barcode types", {{"AddBarCode", "nBarCodeType"}}, {}, {}, "BarCode"};
    // Each row shows the description with the type's name in quotes, and the constant is
    // barcodeTypeSymbol's text.
    auto add = [&family](int32_t type) {
        const TBarcodeType symbology = barcodeTypeOf(type);
        family.rows.push_back({number(type), std::string(barcodeTypeDescription(symbology)) + " (\""
                                                 + std::string(barcodeTypeName(symbology)) + "\")",
                               std::string(barcodeTypeSymbol(symbology))});
    };
    // The linear types 0 to kBarcodeTypeCount - 1 are listed first, then the matrix types from
    // kFirstMatrixType. Codes outside these two runs get no row.
    for (int32_t type = 0; type < kBarcodeTypeCount; ++type)
        add(type);
    for (int32_t type = kFirstMatrixType; type < kFirstMatrixType + kMatrixTypeCount; ++type)
        add(type);
    // The note names whatever barcodeTypeOf(-1) maps to, so it follows the engine's own fallback.
    family.otherValues = "Any other number draws " + std::string(barcodeTypeName(barcodeTypeOf(-1))) + ".";
    return family;
}

TCodeFamily languages()
{
    TCodeFamily family{"Languages of the viewer", {{"LanguageIndexID", ""}}, {}, "Other values are ignored."};
    // Languages are numbered from 0 to kLanguageCount - 1, named by TInterfaceTexts, with no
    // constant names.
    for (int32_t language = 0; language < kLanguageCount; ++language)
        family.rows.push_back({number(language), TInterfaceTexts::languageName(language)});
    return family;
}

TCodeFamily interfaceTextIndexes()
{
    TCodeFamily family{"Interface texts", {{"SetReportEngineText", "nIndexID"}}, {}, "Other indexes are ignored."};
    // Indexes are counted from 1 until hintForIndex gives none. The table ends at the first gap,
    // so an index after a missing one is never listed.
    for (int32_t index = 1;; ++index) {
        const std::optional<HintControl> control = TInterfaceTexts::hintForIndex(index);
        if (!control)
            break;
        // Each row names the control and quotes its English hint, converted from QString with
        // toStdString.
        family.rows.push_back({number(index), "the tooltip of " + std::string(TInterfaceTexts::controlName(*control))
                                                  + " (\"" + TInterfaceTexts::englishHint(*control).toStdString()
                                                  + "\" in English)"});
    }
    return family;
}

// --- families read from the code that decides them ----------------------------------

const char* seriesKindName(TSeriesKind kind)
{
    // Maps each TSeriesKind to the text used as a row's meaning and, through constantName, as its
    // constant.
    switch (kind) {
    case TSeriesKind::Line:
        return "line";
    case TSeriesKind::Bar:
        return "vertical bars";
    case TSeriesKind::HorizontalBar:
        return "horizontal bars";
    case TSeriesKind::Area:
        return "area";
    case TSeriesKind::Point:
        return "points";
    case TSeriesKind::Pie:
        return "pie";
    }
    // Reached only by a value outside the listed kinds. Such a row would have an empty meaning and
    // constant.
    return "";
}

TCodeFamily chartTypes()
{
    TCodeFamily family{"Chart and series types",
                       {{"AddChart", "nChartType"}, {"ChartType", ""}, {"ChartAddSeries", "nSeriesType"}},
                       {},
                       "ChartType ignores other values; a series type above 7 draws a pie. Pies are drawn only in a "
                       "chart that holds no other kind of series.",
                       "ChartType"};
    // A kind that several codes draw is named by its first code.
    std::set<std::string> named;
    // Each code in kChartTypes goes through seriesKind, narrowed to uint8_t, so the rows show what
    // the engine draws for that code.
    for (int32_t type = kChartTypes.Lowest; type <= kChartTypes.Highest; ++type) {
        const std::string kind = seriesKindName(seriesKind(static_cast<uint8_t>(type)));
        // insert(...).second is true only the first time a kind appears. If two codes both drew
        // vertical bars, only the lower code's row would get VERTICAL_BARS and the other row an
        // empty constant.
        family.rows.push_back({number(type), kind, named.insert(kind).second ? constantName(kind) : ""});
    }
    return family;
}

const char* tiffCompressionName(TRasterOptions::TiffCompression compression)
{
    using C = TRasterOptions::TiffCompression;
    // The part before the first comma also becomes the row's constant in tiffCompressions, so
    // changing it renames a constant.
    switch (compression) {
    case C::Lzw:
        return "LZW, in the colour depth asked for";
    case C::CcittGroup3:
        return "CCITT group 3 fax, black and white";
    case C::CcittGroup4:
        return "CCITT group 4 fax, black and white";
    case C::PackBits:
        return "PackBits run lengths, black and white";
    case C::None:
        return "none, in the colour depth asked for";
    }
    return "";
}

TCodeFamily tiffCompressions()
{
    TCodeFamily family{"TIFF compression", {{"SaveToTIFF", "nCompressionType"}}, {}, {}, "TiffCompression"};
    // The five codes 0 to 4 are fixed here, not read from the engine. A sixth compression needs
    // this count raised.
    constexpr int32_t kCodes = 5;
    for (int32_t type = 0; type < kCodes; ++type) {
        const std::string meaning = tiffCompressionName(tiffCompressionOf(type));
        // The constant comes from the text before the first comma: "CCITT group 3 fax" gives
        // CCITT_GROUP_3_FAX and "PackBits run lengths" gives PACKBITS_RUN_LENGTHS. A meaning
        // without a comma is taken whole.
        family.rows.push_back({number(type), meaning, constantName(meaning.substr(0, meaning.find(',')))});
    }
    // The note follows whatever tiffCompressionOf(-1) falls back to.
    family.otherValues = std::string("Any other value: ") + tiffCompressionName(tiffCompressionOf(-1)) + ".";
    return family;
}

// --- pages ------------------------------------------------------------------------

TCodeFamily orientations()
{
    // Written by hand, not read from the page code. A change to how the page functions read
    // nOrientation has to be repeated in these rows and in the note.
    return {"Page orientation",
            {{"NewPage", "nOrientation"},
             {"NewPageByPaperSize", "nOrientation"},
             {"SetPageByPaperSize", "nOrientation"}},
            {{"0", "the sides as given", "AS_GIVEN"},
             {"1", "width and height exchanged: landscape from a portrait size", "LANDSCAPE"},
             {"2", "portrait: the sides as given", "PORTRAIT"}},
            "Only the low byte counts: 1 exchanges the sides, any other value keeps them.", "Orientation"};
}

TCodeFamily pageInsertPositions()
{
    // Codes may be negative, and one row stands for a whole range, so a row's code is text. The
    // range row has no constant.
    return {"Where a new page goes",
            {{"NewPage", "nPageNumber"}, {"NewPageByPaperSize", "nPageNumber"}},
            {{"0", "after the last page", "AFTER_LAST"},
             {"-1", "before the first page", "BEFORE_FIRST"},
             {"1 .. page count", "before that page"}},
            "A number past the last page appends; a number below -1 fails.", "PagePosition"};
}

TCodeFamily pagesPerSheet()
{
    // Codes are the layouts' page counts, not indexes, so 3 and 5 to 7 fall under the note. No row
    // has a constant.
    return {"Pages a sheet",
            {{"PrintPagesPerPage", ""}, {"DisplayPagesPerPage", ""}},
            {{"1", "one page a sheet"},
             {"2", "two pages side by side on a turned sheet"},
             {"4", "four pages, two by two"},
             {"8", "eight pages in four columns and two rows on a turned sheet"}},
            "Other values are ignored. PrintPagesPerPage applies to printing and PDF alike."};
}

// --- the viewer -------------------------------------------------------------------

TCodeFamily zoom()
{
    // The percent range and the side-panel row have no constants, while the three fixed zoom modes
    // do. "Zoom" still closes the family.
    return {"Zoom",
            {{"Scale", ""}},
            {{"10 and above", "zoom in percent"},
             {"0", "automatic zoom", "AUTOMATIC"},
             {"1", "fit the page in the window", "FIT_PAGE"},
             {"2", "fit the page's width", "FIT_WIDTH"},
             {"-1444", "show or hide the diagnostic side panel"}},
            "Other values are ignored. Scale reads the zoom in percent.", "Zoom"};
}

TCodeFamily unitsOfMeasure()
{
    using U = TUnitOfMeasure;
    // Codes come from TUnitOfMeasure through code(), so they follow the enum. The meanings and
    // constants are fixed text and do not.
    return {"Units of measure",
            {{"DisplayUnitOfMeasure", ""}},
            {{code(U::Inches), "inches", "INCHES"},
             {code(U::Centimetres), "centimetres", "CENTIMETRES"},
             {code(U::Millimetres), "millimetres", "MILLIMETRES"}},
            "The unit of the viewer's page-size box; other values are ignored.", "Unit"};
}

TCodeFamily toolbarStyles()
{
    // Two codes by hand with no constants; "(the default)" marks code 1.
    return {"Toolbar styles",
            {{"DisplayToolbarStyle", ""}},
            {{"0", "classic images (the toolkit's standard pixmaps)"},
             {"1", "flat symbolic icons of the desktop theme (the default)"}},
            "Other values are ignored."};
}

TCodeFamily findToolbarPlaces()
{
    // Three codes by hand, with 0 hiding the toolbar.
    return {"Find toolbar",
            {{"DisplayFindToolbar", ""}},
            {{"0", "hidden"}, {"1", "shown at the bottom"}, {"2", "shown at the top"}},
            "Other values are ignored."};
}

TCodeFamily paperStyles()
{
    // The note splits other values by sign: below 0 is ignored and above 2 means plain paper.
    return {"Paper styles of the viewer",
            {{"DisplayPaperStyle", ""}},
            {{"0", "plain paper"},
             {"1", "ruled: a red margin line and blue lines"},
             {"2", "banded: broad coloured bands across the page"}},
            "Negative values are ignored; other positive values show plain paper."};
}

TCodeFamily popupMenuModes()
{
    // Both rows stand for ranges that split at 0. The family's note is left empty.
    return {"Context menu",
            {{"DisplayPopupMenu", ""}},
            {{"0 and above", "a right click opens the viewer's menu"}, {"below 0", "no menu"}},
            {}};
}

TCodeFamily cursors()
{
    // Negative codes written by hand, with gaps between them and two codes for drag. No row has a
    // constant.
    return {"Cursors",
            {{"Cursor", ""}},
            {{"0", "default arrow"},
             {"-3", "cross"},
             {"-4", "text I-beam"},
             {"-6", "diagonal resize, rising"},
             {"-7", "vertical resize"},
             {"-8", "diagonal resize, falling"},
             {"-9", "horizontal resize"},
             {"-10", "up arrow"},
             {"-11", "hourglass"},
             {"-12", "drag"},
             {"-13", "drag"},
             {"-18", "forbidden"},
             {"-19", "busy"},
             {"-21", "pointing hand"},
             {"-22", "move in every direction"}},
            "Any other value shows the arrow."};
}

// --- text -------------------------------------------------------------------------

TCodeFamily fontStyleLetters()
{
    // Codes are letters rather than numbers and combine within one string. The rows list each
    // letter once.
    return {"Font style letters",
            {{"AddText", "cFontStyle"},
             {"AddReportField", "cFontStyle"},
             {"cFontStyle", ""},
             {"ChartXAxisFontStyle", ""},
             {"ChartYAxisFontStyle", ""}},
            {{"B", "bold"}, {"I", "italic"}, {"U", "underlined"}, {"-", "struck out"}},
            "Letters combine in any order and either case (\"BI\" or \"bi\" is bold italic); other characters "
            "are ignored."};
}

TCodeFamily textAlignments()
{
    using A = TTextAlignment;
    // Built with code() like the other enum families: renumbering TTextAlignment renumbers these
    // rows, and their meanings must still fit the new numbers.
    return {"Text alignment",
            {{"AddText", "nAlignment"}, {"AddReportField", "nAlignment"}},
            {{code(A::Left), "left", "LEFT"},
             {code(A::Right), "right (a report field is placed by its right edge)", "RIGHT"},
             {code(A::Centre), "centred", "CENTRE"},
             {code(A::Justified), "justified: every line of a paragraph but its last fills the box", "JUSTIFIED"}},
            "Other values align left.", "Align"};
}

TCodeFamily trimmingStyles()
{
    using T = TTrimming;
    // One row for each TTrimming member named here. A member added to the enum gets no row until
    // it is listed.
    return {"Trimming of a line wider than its box",
            {{"AddText", "nStringTrimmingStyle"}},
            {{code(T::None), "none: the line runs on", "NONE"},
             {code(T::Character), "cut after the last character that fits", "CHARACTER"},
             {code(T::Word), "cut after the last word that fits (the default)", "WORD"},
             {code(T::EllipsisCharacter), "cut at a character, with an ellipsis", "ELLIPSIS_CHARACTER"},
             {code(T::EllipsisWord), "cut at a word, with an ellipsis", "ELLIPSIS_WORD"},
             {code(T::EllipsisPath), "an ellipsis in the middle, as for file paths", "ELLIPSIS_PATH"}},
            "Applies to single left-aligned lines.", "Trimming"};
}

TCodeFamily lineSpacings()
{
    using L = TLineSpacing;
    // The constants are what constantName would make from the meanings ("one and a half" gives
    // ONE_AND_A_HALF), but they are typed by hand.
    return {"Line spacing",
            {{"AddText", "nLineSpacing"}},
            {{code(L::Single), "single", "SINGLE"},
             {code(L::OneAndAHalf), "one and a half", "ONE_AND_A_HALF"},
             {code(L::Double), "double", "DOUBLE"}},
            "Other values give single spacing.", "LineSpacing"};
}

TCodeFamily backStyles()
{
    using B = TBackStyle;
    // Six names take these codes, and the note states each object kind's fallback once rather than
    // per row.
    return {"Back styles",
            {{"AddText", "nBackStyle"},
             {"AddReportField", "nBackStyle"},
             {"AddShape", "nBackStyle"},
             {"AddChord", "nBackStyle"},
             {"AddPie", "nBackStyle"},
             {"ShapeBackStyle", ""}},
            {{code(B::Transparent), "transparent; a figure of fill style 0 is filled solid", "TRANSPARENT"},
             {code(B::Opaque), "the text on its back colour; a figure of fill style 0 is left hollow", "OPAQUE"}},
            "Other values: transparent for a text, opaque for a report field; a figure of fill style 0 stays "
            "hollow.", "BackStyle"};
}

TCodeFamily textRenderingHints()
{
    // Codes 0 to 5 by hand, with no constants. Several of them end up antialiased.
    return {"Text rendering",
            {{"GDIPlusTextRenderingHint", ""}},
            {{"0", "the system's default: antialiased"},
             {"1", "one bit a pixel, fitted to the grid: not antialiased"},
             {"2", "one bit a pixel: not antialiased"},
             {"3", "antialiased, fitted to the grid"},
             {"4", "antialiased"},
             {"5", "subpixel, fitted to the grid: antialiased"}},
            "Other values are ignored."};
}

// --- graphics ---------------------------------------------------------------------

TCodeFamily fillStyles()
{
    using F = TFillStyle;
    // The first code's meaning depends on back style and matches backStyles' rows, so the two
    // families have to change together.
    return {"Fill styles",
            {{"AddShape", "nFillStyle"},
             {"AddChord", "nFillStyle"},
             {"AddPie", "nFillStyle"},
             {"AddGrid", "nFillStyle"},
             {"ShapeFillStyle", ""}},
            {{code(F::ByBackStyle), "by back style: solid with back style 0, none with back style 1", "BY_BACK_STYLE"},
             {code(F::Hollow), "none", "HOLLOW"},
             {code(F::Horizontal), "horizontal hatch", "HORIZONTAL"},
             {code(F::Vertical), "vertical hatch", "VERTICAL"},
             {code(F::ForwardDiagonal), "diagonal hatch falling from top left to bottom right", "FORWARD_DIAGONAL"},
             {code(F::BackwardDiagonal), "diagonal hatch rising from bottom left to top right", "BACKWARD_DIAGONAL"},
             {code(F::Cross), "cross hatch", "CROSS"},
             {code(F::DiagonalCross), "diagonal cross hatch", "DIAGONAL_CROSS"},
             {code(F::Solid), "solid (the default)", "SOLID"}},
            "Other values fill nothing. Hatches are drawn in the fill colour.", "FillStyle"};
}

TCodeFamily penStyles()
{
    using P = TPenStyle;
    // One table serves both the border parameters of figures and the pen parameters of lines.
    return {"Pen and border styles",
            {{"AddShape", "nBorderStyle"},
             {"AddArc", "nBorderStyle"},
             {"AddChord", "nBorderStyle"},
             {"AddPie", "nBorderStyle"},
             {"AddGrid", "nBorderStyle"},
             {"AddLine", "nPenStyle"},
             {"ShapeBorderStyle", ""},
             {"LinePenStyle", ""}},
            {{code(P::None), "no outline", "NONE"},
             {code(P::Dot), "dotted", "DOT"},
             {code(P::Dash), "dashed", "DASH"},
             {code(P::DashDot), "dash dot", "DASH_DOT"},
             {code(P::DashDotDot), "dash dot dot", "DASH_DOT_DOT"},
             {code(P::Solid), "solid (the default)", "SOLID"}},
            "Other values draw with the pen already in use. Dotted and dashed lines are one pixel wide.", "PenStyle"};
}

TCodeFamily shapeStyles()
{
    using S = TShapeStyle;
    // Four TShapeStyle codes that each choose which edges are drawn. The note covers the fill and
    // any other value.
    return {"Shape styles",
            {{"AddShape", "nShapeStyle"}},
            {{code(S::Closed), "the whole outline", "CLOSED"},
             {code(S::OpenBottom), "open at the bottom: top, left and right edges", "OPEN_BOTTOM"},
             {code(S::SidesOnly), "left and right edges only", "SIDES_ONLY"},
             {code(S::OpenTop), "open at the top: left, right and bottom edges", "OPEN_TOP"}},
            "Other values draw nothing. The fill covers the whole box in every style.", "ShapeStyle"};
}

TCodeFamily curvatures()
{
    // Only the ellipse row reads an engine constant. The 1 .. 98 range and the note are fixed text
    // and do not follow kEllipseCurvature.
    return {"Shape curvature",
            {{"AddShape", "nCurvature"}, {"ShapeCurvature", ""}},
            {{"0", "square corners"},
             {"1 .. 98", "rounded corners, each as wide as that many pixels at actual size"},
             {number(kEllipseCurvature), "an ellipse filling the box"}},
            "Only the low byte counts; 100 .. 255 round the corners as 1 .. 98 do."};
}

TCodeFamily imageScalings()
{
    using I = TImageScaling;
    // Three TImageScaling codes. The meaning of ActualSize differs between PDF and other output.
    return {"Image scaling",
            {{"AddPicture", "nImageScaling"}, {"AddFromClipboard", "nImageScaling"}},
            {{code(I::ActualSize), "actual pixel size in PDF; stretched to the box elsewhere", "ACTUAL_SIZE"},
             {code(I::FitProportionally), "as large as fits, keeping proportions, at the top-left corner (the default)",
              "FIT_PROPORTIONALLY"},
             {code(I::Stretch), "stretched to the box", "STRETCH"}},
            "Other values stretch the picture to the box.", "ImageScaling"};
}

// --- charts -----------------------------------------------------------------------

TCodeFamily chartBarStyles()
{
    // rangeRows pairs these seven meanings with kBarStyles' values from its lowest upwards. It
    // throws if kBarStyles does not span exactly seven values.
    return {"Chart bar styles",
            {{"ChartSeriesBarStyle", ""}},
            rangeRows(kBarStyles, std::array{"rectangle", "rectangle with a gradient", "pyramid", "inverted pyramid",
                                             "cylinder", "ellipse", "arrow"}),
            "Other values are ignored."};
}

TCodeFamily chartMultibarStyles()
{
    // Four meanings, in the order of kMultibarStyles' values from its lowest.
    return {"Chart multibar styles",
            {{"ChartSeriesMultibarStyle", ""}},
            rangeRows(kMultibarStyles, std::array{"none: each bar series behind the one before", "side by side",
                                                  "stacked", "stacked to 100 %"}),
            "Other values are ignored."};
}

TCodeFamily chartMarksStyles()
{
    // Nine meanings, so kMarksStyles must span nine values, for example 0 to 8 if it starts at 0.
    return {"Chart marks styles",
            {{"ChartSeriesMarksStyle", ""}},
            rangeRows(kMarksStyles, std::array{"value", "percent of the series' total", "label", "label and percent",
                                               "label and value", "the legend's text", "percent of total",
                                               "label and percent of total", "the point's position, from 0"}),
            "Other values are ignored. A point without a label is labelled by its value."};
}

TCodeFamily chartLegendStyles()
{
    // Meanings are matched by position, so inserting one in the middle shifts every later code's
    // text.
    return {"Chart legend styles",
            {{"ChartLegendStyle", ""}},
            rangeRows(kLegendStyles, std::array{"automatic: the values of a lone series, else one row per series",
                                                "one row per series", "the values of the first series",
                                                "the last value of each series"}),
            "Other values are ignored."};
}

TCodeFamily chartLegendPositions()
{
    // Written by hand with constants rather than through rangeRows, so no engine range checks
    // these five codes.
    return {"Chart legend positions",
            {{"ChartLegendPosition", ""}},
            {{"0", "where the chart puts it: right", "AUTOMATIC"},
             {"1", "left", "LEFT"},
             {"2", "top", "TOP"},
             {"3", "right (the default)", "RIGHT"},
             {"4", "bottom", "BOTTOM"}},
            "Other values place the legend at the right.", "LegendPosition"};
}

TCodeFamily chartFrameStyles()
{
    // One table for the frames of both the title and the legend, with seven meanings checked
    // against kFrameStyles.
    return {"Chart frame styles",
            {{"ChartTitleBorderStyle", ""}, {"ChartLegendBorderStyle", ""}},
            rangeRows(kFrameStyles, std::array{"solid", "dashed", "dotted", "dash dot", "dash dot dot",
                                               "no frame (the title's default)", "solid, inside the box"}),
            "Other values are ignored."};
}

TCodeFamily chartTitleBackStyles()
{
    // Eight meanings against kTitleBackStyles, where the list order is the code order.
    return {"Chart title back styles",
            {{"ChartTitleBackStyle", ""}},
            rangeRows(kTitleBackStyles, std::array{"solid", "clear (the default)", "horizontal hatch",
                                                   "vertical hatch", "forward diagonal hatch",
                                                   "backward diagonal hatch", "cross hatch",
                                                   "diagonal cross hatch"}),
            "Other values are ignored."};
}

TCodeFamily chartTitleAlignments()
{
    // Two rows read as centred. The four meanings are what rangeRows checks against
    // kTitleAlignments.
    return {"Chart title alignment",
            {{"ChartTitleAlignment", ""}},
            rangeRows(kTitleAlignments, std::array{"left", "right", "centred (the default)", "centred"}),
            "Other values are ignored."};
}

TCodeFamily chartGradientDirections()
{
    // Seven directions against kGradientDirections, checked when the list is first built.
    return {"Chart gradient directions",
            {{"ChartGradientDirection", ""}},
            rangeRows(kGradientDirections,
                      std::array{"end colour at the top, start colour at the bottom",
                                 "start colour at the top, end colour at the bottom",
                                 "end colour at the left, start colour at the right",
                                 "start colour at the left, end colour at the right",
                                 "from the start colour in the centre outwards", "from the top-left corner",
                                 "from the bottom-left corner"}),
            "Other values are ignored."};
}

// --- pictures and page images -----------------------------------------------------

TCodeFamily colourDepths()
{
    // Codes are bit depths rather than indexes, so the list has gaps. Values such as 2 or 32 get
    // the note's 24.
    return {"Colour depths",
            {{"SaveToBitmap", "nBitsPerPixel"}, {"SaveToPNG", "nBitsPerPixel"}, {"SaveToTIFF", "nBitsPerPixel"}},
            {{"1", "black and white (PNG: 24)"},
             {"4", "16 colours"},
             {"8", "256 colours"},
             {"15", "32,768 colours (TIFF: 24)"},
             {"16", "65,536 colours (TIFF: 24)"},
             {"24", "true colour (the default)"}},
            "Other values give 24. The black-and-white TIFF compressions always write 1 bit a pixel."};
}

TCodeFamily imageInfoAttributes()
{
    // Attribute numbers 1 to 11 by hand. The note's -1 covers both wrong attributes and unreadable
    // files.
    return {"Picture attributes",
            {{"GetImageInfo", "attribute"}},
            {{"1", "width in pixels"},
             {"2", "height in pixels"},
             {"3", "horizontal dots per inch"},
             {"4", "vertical dots per inch"},
             {"5", "number of pages (TIFF) or frames (GIF)"},
             {"6", "number of frame dimensions: 1"},
             {"7", "image type: 1 bitmap, 2 metafile"},
             {"8", "pixel format, numbered as the Windows imaging library numbers it"},
             {"9", "palette size in bytes"},
             {"10", "number of metadata properties"},
             {"11", "the metadata properties listed as text"}},
            "The attribute must be a Long; any other value or type, and a file that is missing or not a TIF, PNG, "
            "JPG, GIF, EMF or BMP file, gives -1."};
}

// --- PDF --------------------------------------------------------------------------

TCodeFamily pdfEncryption()
{
    // Code 2 is the only row without a constant, since it is listed as kept as 1.
    return {"PDF encryption",
            {{"PDFEncrypt", ""}},
            {{"0", "none (the default)", "NONE"},
             {"1", "RC4 with a 40-bit key", "RC4_40"},
             {"2", "kept as 1"},
             {"3", "AES with a 256-bit key (PDF 1.7, extension level 8)", "AES_256"}},
            "Other values are ignored.", "PdfEncryption"};
}

TCodeFamily pdfPrintingLevels()
{
    // By the note, out-of-range values are clamped: 5 acts as 2 and -3 as 0.
    return {"PDF printing permission",
            {{"PDFSetPermissions", "nAllowPrintingLevel"}},
            {{"0", "no printing", "NONE"},
             {"1", "low resolution only", "LOW_RESOLUTION"},
             {"2", "high resolution", "HIGH_RESOLUTION"}},
            "Values below 0 count as 0, above 2 as 2.", "PdfPrinting"};
}

TCodeFamily pdfCodePages()
{
    // Codes are code-page numbers, not indexes, and only two are listed.
    return {"PDF code pages",
            {{"PDFCodePage", ""}},
            {{"1252", "Western European (the default)"}, {"1250", "Central European"}},
            "Any other value writes code page 1252. Text the code page cannot carry goes through a composite font."};
}

TCodeFamily pdfChartModes()
{
    // Two codes by hand for how a chart reaches a PDF. Code 0 is the default.
    return {"PDF chart mode",
            {{"PDFChartMode", ""}},
            {{"0", "each chart as a JPEG image of twice its box (the default)"},
             {"1", "vector paths with real text"}},
            "Other values are ignored."};
}

TCodeFamily pdfUnicodeText()
{
    // Two codes; 1 embeds composite-font subsets for every line of text.
    return {"PDF Unicode text",
            {{"PDFUnicodeText", ""}},
            {{"0", "composite fonts only for lines the code page cannot carry (the default)"},
             {"1", "composite fonts with embedded subsets for every line"}},
            "Other values are ignored."};
}

TCodeFamily pdfFontAttributes()
{
    // Attribute 1 both sets a value and returns one, unlike 0 and 2, which only report.
    return {"PDF font attributes",
            {{"PDFFontMetric", "nAttribute"}},
            {{"0", "the font's name"},
             {"1", "sets embedding from nEmbedFont (0 no, 1 yes) and returns 0; -1 for another nEmbedFont"},
             {"2", "whether the font is embedded: 0 or 1"}},
            "Other attributes return empty text."};
}

// --- printing ---------------------------------------------------------------------

TCodeFamily printerNumbers()
{
    // One range row and one fixed code. A text value takes the path the note describes, not a row.
    return {"Printers",
            {{"SetPrinterTo", "PrinterID"}, {"PrinterID", ""}, {"PrintReport", "PrinterID"}},
            {{"1 .. PrinterCount", "that printer, in the order the print system lists them"},
             {"-1", "the system's default printer"}},
            "Text names a printer. PrinterID and SetPrinterTo ignore other numbers; PrintReport shows the print "
            "dialog for them."};
}

TCodeFamily printPageTypes()
{
    // PrintPageType's values go to number() without a cast, unlike the enum families that need
    // code().
    return {"Pages to print",
            {{"PrintReport", "nPageType"}},
            {{number(PrintPageType::All), "every page"},
             {number(PrintPageType::OddOnly), "odd pages only"},
             {number(PrintPageType::EvenOnly), "even pages only"}},
            "Other values keep the last choice."};
}

// --- e-mail -----------------------------------------------------------------------

TCodeFamily messagingTypes()
{
    // Three delivery paths; code 1 depends on EmailSendmailCommand being set.
    return {"E-mail messaging types",
            {{"EmailMessagingType", ""}},
            {{"0", "SMTP (the default)"},
             {"1", "the local mail system (EmailSendmailCommand)"},
             {"2", "the desktop's mail client, through xdg-email"}},
            "Other values are ignored."};
}

TCodeFamily smtpSecurity()
{
    // The notes of this family and of smtpPorts refer to each other, so a change to TLS handling
    // touches both texts.
    return {"SMTP security",
            {{"EmailSMTPSecurity", ""}},
            {{"0", "STARTTLS whenever the server offers it; a password never goes in clear (the default)"},
             {"1", "TLS required: a server without it fails before anything is sent"},
             {"2", "no TLS"}},
            "Other values are ignored. Port 465 speaks TLS from the first byte."};
}

TCodeFamily smtpPorts()
{
    // Only 0 and 465 are special codes. Every other port is described by the note.
    return {"SMTP ports",
            {{"EmailSMTPPort", ""}},
            {{"0", "port 25"}, {"465", "TLS from the first byte"}},
            "Any other port: STARTTLS as EmailSMTPSecurity says."};
}

TCodeFamily smtpAuthorizations()
{
    // Three codes; code 2 lists the SASL mechanisms that are tried.
    return {"SMTP authorization",
            {{"EmailSMTPAuthorizationType", ""}},
            {{"0", "none (the default)"},
             {"1", "AUTH LOGIN"},
             {"2", "SASL: LOGIN, PLAIN, CRAM-MD5 or EXTERNAL, as the server offers"}},
            "Other values are ignored."};
}

TCodeFamily contentTypes()
{
    // Row codes here are texts that the property takes, not numbers.
    return {"E-mail content types",
            {{"EMailContentType", ""}},
            {{"text/plain", "the body as plain text (the default)"},
             {"any other text", "with EMAILBodyHTML set, that HTML with EmailBody as its plain-text alternative"}},
            "A value that is not text is ignored."};
}

TCodeFamily mailFieldStyles()
{
    // One table for two properties of the SMTP form.
    return {"E-mail form fields",
            {{"EMAILFromDisplayStyle", ""}, {"EMAILSMTPHostDisplayStyle", ""}},
            {{"0", "editable (the default)"}, {"1", "read only"}, {"2", "hidden"}},
            "How the viewer's SMTP form shows the sender and the host; other values are ignored."};
}

// --- report-wide information ------------------------------------------------------

TCodeFamily pageRangeProperties()
{
    // Codes are property names for SetAll. The note says names match in any case, so the capitals
    // here are only how they are listed.
    return {"Page properties set over a range",
            {{"SetAll", "cProperty"}},
            {{"PAPERBIN", "each page's paper bin (a number, 0 included)"},
             {"MEDIATYPE", "each page's media type (a number)"},
             {"WATERMARKTEXT", "the watermark's text"},
             {"WATERMARKROTATIONANGLE", "the watermark's angle"},
             {"WATERMARKFONTSIZE", "the watermark's font size"},
             {"WATERMARKFORECOLOR", "the watermark's colour"},
             {"WATERMARKFONTNAME", "the watermark's font, stored in capitals"},
             {"WATERMARKFONTSTYLE", "the watermark's font style letters, stored in capitals"}},
            "Names are compared in any letter case; any other name changes nothing. Values are stored without the "
            "checks of the single-page properties."};
}

TCodeFamily reportInfoParameters()
{
    // Parameters come in groups: 0 to 2 report counts, 100 printers, 200 reserved, the 1000s
    // memory and the 1100s the process.
    return {"Report information",
            {{"ReportInfo", "nParameter"}},
            {{"0", "number of pages"},
             {"1", "number of objects on all pages"},
             {"2", "number of measured fonts"},
             {"100", "number of installed printers"},
             {"200", "0 (reserved)"},
             {"1000", "size of the memory status record: 32"},
             {"1001", "memory in use, in percent"},
             {"1002", "physical memory in bytes"},
             {"1003", "physical memory and swap in bytes"},
             {"1004", "available memory and free swap in bytes"},
             {"1005", "the process's address space in bytes"},
             {"1006", "that address space less the process's mapped size, in bytes"},
             {"1100", "shows the process report and returns -1"},
             {"1101", "process id"},
             {"1102", "thread id"},
             {"1103", "working set (resident size) in bytes"},
             {"1104", "peak working set in bytes"},
             {"1105", "the process's page tables in bytes"},
             {"1106", "peak of 1105 in bytes"},
             {"1107", "paged pool: 0"},
             {"1108", "peak paged pool: 0"},
             {"1109", "page faults"},
             {"1110", "private memory, resident and swapped out, in bytes"},
             {"1111", "peak of 1110 in bytes"}},
            "Any other parameter, and 1103 .. 1111 when the process counters cannot be read, gives -1."};
}

std::vector<TCodeFamily> allFamilies()
{
    // The order here is the order of codeFamilies' list, and each builder above appears once. A
    // builder left out of this list is never shown.
    return {
        paperSizes(),        orientations(),         pageInsertPositions(),  paperBins(),
        pagesPerSheet(),     zoom(),                 unitsOfMeasure(),       toolbarStyles(),
        findToolbarPlaces(), paperStyles(),          popupMenuModes(),       languages(),
        interfaceTextIndexes(), cursors(),           fontStyleLetters(),     textAlignments(),
        trimmingStyles(),    lineSpacings(),         backStyles(),           textRenderingHints(),
        fillStyles(),        penStyles(),            shapeStyles(),          curvatures(),
        imageScalings(),     barcodeTypes(),         chartTypes(),           chartBarStyles(),
        chartMultibarStyles(), chartMarksStyles(),   chartLegendStyles(),    chartLegendPositions(),
        chartFrameStyles(),  chartTitleBackStyles(), chartTitleAlignments(), chartGradientDirections(),
        colourDepths(),      tiffCompressions(),     imageInfoAttributes(),  pdfEncryption(),
        pdfPrintingLevels(), pdfCodePages(),         pdfChartModes(),        pdfUnicodeText(),
        pdfFontAttributes(), printerNumbers(),       printPageTypes(),       messagingTypes(),
        smtpSecurity(),      smtpPorts(),            smtpAuthorizations(),   contentTypes(),
        mailFieldStyles(),   pageRangeProperties(),  reportInfoParameters(),
    };
}

} // namespace

const std::vector<TCodeFamily>& codeFamilies()
{
    // A function-local static, initialized once even under concurrent first calls. If rangeRows
    // throws during that first build, the call fails and the next call builds again.
    static const std::vector<TCodeFamily> families = allFamilies();
    return families;
}

} // namespace orv
