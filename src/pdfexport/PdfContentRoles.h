#pragma once

#include "pdf/PdfStructure.h"

#include <cstdint>
#include <map>
#include <string>

namespace orv {

struct TPageObject;
struct TReportObject;

// The structure roles of report objects in tagged PDF, page after page:
// the tag the host gave an object's name, or the default of its kind. Text
// is a paragraph; pictures, charts and barcodes are figures (a barcode's
// data its alternative text); fields that show page numbers or dates are
// pagination artifacts (header or footer ones in the top or bottom inch of
// the page); shapes, lines and grids are layout artifacts. Cells a table
// placed are TH or TD in their row of its THead, TBody or TFoot; the header
// a table repeats on later pages, its backgrounds and rules are artifacts.
class TPdfContentRoles {
public:
    TPdfContentRole roleOf(const TPageObject& page, int32_t pageNumber, int32_t objectIndex);

private:
    TPdfContentRole tableCellRole(const TReportObject& object, int32_t pageNumber, int32_t part, int32_t row,
                                  int32_t column);

    std::map<std::string, int32_t> m_headerPage; // table name -> the page its header is tagged on
};

} // namespace orv
