// Which ladder size each band detected in a ladder lane is.
#include "ladder/alignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ladder {

namespace {

constexpr double kInnerSkipCost = 1.0;
constexpr double kEndSkipCost = 0.5;
constexpr double kLeftOutCost = 9.0;
constexpr double kDoubtfulMargin = 4.0;
constexpr double kDoubtfulResidual = 3.0;  // in units of s
constexpr std::size_t kBeamWidth = 400;

struct Candidate {
    std::vector<int> pairs;  // per band so far: the ladder index, or -1
    int lastIndex = -1;
    double costs = 0;  // skips and bands left out so far
    double score = 0;  // costs plus the fit
};

// The least-squares polynomial in t of the given degree (at most 3), by its coefficients from
// the constant term up; nullopt when the points cannot carry the degree.
template <typename Points>
std::optional<std::array<double, 4>> polynomialFit(const Points& points, int degree)
{
    const int terms = degree + 1;
    std::array<std::array<double, 5>, 4> normal{};
    points([&](double t, double y) {
        std::array<double, 4> power{1, 0, 0, 0};
        for (int k = 1; k < terms; ++k)
            power[k] = power[k - 1] * t;
        for (int row = 0; row < terms; ++row) {
            for (int column = 0; column < terms; ++column)
                normal[row][column] += power[row] * power[column];
            normal[row][terms] += power[row] * y;
        }
    });
    for (int pivot = 0; pivot < terms; ++pivot) {
        int best = pivot;
        for (int row = pivot + 1; row < terms; ++row)
            if (std::abs(normal[row][pivot]) > std::abs(normal[best][pivot]))
                best = row;
        std::swap(normal[pivot], normal[best]);
        if (std::abs(normal[pivot][pivot]) < 1e-12)
            return std::nullopt;
        for (int row = 0; row < terms; ++row) {
            if (row == pivot)
                continue;
            const double factor = normal[row][pivot] / normal[pivot][pivot];
            for (int column = pivot; column <= terms; ++column)
                normal[row][column] -= factor * normal[pivot][column];
        }
    }
    std::array<double, 4> coefficients{};
    for (int k = 0; k < terms; ++k)
        coefficients[k] = normal[k][terms] / normal[k][k];
    return coefficients;
}

double valueAt(const std::array<double, 4>& coefficients, double t)
{
    return coefficients[0] + t * (coefficients[1] + t * (coefficients[2] + t * coefficients[3]));
}

class Scorer {
public:
    Scorer(const std::vector<LaneBand>& bands, const std::vector<double>& sizes) : bands_(bands)
    {
        // ln(size) scaled to -1..1 over the ladder keeps the normal equations well conditioned.
        const double top = std::log(sizes.front()), bottom = std::log(sizes.back());
        for (const double size : sizes)
            scaled_.push_back(top == bottom ? 0.0 : (2 * std::log(size) - top - bottom) / (top - bottom));
        std::vector<double> strengths;
        for (const LaneBand& band : bands)
            strengths.push_back(band.strength);
        std::nth_element(strengths.begin(), strengths.begin() + strengths.size() / 2, strengths.end());
        medianStrength_ = strengths[strengths.size() / 2];
        sigma_ = std::max(1.0, 0.005 * std::abs(bands.back().y - bands.front().y));
    }

    double leftOutCost(std::size_t band) const
    {
        const double relative = medianStrength_ > 0 ? bands_[band].strength / medianStrength_ : 1.0;
        return kLeftOutCost * std::clamp(relative, 0.25, 2.0);
    }

    // Each paired band's distance from the cubic in units of s; nothing for bands left out.
    std::vector<std::optional<double>> residuals(const std::vector<int>& pairs) const
    {
        std::vector<std::optional<double>> result(pairs.size());
        const std::optional<std::array<double, 4>> fit = fitOf(pairs);
        for (std::size_t i = 0; fit && i < pairs.size(); ++i)
            if (pairs[i] >= 0)
                result[i] = (bands_[i].y - valueAt(*fit, scaled_[pairs[i]])) / sigma_;
        return result;
    }

