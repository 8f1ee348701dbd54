// Which ladder size each band detected in a ladder lane is.
#include "ladder/alignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ladder {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The slope change allowed per unit of ln(size) spanned, and at least, in ln slope: loose in
// the first round, which knows no trend, tighter once the trend is known.
constexpr double kAllowance = 0.5;
constexpr double kTrendAllowance = 0.3;
constexpr double kAllowanceFloor = 0.1;
// How far a pair's ln slope may stray from the trend.
constexpr double kTrendSpread = 0.35;

constexpr double kInnerSkipCost = 1.0;
constexpr double kEndSkipCost = 0.5;
constexpr double kReferenceSkipFactor = 3.0;
constexpr double kLeftOutCost = 8.0;
constexpr double kInnerLeftOutFactor = 1.25;
constexpr double kEndLeftOutFactor = 0.75;
constexpr double kRanTogetherCost = 3.0;
constexpr double kReferenceCost = 8.0;
// A band this many times as strong as the median of its neighbours stands out as a reference
// band does.
constexpr double kReferenceShown = 1.2;
constexpr double kWeakCost = 6.0;

constexpr double kDoubtfulMargin = 3.0;
// Without the trend an alignment is judged more loosely: only a nearer runner-up counts there.
constexpr double kLooseDoubtfulMargin = 1.5;
constexpr double kOffCurve = 9.0;
// An alignment whose curve bends a lot is judged against its alternatives all the more
// loosely: one that costs this share of its bends more still comes close.
constexpr double kRelativeMargin = 1.0;

// How far, in ln(size), a ladder band's apparent size strays from the size its maker gives.
constexpr double kProteinSizeScatter = 0.06;
constexpr double kDnaSizeScatter = 0.0;

// Two paired bands lie at most this many bands left out and sizes passed over apart: more
// would leave too little of the lane to judge it by.
constexpr int kMostLeftOut = 4;
constexpr int kMostPassedOver = 5;

// The least position uncertainty of a band centre, in picture rows.
constexpr double kLeastUncertainty = 0.5;

// A band paired with one ladder size, or with two neighbouring ones that ran together.
struct Item {
    int band = 0;
    int first = 0;  // ladder index
    int last = 0;   // the same, or first + 1
    double lnSize = 0;
    double cost = 0;  // what the band's strength says against it
};

// The step from one paired band to the next paired one.
struct Step {
    int from = 0;         // the item before
    double cost = 0;      // bands left out and sizes passed over between them
    double lnSlope = 0;   // ln(rows per unit of ln size)
    double inverseRows = 0;
    double lnSpan = 0;    // ln sizes spanned
    double middle = 0;    // ln size of its middle
    double uncertainty2 = 0;  // both ends' position uncertainty, squared and summed
};

// The ln slope expected along the lane: a parabola in ln(size), straight beyond the sizes it
// was fitted over.
struct Trend {
    bool known = false;
    std::array<double, 3> c{};
    double low = 0, high = 0;
    double at(double x) const
    {
        const double inside = std::clamp(x, low, high);
        return c[0] + c[1] * x + c[2] * (inside * inside + 2 * inside * (x - inside));
    }
};

struct Round {
    std::vector<BandSize> sizes;
    std::vector<int> path;   // items top down
    std::vector<int> steps;  // per item of the path, its step from the one before; -1 for the first
    double score = kInfinity;
};

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const std::size_t half = values.size() / 2;
    std::sort(values.begin(), values.end());
    return values.size() % 2 ? values[half] : 0.5 * (values[half - 1] + values[half]);
}

// The median of the values but the largest: one bright reference band among a band's
// neighbours does not make the band look weak.
double medianOfAllButStrongest(std::vector<double> values)
{
    if (values.size() > 1)
        values.erase(std::max_element(values.begin(), values.end()));
    return medianOf(std::move(values));
}

class Aligner {
public:
    Aligner(const std::vector<LaneBand>& bands, const std::vector<double>& sizes, const std::vector<bool>& reference,
            const HeldSizes& held, double sizeScatter);

