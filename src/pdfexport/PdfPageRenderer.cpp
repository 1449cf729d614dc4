/*
 * Draws one report page onto the current PDF page. renderPdfPage builds a drawer that places the
 * page on its sheet through TPdfPagePlacement, then paints the watermark, each object in order and
 * the calendar. When the document is tagged, each of these is wrapped in structure marking. The
 * placement turns report positions in ten-thousandths of an inch into points, adds the sheet
 * cell's origin and the export offsets, and flips y against the media height. pdfPlaceOf rebuilds
 * the same placement for link targets. Between objects the drawer lets events run and stops once
 * the user cancels.
 */
#include "pdfexport/PdfPageRenderer.h"

#include "pdfexport/PdfContentRoles.h"

#include "document/GraphicObjects.h"
#include "document/Report.h"
#include "pdfexport/PdfBarcode.h"
#include "pdfexport/PdfContentRoles.h"
#include "pdf/PdfCanvas.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfDrawing.h"
#include "pdfexport/PdfPageDrawers.h"
#include "pdfexport/ReportPdfExport.h"
#include "platform/Rounding.h"
#include "barcodes/Barcode.h"
#include "barcodes/MatrixCode.h"
#include "render/SheetLayout.h"


#include <array>
#include <optional>
#include <cmath>
#include <functional>

namespace orv {

namespace {

// A dash pattern of five bytes and a phase. Every object starts from a
// solid pattern, so one object's dashes never leak into the next.
struct TDash {
    std::array<uint8_t, 5> bytes{};
    uint8_t phase = 0;
};

// The dashes of the dashed pen styles, dot to dash-dot-dot: one table for
// the outlines of shapes, arcs, chords, pies and grids, one for lines.
using TDashTable = std::array<TDash, 4>;
constexpr TDashTable kFigureDashes = {{
    {{3, 0, 0, 0, 0}, 0},
    {{1, 0, 0, 0, 0}, 1},
    {{3, 1, 0, 0, 0}, 0},
    {{3, 1, 1, 0, 0}, 0},
}};
// For the same style, lines use longer dashes than figure outlines; the dotted entry alone
// matches.
constexpr TDashTable kLineDashes = {{
    {{3, 0, 0, 0, 0}, 0},
    {{18, 0, 0, 0, 0}, 1},
    {{9, 6, 3, 6, 0}, 0},
    {{9, 3, 3, 3, 3}, 0},
}};

// Every other pen style draws solid.
TDash dashOf(const TDashTable& table, TPenStyle style)
{
    // The default TDash has all bytes zero and phase 0, and is used as the solid pattern.
    if (!isDashed(style))
        return {};
    return table[dashIndex(style)];
}

void setDash(TPdfCanvas& canvas, const TDash& dash)
{
    canvas.setDashPattern(dash.bytes, dash.phase);
}

// The corner radius of a rounded shape, in points.
float cornerRadius(uint8_t curvature)
{
    // Curvatures 12, 16, 24 and 32 have fixed radii. Any other value is scaled by 0.75, so 8 gives
    // 6 points and 20 gives 15.
    switch (curvature) {
    case 12:
        return 12;
    case 16:
        return 14;
    case 24:
        return 18;
    case 32:
        return 32;
    default:
        return curvature * 0.75f;
    }
}

class TPdfPageDrawer {
public:
    // m_place is built from m_canvas and m_page. It is safe here only because those members are
    // declared, and so initialised, before m_place.
    TPdfPageDrawer(TPdfExport& pdfExport, int32_t pageNumber, int32_t position)
        : m_export(pdfExport)
        , m_canvas(pdfExport.doc.canvas())
        , m_page(pdfExport.report.page(pageNumber))
        , m_pageNumber(pageNumber)
        , m_place(pdfPagePlacement(pdfExport.report, m_page, position, static_cast<float>(m_canvas.mediaBoxHeight())))
    {
    }

