/*
 * Fills report object records for shapes, lines, arcs, grids, pictures, barcodes, annotations and
 * page links. Each filler calls start() for type, name and place, then copies its arguments into
 * type-specific fields, keeping the low byte or low 16 bits of each. Page links are annotation
 * records that keep their target in EndX and EndY, which pageLinkTarget reads back. addChart
 * appends a placeholder object and a chart record to the draw page, tied by the 1-based number in
 * the placeholder that chartAt resolves. Clipboard pictures are saved to a temporary file whose
 * path becomes the picture's text.
 */
#include "document/GraphicObjects.h"

#include "document/BarcodeTypes.h"
#include "document/Report.h"
#include "platform/ClipboardPicture.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace orv {

namespace {

// Keeps only the low 8 bits: 300 becomes 44, and -1 becomes 255.
uint8_t lowByte(int32_t value) { return static_cast<uint8_t>(value); }

// Keeps the low 16 bits as a signed value: 70000 becomes 4464, and 40000 becomes -25536.
int16_t lowWord(int32_t value) { return static_cast<int16_t>(value); }

// Sets only the fields common to every object; each other field keeps whatever the record already
// held.
void start(TReportObject& object, char type, std::string name, TObjectPlace place)
{
    object.ObjType = type;
    object.Name = std::move(name);
    object.HPos = place.HPos;
    object.VPos = place.VPos;
    object.Width = place.Width;
    object.Height = place.Height;
}

// Pen and fill colours go into both the record's colour pairs.
void applyFigureStyle(TReportObject& object, const TFigureStyle& style)
{
    object.ForeColor = object.PenColor = static_cast<Colour>(style.PenColor);
    object.BackColor = object.FillColor = static_cast<Colour>(style.FillColor);
    object.FillStyle = lowByte(style.FillStyle);
    object.BackStyle = lowByte(style.BackStyle);
    object.BorderStyle = lowByte(style.BorderStyle);
    object.BorderWidth = lowByte(style.BorderWidth);
    object.AlphaLevel = lowByte(style.AlphaLevel);
}

} // namespace

TObjectPlace TObjectPlace::fromInches(float hPos, float vPos, float width, float height)
{
    return {storedUnits(hPos), storedUnits(vPos), storedUnits(width), storedUnits(height)};
}

TObjectPlace TObjectPlace::fromCurrency(Currency hPos, Currency vPos, Currency width, Currency height)
{
    return {storedUnits(hPos), storedUnits(vPos), storedUnits(width), storedUnits(height)};
}

void fillShape(TReportObject& object, std::string name, TObjectPlace place, const TFigureStyle& style,
               int32_t curvature, int32_t shapeStyle)
{
    start(object, ObjType::Shape, std::move(name), place);
    applyFigureStyle(object, style);
    object.Curvature = lowByte(curvature);
    object.ShapeStyle = lowByte(shapeStyle);
}

void fillLine(TReportObject& object, std::string name, TObjectPlace place, const TLineStyle& style)
{
    start(object, ObjType::Line, std::move(name), place);
    object.ForeColor = object.PenColor = static_cast<Colour>(style.PenColor);
    object.FillColor = static_cast<Colour>(style.FillColor);
    object.BorderWidth = lowByte(style.PenWidth);
    object.FillStyle = object.BorderStyle = lowByte(style.PenStyle);
    object.BackStyle = lowByte(style.BackStyle);
}

void fillArcFigure(TReportObject& object, char type, std::string name, TObjectPlace place, int32_t startAngle,
                   int32_t sweepAngle, const TFigureStyle& style)
{
    // The type is checked before the record is touched, so a refused type leaves the record
    // unchanged; the message ends with the offending character.
    if (type != ObjType::Arc && type != ObjType::Chord && type != ObjType::Pie)
        throw std::invalid_argument(std::string("Not an arc, chord or pie type: ") + type);
    start(object, type, std::move(name), place);
    object.StartAngle = static_cast<float>(startAngle);
    object.SweepAngle = static_cast<float>(sweepAngle);
    applyFigureStyle(object, style);
    // This runs after applyFigureStyle so that an arc's hollow fill and transparent back override
    // whatever the style asked for.
    if (type == ObjType::Arc) {
        object.FillStyle = storedStyle(TFillStyle::Hollow);
        object.BackStyle = storedStyle(TBackStyle::Transparent);
    }
}

void fillGrid(TReportObject& object, std::string name, TObjectPlace place, const TGridStyle& style)
{
    start(object, ObjType::Grid, std::move(name), place);
    object.Columns = lowWord(style.Columns);
    object.Rows = lowWord(style.Rows);
    object.ForeColor = object.PenColor = static_cast<Colour>(style.PenColor);
    object.BackColor = object.FillColor = static_cast<Colour>(style.FillColor);
    object.FillStyle = lowByte(style.FillStyle);
    object.BorderStyle = lowByte(style.BorderStyle);
    object.BorderWidth = lowByte(style.BorderWidth);
}

