// What the redraw puts back over the picture: the migration lines and the markers.
#include "calibration/canvasredraw.h"

#include "calibration/bandmarks.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvas.h"
#include "toolkit/numbertext.h"

#include <algorithm>
#include <array>

namespace canvasredraw {

void drawRangeLine(toolkit::Canvas& canvas, const TextList& line)
{
    if (line.ListCount() != 6)
        return;
    std::array<float, 4> point{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = numbertext::toDouble(line.List(i));
        if (!value)
            return;
        point[i] = static_cast<float>(*value);
    }
    canvas.line(point[0], point[1], point[2], point[3], toolkit::kRed);
}

void drawMarkers(toolkit::Canvas& canvas, const MeasurementState& state)
{
    const int markers =
        std::min({state.List5.ListCount(), state.List6.ListCount(), state.List7.ListCount()});
    const toolkit::Canvas::Batch batch(canvas);
    for (int i = 0; i < markers; ++i) {
        const std::optional<double> x = numbertext::toDouble(state.List7.List(i));
        const std::optional<double> y = numbertext::toDouble(state.List6.List(i));
        if (!x || !y)
            continue;
        bandmarks::drawMarker(canvas, static_cast<float>(*x), static_cast<float>(*y),
                              state.List5.List(i));
    }
}

}  // namespace canvasredraw
