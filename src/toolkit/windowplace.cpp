// Where a secondary window first opens: beside the main window, clear of its canvas.
#include "toolkit/windowplace.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace toolkit {

void placeBeside(QWidget& window, const QWidget& main)
{
    const QRect frame = main.frameGeometry();
    QRect available = QRect(QPoint(0, 0), window.size());
    if (const QScreen* screen = main.screen())
        available = screen->availableGeometry();
    // A large scale on a small screen: the window still fits.
    window.resize(std::min(window.width(), available.width()), std::min(window.height(), available.height() - 40));
    int x = frame.right() + 1;
    if (x + window.width() > available.right())
        x = frame.left() - window.width() - 1;
    if (x < available.left())
        x = available.right() - window.width();
    window.move(std::max(x, available.left()), std::max(frame.top(), available.top()));
}

}  // namespace toolkit
