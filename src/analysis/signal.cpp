// Small tools on sampled signals shared by lane finding and band finding.
#include "analysis/signal.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace analysis::signal {

namespace {

// A monotone queue keeps the rolling extreme linear in the signal's length.
template <typename Better>
std::vector<double> rollingExtreme(const std::vector<double>& values, int half, Better better)
{
    const int count = int(values.size());
    std::vector<double> result(values.size());
    std::deque<int> candidates;  // indices whose values run from best to worst
    int next = 0;                // the next index to enter the window
    for (int i = 0; i < count; ++i) {
        for (; next < count && next <= i + half; ++next) {
            while (!candidates.empty() && !better(values[std::size_t(candidates.back())], values[std::size_t(next)]))
                candidates.pop_back();
            candidates.push_back(next);
        }
        while (candidates.front() < i - half)
            candidates.pop_front();
        result[std::size_t(i)] = values[std::size_t(candidates.front())];
    }
    return result;
}

}  // namespace

std::vector<double> rollingMinimum(const std::vector<double>& values, int half)
{
    return rollingExtreme(values, half, [](double a, double b) { return a < b; });
}

std::vector<double> rollingMaximum(const std::vector<double>& values, int half)
{
    return rollingExtreme(values, half, [](double a, double b) { return a > b; });
}

std::vector<double> opening(const std::vector<double>& values, int half)
{
    return rollingMaximum(rollingMinimum(values, half), half);
}

std::vector<double> runningMean(const std::vector<double>& values, int half)
{
    // Each window summed on its own (not from running totals), so that a value's mean does not
    // depend on where the values begin: a profile read over fewer rows agrees to the last bit.
    const int count = int(values.size());
    std::vector<double> result(values.size());
    for (int i = 0; i < count; ++i) {
        const int from = std::max(0, i - half), to = std::min(count, i + half + 1);
        double sum = 0;
        for (int k = from; k < to; ++k)
            sum += values[std::size_t(k)];
        result[std::size_t(i)] = sum / (to - from);
    }
    return result;
}

double median(std::vector<double> values) { return percentile(std::move(values), 0.5); }

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const auto at = values.begin() + std::ptrdiff_t(std::clamp(fraction, 0.0, 1.0) * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

double medianAbsoluteDifference(const std::vector<double>& values)
{
    if (values.size() < 2)
        return 0;
    std::vector<double> differences(values.size() - 1);
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        differences[i] = std::abs(values[i + 1] - values[i]);
    return median(std::move(differences));
}

}  // namespace analysis::signal
