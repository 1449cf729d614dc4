#pragma once

#include <string>

namespace orv {

// The sRGB colour profile (IEC 61966-2.1) as ICC bytes, made by lcms2 and
// marked as version 4.2, the newest that PDF 1.7 readers must know.
const std::string& srgbIccProfile();

} // namespace orv
