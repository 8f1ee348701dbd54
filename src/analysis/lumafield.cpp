// A part of the picture's luminance read once, for sampling anywhere in it.
#include "analysis/lumafield.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace analysis {

namespace {
// Columns a field holds at most across a whole picture.
constexpr int kMostGroups = 1600;

// The line through a picture's colours is read as its luminance when it runs within this many
// degrees of the grey axis: a grey gel with a coloured label or a slight cast keeps the luminance.
constexpr double kGreyWithinDegrees = 12;

bool isColour(const GelPicture& picture)
{
    const QImage::Format format = picture.image().format();
    return format == QImage::Format_RGB888 || format == QImage::Format_RGBX64;
}

// A pixel's channels, 0..1.
void colourAt(const QImage& image, int x, int y, double colour[3])
{
    if (image.format() == QImage::Format_RGBX64) {
        const auto* p = reinterpret_cast<const quint16*>(image.constScanLine(y)) + 4 * x;
        for (int c = 0; c < 3; ++c)
            colour[c] = p[c] / 65535.0;
    } else {
        const uchar* p = image.constScanLine(y) + 3 * x;
        for (int c = 0; c < 3; ++c)
            colour[c] = p[c] / 255.0;
    }
}

}  // namespace

double BandColour::apart(const double colour[3]) const
{
    double d[3], along = 0;
    for (int c = 0; c < 3; ++c) {
        d[c] = colour[c] - mean[c];
        along += d[c] * axis[c];
    }
    double sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += std::pow(d[c] - along * axis[c], 2);
    return std::sqrt(sum);
}

namespace {

BandColour measureBandColour(const GelPicture& picture)
{
    BandColour colour;
    const double grey = 1 / std::sqrt(3.0);
    for (int c = 0; c < 3; ++c)
        colour.axis[c] = grey;
    if (picture.isNull() || !isColour(picture))
        return colour;
    // A grid of samples over the whole picture: the gel and its bands fill most of it.
    constexpr int kSamplesAcross = 96;
    const QImage& image = picture.image();
    const int stepX = std::max(1, picture.width() / kSamplesAcross), stepY = std::max(1, picture.height() / kSamplesAcross);
    std::vector<Eigen::Vector3d> samples;
    for (int y = stepY / 2; y < picture.height(); y += stepY)
        for (int x = stepX / 2; x < picture.width(); x += stepX) {
            double channels[3];
            colourAt(image, x, y, channels);
            samples.emplace_back(channels[0], channels[1], channels[2]);
        }
    if (samples.size() < 2)
        return colour;
    // The ground is the picture's middle colour. The line runs the way most colours that differ
    // from it lie (each counted once, whatever its distance: a label or a pen stroke in a colour
    // of its own is few pixels far off, a band's flanks many pixels along the line), then through
    // the colours near that line alone.
    Eigen::Vector3d middle;
    for (int c = 0; c < 3; ++c) {
        std::vector<double> channel;
        for (const Eigen::Vector3d& v : samples)
            channel.push_back(v[c]);
        std::nth_element(channel.begin(), channel.begin() + std::ptrdiff_t(channel.size() / 2), channel.end());
        middle[c] = channel[channel.size() / 2];
    }
    constexpr double kNoticeable = 0.02;  // about five levels of 8 bits
    Eigen::Matrix3d directions = Eigen::Matrix3d::Zero();
    for (const Eigen::Vector3d& v : samples) {
        const Eigen::Vector3d d = v - middle;
        if (d.norm() > kNoticeable)
            directions += d * d.transpose() / d.squaredNorm();
    }
    if (directions.trace() <= 0)
        return colour;
    Eigen::Vector3d axis = Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(directions).eigenvectors().col(2);
    constexpr double kNearTheLine = 0.1;
    Eigen::Vector3d sum = Eigen::Vector3d::Zero();
    Eigen::Matrix3d squares = Eigen::Matrix3d::Zero();
    int count = 0;
    for (const Eigen::Vector3d& v : samples) {
        const Eigen::Vector3d d = v - middle;
        if ((d - d.dot(axis) * axis).norm() > kNearTheLine)
            continue;
        sum += v;
        squares += v * v.transpose();
        ++count;
    }
    if (count < 2)
        return colour;
    const Eigen::Vector3d mean = sum / count;
    const Eigen::Matrix3d covariance = squares / count - mean * mean.transpose();
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(covariance);
    axis = solver.eigenvectors().col(2);
    for (int c = 0; c < 3; ++c)
        colour.mean[c] = mean[c];
    // Brighter along the line, as the eye sees the picture.
    if (axis.dot(Eigen::Vector3d(11, 16, 5)) < 0)
        axis = -axis;
    const double offGrey = std::acos(std::clamp(axis.dot(Eigen::Vector3d(grey, grey, grey)), -1.0, 1.0)) * 180 / M_PI;
    if (solver.eigenvalues()[2] <= 1e-8 || offGrey <= kGreyWithinDegrees) {
        // The grey axis runs through black: a colour's distance off it is its chroma.
        for (int c = 0; c < 3; ++c)
            colour.mean[c] = 0;
        return colour;
    }
    colour.luminance = false;
    double spread = 0;
    for (int c = 0; c < 3; ++c) {
        colour.axis[c] = axis[c];
        spread += std::abs(axis[c]);
    }
    for (int c = 0; c < 3; ++c) {
        colour.weights[c] = axis[c] / spread;
        if (axis[c] < 0)
            colour.offset -= colour.weights[c];
    }
    return colour;
}

}  // namespace

