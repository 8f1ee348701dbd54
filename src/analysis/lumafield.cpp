// A part of the picture's luminance read once, for sampling anywhere in it.
#include "analysis/lumafield.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {
// Columns a field holds at most across a whole picture.
constexpr int kMostGroups = 1600;
}  // namespace

int LuminanceField::stepFor(const GelPicture& picture)
{
    // Rounds up so that a whole picture fits the limit: 1600 columns give a step of 1, 1601 give
    // 2. The outer max keeps the step at 1 for a picture of no width.
    return std::max(1, (picture.width() + kMostGroups - 1) / kMostGroups);
}

LuminanceField::LuminanceField(const GelPicture& picture, int x0, int x1, int y0, int y1, int step, bool darkBands)
    : step_(std::max(1, step))
{
    x0 = std::clamp(x0, 0, picture.width());
    // The lower bound is the clamped start, so a reversed range becomes empty rather than
    // negative.
    x1 = std::clamp(x1, x0, picture.width());
    y0_ = std::clamp(y0, 0, picture.height());
    y1_ = std::clamp(y1, y0_, picture.height());
    // Groups sit on multiples of the step counted from picture column 0, so the range widens
    // outwards to whole groups: columns 5 to 10 at step 4 become groups 1 and 2, columns 4 to 12.
    firstGroup_ = x0 / step_;
    const int lastGroup = (x1 + step_ - 1) / step_;
    groups_ = std::max(0, lastGroup - firstGroup_);
    if (groups_ == 0 || y1_ <= y0_)
        return;
    const int from = firstGroup_ * step_, to = std::min(picture.width(), lastGroup * step_);
    values_.resize(std::size_t(groups_) * std::size_t(y1_ - y0_));
    std::vector<double> row(std::size_t(to - from));
    for (int y = y0_; y < y1_; ++y) {
        std::fill(row.begin(), row.end(), 0.0);
        picture.addLuminanceRow(y, from, to, row.data());
        float* out = values_.data() + std::size_t(y - y0_) * std::size_t(groups_);
        for (int g = 0; g < groups_; ++g) {
            // The last group may be cut short by the picture's edge; its mean is over the columns
            // it has.
            const int a = g * step_, b = std::min(int(row.size()), a + step_);
            double sum = 0;
            for (int k = a; k < b; ++k)
                sum += row[std::size_t(k)];
            const double mean = b > a ? sum / (b - a) : 0;
            // Flipped for dark bands, so bands stand higher than the gel either way.
            out[g] = float(darkBands ? 65535.0 - mean : mean);
        }
    }
}

double LuminanceField::sample(double x, double y) const
{
    if (values_.empty())
        return 0;
    // Group g's centre lies at picture x (firstGroup_ + g) * step + (step - 1) / 2.
    const double gx = std::clamp((x - (step_ - 1) / 2.0) / step_ - firstGroup_, 0.0, double(groups_ - 1));
    const double gy = std::clamp(y - y0_, 0.0, double(y1_ - y0_ - 1));
    // Stops one short of the last group so that ix + 1 exists: with 5 groups, gx = 4 gives ix = 3
    // and fx = 1, exactly the last value.
    const int ix = std::min(int(gx), groups_ - 2 < 0 ? 0 : groups_ - 2);
    const int iy = std::min(int(gy), y1_ - y0_ - 2 < 0 ? 0 : y1_ - y0_ - 2);
    const double fx = groups_ > 1 ? gx - ix : 0, fy = y1_ - y0_ > 1 ? gy - iy : 0;
    const auto at = [&](int cx, int cy) {
        cx = std::min(cx, groups_ - 1);
        cy = std::min(cy, y1_ - y0_ - 1);
        return double(values_[std::size_t(cy) * std::size_t(groups_) + std::size_t(cx)]);
    };
    const double top = at(ix, iy) + fx * (at(ix + 1, iy) - at(ix, iy));
    const double bottom = at(ix, iy + 1) + fx * (at(ix + 1, iy + 1) - at(ix, iy + 1));
    return top + fy * (bottom - top);
}

}  // namespace analysis
