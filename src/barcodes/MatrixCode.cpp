#include "barcodes/MatrixCode.h"

#include "document/ReportObject.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace orv {

namespace {

// How one of our two-dimensional types asks libzint for its symbol.
struct TZintRow {
    int symbology;
    int inputMode;
    int ownQuietZone; // modules
    int rowHeight; // modules
    // The error levels BarCodeErrorLevel may choose: none (the level is
    // not the user's to choose), QR's four, PDF417's nine, Aztec's percent.
    enum class Levels { Fixed, Qr, Pdf417, AztecPercent } levels;
    int fixedLevel; // libzint's option_1 for Fixed, -1 its own
    int option3;
};

constexpr int kGs1Mode = GS1_MODE | GS1PARENS_MODE;
constexpr int kMaxQuietZone = 100;

// Indexed from kFirstMatrixType. The Swiss QR code takes level M (option 2).
constexpr TZintRow kZintRows[kMatrixTypeCount] = {
    {BARCODE_QRCODE, UNICODE_MODE, 4, 1, TZintRow::Levels::Qr, -1, 0},
    {BARCODE_DATAMATRIX, UNICODE_MODE, 1, 1, TZintRow::Levels::Fixed, -1, DM_SQUARE},
    {BARCODE_DATAMATRIX, kGs1Mode, 1, 1, TZintRow::Levels::Fixed, -1, DM_SQUARE},
    {BARCODE_PDF417, UNICODE_MODE, 2, 3, TZintRow::Levels::Pdf417, -1, 0},
    {BARCODE_AZTEC, UNICODE_MODE, 0, 1, TZintRow::Levels::AztecPercent, -1, 0},
    {BARCODE_QRCODE, UNICODE_MODE, 0, 1, TZintRow::Levels::Fixed, 2, 0},
    {BARCODE_QRCODE, kGs1Mode, 4, 1, TZintRow::Levels::Qr, -1, 0},
};

std::string nameOf(TBarcodeType type)
{
    return std::string(barcodeTypeName(type));
}

// libzint's option_1 for a BarCodeErrorLevel; -1 leaves it to libzint.
int zintErrorLevel(const TZintRow& row, TBarcodeType type, int32_t level)
{
    auto outside = [&](const char* range) {
        return EMatrixCodeError("BarCodeErrorLevel " + std::to_string(level) + " is outside " + range + " for "
                                + nameOf(type));
    };
    if (row.levels == TZintRow::Levels::Fixed)
        return row.fixedLevel;
    if (level == -1)
        return row.levels == TZintRow::Levels::Qr ? 2 : -1; // QR: M
    switch (row.levels) {
    case TZintRow::Levels::Qr:
        if (level < 0 || level > 3)
            throw outside("0 .. 3 (L, M, Q, H)");
        return level + 1;
    case TZintRow::Levels::Pdf417:
        if (level < 0 || level > 8)
            throw outside("0 .. 8");
        return level;
    case TZintRow::Levels::AztecPercent: {
        // Aztec corrects 10, 23, 36 or 50 percent: the first that reaches the request.
        constexpr int kPercents[] = {10, 23, 36, 50};
        for (int i = 0; i < 4; ++i)
            if (level >= 1 && level <= kPercents[i])
                return i + 1;
        throw outside("1 .. 50 percent");
    }
    default:
        return -1;
    }
}

bool isAscii(std::string_view data)
{
    return std::all_of(data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

struct TZintDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// An axis-aligned rectangle in modules of the symbol without quiet zone.
struct TModuleRect {
    double x0, y0, x1, y1;
};

// The parts of `r` outside the square `q`.
void addOutside(std::vector<TModuleRect>& out, const TModuleRect& r, const TModuleRect& q)
{
    if (r.x1 <= q.x0 || r.x0 >= q.x1 || r.y1 <= q.y0 || r.y0 >= q.y1) {
        out.push_back(r);
        return;
    }
    if (r.x0 < q.x0)
        out.push_back({r.x0, r.y0, q.x0, r.y1});
    if (r.x1 > q.x1)
        out.push_back({q.x1, r.y0, r.x1, r.y1});
    const double x0 = std::max(r.x0, q.x0), x1 = std::min(r.x1, q.x1);
    if (r.y0 < q.y0)
        out.push_back({x0, r.y0, x1, q.y0});
    if (r.y1 > q.y1)
        out.push_back({x0, q.y1, x1, r.y1});
}

// The Swiss cross of the QR-bill: a dark square 7/46 of the symbol's side
// in its centre, framed by 0.5/46 of white, holding a white cross shaped as
// on the Swiss flag (arms 6/32 of the square wide, spanning 20/32 of it).
// Modules under the square and its frame are cut away; the square less its
// cross is added as eight dark rectangles.
std::vector<TModuleRect> withSwissCross(const std::vector<TModuleRect>& runs, double side)
{
    const double centre = side / 2;
    const double half = side * 7 / 46 / 2;
    const double frame = side * 0.5 / 46;
    const TModuleRect cleared = {centre - half - frame, centre - half - frame, centre + half + frame,
                                 centre + half + frame};
    std::vector<TModuleRect> out;
    for (const TModuleRect& run : runs)
        addOutside(out, run, cleared);
    const double arm = 2 * half * 3 / 32; // half the arm's width
    const double reach = 2 * half * 10 / 32; // half the cross's span
    const double lo = centre - half, hi = centre + half;
    const double a0 = centre - arm, a1 = centre + arm, r0 = centre - reach, r1 = centre + reach;
    const TModuleRect parts[] = {
        {lo, lo, a0, a0}, {a1, lo, hi, a0}, {lo, a1, a0, hi}, {a1, a1, hi, hi}, // corners
        {a0, lo, a1, r0}, {a0, r1, a1, hi}, {lo, a0, r0, a1}, {r1, a0, hi, a1}, // beyond the arms
    };
    out.insert(out.end(), std::begin(parts), std::end(parts));
    return out;
}

// One encoding by libzint; `size` is its option_2 (0: the smallest that
// holds the data).
TModuleMatrix encodeOnce(TBarcodeType type, std::string_view data, const TMatrixOptions& options, int size)
{
    const TZintRow& row = kZintRows[static_cast<int>(type) - kFirstMatrixType];
    std::unique_ptr<zint_symbol, TZintDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw std::bad_alloc();
    symbol->symbology = row.symbology;
    symbol->input_mode = row.inputMode;
    symbol->option_1 = zintErrorLevel(row, type, options.errorLevel);
    symbol->option_2 = size;
    symbol->option_3 = row.option3;
    // Text beyond ASCII travels as UTF-8 bytes announced by ECI 26.
    if (row.inputMode == UNICODE_MODE && !isAscii(data))
        symbol->eci = 26;
    // A symbol the standards do not allow (a GS1 check that fails ...) is an
    // error here, not a warning.
    symbol->warn_level = WARN_FAIL_ALL;
    const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                       static_cast<int>(data.size()));
    if (status != 0)
        throw EMatrixCodeError(nameOf(type) + " cannot encode the data: " + symbol->errtxt);

    TModuleMatrix matrix;
    matrix.rows = symbol->rows;
    matrix.columns = symbol->width;
    matrix.rowHeight = row.rowHeight;
    matrix.quietZone = options.quietZone == -1 ? row.ownQuietZone : options.quietZone;
    matrix.swissCross = type == TBarcodeType::SwissQrCode;
    matrix.dark.resize(static_cast<size_t>(matrix.rows) * static_cast<size_t>(matrix.columns));
    // libzint packs each row's modules eight to a byte, the first in the low bit.
    for (int r = 0; r < matrix.rows; ++r)
        for (int c = 0; c < matrix.columns; ++c)
            matrix.dark[static_cast<size_t>(r * matrix.columns + c)] = (symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    return matrix;
}

bool isDataMatrix(TBarcodeType type)
{
    return type == TBarcodeType::DataMatrix || type == TBarcodeType::Gs1DataMatrix;
}

} // namespace

TModuleMatrix encodeMatrix(TBarcodeType type, std::string_view data, const TMatrixOptions& options)
{
    if (!isMatrixType(type))
        throw EMatrixCodeError("not a two-dimensional barcode type");
    if (options.quietZone < -1 || options.quietZone > kMaxQuietZone)
        throw EMatrixCodeError("BarCodeQuietZone " + std::to_string(options.quietZone) + " is outside 0 .. "
                               + std::to_string(kMaxQuietZone));
    if (type == TBarcodeType::Pdf417)
        return encodeOnce(type, data, options, options.columns);
    if (!options.rectangular || !isDataMatrix(type))
        return encodeOnce(type, data, options, 0);
    // Data Matrix's rectangles are libzint's sizes 25 (8 x 18) to 30
    // (16 x 48): the smallest that holds the data.
    constexpr int kFirstRectangle = 25, kLastRectangle = 30;
    for (int size = kFirstRectangle; size < kLastRectangle; ++size) {
        try {
            return encodeOnce(type, data, options, size);
        } catch (const EMatrixCodeError&) {
        }
    }
    return encodeOnce(type, data, options, kLastRectangle);
}

namespace {

// PDF417 in the number of data columns that gives the largest modules in
// `box`: libzint's own choice tells how many codewords the data takes, and
// each column count c then makes a symbol 17c + 69 modules wide and three
// modules a row tall.
TModuleMatrix fittedPdf417(std::string_view data, TMatrixOptions options, QSizeF box, double angle)
{
    TModuleMatrix own = encodeMatrix(TBarcodeType::Pdf417, data, options);
    constexpr int kFixedModules = 69, kColumnModules = 17, kMaxColumns = 30, kMinRows = 3, kMaxRows = 90;
    const int codewords = own.rows * ((own.columns - kFixedModules) / kColumnModules);
    int best = 0;
    double bestModule = moduleSize(own, box, angle);
    for (int columns = 1; columns <= kMaxColumns; ++columns) {
        const int rows = std::max(kMinRows, (codewords + columns - 1) / columns);
        if (rows > kMaxRows)
            continue;
        TModuleMatrix outline; // its size alone, no modules
        outline.rows = rows;
        outline.columns = kFixedModules + kColumnModules * columns;
        outline.rowHeight = own.rowHeight;
        outline.quietZone = own.quietZone;
        const double module = moduleSize(outline, box, angle);
        if (module > bestModule) {
            best = columns;
            bestModule = module;
        }
    }
    if (best == 0)
        return own;
    options.columns = best;
    try {
        return encodeMatrix(TBarcodeType::Pdf417, data, options);
    } catch (const EMatrixCodeError&) {
        return own; // the estimate was a row short
    }
}

} // namespace

std::optional<TModuleMatrix> matrixOfObject(const TReportObject& object)
{
    const auto type = static_cast<TBarcodeType>(object.BarCodeType);
    TMatrixOptions options{object.CodeErrorLevel, object.CodeQuietZone};
    const QSizeF box(object.Width, object.Height);
    std::optional<TModuleMatrix> matrix;
    try {
        if (type == TBarcodeType::Pdf417)
            return fittedPdf417(object.Text, options, box, object.RotationAngle);
        matrix = encodeMatrix(type, object.Text, options);
    } catch (const EMatrixCodeError&) {
        return std::nullopt;
    }
    if (!isDataMatrix(type))
        return matrix;
    options.rectangular = true;
    try {
        TModuleMatrix oblong = encodeMatrix(type, object.Text, options);
        if (moduleSize(oblong, box, object.RotationAngle) > moduleSize(*matrix, box, object.RotationAngle))
            return oblong;
    } catch (const EMatrixCodeError&) {
        // Data no rectangle holds stays square.
    }
    return matrix;
}

double moduleSize(const TModuleMatrix& matrix, QSizeF size, double angle)
{
    const double across = matrix.columns + 2.0 * matrix.quietZone;
    const double down = static_cast<double>(matrix.rows) * matrix.rowHeight + 2.0 * matrix.quietZone;
    const double radians = angle * M_PI / 180;
    const double s = std::abs(std::sin(radians));
    const double c = std::abs(std::cos(radians));
    // The bounding box of the turned symbol, in modules, must fit the box.
    return std::min(size.width() / (c * across + s * down), size.height() / (s * across + c * down));
}

std::vector<TSymbolElement> matrixElements(const TModuleMatrix& matrix, const QRectF& box, double angle)
{
    const double across = matrix.columns + 2.0 * matrix.quietZone;
    const double down = static_cast<double>(matrix.rows) * matrix.rowHeight + 2.0 * matrix.quietZone;
    const double module = moduleSize(matrix, box.size(), angle);
    if (!(module > 0) || matrix.columns == 0)
        return {};

    std::vector<TModuleRect> runs;
    for (int r = 0; r < matrix.rows; ++r) {
        const double y0 = static_cast<double>(r) * matrix.rowHeight;
        for (int col = 0; col < matrix.columns;) {
            if (!matrix.isDark(r, col)) {
                ++col;
                continue;
            }
            const int start = col;
            while (col < matrix.columns && matrix.isDark(r, col))
                ++col;
            runs.push_back({static_cast<double>(start), y0, static_cast<double>(col), y0 + matrix.rowHeight});
        }
    }
    if (matrix.swissCross)
        runs = withSwissCross(runs, matrix.columns);

    // Symbol coordinates measured from the box's centre, which the symbol's centre takes.
    const TSymbolPlacement placement(box.center(), angle);
    const double u0 = matrix.quietZone - across / 2, v0 = matrix.quietZone - down / 2;
    std::vector<TSymbolElement> elements;
    elements.reserve(runs.size());
    for (const TModuleRect& run : runs)
        elements.push_back(placement.element((u0 + run.x0) * module, (v0 + run.y0) * module, (u0 + run.x1) * module,
                                             (v0 + run.y1) * module, true));
    return elements;
}

} // namespace orv