    Round run(const Trend& trend, double allowance, double margin) const;
    // The ladder has reference bands, but the lane shows none brighter than its neighbours.
    bool anchorLost() const { return anchorLost_; }
    Trend trendOf(const Round& round) const;
    bool held(int band) const { return held_[band].has_value(); }

private:
    void makeItems(const std::vector<double>& strengths);
    void makeSteps();
    // Bands from..to-1 left out between paired bands (or, atEnd, above or below them all);
    // infinite over a band held to a size.
    double leftOut(int from, int to, bool atEnd = false) const
    {
        if (to <= from)
            return 0;
        if (heldPrefix_[to] != heldPrefix_[from])
            return kInfinity;
        const std::vector<double>& prefix = atEnd ? endLeftOutPrefix_ : leftOutPrefix_;
        return prefix[to] - prefix[from];
    }
    double passedOver(int from, int to) const { return to <= from ? 0 : skipPrefix_[to] - skipPrefix_[from]; }
    // What the bands and sizes above the first pair cost, and below the last. Two sizes that
    // ran together are judged between pairs only: at an end they would just bend the curve.
    double startCost(const Item& item) const
    {
        if (item.first != item.last)
            return kInfinity;
        return kEndLeftOutFactor * leftOut(0, item.band, true) + kEndSkipCost * passedOver(0, item.first);
    }
    double endCost(const Item& item) const
    {
        if (item.first != item.last)
            return kInfinity;
        return kEndLeftOutFactor * leftOut(item.band + 1, bandCount_, true) +
               kEndSkipCost * passedOver(item.last + 1, sizeCount_);
    }
    double stepCost(const Step& step, const Trend& trend) const
    {
        if (!trend.known)
            return step.cost;
        const double off = step.lnSlope - trend.at(step.middle);
        return step.cost + off * off / (step.uncertainty2 * step.inverseRows * step.inverseRows +
                                        2 * sizeScatter_ * sizeScatter_ / (step.lnSpan * step.lnSpan) +
                                        kTrendSpread * kTrendSpread);
    }
    // The slope change from step `in` into item `middle` to step `out` out of it into `next`.
    // expectedIn, expectedOut: the trend's ln slopes at the steps' middles (0 without a trend).
    double bendCost(const Step& in, double expectedIn, int middle, const Step& out, double expectedOut, int next,
                    double allowance) const
    {
        const double change = (out.lnSlope - expectedOut) - (in.lnSlope - expectedIn);
        const double a = uncertainty_[items_[in.from].band];
        const double b = uncertainty_[items_[middle].band];
        const double c = uncertainty_[items_[next].band];
        const double both = in.inverseRows + out.inverseRows;
        // Each band's apparent size strays from the ladder's by sizeScatter_ in ln(size).
        const double inSpan = 1 / in.lnSpan, outSpan = 1 / out.lnSpan;
        const double noise = a * a * in.inverseRows * in.inverseRows + b * b * both * both +
                             c * c * out.inverseRows * out.inverseRows +
                             sizeScatter_ * sizeScatter_ * (inSpan * inSpan + (inSpan + outSpan) * (inSpan + outSpan) +
                                                            outSpan * outSpan);
        const double allowed = allowance * 0.5 * (in.lnSpan + out.lnSpan) + kAllowanceFloor;
        return change * change / (noise + allowed * allowed);
    }

    const std::vector<LaneBand>& bands_;
    int bandCount_, sizeCount_;
    double sizeScatter_;
    bool anchorLost_ = false;
    HeldSizes held_;
    std::vector<double> lnSizes_;
    std::vector<bool> reference_;
    std::vector<double> uncertainty_;
    std::vector<double> leftOutPrefix_{0}, endLeftOutPrefix_{0};
    std::vector<int> heldPrefix_{0};
    std::vector<double> skipPrefix_{0};
    std::vector<Item> items_;
    std::vector<int> firstItemOfBand_;  // per band and one past the last
    std::vector<std::vector<Step>> into_;  // per item, the steps into it
    std::vector<std::vector<std::pair<int, int>>> outOf_;  // per item, (item, step) it leads into
};

