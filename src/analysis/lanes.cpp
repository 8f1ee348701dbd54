// The lanes of a gel, found from the picture.
#include "analysis/lanes.h"

#include <algorithm>
#include <array>

namespace analysis {

namespace {

constexpr double kLowPercentile = 0.05;
constexpr double kHighPercentile = 0.95;

double percentile(std::vector<double> values, double fraction)
{
    const auto at = values.begin() + std::ptrdiff_t(fraction * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// Whether the bands over the rows are darker than the gel: most pixels are gel, so the median
// is the gel's level, and the bands reach further from it on their own side than noise does
// on the other.
bool bandsDarkOver(const GelPicture& picture, int y0, int y1)
{
    std::array<double, 256> histogram{};
    std::vector<double> row(std::size_t(picture.width()));
    double count = 0;
    for (int y = y0; y < y1; ++y) {
        std::fill(row.begin(), row.end(), 0.0);
        picture.addLuminanceRow(y, 0, picture.width(), row.data());
        for (const double value : row)
            histogram[std::min<std::size_t>(255, std::size_t(value / 256))] += 1;
        count += double(row.size());
    }
    const auto level = [&](double fraction) {
        double seen = 0;
        for (std::size_t bin = 0; bin < histogram.size(); ++bin) {
            seen += histogram[bin];
            if (seen >= fraction * count)
                return double(bin);
        }
        return 255.0;
    };
    const double median = level(0.5);
    return median - level(0.01) > level(0.99) - median;
}

}  // namespace

std::vector<double> laneColumnProfile(const GelPicture& picture, int y0, int y1)
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, picture.height());
    const int width = picture.width();
    if (width <= 0 || y1 <= y0)
        return {};
    std::vector<double> sums(std::size_t(width), 0.0);
    for (int y = y0; y < y1; ++y)
        picture.addLuminanceRow(y, 0, width, sums.data());
    const double sign = bandsDarkOver(picture, y0, y1) ? -1.0 : 1.0;

    // A centred running mean a few columns wide evens out grain without moving an edge.
    const int half = std::max(1, width / 400);
    std::vector<double> profile(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const int from = std::max(0, x - half), to = std::min(width - 1, x + half);
        double sum = 0;
        for (int k = from; k <= to; ++k)
            sum += sums[std::size_t(k)];
        profile[std::size_t(x)] = sign * sum / ((to - from + 1) * double(y1 - y0));
    }
    return profile;
}

std::vector<Strip> findLanes(const GelPicture& picture, int y0, int y1)
{
    const std::vector<double> profile = laneColumnProfile(picture, y0, y1);
    if (profile.empty())
        return {};
    const double low = percentile(profile, kLowPercentile), high = percentile(profile, kHighPercentile);
    if (!(high > low))
        return {};
    const double level = (low + high) / 2;
    const int narrowest = std::max(3, picture.width() / 100);

    std::vector<Strip> lanes;
    const int width = int(profile.size());
    for (int x = 0; x < width;) {
        if (profile[std::size_t(x)] <= level) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && profile[std::size_t(x)] > level)
            ++x;
        if (x - start >= narrowest)
            lanes.push_back({start, x});
    }
    return lanes;
}

}  // namespace analysis
