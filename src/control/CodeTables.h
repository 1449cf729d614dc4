#pragma once

// The codes hosts pass to the interface (paper sizes, fill styles, barcode
// types, PDF and e-mail settings ...): each family with the operations that
// take it and what every code means, for the reference and help texts.
// Families whose names the engine keeps in tables of its own (paper sizes,
// paper bins, barcodes, languages, interface texts) are read from those
// tables; chart types and TIFF compressions from the code that decides them.

#include <string>
#include <vector>

namespace orv {

// An operation that takes a family's codes: through `parameter`, or as the
// value of a property when `parameter` is empty.
struct TCodeUse {
    std::string operation;
    std::string parameter;
};

struct TCodeRow {
    std::string code;
    std::string meaning;
    // The code's name as a constant (Python's orvreport.Align.RIGHT); empty
    // for a row that is not one number or has no name of its own.
    std::string symbol = {};
};

struct TCodeFamily {
    std::string title;
    std::vector<TCodeUse> usedBy;
    std::vector<TCodeRow> rows;
    // What a value without a row does; empty when nothing needs saying.
    std::string otherValues;
    // The family's name as a set of constants (orvreport.Align); empty for a
    // family whose codes are not given names.
    std::string symbol = {};
};

// Every family, in the order the reference lists them.
const std::vector<TCodeFamily>& codeFamilies();

} // namespace orv