Aligner::Aligner(const std::vector<LaneBand>& bands, const std::vector<double>& sizes,
                 const std::vector<bool>& reference, const HeldSizes& held, double sizeScatter)
    : bands_(bands), bandCount_(int(bands.size())), sizeCount_(int(sizes.size())), sizeScatter_(sizeScatter)
{
    for (int i = 0; i < bandCount_; ++i) {
        const std::optional<int> value = i < int(held.size()) ? held[i] : std::nullopt;
        // A held index that is no ladder band holds nothing.
        const bool valid = value && (*value == kLeftOut || (*value >= 0 && *value < sizeCount_));
        held_.push_back(valid ? value : std::nullopt);
    }
    const double span = std::abs(bands.back().y - bands.front().y);
    std::vector<double> strengths;
    for (const LaneBand& band : bands) {
        // Without a width, a band is taken as sharp as the lane's length suggests.
        uncertainty_.push_back(band.width > 0 ? std::max(kLeastUncertainty, band.width / 10)
                                              : std::max(kLeastUncertainty, 0.0025 * span));
        strengths.push_back(std::max(band.strength, 0.0));
    }
    // The ladder's reference bands are an anchor only where the lane shows a band brighter
    // than its neighbours, as a reference band is; on a lane where every band looks alike (a
    // clipped or evenly stained ladder) they are sizes like the others.
    const bool anyReference = std::find(reference.begin(), reference.end(), true) != reference.end();
    bool shown = false;
    for (int i = 0; i < bandCount_ && anyReference; ++i) {
        std::vector<double> around;
        for (int k = std::max(0, i - 2); k <= std::min(bandCount_ - 1, i + 2); ++k)
            if (k != i)
                around.push_back(strengths[k]);
        const double median = medianOf(around);
        shown = shown || (median > 0 && strengths[i] >= kReferenceShown * median);
    }
    anchorLost_ = anyReference && !shown;
    for (int j = 0; j < sizeCount_; ++j) {
        lnSizes_.push_back(std::log(sizes[j]));
        reference_.push_back(shown && j < int(reference.size()) && reference[j]);
        skipPrefix_.push_back(skipPrefix_.back() + (reference_[j] ? kReferenceSkipFactor : 1.0));
    }
    const double median = medianOf(strengths);
    for (int i = 0; i < bandCount_; ++i) {
        // A weak stray band is cheap to drop, a strong one costs as much as a badly bent curve.
        const double relative = median > 0 ? strengths[i] / median : 1.0;
        leftOutPrefix_.push_back(leftOutPrefix_.back() +
                                 (held_[i] ? 0.0 : kLeftOutCost * std::clamp(relative, 0.25, 2.0)));
        endLeftOutPrefix_.push_back(endLeftOutPrefix_.back() +
                                    (held_[i] ? 0.0 : kLeftOutCost * std::clamp(relative, 0.25, 2.0)));
        heldPrefix_.push_back(heldPrefix_.back() + (held_[i] && *held_[i] >= 0 ? 1 : 0));
    }
    makeItems(strengths);
    makeSteps();
}

