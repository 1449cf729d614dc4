#pragma once

#include "pdf/PdfStructure.h"

namespace orv {

struct TPageObject;
struct TReportObject;

// The structure role of a report object in tagged PDF: the tag the host
// gave its name, or the default of its kind. Text is a paragraph; pictures,
// charts and barcodes are figures (a barcode's data its alternative text);
// fields that show page numbers or dates are pagination artifacts (header
// or footer ones in the top or bottom inch of the page); shapes, lines and
// grids are layout artifacts.
TPdfContentRole pdfContentRoleOf(const TPageObject& page, const TReportObject& object);

} // namespace orv
