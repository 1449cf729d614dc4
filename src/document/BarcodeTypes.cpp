/*
 * Translates the interface's barcode type numbers into the painter's symbology codes, and looks up
 * three strings for each code in constant tables. barcodeTypeOf sends 0..22 through
 * kByInterfaceNumber. It passes 30..36 through unchanged because the matrix enumerators carry
 * those same values, and it turns every other number into PostNet. The name, symbol and
 * description lookups all go through rowOf. rowOf reads kRows for the linear codes and kMatrixRows
 * for the matrix codes, so a code in neither range yields empty strings.
 */
#include "document/BarcodeTypes.h"

#include <array>

namespace orv {

namespace {

// Indexed by the interface's barcode type number.
constexpr std::array<TBarcodeType, kBarcodeTypeCount> kByInterfaceNumber = {
    TBarcodeType::Code39,     TBarcodeType::Code39Extended, TBarcodeType::PostNet,
    TBarcodeType::Codabar,    TBarcodeType::Interleaved2of5, TBarcodeType::Industrial2of5,
    TBarcodeType::Matrix2of5, TBarcodeType::Code93,         TBarcodeType::Code93Extended,
    TBarcodeType::Code128A,   TBarcodeType::Code128B,       TBarcodeType::Code128C,
    TBarcodeType::Ean8,       TBarcodeType::Ean13,          TBarcodeType::Ean128A,
    TBarcodeType::Ean128B,    TBarcodeType::Ean128C,        TBarcodeType::Msi,
    TBarcodeType::UpcA,       TBarcodeType::UpcE0,          TBarcodeType::UpcE1,
    TBarcodeType::UpcSupp2,   TBarcodeType::UpcSupp5,
};

// Indexed by TBarcodeType: the painter's name, what the symbol carries and
// the constant hosts name it by.
struct TBarcodeTypeRow {
    std::string_view name;
    std::string_view description;
    std::string_view symbol;
};
// Rows stand in the enum's order because rowOf indexes them by the code's value: Code39 has value
// 3, so its row is the fourth. The array's size fixes how many rows there are but not their order,
// so a reordered enum needs a reordered table.
constexpr std::array<TBarcodeTypeRow, kBarcodeTypeCount> kRows = {{
    {"2_5_interleaved", "Interleaved 2 of 5: digits, in pairs", "INTERLEAVED_2_OF_5"},
    {"2_5_industrial", "Industrial 2 of 5: digits", "INDUSTRIAL_2_OF_5"},
    {"2_5_matrix", "Matrix 2 of 5: digits", "MATRIX_2_OF_5"},
    {"Code39", "Code 39: digits, capital letters, space and - . $ / + %", "CODE39"},
    {"Code39 Extended", "Code 39 full ASCII: any character 0..127", "CODE39_EXTENDED"},
    {"Code128A", "Code 128, code set A: capitals, digits, punctuation and control characters", "CODE128A"},
    {"Code128B", "Code 128, code set B: printable ASCII, small letters included", "CODE128B"},
    {"Code128C", "Code 128, code set C: digit pairs (a leading 0 evens the count)", "CODE128C"},
    {"Code93", "Code 93: digits, letters (as capitals), space and - . $ / + %", "CODE93"},
    {"Code93 Extended", "Code 93 full ASCII: any character 0..127", "CODE93_EXTENDED"},
    {"MSI", "MSI Plessey: digits and a modulo-10 check digit", "MSI"},
    {"PostNet", "POSTNET (US mail): digits and a check digit as tall and short bars", "POSTNET"},
    {"Codebar", "Codabar: digits and - $ : / . + between start A and stop B", "CODABAR"},
    {"EAN8", "EAN-8: 8 digits (leading zeros added)", "EAN8"},
    {"EAN13", "EAN-13: 13 digits (leading zeros added)", "EAN13"},
    {"UPC_A", "UPC-A: 12 digits (leading zeros added)", "UPC_A"},
    {"UPC_E0", "UPC-E, number system 0: 6 digits", "UPC_E0"},
    {"UPC_E1", "UPC-E, number system 1: 6 digits", "UPC_E1"},
    {"UPC Supp2", "UPC/EAN two-digit add-on", "UPC_SUPP2"},
    {"UPC Supp5", "UPC/EAN five-digit add-on", "UPC_SUPP5"},
    {"EAN128A", "EAN-128 (GS1-128): FNC1, then Code 128 set A", "EAN128A"},
    {"EAN128B", "EAN-128 (GS1-128): FNC1, then Code 128 set B", "EAN128B"},
    {"EAN128C", "EAN-128 (GS1-128): FNC1, then Code 128 set C digit pairs", "EAN128C"},
}};

// Indexed by TBarcodeType from kFirstMatrixType on.
constexpr std::array<TBarcodeTypeRow, kMatrixTypeCount> kMatrixRows = {{
    {"QR Code", "QR Code (model 2): any text, UTF-8 beyond ASCII; error level by BarCodeErrorLevel (L, M, Q, H)",
     "QR"},
    {"Data Matrix", "Data Matrix ECC 200: any text, UTF-8 beyond ASCII", "DATA_MATRIX"},
    {"GS1 Data Matrix", "GS1 Data Matrix: a GS1 element string such as (01)09501101530003(17)260101",
     "GS1_DATA_MATRIX"},
    {"PDF417", "PDF417: any text, UTF-8 beyond ASCII; error level 0 .. 8 by BarCodeErrorLevel", "PDF417"},
    {"Aztec", "Aztec Code: any text, UTF-8 beyond ASCII; error correction percent by BarCodeErrorLevel", "AZTEC"},
    {"Swiss QR", "Swiss QR code: QR Code at error level M with the Swiss cross, 7 mm on a 46 mm symbol", "SWISS_QR"},
    {"GS1 QR", "GS1 QR Code: a GS1 element string such as (01)09501101530003(10)AB12", "GS1_QR"},
}};

// Null for the codes 23..29 and from 37 on.
const TBarcodeTypeRow* rowOf(TBarcodeType type)
{
    const auto index = static_cast<size_t>(type);
    if (index < kRows.size())
        return &kRows[index];
    // A matrix code is shifted to its place in kMatrixRows: Aztec, value 34, reads kMatrixRows[4].
    return isMatrixType(type) ? &kMatrixRows[index - kFirstMatrixType] : nullptr;
}

} // namespace

bool isMatrixType(TBarcodeType type)
{
    const int code = static_cast<int>(type);
    return code >= kFirstMatrixType && code < kFirstMatrixType + kMatrixTypeCount;
}

TBarcodeType barcodeTypeOf(int32_t interfaceType)
{
    // The matrix range is tested first because 30..36 lie past kBarcodeTypeCount and would
    // otherwise fall into the PostNet fallback below.
    if (interfaceType >= kFirstMatrixType && interfaceType < kFirstMatrixType + kMatrixTypeCount)
        return static_cast<TBarcodeType>(interfaceType);
    if (interfaceType < 0 || interfaceType >= kBarcodeTypeCount)
        return TBarcodeType::PostNet;
    // Interface and painter numbers differ: interface 0 selects Code39 (painter code 3), and
    // interface 2 selects PostNet.
    return kByInterfaceNumber[static_cast<size_t>(interfaceType)];
}

std::string_view barcodeTypeName(TBarcodeType type)
{
    const TBarcodeTypeRow* row = rowOf(type);
    // A code without a row gives an empty view, as do the two lookups below.
    return row ? row->name : std::string_view();
}

std::string_view barcodeTypeSymbol(TBarcodeType type)
{
    const TBarcodeTypeRow* row = rowOf(type);
    return row ? row->symbol : std::string_view();
}

std::string_view barcodeTypeDescription(TBarcodeType type)
{
    const TBarcodeTypeRow* row = rowOf(type);
    return row ? row->description : std::string_view();
}

} // namespace orv