void Aligner::makeItems(const std::vector<double>& strengths)
{
    // Each band against the two bands each side: a reference band stands out of them, an
    // ordinary ladder band is about as strong as they are.
    std::vector<double> againstMedian(bandCount_, 1.0), againstStrongest(bandCount_, 1.0), againstMost(bandCount_, 1.0);
    for (int i = 0; i < bandCount_; ++i) {
        std::vector<double> around;
        for (int k = std::max(0, i - 2); k <= std::min(bandCount_ - 1, i + 2); ++k)
            if (k != i)
                around.push_back(strengths[k]);
        if (around.empty())
            continue;
        const double median = medianOf(around), strongest = *std::max_element(around.begin(), around.end());
        const double most = medianOfAllButStrongest(around);
        againstMedian[i] = median > 0 ? strengths[i] / median : 1.0;
        againstMost[i] = most > 0 ? strengths[i] / most : 1.0;
        againstStrongest[i] = strongest > 0 ? strengths[i] / strongest : 1.0;
    }
    const bool anyReference = std::find(reference_.begin(), reference_.end(), true) != reference_.end();
    const auto strengthCost = [&](int band, int first, int last) {
        // Two sizes that ran together make a band of about twice their strength.
        const double share = 1.0 / (last - first + 1);
        const double median = againstMedian[band] * share, strongest = againstStrongest[band] * share;
        // Weak against most of its neighbours: a bright reference band beside it does not count.
        double cost = kWeakCost * std::clamp((0.7 - againstMost[band] * share) / 0.4, 0.0, 1.0);
        // A ladder without reference marks says nothing of its bright bands, but a band far
        // stronger than its neighbours is still more likely the front or the well's rim.
        if (!anyReference)
            return cost + kReferenceCost * std::clamp(median - 2.0, 0.0, 1.0);
        bool isReference = false;
        for (int j = first; j <= last; ++j)
            isReference = isReference || reference_[j];
        if (isReference)
            return cost + kReferenceCost * std::clamp((1.6 - againstMedian[band]) / 0.8, 0.0, 1.0);
        return cost + kReferenceCost * std::max(std::clamp(strongest - 1.5, 0.0, 1.0), std::clamp(median - 2.0, 0.0, 1.0));
    };
    for (int i = 0; i < bandCount_; ++i) {
        firstItemOfBand_.push_back(int(items_.size()));
        if (held_[i]) {
            if (*held_[i] >= 0)
                items_.push_back({i, *held_[i], *held_[i], lnSizes_[*held_[i]], strengthCost(i, *held_[i], *held_[i])});
            continue;
        }
        for (int j = 0; j < sizeCount_; ++j) {
            items_.push_back({i, j, j, lnSizes_[j], strengthCost(i, j, j)});
            if (j + 1 < sizeCount_)
                items_.push_back({i, j, j + 1, 0.5 * (lnSizes_[j] + lnSizes_[j + 1]),
                                  kRanTogetherCost + strengthCost(i, j, j + 1)});
        }
    }
    firstItemOfBand_.push_back(int(items_.size()));
}

void Aligner::makeSteps()
{
    const int count = int(items_.size());
    into_.assign(count, {});
    outOf_.assign(count, {});
    for (int to = 0; to < count; ++to) {
        const Item& next = items_[to];
        const int lowest = std::max(0, next.band - 1 - kMostLeftOut);
        for (int from = firstItemOfBand_[lowest]; from < firstItemOfBand_[next.band]; ++from) {
            const Item& before = items_[from];
            if (next.first <= before.last || next.first - before.last - 1 > kMostPassedOver)
                continue;
            const double left = leftOut(before.band + 1, next.band);
            if (left == kInfinity)
                continue;
            const double a = uncertainty_[before.band], b = uncertainty_[next.band];
            // Bands closer than their uncertainty say nothing finer about the slope.
            const double rows = std::max(bands_[next.band].y - bands_[before.band].y, a + b);
            const double span = before.lnSize - next.lnSize;
            Step step;
            step.from = from;
            step.cost = kInnerLeftOutFactor * left + kInnerSkipCost * passedOver(before.last + 1, next.first);
            step.lnSlope = std::log(rows / span);
            step.inverseRows = 1 / rows;
            step.lnSpan = span;
            step.middle = 0.5 * (before.lnSize + next.lnSize);
            step.uncertainty2 = a * a + b * b;
            outOf_[from].push_back({to, int(into_[to].size())});
            into_[to].push_back(step);
        }
    }
}

