// Rf and estimated mass of every sample band, as the sample lists keep them.
#include "calibration/bandmass.h"

#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <cmath>

namespace calibration {
namespace {

SampleMass notComputed(SampleFault fault, const std::optional<QPointF>& position,
                       const QString& rfText = kNotComputedText)
{
    return SampleMass{position, kNotComputedText, rfText, fault};
}

}  // namespace

double cutToHundredths(double mass) { return std::floor(mass * 100 + 0.05) / 100; }

std::optional<QString> massText(double mass)
{
    const double cut = cutToHundredths(mass);
    if (!std::isfinite(cut))
        return std::nullopt;
    return numbertext::doubleText(cut);
}

SampleMasses sampleMasses(const QStringList& xs, const QStringList& ys,
                          const QStringList& startLine, const QStringList& endLine,
                          const std::optional<Calibration>& calibration)
{
    SampleMasses result;
    const std::optional<Line> start = storedLine(startLine);
    const std::optional<Line> end = storedLine(endLine);
    for (int j = 0; j < xs.size(); ++j) {
        const auto x = finiteEntry(xs, j);
        const auto y = finiteEntry(ys, j);
        if (!x || !y) {
            result.samples.push_back(notComputed(SampleFault::PositionUnreadable, std::nullopt));
            continue;
        }
        const QPointF position(*x, *y);
        if (!start || !end) {
            result.samples.push_back(notComputed(SampleFault::LinesUnreadable, position));
            continue;
        }
        RangeAt range;
        range.ystart = start->constant + start->slope * *x;
        range.yend = end->constant + end->slope * *x;
        range.yspan = range.yend - range.ystart;
        if (!std::isfinite(range.yspan)) {
            result.samples.push_back(notComputed(SampleFault::LinesMeet, position));
            continue;
        }
        result.lastRange = range;
        const double rf = (*y - range.ystart) / range.yspan;
        if (std::fabs(range.yspan) < kLinesMeetSpan || !std::isfinite(rf)) {
            result.samples.push_back(notComputed(SampleFault::LinesMeet, position));
            continue;
        }
        const QString rfText = numbertext::doubleText(rf);
        if (!calibration) {
            result.samples.push_back(notComputed(SampleFault::NoCalibration, position, rfText));
            result.samples.back().rf = rf;
            continue;
        }
        const double mass = std::exp(calibration->slope * rf + calibration->constant);
        const std::optional<QString> text = massText(mass);
        if (!text) {
            result.samples.push_back(notComputed(SampleFault::MassTooLarge, position, rfText));
            result.samples.back().rf = rf;
            continue;
        }
        result.samples.push_back(SampleMass{position, *text, rfText, std::nullopt, rf});
    }
    return result;
}

SampleMasses recomputeSamples(MeasurementState& state, const std::optional<Calibration>& calibration)
{
    SampleMasses result = sampleMasses(state.List2.items(), state.List3.items(),
                                       state.List8.items(), state.List9.items(), calibration);
    QStringList masses, rfs;
    for (const SampleMass& sample : result.samples) {
        masses.append(sample.massText);
        rfs.append(sample.rfText);
    }
    state.List1.setItems(masses);
    state.List4.setItems(rfs);
    if (result.lastRange) {
        state.ystart = result.lastRange->ystart;
        state.yend = result.lastRange->yend;
        state.yspan = result.lastRange->yspan;
    }
    return result;
}

}  // namespace calibration
