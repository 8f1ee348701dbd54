// Calibration models of mass against Rf through the markers, and their leave-one-out errors.
#include "calibration/models.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace calibration {

namespace {

// The reasons modelUnusable gives. ModelCurve runs that test when built and refuses every Rf if it
// fails; leaveOneOut, the summaries and compareModels are all built on such curves, so the
// conditions for a model are kept in one place.
const QString kTooFew = QStringLiteral("マーカーが２点未満です");
const QString kSameRf = QStringLiteral("同じ Rf のマーカーがあります");
const QString kOutOfOrder = QStringLiteral("マーカーの分子量が Rf の順に減っていません");

double sign(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

// The slope at an end of the monotone cubic: the three-point rule, kept from overshooting.
double endSlope(double h0, double h1, double d0, double d1)
{
    // d0 is the secant of the end interval and d1 that of its inner neighbour. With h0 = h1 = 1,
    // d0 = -1 and d1 = -3, d is (-3 + 3) / 2 = 0; its sign differs from d0's, so the end is made
    // flat.
    const double d = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
    if (sign(d) != sign(d0))
        return 0;
    if (sign(d0) != sign(d1) && std::abs(d) > std::abs(3 * d0))
        return 3 * d0;
    return d;
}

}  // namespace

QString modelName(Model model)
{
    switch (model) {
    case Model::Line: return QStringLiteral("直線");
    case Model::PointToPoint: return QStringLiteral("折れ線");
    case Model::MonotoneCubic: return QStringLiteral("単調3次");
    case Model::Southern: return QStringLiteral("Southern");
    }
    return {};
}

QString modelKey(Model model)
{
    switch (model) {
    case Model::Line: return QStringLiteral("line");
    case Model::PointToPoint: return QStringLiteral("point-to-point");
    case Model::MonotoneCubic: return QStringLiteral("monotone-cubic");
    case Model::Southern: return QStringLiteral("southern");
    }
    return {};
}

std::optional<Model> modelFromKey(const QString& key)
{
    // Reads keys back through modelKey itself, so the two directions cannot drift apart. The match
    // is exact, including case.
    for (const Model model : kModels)
        if (modelKey(model) == key)
            return model;
    return std::nullopt;
}

std::optional<QString> modelUnusable(Model model, const std::vector<MarkerPoint>& markers)
{
    if (markers.size() < 2)
        return kTooFew;
    // Sorts a copy, so equal Rf become neighbours and the caller's order is untouched.
    std::vector<MarkerPoint> sorted = markers;
    std::sort(sorted.begin(), sorted.end(),
              [](const MarkerPoint& a, const MarkerPoint& b) { return a.rf < b.rf; });
    bool spread = false;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        // The line tolerates repeated Rf as long as one differs: 0.2, 0.2, 0.5 passes for it,
        // while the curves, which divide by each gap, refuse it.
        spread = spread || sorted[i].rf != sorted[0].rf;
        if (model != Model::Line && sorted[i].rf == sorted[i - 1].rf)
            return kSameRf;
    }
    if (!spread)
        return kSameRf;
    if (model != Model::Line) {
        // Equal masses are refused as well as rising ones. That masses are positive is not tested
        // here; callers must see to it before a logarithm is taken.
        for (std::size_t i = 1; i < sorted.size(); ++i)
            if (!(sorted[i].mass < sorted[i - 1].mass))
                return kOutOfOrder;
    }
    return std::nullopt;
}