void fillPicture(TReportObject& object, std::string name, std::string fileName, TObjectPlace place,
                 int32_t imageScaling, int32_t flags, int32_t frame)
{
    start(object, ObjType::Picture, std::move(name), place);
    object.Text = std::move(fileName);
    object.ImageScaling = lowByte(imageScaling);
    object.ImageFlags = lowByte(flags);
    object.LineCount = lowWord(frame);
}

void fillBarCode(TReportObject& object, std::string name, std::string data, int32_t interfaceType, TObjectPlace place,
                 int32_t barColor, int32_t rotationAngle, const TBarcodeSetup& setup)
{
    start(object, ObjType::BarCode, std::move(name), place);
    object.Text = std::move(data);
    // The interface number is stored as the painter's code: interface 0 stores 3 (Code39), and a
    // number such as 25 stores PostNet's code 11.
    object.BarCodeType = static_cast<uint8_t>(barcodeTypeOf(interfaceType));
    object.ForeColor = static_cast<Colour>(barColor);
    object.RotationAngle = lowWord(rotationAngle);
    // Error level and quiet zone are stored whatever the symbology, linear ones included.
    object.CodeErrorLevel = lowWord(setup.ErrorLevel);
    object.CodeQuietZone = lowWord(setup.QuietZone);
}

void fillAnnotation(TReportObject& object, std::string name, std::string content, TObjectPlace place,
                    int32_t borderWidth)
{
    start(object, ObjType::Annotation, std::move(name), place);
    object.Text = std::move(content);
    object.IsAnnotation = 1;
    object.BorderWidth = lowByte(borderWidth);
}

namespace {
// Marks an annotation as a page link; pageLinkTarget tests for it, so other annotations never
// yield a target.
constexpr char kPageLinkSubType = 'P';
} // namespace

void fillPageLink(TReportObject& object, std::string name, TObjectPlace place, int32_t targetPage, float targetVPos)
{
    start(object, ObjType::Annotation, std::move(name), place);
    object.IsAnnotation = 1;
    object.SubType = kPageLinkSubType;
    // The page number is kept as a float; pageLinkTarget truncates it back to an int.
    object.EndX = static_cast<float>(targetPage);
    object.EndY = storedUnits(targetVPos);
}

std::optional<TPageLinkTarget> pageLinkTarget(const TReportObject& object)
{
    if (object.ObjType != ObjType::Annotation || object.SubType != kPageLinkSubType)
        return std::nullopt;
    // EndY is divided by 10000 to give inches: a record with EndX 3 and EndY 25000 points to page
    // 3, 2.5 inches down.
    return TPageLinkTarget{static_cast<int32_t>(object.EndX), object.EndY / 10000.0f};
}

int32_t addChart(TReport& report, std::string name, int32_t chartType, TObjectPlace place)
{
    TPageObject& page = report.drawPage();
    // The placeholder keeps the chart's number in one byte; a wrapped number
    // would make it draw another chart's data, or none that exists.
    if (page.Charts.size() >= std::numeric_limits<uint8_t>::max())
        throw std::length_error("A page holds at most 255 charts");
    // The placeholder is appended before the chart. The number is the count after the push, so the
    // first chart is 1 and a 255th is 255, which still fits the byte.
    TReportObject& placeholder = report.appendObject(page);
    page.Charts.emplace_back(lowByte(chartType));
    const auto number = static_cast<int32_t>(page.Charts.size());
    start(placeholder, ObjType::Chart, std::move(name), place);
    placeholder.ChartType = lowByte(chartType);
    placeholder.ChartIndex = lowByte(number);
    return number;
}

TChartObject* chartAt(TPageObject& page, int32_t n)
{
    // Delegates the range check to the const overload; the cast only restores the constness that
    // the caller's page already lacks.
    return const_cast<TChartObject*>(chartAt(std::as_const(page), n));
}

const TChartObject* chartAt(const TPageObject& page, int32_t n)
{
    // Zero, negative numbers and numbers past the last chart all give null; chart n sits at index
    // n - 1.
    if (n < 1 || static_cast<size_t>(n) > page.Charts.size())
        return nullptr;
    return &page.Charts[static_cast<size_t>(n) - 1];
}

void addClipboardPicture(TReport& report, TPageObject& page, const TClipboardPicture& picture, std::string name,
                         TObjectPlace place, int32_t imageScaling)
{
    report.refuseChangeDuringPageWalk();
    std::string path = report.TempFiles.createInCurrentDirectory(picture.extension());
    picture.saveTo(path);
    // The saved file's path becomes the picture's text, with flags and frame 0.
    fillPicture(report.appendObject(page), std::move(name), std::move(path), place, imageScaling, 0, 0);
}

} // namespace orv
