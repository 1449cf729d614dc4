// The text operations of the control: text objects, report fields, text
// measuring and the PDF font list that text fills.

#include "control/EnginePrivate.h"

#include "document/TextLayout.h"
#include "document/TextObjects.h"
#include "platform/Screen.h"

namespace orv {

namespace {

// A missing optional text argument stays missing; any other value is text.
std::optional<std::string> optionalText(const Variant& value)
{
    if (value.isMissing())
        return std::nullopt;
    return value.toString();
}

// A style argument: missing falls back to the current style, a string is
// taken, and any other value means no style.
std::optional<std::string> styleArgument(const Variant& value)
{
    if (value.isMissing())
        return std::nullopt;
    // For example, the string "B" is kept, a number such as 5 gives an empty string, and an
    // omitted argument gives no value.
    return value.isString() ? value.toString() : std::string();
}

} // namespace

void TReportEngine::AddText(const Variant& cName, const Variant& cText, float nHPos, float nVPos, float nWidth,
                      float nHeight, const Variant& cFontName, int32_t nFontSize, int32_t nForeColor,
                      int32_t nBackColor, const Variant& cFontStyle, int32_t nRotationAngle, int32_t nBackStyle,
                      int32_t nAlignment, const Variant& cSubType, int32_t nAlphaLevel, int32_t nStringTrimmingStyle,
                      int32_t nLineSpacing)
{
    runTrapped([&] {
        TTextArguments args;
        args.name = cName.toString();
        args.text = cText.toString();
        args.hPos = nHPos;
        args.vPos = nVPos;
        args.width = nWidth;
        args.height = nHeight;
        // Only the font name, font style and subtype may be absent; the numeric arguments go to
        // addText exactly as passed.
        args.fontName = optionalText(cFontName);
        args.fontSize = nFontSize;
        args.foreColor = nForeColor;
        args.backColor = nBackColor;
        args.fontStyle = styleArgument(cFontStyle);
        args.rotationAngle = nRotationAngle;
        args.backStyle = nBackStyle;
        args.alignment = nAlignment;
        args.subType = optionalText(cSubType);
        args.alphaLevel = nAlphaLevel;
        args.trimmingStyle = nStringTrimmingStyle;
        args.lineSpacing = nLineSpacing;
        // Text objects get the screen's pixels per inch, which addReportField at the end of
        // AddReportField does not.
        addText(*d->report, args, screenPixelsPerInch());
    });
}

void TReportEngine::AddReportField(const Variant& cName, const Variant& cExpression, float nHPos, float nVPos,
                             float nWidth, float nHeight, const Variant& cPicture, const Variant& cDataType,
                             const Variant& cFontName, int32_t nFontSize, int32_t nForeColor, int32_t nBackColor,
                             const Variant& cFontStyle, int32_t nRotationAngle, int32_t nBackStyle,
                             int32_t nAlignment, const Variant& cSubType, int32_t nAlphaLevel)
{
    runTrapped([&] {
        TFieldArguments args;
        args.name = cName.toString();
        args.expression = cExpression.toString();
        args.hPos = nHPos;
        args.vPos = nVPos;
        args.width = nWidth;
        args.height = nHeight;
        // Picture and data type are optional like font name and subtype, so an omitted one stays
        // absent rather than becoming empty text.
        args.picture = optionalText(cPicture);
        args.dataType = optionalText(cDataType);
        args.fontName = optionalText(cFontName);
        args.fontSize = nFontSize;
        args.foreColor = nForeColor;
        args.backColor = nBackColor;
        args.fontStyle = styleArgument(cFontStyle);
        args.rotationAngle = nRotationAngle;
        args.backStyle = nBackStyle;
        args.alignment = nAlignment;
        args.subType = optionalText(cSubType);
        args.alphaLevel = nAlphaLevel;
        addReportField(*d->report, args);
    });
}

// The first two integer arguments are unnamed and never read; only width, text and alignment reach
// the measurement.
Variant TReportEngine::GetTextHeight(int32_t, int32_t, int32_t nWidth, const Variant& cText, int32_t nAlignment)
{
    return runTrapped([&] {
        // The height is kept in lastTextHeight before it is returned, so get_LastTextHeight
        // reports the most recent measurement that did not throw.
        d->lastTextHeight = measureTextHeight(*d->report, nWidth, cText.toString(), nAlignment, screenPixelsPerInch());
        return Variant(d->lastTextHeight);
    });
}

int32_t TReportEngine::get_LastTextHeight()
{
    return d->lastTextHeight;
}

// LastTextHeight is read-only: anything written is dropped.
void TReportEngine::put_LastTextHeight(int32_t) {}

int32_t TReportEngine::get_PDFFontCount()
{
    // Counts the fonts held in the report's PdfFonts list; PDFFontMetric checks its index against
    // this count.
    return static_cast<int32_t>(d->report->PdfFonts.size());
}

Variant TReportEngine::PDFFontMetric(int32_t nFontIndex, int32_t nAttribute, int32_t nEmbedFont)
{
    // Font indices start at 1: with three fonts, index 3 reads PdfFonts[2], while 0 or 4 give an
    // empty string.
    if (nFontIndex < 1 || nFontIndex > get_PDFFontCount())
        return Variant("");
    TPDFReportFont& entry = d->report->PdfFonts[nFontIndex - 1];
    // Attribute 0 returns the name, 1 sets the embed flag, 2 returns it, and any other attribute
    // returns an empty string.
    switch (nAttribute) {
    case 0:
        return Variant(entry.Name);
    case 1:
        // Only 0 or 1 may be stored; any other value returns -1 and leaves Embed as it was, while
        // a stored value returns 0.
        if (nEmbedFont != 0 && nEmbedFont != 1)
            return Variant(-1);
        entry.Embed = nEmbedFont;
        return Variant(0);
    case 2:
        return Variant(entry.Embed);
    default:
        return Variant("");
    }
}

} // namespace orv
