// What the redraw puts back over the picture: the migration lines and the markers.
#include "calibration/canvasredraw.h"

#include "calibration/bandmarks.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvasimage.h"
#include "toolkit/numbertext.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace canvasredraw {

void drawRangeLine(toolkit::CanvasImage& canvas, const TextList& line) { drawRangeLine(canvas, line.items()); }

void drawRangeLine(toolkit::CanvasImage& canvas, const QStringList& line)
{
    if (line.size() != 6)
        return;
    std::array<float, 4> point{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = numbertext::toDouble(line.at(i));
        if (!value)
            return;
        point[i] = static_cast<float>(*value);
    }
    canvas.line(point[0], point[1], point[2], point[3], toolkit::kRed);
}

void drawMarkers(toolkit::CanvasImage& canvas, const MeasurementState& state)
{
    drawMarkers(canvas, state.List5.items(), state.List6.items(), state.List7.items());
}

void drawMarkers(toolkit::CanvasImage& canvas, const QStringList& masses, const QStringList& ys,
                 const QStringList& xs)
{
    const qsizetype markers = std::min({masses.size(), ys.size(), xs.size()});
    const toolkit::CanvasImage::Batch batch(canvas);
    for (qsizetype i = 0; i < markers; ++i) {
        const std::optional<double> x = numbertext::toDouble(xs.at(i));
        const std::optional<double> y = numbertext::toDouble(ys.at(i));
        if (!x || !y)
            continue;
        bandmarks::drawMarker(canvas, static_cast<float>(*x), static_cast<float>(*y), masses.at(i));
    }
}

void layOutLabels(toolkit::CanvasImage& canvas, const QStringList& markerMasses, const QStringList& markerYs,
                  const QStringList& markerXs, const QStringList& sampleMasses, const QStringList& sampleXs,
                  const QStringList& sampleYs)
{
    if (!canvas.labelsApart()) {
        canvas.setLabelShifts({});
        return;
    }
    const auto bands = [](const QStringList& texts, const QStringList& xs, const QStringList& ys) {
        std::vector<bandmarks::LabelledBand> result;
        for (qsizetype i = 0; i < std::min({texts.size(), xs.size(), ys.size()}); ++i) {
            const std::optional<double> x = numbertext::toDouble(xs.at(i));
            const std::optional<double> y = numbertext::toDouble(ys.at(i));
            if (x && y)
                result.push_back({static_cast<float>(*x), static_cast<float>(*y), texts.at(i)});
        }
        return result;
    };
    bandmarks::layOutLabels(canvas, bands(markerMasses, markerXs, markerYs), bands(sampleMasses, sampleXs, sampleYs));
}

void drawSamples(toolkit::CanvasImage& canvas, const QStringList& masses, const QStringList& xs,
                 const QStringList& ys)
{
    const qsizetype samples = std::min({masses.size(), xs.size(), ys.size()});
    const toolkit::CanvasImage::Batch batch(canvas);
    for (qsizetype j = 0; j < samples; ++j) {
        const std::optional<double> x = numbertext::toDouble(xs.at(j));
        const std::optional<double> y = numbertext::toDouble(ys.at(j));
        if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y))
            continue;
        bandmarks::drawCross(canvas, *x, *y, toolkit::kGreen);
        bandmarks::drawSampleLabel(canvas, *x, *y, masses.at(j));
    }
}

}  // namespace canvasredraw