    // False when the export was cancelled on the way.
    bool draw()
    {
        // A null structure tree means untagged output, and nothing is marked.
        TPdfStructureTree* structure = m_export.doc.structure();
        // Tagged output marks every piece of content: as an element of the
        // structure or as an artifact. Links are marked by their annotation.
        auto marked = [&](const TPdfContentRole& role, auto&& draw) {
            if (structure)
                structure->begin(m_canvas, role);
            draw();
            if (structure)
                structure->end(m_canvas);
        };
        if (!m_page.WaterMark.Text.empty()) {
            TPdfContentRole watermark;
            watermark.artifactType = "Pagination";
            watermark.artifactSubtype = "Watermark";
            marked(watermark, [&] { drawPdfWatermark(m_export, m_place, m_page.WaterMark); });
        }
        for (int32_t i = 0; i < m_page.objectCount(); ++i) {
            const TReportObject& object = m_page.Objects[static_cast<size_t>(i)];
            // Annotations skip roleOf and are drawn unmarked. Other objects are asked by index,
            // which roleOf uses to find their table record.
            if (!structure || object.ObjType == ObjType::Annotation)
                drawObject(object);
            else
                marked(m_export.contentRoles.roleOf(m_page, m_pageNumber, i), [&] { drawObject(object); });
            // Cancellation is checked after each object. A cancelled page is left partly drawn,
            // and its calendar is not drawn.
            if (!proceed())
                return false;
        }
        // The calendar is drawn after all objects, so it lies on top of them.
        if (m_export.report.Calendar.CalendarShow) {
            TPdfContentRole calendar;
            calendar.role = "Figure";
            calendar.altText = "Calendar";
            marked(calendar, [&] { drawPdfCalendar(m_export, m_place, m_export.report.Calendar, m_pageNumber); });
        }
        return true;
    }

private:
    // Lets the progress window run now and then; false once the user
    // cancelled.
    bool proceed()
    {
        m_export.events.pace();
        // Without a progress window the export never counts as cancelled.
        return !(m_export.progress && m_export.progress->cancelled());
    }

    using Box = TPdfPagePlacement::Box;

    // The media height, used to turn the report's top-down y into PDF's bottom-up y.
    float hm() const { return m_place.mediaHeight; }

    void drawObject(const TReportObject& object)
    {
        switch (object.ObjType) {
        case ObjType::Text:
        case ObjType::Field:
            drawPdfTextObject(m_export, m_place, object, m_pageNumber);
            break;
        case ObjType::Shape:
        case ObjType::Arc:
        case ObjType::Chord:
        case ObjType::Pie:
            drawFigure(object);
            break;
        case ObjType::Grid:
            drawGrid(object);
            break;
        case ObjType::Line:
            drawLine(object);
            break;
        case ObjType::Picture:
            drawPdfPicture(m_export, m_place, object);
            break;
        case ObjType::Chart:
            drawChart(object);
            break;
        case ObjType::BarCode:
            drawBarcode(object);
            break;
        case ObjType::Annotation:
            drawAnnotation(object);
            break;
        // Kinds not listed draw nothing.
        default:
            break;
        }
    }

    float outlineWidth(const TReportObject& object) const
    {
        // BorderWidth is scaled to the sheet and multiplied by 0.66; a width of 3 at scale 1
        // strokes 1.98 points.
        return static_cast<float>(object.BorderWidth * m_place.scale * 0.66);
    }

    // Fill and stroke colours, the dash and the outline width of a shape,
    // arc or grid; a style without a border strokes in the fill colour with
    // the thinnest line.
    float selectFigurePen(const TReportObject& object)
    {
        m_canvas.setRGBFillColor(static_cast<int32_t>(object.FillColor));
        m_canvas.setRGBStrokeColor(static_cast<int32_t>(object.PenColor));
        setDash(m_canvas, dashOf(kFigureDashes, object.borderStyle()));
        if (object.borderStyle() == TPenStyle::None) {
            m_canvas.setRGBStrokeColor(static_cast<int32_t>(object.FillColor));
            return 0;
        }
        return outlineWidth(object);
    }

