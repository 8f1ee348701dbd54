// Where a secondary window first opens: beside the main window, clear of its canvas.
#pragma once

class QWidget;

namespace toolkit {

// Beside the main window where the screen has room, else over its right edge; sized down to
// the screen where it would not fit.
void placeBeside(QWidget& window, const QWidget& main);

}  // namespace toolkit
