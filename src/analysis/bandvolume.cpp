// How much light a band holds, and its clipped pixels.
#include "analysis/bandvolume.h"

#include "analysis/lanes.h"
#include "analysis/lumafield.h"
#include "analysis/signal.h"

#include <unsupported/Eigen/NonLinearOptimization>

#include <array>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace analysis {

namespace {

// An 8-bit picture that was a JPEG spreads a clipped top over the levels this far below it.
constexpr int kJpegClipSpread = 5;
// A band's light ends where its profile falls to this share of its height: below it lies the
// gel's own grain, which the limits would otherwise follow far out into the lane.
constexpr double kBackgroundShare = 0.01;
// A Gaussian's light is shown over its centre ± this many widths (99 % of it).
constexpr double kShownWidths = 2.5;
// A band asked for keeps its fitted centre within this many of the fit's bins of the row asked:
// the row is a band's centre as snapped or detected; a shoulder found in the profile may move a
// little more.
constexpr double kAskedReach = 2.0;
constexpr double kShoulderReach = 3.0;
// A profile rises again out of its noise by this many times the noise.
constexpr double kRiseNoises = 3.0;
// A shoulder or a faint band of its own rises by at least this share of the lane's tallest band.
constexpr double kShoulderShare = 0.01;
// A band's Gaussian is first let grow to this many times the lane's usual band width, no more:
// wider, it would take in the shoulders and the glow between bands that are no part of it.
constexpr double kWidestBand = 2.0;
// The narrowest a band's Gaussian may be, in the fit's bins: narrower is a single row's noise.
constexpr double kNarrowestBand = 0.7;
// A row's light is shared among the bands within this many of their widths; beyond every band's
// reach it is the glow of a smear, no band's.
constexpr double kReachedWidths = 4.0;
// A band asked for is held by the fit unless its Gaussian's light falls under a quarter of what
// the profile shows where it stands over a band's width: on the real gels of the tests and all
// their copies every band asked keeps at least 0.69 of it.
constexpr double kHeldHeight = 0.25;
// How far a band's width strays from the lane's trend of widths: about a tenth either way, as the
// bands of the real gels of the tests fitted each on its own do (their widths lie 0.8 to 1.2 times the trend,
// most within 0.9 to 1.1). A width is drawn towards the trend by that measure, and kept within
// half to twice it.
constexpr double kWidthScatter = 0.1;
constexpr double kWidestStray = 2.0;

// The fit's bins per usual band width (a Gaussian's width): finer scans are read on bins of
// several rows, coarser ones row by row.
constexpr double kBinsPerWidth = 3.5;
// A shoulder is a band of its own at least this many band widths from every band: nearer, the
// bend is the band's own flank (a band tilted, smiling or trailing is no Gaussian), as on the
// real gels of the tests, whose close ladder bands run 2 or more widths apart.
constexpr double kShoulderApart = 2.0;

// The profile on bins of `step` rows (at least one), each the mean of the rows it covers: bin j
// covers rows top - 0.5 + j · step to top - 0.5 + (j + 1) · step. Its top is 0, its rows are bins.
Profile binnedProfile(const Profile& profile, double step)
{
    if (step <= 1.0)
        return Profile{0, profile.values, profile.noise};
    Profile binned;
    const std::size_t rows = profile.values.size();
    const std::size_t bins = std::max<std::size_t>(1, std::size_t(double(rows) / step));
    binned.values.assign(bins, 0.0);
    for (std::size_t j = 0; j < bins; ++j) {
        const double from = double(j) * step, to = double(j + 1) * step;  // in rows from the profile's first row's top
        double sum = 0;
        for (std::size_t i = std::size_t(from); i < rows && double(i) < to; ++i)
            sum += profile.values[i] * (std::min(to, double(i + 1)) - std::max(from, double(i)));
        binned.values[j] = sum / step;
    }
    binned.noise = profile.noise;
    return binned;
}

int rowIndex(const Profile& profile, double row)
{
    return std::clamp(int(std::lround(row - profile.top)), 0, std::max(0, int(profile.values.size()) - 1));
}

double halfHeightWidth(const Profile& profile, int at, double least, double most, bool* fell);

// The usual width of the lane's bands: the median of the widths of the bands that fall to half
// their height on a side of their own (where a neighbour holds both sides up, the distance to the
// valley between them says how close the bands run, not how wide they are), of all where none does.
double usualWidth(const Profile& profile, const std::vector<double>& centres)
{
    std::vector<double> clear, all;
    for (const double centre : centres) {
        bool fell = false;
        all.push_back(halfHeightWidth(profile, rowIndex(profile, centre), 1.0, 0.125 * double(profile.values.size()), &fell));
        if (fell)
            clear.push_back(all.back());
    }
    if (all.empty())
        return 3.0;
    return signal::median(clear.empty() ? all : clear);
}

// The band's width at half its height, as a Gaussian's width: on the side where the profile falls
// to half the band's height before it rises again; where a neighbour holds both sides up, the
// wider of the two.
double halfHeightWidth(const Profile& profile, int at, double least, double most, bool* fell = nullptr)
{
    const std::vector<double>& values = profile.values;
    const int count = int(values.size());
    if (count == 0)
        return least;
    const double half = 0.5 * values[std::size_t(at)];
    struct Side {
        double reach = 0;
        bool fell = false;  // reached half the height
    };
    const auto side = [&](int step) {
        int i = at;
        while (i + step >= 0 && i + step < count && values[std::size_t(i + step)] > half &&
               values[std::size_t(i + step)] <= values[std::size_t(i)] + 1e-9)
            i += step;
        const bool fell = i + step >= 0 && i + step < count && values[std::size_t(i + step)] <= half;
        // Where it fell: between the last row above half the height and the first at or below,
        // straight between the two, so that the width does not move by the rows' steps.
        double part = 0.5;
        if (fell) {
            const double above = values[std::size_t(i)], below = values[std::size_t(i + step)];
            part = above > below ? std::clamp((above - half) / (above - below), 0.0, 1.0) : 0.5;
        }
        return Side{std::abs(i - at) + part, fell};
    };
    const Side up = side(-1), down = side(1);
    if (fell)
        *fell = up.fell || down.fell;
    double reach = std::max(up.reach, down.reach);
    if (up.fell && down.fell)
        reach = std::min(up.reach, down.reach);
    else if (up.fell)
        reach = up.reach;
    else if (down.fell)
        reach = down.reach;
    return std::clamp(reach / std::sqrt(2 * std::log(2.0)), least, most);
}

// The sum of Gaussians on rows of the profile, least squares, with every parameter kept to its
// bounds through a smooth map: a centre start + reach · tanh(u), a width least + span · (1 +
// tanh(v)) / 2, a height w².
struct GaussianSum {
    using Scalar = double;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;