ModelCurve::ModelCurve(Model model, std::vector<MarkerPoint> markers)
    : model_(model), unusable_(modelUnusable(model, markers))
{
    // Leaves the vectors empty. at() tests unusable_ before it touches them, and it must keep
    // doing so.
    if (unusable_)
        return;
    // at() and lnMassInside rely on ascending Rf for the range ends and the binary search.
    std::sort(markers.begin(), markers.end(),
              [](const MarkerPoint& a, const MarkerPoint& b) { return a.rf < b.rf; });
    for (const MarkerPoint& m : markers) {
        x_.push_back(m.rf);
        y_.push_back(std::log(m.mass));
        mass_.push_back(m.mass);
    }
    const std::size_t n = x_.size();
    if (model_ == Model::Line) {
        // Least squares of ln(mass) on Rf.
        const double meanX = std::accumulate(x_.begin(), x_.end(), 0.0) / n;
        const double meanY = std::accumulate(y_.begin(), y_.end(), 0.0) / n;
        double sxy = 0, sxx = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sxy += (x_[i] - meanX) * (y_[i] - meanY);
            sxx += (x_[i] - meanX) * (x_[i] - meanX);
        }
        // sxx is a sum of squares that needs two different Rf, which modelUnusable has required.
        // For Rf 0.2 and 0.6 with ln(mass) 5 and 3, sxy = -0.4 and sxx = 0.08, so the slope is -5
        // and the constant 4 + 5 * 0.4 = 6.
        lineSlope_ = sxy / sxx;
        lineConstant_ = meanY - lineSlope_ * meanX;
        return;
    }
    // Point to point and Southern need no preparation beyond the sorted vectors; only the cubic
    // stores slopes.
    if (model_ == Model::MonotoneCubic) {
        std::vector<double> h(n - 1), delta(n - 1);
        for (std::size_t k = 0; k + 1 < n; ++k) {
            h[k] = x_[k + 1] - x_[k];
            delta[k] = (y_[k + 1] - y_[k]) / h[k];
        }
        slope_.assign(n, 0);
        if (n == 2) {
            // With both end slopes equal to the only secant, the cubic becomes the straight line
            // between the two markers. Returning here also keeps the end rules below from reading
            // a second interval that does not exist.
            slope_[0] = slope_[1] = delta[0];
            return;
        }
        // Inside: the weighted harmonic mean of the neighbouring secants, 0 where they turn.
        for (std::size_t k = 1; k + 1 < n; ++k) {
            // Skipping leaves the 0 set by assign and avoids dividing by a zero secant below.
            if (sign(delta[k - 1]) * sign(delta[k]) <= 0)
                continue;
            const double w1 = 2 * h[k] + h[k - 1];
            const double w2 = h[k] + 2 * h[k - 1];
            // The harmonic mean leans to the flatter secant, which keeps the curve from
            // overshooting. With equal gaps of 1 and secants -1 and -3, both weights are 3 and the
            // slope is 6 / (-3 - 1) = -1.5, where a plain mean gives -2.
            slope_[k] = (w1 + w2) / (w1 / delta[k - 1] + w2 / delta[k]);
        }
        slope_[0] = endSlope(h[0], h[1], delta[0], delta[1]);
        // Mirrored arguments: the last interval comes first, then the one inside it.
        slope_[n - 1] = endSlope(h[n - 2], h[n - 3], delta[n - 2], delta[n - 3]);
    }
}

double ModelCurve::southernMass(std::size_t first, double rf) const
{
    // mass = c / (Rf - r0) + m0 through markers first, first + 1, first + 2.
    const double x1 = x_[first], x2 = x_[first + 1], x3 = x_[first + 2];
    const double m1 = mass_[first], m2 = mass_[first + 1], m3 = mass_[first + 2];
    // Multiplying out (m - m0)(x - r0) = c and subtracting pairs of markers removes c and leaves
    // two linear equations in r0 and m0, solved by determinants. Rf 0.1, 0.2, 0.4 with masses 40,
    // 20, 10 give det = -3, r0 = 0, m0 = 0 and c = 4.
    const double a1 = m1 - m2, b1 = x1 - x2, c1 = m1 * x1 - m2 * x2;
    const double a2 = m1 - m3, b2 = x1 - x3, c2 = m1 * x1 - m3 * x3;
    // Zero when the three markers lie on one straight line of mass against Rf. The divisions then
    // give no finite result, which lnMassInside catches.
    const double det = a1 * b2 - a2 * b1;
    const double r0 = (c1 * b2 - c2 * b1) / det;
    const double m0 = (a1 * c2 - a2 * c1) / det;
    const double c = (m1 - m0) * (x1 - r0);
    return c / (rf - r0) + m0;
}

