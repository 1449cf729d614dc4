#pragma once

#include "viewer/InterfaceTexts.h"

#include <QObject>

#include <array>
#include <optional>

class QAction;
class QActionGroup;
class QKeyEvent;
class QStyle;
class QWidget;

namespace orv {

// The viewer's commands: what a toolbar button, a menu entry and a key
// start. Each is one QAction that the toolbar, the menus and the shortcuts
// share, so a command greyed, checked or renamed is so everywhere at once.
enum class Command {
    SaveToPdf,
    SaveAsImage,
    Print,
    Email,
    ActualSize,
    FitInWindow,
    FitToWidth,
    ZoomIn,
    ZoomOut,
    ZoomMenu,
    AutomaticZoom,
    FirstPage,
    LastPage,
    Find,
    Grid,
    NewPage,
    DeletePage,
    AddWordDocument,
    Help,
    ShowHideToolbar,
    PrinterMargins,
    CopyPage,
    About,
};
inline constexpr int kCommandCount = int(Command::About) + 1;

// The one table of commands and their actions, owned by the preview. The
// form name names the action ("cmdZoomIn"); the caption and tooltip come
// from the interface texts, a toolbar hint or a word of the menus.
class TViewerCommands : public QObject {
public:
    explicit TViewerCommands(QWidget* owner);

    QAction* action(Command command) const { return m_actions[size_t(command)]; }
    // The toolbar's button of a command, if it has one, by the form name.
    std::optional<Command> commandNamed(const QString& formName) const;
    // Actual size, fit in window and fit to width: at most one is checked,
    // none while the user's own zoom is in force.
    QActionGroup* zoomModes() const { return m_zoomModes; }

    // Captions and tooltips in the texts' current language.
    void applyTexts(const TInterfaceTexts& texts);
    // Tooltips alone: a host's own hint shows on the toolbar, while the
    // menus keep their words until the language changes.
    void applyHints(const TInterfaceTexts& texts);
    // Triggers the command whose shortcut the key is; false when none is.
    bool triggerShortcut(const QKeyEvent& event) const;

private:
    std::array<QAction*, kCommandCount> m_actions{};
    QActionGroup* m_zoomModes = nullptr;
};

} // namespace orv
