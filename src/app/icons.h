// The toolbar's own icons, drawn where the desktop's theme has none.
#pragma once

#include <QIcon>

#include <functional>

class QPainter;

namespace icons {

// An icon drawn at 16 and 32 pixels: `draw` gets the painter and the size of one sixteenth
// of the side.
QIcon drawn(const std::function<void(QPainter&, double)>& draw);

QIcon curveIcon();
// Undo's arrow bending back to the left (back), or Redo's, its mirror image.
QIcon historyIcon(bool back);
QIcon snapIcon();
QIcon profileIcon();
QIcon detectIcon();
QIcon lanesIcon();
QIcon viewIcon();

}  // namespace icons
