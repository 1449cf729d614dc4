#pragma once

#include <QSet>
#include <QString>

#include <cstdint>

namespace orv::batch {

// Names the documents of a run from a column's values: each made safe as a
// file name on any system the output folder may be shared with, and made
// distinct in row order ("x", "x-2", "x-3"), so that the same rows always
// give the same names and a rerun finds the documents already made.
class TDocumentNames {
public:
    // The longest name, in UTF-8 bytes, leaving room for an extension and
    // the temporary name's suffix within a file name's 255 bytes.
    static constexpr qsizetype kLongestName = 150;

    // Slashes, backslashes, the characters Windows refuses and control
    // characters become "_"; blanks and dots at the ends go (no hidden files,
    // no "." or ".."); an empty name becomes "row-N".
    static QString safeName(const QString& value, int64_t rowNumber);

    // The safe name, made distinct from the names given before
    // (letter case ignored, for folders that ignore it).
    QString next(const QString& value, int64_t rowNumber);

private:
    QSet<QString> m_taken; // in lower case
};

} // namespace orv::batch