BandColour bandColourOf(const GelPicture& picture)
{
    if (picture.isNull() || !isColour(picture))
        return measureBandColour(picture);
    // Every lane of a picture reads it by the same colour: it is measured once a picture.
    static std::mutex guard;
    static qint64 lastKey = 0;
    static BandColour last;
    const qint64 key = picture.image().cacheKey();
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (key == lastKey)
            return last;
    }
    const BandColour colour = measureBandColour(picture);
    const std::lock_guard<std::mutex> lock(guard);
    lastKey = key;
    last = colour;
    return colour;
}

void addBandSignalRow(const GelPicture& picture, const BandColour& colour, int y, int x0, int x1, double* sums)
{
    if (colour.luminance || !isColour(picture)) {
        picture.addLuminanceRow(y, x0, x1, sums);
        return;
    }
    if (y < 0 || y >= picture.height())
        return;
    const int from = std::max(x0, 0);
    x1 = std::min(x1, picture.width());
    const QImage& image = picture.image();
    const double scale = image.format() == QImage::Format_RGBX64 ? 1.0 : 257.0;
    const double w0 = colour.weights[0] * scale, w1 = colour.weights[1] * scale, w2 = colour.weights[2] * scale;
    const double offset = colour.offset * 65535.0;
    if (image.format() == QImage::Format_RGBX64) {
        const auto* row = reinterpret_cast<const quint16*>(image.constScanLine(y));
        for (int x = from; x < x1; ++x) {
            const quint16* p = row + 4 * x;
            sums[x - from] += w0 * p[0] + w1 * p[1] + w2 * p[2] + offset;
        }
    } else {
        const uchar* row = image.constScanLine(y);
        for (int x = from; x < x1; ++x) {
            const uchar* p = row + 3 * x;
            sums[x - from] += w0 * p[0] + w1 * p[1] + w2 * p[2] + offset;
        }
    }
}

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
    x1 = std::clamp(x1, x0, picture.width());
    y0_ = std::clamp(y0, 0, picture.height());
    y1_ = std::clamp(y1, y0_, picture.height());
    firstGroup_ = x0 / step_;
    const int lastGroup = (x1 + step_ - 1) / step_;
    groups_ = std::max(0, lastGroup - firstGroup_);
    if (groups_ == 0 || y1_ <= y0_)
        return;
    const int from = firstGroup_ * step_, to = std::min(picture.width(), lastGroup * step_);
    values_.resize(std::size_t(groups_) * std::size_t(y1_ - y0_));
    std::vector<double> row(std::size_t(to - from));
    const BandColour colour = bandColourOf(picture);
    for (int y = y0_; y < y1_; ++y) {
        std::fill(row.begin(), row.end(), 0.0);
        addBandSignalRow(picture, colour, y, from, to, row.data());
        float* out = values_.data() + std::size_t(y - y0_) * std::size_t(groups_);
        for (int g = 0; g < groups_; ++g) {
            const int a = g * step_, b = std::min(int(row.size()), a + step_);
            double sum = 0;
            for (int k = a; k < b; ++k)
                sum += row[std::size_t(k)];
            const double mean = b > a ? sum / (b - a) : 0;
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
