#pragma once

#include "platform/AsciiText.h"

#include <string>

namespace orv {

// Where the name's extension starts (its dot), or npos when it has none.
// Dots in folder names do not count.
inline size_t extensionStart(const std::string& name)
{
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : std::string::npos;
}

// The name with its extension replaced, e.g. ("page.txt", ".JPG") gives
// "page.JPG"; a name without one gets it appended.
inline std::string withExtension(const std::string& name, const std::string& extension)
{
    return name.substr(0, extensionStart(name)) + extension;
}

// Whether a name's extension names the kind of file that `extension` does,
// in any letter case and in its long spelling too (".jpeg" for ".JPG",
// ".tiff" for ".TIF").
inline bool isExtensionOfKind(std::string_view given, std::string_view extension)
{
    constexpr std::string_view kLongSpellings[][2] = {{".JPG", ".JPEG"}, {".TIF", ".TIFF"}};
    if (equalsIgnoringAsciiCase(given, extension))
        return true;
    for (const auto& [shortSpelling, longSpelling] : kLongSpellings)
        if (equalsIgnoringAsciiCase(extension, shortSpelling) && equalsIgnoringAsciiCase(given, longSpelling))
            return true;
    return false;
}

// The name a file of this kind is written under. A name that already ends
// in the kind's extension, in any letter case or spelling, is kept as the
// caller gave it ("report.pdf", "photo.jpeg" stay), since file names are
// case-sensitive here and the caller looks for the file there. Otherwise
// the extension is put in place as withExtension does: with ".PDF",
// "report" and "report.txt" both give "report.PDF".
inline std::string withExpectedExtension(const std::string& name, const std::string& extension)
{
    const size_t dot = extensionStart(name);
    if (dot != std::string::npos && isExtensionOfKind(std::string_view(name).substr(dot), extension))
        return name;
    return withExtension(name, extension);
}

} // namespace orv