    const std::vector<double>* profile = nullptr;
    std::vector<double> starts, reaches, leasts, spans;
    // Where given (a weight above 0): each width's expected value, and the weight of its
    // log-ratio to it, a residual of its own per component.
    std::vector<double> expected;
    double widthWeight = 0;

    int inputs() const { return int(3 * starts.size()); }
    int values() const { return int(profile->size() + (widthWeight > 0 ? starts.size() : 0)); }

    double centre(const Eigen::VectorXd& x, std::size_t k) const { return starts[k] + reaches[k] * std::tanh(x[3 * k]); }
    double width(const Eigen::VectorXd& x, std::size_t k) const
    {
        return leasts[k] + spans[k] * 0.5 * (1 + std::tanh(x[3 * k + 1]));
    }
    static double height(const Eigen::VectorXd& x, std::size_t k) { return x[3 * k + 2] * x[3 * k + 2]; }

    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& residuals) const
    {
        for (std::size_t i = 0; i < profile->size(); ++i)
            residuals[Eigen::Index(i)] = -(*profile)[i];
        if (widthWeight > 0)
            for (std::size_t k = 0; k < starts.size(); ++k)
                residuals[Eigen::Index(profile->size() + k)] = widthWeight * std::log(width(x, k) / expected[k]);
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const double c = centre(x, k), s = width(x, k), h = height(x, k);
            const auto [from, to] = rowsOf(c, s);
            for (int i = from; i < to; ++i) {
                const double d = (i - c) / s;
                residuals[i] += h * std::exp(-0.5 * d * d);
            }
        }
        return 0;
    }

    int df(const Eigen::VectorXd& x, Eigen::MatrixXd& jacobian) const
    {
        jacobian.setZero();
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const double c = centre(x, k), s = width(x, k), w = x[3 * k + 2], h = w * w;
            const double tu = std::tanh(x[3 * k]), tv = std::tanh(x[3 * k + 1]);
            const double dc = reaches[k] * (1 - tu * tu), ds = spans[k] * 0.5 * (1 - tv * tv);
            const auto [from, to] = rowsOf(c, s);
            for (int i = from; i < to; ++i) {
                const double d = (i - c) / s;
                const double e = std::exp(-0.5 * d * d);
                jacobian(i, Eigen::Index(3 * k)) = h * e * d / s * dc;
                jacobian(i, Eigen::Index(3 * k + 1)) = h * e * d * d / s * ds;
                jacobian(i, Eigen::Index(3 * k + 2)) = 2 * w * e;
            }
            if (widthWeight > 0)
                jacobian(Eigen::Index(profile->size() + k), Eigen::Index(3 * k + 1)) = widthWeight / s * ds;
        }
        return 0;
    }

    // The rows a Gaussian reaches to within a part in a million of its height.
    std::pair<int, int> rowsOf(double c, double s) const
    {
        const double reach = 5.3 * s;
        return {std::max(0, int(std::floor(c - reach))), std::min(int(profile->size()), int(std::ceil(c + reach)) + 1)};
    }
};

