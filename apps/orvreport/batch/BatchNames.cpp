#include "BatchNames.h"

#include <algorithm>
#include <string_view>

namespace orv::batch {

QString TDocumentNames::safeName(const QString& value, int64_t rowNumber)
{
    static constexpr std::string_view kRefused = "/\\:*?\"<>|";
    const auto refused = [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7f
            || (c.unicode() < 0x80 && kRefused.find(char(c.unicode())) != kRefused.npos);
    };
    QString name = value;
    if (std::any_of(value.begin(), value.end(), refused))
        std::replace_if(name.begin(), name.end(), refused, QChar('_'));
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && (name[first].isSpace() || name[first] == '.'))
        ++first;
    while (last > first && (name[last - 1].isSpace() || name[last - 1] == '.'))
        --last;
    name = name.mid(first, last - first);
    // A UTF-16 unit is at most three bytes of UTF-8.
    while (name.size() * 3 > kLongestName && name.toUtf8().size() > kLongestName)
        name.chop(name.size() >= 2 && name[name.size() - 1].isLowSurrogate() ? 2 : 1);
    return name.isEmpty() ? QStringLiteral("row-%1").arg(rowNumber) : name;
}

QString TDocumentNames::next(const QString& value, int64_t rowNumber)
{
    const QString base = safeName(value, rowNumber);
    QString name = base;
    QString taken = name.toLower();
    for (int copy = 2; m_taken.contains(taken); ++copy) {
        name = base + '-' + QString::number(copy);
        taken = name.toLower();
    }
    m_taken.insert(taken);
    return name;
}

} // namespace orv::batch
