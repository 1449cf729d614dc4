/*
 * Builds and paints linear barcodes. encode turns Text into width codes through the symbology of
 * Typ, and each code gets a width from Modul and the clamped ratio. The widths are stretched to a
 * requested width, or else by a width ratio. TSymbolPlacement then rotates them about an origin
 * chosen to put the turned bounding box at (Left, Top). barcodeOfObject loads a painter from a
 * report object, and drawBarcodeObject sends two-dimensional types to the matrix path instead.
 */
#include "barcodes/Barcode.h"

#include "barcodes/MatrixCode.h"
#include "barcodes/Symbology.h"
#include "document/ReportObject.h"
#include "platform/Colours.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <stdexcept>

namespace orv {

namespace {

} // namespace

void TAsBarcode::setModul(int32_t modul)
{
    // Values outside 1..49 are ignored, and the previous Modul stays.
    if (modul >= 1 && modul <= 49)
        m_modul = modul;
}

void TAsBarcode::setWidth(double requested)
{
    m_requestedWidth = roundToFourDecimals(requested);
    const double natural = width();
    if (natural > 0) {
        // The natural width is measured with the old Modul. With Modul 1, natural 95 and a request
        // of 190, trunc(1 × 190 / 95) gives 2. The requested width stays stored, so stretch still
        // meets it exactly.
        const auto modul = static_cast<int32_t>(std::trunc(m_modul * m_requestedWidth / natural));
        setModul(modul);
    }
}

double TAsBarcode::width() const
{
    return naturalWidth(encode());
}

double TAsBarcode::widthRatio() const
{
    const double natural = width();
    // This reports requested / natural, not the value setWidthRatio stored. It is 0 when no width
    // was requested and the symbol has width.
    return natural == 0 ? 1 : m_requestedWidth / natural;
}

void TAsBarcode::setWidthRatio(double ratio)
{
    m_widthRatio = roundToFourDecimals(ratio);
}

std::string TAsBarcode::encode() const
{
    const barcodes::TSymbology& symbology = barcodes::symbologyOf(Typ);
    return symbology.encode(symbology.data(Text));
}

std::string TAsBarcode::encodedText() const
{
    return barcodes::symbologyOf(Typ).data(Text);
}

double TAsBarcode::ratio() const
{
    return barcodes::symbologyOf(Typ).ratio.applied(Ratio);
}

double TAsBarcode::elementWidth(char code, double ratio) const
{
    // With Modul 2 and ratio 2.5, w1 is 5, so codes 0, 1, 2 and 3 give 2, 5, 7.5 and 10. Any
    // character outside the listed codes throws.
    const double w1 = roundToFourDecimals(m_modul * ratio);
    switch (code) {
    case '0':
    case '5':
    case 'A':
        return m_modul;
    case '1':
    case '6':
    case 'B':
        return w1;
    case '2':
    case '7':
    case 'C':
        return roundToFourDecimals(1.5 * w1);
    case '3':
    case '8':
    case 'D':
        return roundToFourDecimals(2 * w1);
    default:
        throw std::logic_error("TAsBarcode: internal Error");
    }
}

double TAsBarcode::naturalWidth(const std::string& codes) const
{
    const double r = ratio();
    double total = 0;
    for (char code : codes)
        total += elementWidth(code, r);
    return total;
}

// A requested width is met exactly; otherwise the width ratio, when set,
// stretches the natural width.
double TAsBarcode::stretch(double natural) const
{
    if (m_requestedWidth > 0 && natural > 0)
        return m_requestedWidth / natural;
    return m_widthRatio != 0 ? m_widthRatio : 1;
}

// Where the symbol's unrotated top-left corner goes so that the bounding
// box of the drawn symbol, turned by Angle, has its top-left corner at
// (Left, Top). The drawn width counts, so a stretched symbol lands in place
// whatever its natural width in the surface's units.
QPointF TAsBarcode::rotatedOrigin(double drawnWidth) const
{
    // At exactly 90 degrees, the cosine comes out as a tiny positive number, so the first case
    // applies and the origin moves down by the drawn width.
    const double radians = Angle * M_PI / 180;
    const double s = std::sin(radians);
    const double c = std::cos(radians);
    const double w = drawnWidth;
    const double h = Height;
    QPointF origin(Left, Top);
    if (s >= 0 && c >= 0)
        origin += QPointF(0, s * w);
    else if (s >= 0)
        origin += QPointF(-c * w, s * w - c * h);
    else if (c >= 0)
        origin += QPointF(-s * h, 0);
    else
        origin += QPointF(-c * w - s * h, -c * h);
    return origin;
}

std::vector<TAsBarcode::Element> TAsBarcode::elements() const
{
    const std::string codes = encode();
    const double r = ratio();
    const double natural = naturalWidth(codes);
    const double f = stretch(natural);
    // The origin uses the stretched width, so a stretched symbol still has its turned bounding box
    // at (Left, Top).
    const TSymbolPlacement placement(rotatedOrigin(natural * f), Angle);

    // Short bars are 2/5 of the height, hanging from the top except for
    // PostNet, whose bars stand on the baseline.
    const double shortHeight = std::round(0.4 * Height);
    const bool onBaseline = Typ == TBarcodeType::PostNet;
    std::vector<Element> result;
    result.reserve(codes.size());
    double x = 0;
    for (char code : codes) {
        const double e = elementWidth(code, r) * f;
        // In ASCII, 'A'..'D' all compare at or above '5', so short codes are painted as bars.
        const bool isShort = code >= 'A' && code <= 'D';
        const double y0 = isShort && onBaseline ? Height - shortHeight : 0;
        const double y1 = isShort && !onBaseline ? shortHeight : Height;
        result.push_back(placement.element(x, y0, x + e, y1, code >= '5'));
        // x advances by the stretched widths, so the elements touch with no gaps and end at the
        // stretched total.
        x += e;
    }
    return result;
}

void TAsBarcode::draw(QPainter& painter) const
{
    const QColor bars = qColorOf(ColorBar);
    // save and restore keep the caller's pen and brush. Spaces are filled white, not with Color.
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const Element& element : elements()) {
        painter.setBrush(element.bar ? bars : QColor(Qt::white));
        // The polygon of the rotated corners: exact at every angle.
        painter.drawPolygon(QPolygonF({element.corners[0], element.corners[1], element.corners[2], element.corners[3]}));
    }
    painter.restore();
}