Round Aligner::run(const Trend& trend, double allowance, double margin) const
{
    const int count = int(items_.size());
    // Each step's cost and the trend's ln slope at its middle, once.
    std::vector<std::vector<double>> costOf(count), expected(count);
    for (int item = 0; item < count; ++item)
        for (const Step& step : into_[item]) {
            costOf[item].push_back(stepCost(step, trend));
            expected[item].push_back(trend.known ? trend.at(step.middle) : 0.0);
        }
    // best[item][k]: the least cost of an alignment from the top whose last two pairs are the
    // step k into the item (k = its number of steps: the item is the first pair); rest: the
    // least cost from there to the bottom.
    std::vector<std::vector<double>> best(count), rest(count);
    std::vector<std::vector<int>> before(count);
    for (int to = 0; to < count; ++to) {
        const std::vector<Step>& steps = into_[to];
        best[to].assign(steps.size() + 1, kInfinity);
        before[to].assign(steps.size(), -1);
        best[to].back() = startCost(items_[to]) + items_[to].cost;
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const Step& step = steps[k];
            const int from = step.from;
            double least = best[from].back();
            int argument = -1;
            for (std::size_t q = 0; q < into_[from].size(); ++q) {
                if (best[from][q] >= least)
                    continue;
                const double value =
                    best[from][q] + bendCost(into_[from][q], expected[from][q], from, step, expected[to][k], to, allowance);
                if (value < least) {
                    least = value;
                    argument = int(q);
                }
            }
            best[to][k] = least + costOf[to][k] + items_[to].cost;
            before[to][k] = argument;
        }
    }
    for (int from = count - 1; from >= 0; --from) {
        const std::vector<Step>& steps = into_[from];
        rest[from].assign(steps.size() + 1, kInfinity);
        const double ending = endCost(items_[from]);
        for (std::size_t k = 0; k <= steps.size(); ++k) {
            double least = ending;
            for (const auto& [to, index] : outOf_[from]) {
                const Step& step = into_[to][index];
                const double base = costOf[to][index] + items_[to].cost + rest[to][index];
                if (base >= least)
                    continue;
                const double bend =
                    k < steps.size()
                        ? bendCost(steps[k], expected[from][k], from, step, expected[to][index], to, allowance)
                        : 0;
                least = std::min(least, base + bend);
            }
            rest[from][k] = least;
        }
    }

    Round round;
    round.sizes.resize(bandCount_);
    // Nothing paired at all: possible only without bands held to a size.
    round.score = kEndLeftOutFactor * leftOut(0, bandCount_, true) + kEndSkipCost * passedOver(0, sizeCount_);
    int last = -1;
    std::size_t lastStep = 0;
    std::vector<double> through(count, kInfinity);
    for (int item = 0; item < count; ++item)
        for (std::size_t k = 0; k < best[item].size(); ++k) {
            if (best[item][k] == kInfinity)
                continue;
            through[item] = std::min(through[item], best[item][k] + rest[item][k]);
            const double whole = best[item][k] + endCost(items_[item]);
            if (whole < round.score) {
                round.score = whole;
                last = item;
                lastStep = k;
            }
        }
    for (int item = last; item >= 0;) {
        round.path.push_back(item);
        if (lastStep == into_[item].size()) {
            round.steps.push_back(-1);
            break;
        }
        round.steps.push_back(int(lastStep));
        const int argument = before[item][lastStep];
        const int from = into_[item][lastStep].from;
        lastStep = argument < 0 ? into_[from].size() : std::size_t(argument);
        item = from;
    }
    std::reverse(round.path.begin(), round.path.end());
    std::reverse(round.steps.begin(), round.steps.end());

    std::vector<int> chosen(bandCount_, -1);
    const std::size_t pairs = round.path.size();
    for (std::size_t p = 0; p < pairs; ++p) {
        const Item& item = items_[round.path[p]];
        chosen[item.band] = round.path[p];
        BandSize& size = round.sizes[item.band];
        size.ladderIndex = item.first;
        size.doubtful = item.first != item.last;
        if (size.doubtful)
            size.why = Doubt::RanTogether;
        if (pairs >= 3) {
            // The bend at the band, or for the first and last band the bend next to it.
            const std::size_t centre = std::clamp<std::size_t>(p, 1, pairs - 2);
            const int middle = round.path[centre], next = round.path[centre + 1];
            const int in = round.steps[centre], out = round.steps[centre + 1];
            const double bend = bendCost(into_[middle][in], expected[middle][in], middle, into_[next][out],
                                         expected[next][out], next, allowance);
            if (!size.doubtful && bend > kOffCurve) {
                size.doubtful = true;
                size.why = Doubt::Bent;
            }
        }
    }
    // How much the curve bends along the whole alignment: one that must bend a lot to fit at
    // all is judged against its alternatives all the more loosely.
    double bent = 0;
    for (std::size_t p = 1; p + 1 < pairs; ++p) {
        const int middle = round.path[p], next = round.path[p + 1];
        const int in = round.steps[p], out = round.steps[p + 1];
        bent += bendCost(into_[middle][in], expected[middle][in], middle, into_[next][out], expected[next][out], next,
                         allowance);
    }
    const double near = sizeScatter_ > 0 ? std::max(margin, kRelativeMargin * bent) : margin;
    for (int band = 0; band < bandCount_; ++band) {
        if (chosen[band] < 0)
            continue;
        // Dropping a weak band is cheap, and says nothing against the size it has.
        double runnerUp = kInfinity;
        int other = -1;
        for (int item = firstItemOfBand_[band]; item < firstItemOfBand_[band + 1]; ++item)
            if (items_[item].first != items_[chosen[band]].first && through[item] < runnerUp) {
                runnerUp = through[item];
                other = items_[item].first;
            }
        if (runnerUp - round.score < near) {
            BandSize& size = round.sizes[band];
            size.doubtful = true;
            size.why = Doubt::Alternative;
            size.alternative = other;
        }
    }
    return round;
}

