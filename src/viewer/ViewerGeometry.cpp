/*
 * Pure arithmetic of the preview's layout, with no state shared between calls. The zoom functions
 * turn the scrolling area, the page's inches and the screen's ppi into a percentage. pagePixels
 * turns a percentage into the page's pixel size, which placePage (one page) or placePageColumn (a
 * column or spreads) then positions, also giving the scrolled content extent. The remaining
 * functions give the toolbar boxes' arrow steps, limits, texts and widths, and the page-size
 * label. Fractions are truncated toward zero throughout, not rounded.
 */
#include "viewer/ViewerGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {

namespace {

// The fitting percent for one direction of the automatic zoom.
int32_t automaticPercent(int32_t available, double ppi, double pageInches)
{
  // A tenth of the page's pixel length at 100 %: with 96 ppi and an 11-inch page that is
  // trunc(105.6) = 105, so an available length of 100 falls back to 10 %.
  const auto tenth = static_cast<int32_t>(std::trunc(ppi * pageInches * 0.1));
  if (pageInches <= 0 || available < tenth)
    return kMinZoom;
  // With 800 pixels available on that page: 800 / 96 / 11 x 100 = 75.76, truncated to 75.
  return static_cast<int32_t>(std::trunc(available / ppi / pageInches * 100));
}

int32_t clampedTrunc(double value)
{
  // Guards the conversion for absurd page sizes; zoom never goes near these.
  return static_cast<int32_t>(std::trunc(std::clamp(value, -1e9, 1e9)));
}

// Extents past this are held to it, so that no scroll position overflows;
// only a column of tens of thousands of pages at a huge zoom reaches it.
constexpr int64_t kLongestExtent = int64_t(1) << 30;

// The limit is applied in 64 bits before narrowing, so the cast cannot wrap.
int32_t heldExtent(int64_t value) { return static_cast<int32_t>(std::min(value, kLongestExtent)); }

// Centred as the area's half minus the page's half, each rounded toward 0.
int32_t centred(int32_t area, int32_t page) { return area / 2 - page / 2; }

} // namespace

// Each direction loses both borders, and the smaller percent wins so the whole page shows. With
// area 816 x 1100, border 10 and 8.5 x 11 in at 96 ppi, across 796 / 816 gives 97 and down 1080 /
// 1056 gives 102, so the result is 97.
int32_t automaticZoom(const TZoomFrame& frame)
{
  const int32_t b = 2 * frame.border;
  const int32_t across = automaticPercent(frame.area.width() - b, frame.ppi, frame.pageWidth);
  const int32_t down = automaticPercent(frame.area.height() - b, frame.ppi, frame.pageHeight);
  return std::min(across, down);
}

std::optional<int32_t> fitInWindowZoom(const TZoomFrame& frame)
{
  const int32_t b = 2 * frame.border;
  // No lower bound follows, so an area exactly as wide as the two borders yields 0.
  if (frame.area.width() < b || frame.area.height() < b || frame.pageWidth <= 0 || frame.pageHeight <= 0)
    return std::nullopt;
  const int32_t across = clampedTrunc((frame.area.width() - b) / (frame.ppi * frame.pageWidth) * 100);
  const int32_t down = clampedTrunc((frame.area.height() - b) / (frame.ppi * frame.pageHeight) * 100);
  return std::min(across, down);
}

int32_t fitToWidthZoom(const TZoomFrame& frame)
{
  if (frame.pageWidth <= 0)
    return kMinZoom;
  // With width 816 and border 10: 816 - 20 - 14 = 782 pixels, and 782 / (96 x 8.5) x 100 = 95.8,
  // so 95 %.
  const double available = frame.area.width() - 2 * frame.border - 14;
  return std::max(clampedTrunc(available / (frame.ppi * frame.pageWidth) * 100), kMinZoom);
}

int32_t steppedZoom(int32_t current, int32_t step)
{
  return std::min(std::max(current + step, kMinZoom), kMaxZoom);
}

QSize pagePixels(double widthInches, double heightInches, double ppi, int32_t zoom)
{
  // 8.5 x 11 in at 96 ppi and 150 % gives 1224 x 1584.
  return QSize(clampedTrunc(widthInches * ppi * zoom / 100), clampedTrunc(heightInches * ppi * zoom / 100));
}

TPagePlacement placePage(QSize area, QSize page, int32_t border)
{
  const int32_t b = 2 * border;
  TPagePlacement placement;
  placement.page.setSize(page);
  // The comparisons are strict: the page must be smaller than the area less both borders, in both
  // directions, to be centred with nothing to scroll.
  if (page.width() < area.width() - b && page.height() < area.height() - b) {
    placement.page.moveTo(centred(area.width(), page.width()), centred(area.height(), page.height()));
    placement.content = area;
    return placement;
  }
  // In each direction, a page at least the area's size starts one border in and scrolls over the
  // page plus two borders, while a smaller one is centred and does not scroll. With area 800 x
  // 600, border 10 and page 700 x 900: left is 400 - 350 = 50 with width 800, and top is 10 with
  // height 920.
  auto place = [&](int32_t areaSize, int32_t pageSize, int32_t& start, int32_t& content) {
    if (pageSize >= areaSize) {
      start = border;
      content = pageSize + b;
    } else {
      start = centred(areaSize, pageSize);
      content = areaSize;
    }
  };
  int32_t left = 0, top = 0, contentWidth = 0, contentHeight = 0;
  place(area.width(), page.width(), left, contentWidth);
  place(area.height(), page.height(), top, contentHeight);
  placement.page.moveTo(left, top);
  placement.content = QSize(contentWidth, contentHeight);
  return placement;
}

