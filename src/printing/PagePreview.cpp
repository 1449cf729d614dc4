/*
 * Lays out and paints a page preview. previewOutline fits the page's shape into the group, and
 * showPage places the white frame there, with the picture label a pixel inside it. It then paints
 * the page, scaled to the label, into a pixmap.
 */
#include "printing/PagePreview.h"

#include "platform/Rounding.h"
#include "render/PageRenderer.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace orv {

QRect previewOutline(QSize page, QSize group)
{
    // The longer side sets the ratio. A portrait 850 × 1100 page in a 300 × 400 group scales by
    // (400 − 24) / 1100, about 0.3418, to roughly 290 × 376.
    const double ratio = roundToFourDecimals(
        page.width() > page.height() ? static_cast<double>(group.width() - 24) / page.width()
                                     : static_cast<double>(group.height() - 24) / page.height());
    const int width = truncated(page.width() * ratio);
    const int height = truncated(page.height() * ratio);
    // The extra 6 pixels move the page down, clear of the group's title.
    return QRect(group.width() / 2 - width / 2, group.height() / 2 - height / 2 + 6, width, height);
}

TPagePreview::TPagePreview(QWidget* parent, const QString& title)
    : QGroupBox(QLatin1Char(' ') + title + QLatin1Char(' '), parent)
{
    m_outline = new QFrame(this);
    m_outline->setObjectName(QStringLiteral("shpPage"));
    m_outline->setFrameShape(QFrame::Box);
    m_outline->setAutoFillBackground(true);
    QPalette paper = m_outline->palette();
    paper.setColor(QPalette::Window, Qt::white);
    paper.setColor(QPalette::WindowText, Qt::black);
    m_outline->setPalette(paper);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgPagePreview"));
}

void TPagePreview::showPage(const TPageDrawing& page)
{
    // An empty page size would divide by zero in both the outline ratio and the scale.
    if (page.size().isEmpty())
        return;
    const QRect outline = previewOutline(page.size(), size());
    m_outline->setGeometry(outline);
    // A one-pixel inset keeps the frame's border visible around the picture.
    const QRect inside = outline.adjusted(1, 1, -1, -1);
    m_picture->setGeometry(inside);
    if (inside.isEmpty())
        return;

    QPixmap picture(inside.size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The smaller of the two ratios keeps the page's proportions within the inside rectangle.
    const double scale = std::min(static_cast<double>(inside.width()) / page.size().width(),
                                  static_cast<double>(inside.height()) / page.size().height());
    painter.scale(scale, scale);
    page.play(painter);
    painter.end();
    m_picture->setPixmap(picture);
}

} // namespace orv