    // The outline path of a shape, arc, chord or pie in PDF coordinates.
    void appendPath(const TReportObject& object, const Box& b)
    {
        // The box's lower edge in PDF terms is the media height less top plus height. With media
        // 792, top 100 and height 50, bottom is 642.
        const float bottom = hm() - (b.top + b.height);
        switch (object.ObjType) {
        case ObjType::Arc:
            appendEllipticArc(m_canvas, PdfArcKind::Arc, b.x, bottom, b.width, b.height, object.StartAngle,
                              object.SweepAngle);
            return;
        case ObjType::Chord:
            appendEllipticArc(m_canvas, PdfArcKind::Chord, b.x, bottom, b.width, b.height, object.StartAngle,
                              object.SweepAngle);
            return;
        case ObjType::Pie:
            appendEllipticArc(m_canvas, PdfArcKind::Pie, b.x, bottom, b.width, b.height, object.StartAngle,
                              object.SweepAngle);
            return;
        default:
            break;
        }
        // Arcs, chords and pies returned above. A shape is an ellipse, a rounded rectangle from
        // curvature 1 up, or else a plain rectangle.
        if (object.isEllipse())
            appendEllipse(m_canvas, b.x, bottom, b.width, b.height);
        else if (object.Curvature >= 1)
            appendRoundedRectangle(m_canvas, b.x, bottom, b.width, b.height, cornerRadius(object.Curvature));
        else
            m_canvas.rectangle(b.x, bottom, b.width, b.height);
    }

    // Hatch lines in the fill colour, clipped to the figure, with the gaps
    // left open as on screen: a line every 6 points (8 screen pixels). Only
    // the lines that cross the page are written, counted in whole steps, so
    // a figure far larger than its page costs no more than the page.
    void hatchFigure(const TReportObject& object, const Box& b)
    {
        // Width and height may be negative, so the extent is normalised first. bottom and top are
        // then in PDF coordinates.
        const double left = std::min(b.x, b.x + b.width), width = std::abs(double(b.width));
        const double bottom = hm() - std::max(b.top, b.top + b.height), height = std::abs(double(b.height));
        const double top = bottom + height, right = left + width;
        // The part of the page the figure covers.
        const double seenLeft = std::max(left, 0.0), seenRight = std::min(right, double(m_canvas.mediaBoxWidth()));
        const double seenBottom = std::max(bottom, 0.0), seenTop = std::min(top, double(hm()));
        // When no part of the figure is on the page, nothing is saved or written.
        if (!(seenLeft < seenRight && seenBottom < seenTop))
            return;

        m_canvas.saveGraphicsState();
        appendPath(object, b);
        // clip and then endPath make the outline a clip for the hatch lines without painting it.
        // The restore at the end drops the clip again.
        m_canvas.clip();
        m_canvas.endPath();
        m_canvas.setRGBStrokeColor(static_cast<int32_t>(object.FillColor));
        // Hatch lines are always solid, whatever the border's dash.
        m_canvas.setDashPattern({}, 0);
        const float hatchWidth = static_cast<float>(0.75 * m_place.scale);
        const double step = 6 * m_place.scale;
        // Steps k = first .. last, at least 1, of offsets k x step from 0
        // that lie within [from, to] and below `limit`.
        auto eachStep = [&](double from, double to, double limit, const std::function<void(double)>& line) {
            const auto first = static_cast<int64_t>(std::max(1.0, std::ceil(from / step)));
            const double end = std::min(to, std::nextafter(limit, 0.0));
            for (int64_t k = first; k * step <= end; ++k)
                line(k * step);
        };
        auto segment = [&](double x1, double y1, double x2, double y2) {
            drawPdfLine(m_canvas, float(x1), float(y1), float(x2), float(y2), hatchWidth);
        };
        const TFillStyle style = object.fillStyle();
        if (style == TFillStyle::Horizontal || style == TFillStyle::Cross)
            eachStep(top - seenTop, top - seenBottom, height, [&](double d) { segment(seenLeft, top - d, seenRight, top - d); });
        if (style == TFillStyle::Vertical || style == TFillStyle::Cross)
            eachStep(seenLeft - left, seenRight - left, width,
                     [&](double d) { segment(left + d, seenBottom, left + d, seenTop); });
        // Diagonals at 45 degrees through the bottom edge at left + d - height
        // (forward) or left + d (backward), drawn across the seen part.
        const double span = width + height;
        // The range holds the d whose line meets the seen box. d runs over (0, width + height) for
        // the whole figure. For left 0, bottom 0, width 12, height 6, unclipped: d = 6 gives (0,0)
        // to (6,6), and d = 12 gives (6,0) to (12,6).
        if (style == TFillStyle::ForwardDiagonal || style == TFillStyle::DiagonalCross)
            eachStep(seenLeft - left + height - (seenTop - bottom), seenRight - left + height - (seenBottom - bottom), span,
                     [&](double d) {
                         const double x0 = left + d - height - bottom; // x = x0 + y
                         segment(x0 + seenBottom, seenBottom, x0 + seenTop, seenTop);
                     });
        if (style == TFillStyle::BackwardDiagonal || style == TFillStyle::DiagonalCross)
            eachStep(seenLeft - left + (seenBottom - bottom), seenRight - left + (seenTop - bottom), span,
                     [&](double d) {
                         // At y = bottom this line passes through left + d and rises leftward
                         // across the seen band.
                         const double x0 = left + d + bottom; // x = x0 - y
                         segment(x0 - seenBottom, seenBottom, x0 - seenTop, seenTop);
                     });
        m_canvas.restoreGraphicsState();
    }