Trend Aligner::trendOf(const Round& round) const
{
    Trend trend;
    // Weighted least squares of the steps' ln slopes in their middles' ln size, each step
    // weighted by how well its rows fix its slope.
    std::array<std::array<double, 4>, 3> normal{};
    trend.low = kInfinity;
    trend.high = -kInfinity;
    int count = 0;
    for (std::size_t p = 1; p < round.path.size(); ++p) {
        const Step& step = into_[round.path[p]][round.steps[p]];
        const double weight = 1 / (step.uncertainty2 * step.inverseRows * step.inverseRows + 0.05 * 0.05);
        const std::array<double, 3> power{1, step.middle, step.middle * step.middle};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                normal[row][column] += weight * power[row] * power[column];
            normal[row][3] += weight * power[row] * step.lnSlope;
        }
        trend.low = std::min(trend.low, step.middle);
        trend.high = std::max(trend.high, step.middle);
        ++count;
    }
    // A parabola wants four steps to be judged by, a line three.
    const int terms = count >= 4 ? 3 : count >= 3 ? 2 : 0;
    for (int pivot = 0; pivot < terms; ++pivot) {
        int largest = pivot;
        for (int row = pivot + 1; row < terms; ++row)
            if (std::abs(normal[row][pivot]) > std::abs(normal[largest][pivot]))
                largest = row;
        std::swap(normal[pivot], normal[largest]);
        if (std::abs(normal[pivot][pivot]) < 1e-12)
            return Trend{};
        for (int row = 0; row < terms; ++row) {
            if (row == pivot)
                continue;
            const double factor = normal[row][pivot] / normal[pivot][pivot];
            for (int column = pivot; column < 4; ++column)
                normal[row][column] -= factor * normal[pivot][column];
        }
    }
    if (terms == 0)
        return Trend{};
    for (int k = 0; k < terms; ++k)
        trend.c[k] = normal[k][3] / normal[k][k];
    trend.known = true;
    return trend;
}

}  // namespace

