/*
 * Turns a table of command rows into the viewer's QActions and keeps their captions and keys. The
 * constructor makes one action per row, owned by this object and added to the owner widget, with
 * its form name, checkability and shortcuts, and it groups the three zoom modes. applyTexts and
 * applyHints later fill captions and tooltips from the interface texts. commandNamed maps a form
 * name back to its command, and triggerShortcut runs a command for a key event handled elsewhere.
 */
#include "viewer/ViewerCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include <variant>

namespace orv {

namespace {

struct TCommandRow {
    Command command;
    const char* formName;
    // The caption: a toolbar control's hint or a word of the menus.
    std::variant<HintControl, TextSlot> caption;
    bool checkable = false;
    QKeyCombination keys[2] = {};
};

constexpr QKeyCombination ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); }

// m_actions is indexed by each row's command, so every command needs exactly one row; ZoomIn
// answers to Ctrl+= as well as Ctrl++.
const TCommandRow kCommands[kCommandCount] = {
    {Command::SaveToPdf, "cmdSaveToPDF", HintControl::cmdSaveToPDF},
    {Command::SaveAsImage, "cmdSaveAsImage", HintControl::cmdSaveAsImage},
    {Command::Print, "cmdPrintReport", HintControl::cmdPrintReport, false, {ctrl(Qt::Key_P)}},
    {Command::Email, "cmdEmail", HintControl::cmdEmail},
    {Command::ActualSize, "cmdActualSize", HintControl::cmdActualSize, true, {ctrl(Qt::Key_0)}},
    {Command::FitInWindow, "cmdFitInWindow", HintControl::cmdFitInWindow, true},
    {Command::FitToWidth, "cmdFitToWidth", HintControl::cmdFitToWidth, true},
    {Command::ZoomIn, "cmdZoomIn", HintControl::cmdZoomIn, false, {ctrl(Qt::Key_Equal), ctrl(Qt::Key_Plus)}},
    {Command::ZoomOut, "cmdZoomOut", HintControl::cmdZoomOut, false, {ctrl(Qt::Key_Minus)}},
    {Command::ZoomMenu, "cmdZoomPreview", HintControl::cmdZoomPreview},
    {Command::AutomaticZoom, "mnuAutomaticZoom", TextSlot::strZoom},
    {Command::FirstPage, "cmdFirstPage", HintControl::cmdFirstPage},
    {Command::LastPage, "cmdLastPage", HintControl::cmdLastPage},
    {Command::Find, "cmdFind", HintControl::cmdFind, true},
    {Command::Grid, "cmdGrid", HintControl::cmdGrid, true},
    {Command::NewPage, "cmdNewPage", HintControl::cmdNewPage},
    {Command::DeletePage, "cmdDeletePage", HintControl::cmdDeletePage},
    {Command::AddWordDocument, "cmdAddWordDocument", HintControl::cmdAddWordDocument},
    {Command::Help, "cmdHelp", HintControl::cmdHelp},
    {Command::ShowHideToolbar, "mnuShowHideToolbar", TextSlot::strShowHideToolbar, true},
    {Command::PrinterMargins, "mnuPrinterMargins", TextSlot::strDisplayPrinterMargins, true},
    {Command::CopyPage, "mnuCopyPage", TextSlot::strCopyPageToClipboard},
    {Command::About, "mnuAbout", TextSlot::strAbout},
};

// Shift is how many keyboards type "+", and the keypad's keys are the same
// keys: neither makes another shortcut.
QKeyCombination withoutShiftOrKeypad(QKeyCombination keys)
{
    // Example: Ctrl+Shift+= and keypad Ctrl+- compare as Ctrl+= and Ctrl+-.
    return QKeyCombination(keys.keyboardModifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier), keys.key());
}

} // namespace

TViewerCommands::TViewerCommands(QWidget* owner)
    : QObject(owner)
{
    m_zoomModes = new QActionGroup(this);
    // At most one zoom mode is checked at a time, and unchecking the checked one leaves none.
    m_zoomModes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TCommandRow& row : kCommands) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(row.formName));
        action->setCheckable(row.checkable);
        QList<QKeySequence> shortcuts;
        for (QKeyCombination keys : row.keys)
            if (keys.key() != Qt::Key(0))
                shortcuts.append(QKeySequence(keys));
        action->setShortcuts(shortcuts);
        // Keys reach the commands while the focus is anywhere in the viewer.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Added to the owner so the action's shortcuts fire within that widget and its children.
        owner->addAction(action);
        m_actions[size_t(row.command)] = action;
    }
    // The zoom group is filled only after the loop, since action() needs m_actions set.
    for (Command mode : {Command::ActualSize, Command::FitInWindow, Command::FitToWidth})
        m_zoomModes->addAction(action(mode));
}

std::optional<Command> TViewerCommands::commandNamed(const QString& formName) const
{
    // An exact, case-sensitive comparison of the form name; with no matching row the result is
    // empty.
    for (const TCommandRow& row : kCommands)
        if (formName == QLatin1String(row.formName))
            return row.command;
    return std::nullopt;
}

void TViewerCommands::applyTexts(const TInterfaceTexts& texts)
{
    for (const TCommandRow& row : kCommands) {
        // Hint rows take their toolbar hint and the others a menu word; either becomes both the
        // text and the tooltip.
        const QString& caption = std::holds_alternative<HintControl>(row.caption)
                                     ? texts.hint(std::get<HintControl>(row.caption))
                                     : texts.text(std::get<TextSlot>(row.caption));
        action(row.command)->setText(caption);
        action(row.command)->setToolTip(caption);
    }
}

void TViewerCommands::applyHints(const TInterfaceTexts& texts)
{
    // Only hint rows change; a menu word's tooltip stays what applyTexts set.
    for (const TCommandRow& row : kCommands)
        if (const auto* hint = std::get_if<HintControl>(&row.caption))
            action(row.command)->setToolTip(texts.hint(*hint));
}

bool TViewerCommands::triggerShortcut(const QKeyEvent& event) const
{
    // Shift and keypad are stripped from the pressed keys and, below, from each shortcut, so
    // either side may carry them.
    const QKeyCombination pressed = withoutShiftOrKeypad(event.keyCombination());
    for (QAction* command : m_actions) {
        for (const QKeySequence& shortcut : command->shortcuts()) {
            // Only one-key sequences are compared, and a disabled action is passed over rather
            // than swallowing the key.
            if (shortcut.count() == 1 && withoutShiftOrKeypad(shortcut[0]) == pressed && command->isEnabled()) {
                // The first enabled match is triggered and the key counts as used; with none,
                // false leaves the key to the caller.
                command->trigger();
                return true;
            }
        }
    }
    return false;
}

} // namespace orv