double ModelCurve::lnMassInside(double rf) const
{
    const std::size_t n = x_.size();
    // The interval [x_k, x_k+1] that holds rf.
    std::size_t k = static_cast<std::size_t>(std::upper_bound(x_.begin(), x_.end(), rf) - x_.begin());
    // upper_bound finds the first marker above rf, and the clamp keeps both ends of the interval
    // in range. With markers at 0.2, 0.5 and 0.8, rf 0.5 gives k = 1 and t = 0, while rf 0.8 is
    // clamped to k = 1 and t = 1.
    k = std::clamp<std::size_t>(k, 1, n - 1) - 1;
    const double h = x_[k + 1] - x_[k];
    const double t = (rf - x_[k]) / h;
    switch (model_) {
    case Model::MonotoneCubic: {
        const double t2 = t * t, t3 = t2 * t;
        // Cubic Hermite form. The slopes are per unit of Rf but t runs from 0 to 1 over the
        // interval, hence the factor h.
        return (2 * t3 - 3 * t2 + 1) * y_[k] + (t3 - 2 * t2 + t) * h * slope_[k] +
               (-2 * t3 + 3 * t2) * y_[k + 1] + (t3 - t2) * h * slope_[k + 1];
    }
    case Model::Southern: {
        if (n < 3)
            break;
        // Between two markers the two triples around them are averaged; in the first and
        // last interval the one triple there is used.
        double sum = 0;
        int triples = 0;
        // n stands for "no triple on the left". With four markers, k = 0 uses triple 0, k = 1 uses
        // 0 and 1, and k = 2 uses 1 only. As n is at least 3, one triple always remains and the
        // division below is by 1 or 2.
        for (const std::size_t first : {k >= 1 ? k - 1 : n, k}) {
            if (first == n || first + 2 >= n)
                continue;
            sum += southernMass(first, rf);
            ++triples;
        }
        const double mass = sum / triples;
        // A triple's hyperbola can give a mass that is not positive or not finite, which has no
        // usable logarithm; the interval then falls back to the straight line in ln(mass).
        if (mass > 0 && std::isfinite(mass))
            return std::log(mass);
        break;  // a triple on one straight line of mass: point to point there
    }
    default:
        break;
    }
    return y_[k] + t * (y_[k + 1] - y_[k]);
}

std::optional<ModelMass> ModelCurve::at(double rf) const
{
    if (unusable_ || !std::isfinite(rf))
        return std::nullopt;
    double lnMass = 0;
    bool extrapolated = false;
    const std::size_t n = x_.size();
    if (model_ == Model::Line) {
        lnMass = lineConstant_ + lineSlope_ * rf;
        // Only the flag depends on the range here; the line uses the same formula inside and
        // outside.
        extrapolated = rf < x_.front() || rf > x_.back();
    } else if (rf < x_.front() || rf > x_.back()) {
        // Straight in ln(mass) through the two outermost markers at that end.
        const std::size_t a = rf < x_.front() ? 0 : n - 2;
        lnMass = y_[a] + (rf - x_[a]) * (y_[a + 1] - y_[a]) / (x_[a + 1] - x_[a]);
        extrapolated = true;
    } else {
        lnMass = lnMassInside(rf);
    }
    const double mass = std::exp(lnMass);
    // Only overflow is turned away. A very low ln(mass) can round to a mass of 0, which is still
    // returned.
    if (!std::isfinite(mass))
        return std::nullopt;
    return ModelMass{mass, extrapolated};
}

