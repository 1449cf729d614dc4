#pragma once

#include <string>

class QIODevice;

namespace orv {

// The bytes of the JPEG that starts where `device` stands: its segments
// from the start-of-image marker through the end-of-image marker, walked
// marker by marker (a scan's entropy-coded data up to the marker that ends
// it). Whatever follows the end of the image is no part of the picture and
// is not kept; at most one read buffer of it is read. Throws
// std::runtime_error ("JPEG: ...") naming what is wrong: not JPEG data, data
// ending before the end of the image, more than kMaxPictureBytes before it,
// or more than kMaxJpegScans scans.
std::string readJpegSegments(QIODevice& device);

} // namespace orv
