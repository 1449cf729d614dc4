#pragma once

#include "barcodes/SymbolShape.h"
#include "document/BarcodeTypes.h"

#include <QRectF>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace orv {

struct TReportObject;

// Data or options a two-dimensional symbology cannot take; the message
// names the symbology and gives the encoder's reason.
class EMatrixCodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The modules of a two-dimensional symbol, as libzint encodes them.
struct TModuleMatrix {
    int rows = 0;
    int columns = 0;
    int rowHeight = 1; // modules a row is tall: PDF417 rows are 3
    int quietZone = 0; // blank modules on every side
    bool swissCross = false;
    std::vector<uint8_t> dark; // row by row, 1 for a dark module

    bool isDark(int row, int column) const { return dark[static_cast<size_t>(row * columns + column)] != 0; }
};

// The options a symbol is encoded with; -1 takes the symbology's own.
struct TMatrixOptions {
    int32_t errorLevel = -1;
    int32_t quietZone = -1;
    // Data Matrix takes the smallest rectangular size that holds the data
    // (and fails when none does); otherwise it is square.
    bool rectangular = false;
    // PDF417's data columns, 1 .. 30; 0 lets libzint choose.
    int columns = 0;
};

// Encodes UTF-8 `data` (a GS1 element string with parentheses for the GS1
// types) in a two-dimensional symbology. Throws EMatrixCodeError when the
// data or the options do not fit it.
TModuleMatrix encodeMatrix(TBarcodeType type, std::string_view data, const TMatrixOptions& options = {});

// The symbol of a barcode object of a two-dimensional type; none when its
// data cannot be encoded (AddBarCode refuses such data, so only objects
// made otherwise lack one). Data Matrix turns rectangular, and PDF417
// takes as many columns, as give the largest modules in the object's box.
std::optional<TModuleMatrix> matrixOfObject(const TReportObject& object);

// The side of the largest square modules with which `matrix` and its quiet
// zone, turned by `angle` degrees, fit a box of `size`.
double moduleSize(const TModuleMatrix& matrix, QSizeF size, double angle);

// The dark modules of `matrix`, merged along rows, in the largest square
// modules with which the symbol and its quiet zone, turned by `angle`
// degrees counter-clockwise, fit `box`, centred in it. The Swiss cross is
// cut out of the modules and added as dark parts.
std::vector<TSymbolElement> matrixElements(const TModuleMatrix& matrix, const QRectF& box, double angle);

} // namespace orv
