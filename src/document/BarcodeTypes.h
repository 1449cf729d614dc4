#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

// The symbologies of the barcode painter. A barcode object keeps one of
// these codes in its BarCodeType field; the interface numbers them
// differently (see barcodeTypeOf).
enum class TBarcodeType : uint8_t {
    Interleaved2of5,
    Industrial2of5,
    Matrix2of5,
    Code39,
    Code39Extended,
    Code128A,
    Code128B,
    Code128C,
    Code93,
    Code93Extended,
    Msi,
    PostNet,
    Codabar,
    Ean8,
    Ean13,
    UpcA,
    UpcE0,
    UpcE1,
    UpcSupp2,
    UpcSupp5,
    Ean128A,
    Ean128B,
    Ean128C,
    // Two-dimensional symbols, numbered as the interface numbers them.
    QrCode = 30,
    DataMatrix,
    Gs1DataMatrix,
    Pdf417,
    Aztec,
    SwissQrCode,
    Gs1QrCode,
};

// The linear symbologies are 0 .. kBarcodeTypeCount - 1.
inline constexpr int kBarcodeTypeCount = 23;
inline constexpr int kFirstMatrixType = 30;
inline constexpr int kMatrixTypeCount = 7;

// Whether a symbology draws a matrix of modules (the types from 30 on).
bool isMatrixType(TBarcodeType type);

// The symbology an interface barcode type number 0..22 or 30..36 selects;
// every other number selects PostNet.
TBarcodeType barcodeTypeOf(int32_t interfaceType);

// The painter's own name of a symbology ("Code39", "2_5_interleaved",
// "Codebar", "QR Code" ...); empty for a code outside the table.
std::string_view barcodeTypeName(TBarcodeType type);

// The symbology's name as a host's constant ("CODE39", "QR" ...); empty for
// a code outside the table.
std::string_view barcodeTypeSymbol(TBarcodeType type);

// What a symbology is and which characters it carries ("Code 39: digits,
// capital letters ..."), for references; empty for a code outside the table.
std::string_view barcodeTypeDescription(TBarcodeType type);

} // namespace orv
