/*
 * Builds the find strip as one horizontal row and turns the user's input into signals; the preview
 * that owns it runs the search and reports back through setStatus. The constructor creates the
 * widgets in their on-screen order and filters events on the search box (for keys) and on the
 * highlight button (for the modifiers held on release). It keeps next, previous and highlight
 * disabled until the box holds text. applyTexts and applyStyle can be called again whenever the
 * language or toolbar style changes.
 */
#include "viewer/FindToolbar.h"

#include "viewer/InterfaceTexts.h"
#include "viewer/ToolbarIcons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace orv {

namespace {

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

TFindToolbar::TFindToolbar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("tbrFind");
    // The strip paints its own background instead of showing what lies beneath it.
    setAutoFillBackground(true);
    // The layout must exist before any addButton call, because addButton appends to layout().
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(4);

    // Widgets are appended in creation order, so this order is the left-to-right order on screen.
    m_close = addButton("tbFindClose", false);
    // This overrides the text-beside-icon style that addButton gives every button, so the close
    // button shows only its icon.
    m_close->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_label = new QLabel(this);
    m_label->setObjectName("lblFind");
    row->addWidget(m_label);
    m_searchBox = new QLineEdit(this);
    m_searchBox->setObjectName("edtFind");
    m_searchBox->setFixedWidth(kSearchBoxWidth);
    // Filtering the search box lets the toolbar take its keys before QLineEdit handles them.
    m_searchBox->installEventFilter(this);
    row->addWidget(m_searchBox);
    m_next = addButton("tbFindNext", false);
    m_previous = addButton("tbFindPrevious", false);
    m_highlight = addButton("tbFindHighlightOnOff", true);
    // The filter runs before the button's own release handling, which emits clicked, so
    // m_releaseModifiers is already up to date when highlightClicked fires.
    m_highlight->installEventFilter(this);
    m_matchCase = new QCheckBox(this);
    m_matchCase->setObjectName("chkMatchCase");
    // The box never takes focus, so clicking it leaves the cursor in the search box.
    m_matchCase->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_matchCase);
    m_status = new QLabel(this);
    m_status->setObjectName("lblFindStatus");
    row->addWidget(m_status);
    row->addStretch(1);

    // The search box starts empty, so these buttons start disabled; enableButtons turns them on
    // once text is typed.
    for (QToolButton* button : {m_next, m_previous, m_highlight})
        button->setEnabled(false);

    connect(m_close, &QToolButton::clicked, this, &TFindToolbar::closeRequested);
    connect(m_next, &QToolButton::clicked, this, &TFindToolbar::nextRequested);
    connect(m_previous, &QToolButton::clicked, this, &TFindToolbar::previousRequested);
    connect(m_highlight, &QToolButton::clicked, this, [this] { emit highlightClicked(m_releaseModifiers); });
    // The buttons are updated before the signal is emitted, so receivers already see the new
    // enabled state.
    connect(m_searchBox, &QLineEdit::textChanged, this, [this] {
        enableButtons();
        emit searchTextChanged();
    });
    // A change of case sensitivity changes the hits, so it is reported as a change of search text.
    connect(m_matchCase, &QCheckBox::toggled, this, &TFindToolbar::searchTextChanged);
    // Style 1 sets the theme icons until the owner applies its own toolbar style.
    applyStyle(1);
}

// Shared setup for the toolbar's buttons. They take no focus, use 16-pixel icons with text beside
// them, and are appended to the row in call order.
QToolButton* TFindToolbar::addButton(const char* name, bool checkable)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout()->addWidget(button);
    return button;
}

QString TFindToolbar::text() const { return m_searchBox->text(); }
bool TFindToolbar::matchCase() const { return m_matchCase->isChecked(); }
bool TFindToolbar::highlightPressed() const { return m_highlight->isChecked(); }

void TFindToolbar::applyTexts(const TInterfaceTexts& texts)
{
    m_next->setText(texts.text(TextSlot::strFindNext));
    m_previous->setText(texts.text(TextSlot::strFindPrevious));
    m_highlight->setText(texts.text(TextSlot::strHighlight));
    m_highlight->setToolTip(texts.text(TextSlot::strHighlight));
    m_label->setText(texts.text(TextSlot::strFind) + QStringLiteral(": "));
    m_matchCase->setText(texts.text(TextSlot::strMatchCase));
    m_matchCase->setToolTip(texts.text(TextSlot::strMatchCase));
    // The label is measured anew for the language's words.
    m_label->adjustSize();
    // Makes the layout read the label's new size hint, so the search box moves along with the
    // label.
    m_label->updateGeometry();
}

void TFindToolbar::setStatus(const QString& text) { m_status->setText(text); }

void TFindToolbar::applyStyle(int32_t toolbarStyle)
{
    // Icons are looked up by object name, so these names must match the icon set's keys.
    for (QToolButton* button : {m_close, m_next, m_previous})
        button->setIcon(toolbarIcon(button->objectName(), toolbarStyle, *style()));
    QIcon highlight = toolbarIcon("tbFindHighlightOnOff", toolbarStyle, *style());
    // The highlight button gets two images: the plain one when it is unchecked and the pressed one
    // for the On state, so a checked button shows the pressed image.
    const QIcon pressed = toolbarIcon("tbFindHighlightOnOff:pressed", toolbarStyle, *style());
    highlight.addPixmap(pressed.pixmap(16), QIcon::Normal, QIcon::On);
    m_highlight->setIcon(highlight);
}

void TFindToolbar::enableButtons()
{
    // Any character, a space included, enables the buttons; clearing the box disables them again.
    const bool hasText = !m_searchBox->text().isEmpty();
    for (QToolButton* button : {m_next, m_previous, m_highlight})
        button->setEnabled(hasText);
}

// Returning true swallows the key; returning false lets QLineEdit type it. Ctrl+Enter must be
// tested before plain Enter, or it would take the next-hit branch.
bool TFindToolbar::handleSearchKey(const QKeyEvent& key)
{
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    if (isEnter(key.key()) && ctrl) {
        // Only the button's state: the highlighting itself follows its click.
        m_highlight->setChecked(!m_highlight->isChecked());
    } else if (isEnter(key.key()) || (ctrl && key.key() == Qt::Key_F) || (key.key() == Qt::Key_F3 && !shift)) {
        emit nextRequested();
    } else if ((ctrl && key.key() == Qt::Key_G) || (key.key() == Qt::Key_F3 && shift)) {
        emit previousRequested();
    } else if (key.key() == Qt::Key_Escape) {
        emit closeRequested();
    } else {
        return false;
    }
    return true;
}

bool TFindToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // Unhandled keys return false here, so they reach the search box as normal typing.
    if (watched == m_searchBox && event->type() == QEvent::KeyPress)
        return handleSearchKey(*static_cast<QKeyEvent*>(event));
    // The release is recorded but not consumed, so the button still handles it and emits clicked.
    if (watched == m_highlight && event->type() == QEvent::MouseButtonRelease)
        m_releaseModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    return QWidget::eventFilter(watched, event);
}

} // namespace orv
