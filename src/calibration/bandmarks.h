// The marks of bands on the canvas: the cross and the mass labels.
#pragma once

#include <QColor>
#include <QString>

namespace toolkit { class CanvasImage; }

namespace bandmarks {

// Bars from (x - 5, y) to (x + 5, y) and from (x, y - 5) to (x, y + 5), both ends included.
void drawCross(toolkit::CanvasImage& canvas, double x, double y, const QColor& colour);

// Marker label: black box (x + 1, y - 11)-(x + 4 + 6c, y - 1), white text at (x + 3, y - 11).
void drawMarkerLabel(toolkit::CanvasImage& canvas, double x, double y, const QString& text);

// Sample label: white box (x + 1, y - 11)-(x + 4 + 6c + widthAdjust, y - 1), blue text at
// (x + 4, y - 11). The sample-list highlight draws its box one pixel narrower (-1).
void drawSampleLabel(toolkit::CanvasImage& canvas, double x, double y, const QString& text,
                     int widthAdjust = 0);

// A marker: its label, then its blue cross.
void drawMarker(toolkit::CanvasImage& canvas, double x, double y, const QString& mass);

}  // namespace bandmarks
