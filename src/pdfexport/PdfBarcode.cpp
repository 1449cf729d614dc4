/*
 * Turns barcode geometry, measured with y growing downward, into filled PDF paths with y flipped
 * against the page height. A linear barcode fills each element on its own in its bar or space
 * colour. A matrix symbol's modules are gathered as closed subpaths and painted in one colour with
 * one fill.
 */
#include "pdfexport/PdfBarcode.h"

#include "pdf/PdfCanvas.h"
#include "barcodes/Barcode.h"

namespace orv {

void drawPdfBarcode(TPdfCanvas& canvas, const TAsBarcode& barcode, double pageHeight)
{
    for (const TAsBarcode::Element& element : barcode.elements()) {
        canvas.setRGBFillColor(static_cast<int32_t>(element.bar ? barcode.ColorBar : barcode.Color));
        const auto& corners = element.corners;
        canvas.moveTo(static_cast<float>(corners[0].x()), static_cast<float>(pageHeight - corners[0].y()));
        for (size_t i = 1; i < corners.size(); ++i)
            canvas.lineTo(static_cast<float>(corners[i].x()), static_cast<float>(pageHeight - corners[i].y()));
        // Each element gets its own fill, because the next element may set a different fill
        // colour.
        canvas.fill(); // closes the path
    }
}

void drawPdfMatrixCode(TPdfCanvas& canvas, const std::vector<TSymbolElement>& elements, Colour colour,
                       double pageHeight)
{
    // An empty symbol writes nothing to the page, not even its colour.
    if (elements.empty())
        return;
    canvas.setRGBFillColor(static_cast<int32_t>(colour));
    for (const TSymbolElement& element : elements) {
        const auto& corners = element.corners;
        canvas.moveTo(static_cast<float>(corners[0].x()), static_cast<float>(pageHeight - corners[0].y()));
        for (size_t i = 1; i < corners.size(); ++i)
            canvas.lineTo(static_cast<float>(corners[i].x()), static_cast<float>(pageHeight - corners[i].y()));
        canvas.closePath();
    }
    // One fill paints every closed subpath gathered in the loop above.
    canvas.fill();
}

} // namespace orv
