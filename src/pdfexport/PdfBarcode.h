#pragma once

#include "barcodes/SymbolShape.h"
#include "document/Units.h"

#include <vector>

namespace orv {

class TAsBarcode;
class TPdfCanvas;

// Paints a barcode on a PDF page with the geometry it has on a canvas, in
// PDF units with y measured from the page's bottom edge. Each element is
// filled as the closed path through its four rotated corners, with no
// outline, so every bar and space is exactly as wide as on the screen: bars
// in the bar colour, spaces in the space colour.
void drawPdfBarcode(TPdfCanvas& canvas, const TAsBarcode& barcode, double pageHeight);

// Paints the dark modules of a two-dimensional symbol as one path filled
// once in `colour`: the file holds one fill per symbol, and neighbouring
// modules share their edges exactly.
void drawPdfMatrixCode(TPdfCanvas& canvas, const std::vector<TSymbolElement>& elements, Colour colour,
                       double pageHeight);

} // namespace orv
