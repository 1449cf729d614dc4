#pragma once

#include <string>
#include <string_view>

namespace orv {

// The media (MIME) type of a file's content: PDF, PNG, JPEG, GIF, TIFF,
// ZIP by their signatures; XML, JSON, CSV and plain text by what their
// text looks like (the name's extension decides between CSV and plain
// text); application/octet-stream for anything else.
std::string mediaTypeOf(std::string_view content, std::string_view fileName);

} // namespace orv
