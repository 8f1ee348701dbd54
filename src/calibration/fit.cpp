// The calibration of a gel: every marker's Rf and the least-squares line of ln(mass) on Rf.
#include "calibration/fit.h"

#include "calibration/markermass.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <cmath>

namespace calibration {
namespace {

// The second pivot is Σ(Rf - mean)², computed as ΣRf² - ΣRf·ΣRf/n; when every marker
// sits at one Rf, rounding leaves a remainder of a few n·ε·ΣRf². A spread below this
// share of ΣRf² is therefore no spread at all; one pixel between two markers on a
// range of a thousand pixels still exceeds it by orders of magnitude.
constexpr double kSpreadTolerance = 1e-10;

}  // namespace

// Gauss-Jordan elimination of the 2 x 3 normal equations, k = 0 then k = 1; the
// diagonal is neither changed nor read again after its reciprocal is taken.
std::optional<Calibration> solveNormalEquations(const NormalSums& sums)
{
    double m[2][3] = {{sums.n, sums.sumX, sums.sumY}, {sums.sumX, sums.sumXX, sums.sumXY}};
    for (int k = 0; k < 2; ++k) {
        if (k == 1 && !(m[1][1] > kSpreadTolerance * sums.sumXX))
            return std::nullopt;
        const double p = 1 / m[k][k];
        for (int j = k + 1; j <= 2; ++j)
            m[k][j] = m[k][j] * p;
        const int i = 1 - k;
        const double f = m[i][k];
        for (int j = k + 1; j <= 2; ++j)
            m[i][j] = m[i][j] - f * m[k][j];
    }
    const Calibration result{m[1][2], m[0][2]};
    if (!std::isfinite(result.slope) || !std::isfinite(result.constant))
        return std::nullopt;
    return result;
}

std::optional<double> finiteEntry(const QStringList& list, int index)
{
    if (index >= list.size())
        return std::nullopt;
    const auto value = numbertext::toDouble(list.at(index));
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<Line> storedLine(const QStringList& entries)
{
    if (entries.size() != 6)
        return std::nullopt;
    const auto slope = finiteEntry(entries, 4);
    const auto constant = finiteEntry(entries, 5);
    if (!slope || !constant)
        return std::nullopt;
    return Line{*slope, *constant};
}

MarkerFit fitMarkers(const QStringList& masses, const QStringList& xs,
                     const QStringList& distances, const Line& start, const Line& end)
{
    MarkerFit fit;
    const int n = static_cast<int>(masses.size());
    if (n == 0)
        return fit;

    NormalSums sums;
    for (int i = 0; i < n; ++i) {
        const auto x = finiteEntry(xs, i);
        const auto distance = finiteEntry(distances, i);
        std::optional<double> rf;
        if (!x || !distance) {
            fit.yspan = 0;
            fit.faults.push_back({i, MarkerFault::PositionUnreadable});
        } else {
            fit.yspan = end.yAt(*x) - start.yAt(*x);
            const double value = *distance / fit.yspan;
            if (std::isfinite(fit.yspan) && std::fabs(fit.yspan) >= kLinesMeetSpan
                && std::isfinite(value))
                rf = value;
            else
                fit.faults.push_back({i, MarkerFault::LinesMeet});
            if (!std::isfinite(fit.yspan))
                fit.yspan = 0;
        }
        fit.rf.push_back(rf.value_or(0));
        fit.rfTexts.append(rf ? numbertext::doubleText(*rf) : kNotComputedText);

        const auto mass = markermass::massValue(masses.at(i));
        const bool massUsable = mass && std::isfinite(*mass) && *mass > 0;
        if (!massUsable)
            fit.faults.push_back({i, MarkerFault::MassNotPositive});
        if (!rf || !massUsable)
            continue;
        sums.add(*rf, std::log(*mass));
    }

    if (!fit.faults.empty()) {
        fit.status = FitStatus::BadMarkers;
        return fit;
    }
    if (n < 2) {
        fit.status = FitStatus::TooFewMarkers;
        return fit;
    }
    fit.calibration = solveNormalEquations(sums);
    fit.status = fit.calibration ? FitStatus::Solved : FitStatus::SameRf;
    return fit;
}

MarkerFit markerFitOf(const MeasurementState& state)
{
    return fitMarkers(state.List5.items(), state.List7.items(), state.List11.items(),
                      Line{state.startslope, state.startconst}, Line{state.endslope, state.endconst});
}

MarkerFit refit(MeasurementState& state)
{
    const MarkerFit fit = markerFitOf(state);
    if (fit.status == FitStatus::NoMarkers)
        return fit;
    state.List10.setItems(fit.rfTexts);
    state.markerrf = fit.rf;
    state.yspan = fit.yspan;
    const Calibration calibration = fit.calibration.value_or(Calibration{});
    state.fitslope = calibration.slope;
    state.fitconst = calibration.constant;
    return fit;
}

}  // namespace calibration