// The profile's curvature per row, taken on the profile smoothed over a few rows so that the
// pixel noise does not make curvature of its own.
// `scale`: the fit's bins per band width in a row of the profile, against kBinsPerWidth (1 on
// the fit's bins; less on a profile whose bands are narrower than the bins).
std::vector<double> curvature(const std::vector<double>& values, double scale = 1.0)
{
    const int count = int(values.size());
    std::vector<double> smooth(values.size(), 0.0);
    const double kWidth = 1.5 * scale;
    const int kHalf = std::max(1, int(std::lround(2 * kWidth)));
    for (int i = 0; i < count; ++i) {
        double sum = 0, weights = 0;
        for (int d = -kHalf; d <= kHalf; ++d) {
            const int j = std::clamp(i + d, 0, count - 1);
            const double weight = std::exp(-0.5 * d * d / (kWidth * kWidth));
            sum += weight * values[std::size_t(j)];
            weights += weight;
        }
        smooth[std::size_t(i)] = sum / weights;
    }
    std::vector<double> result(values.size(), 0.0);
    for (int i = 1; i + 1 < count; ++i)
        result[std::size_t(i)] = smooth[std::size_t(i - 1)] - 2 * smooth[std::size_t(i)] + smooth[std::size_t(i + 1)];
    return result;
}

// Rows where the profile bends down most sharply without a maximum of its own: a band that runs
// close under a brighter one shows as a shoulder on its flank. Each strong enough to be a band of
// `least` height at the width of the bands about it, and `apart` rows or more from every row
// taken (a bend nearer is that band's own flank); the curvature taken at `scale` (as curvature).
std::vector<double> shoulderRows(const Profile& profile, const std::vector<double>& taken, double least, double width,
                                 double apart, double scale)
{
    const std::vector<double> bend = curvature(profile.values, scale);
    std::vector<double> rows;
    for (int i = 2; i + 2 < int(bend.size()); ++i) {
        const double here = bend[std::size_t(i)];
        if (here >= 0 || here > bend[std::size_t(i - 1)] || here > bend[std::size_t(i + 1)])
            continue;
        const double row = profile.top + i;
        if (std::any_of(taken.begin(), taken.end(), [&](double other) { return std::abs(other - row) < apart; }))
            continue;
        // A band of height h and width w bends by h / w² at its top; a shoulder runs as wide as
        // the bands about it.
        if (-here * width * width >= least)
            rows.push_back(row);
    }
    return rows;
}

// The straight line of width against row through the fitted bands asked for: none with fewer
// than two.
std::optional<std::pair<double, double>> widthTrend(const std::vector<GaussianComponent>& fitted, std::size_t asked)
{
    // Every band alike: a bright or clipped band is no better a guide to the widths than a faint one.
    double weights = 0, rows = 0, widths = 0;
    for (std::size_t k = 0; k < asked && k < fitted.size(); ++k) {
        weights += 1;
        rows += fitted[k].centre;
        widths += fitted[k].sigma;
    }
    if (asked < 2 || !(weights > 0))
        return std::nullopt;
    const double meanRow = rows / weights, meanWidth = widths / weights;
    double products = 0, squares = 0;
    for (std::size_t k = 0; k < asked && k < fitted.size(); ++k) {
        products += (fitted[k].centre - meanRow) * (fitted[k].sigma - meanWidth);
        squares += (fitted[k].centre - meanRow) * (fitted[k].centre - meanRow);
    }
    const double slope = squares > 0 ? products / squares : 0;
    return std::pair{meanWidth - slope * meanRow, slope};
}

// The weight of a width's log-ratio to its trend in the fit: a tenth off the trend costs as much
// as one component's share of the misfit of the fit on free widths, so that the profile decides
// a width where it can and the trend where it cannot.
double widthWeight(const Profile& profile, const std::vector<GaussianComponent>& fitted)
{
    if (fitted.empty())
        return 0;
    double squares = 0;
    for (std::size_t i = 0; i < profile.values.size(); ++i) {
        double model = 0;
        for (const GaussianComponent& component : fitted) {
            const double d = (profile.top + double(i) - component.centre) / component.sigma;
            model += component.height * std::exp(-0.5 * d * d);
        }
        squares += (model - profile.values[i]) * (model - profile.values[i]);
    }
    return std::sqrt(squares / double(fitted.size())) / kWidthScatter;
}

