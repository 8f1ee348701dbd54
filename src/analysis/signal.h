// Small tools on sampled signals shared by lane finding and band finding: rolling extremes,
// the opening that finds the ground under narrow peaks, medians and percentiles.
#pragma once

#include <vector>

namespace analysis::signal {

// The minimum (maximum) of each value's neighbourhood [i - half, i + half], clipped to the ends.
std::vector<double> rollingMinimum(const std::vector<double>& values, int half);
std::vector<double> rollingMaximum(const std::vector<double>& values, int half);
// The ground under peaks narrower than 2 * half + 1: the rolling maximum of the rolling
// minimum. It never rises above the values and follows a straight or slowly bending ground.
std::vector<double> opening(const std::vector<double>& values, int half);
// A centred running mean over [i - half, i + half], clipped to the ends.
std::vector<double> runningMean(const std::vector<double>& values, int half);

double median(std::vector<double> values);
// The value below which `fraction` of the values lie (0 for none).
double percentile(std::vector<double> values, double fraction);
// The median absolute difference of neighbouring values: the noise of a profile, untouched by
// its slow changes.
double medianAbsoluteDifference(const std::vector<double>& values);

}  // namespace analysis::signal
