/*
 * Chooses the tagged-PDF role of each report object. A cell placed by a table takes its role from
 * the page's table record. Any other object takes a default by its kind, which a tag matched by
 * the object's name may replace or turn into a layout artifact. m_headerPage keeps the first page
 * on which each table's header was tagged. For a repeated header to become an artifact, pages must
 * be asked in order.
 */
#include "pdfexport/PdfContentRoles.h"

#include "document/Page.h"
#include "platform/AsciiText.h"

#include <algorithm>

namespace orv {

namespace {

// How far from the page's top or bottom edge a page number counts as its
// header or footer.
constexpr double kBandInches = 1.0;

// The field text is upper-cased, and any of the words found anywhere in it counts, so a text
// containing _pageno matches _PAGENO.
bool showsPagination(const TReportObject& field)
{
    static constexpr const char* kWords[] = {"_PAGENO", "_PAGETOTAL", "DATE(", "TIME("};
    const std::string expression = asciiUpper(field.Text);
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* word) { return expression.find(word) != std::string::npos; });
}

TPdfContentRole artifact(const char* type, const char* subtype = "")
{
    TPdfContentRole role;
    role.artifactType = type;
    role.artifactSubtype = subtype;
    return role;
}

TPdfContentRole figure(std::string altText)
{
    TPdfContentRole role;
    role.role = "Figure";
    role.altText = std::move(altText);
    return role;
}

TPdfContentRole defaultRoleOf(const TPageObject& page, const TReportObject& object)
{
    switch (object.ObjType) {
    case ObjType::Field:
        if (showsPagination(object)) {
            if (object.VPos < kBandInches)
                return artifact("Pagination", "Header");
            if (object.VPos > page.Height - kBandInches)
                return artifact("Pagination", "Footer");
            return artifact("Pagination");
        }
        // A field that shows no pagination takes the paragraph role of plain text.
        [[fallthrough]];
    case ObjType::Text: {
        TPdfContentRole role;
        role.role = "P";
        return role;
    }
    case ObjType::Picture:
        return figure("Picture");
    case ObjType::Chart:
        return figure("Chart");
    case ObjType::BarCode:
        // The barcode's text becomes its alternative text.
        return figure(object.Text);
    default:
        // Every other kind, such as shapes, lines and grids, becomes a layout artifact.
        return artifact("Layout");
    }
}

} // namespace

TPdfContentRole TPdfContentRoles::tableCellRole(const TReportObject& object, int32_t pageNumber, int32_t part,
                                                int32_t row, int32_t column)
{
    constexpr int32_t kHeader = 1, kFooter = 3;
    // A negative column gets a layout artifact instead of a cell role.
    if (column < 0)
        return artifact("Layout");
    // try_emplace stores the current page only for a table name not seen before. Header cells on
    // that same page compare equal and are tagged. On a later page the stored page differs, so the
    // header becomes a pagination artifact. For example, a header on pages 3 and 4 is tagged TH on
    // page 3 and is an artifact on page 4.
    if (part == kHeader && m_headerPage.try_emplace(object.Name.str(), pageNumber).first->second != pageNumber)
        return artifact("Pagination");
    const char* section = part == kHeader ? "THead" : part == kFooter ? "TFoot" : "TBody";
    TPdfContentRole role;
    role.role = part == kHeader ? "TH" : "TD";
    if (part == kHeader)
        role.attributes = "<</O /Table /Scope /Column>>";
    // The groups name the nesting from table down to row: the table keyed by the object's name,
    // the section by its own word and the row by its number.
    role.groups = {{"Table", object.Name.str()},
                   {section, section},
                   {"TR", std::to_string(row)}};
    return role;
}

TPdfContentRole TPdfContentRoles::roleOf(const TPageObject& page, int32_t pageNumber, int32_t objectIndex)
{
    const TReportObject& object = page.Objects[static_cast<size_t>(objectIndex)];
    // lower_bound needs TableRoles sorted by Object index. The equality check then confirms an
    // exact record for this object.
    const auto table = std::lower_bound(page.Parts->TableRoles.begin(), page.Parts->TableRoles.end(), objectIndex,
                                        [](const TTableObjectRole& r, int32_t index) { return r.Object < index; });
    if (table != page.Parts->TableRoles.end() && table->Object == objectIndex)
        return tableCellRole(object, pageNumber, table->Part, table->Row, table->Column);
    TPdfContentRole role = defaultRoleOf(page, object);
    // The first tag with the object's name is used; later tags with the same name are never
    // reached.
    const auto tag = std::find_if(page.Parts->ObjectTags.begin(), page.Parts->ObjectTags.end(),
                                  [&](const TObjectTag& t) { return t.Name == object.Name; });
    if (tag == page.Parts->ObjectTags.end())
        return role;
    // An Artifact tag overrides any default role. An empty tag role keeps the default, but the
    // tag's language still applies.
    if (tag->Role == "Artifact") {
        role = artifact("Layout");
    } else if (!tag->Role.empty()) {
        role.role = tag->Role;
        role.altText = tag->AltText;
    }
    role.language = tag->Language;
    return role;
}

} // namespace orv
