// The standard curve of a measurement: the points, the line and the figures its window
// shows, taken from the one calibration fit so that they can never disagree with it.
#include "calibration/curvefigures.h"

#include "calibration/laddermasses.h"
#include "calibration/lanenumbers.h"
#include "calibration/modelmasses.h"
#include "calibration/markermass.h"
#include "measurement/doubtfulmarkers.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <algorithm>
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
        if (!mass || !rf || *mass <= 0)
            continue;
        CurveSample sample;
        sample.index = j;
        sample.massText = sampleMasses.at(j);
        sample.mass = *mass;
        sample.rf = *rf;
        figures.samples.push_back(sample);
    }
    return figures;
}

CurveFigures curveFigures(const MeasurementState& state)
{
    CurveFigures figures = curveFigures(state.List5.items(), state.List7.items(), state.List11.items(),
                                        Line{state.startslope, state.startconst},
                                        Line{state.endslope, state.endconst}, state.List1.items(),
                                        state.List4.items());
    for (CurveMarker& m : figures.markers)
        m.sizeDoubtful = doubtfulmarkers::isDoubtful(state, m.index);
    return figures;
}

namespace {

// Samples of a trace across the plotted Rf.
constexpr int kTraceSteps = 400;

// One ladder's markers as the models take them, and where they stand among all the markers.
struct LadderMarkers {
    std::vector<MarkerPoint> points;
    std::vector<std::size_t> members;  // indexes into the figures' markers
    LadderLane lane;
};

}  // namespace

