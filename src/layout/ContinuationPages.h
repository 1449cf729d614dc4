#pragma once

#include <cstdint>
#include <string>

namespace orv {

class TReport;
struct TPageObject;

// Marks (or unmarks) every object named `name` on `page` as one that the
// pages a table adds after it repeat: a page header, footer or page number.
// A page without such an object is refused and left as it was.
void setObjectRepeat(TPageObject& page, const std::string& name, bool repeat);

// Adds a page after page `afterPage` like page `modelPage`: its size,
// orientation, paper, bin and watermark, and copies of the objects it
// repeats (repeated in turn on the new page). The new page becomes the draw
// page; returns its number.
int32_t addContinuationPage(TReport& report, int32_t modelPage, int32_t afterPage);

} // namespace orv
