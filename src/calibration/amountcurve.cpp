// The standard curve of a band's amount against its volume.
#include "calibration/amountcurve.h"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>

namespace calibration {

namespace {

// Two curves whose mean leave-one-out errors lie closer than this (percentage points) foretell
// their standards equally well: the curve with fewer parameters is kept.
constexpr double kTieMargin = 0.05;

int parameters(AmountCurve curve) { return curve == AmountCurve::ThroughOrigin ? 1 : 2; }

// Student's t for a two-sided 95 % range.
double t95(int freedom)
{
    const boost::math::students_t distribution(freedom);
    return boost::math::quantile(boost::math::complement(distribution, 0.025));
}

// The curve rises with the volume: its slope's 95 % range lies above zero; with no degrees of
// freedom left, its slope is above zero.
bool rises(const AmountFit& fit)
{
    const std::optional<AmountFitRanges> ranges = fitRanges(fit);
    return ranges ? ranges->slopeLow > 0 : fit.slope > 0;
}

}  // namespace

QString amountCurveName(AmountCurve curve)
{
    return curve == AmountCurve::ThroughOrigin ? QStringLiteral("原点を通る直線") : QStringLiteral("切片のある直線");
}

std::optional<AmountFit> fitAmountCurve(AmountCurve curve, const std::vector<AmountStandard>& standards)
{
    const int count = int(standards.size());
    if (count < parameters(curve))
        return std::nullopt;
    AmountFit fit;
    fit.curve = curve;
    fit.standards = count;
    double sumVolume = 0, sumAmount = 0;
    fit.leastVolume = fit.mostVolume = standards.front().volume;
    for (const AmountStandard& standard : standards) {
        sumVolume += standard.volume;
        sumAmount += standard.amount;
        fit.leastVolume = std::min(fit.leastVolume, standard.volume);
        fit.mostVolume = std::max(fit.mostVolume, standard.volume);
    }
    fit.meanVolume = sumVolume / count;
    const double meanAmount = sumAmount / count;
    double products = 0, squares = 0;
    for (const AmountStandard& standard : standards) {
        const double v = curve == AmountCurve::ThroughOrigin ? standard.volume : standard.volume - fit.meanVolume;
        const double a = curve == AmountCurve::ThroughOrigin ? standard.amount : standard.amount - meanAmount;
        products += v * a;
        squares += v * v;
    }
    if (!(squares > 0))
        return std::nullopt;
    fit.volumeSquares = squares;
    fit.slope = products / squares;
    fit.offset = curve == AmountCurve::ThroughOrigin ? 0 : meanAmount - fit.slope * fit.meanVolume;
    double residuals = 0;
    for (const AmountStandard& standard : standards) {
        const double residual = standard.amount - (fit.slope * standard.volume + fit.offset);
        residuals += residual * residual;
    }
    const int freedom = count - parameters(curve);
    fit.residualDeviation = freedom > 0 ? std::sqrt(residuals / freedom) : 0;
    return fit;
}

AmountEstimate estimateAmount(const AmountFit& fit, double volume)
{
    AmountEstimate estimate;
    estimate.amount = fit.slope * volume + fit.offset;
    if (fit.standards - parameters(fit.curve) <= 0)
        estimate.amount = std::max(0.0, estimate.amount);
    // A band as faint as the faintest standard, or as bright as the brightest, lies within them.
    const double tolerance = 1e-9 * std::max(std::abs(fit.mostVolume), 1.0);
    estimate.outsideStandards = volume < fit.leastVolume - tolerance || volume > fit.mostVolume + tolerance;
    const int freedom = fit.standards - parameters(fit.curve);
    if (freedom <= 0)
        return estimate;
    const double leverage = fit.curve == AmountCurve::ThroughOrigin
                                ? volume * volume / fit.volumeSquares
                                : 1.0 / fit.standards + std::pow(volume - fit.meanVolume, 2) / fit.volumeSquares;
    const double half = t95(freedom) * fit.residualDeviation * std::sqrt(1 + leverage);
    estimate.low = std::max(0.0, estimate.amount - half);
    estimate.high = std::max(0.0, estimate.amount + half);
    estimate.amount = std::max(0.0, estimate.amount);
    return estimate;
}

std::optional<AmountFitRanges> fitRanges(const AmountFit& fit)
{
    const int freedom = fit.standards - parameters(fit.curve);
    if (freedom <= 0 || !(fit.volumeSquares > 0))
        return std::nullopt;
    const double t = t95(freedom);
    const double slopeHalf = t * fit.residualDeviation / std::sqrt(fit.volumeSquares);
    AmountFitRanges ranges{fit.slope - slopeHalf, fit.slope + slopeHalf, 0, 0};
    if (fit.curve == AmountCurve::WithOffset) {
        const double offsetHalf =
            t * fit.residualDeviation * std::sqrt(1.0 / fit.standards + fit.meanVolume * fit.meanVolume / fit.volumeSquares);
        ranges.offsetLow = fit.offset - offsetHalf;
        ranges.offsetHigh = fit.offset + offsetHalf;
    }
    return ranges;
}

std::vector<std::optional<double>> amountLeaveOneOut(AmountCurve curve, const std::vector<AmountStandard>& standards)
{
    std::vector<std::optional<double>> errors;
    for (std::size_t left = 0; left < standards.size(); ++left) {
        std::vector<AmountStandard> others;
        for (std::size_t i = 0; i < standards.size(); ++i)
            if (i != left)
                others.push_back(standards[i]);
        const std::optional<AmountFit> fit = fitAmountCurve(curve, others);
        if (!fit || !(standards[left].amount > 0)) {
            errors.push_back(std::nullopt);
            continue;
        }
        const double amount = fit->slope * standards[left].volume + fit->offset;
        errors.push_back((amount - standards[left].amount) / standards[left].amount * 100);
    }
    return errors;
}

std::optional<double> meanAbsolute(const std::vector<std::optional<double>>& errors)
{
    if (errors.empty())
        return std::nullopt;
    double sum = 0;
    for (const std::optional<double>& error : errors) {
        if (!error)
            return std::nullopt;
        sum += std::abs(*error);
    }
    return sum / double(errors.size());
}

ChosenAmountCurve chooseAmountCurve(const std::vector<AmountStandard>& standards)
{
    ChosenAmountCurve chosen;
    // Do the amounts grow with the volumes at all? Judged on the line free to be flat.
    const std::optional<AmountFit> free =
        fitAmountCurve(standards.size() >= 2 ? AmountCurve::WithOffset : AmountCurve::ThroughOrigin, standards);
    if (free && !rises(*free)) {
        chosen.refused = kCurveDoesNotRise;
        return chosen;
    }
    chosen.leaveOneOut = amountLeaveOneOut(AmountCurve::ThroughOrigin, standards);
    chosen.meanLeaveOneOut = meanAbsolute(chosen.leaveOneOut);
    if (standards.size() >= 4) {
        std::vector<std::optional<double>> offsetErrors = amountLeaveOneOut(AmountCurve::WithOffset, standards);
        const std::optional<double> offsetMean = meanAbsolute(offsetErrors);
        const std::optional<AmountFitRanges> ranges = free ? fitRanges(*free) : std::nullopt;
        const bool holdsAmountAtNoVolume = ranges && ranges->offsetLow > 0;
        const bool better = offsetMean && (!chosen.meanLeaveOneOut || *offsetMean < *chosen.meanLeaveOneOut - kTieMargin);
        if (better && holdsAmountAtNoVolume)
            chosen.refused = kOffsetHoldsAmount;
        if (better && !holdsAmountAtNoVolume) {
            chosen.curve = AmountCurve::WithOffset;
            chosen.leaveOneOut = std::move(offsetErrors);
            chosen.meanLeaveOneOut = offsetMean;
        }
    }
    chosen.fit = fitAmountCurve(chosen.curve, standards);
    // The line through the origin of standards that rise only within their noise.
    if (chosen.fit && chosen.curve == AmountCurve::ThroughOrigin && !rises(*chosen.fit)) {
        chosen = {};
        chosen.refused = kCurveDoesNotRise;
    }
    return chosen;
}

}  // namespace calibration