    // Fills (solid or hatched) and strokes the figure's path; a hollow fill
    // only strokes. Below full alpha the fill is translucent.
    void paintFigure(const TReportObject& object, const Box& b, bool evenOdd)
    {
        // Grids ignore alpha. A translucent figure saves the state, so its alpha does not reach
        // later objects.
        const bool translucent = object.AlphaLevel < 255 && object.ObjType != ObjType::Grid;
        if (translucent) {
            m_canvas.saveGraphicsState();
            m_canvas.setAlpha(object.AlphaLevel);
        }
        // A hatched figure gets no solid fill: the clipped lines come first, then the outline is
        // stroked over them.
        if (isHatch(object.fillStyle())) {
            hatchFigure(object, b);
            appendPath(object, b);
            m_canvas.stroke();
        } else {
            appendPath(object, b);
            if (object.fillStyle() == TFillStyle::Hollow)
                m_canvas.stroke();
            else if (evenOdd) {
                m_canvas.closePath();
                m_canvas.closeFillStrokeEvenOdd();
            }
            else
                m_canvas.fillStroke();
        }
        if (translucent)
            m_canvas.restoreGraphicsState();
    }

    void drawFigure(const TReportObject& object)
    {
        const Box b = m_place.boxOf(object);
        const float lw = selectFigurePen(object);
        // Rounded shapes use a fixed 0.75 width with round caps and joins, whatever BorderWidth
        // gives, and fill even-odd.
        if (object.Curvature >= 1 && object.ObjType == ObjType::Shape) {
            // Rounded shapes and ellipses keep a fine round outline.
            m_canvas.setLineWidth(0.75f);
            m_canvas.setLineCap(1);
            m_canvas.setLineJoin(1);
            paintFigure(object, b, true);
            return;
        }
        m_canvas.setLineWidth(lw);
        m_canvas.setLineCap(0);
        m_canvas.setLineJoin(0);
        // Arcs, chords and pies always take the closed style.
        const TShapeStyle shapeStyle = object.ObjType == ObjType::Shape ? object.shapeStyle() : TShapeStyle::Closed;
        if (shapeStyle == TShapeStyle::Closed) {
            // lw is also 0 when BorderWidth is 0 under a visible pen style; the outline then takes
            // the fill colour too.
            m_canvas.setRGBStrokeColor(static_cast<int32_t>(lw != 0 ? object.PenColor : object.FillColor));
            paintFigure(object, b, false);
        } else if (isOpenBox(shapeStyle)) {
            drawOpenBox(object, b, lw, shapeStyle);
        }
    }

    // Open boxes: the fill, then only the named edges.
    void drawOpenBox(const TReportObject& object, const Box& b, float lw, TShapeStyle shapeStyle)
    {
        // Without a border, the whole figure is painted as a closed one.
        if (object.borderStyle() == TPenStyle::None) {
            paintFigure(object, b, true);
            return;
        }
        // The fill's own outline is stroked at width 0 in the fill colour, so only the named
        // edges, drawn next with lw, show the pen.
        m_canvas.setLineWidth(0);
        if (object.fillStyle() != TFillStyle::Hollow) {
            m_canvas.setRGBStrokeColor(static_cast<int32_t>(object.FillColor));
            paintFigure(object, b, true);
        }
        m_canvas.setRGBStrokeColor(static_cast<int32_t>(object.PenColor));
        m_canvas.setLineCap(0);
        m_canvas.setLineJoin(0);
        setDash(m_canvas, dashOf(kFigureDashes, object.borderStyle()));
        const float left = b.x, right = b.x + b.width;
        const float top = hm() - b.top, bottom = hm() - b.top - b.height;
        // OpenBottom adds the top edge, OpenTop adds the bottom edge, and both sides are always
        // drawn.
        if (shapeStyle == TShapeStyle::OpenBottom)
            drawPdfLine(m_canvas, left, top, right, top, lw);
        drawPdfLine(m_canvas, left, top, left, bottom, lw);
        drawPdfLine(m_canvas, right, top, right, bottom, lw);
        if (shapeStyle == TShapeStyle::OpenTop)
            drawPdfLine(m_canvas, left, bottom, right, bottom, lw);
    }