TAsBarcode barcodeOfObject(const TReportObject& object, const QRectF& box, double widthRatio)
{
    TAsBarcode code;
    code.Angle = object.RotationAngle;
    // A type number at or beyond kBarcodeTypeCount falls back to PostNet.
    code.Typ = object.BarCodeType < kBarcodeTypeCount ? static_cast<TBarcodeType>(object.BarCodeType)
                                                       : TBarcodeType::PostNet;
    code.ColorBar = object.ForeColor;
    code.Text = object.Text;
    code.Left = box.x();
    code.Top = box.y();
    // A nonzero box width wins, and widthRatio is used only when the box has no width.
    if (box.width() != 0)
        code.setWidth(box.width());
    else
        code.setWidthRatio(widthRatio);
    code.Height = box.height();
    return code;
}

void drawBarcodeObject(QPainter& painter, const TReportObject& object, const QRect& box, double penScale)
{
    if (isMatrixType(static_cast<TBarcodeType>(object.BarCodeType))) {
        // A matrix symbol that fails to encode paints nothing.
        if (const std::optional<TModuleMatrix> matrix = matrixOfObject(object))
            fillSymbolBars(painter, matrixElements(*matrix, QRectF(box), object.RotationAngle), qColorOf(object.ForeColor));
        return;
    }
    // penScale acts only as the width ratio, so it matters only when the box width is 0.
    barcodeOfObject(object, QRectF(box), penScale).draw(painter);
}

} // namespace orv
