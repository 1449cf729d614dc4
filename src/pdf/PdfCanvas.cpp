/*
 * Appends PDF operators to the content stream of the page bound by TPdfDoc::addPage. Page-level
 * resources come from the document (fonts, transparency states, images) and are registered on the
 * page's Resources the first time each is used there. Every operator goes through writeOperator or
 * appends directly to the stream data, and nothing is written while no stream is bound. The canvas
 * also keeps a copy of the text state, saved and restored along with q and Q, so that repeated
 * font selections or word spacings write nothing.
 */
#include "pdf/PdfCanvas.h"

#include "pdf/PdfCompositeFont.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfErrors.h"
#include "pdf/PdfFont.h"
#include "pdf/PdfFormat.h"
#include "pdf/PdfObjects.h"
#include "platform/CodePages.h"

#include <cstdio>

namespace orv {

TPdfCanvas::TPdfCanvas(TPdfDoc& doc)
    : m_doc(doc)
{
}

// --- the current page ---------------------------------------------------------

void TPdfCanvas::bindPage(TPdfDictionary& page)
{
    // The text state is cleared before selectFont. Because Font is then null, the check in
    // selectFont cannot match, so each bound page gets its own Arial font resource and Tf line.
    m_page = &page;
    m_contents = page.lookupAs<TPdfStream>("Contents");
    m_savedAttributes.clear();
    m_attribute = TPdfCanvasAttribute{};
    selectFont("Arial", 10);
}

void TPdfCanvas::unbind()
{
    // The canvas holds raw pointers into the page objects; these are dropped before the document
    // spools or frees them.
    m_page = nullptr;
    m_contents = nullptr;
    m_attribute = TPdfCanvasAttribute{};
    m_savedAttributes.clear();
}

TPdfDictionary& TPdfCanvas::page() const
{
    if (!m_page)
        throw EPdfInvalidOperation("GetPage --the Page is nil");
    return *m_page;
}

int32_t TPdfCanvas::mediaBoxWidth() const
{
    const auto* box = page().lookupAs<TPdfArray>("MediaBox");
    // The width is the third entry of a four-entry MediaBox, e.g. [0 0 595 842] gives 595. A
    // missing box, another entry count or a non-number entry falls back to InitialPageWidth.
    const auto* width = box && box->count() == 4 ? dynamic_cast<const TPdfNumber*>(&box->item(2)) : nullptr;
    return width ? width->value() : m_doc.Settings.InitialPageWidth;
}

int32_t TPdfCanvas::mediaBoxHeight() const
{
    const auto* box = page().lookupAs<TPdfArray>("MediaBox");
    const auto* height = box && box->count() == 4 ? dynamic_cast<const TPdfNumber*>(&box->item(3)) : nullptr;
    return height ? height->value() : m_doc.Settings.InitialPageHeight;
}

void TPdfCanvas::setPageWidth(int32_t points)
{
    // This relies on the page having a four-number MediaBox, as addPage builds it.
    static_cast<TPdfNumber&>(page().lookupAs<TPdfArray>("MediaBox")->item(2)).setValue(points);
}

void TPdfCanvas::setPageHeight(int32_t points)
{
    static_cast<TPdfNumber&>(page().lookupAs<TPdfArray>("MediaBox")->item(3)).setValue(points);
}

TPdfDictionary& TPdfCanvas::resources(std::string_view kind) const
{
    // addPage creates Resources holding ExtGState, Font and XObject dictionaries; only those kinds
    // are asked for here.
    return *page().lookupAs<TPdfDictionary>("Resources")->lookupAs<TPdfDictionary>(kind);
}

// --- writing ------------------------------------------------------------------

void TPdfCanvas::writeOperator(std::initializer_list<double> operands, std::string_view op)
{
    // Calls made before bindPage or after unbind write nothing.
    if (!m_contents)
        return;
    std::string& data = m_contents->data();
    for (double operand : operands) {
        // Each operand is followed by a space, then the operator and a line feed, e.g. moveTo(x,
        // y) gives "x y m" on its own line.
        appendContentNumber(data, operand);
        data += ' ';
    }
    data += op;
    data += '\n';
}

void TPdfCanvas::writeColour(int32_t colour, std::string_view op)
{
    // Negative colour values are treated as 0 (black). The red byte is the lowest: 0x0000FF gives
    // components 1, 0, 0, i.e. red.
    const uint32_t rgb = colour > 0 ? static_cast<uint32_t>(colour) : 0;
    // Each component goes through a 32-bit float, as every content number does.
    writeOperator({static_cast<float>((rgb & 0xFF) / 255.0), static_cast<float>(((rgb >> 8) & 0xFF) / 255.0),
                   static_cast<float>(((rgb >> 16) & 0xFF) / 255.0)},
                  op);
}

// --- graphics state -----------------------------------------------------------

void TPdfCanvas::saveGraphicsState()
{
    // A copy of the text state goes on the stack, so the matching restore brings back the font and
    // sizes that q/Q restore in the viewer.
    m_savedAttributes.push_back(m_attribute);
    writeOperator({}, "q");
}

void TPdfCanvas::restoreGraphicsState()
{
    // An unmatched restore leaves the remembered state as it is but still writes Q.
    if (!m_savedAttributes.empty()) {
        m_attribute = m_savedAttributes.back();
        m_savedAttributes.pop_back();
    }
    writeOperator({}, "Q");
}

void TPdfCanvas::concatMatrix(float a, float b, float c, float d, float e, float f)
{
    writeOperator({a, b, c, d, e, f}, "cm");
}

void TPdfCanvas::setLineCap(uint8_t cap)
{
    // The integer is part of the operator text, so it is written as digits, not through the
    // content number format.
    writeOperator({}, std::to_string(cap) + " J");
}

void TPdfCanvas::setLineJoin(uint8_t join)
{
    writeOperator({}, std::to_string(join) + " j");
}

void TPdfCanvas::setLineWidth(float width)
{
    writeOperator({width}, "w");
}

void TPdfCanvas::setDashPattern(std::span<const uint8_t> pattern, uint8_t phase)
{
    std::string text = "[";
    // Pattern [3, 1] with phase 0 gives "[3 1 ] 0 d"; a leading 0 skips every entry, giving "[] 0
    // d".
    if (!pattern.empty() && pattern[0] != 0)
        for (uint8_t length : pattern)
            text += std::to_string(length) + " ";
    text += "] " + std::to_string(phase) + " d";
    writeOperator({}, text);
}

void TPdfCanvas::setRGBFillColor(int32_t colour)
{
    writeColour(colour, "rg");
}

void TPdfCanvas::setRGBStrokeColor(int32_t colour)
{
    writeColour(colour, "RG");
}

void TPdfCanvas::setAlpha(int32_t alpha)
{
    // getExtGState runs before the page check, so it throws without an open document even when no
    // page is bound.
    TPdfExtGState& state = m_doc.getExtGState(alpha);
    if (!m_page)
        return;
    TPdfDictionary& states = resources("ExtGState");
    // The state is registered on a page only once, however often that alpha is selected there.
    if (!states.lookup(state.resourceName))
        states.addReference(state.resourceName, state.dictionary);
    writeOperator({}, "/" + state.resourceName + " gs");
}

// --- paths --------------------------------------------------------------------

void TPdfCanvas::moveTo(float x, float y)
{
    writeOperator({x, y}, "m");
}

void TPdfCanvas::lineTo(float x, float y)
{
    writeOperator({x, y}, "l");
}

void TPdfCanvas::curveTo(float x1, float y1, float x2, float y2, float x3, float y3)
{
    writeOperator({x1, y1, x2, y2, x3, y3}, "c");
}

void TPdfCanvas::rectangle(float x, float y, float width, float height)
{
    writeOperator({x, y, width, height}, "re");
}

void TPdfCanvas::closePath()
{
    writeOperator({}, "h");
}

void TPdfCanvas::stroke()
{
    writeOperator({}, "S");
}

void TPdfCanvas::fill()
{
    writeOperator({}, "f");
}

void TPdfCanvas::fillStroke()
{
    writeOperator({}, "B");
}

void TPdfCanvas::closeFillStrokeEvenOdd()
{
    writeOperator({}, "b*");
}

void TPdfCanvas::fillEvenOdd()
{
    writeOperator({}, "f*");
}

void TPdfCanvas::fillStrokeEvenOdd()
{
    writeOperator({}, "B*");
}

void TPdfCanvas::clip()
{
    writeOperator({}, "W");
}

void TPdfCanvas::endPath()
{
    writeOperator({}, "n");
}

// --- text ---------------------------------------------------------------------

void TPdfCanvas::beginText()
{
    writeOperator({}, "BT");
}

void TPdfCanvas::endText()
{
    writeOperator({}, "ET");
}

void TPdfCanvas::moveTextPosition(float x, float y)
{
    writeOperator({x, y}, "Td");
}

void TPdfCanvas::setTextMatrix(double a, double b, double c, double d, double e, double f)
{
    writeOperator({a, b, c, d, e, f}, "Tm");
}

void TPdfCanvas::showText(std::string_view bytes)
{
    if (!m_contents)
        return;
    // The font is told of the bytes only when they are actually written to a stream.
    if (m_attribute.Font)
        m_attribute.Font->noteShown(bytes);
    std::string& data = m_contents->data();
    data += '(';
    appendEscapedLiteral(data, bytes);
    data += ") Tj\n";
}

void TPdfCanvas::setFontAndSize(std::string_view resourceName, float size)
{
    writeOperator({}, std::string(resourceName) + " " + formatContentNumber(size) + " Tf");
}

void TPdfCanvas::selectFont(const std::string& key, float size)
{
    TPdfFont& font = m_doc.getFont(key);
    // The same font at a different size still writes a new Tf line.
    if (m_attribute.Font == &font && m_attribute.FontSize == size)
        return;
    // Without a page, only the remembered state changes; no resource or Tf is written.
    if (m_page) {
        TPdfDictionary& fonts = resources("Font");
        if (!fonts.lookup(font.resourceName()))
            fonts.addReference(font.resourceName(), font.dictionary());
        setFontAndSize("/" + font.resourceName(), size);
    }
    m_attribute.Font = &font;
    // Clearing the composite font means a later selectCompositeFont of the previous composite font
    // is not skipped.
    m_attribute.CompositeFont = nullptr;
    setFontSize(size);
}

void TPdfCanvas::setWordSpacing(float value)
{
    // Validation happens in setWordSpace before Tw is written, so a negative value throws without
    // writing anything.
    if (value == m_attribute.WordSpace)
        return;
    setWordSpace(value);
    writeOperator({value}, "Tw");
}

void TPdfCanvas::selectCompositeFont(TPdfCompositeFont& font, float size)
{
    if (m_attribute.CompositeFont == &font && m_attribute.FontSize == size)
        return;
    if (m_page) {
        TPdfDictionary& fonts = resources("Font");
        if (!fonts.lookup(font.resourceName()))
            fonts.addReference(font.resourceName(), font.dictionary());
        setFontAndSize("/" + font.resourceName(), size);
    }
    m_attribute.Font = nullptr;
    m_attribute.CompositeFont = &font;
    setFontSize(size);
}

void TPdfCanvas::showGlyphs(std::string_view array)
{
    if (!m_contents)
        return;
    std::string& data = m_contents->data();
    // The operand is written as given, so the caller builds the whole bracketed array.
    data += array;
    data += " TJ\n";
}

void TPdfCanvas::setTextRise(float rise)
{
    writeOperator({rise}, "Ts");
}

void TPdfCanvas::beginActualText(std::string_view utf8)
{
    // The text is written as a UTF-16BE hex string with its byte order mark, e.g. "Aé" gives
    // <FEFF004100E9>. A character outside the basic plane gives two units.
    std::string units = "FEFF";
    for (char16_t unit : utf8ToUtf16(utf8)) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unit));
        units += digits;
    }
    writeOperator({}, "/Span <</ActualText <" + units + ">>> BDC");
}

