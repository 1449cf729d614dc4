#include "pdfexport/PdfContentRoles.h"

#include "document/Page.h"
#include "platform/AsciiText.h"

#include <algorithm>

namespace orv {

namespace {

// How far from the page's top or bottom edge a page number counts as its
// header or footer.
constexpr double kBandInches = 1.0;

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
        return figure(object.Text);
    default:
        return artifact("Layout");
    }
}

} // namespace

TPdfContentRole pdfContentRoleOf(const TPageObject& page, const TReportObject& object)
{
    TPdfContentRole role = defaultRoleOf(page, object);
    const auto tag = std::find_if(page.ObjectTags.begin(), page.ObjectTags.end(),
                                  [&](const TObjectTag& t) { return t.Name == object.Name; });
    if (tag == page.ObjectTags.end())
        return role;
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
