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

// Indexed by TBarcodeType: the painter's name and what the symbol carries.
struct TBarcodeTypeRow {
    std::string_view name;
    std::string_view description;
};
constexpr std::array<TBarcodeTypeRow, kBarcodeTypeCount> kRows = {{
    {"2_5_interleaved", "Interleaved 2 of 5: digits, in pairs"},
    {"2_5_industrial", "Industrial 2 of 5: digits"},
    {"2_5_matrix", "Matrix 2 of 5: digits"},
    {"Code39", "Code 39: digits, capital letters, space and - . $ / + %"},
    {"Code39 Extended", "Code 39 full ASCII: any character 0..127"},
    {"Code128A", "Code 128, code set A: capitals, digits, punctuation and control characters"},
    {"Code128B", "Code 128, code set B: printable ASCII, small letters included"},
    {"Code128C", "Code 128, code set C: digit pairs (a leading 0 evens the count)"},
    {"Code93", "Code 93: digits, letters (as capitals), space and - . $ / + %"},
    {"Code93 Extended", "Code 93 full ASCII: any character 0..127"},
    {"MSI", "MSI Plessey: digits and a modulo-10 check digit"},
    {"PostNet", "POSTNET (US mail): digits and a check digit as tall and short bars"},
    {"Codebar", "Codabar: digits and - $ : / . + between start A and stop B"},
    {"EAN8", "EAN-8: 8 digits (leading zeros added)"},
    {"EAN13", "EAN-13: 13 digits (leading zeros added)"},
    {"UPC_A", "UPC-A: 12 digits (leading zeros added)"},
    {"UPC_E0", "UPC-E, number system 0: 6 digits"},
    {"UPC_E1", "UPC-E, number system 1: 6 digits"},
    {"UPC Supp2", "UPC/EAN two-digit add-on"},
    {"UPC Supp5", "UPC/EAN five-digit add-on"},
    {"EAN128A", "EAN-128 (GS1-128): FNC1, then Code 128 set A"},
    {"EAN128B", "EAN-128 (GS1-128): FNC1, then Code 128 set B"},
    {"EAN128C", "EAN-128 (GS1-128): FNC1, then Code 128 set C digit pairs"},
}};

const TBarcodeTypeRow* rowOf(TBarcodeType type)
{
    const auto index = static_cast<size_t>(type);
    return index < kRows.size() ? &kRows[index] : nullptr;
}

} // namespace

TBarcodeType barcodeTypeOf(int32_t interfaceType)
{
    if (interfaceType < 0 || interfaceType >= kBarcodeTypeCount)
        return TBarcodeType::PostNet;
    return kByInterfaceNumber[static_cast<size_t>(interfaceType)];
}

std::string_view barcodeTypeName(TBarcodeType type)
{
    const TBarcodeTypeRow* row = rowOf(type);
    return row ? row->name : std::string_view();
}

std::string_view barcodeTypeDescription(TBarcodeType type)
{
    const TBarcodeTypeRow* row = rowOf(type);
    return row ? row->description : std::string_view();
}

} // namespace orv
