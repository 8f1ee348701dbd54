// What the redraw puts back over the picture: the migration lines and the markers.
#pragma once

struct MeasurementState;
class TextList;
namespace toolkit { class Canvas; }

namespace canvasredraw {

// A migration line in red from its first to its second clicked point (entries 0 to 3).
// Nothing is drawn unless the list holds its six entries with numbers in the first four.
void drawRangeLine(toolkit::Canvas& canvas, const TextList& line);

// Every marker: its black label with the mass in white, then its blue cross. A marker
// whose position is no number is left out.
void drawMarkers(toolkit::Canvas& canvas, const MeasurementState& state);

}  // namespace canvasredraw
