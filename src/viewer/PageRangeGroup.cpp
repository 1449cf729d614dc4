/*
 * Builds the page range box from fixed-position controls whose captions come from the current
 * language's texts. Each toggle that checks a radio button runs followChoice, which enables the
 * From and To edits only while the typed-pages button is checked. choice and choose map between
 * the three buttons and Choice, and typedFrom and typedTo pass each edit's text to leadingNumber.
 */
#include "viewer/PageRangeGroup.h"

#include "printing/DialogControls.h"
#include "viewer/InterfaceTexts.h"

#include <QLineEdit>
#include <QRadioButton>

namespace orv {

TPageRangeGroup::TPageRangeGroup(const QString& title, int32_t pageCount, const TInterfaceTexts& texts,
                                 QWidget* parent)
    : QGroupBox(title, parent)
{
    m_all = addControl<QRadioButton>(this, "rbAll", QRect(10, 20, 60, 20), texts.text(TextSlot::strAll));
    m_currentPage = addControl<QRadioButton>(this, "rbCurrentPage", QRect(76, 20, 140, 20),
                                             texts.text(TextSlot::strCurrentPage));
    m_pagesFrom = addControl<QRadioButton>(this, "rbPagesFrom", QRect(10, 42, 100, 20),
                                           texts.text(TextSlot::strPagesFrom) + QStringLiteral(": "));
    m_fromPage = addControl<QLineEdit>(this, "txtFromPage", QRect(110, 40, 50, 22));
    addLabel(texts.text(TextSlot::strPagesTo) + QLatin1Char(':'), this, QRect(164, 43, 28, 16));
    m_toPage = addControl<QLineEdit>(this, "txtToPage", QRect(192, 40, 50, 22));
    // The edits start out covering the whole report, e.g. "1" and "12" for twelve pages.
    m_fromPage->setText(QStringLiteral("1"));
    m_toPage->setText(QString::number(pageCount));
    for (QRadioButton* button : {m_all, m_currentPage, m_pagesFrom})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // The button being unchecked also emits toggled(false); ignoring it runs followChoice
            // once per change.
            if (on)
                followChoice();
        });
}

TPageRangeGroup::Choice TPageRangeGroup::choice() const
{
    if (m_currentPage->isChecked())
        return Choice::CurrentPage;
    // When no button is checked, this falls through to All.
    return m_pagesFrom->isChecked() ? Choice::TypedPages : Choice::All;
}

void TPageRangeGroup::choose(Choice choice)
{
    QRadioButton* button = choice == Choice::All ? m_all : choice == Choice::CurrentPage ? m_currentPage : m_pagesFrom;
    button->setChecked(true);
}

int32_t TPageRangeGroup::typedFrom() const
{
    return leadingNumber(m_fromPage->text());
}

int32_t TPageRangeGroup::typedTo() const
{
    return leadingNumber(m_toPage->text());
}

void TPageRangeGroup::followChoice()
{
    m_fromPage->setEnabled(m_pagesFrom->isChecked());
    m_toPage->setEnabled(m_pagesFrom->isChecked());
}

} // namespace orv