    void drawGrid(const TReportObject& object)
    {
        const Box b = m_place.boxOf(object);
        const float lw = selectFigurePen(object);
        // A rounded or open grid draws nothing once its pen is set.
        if (object.Curvature != 0 || object.shapeStyle() != TShapeStyle::Closed)
            return;
        m_canvas.setLineWidth(lw);
        m_canvas.setLineCap(0);
        m_canvas.setLineJoin(0);
        m_canvas.rectangle(b.x, hm() - (b.top + b.height), b.width, b.height);
        if (object.fillStyle() != TFillStyle::Hollow) {
            m_canvas.closePath();
            m_canvas.closeFillStrokeEvenOdd();
        } else {
            m_canvas.stroke();
        }
        // Rows and columns step in whole points.
        const float top = hm() - b.top;
        if (object.Rows > 0) {
            const float rowHeight = std::trunc(b.height / object.Rows);
            for (int32_t k = 1; k < object.Rows; ++k)
                drawPdfLine(m_canvas, b.x, top - k * rowHeight, b.x + b.width, top - k * rowHeight, lw);
        }
        if (object.Columns > 0) {
            const float columnWidth = std::trunc(b.width / object.Columns);
            for (int32_t k = 1; k < object.Columns; ++k)
                drawPdfLine(m_canvas, b.x + k * columnWidth, top - b.height, b.x + k * columnWidth, top, lw);
        }
    }

    void drawLine(const TReportObject& object)
    {
        const Box b = m_place.boxOf(object);
        m_canvas.setRGBFillColor(static_cast<int32_t>(object.FillColor));
        m_canvas.setRGBStrokeColor(static_cast<int32_t>(object.PenColor));
        const float lw = outlineWidth(object);
        m_canvas.setLineWidth(lw);
        // The line width is set even when there is no pen, but a line without a pen draws nothing.
        if (object.borderStyle() == TPenStyle::None)
            return;
        m_canvas.setLineCap(0);
        m_canvas.setLineJoin(0);
        setDash(m_canvas, dashOf(kLineDashes, object.borderStyle()));
        // The line runs from the box's top-left to its bottom-right corner. Negative width or
        // height point it in other directions.
        drawPdfLine(m_canvas, b.x, hm() - b.top, b.x + b.width, hm() - b.top - b.height, lw);
    }

    void drawChart(const TReportObject& object)
    {
        if (const TChartObject* chart = chartAt(m_page, object.ChartIndex))
            drawPdfChart(m_export, m_place, *chart, m_place.boxOf(object));
    }

    // Bars in the object's colour, spaces white, in points; the modules of a
    // two-dimensional symbol as one path.
    void drawBarcode(const TReportObject& object)
    {
        const Box b = m_place.boxOf(object);
        // A matrix type whose matrix cannot be built draws nothing, and never falls back to bars.
        if (isMatrixType(static_cast<TBarcodeType>(object.BarCodeType))) {
            if (const std::optional<TModuleMatrix> matrix = matrixOfObject(object))
                drawPdfMatrixCode(m_canvas, matrixElements(*matrix, QRectF(b.x, b.top, b.width, b.height),
                                                           object.RotationAngle),
                                  object.ForeColor, hm());
            return;
        }
        // Box values are rounded half-even to four decimals before the barcode is laid out, so
        // 12.345678 becomes 12.3457.
        auto points = [](float value) { return roundHalfEven(value * 10000.0) / 10000; };
        TAsBarcode code = barcodeOfObject(
            object, QRectF(points(b.x), points(b.top), points(b.width), points(b.height)), m_place.scale);
        drawPdfBarcode(m_canvas, code, hm());
    }

