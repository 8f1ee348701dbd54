// Bringing another program's window to the front, on an X11 desktop.
#pragma once

#include <QtGlobal>

namespace toolkit {

// Asks the window manager to activate the top-level window of the process. False where
// there is no X11 display or the process shows no window (yet).
bool raiseWindowOfProcess(qint64 pid);

}  // namespace toolkit