namespace {

std::vector<BandSize> alignOnce(const std::vector<LaneBand>& bands, const std::vector<double>& ladderSizes,
                                const std::vector<bool>& reference, const HeldSizes& held, double sizeScatter)
{
    const Aligner aligner(bands, ladderSizes, reference, held, sizeScatter);
    const Round first = aligner.run(Trend{}, kAllowance, kLooseDoubtfulMargin);
    Round final = first;
    if (const Trend trend = aligner.trendOf(first); !trend.known) {
        final = aligner.run(Trend{}, kAllowance, kDoubtfulMargin);
    } else {
        final = aligner.run(trend, kTrendAllowance, kDoubtfulMargin);
        // A band the trend moved, or one doubtful without it, stays doubtful.
        for (std::size_t band = 0; band < bands.size(); ++band) {
            BandSize& size = final.sizes[band];
            if (size.doubtful || !size.ladderIndex)
                continue;
            if (size.ladderIndex != first.sizes[band].ladderIndex)
                size = {size.ladderIndex, true, Doubt::Alternative, first.sizes[band].ladderIndex};
            else if (first.sizes[band].doubtful)
                size = {size.ladderIndex, true, first.sizes[band].why, first.sizes[band].alternative};
        }
    }
    // Without its reference bands a lane is sized by its spacing alone. Where the bands' sizes
    // stray (a protein ladder), a lane missing bands at either end matches that spacing in
    // more than one place: only the whole ladder, band for band, or a size the user held says
    // where it lies. A DNA ladder's spacing runs true and sizes it.
    bool anyHeld = false, whole = true;
    int paired = 0;
    for (std::size_t band = 0; band < bands.size(); ++band) {
        anyHeld = anyHeld || (aligner.held(int(band)) && *held[band] >= 0);
        if (const std::optional<int> index = final.sizes[band].ladderIndex) {
            whole = whole && *index == paired;
            ++paired;
        }
    }
    whole = whole && paired == int(ladderSizes.size());
    if (sizeScatter > 0 && aligner.anchorLost() && !anyHeld && !whole)
        for (BandSize& size : final.sizes)
            if (size.ladderIndex)
                size = {size.ladderIndex, true, Doubt::NoAnchor, std::nullopt};
    // Between two bands the user held, as many free bands as ladder sizes: the user's sizes
    // say which each is, one after the other, whatever the curve would rather bend.
    int previous = -1;
    for (int band = 0; band < int(bands.size()); ++band) {
        if (!aligner.held(band) || *held[std::size_t(band)] < 0)
            continue;
        if (previous >= 0) {
            const int from = *held[std::size_t(previous)], to = *held[std::size_t(band)];
            bool free = true;
            for (int between = previous + 1; between < band; ++between)
                free = free && !aligner.held(between);
            if (free && to - from == band - previous)
                for (int between = previous + 1; between < band; ++between)
                    final.sizes[std::size_t(between)] = {from + (between - previous), false, Doubt::None, std::nullopt};
        }
        previous = band;
    }
    for (std::size_t band = 0; band < bands.size(); ++band) {
        if (!aligner.held(int(band)))
            continue;
        // What the user gave a band stands, whatever the rest make of it.
        const int value = *held[band];
        final.sizes[band] = {value >= 0 ? std::optional<int>(value) : std::nullopt, false, Doubt::None, std::nullopt};
    }
    return final.sizes;
}

}  // namespace

std::vector<BandSize> alignBands(const std::vector<LaneBand>& bands, const std::vector<double>& ladderSizes,
                                 const std::vector<bool>& reference, const HeldSizes& held, double sizeScatter)
{
    if (bands.empty() || ladderSizes.empty())
        return std::vector<BandSize>(bands.size());
    std::vector<BandSize> sizes = alignOnce(bands, ladderSizes, reference, held, sizeScatter);
    if (std::find(reference.begin(), reference.end(), true) == reference.end())
        return sizes;
    // The reference bands anchor the alignment, but never against the positions: where the
    // positions alone size a band otherwise, the band is doubtful.
    const std::vector<BandSize> byPositions = alignOnce(bands, ladderSizes, {}, held, sizeScatter);
    for (std::size_t band = 0; band < sizes.size(); ++band) {
        BandSize& size = sizes[band];
        const bool isHeld = band < held.size() && held[band].has_value();
        if (!isHeld && !size.doubtful && size.ladderIndex && byPositions[band].ladderIndex != size.ladderIndex)
            size = {size.ladderIndex, true, Doubt::Alternative, byPositions[band].ladderIndex};
    }
    return sizes;
}

std::vector<BandSize> alignBands(const std::vector<LaneBand>& bands, const Ladder& ladder, const HeldSizes& held)
{
    std::vector<double> sizes;
    std::vector<bool> reference;
    for (const LadderBand& band : ladder.bands) {
        sizes.push_back(band.size);
        reference.push_back(band.reference);
    }
    return alignBands(bands, sizes, reference, held, sizeScatterOf(ladder));
}

double sizeScatterOf(const Ladder& ladder)
{
    // Proteins in SDS gels, prestained ones most, run at apparent sizes that stray from the
    // maker's by several percent, each its own way; DNA fragments run true to size.
    return ladder.unit.compare(QStringLiteral("kDa"), Qt::CaseInsensitive) == 0 ? kProteinSizeScatter : kDnaSizeScatter;
}

}  // namespace ladder