    void drawAnnotation(const TReportObject& object)
    {
        const Box b = m_place.boxOf(object);
        // Page links go to a place in this file; any other annotation becomes a link carrying the
        // object's text.
        if (const std::optional<TPageLinkTarget> target = pageLinkTarget(object)) {
            // A link to a page the export leaves out leads nowhere: none.
            if (const std::optional<TPdfPlace> place = pdfPlaceOf(m_export, target->Page, target->VPos))
                m_export.doc.addPageLink(b.x, hm() - (b.top + b.height), b.x + b.width, hm() - b.top, *place,
                                         "Link to page " + std::to_string(target->Page));
            return;
        }
        // The rectangle is in PDF coordinates, from the box's lower-left to its upper-right
        // corner.
        m_export.doc.addLink(b.x, hm() - (b.top + b.height), b.x + b.width, hm() - b.top, object.BorderWidth,
                             object.Text);
    }

    TPdfExport& m_export;
    TPdfCanvas& m_canvas;
    const TPageObject& m_page;
    int32_t m_pageNumber;
    TPdfPagePlacement m_place;
};

} // namespace

TPdfPagePlacement::Box TPdfPagePlacement::boxOf(const TReportObject& object) const
{
    // Positions are in ten-thousandths of an inch. HPos 15000 with zero offsets, scale 1 and ox 0
    // gives 1.5 inches, or 108 points.
    const double toPoints = 72 * scale;
    return Box{static_cast<float>((object.HPos / 10000.0 + xOffset) * toPoints + ox),
               static_cast<float>((object.VPos / 10000.0 + yOffset) * toPoints + oy),
               static_cast<float>(object.Width / 10000.0 * toPoints),
               static_cast<float>(object.Height / 10000.0 * toPoints)};
}

TPdfPagePlacement pdfPagePlacement(const TReport& report, const TPageObject& page, int32_t position,
                                   float mediaHeight)
{
    TPdfPagePlacement place;
    const TSheetLayout layout{report.PdfPagesPerSheet};
    place.scale = layout.scale();
    const TSheetSize sheetInches = layout.sheetSize(page.Width, page.Height);
    place.sheetWidthInches = sheetInches.width;
    place.sheetHeightInches = sheetInches.height;
    // The sheet size is rounded to whole points before the cell origin is found from it.
    const double sheetWidth = roundHalfEven(72 * place.sheetWidthInches);
    const double sheetHeight = roundHalfEven(72 * place.sheetHeightInches);
    const TCellOrigin origin = layout.cellOrigin(position, {sheetWidth, sheetHeight});
    place.ox = origin.x;
    place.oy = origin.y;
    place.xOffset = report.PdfSetup.XOffset.toDouble();
    place.yOffset = report.PdfSetup.YOffset.toDouble();
    place.mediaHeight = mediaHeight;
    place.sheetHeight = static_cast<float>(sheetHeight);
    return place;
}

std::optional<TPdfPlace> pdfPlaceOf(const TPdfExport& pdfExport, int32_t pageNumber, float vPos)
{
    // A page outside the exported range has no place, so a link to it is dropped.
    const TPdfPageRange range = pdfExport.range;
    if (pageNumber < range.first || pageNumber > range.last)
        return std::nullopt;
    const TReport& report = pdfExport.report;
    const TSheetLayout layout{report.PdfPagesPerSheet};
    // With range.first 3 and 4 cells a sheet, page 9 is on sheet (9 - 3) / 4 = 1. That sheet
    // starts at page 7, so the page's position is 3.
    const int32_t sheet = (pageNumber - range.first) / layout.cells();
    const int32_t sheetStart = range.first + sheet * layout.cells();
    const TPageObject& opening = report.page(sheetStart);
    // The sheet's height is taken from the size of its first page.
    const auto mediaHeight =
        static_cast<float>(roundHalfEven(72 * layout.sheetSize(opening.Width, opening.Height).height));
    const TPdfPagePlacement place =
        pdfPagePlacement(report, report.page(pageNumber), pageNumber - sheetStart + 1, mediaHeight);
    // vPos is taken in inches here, not in the ten-thousandths boxOf divides by. It is then placed
    // and flipped the same way.
    const double fromTop = (vPos + place.yOffset) * 72 * place.scale + place.oy;
    return TPdfPlace{sheet, static_cast<float>(mediaHeight - fromTop)};
}

bool renderPdfPage(TPdfExport& pdfExport, int32_t pageNumber, int32_t position)
{
    // One drawer serves each page; false means the export was cancelled.
    return TPdfPageDrawer(pdfExport, pageNumber, position).draw();
}

} // namespace orv
