#include "BatchNames.h"

namespace orv::batch {

QString TDocumentNames::safeName(const QString& value, int64_t rowNumber)
{
    QString name;
    for (const QChar c : value)
        name += c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c) ? QChar('_') : c;
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && (name[first].isSpace() || name[first] == '.'))
        ++first;
    while (last > first && (name[last - 1].isSpace() || name[last - 1] == '.'))
        --last;
    name = name.mid(first, last - first);
    while (name.toUtf8().size() > kLongestName)
        name.chop(name.size() >= 2 && name[name.size() - 1].isLowSurrogate() ? 2 : 1);
    return name.isEmpty() ? QStringLiteral("row-%1").arg(rowNumber) : name;
}

QString TDocumentNames::next(const QString& value, int64_t rowNumber)
{
    const QString base = safeName(value, rowNumber);
    QString name = base;
    for (int copy = 2; m_taken.contains(name.toLower()); ++copy)
        name = base + '-' + QString::number(copy);
    m_taken.insert(name.toLower());
    return name;
}

} // namespace orv::batch