int countClipped(const GelPicture& picture, const Clipping& clipping, const Lane& lane, double top, double bottom)
{
    int clipped = 0;
    const int from = std::max(0, int(std::floor(top))), to = std::min(picture.height() - 1, int(std::ceil(bottom)));
    for (int y = from; y <= to; ++y) {
        const Strip strip = lane.stripAt(y);
        for (int x = std::max(0, strip.x0); x < std::min(picture.width(), strip.x1); ++x)
            clipped += isClipped(picture, clipping, x, y);
    }
    return clipped;
}

// The limits of the band at profile index `at`: up and down to where the profile returns to the
// gel's own level, or to the lowest row between the band and its neighbour.
std::pair<int, int> bandLimits(const Profile& profile, int at, const std::vector<int>& neighbours,
                               const std::vector<double>& bend)
{
    const std::vector<double>& values = profile.values;
    const int count = int(values.size());
    const double floor = kBackgroundShare * values[std::size_t(at)];
    const double rise = kRiseNoises * profile.noise;
    int above = -1, below = count;
    for (const int neighbour : neighbours) {
        if (neighbour < at)
            above = std::max(above, neighbour);
        else if (neighbour > at)
            below = std::min(below, neighbour);
    }
    const auto limit = [&](int step, int end) {
        int lowest = at, bent = at;
        bool valley = false;
        for (int i = at + step; i != end; i += step) {
            if (values[std::size_t(i)] < values[std::size_t(lowest)])
                lowest = i;
            if (bend[std::size_t(i)] > bend[std::size_t(bent)])
                bent = i;
            if (values[std::size_t(i)] <= floor)
                return i;
            // With no band beyond: where the profile, having fallen under half the band's height,
            // rises again out of its noise (the wells' glow, a smear, a band not asked for), the
            // band ended at the lowest row.
            if ((end == -1 || end == count) && values[std::size_t(lowest)] < 0.5 * values[std::size_t(at)] &&
                values[std::size_t(i)] > values[std::size_t(lowest)] + rise)
                return lowest;
            const int next = i + step;
            valley = valley || (next != end && values[std::size_t(next)] > values[std::size_t(i)]);
        }
        // Past the profile's end: its last row.
        if (end == -1 || end == count)
            return end - step;
        // Met the neighbour: the valley between the two, or, where the neighbour is a shoulder on
        // the band's flank with no valley before it, where the flank bends up most sharply, between
        // the band's fall and the shoulder's.
        return valley ? lowest : bent;
    };
    const int top = above >= 0 ? limit(-1, above) : limit(-1, -1);
    const int bottom = below < count ? limit(1, below) : limit(1, count);
    return {top, bottom};
}


// A band smiles or slants across its lane (the wells' row was uneven, the gel warmed more in its
// middle): read along straight rows it spreads over more rows than it holds and its top flattens,
// so that a Gaussian of its real width leaves its ends to its neighbours. The lane is read in
// strips side by side; in each, every band asked is found where its light centres, the strips'
// shifts are smoothed across the lane by a parabola (the shape a smile takes) and followed
// between the bands, and each strip's light is taken along them. Nothing is taken where a band
// does not stand out of the lane's noise in most strips.
constexpr int kStrips = 5;
// A band's light centre in a strip: within this many band widths of the row asked.
constexpr double kCentreWindow = 1.0;
// A strip's band stands out where its top rises above the strip's noise this many times.
constexpr double kStripSignal = 8.0;
// A smile is followed up to this many band widths; beyond, the band is no single band.
constexpr double kMostShift = 1.5;