std::vector<LeaveOneOut> leaveOneOut(Model model, const std::vector<MarkerPoint>& markers)
{
    std::vector<LeaveOneOut> result(markers.size());
    if (markers.empty())
        return result;
    const auto byRf = [](const MarkerPoint& a, const MarkerPoint& b) { return a.rf < b.rf; };
    const double lowest = std::min_element(markers.begin(), markers.end(), byRf)->rf;
    const double highest = std::max_element(markers.begin(), markers.end(), byRf)->rf;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        std::vector<MarkerPoint> others = markers;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        LeaveOneOut& figure = result[i];
        // Judged against the full set, so markers that share the lowest or highest Rf are all
        // flagged, even though their twin stays in the fit.
        figure.extrapolated = markers[i].rf <= lowest || markers[i].rf >= highest;
        const std::optional<ModelMass> estimate = ModelCurve(model, others).at(markers[i].rf);
        // The entry stays in place with its flag but no figures, so result keeps one entry per
        // marker.
        if (!estimate)
            continue;
        figure.mass = estimate->mass;
        // Positive when the model makes the marker too heavy: 55 estimated for 50 gives 10.
        figure.errorPercent = (estimate->mass - markers[i].mass) / markers[i].mass * 100;
    }
    return result;
}

std::optional<LeaveOneOutSummary> leaveOneOutSummary(Model model, const std::vector<MarkerPoint>& markers)
{
    if (markers.size() < 4)
        return std::nullopt;
    const std::vector<LeaveOneOut> figures = leaveOneOut(model, markers);
    LeaveOneOutSummary summary;
    int inner = 0;
    for (const LeaveOneOut& figure : figures) {
        if (figure.extrapolated)
            continue;
        // One missing inner figure voids the summary, since a mean over the rest would not compare
        // fairly with other models.
        if (!figure.errorPercent)
            return std::nullopt;
        const double error = std::abs(*figure.errorPercent);
        summary.meanPercent += error;
        summary.largestPercent = std::max(summary.largestPercent, error);
        ++inner;
    }
    // Possible even with four markers: at Rf 0.2, 0.2, 0.8, 0.8 every one is at an end.
    if (inner == 0)
        return std::nullopt;
    summary.meanPercent /= inner;
    return summary;
}

std::vector<OrderBreak> orderBreaks(const std::vector<MarkerPoint>& markers)
{
    std::vector<std::size_t> order(markers.size());
    // Sorts indexes instead of markers, so the breaks refer to the caller's positions.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return markers[a].rf < markers[b].rf; });
    std::vector<OrderBreak> breaks;
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
        // Neighbours at the same Rf have no order and are passed over. Equal masses at different
        // Rf do count as a break.
        if (markers[order[k]].rf < markers[order[k + 1]].rf &&
            markers[order[k]].mass <= markers[order[k + 1]].mass)
            breaks.push_back({order[k], order[k + 1]});
    }
    return breaks;
}

int gapPower(Model model)
{
    switch (model) {
    case Model::Line: return 0;
    case Model::PointToPoint: return 2;
    case Model::MonotoneCubic:
    case Model::Southern: break;
    }
    return 3;
}

double comparedPercent(Model model, double leaveOneOutMeanPercent)
{
    // A mean error of 12 % is compared as 12 for the line, 3 for point to point and 1.5 for the
    // two others.
    return leaveOneOutMeanPercent / std::pow(2.0, gapPower(model));
}

