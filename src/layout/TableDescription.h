#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The parts of a table, as TableStyle numbers them.
enum class TTablePart : uint8_t {
    Body = 0,
    Header = 1,
    AlternateBody = 2, // every second body row
    Footer = 3,
};
inline constexpr int32_t kTablePartCount = 4;

// Text alignment codes of a column: those of text objects, and one more
// that lines numbers up at their decimal point.
inline constexpr int32_t kAlignDecimal = 4;

// How the rows of one part look. The defaults make a plain business
// table: 10-point Arial, thin grey rules, a shaded bold header.
struct TTablePartStyle {
    std::string FontName = "Arial";
    int32_t FontSize = 10;
    std::string FontStyle; // style letters, as AddText takes them
    int32_t ForeColor = 0x000000;
    int32_t BackColor = 0xFFFFFF; // white: no background is drawn
    int32_t BorderWidth = 1;      // pixels; 0 draws no rules
    int32_t BorderColor = 0xA0A0A0;
    float Padding = 0.04f; // inches between a cell's rules and its text
};

struct TTableColumn {
    std::string Header;
    float Width = 0; // inches; 0 shares what the fixed columns leave
    int32_t Alignment = 0;
};

struct TTableRow {
    std::vector<std::string> Cells;
    bool KeepWithNext = false;
};

// Where a table stands: on page `Page` from (HPos, VPos), Width wide, its
// rows stopping above Bottom; pages it adds start at ContinueVPos. Inches.
struct TTablePlace {
    int32_t Page = 1;
    float HPos = 0, VPos = 0, Width = 0, Bottom = 0, ContinueVPos = 0;
};

struct TTableDescription {
    std::string Name;
    TTablePlace Place;
    std::vector<TTableColumn> Columns;
    std::array<TTablePartStyle, kTablePartCount> Styles;
    std::vector<TTableRow> Rows;
    std::vector<TTableRow> FooterRows;

    const TTablePartStyle& style(TTablePart part) const { return Styles[static_cast<size_t>(part)]; }
    // Each column's width in inches, shared columns taking equal parts of
    // what the fixed ones leave.
    std::vector<float> columnWidths() const;
};

// A length for messages: "6.50 in".
std::string inchesText(float inches);

} // namespace orv