void followBands(const GelPicture& picture, const Lane& lane, bool darkBands, const std::vector<double>& centres,
                 double width, Profile& profile)
{
    const int rows = int(profile.values.size());
    if (centres.empty() || rows < 3 || lane.width < kStrips || width <= 0)
        return;
    const double window = std::max(2.0, kCentreWindow * 2.355 * width);
    const double most = kMostShift * width;
    const int margin = int(std::ceil(window + most)) + 2;
    const int from = profile.top - margin, to = profile.top + rows + margin;
    // The columns the strips reach over those rows, the lane's slant across them included.
    double lowest = lane.centreAt(from), highest = lowest;
    for (const double y : {double(from), double(to)}) {
        lowest = std::min(lowest, lane.centreAt(y));
        highest = std::max(highest, lane.centreAt(y));
    }
    for (const QPointF& point : lane.centre)
        if (point.y() > from && point.y() < to) {
            lowest = std::min(lowest, point.x());
            highest = std::max(highest, point.x());
        }
    const int slack = int(std::ceil(0.3 * lane.width)) + 1;
    const LuminanceField field(picture, int(std::floor(lowest - lane.width)) - 1, int(std::ceil(highest + lane.width)) + 2,
                               from - slack, to + slack, LuminanceField::stepFor(picture), darkBands);
    if (field.isEmpty())
        return;
    // Each strip's mean light per row from `from`, pixel centres on whole numbers, along the
    // line across the lane.
    const int count = to - from;
    std::vector<std::vector<double>> strips(kStrips, std::vector<double>(std::size_t(count), 0.0));
    std::vector<double> across(kStrips);
    const double stripWidth = lane.width / kStrips;
    for (int s = 0; s < kStrips; ++s)
        across[std::size_t(s)] = -lane.width / 2 + (s + 0.5) * stripWidth;
    const int samples = std::max(1, int(std::lround(stripWidth / field.step())));
    for (int i = 0; i < count; ++i) {
        const double y = from + i;
        const double centre = lane.centreAt(y) - 0.5, slope = lane.slopeAt(y);
        const double norm = std::sqrt(1 + slope * slope);
        const double ux = 1 / norm, uy = -slope / norm;
        for (int s = 0; s < kStrips; ++s) {
            double sum = 0;
            for (int k = 0; k < samples; ++k) {
                const double offset = across[std::size_t(s)] - stripWidth / 2 + (k + 0.5) * stripWidth / samples;
                sum += field.sample(centre + offset * ux, y + offset * uy);
            }
            strips[std::size_t(s)][std::size_t(i)] = sum / samples;
        }
    }
    const auto valueAt = [&](const std::vector<double>& strip, double row) {
        const double at = std::clamp(row - from, 0.0, double(count - 1));
        const int below = std::min(count - 1, int(at));
        const int above = std::min(count - 1, below + 1);
        return strip[std::size_t(below)] + (at - below) * (strip[std::size_t(above)] - strip[std::size_t(below)]);
    };
    // The noise of a strip: the median absolute first difference of its rows.
    std::vector<double> noise(kStrips);
    for (int s = 0; s < kStrips; ++s)
        noise[std::size_t(s)] = signal::medianAbsoluteDifference(strips[std::size_t(s)]);
    // Where a band centres in a strip: the centroid of its light above half its top, over a
    // straight ground between the window's ends; none where it does not stand out.
    const auto centreIn = [&](const std::vector<double>& strip, double row, double stripNoise) -> std::optional<double> {
        const int a = int(std::floor(row - window)), b = int(std::ceil(row + window));
        const double left = valueAt(strip, a), right = valueAt(strip, b);
        double top = 0;
        std::vector<double> above;
        for (int y = a; y <= b; ++y) {
            const double ground = left + (right - left) * (y - a) / std::max(1, b - a);
            above.push_back(valueAt(strip, y) - ground);
            top = std::max(top, above.back());
        }
        if (!(top > kStripSignal * std::max(stripNoise, 1.0)))
            return std::nullopt;
        double sum = 0, weights = 0;
        for (std::size_t k = 0; k < above.size(); ++k)
            if (above[k] >= 0.5 * top) {
                sum += (a + double(k)) * (above[k] - 0.5 * top);
                weights += above[k] - 0.5 * top;
            }
        if (!(weights > 0))
            return std::nullopt;
        return sum / weights;
    };
    // Per band asked, the strips' shifts from the lane's own centre of it, smoothed across the
    // lane by a least-squares parabola in the strip's place.
    struct Shifts {
        double row = 0;
        std::array<double, kStrips> by{};
    };
    std::vector<Shifts> shifts;
    for (const double centre : centres) {
        std::vector<double> places, moves;
        double meanMove = 0;
        for (int s = 0; s < kStrips; ++s) {
            if (const std::optional<double> at = centreIn(strips[std::size_t(s)], centre, noise[std::size_t(s)])) {
                places.push_back(across[std::size_t(s)] / lane.width);
                moves.push_back(*at - centre);
                meanMove += moves.back();
            }
        }
        if (int(places.size()) < kStrips - 1)
            continue;
        meanMove /= double(moves.size());
        Eigen::MatrixXd design(Eigen::Index(places.size()), 3);
        Eigen::VectorXd observed(Eigen::Index(places.size()));
        for (std::size_t k = 0; k < places.size(); ++k) {
            design(Eigen::Index(k), 0) = 1;
            design(Eigen::Index(k), 1) = places[k];
            design(Eigen::Index(k), 2) = places[k] * places[k];
            observed(Eigen::Index(k)) = moves[k] - meanMove;
        }
        const Eigen::Vector3d parabola = design.colPivHouseholderQr().solve(observed);
        Shifts band;
        band.row = centre;
        bool within = true;
        for (int s = 0; s < kStrips; ++s) {
            const double x = across[std::size_t(s)] / lane.width;
            band.by[std::size_t(s)] = parabola(0) + parabola(1) * x + parabola(2) * x * x;
            within = within && std::abs(band.by[std::size_t(s)]) <= most;
        }
        if (within)
            shifts.push_back(band);
    }
    if (shifts.empty())
        return;
    std::sort(shifts.begin(), shifts.end(), [](const Shifts& a, const Shifts& b) { return a.row < b.row; });
    // Each row's shift per strip, straight between the bands and held beyond the first and last.
    const auto shiftAt = [&](int s, double row) {
        if (row <= shifts.front().row)
            return shifts.front().by[std::size_t(s)];
        if (row >= shifts.back().row)
            return shifts.back().by[std::size_t(s)];
        const auto next = std::upper_bound(shifts.begin(), shifts.end(), row,
                                           [](double r, const Shifts& band) { return r < band.row; });
        const Shifts& after = *next;
        const Shifts& before = *(next - 1);
        const double t = (row - before.row) / std::max(1e-9, after.row - before.row);
        return before.by[std::size_t(s)] + t * (after.by[std::size_t(s)] - before.by[std::size_t(s)]);
    };
    // The light each strip holds along the bands, less what it holds along the straight row, on
    // the profile's scale (summed across the lane) and smoothed as the profile is.
    std::vector<double> change(std::size_t(rows), 0.0);
    for (int i = 0; i < rows; ++i) {
        const double row = profile.top + i;
        for (int s = 0; s < kStrips; ++s) {
            const std::vector<double>& strip = strips[std::size_t(s)];
            change[std::size_t(i)] += stripWidth * (valueAt(strip, row + shiftAt(s, row)) - valueAt(strip, row));
        }
    }
    for (int i = 0; i < rows; ++i) {
        const double before = change[std::size_t(std::max(0, i - 1))], after = change[std::size_t(std::min(rows - 1, i + 1))];
        profile.values[std::size_t(i)] = std::max(0.0, profile.values[std::size_t(i)] + 0.25 * (before + 2 * change[std::size_t(i)] + after));
    }
}

}  // namespace

