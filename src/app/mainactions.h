// The main window's commands: one action each, the toolbar built from them in its order.
#pragma once

#include "app/form1.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

// A command of the main window. A command on the toolbar is one user step: the status
// line's notice goes, the comment typed becomes an edit of its own first, and Curve and the
// status line follow afterwards. Adding a command means adding its row to
// Form1::commandTable() and writing its handler.
struct Form1::Command {
    QString key;  // the action's object name, as Toolbar1_ButtonClick names it
    QString caption;
    QString toolTip;
    QIcon icon;
    QList<QKeySequence> keys;
    std::function<void()> handler;
    enum class Place {
        Toolbar,           // a button, after the one before it
        ToolbarGroup,      // a button after a separator
        ToolbarIconOnly,   // a button without its caption, which would not fit the window
        GroupIconOnly,     // the same after a separator
        Menu,              // a step in the menus only
        Window,            // a key or menu item of the window's own, not a step of the measurement
    } place = Place::Toolbar;
    bool checkable = false;
    // Undo and Redo commit the comment themselves, as the first edit they take back.
    bool commitsComment = true;
    // The commands that share the marker file's handle rewind it first.
    bool rewindsMarkerFile = false;

    bool onToolbar() const { return place != Place::Window && place != Place::Menu; }
    bool isStep() const { return place != Place::Window; }
    // Its item in the menus: the tool tip, with the caption after it where there is one.
    QString menuText() const;
    bool afterSeparator() const { return place == Place::ToolbarGroup || place == Place::GroupIconOnly; }
    bool iconOnly() const { return place == Place::ToolbarIconOnly || place == Place::GroupIconOnly; }
};
