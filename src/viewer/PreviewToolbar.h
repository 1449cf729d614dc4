#pragma once

#include "viewer/InterfaceTexts.h"
#include "viewer/ViewerCommands.h"

#include <QToolBar>

#include <cstdint>
#include <map>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;

namespace orv {

// The preview's toolbar: images only, one control per job, each named by its
// form name ("cmdZoomIn", "txtScale") and carrying its hint as tooltip. A
// command's button shows the command's action, which the menus and keys
// share; the other controls (page and zoom boxes, the held prior and next
// buttons) the preview wires itself. What does not fit a narrow window
// moves into the toolbar's overflow menu.
class TPreviewToolbar : public QToolBar {
    Q_OBJECT

public:
    static constexpr int kHeight = 26;

    TPreviewToolbar(const TViewerCommands& commands, QWidget* parent = nullptr);

    QToolButton* button(const char* name) const;
    QLineEdit* pageBox() const { return m_pageBox; }
    QLineEdit* zoomBox() const { return m_zoomBox; }
    QScrollBar* pageScroller() const { return m_pageScroller; }
    QLabel* pageSizeLabel() const { return m_pageSizeLabel; }
    QComboBox* printerList() const { return m_printerList; }

    // The form names of the toolbar's own controls.
    std::vector<QString> controlNames() const;
    // Shows or hides a control by form name (a toolbar shows its widgets
    // through their actions); unknown names change nothing.
    void setControlShown(const QString& name, bool shown);

    // Tooltips of the controls that are no command's, from the interface
    // texts; a command's button shows its action's.
    void applyHints(const TInterfaceTexts& texts);
    // The image set of the standard buttons: 0 classic, 1 theme icons.
    void applyStyle(int32_t toolbarStyle);

    // A host button: shown, with its hint, after the position-th visible
    // button (at the left edge for 1 or less).
    QToolButton* addCustomButton(const QString& name, const QIcon& icon, const QString& hint, int32_t position);
    const std::vector<QToolButton*>& customButtons() const { return m_custom; }

signals:
    // The right button on the toolbar (its menu).
    void menuRequested(const QPoint& globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QToolButton* addButton(const char* name);
    QToolButton* addButton(Command command);
    void addControl(QWidget* control);

    std::map<QString, QToolButton*> m_buttons;
    std::map<QString, QAction*> m_controls; // every control's place in the toolbar
    QLineEdit* m_pageBox = nullptr;
    QLineEdit* m_zoomBox = nullptr;
    QScrollBar* m_pageScroller = nullptr;
    QLabel* m_pageSizeLabel = nullptr;
    QComboBox* m_printerList = nullptr;
    std::vector<QToolButton*> m_custom;
    const TViewerCommands& m_commands;
};

} // namespace orv
