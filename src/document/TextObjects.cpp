/*
 * Builds the text objects and report fields that are placed on the current draw page. Both kinds
 * resolve their font against the report defaults, add it to the measured-font and PDF font tables,
 * and store the top of the box one font ascent above the given vertical position. A text object is
 * then laid out into lines by wrapText, and its height and sub-type decide how many lines it
 * keeps. A report field stores its expression, picture and data type unlaid-out; a right-aligned
 * field is placed by its right edge.
 */
#include "document/TextObjects.h"

#include "document/FontTables.h"
#include "document/Report.h"
#include "document/TextLayout.h"
#include "platform/AsciiText.h"
#include "platform/CodePoints.h"
#include "platform/FontServices.h"

namespace orv {

namespace {

// Positions of a '+' text box grow by 15 points (in ten-thousandths of an
// inch) so that the last character of a line is never clipped.
constexpr float kExtendedBoxGrowth = 2083.3333f;
constexpr int32_t kAlignRight = storedStyle(TTextAlignment::Right);

struct ResolvedFont {
    std::string name;
    std::string style;
    int32_t size;
};

ResolvedFont resolveFont(const TReport& report, const std::optional<std::string>& fontName,
                         const std::optional<std::string>& fontStyle, int32_t fontSize)
{
    // A missing name or style takes the report default, and so does a size of 0. The style letters
    // are upper-cased in ASCII so that table lookups compare alike.
    return {fontName.value_or(report.DefaultFontName), asciiUpper(fontStyle.value_or(report.DefaultFontStyle)),
            fontSize == 0 ? report.DefaultFontSize : fontSize};
}

// A text object's font: a family that is not installed becomes Arial.
ResolvedFont resolveInstalledFont(const TReport& report, const TTextLook& look)
{
    ResolvedFont font = resolveFont(report, look.fontName, look.fontStyle, look.fontSize);
    // Only text objects make this check; report fields keep their family even when it is not
    // installed.
    if (!TFontServices::instance().isInstalled(font.name))
        font.name = "Arial";
    return font;
}

// The ascent and the line height of a measured-font entry, in inches.
struct VerticalMetrics {
    float ascent;
    float lineHeight;
};

// The ascent and line spacing are both scaled from font units by size/72 over the em. For example,
// size 12, em 2048 and 1854 ascent units give 12/72*1854/2048, about 0.151 inch.
VerticalMetrics verticalMetrics(const TReportFont& entry, int32_t size)
{
    const float em = static_cast<float>(entry.EmHeight);
    const float cellAscent = static_cast<float>(entry.CellAscent.scaled / 10000);
    return {static_cast<float>(size) / 72 * cellAscent / em,
            static_cast<float>(size) / 72 * static_cast<float>(entry.LineSpacingUnits) / em};
}

std::string firstCharacters(const std::string& text, int32_t count)
{
    std::u32string points = toCodePoints(text);
    // The count is in code points, not bytes, so a multi-byte character is never split; a negative
    // count keeps nothing.
    points.resize(std::min<size_t>(points.size(), count < 0 ? 0 : count));
    return toUtf8(points);
}

// Right-aligned text drops its leading blanks and control characters.
std::string withoutLeadingBlanks(const std::string& text)
{
    size_t first = 0;
    // UTF-8 lead and continuation bytes are all above 0x7F, so only ASCII blanks and controls are
    // dropped.
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    return text.substr(first);
}

// Keeps only the first laid-out line of a text object.
void keepFirstLine(TReportObject& object, int32_t lines)
{
    // LineEnds hold the 1-based index past the first line, its break included. For "Hi\nyou" the
    // first line is 3 characters, its end is 4, and 3 characters are kept. A single line ends at
    // the text's size, so the whole text stays. With no line ends the text becomes empty.
    const int32_t firstEnd = object.LineEnds.empty() ? 0 : object.LineEnds.front();
    object.Text = firstCharacters(object.Text, lines >= 2 ? firstEnd - 1 : firstEnd);
    object.LineEnds.clear();
    object.LineCount = 1;
}

int32_t ownLineCount(const std::string& text)
{
    // A CR LF pair counts as one break, and a lone CR or LF counts as one each. A trailing break
    // adds an empty last line: "a\r\nb\rc\n" gives 4.
    int32_t lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    return lines;
}

char textSubType(const std::optional<std::string>& subType)
{
    if (!subType || *subType == " ")
        return ' ';
    // "L" and "F" are both stored as the text object's '+' sub-type. Any other value stores 0.
    if (*subType == "+" || *subType == "L" || *subType == "F")
        return '+';
    return 0;
}

char fieldSubType(const std::optional<std::string>& subType)
{
    if (!subType || *subType == " ")
        return ' ';
    // Unlike text objects, a field keeps "L" and "F" themselves, and "+" is stored as 0.
    if (*subType == "L" || *subType == "F")
        return (*subType)[0];
    return 0;
}

char fieldDataType(const std::optional<std::string>& dataType)
{
    if (!dataType)
        return ' ';
    if (*dataType == "C" || *dataType == "D" || *dataType == "N")
        return (*dataType)[0];
    return 0;
}

// The record fields every text object and report field fills alike.
void fillTextLook(TReportObject& object, const TTextLook& args, int32_t fontIndex, int32_t fontSize)
{
    object.Name = args.name;
    object.HPos = storedUnits(args.hPos);
    object.Height = storedUnits(args.height);
    object.FontIndex = fontIndex;
    object.FontSize = static_cast<int16_t>(fontSize);
    object.ForeColor = static_cast<Colour>(args.foreColor);
    object.BackColor = static_cast<Colour>(args.backColor);
    object.RotationAngle = static_cast<int16_t>(args.rotationAngle);
    object.Alignment = static_cast<uint8_t>(args.alignment);
    // An alpha outside 0..255 leaves the record's default level.
    if (args.alphaLevel >= 0 && args.alphaLevel <= 255)
        object.AlphaLevel = static_cast<uint8_t>(args.alphaLevel);
}

// A place that cannot be stored fails the operation before the page changes.
void refuseUnstorablePlace(const TTextLook& args)
{
    // Only storedUnits' refusal matters here; the converted values are discarded.
    for (float inches : {args.hPos, args.vPos, args.width, args.height})
        storedUnits(inches);
}

} // namespace

TReportObject textObject(TReport& report, const TTextArguments& args, double pageWidth, double pixelsPerInch)
{
    refuseUnstorablePlace(args);
    // A zero width reaches the right page edge: for example, 8.5 - 1 gives 7.5 inches at hPos 1.
    const float width = args.width == 0 ? static_cast<float>(pageWidth - args.hPos) : args.width;

    const ResolvedFont font = resolveInstalledFont(report, args);
    const int32_t fontIndex = internFont(report, font.name, font.size, font.style);
    internPdfFont(report, font.name, font.style);

    TReportObject object;
    object.ObjType = ObjType::Text;
    fillTextLook(object, args, fontIndex, font.size);
    object.Text = args.alignment == kAlignRight ? withoutLeadingBlanks(args.text) : args.text;
    object.Width = storedUnits(width);
    // Any back style above 1 becomes transparent for text; fields use opaque instead.
    object.BackStyle = args.backStyle > 1 ? storedStyle(TBackStyle::Transparent) : static_cast<uint8_t>(args.backStyle);
    object.TrimmingStyle = static_cast<uint8_t>(args.trimmingStyle);
    const bool knownSpacing = args.lineSpacing >= 0 && args.lineSpacing <= storedStyle(TLineSpacing::Double);
    object.LineSpacing = knownSpacing ? static_cast<uint8_t>(args.lineSpacing) : storedStyle(TLineSpacing::Single);
    object.SubType = textSubType(args.subType);

    const VerticalMetrics metrics = verticalMetrics(report.Fonts[fontIndex], font.size);
    // The stored top lies one ascent above the given vertical position.
    object.VPos = storedUnits(args.vPos - metrics.ascent);
    object.LineHeight = metrics.lineHeight;

    if (object.SubType == '+') {
        const bool ownBreaks = args.subType == "L";
        if (ownBreaks)
            object.TextMode = storedStyle(TTextMode::OwnLineBreaks);
        // A box less than 1.5 line heights tall holds one line. With the text's own breaks the
        // text is kept whole, and LineCount stays 0.
        if (1.5f * metrics.lineHeight > args.height) {
            if (!ownBreaks)
                keepFirstLine(object, wrapText(report, object, pageWidth, pixelsPerInch));
        } else if (ownBreaks) {
            // Own line breaks are counted, not wrapped, so no LineEnds are filled.
            object.LineCount = static_cast<int16_t>(ownLineCount(object.Text));
        } else {
            wrapText(report, object, pageWidth, pixelsPerInch);
        }
        // Width is set again from the unextended width, then grows. For right alignment the box
        // grows leftward, so its right edge stays where it was.
        object.Width = storedUnits(width) + kExtendedBoxGrowth;
        if (args.alignment == kAlignRight)
            object.HPos -= kExtendedBoxGrowth;
    } else if (args.height == 0) {
        // A zero height means a single line.
        const int32_t lines = wrapText(report, object, pageWidth, pixelsPerInch);
        // A zero height makes wrapText return every line, and only the first is then kept.
        if (lines >= 2)
            keepFirstLine(object, lines);
    } else {
        wrapText(report, object, pageWidth, pixelsPerInch);
    }
    return object;
}

float textAscent(TReport& report, const TTextLook& look)
{
    // Measuring adds the font to the report's font table when it is new.
    const ResolvedFont font = resolveInstalledFont(report, look);
    const int32_t fontIndex = internFont(report, font.name, font.size, font.style);
    return verticalMetrics(report.Fonts[fontIndex], font.size).ascent;
}

void addText(TReport& report, const TTextArguments& args, double pixelsPerInch)
{
    // Fonts are interned while the object is made: refused before that.
    report.refuseChangeDuringPageWalk();
    // A zero object width in textObject is measured against this page's width.
    TPageObject& page = report.drawPage();
    TReportObject object = textObject(report, args, page.Width, pixelsPerInch);
    report.appendObject(page) = std::move(object);
}

void addReportField(TReport& report, const TFieldArguments& args)
{
    refuseUnstorablePlace(args);
    TPageObject& page = report.drawPage();
    // The object count before appending is the new object's index. The object is looked up by that
    // index only after its fonts have been interned.
    const int32_t index = page.objectCount();
    report.appendObject();

    const ResolvedFont font = resolveFont(report, args.fontName, args.fontStyle, args.fontSize);
    internPdfFont(report, font.name, font.style);
    const int32_t fontIndex = internFont(report, font.name, font.size, font.style);

    TReportObject& object = page.Objects[index];
    object.ObjType = ObjType::Field;
    fillTextLook(object, args, fontIndex, font.size);
    object.Text = args.expression;
    object.Width = storedUnits(args.width);
    object.Format = args.picture.value_or(std::string());
    object.DataType = fieldDataType(args.dataType);
    object.SubType = fieldSubType(args.subType);
    object.BackStyle = args.backStyle > 1 ? storedStyle(TBackStyle::Opaque) : static_cast<uint8_t>(args.backStyle);
    // A right-aligned field is given by its right edge.
    if (args.alignment == kAlignRight) {
        // A zero width takes the whole distance from the page's left edge, so HPos becomes 0. For
        // example, hPos 5 inches and width 2 inches give Width 20000 and HPos 30000.
        if (object.Width == 0)
            object.Width = object.HPos;
        object.HPos -= object.Width;
    }
    const VerticalMetrics metrics = verticalMetrics(report.Fonts[fontIndex], font.size);
    object.VPos = storedUnits(args.vPos - metrics.ascent);
    object.LineHeight = metrics.lineHeight;
}

} // namespace orv