CurveFigures curveFigures(const MeasurementState& state, const gellanes::Lanes& lanes)
{
    CurveFigures figures = curveFigures(state);
    const ModelUse use = modelUse(state);
    figures.model = use.used;
    for (CurveMarker& m : figures.markers) {
        m.fittedMass = m.lineMass;
        m.fittedErrorPercent = m.errorPercent;
    }
    if (figures.notDrawn)
        return figures;

    // The ladders: each lane's markers with two ladder lanes, else all the markers as one.
    std::vector<LadderMarkers> ladders;
    const std::optional<LadderPair> pair = ladderPair(state, lanes);
    if (pair) {
        figures.model = pair->model;
        figures.ladderNames = {laneName(lanes, pair->firstLane), laneName(lanes, pair->secondLane)};
        ladders.resize(2);
        ladders[0].lane = pair->first;
        ladders[1].lane = pair->second;
        // The figures' markers are the List5 entries in order.
        for (const int entry : pair->firstEntries)
            ladders[0].members.push_back(static_cast<std::size_t>(entry));
        for (const int entry : pair->secondEntries) {
            ladders[1].members.push_back(static_cast<std::size_t>(entry));
            if (static_cast<std::size_t>(entry) < figures.markers.size())
                figures.markers[static_cast<std::size_t>(entry)].secondLadder = true;
        }
        // The ladders' points as they size the samples, in the members' order.
        for (LadderMarkers& ladder : ladders)
            ladder.points = ladder.lane.markers;
    } else {
        ladders.resize(1);
        for (std::size_t i = 0; i < figures.markers.size(); ++i) {
            ladders[0].members.push_back(i);
            ladders[0].points.push_back(MarkerPoint{figures.markers[i].rf, figures.markers[i].mass});
        }
        ladders[0].lane.markers = ladders[0].points;
    }
    const Model model = figures.model;
    const bool line = model == Model::Line;
    const bool oneLine = line && !pair;

    double lowRf = 0, highRf = 1;
    for (const CurveMarker& m : figures.markers)
        lowRf = std::min(lowRf, m.rf), highRf = std::max(highRf, m.rf);
    for (const CurveSample& s : figures.samples)
        lowRf = std::min(lowRf, s.rf), highRf = std::max(highRf, s.rf);
    const double pad = (highRf - lowRf) * 0.05;

    std::vector<std::vector<LeaveOneOut>> usedOut(ladders.size());
    std::vector<std::optional<ModelCurve>> curves(ladders.size());
    for (std::size_t k = 0; k < ladders.size(); ++k) {
        const LadderMarkers& ladder = ladders[k];
        const bool readable = ladder.points.size() == ladder.members.size();
        // One ladder: the chosen model's figures, even where the line gives the masses; two:
        // the model both ladders carry.
        const Model shown = pair ? model : use.chosen;
        const std::vector<LeaveOneOut> shownOut = leaveOneOut(shown, ladder.points);
        usedOut[k] = shown == model ? shownOut : leaveOneOut(model, ladder.points);
        if (readable)
            for (std::size_t j = 0; j < ladder.members.size(); ++j)
                figures.markers[ladder.members[j]].leftOut = shownOut[j];
        if (!modelUnusable(model, ladder.points))
            curves[k].emplace(model, ladder.points);
        if (!curves[k] || oneLine)
            continue;
        // The markers' figures under the model in use.
        for (std::size_t j = 0; readable && j < ladder.members.size(); ++j) {
            CurveMarker& m = figures.markers[ladder.members[j]];
            std::optional<double> mass;
            if (line) {
                if (const std::optional<ModelMass> at = curves[k]->at(ladder.points[j].rf))
                    mass = at->mass;
            } else {
                mass = usedOut[k][j].mass;
            }
            m.fittedMass = mass;
            m.fittedErrorPercent = mass ? std::optional((*mass - m.mass) / m.mass * 100) : std::nullopt;
        }
        CurveTrace trace;
        trace.secondLadder = k == 1;
        for (int step = 0; step <= kTraceSteps; ++step) {
            const double rf = lowRf - pad + (highRf - lowRf + 2 * pad) * step / kTraceSteps;
            if (const std::optional<ModelMass> at = curves[k]->at(rf))
                trace.points.emplace_back(rf, at->mass);
        }
        figures.traces.push_back(std::move(trace));
        if (line) {
            const double at0 = std::log(curves[k]->at(0)->mass), at1 = std::log(curves[k]->at(1)->mass);
            figures.ladderLines.push_back(Calibration{at1 - at0, at0});
        }
    }

    // Suspect: the line's markers by their own error, a curve's by the marker left out (an end
    // marker left out is extrapolated, never suspect); and markers whose masses do not fall as
    // Rf grows within their ladder, whatever the model.
    for (CurveMarker& m : figures.markers) {
        const std::optional<double> error = line ? m.fittedErrorPercent
                                                 : (m.leftOut.extrapolated ? std::nullopt : m.leftOut.errorPercent);
        m.suspect = error && std::fabs(*error) > kSuspectErrorPercent;
    }
    // One ladder's figures pool the markers, whose order is still each lane's own.
    std::vector<OrderBreak> breaks;
    if (pair) {
        for (const LadderMarkers& ladder : ladders)
            for (const OrderBreak& b : orderBreaks(ladder.points))
                if (b.upper < ladder.members.size() && b.lower < ladder.members.size())
                    breaks.push_back({ladder.members[b.upper], ladder.members[b.lower]});
    } else {
        breaks = markerOrderBreaks(state, lanes);
    }
    for (const OrderBreak& b : breaks)
        for (const std::size_t i : {b.upper, b.lower})
            if (i < figures.markers.size())
                figures.markers[i].suspect = figures.markers[i].outOfOrder = true;

    // The samples' ranges, each ladder's own, weighed by the sample's lane as its mass is.
    for (CurveSample& sample : figures.samples) {
        std::vector<double> weights(ladders.size(), 1.0);
        if (pair) {
            const std::optional<double> x = numbertext::toDouble(state.List2.items().value(sample.index));
            if (!x)
                continue;
            const double w = secondLadderWeight(pair->first, pair->second, *x);
            weights = {1 - w, w};
        }
        bool complete = true;
        MassRange range{0, 0};
        double percent = 0;
        for (std::size_t k = 0; k < ladders.size(); ++k) {
            if (weights[k] == 0)
                continue;
            const std::vector<MarkerPoint>& points = ladders[k].points;
            sample.extrapolated = sample.extrapolated || outsideMarkers(points, sample.rf);
            if (line) {
                const std::optional<MassRange> own = linePredictionRange(points, sample.rf);
                complete = complete && own;
                if (own)
                    range = {range.low + weights[k] * own->low, range.high + weights[k] * own->high};
            } else {
                const std::optional<double> own = neighbourErrorPercent(points, usedOut[k], sample.rf);
                complete = complete && own;
                if (own)
                    percent += weights[k] * *own;
            }
        }
        if (complete && line)
            sample.lineRange = range;
        else if (complete)
            sample.estimatePercent = percent;
    }
    return figures;
}

}  // namespace calibration