// Tagged pages mark every object, so these append in place, in the shortest
// form: a name or dictionary needs no space before the next token.
void TPdfCanvas::beginMarkedContent(std::string_view tag, int32_t mcid)
{
    if (!m_contents)
        return;
    std::string& data = m_contents->data();
    data += '/';
    data += escapeName(tag);
    // The buffer holds "<</MCID " (8 chars), at most 11 characters of an int32 and 6 more. Tag P
    // with mcid 12 gives "/P<</MCID 12>>BDC" and a line feed.
    char text[40] = "<</MCID ";
    char* end = writePdfInteger(text + 8, mcid);
    for (char c : {'>', '>', 'B', 'D', 'C', '\n'})
        *end++ = c;
    data.append(text, end);
}

void TPdfCanvas::beginArtifact(std::string_view type, std::string_view subtype)
{
    if (!m_contents)
        return;
    std::string& data = m_contents->data();
    data += "/Artifact<</Type/";
    data += type;
    // The type and subtype are appended without escapeName, unlike the tag of beginMarkedContent.
    if (!subtype.empty()) {
        data += "/Subtype/";
        data += subtype;
    }
    data += ">>BDC\n";
}

void TPdfCanvas::endMarkedContent()
{
    writeOperator({}, "EMC");
}

void TPdfCanvas::setWordSpace(float value)
{
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(value >= 0))
        throw EPdfInvalidValue("SetWordSpace --invalid word space");
    m_attribute.WordSpace = value;
}