namespace {

// The |errors| of a ladder's inner markers (by Rf) sized by a model through another ladder.
std::vector<double> crossErrors(const ModelCurve& curve, const std::vector<MarkerPoint>& markers)
{
    std::vector<MarkerPoint> sorted = markers;
    std::sort(sorted.begin(), sorted.end(),
              [](const MarkerPoint& a, const MarkerPoint& b) { return a.rf < b.rf; });
    std::vector<double> errors;
    // Leaves out the first and last marker, so a ladder of two gives no errors. Markers the curve
    // gives no mass for are skipped.
    for (std::size_t i = 1; i + 1 < sorted.size(); ++i)
        if (const std::optional<ModelMass> mass = curve.at(sorted[i].rf))
            errors.push_back(std::abs(mass->mass - sorted[i].mass) / sorted[i].mass * 100);
    return errors;
}

QString figureText(double percent) { return QString::number(percent, 'f', 2); }

}  // namespace

ModelComparison compareModels(const std::vector<std::vector<MarkerPoint>>& ladders)
{
    ModelComparison comparison;
    for (const Model model : kModels) {
        ModelFigures figures;
        figures.model = model;
        figures.usable = !ladders.empty();
        double sum = 0, largest = 0;
        std::size_t inner = 0;
        for (const std::vector<MarkerPoint>& ladder : ladders) {
            const bool usable = !modelUnusable(model, ladder);
            figures.usable = figures.usable && usable;
            const std::optional<LeaveOneOutSummary> summary =
                usable ? leaveOneOutSummary(model, ladder) : std::nullopt;
            // Stored even when empty, so that the entries match the ladders by index.
            figures.ladders.push_back(summary);
            if (!summary)
                continue;
            // Every inner marker weighs the same, whichever ladder it is in.
            const std::size_t count = ladder.size() - 2;
            // Weighting by inner markers: ladders of 6 and 4 markers with means 5 and 8 pool to (5
            // * 4 + 8 * 2) / 6 = 6, not 6.5. A summary exists only from four markers up, so count
            // is at least 2.
            sum += summary->meanPercent * static_cast<double>(count);
            largest = std::max(largest, summary->largestPercent);
            inner += count;
        }
        // A single ladder that cannot carry the model keeps it from being pooled, compared and
        // recommended.
        if (figures.usable && inner > 0) {
            figures.pooled = LeaveOneOutSummary{sum / static_cast<double>(inner), largest};
            figures.compared = comparedPercent(model, figures.pooled->meanPercent);
        }
        if (ladders.size() == 2 && figures.usable) {
            std::vector<double> errors = crossErrors(ModelCurve(model, ladders[0]), ladders[1]);
            const std::vector<double> back = crossErrors(ModelCurve(model, ladders[1]), ladders[0]);
            // Both directions are averaged together, each marker counting once, so the longer
            // ladder weighs more.
            errors.insert(errors.end(), back.begin(), back.end());
            if (!errors.empty())
                figures.crossLanePercent =
                    std::accumulate(errors.begin(), errors.end(), 0.0) / static_cast<double>(errors.size());
        }
        // The comparison is strict, so on a tie the model earlier in kModels stays. Using the enum
        // value as an index requires kModels to follow the enum's order and each model to be
        // pushed once per round.
        if (figures.compared &&
            (!comparison.recommended ||
             *figures.compared < *comparison.models[static_cast<std::size_t>(*comparison.recommended)].compared))
            comparison.recommended = model;
        comparison.models.push_back(figures);
    }
    if (comparison.recommended) {
        const Model best = *comparison.recommended;
        const double figure = *comparison.models[static_cast<std::size_t>(best)].compared;
        comparison.why =
            QStringLiteral("%1 を推奨: 1点抜き誤差の平均を、抜いた点で間隔が2倍になる分だけ割った値"
                           "（折れ線は ÷4、単調3次と Southern は ÷8）が %2 % で最も小さいため")
                .arg(modelName(best), figureText(figure));
        if (ladders.size() == 2)
            comparison.why += QStringLiteral("（2本のラダーそれぞれの値を合わせて）");
    }
    return comparison;
}

std::optional<Model> recommendedModel(const std::vector<MarkerPoint>& markers)
{
    return compareModels({markers}).recommended;
}

}  // namespace calibration