Clipping clippingOf(const GelPicture& picture, bool darkBands, bool wasJpeg)
{
    const int top = picture.isDeep() ? 65535 : 255;
    const int spread = (!picture.isDeep() && wasJpeg) ? kJpegClipSpread : 0;
    return {darkBands, darkBands ? spread : top - spread};
}

bool isClipped(const GelPicture& picture, const Clipping& clipping, int x, int y)
{
    const QImage& image = picture.image();
    int level = 0;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        level = image.constScanLine(y)[x];
        break;
    case QImage::Format_Grayscale16:
        level = reinterpret_cast<const quint16*>(image.constScanLine(y))[x];
        break;
    case QImage::Format_RGBX64: {
        const QRgba64 pixel = reinterpret_cast<const QRgba64*>(image.constScanLine(y))[x];
        level = clipping.darkBands ? std::min({pixel.red(), pixel.green(), pixel.blue()})
                                   : std::max({pixel.red(), pixel.green(), pixel.blue()});
        break;
    }
    default: {
        const QRgb pixel = image.pixel(x, y);
        level = clipping.darkBands ? std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)})
                                   : std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
        break;
    }
    }
    return clipping.darkBands ? level <= clipping.level : level >= clipping.level;
}

std::vector<GaussianComponent> fitGaussians(const Profile& profile, const std::vector<GaussianStart>& starts,
                                            double widthWeight)
{
    std::vector<GaussianComponent> components;
    if (starts.empty() || profile.values.size() < 3)
        return components;
    GaussianSum sum;
    sum.profile = &profile.values;
    if (widthWeight > 0 && std::all_of(starts.begin(), starts.end(), [](const GaussianStart& start) { return start.expectedWidth > 0; })) {
        sum.widthWeight = widthWeight;
        for (const GaussianStart& start : starts)
            sum.expected.push_back(start.expectedWidth);
    }
    Eigen::VectorXd x(Eigen::Index(3 * starts.size()));
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const GaussianStart& start = starts[k];
        sum.starts.push_back(start.row - profile.top);
        sum.reaches.push_back(start.reach);
        sum.leasts.push_back(start.leastWidth);
        sum.spans.push_back(std::max(1e-6, start.mostWidth - start.leastWidth));
        const int at = rowIndex(profile, start.row);
        const double width = halfHeightWidth(profile, at, start.leastWidth, start.mostWidth);
        const double share = std::clamp((width - start.leastWidth) / sum.spans[k], 1e-3, 1 - 1e-3);
        x[Eigen::Index(3 * k)] = 0;
        x[Eigen::Index(3 * k + 1)] = std::atanh(2 * share - 1);
        x[Eigen::Index(3 * k + 2)] = std::sqrt(std::max(profile.values[std::size_t(at)], 1e-6));
    }
    Eigen::LevenbergMarquardt<GaussianSum> solver(sum);
    solver.parameters.maxfev = 400 * int(starts.size() + 1);
    solver.parameters.xtol = 1e-6;
    solver.parameters.ftol = 1e-6;
    solver.minimize(x);
    for (std::size_t k = 0; k < starts.size(); ++k)
        components.push_back({profile.top + sum.centre(x, k), sum.width(x, k), GaussianSum::height(x, k)});
    return components;
}

