#pragma once

class QIODevice;

namespace orv {

// True when the device's data starts with the PNG signature.
bool startsWithPngSignature(QIODevice& device);

// Walks a PNG's chunk headers from the signature to IEND before any reader
// decodes it, seeking over each chunk's data rather than reading it: the
// first chunk must be IHDR with a size within kMaxPicturePixels, and every
// chunk must lie within the data and declare at most kMaxPictureBytes.
// Throws std::runtime_error ("PNG: ...") naming the chunk that breaks a
// rule. The device is left where it stood.
void checkPngChunks(QIODevice& device);

} // namespace orv
