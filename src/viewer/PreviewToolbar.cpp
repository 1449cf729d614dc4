/*
 * Builds the preview's fixed-height, unmovable toolbar: command buttons bound to the viewer's
 * actions, zoom and page boxes, a page scroller, a page-size label and a printer list. Each
 * control is registered by object name in m_controls (the toolbar action holding it), and each
 * button also in m_buttons, so later calls show, hide, hint, restyle or look them up by name.
 * Custom buttons are inserted among the visible buttons by position. A right-click only emits
 * menuRequested with the global point.
 */
#include "viewer/PreviewToolbar.h"

#include "viewer/ToolbarIcons.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace orv {

namespace {

constexpr int kButtonSize = 24;

} // namespace

TPreviewToolbar::TPreviewToolbar(const TViewerCommands& commands, QWidget* parent)
    : QToolBar(parent)
    , m_commands(commands)
{
    setObjectName("tbrPreview");
    setFixedHeight(kHeight);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    // The toolbar never makes the control wider: what does not fit goes
    // into its overflow menu.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    setContentsMargins(2, 0, 2, 0);

    addButton(Command::SaveToPdf);
    addButton(Command::SaveAsImage);
    addButton(Command::Print);
    addButton(Command::Email);
    addSeparator();
    addButton(Command::ActualSize);
    addButton(Command::FitInWindow);
    addButton(Command::FitToWidth);
    addButton(Command::ZoomIn);
    addButton(Command::ZoomOut);
    m_zoomBox = new QLineEdit(this);
    m_zoomBox->setObjectName("txtScale");
    m_zoomBox->setFixedSize(52, 22);
    addControl(m_zoomBox);
    addButton(Command::ZoomMenu)->setFixedWidth(14);
    addSeparator();
    addButton(Command::FirstPage);
    // Added by name with no command: no default action is set, so applyStyle puts its icon on the
    // button itself.
    addButton("cmdPriorPage");
    m_pageBox = new QLineEdit(this);
    m_pageBox->setObjectName("txtPagePosition");
    m_pageBox->setFixedSize(60, 22);
    m_pageBox->setAlignment(Qt::AlignCenter);
    addControl(m_pageBox);
    addButton("cmdNextPage");
    addButton(Command::LastPage);
    m_pageScroller = new QScrollBar(Qt::Horizontal, this);
    m_pageScroller->setObjectName("PagePosScrollbar");
    m_pageScroller->setFixedSize(100, 18);
    m_pageScroller->setRange(1, 1);
    m_pageScroller->setPageStep(1);
    addControl(m_pageScroller);
    m_pageSizeLabel = new QLabel(this);
    m_pageSizeLabel->setObjectName("txtPageSize");
    m_pageSizeLabel->setFrameShape(QFrame::StyledPanel);
    addControl(m_pageSizeLabel);
    addSeparator();
    addButton(Command::Find);
    addButton(Command::Grid);
    addButton(Command::NewPage);
    addButton(Command::DeletePage);
    addButton(Command::AddWordDocument);
    m_printerList = new QComboBox(this);
    m_printerList->setObjectName("cboPrinters");
    m_printerList->setMinimumWidth(140);
    m_printerList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addControl(m_printerList);
    addButton(Command::Help);
    addButton("cmdExit");
    // The exit button is registered like the rest but starts hidden, to be shown by name.
    setControlShown("cmdExit", false);
    // Gives every button registered above its icons for style 1 at start.
    applyStyle(1);
}

void TPreviewToolbar::addControl(QWidget* control)
{
    // addWidget returns the action that holds the widget on the toolbar; a second control with the
    // same object name replaces the first one's entry, though both stay on the toolbar.
    m_controls[control->objectName()] = addWidget(control);
}

QToolButton* TPreviewToolbar::addButton(Command command)
{
    QAction* action = m_commands.action(command);
    // The button takes the action's object name, so it can be found by that name in m_buttons and
    // m_controls.
    QToolButton* button = addButton(action->objectName().toLatin1().constData());
    button->setDefaultAction(action);
    return button;
}

QToolButton* TPreviewToolbar::addButton(const char* name)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    addControl(button);
    m_buttons[name] = button;
    return button;
}

std::vector<QString> TPreviewToolbar::controlNames() const
{
    std::vector<QString> names;
    for (const auto& [name, action] : m_controls)
        names.push_back(name);
    return names;
}

void TPreviewToolbar::setControlShown(const QString& name, bool shown)
{
    // A name that was never registered is ignored.
    if (auto found = m_controls.find(name); found != m_controls.end()) {
        found->second->setVisible(shown);
        // The controls show or hide now, not at the next event-loop pass.
        layout()->activate();
    }
}

QToolButton* TPreviewToolbar::button(const char* name) const
{
    auto found = m_buttons.find(name);
    return found == m_buttons.end() ? nullptr : found->second;
}

void TPreviewToolbar::applyHints(const TInterfaceTexts& texts)
{
    for (int i = 0; i < kHintControlCount; ++i) {
        const auto control = HintControl(i);
        const QString name = QLatin1String(TInterfaceTexts::controlName(control));
        auto found = m_controls.find(name);
        // Names that commandNamed recognises keep their existing tooltip; only the other controls
        // get the hint text.
        if (found != m_controls.end() && !m_commands.commandNamed(name))
            widgetForAction(found->second)->setToolTip(texts.hint(control));
    }
}

void TPreviewToolbar::applyStyle(int32_t toolbarStyle)
{
    for (auto& [name, button] : m_buttons) {
        const QIcon icon = toolbarIcon(name, toolbarStyle, *style());
        // A command button's icon goes on its action, so every widget showing that action shares
        // it; a button without an action gets the icon directly.
        if (QAction* command = button->defaultAction())
            command->setIcon(icon);
        else
            button->setIcon(icon);
    }
}

QToolButton* TPreviewToolbar::addCustomButton(const QString& name, const QIcon& icon, const QString& hint,
                                              int32_t position)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(icon);
    button->setToolTip(hint);
    // With no icon the name is shown as text, so the button is not blank.
    if (icon.isNull())
        button->setText(name);

    // After the position-th visible button, counting from the left.
    QAction* before = actions().value(0);
    if (position >= 2) {
        int visibleButtons = 0;
        const QList<QAction*> all = actions();
        for (qsizetype i = 0; i < all.size(); ++i) {
            // Worked example: position 3, with visible buttons at actions 0, 1 and 3 and a
            // non-button at 2, stops at i = 3 with `before` set to action 4, just after the third
            // visible button. With fewer visible buttons than asked, `before` ends after the last
            // one, or is null and the button is appended.
            if (!all[i]->isVisible() || !qobject_cast<QToolButton*>(widgetForAction(all[i])))
                continue;
            ++visibleButtons;
            before = all.value(i + 1);
            if (visibleButtons >= position)
                break;
        }
    }
    QAction* place = before ? insertWidget(before, button) : addWidget(button);
    m_controls[name] = place;
    m_custom.push_back(button);
    // Lays the new button out at once rather than at the next event-loop pass.
    layout()->activate();
    return button;
}

void TPreviewToolbar::contextMenuEvent(QContextMenuEvent* event)
{
    emit menuRequested(event->globalPos());
    // Accepted, so the event does not travel on to the parent widget.
    event->accept();
}

} // namespace orv