LaneVolumes measureVolumes(const GelPicture& picture, const Lane& lane, int y0, int y1,
                           const std::vector<double>& centres, VolumeMethod method, bool darkBands,
                           const Clipping& clipping, const GelLanes* context)
{
    LaneVolumes result;
    result.profile = amountProfile(picture, lane, y0, y1, darkBands, context);
    if (result.profile.values.empty()) {
        result.bands.resize(centres.size());
        return result;
    }
    if (!centres.empty())
        followBands(picture, lane, darkBands, centres, usualWidth(result.profile, centres), result.profile);
    const Profile& profile = result.profile;
    // The usual width of the lane's bands.
    const double width = usualWidth(profile, centres);

    if (method == VolumeMethod::Borders) {
        double tallest = 0;
        for (const double value : profile.values)
            tallest = std::max(tallest, value);
        // The peaks that stand as bands or shoulders of their own: a grain of the gel rises less,
        // and a maximum within two band widths of a band asked is that band's own top (a flat,
        // clipped top shows several).
        const double apart = std::max(2 * kAskedReach, kShoulderApart * width);
        std::vector<double> shoulders;
        for (const Peak& peak : findPeaks(profile)) {
            const bool asked = std::any_of(centres.begin(), centres.end(),
                                           [&](double centre) { return std::abs(centre - peak.centre) < apart; });
            if (!asked && peak.prominence >= kShoulderShare * tallest)
                shoulders.push_back(peak.centre);
        }
        {
            std::vector<double> taken(centres);
            taken.insert(taken.end(), shoulders.begin(), shoulders.end());
            for (const double row : shoulderRows(profile, taken, kShoulderShare * tallest, width, apart, 1.0))
                shoulders.push_back(row);
        }
        const std::vector<double> bend = curvature(profile.values);
        std::vector<int> all;
        for (const double centre : centres)
            all.push_back(rowIndex(profile, centre));
        for (const double shoulder : shoulders)
            all.push_back(rowIndex(profile, shoulder));
        std::vector<double> rows(centres);
        rows.insert(rows.end(), shoulders.begin(), shoulders.end());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const int at = rowIndex(profile, rows[k]);
            std::vector<int> neighbours;
            for (const int other : all)
                if (std::abs(other - at) >= 2)
                    neighbours.push_back(other);
            const auto [top, bottom] = bandLimits(profile, at, neighbours, bend);
            BandVolume band;
            band.centre = rows[k];
            band.top = profile.top + top;
            band.bottom = profile.top + bottom;
            // A valley row shared with the neighbour gives each half of its light.
            for (int i = top; i <= bottom; ++i) {
                const bool shared = (i == top && top > 0) || (i == bottom && bottom + 1 < int(profile.values.size()));
                band.volume += (shared ? 0.5 : 1.0) * profile.values[std::size_t(i)];
            }
            band.saturatedPixels = countClipped(picture, clipping, lane, band.top, band.bottom);
            (k < centres.size() ? result.bands : result.others).push_back(band);
        }
        return result;
    }

    // The fit reads the profile at a fixed resolution per band width: a picture scanned finer
    // holds the same bands on more rows, and is read on bins of as many rows, so that the fit's
    // limits (a centre's reach, the narrowest width, a shoulder's distance) mean the same share of
    // a band on every scan and its cost does not grow with the rows.
    const double step = std::max(1.0, width / kBinsPerWidth);
    const Profile binned = binnedProfile(profile, step);
    const auto toBin = [&](double row) { return (row - profile.top + 0.5) / step - 0.5; };
    const auto toRow = [&](double bin) { return profile.top - 0.5 + (bin + 0.5) * step; };
    const double binWidth = width / step;
    std::vector<double> askedBins, shoulderBins;
    for (const double centre : centres)
        askedBins.push_back(toBin(centre));
    {
        double binTallest = 0;
        for (const double value : binned.values)
            binTallest = std::max(binTallest, value);
        // A maximum within two band widths of a band asked is that band's own top: two bands
        // that show two maxima stand further apart.
        const double apart = std::max(2 * kAskedReach, kShoulderApart * binWidth);
        for (const Peak& peak : findPeaks(binned)) {
            const bool asked = std::any_of(askedBins.begin(), askedBins.end(),
                                           [&](double bin) { return std::abs(bin - peak.centre) < apart; });
            if (!asked && peak.prominence >= kShoulderShare * binTallest)
                shoulderBins.push_back(peak.centre);
        }
        std::vector<double> taken(askedBins);
        taken.insert(taken.end(), shoulderBins.begin(), shoulderBins.end());
        for (const double bin : shoulderRows(binned, taken, kShoulderShare * binTallest, binWidth, apart,
                                             std::min(1.0, binWidth / kBinsPerWidth)))
            shoulderBins.push_back(bin);
    }

    // First each component on its own width, within twice the lane's usual band width; then
    // every width drawn towards the lane's trend of widths (bands widen steadily down a gel), so
    // that of two close bands neither takes the other's light by growing wide while the other
    // shrinks, while a band the profile shows wider (a bright band spreads more) keeps its width.
    std::vector<GaussianStart> starts;
    const double mostWidth = std::max(3.0, kWidestBand * binWidth);
    for (const double bin : askedBins)
        starts.push_back({bin, kAskedReach, kNarrowestBand, mostWidth});
    for (const double bin : shoulderBins)
        starts.push_back({bin, kShoulderReach, kNarrowestBand, mostWidth});
    std::vector<GaussianComponent> fitted = fitGaussians(binned, starts);
    if (const std::optional<std::pair<double, double>> trend = widthTrend(fitted, centres.size())) {
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const double expected = std::max(kNarrowestBand, trend->first + trend->second * starts[k].row);
            starts[k].expectedWidth = expected;
            starts[k].leastWidth = std::max(kNarrowestBand, expected / kWidestStray);
            starts[k].mostWidth = expected * kWidestStray;
        }
        fitted = fitGaussians(binned, starts, widthWeight(binned, fitted));
    }
    // The bands asked for that the fit could not hold: their light gone where the profile stands.
    std::vector<bool> unheld(centres.size(), false);
    for (std::size_t k = 0; k < centres.size() && k < fitted.size(); ++k) {
        const double standing = binned.values[std::size_t(rowIndex(binned, starts[k].row))];
        const double expected = starts[k].expectedWidth > 0 ? starts[k].expectedWidth : binWidth;
        unheld[k] = standing > 0 && fitted[k].height * fitted[k].sigma < kHeldHeight * standing * expected;
    }
    for (GaussianComponent& component : fitted) {
        component.centre = toRow(component.centre);
        component.sigma *= step;
    }
    // Each row's light goes to the components in the shares the fit gives them there: all the
    // light between the bands is counted, and where bands overlap, each takes its own part.
    const std::size_t rowCount = profile.values.size();
    std::vector<std::vector<double>> parts(fitted.size(), std::vector<double>(rowCount, 0.0));
    std::vector<double> modelled(rowCount, 0.0);
    std::vector<bool> nearBand(rowCount, false);
    for (std::size_t k = 0; k < fitted.size(); ++k) {
        for (std::size_t i = 0; i < rowCount; ++i) {
            const double d = (profile.top + double(i) - fitted[k].centre) / fitted[k].sigma;
            parts[k][i] = fitted[k].height * std::exp(-0.5 * d * d);
            modelled[i] += parts[k][i];
            nearBand[i] = nearBand[i] || std::abs(d) <= kReachedWidths;
        }
    }
    for (std::size_t k = 0; k < fitted.size(); ++k) {
        BandVolume band;
        band.centre = fitted[k].centre;
        band.sigma = fitted[k].sigma;
        band.height = fitted[k].height;
        band.top = band.centre - kShownWidths * band.sigma;
        band.bottom = band.centre + kShownWidths * band.sigma;
        for (std::size_t i = 0; i < rowCount; ++i)
            if (nearBand[i] && modelled[i] > 0)
                band.volume += std::max(0.0, profile.values[i]) * parts[k][i] / modelled[i];
        if (k < centres.size() && unheld[k]) {
            // Its light between its limits: to where the profile returns to the gel's level, or
            // to the valley (or the sharpest bend) towards each neighbour the fit found.
            const int at = rowIndex(profile, centres[k]);
            std::vector<int> neighbours;
            for (std::size_t other = 0; other < fitted.size(); ++other) {
                const int row = rowIndex(profile, other < centres.size() ? centres[other] : fitted[other].centre);
                if (other != k && std::abs(row - at) >= 2)
                    neighbours.push_back(row);
            }
            const auto [top, bottom] = bandLimits(profile, at, neighbours, curvature(profile.values));
            band.fromLimits = true;
            band.centre = centres[k];
            band.top = profile.top + top;
            band.bottom = profile.top + bottom;
            band.volume = 0;
            for (int i = top; i <= bottom; ++i) {
                const bool shared = (i == top && top > 0) || (i == bottom && bottom + 1 < int(profile.values.size()));
                band.volume += (shared ? 0.5 : 1.0) * profile.values[std::size_t(i)];
            }
        }
        band.saturatedPixels = countClipped(picture, clipping, lane, band.top, band.bottom);
        (k < centres.size() ? result.bands : result.others).push_back(band);
    }
    return result;
}

}  // namespace analysis
