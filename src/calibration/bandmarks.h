// The marks of bands on the canvas: the cross and the mass labels.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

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

// A band whose label is laid out: where its cross is, and the text of its label.
struct LabelledBand {
    double x = 0;
    double y = 0;
    QString text;
};

// With the canvas's labels set apart, where the labels of these bands stand: each at its own
// place unless that covers another label or any band's cross, else at the nearest free place
// inside the canvas, with a leader in its cross's colour (blue for a marker, green for a sample); the
// label functions above then draw there. Nothing when the labels stand at their own places.
void layOutLabels(toolkit::CanvasImage& canvas, const std::vector<LabelledBand>& markers,
                  const std::vector<LabelledBand>& samples);

}  // namespace bandmarks