TPageColumn placePageColumn(QSize area, const std::vector<QSize>& pages, int32_t border, int32_t gap, bool spreads)
{
  TPageColumn column;
  column.pages.resize(pages.size());
  int32_t cell = 0;
  for (const QSize& page : pages)
    cell = std::max(cell, page.width());
  // The widest page sets the cell, so narrower pages sit on the cell's middle in a column, or
  // against the gap in spreads.
  const int64_t rowWidth = spreads ? 2 * int64_t(cell) + gap : cell;

  // Rows from the top; a spread row holds an even page on the left and
  // the odd page after it on the right, meeting at the middle.
  int64_t y = 0;
  for (size_t i = 0; i < pages.size();) {
    // The first row always holds one page; later spread rows take two, or one when a single page
    // is left.
    const size_t count = spreads && i > 0 ? std::min<size_t>(2, pages.size() - i) : 1;
    int32_t rowHeight = 0;
    for (size_t k = i; k < i + count; ++k) {
      const QSize size = pages[k];
      // Index k even means page number k + 1 is odd, so that page goes right of the middle at cell
      // + gap; an even page is right-aligned to the cell's edge.
      const bool odd = k % 2 == 0;
      const int64_t x = !spreads ? (cell - size.width()) / 2 : odd ? cell + gap : cell - size.width();
      column.pages[k] = QRect(QPoint(heldExtent(x), heldExtent(y)), size);
      rowHeight = std::max(rowHeight, size.height());
    }
    // The gap falls only between rows, so y ends at the column's exact height. Spreads of 100 x
    // 150, 80 x 150 and 100 x 150 pages with gap 10 put page 1 at (110, 0), page 2 at (20, 160)
    // and page 3 at (110, 160), for a height of 310.
    y += rowHeight + (i + count < pages.size() ? gap : 0);
    i += count;
  }

  const int64_t b = 2 * int64_t(border);
  // Unlike placePage, equality counts here: the whole fits when it plus both borders is no larger
  // than the area.
  const bool acrossFits = rowWidth + b <= area.width();
  const bool downFits = y + b <= area.height();
  // The narrowing cast is reached only when the row fits in the area. A row width of 210 in a
  // 600-wide area gives left = 300 - 105 = 195.
  const int32_t left = acrossFits ? centred(area.width(), int32_t(rowWidth)) : border;
  const int32_t top = downFits ? centred(area.height(), int32_t(y)) : border;
  for (QRect& page : column.pages)
    page.translate(left, top);
  column.content = QSize(acrossFits ? area.width() : heldExtent(rowWidth + b), downFits ? area.height() : heldExtent(y + b));
  return column;
}

int32_t scrollToKeep(int32_t range, int32_t press, int32_t oldPageSize, int32_t border)
{
  const int32_t extent = oldPageSize + 2 * border;
  if (extent <= 0)
    return 0;
  // Computed in double so that range x press cannot overflow int. Range 1000, press 300, old page
  // 580 and border 10 give 1000 x 300 / 600 = 500.
  return static_cast<int32_t>(std::trunc(static_cast<double>(range) * press / extent));
}

int32_t arrowStep(Qt::KeyboardModifiers modifiers)
{
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool ctrl = modifiers & Qt::ControlModifier;
  if (shift && ctrl)
    return 25;
  if (ctrl)
    return 10;
  if (shift)
    return 5;
  return 1;
}

int32_t zoomBoxUp(int32_t value, int32_t step)
{
  // A value already at or above 1600 is not stepped, only clamped, so 2000 becomes 1600; 1590 + 25
  // also ends at 1600.
  if (value < kMaxBoxZoom)
    value += step;
  return std::clamp(value, kMinZoom, kMaxBoxZoom);
}

int32_t zoomBoxDown(int32_t value, int32_t step)
{
  // Only a floor applies here, so 5000 with step 25 becomes 4975.
  if (value > kMinZoom)
    value -= step;
  return std::max(kMinZoom, value);
}

QString pageBoxText(int32_t viewPage, int32_t pageCount, const QString& pattern)
{
  // Each arg fills the lowest-numbered marker left, so %1 takes the page and %2 the count.
  return pattern.arg(viewPage).arg(pageCount);
}

int32_t pageBoxWidth(int32_t pageCount)
{
  // 16 more pixels for each extra digit from four digits up: 60, 76, 92, 108.
  if (pageCount >= 100000)
    return 108;
  if (pageCount >= 10000)
    return 92;
  if (pageCount >= 1000)
    return 76;
  return 60;
}

QString zoomBoxText(int32_t zoom) { return QString::number(zoom) + "%"; }

QString generalNumber(double value)
{
  return QString::number(value, 'g', 4);
}

QString pageSizeLabel(double widthInches, double heightInches, TUnitOfMeasure unit)
{
  double factor = 1;
  const char* name = "in";
  if (unit == TUnitOfMeasure::Centimetres) {
    factor = 2.54;
    name = "cm";
  } else if (unit == TUnitOfMeasure::Millimetres) {
    factor = 25.4;
    name = "mm";
  }
  // Rounding to four decimals first drops conversion noise, so 8.5 in becomes 21.59 cm and 11 in
  // becomes 279.4 mm.
  auto inUnit = [&](double inches) { return std::round(inches * factor * 10000) / 10000; };
  return "  " + generalNumber(inUnit(widthInches)) + " x " + generalNumber(inUnit(heightInches)) + " " + name + "  ";
}

} // namespace orv