    double fitCost(const std::vector<int>& pairs) const
    {
        const std::optional<std::array<double, 4>> fit = fitOf(pairs);
        double sum = 0;
        for (std::size_t i = 0; fit && i < pairs.size(); ++i)
            if (pairs[i] >= 0) {
                const double residual = (bands_[i].y - valueAt(*fit, scaled_[pairs[i]])) / sigma_;
                sum += residual * residual;
            }
        return sum;
    }

private:
    // The cubic of the band rows in scaled ln(size); nullopt while the pairs fix their curve
    // exactly: two pairs a line and three a parabola, so the cubic needs five to be judged.
    std::optional<std::array<double, 4>> fitOf(const std::vector<int>& pairs) const
    {
        const int count = int(std::count_if(pairs.begin(), pairs.end(), [](int index) { return index >= 0; }));
        const int degree = std::min(3, count - 2);
        if (degree < 1)
            return std::nullopt;
        return polynomialFit(
            [&](const auto& add) {
                for (std::size_t i = 0; i < pairs.size(); ++i)
                    if (pairs[i] >= 0)
                        add(scaled_[pairs[i]], bands_[i].y);
            },
            degree);
    }

    const std::vector<LaneBand>& bands_;
    std::vector<double> scaled_;
    double medianStrength_ = 1;
    double sigma_ = 1;
};

}  // namespace

std::vector<BandSize> alignBands(const std::vector<LaneBand>& bands, const std::vector<double>& ladderSizes)
{
    std::vector<BandSize> result(bands.size());
    if (bands.empty() || ladderSizes.empty())
        return result;
    const Scorer scorer(bands, ladderSizes);
    const int sizes = int(ladderSizes.size());

    std::vector<Candidate> beam{Candidate{}};
    for (std::size_t band = 0; band < bands.size(); ++band) {
        std::vector<Candidate> next;
        for (const Candidate& candidate : beam) {
            Candidate leftOut = candidate;
            leftOut.pairs.push_back(-1);
            leftOut.costs += scorer.leftOutCost(band);
            next.push_back(std::move(leftOut));
            for (int index = candidate.lastIndex + 1; index < sizes; ++index) {
                Candidate paired = candidate;
                paired.pairs.push_back(index);
                const int passed = index - candidate.lastIndex - 1;
                paired.costs += passed * (candidate.lastIndex < 0 ? kEndSkipCost : kInnerSkipCost);
                paired.lastIndex = index;
                next.push_back(std::move(paired));
            }
        }
        const bool last = band + 1 == bands.size();
        for (Candidate& candidate : next) {
            if (last)
                candidate.costs += (sizes - 1 - candidate.lastIndex) * kEndSkipCost;
            candidate.score = candidate.costs + scorer.fitCost(candidate.pairs);
        }
        std::sort(next.begin(), next.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
        if (next.size() > kBeamWidth && !last)
            next.resize(kBeamWidth);
        beam = std::move(next);
    }

    const Candidate& best = beam.front();
    const std::vector<std::optional<double>> residuals = scorer.residuals(best.pairs);
    for (std::size_t band = 0; band < bands.size(); ++band) {
        if (best.pairs[band] >= 0)
            result[band].ladderIndex = best.pairs[band];
        double runnerUp = std::numeric_limits<double>::infinity();
        for (const Candidate& other : beam)
            // Dropping a weak band is cheap, and says nothing against the size it has.
            if (other.pairs[band] != best.pairs[band] && other.pairs[band] >= 0) {
                runnerUp = other.score;
                break;
            }
        const bool offCurve = residuals[band] && std::abs(*residuals[band]) > kDoubtfulResidual;
        result[band].doubtful = offCurve || runnerUp - best.score < kDoubtfulMargin;
    }
    return result;
}

std::vector<BandSize> alignBands(const std::vector<LaneBand>& bands, const Ladder& ladder)
{
    std::vector<double> sizes;
    for (const LadderBand& band : ladder.bands)
        sizes.push_back(band.size);
    return alignBands(bands, sizes);
}

}  // namespace ladder
