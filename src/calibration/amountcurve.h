// The standard curve of a band's amount against its volume: through the origin or with an
// offset, chosen by leave-one-out over the standards, and an amount with its 95 % range.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace calibration {

enum class AmountCurve {
    ThroughOrigin,  // amount = slope · volume
    WithOffset,     // amount = slope · volume + offset
};

// The curve's name as the user sees it: 原点を通る直線, 切片のある直線.
QString amountCurveName(AmountCurve curve);

// A standard: a band's volume and the amount it is known to hold (ng).
struct AmountStandard {
    double volume = 0;
    double amount = 0;
};

// The least-squares curve through the standards.
struct AmountFit {
    AmountCurve curve = AmountCurve::ThroughOrigin;
    double slope = 0;
    double offset = 0;
    double residualDeviation = 0;  // the residuals' standard deviation (n - parameters degrees of freedom)
    int standards = 0;
    double meanVolume = 0;         // for the interval: the standards' mean volume
    double volumeSquares = 0;      // Σ v² through the origin, Σ (v - mean)² with an offset
    double leastVolume = 0, mostVolume = 0;
};

// The curve through the standards; none with too few of them (one through the origin, two with
// an offset) or all at one volume.
std::optional<AmountFit> fitAmountCurve(AmountCurve curve, const std::vector<AmountStandard>& standards);

// A band's amount from its volume, with the 95 % prediction interval of the curve (Student's t
// with the curve's degrees of freedom; none with none left) and whether the volume lies outside
// the standards' volumes. No band holds less than nothing: an amount or a lower bound below zero
// is 0.
struct AmountEstimate {
    double amount = 0;
    std::optional<double> low, high;
    bool outsideStandards = false;
};
AmountEstimate estimateAmount(const AmountFit& fit, double volume);

// The 95 % ranges of the fit's slope and offset (Student's t with the curve's degrees of freedom);
// none with none left. The offset's is [0, 0] through the origin.
struct AmountFitRanges {
    double slopeLow = 0, slopeHigh = 0, offsetLow = 0, offsetHigh = 0;
};
std::optional<AmountFitRanges> fitRanges(const AmountFit& fit);

// The lines `ChosenAmountCurve::refused` holds.
inline const QString kCurveDoesNotRise =
    QStringLiteral("標準曲線は使いません: 標準の量が体積とともに増えていません（傾きが 0 と区別できません）。");
inline const QString kOffsetHoldsAmount =
    QStringLiteral("切片のある直線は使いません: 体積 0 のバンドにも量があることになります。");

// Each standard's amount from the curve through the others, as the error in % of its known
// amount; none where the others carry no curve.
std::vector<std::optional<double>> amountLeaveOneOut(AmountCurve curve, const std::vector<AmountStandard>& standards);
// The mean |error| of the figures; none where any is missing or there are none.
std::optional<double> meanAbsolute(const std::vector<std::optional<double>>& errors);

// The curve chosen for the standards, as the mass models are chosen: the one whose standards
// are best foretold by the others (the lower mean leave-one-out error), the line through the
// origin on a tie or where the offset cannot be judged (fewer than four standards).
//
// A curve that does not rise with the volume is no curve: where the standards' amounts do not
// clearly grow with their volumes (the slope's 95 % range reaches zero, on the line with an
// offset from three standards on, else on the line through the origin) there is no fit and
// `refused` says why in one line. The line with an offset is not a candidate where its offset is
// clearly above zero (its 95 % range above it): a band of no volume would hold amount; the line
// through the origin is taken and `refused` says why the other was not.
struct ChosenAmountCurve {
    AmountCurve curve = AmountCurve::ThroughOrigin;
    std::optional<AmountFit> fit;
    QString refused;
    std::vector<std::optional<double>> leaveOneOut;  // the chosen curve's, per standard
    std::optional<double> meanLeaveOneOut;
};
ChosenAmountCurve chooseAmountCurve(const std::vector<AmountStandard>& standards);

}  // namespace calibration
