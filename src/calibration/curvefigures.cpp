// The standard curve of a measurement: the points, the line and the figures its window
// shows, taken from the one calibration fit so that they can never disagree with it.
#include "calibration/curvefigures.h"

#include "canvas/markermass.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <cmath>

namespace calibration {
namespace {

const QString kTooFewMarkers =
    QStringLiteral("分子量マーカーが２点以上ないため、検量線を引けません。");
const QString kSameRf =
    QStringLiteral("すべての分子量マーカーが同じ Rf の位置にあるため、検量線を引けません。");
const QString kMassNotPositive =
    QStringLiteral("マーカー一覧の%1番目の分子量「%2」が正の数ではないため、検量線を引けません。");
const QString kNoRf =
    QStringLiteral("マーカー一覧の%1番目の Rf を求められないため、検量線を引けません。");

QString whyNotDrawn(const MarkerFit& fit, const QStringList& masses)
{
    switch (fit.status) {
    case FitStatus::NoMarkers:
    case FitStatus::TooFewMarkers:
        return kTooFewMarkers;
    case FitStatus::SameRf:
        return kSameRf;
    case FitStatus::BadMarkers:
    case FitStatus::Solved:
        break;
    }
    // One line: the first fault says enough to find the marker.
    for (const MarkerFaultAt& at : fit.faults)
        if (at.fault == MarkerFault::MassNotPositive)
            return kMassNotPositive.arg(at.index + 1).arg(masses.value(at.index));
    return kNoRf.arg(fit.faults.empty() ? 1 : fit.faults.front().index + 1);
}

}  // namespace

CurveFigures curveFigures(const QStringList& masses, const QStringList& xs,
                          const QStringList& distances, const Line& start, const Line& end,
                          const QStringList& sampleMasses, const QStringList& sampleRfs)
{
    CurveFigures figures;
    const MarkerFit fit = fitMarkers(masses, xs, distances, start, end);
    // Two markers at least, whatever the fit makes of fewer.
    if (!fit.calibration || masses.size() < 2) {
        figures.notDrawn = whyNotDrawn(fit, masses);
        return figures;
    }
    figures.calibration = *fit.calibration;
    const Calibration& line = figures.calibration;

    // Every mass is usable here: the fit is solved only when each one is.
    double sumL = 0;
    for (int i = 0; i < masses.size(); ++i) {
        CurveMarker marker;
        marker.index = i;
        marker.massText = masses.at(i);
        marker.mass = markermass::massValue(masses.at(i)).value_or(0);
        marker.rf = fit.rf.at(i);
        marker.lineMass = std::exp(line.constant + line.slope * marker.rf);
        marker.errorPercent = (marker.lineMass - marker.mass) / marker.mass * 100;
        marker.suspect = std::fabs(marker.errorPercent) > kSuspectErrorPercent;
        sumL += std::log(marker.mass);
        figures.markers.push_back(marker);
    }
    const double meanL = sumL / static_cast<double>(masses.size());
    double total = 0, residual = 0;
    for (const CurveMarker& marker : figures.markers) {
        const double l = std::log(marker.mass);
        const double r = l - (line.constant + line.slope * marker.rf);
        total += (l - meanL) * (l - meanL);
        residual += r * r;
    }
    if (total > 0)
        figures.rSquared = 1 - residual / total;

    for (int j = 0; j < sampleMasses.size() && j < sampleRfs.size(); ++j) {
        const auto mass = finiteEntry(sampleMasses, j);
        const auto rf = finiteEntry(sampleRfs, j);
        if (mass && rf && *mass > 0)
            figures.samples.push_back(CurveSample{j, sampleMasses.at(j), *mass, *rf});
    }
    return figures;
}

CurveFigures curveFigures(const MeasurementState& state)
{
    return curveFigures(state.List5.items(), state.List7.items(), state.List11.items(),
                        Line{state.startslope, state.startconst},
                        Line{state.endslope, state.endconst}, state.List1.items(),
                        state.List4.items());
}

}  // namespace calibration
