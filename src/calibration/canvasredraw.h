// What the redraw puts back over the picture: the migration lines and the markers.
#pragma once

#include <QStringList>

struct MeasurementState;
class TextList;
namespace toolkit { class CanvasImage; }

namespace canvasredraw {

// A migration line in red from its first to its second clicked point (entries 0 to 3).
// Nothing is drawn unless the list holds its six entries with numbers in the first four.
void drawRangeLine(toolkit::CanvasImage& canvas, const TextList& line);
void drawRangeLine(toolkit::CanvasImage& canvas, const QStringList& line);

// Every marker: its black label with the mass in white, then its blue cross. A marker
// whose position is no number is left out.
void drawMarkers(toolkit::CanvasImage& canvas, const MeasurementState& state);
void drawMarkers(toolkit::CanvasImage& canvas, const QStringList& masses, const QStringList& ys,
                 const QStringList& xs);

// With the canvas's labels set apart, lays out the labels of the markers (List5, List6 y,
// List7 x) and the samples (their texts, List2 x, List3 y) to be drawn next, together.
void layOutLabels(toolkit::CanvasImage& canvas, const QStringList& markerMasses, const QStringList& markerYs,
                  const QStringList& markerXs, const QStringList& sampleMasses, const QStringList& sampleXs,
                  const QStringList& sampleYs);

// Every sample band as the mass calculation draws it: its green cross, then its label with
// the mass text it is listed with. A band whose position is no number is left out.
void drawSamples(toolkit::CanvasImage& canvas, const QStringList& masses, const QStringList& xs,
                 const QStringList& ys);

}  // namespace canvasredraw