void TPdfCanvas::setCharSpace(float value)
{
    if (!(value >= -30 && value <= 300))
        throw EPdfInvalidValue("SetCharSpace --invalid char space");
    m_attribute.CharSpace = value;
}

void TPdfCanvas::setFontSize(float value)
{
    if (!(value >= 0 && value <= 300))
        throw EPdfInvalidValue("SetCharSpace --invalid font size");
    m_attribute.FontSize = value;
}

void TPdfCanvas::setHorizontalScaling(uint16_t percent)
{
    if (percent < 10 || percent > 300)
        throw EPdfInvalidValue("SetHorizontalScaling --invalid font size");
    m_attribute.HorizontalScaling = percent;
}

void TPdfCanvas::setLeading(float value)
{
    if (!(value >= 0 && value <= 300))
        throw EPdfInvalidValue("SetLeading --invalid font size");
    m_attribute.Leading = value;
}

// --- images -------------------------------------------------------------------

void TPdfCanvas::paintXObject(std::string_view name)
{
    writeOperator({}, "/" + escapeName(name) + " Do");
}

void TPdfCanvas::drawXObject(float x, float y, float width, float height, const std::string& name)
{
    TPdfImage* image = m_doc.findXObject(name);
    // An unregistered name throws before anything is written or registered.
    if (!image)
        throw EPdfInvalidValue("DrawXObject --XObject not found: " + name);
    TPdfDictionary& images = resources("XObject");
    if (!images.lookup(name))
        images.addReference(name, *image);
    saveGraphicsState();
    // The matrix maps the unit square onto the box, e.g. 100 by 50 at (20, 30) gives "100 0 0 50
    // 20 30 cm".
    concatMatrix(width, 0, 0, height, x, y);
    paintXObject(name);
    restoreGraphicsState();
}

} // namespace orv
