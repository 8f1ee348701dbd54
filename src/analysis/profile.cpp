// A lane's intensity profile and the bands in it.
#include "analysis/profile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace analysis {

namespace {

// Half the width of the rolling window the background is taken over: 61 rows, wider than
// any band of a gel picture at the resolutions the program opens, narrower than the slow
// changes of the gel's own glow.
constexpr int kBackgroundHalfWidth = 30;
// Picture pixels either side of the clicked column a snap's profile is taken over.
constexpr int kClickHalfWidth = 10;
// A peak counts only when it stands this many times the profile's noise above its flanks.
constexpr double kNoiseFactor = 3.0;

// The minimum (or maximum) of each value's neighbourhood [i - half, i + half], clipped to
// the ends; a monotone queue keeps it linear in the profile's length.
template <typename Better>
std::vector<double> rollingExtreme(const std::vector<double>& values, int half, Better better)
{
    const int count = int(values.size());
    std::vector<double> result(values.size());
    std::deque<int> candidates;  // indices whose values run from best to worst
    int next = 0;                // the next index to enter the window
    for (int i = 0; i < count; ++i) {
        for (; next < count && next <= i + half; ++next) {
            while (!candidates.empty() && !better(values[candidates.back()], values[next]))
                candidates.pop_back();
            candidates.push_back(next);
        }
        while (candidates.front() < i - half)
            candidates.pop_front();
        result[i] = values[candidates.front()];
    }
    return result;
}

// The background under narrow peaks: the profile opened by a flat window (the rolling
// maximum of the rolling minimum). It never rises above the profile, so the band signal
// left is never negative, and it follows a straight or slowly bending ground exactly,
// where a plain rolling minimum would sit half a window's slope below it.
std::vector<double> background(const std::vector<double>& values)
{
    const auto lower = [](double a, double b) { return a < b; };
    const auto higher = [](double a, double b) { return a > b; };
    return rollingExtreme(rollingExtreme(values, kBackgroundHalfWidth, lower), kBackgroundHalfWidth, higher);
}

// The profile smoothed by the narrowest binomial kernel, [1 2 1] / 4. It moves no centre of
// a symmetric band, but it steadies the top of a broad, flat-topped band, whose highest row
// the pixel noise alone would otherwise pick, a row or more from the band's middle.
std::vector<double> smoothed(const std::vector<double>& values)
{
    std::vector<double> result(values);
    for (size_t i = 1; i + 1 < values.size(); ++i)
        result[i] = 0.25 * values[i - 1] + 0.5 * values[i] + 0.25 * values[i + 1];
    return result;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double medianAbsoluteDifference(const std::vector<double>& values)
{
    if (values.size() < 2)
        return 0;
    std::vector<double> differences(values.size() - 1);
    for (size_t i = 0; i + 1 < values.size(); ++i)
        differences[i] = std::abs(values[i + 1] - values[i]);
    return median(std::move(differences));
}

// A local maximum of the profile: a single row or a plateau of equal rows [first, last]
// with lower rows on both sides.
struct Maximum {
    int first = 0;
    int last = 0;
};

std::vector<Maximum> localMaxima(const std::vector<double>& values)
{
    std::vector<Maximum> maxima;
    const int count = int(values.size());
    for (int i = 1; i + 1 < count;) {
        if (values[i] <= values[i - 1]) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < count && values[last + 1] == values[i])
            ++last;
        if (last + 1 < count && values[last + 1] < values[i])
            maxima.push_back({i, last});
        i = last + 1;
    }
    return maxima;
}

// Topographic prominence: from the maximum outwards to the first higher row (or the
// profile's end) on each side, the lowest row passed; the peak rises above the higher of
// the two.
double prominence(const std::vector<double>& values, const Maximum& maximum)
{
    const double height = values[maximum.first];
    double leftLowest = height;
    for (int i = maximum.first - 1; i >= 0 && values[i] <= height; --i)
        leftLowest = std::min(leftLowest, values[i]);
    double rightLowest = height;
    for (int i = maximum.last + 1; i < int(values.size()) && values[i] <= height; ++i)
        rightLowest = std::min(rightLowest, values[i]);
    return height - std::max(leftLowest, rightLowest);
}

// The row of the maximum to a fraction of a row: a plateau's middle, else the vertex of the
// parabola through the maximum and its two neighbours (within half a row of the maximum).
double refinedRow(const std::vector<double>& values, const Maximum& maximum)
{
    if (maximum.first != maximum.last)
        return 0.5 * (maximum.first + maximum.last);
    const int i = maximum.first;
    const double before = values[i - 1], at = values[i], after = values[i + 1];
    const double curvature = before - 2 * at + after;
    if (curvature >= 0)
        return i;
    return i + 0.5 * (before - after) / curvature;
}

Peak peakAt(const Profile& profile, const Maximum& maximum)
{
    return {profile.top + refinedRow(profile.values, maximum), profile.values[maximum.first],
            prominence(profile.values, maximum)};
}

bool standsOutOfNoise(const Profile& profile, const Peak& peak)
{
    return peak.prominence > 0 && peak.prominence >= kNoiseFactor * profile.noise;
}

}  // namespace

Strip clickStrip(const GelPicture& picture, double pictureX, std::optional<Strip> lane)
{
    Strip strip;
    if (lane) {
        // The lane's edges carry the neighbouring gel and the lane's own uneven rims.
        const int margin = int(std::lround(0.2 * (lane->x1 - lane->x0)));
        strip = {lane->x0 + margin, lane->x1 - margin};
    } else {
        // Picture pixels are centred on whole coordinates.
        const int column = int(std::floor(pictureX + 0.5));
        strip = {column - kClickHalfWidth, column + kClickHalfWidth + 1};
    }
    strip.x0 = std::clamp(strip.x0, 0, picture.width());
    strip.x1 = std::clamp(strip.x1, strip.x0, picture.width());
    return strip;
}

bool bandsAreDark(const GelPicture& picture)
{
    if (picture.isNull())
        return false;
    // A grid of samples over the whole picture is plenty to tell which side the bands
    // lie on, and keeps a snap on a large scan cheap.
    constexpr int kSamplesAcross = 64;
    const int stepX = std::max(1, picture.width() / kSamplesAcross);
    const int stepY = std::max(1, picture.height() / kSamplesAcross);
    std::vector<double> samples;
    for (int y = stepY / 2; y < picture.height(); y += stepY) {
        for (int x = stepX / 2; x < picture.width(); x += stepX) {
            double value = 0;
            picture.addLuminanceRow(y, x, x + 1, &value);
            samples.push_back(value);
        }
    }
    // The gel's ground fills most of the picture, so the median lies on it; the bands are
    // the long tail, on the side the extremes (taken as percentiles, so that a stray pixel
    // does not decide) lie further from it.
    const auto at = [&](double fraction) {
        const auto position = samples.begin() + ptrdiff_t(fraction * double(samples.size() - 1));
        std::nth_element(samples.begin(), position, samples.end());
        return *position;
    };
    const double ground = at(0.5);
    return ground - at(0.005) > at(0.995) - ground;
}

Profile laneProfile(const GelPicture& picture, Strip strip, int y0, int y1, bool darkBands)
{
    Profile profile;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, picture.height());
    if (y1 <= y0 || strip.x1 <= strip.x0)
        return profile;
    profile.top = y0;
    profile.values = picture.rowMeans(strip.x0, strip.x1, y0, y1);
    if (darkBands) {
        for (double& value : profile.values)
            value = 65535.0 - value;
    }
    // The noise is that of the rows as measured. Once the background is removed, the rows
    // where it hugs the profile differ by nothing at all, and after smoothing neighbouring rows
    // share their noise: either would make the noise look smaller than it is. The ground
    // itself changes too slowly to add much to one row's difference.
    profile.noise = medianAbsoluteDifference(profile.values);
    const std::vector<double> ground = background(profile.values);
    for (size_t i = 0; i < profile.values.size(); ++i)
        profile.values[i] -= ground[i];
    profile.values = smoothed(profile.values);
    return profile;
}

std::vector<Peak> findPeaks(const Profile& profile)
{
    std::vector<Peak> peaks;
    for (const Maximum& maximum : localMaxima(profile.values)) {
        const Peak peak = peakAt(profile, maximum);
        if (standsOutOfNoise(profile, peak))
            peaks.push_back(peak);
    }
    return peaks;
}

std::optional<double> snapCentre(const Profile& profile, double pictureY, double window)
{
    std::optional<double> nearest;
    for (const Maximum& maximum : localMaxima(profile.values)) {
        const double row = profile.top + 0.5 * (maximum.first + maximum.last);
        // The parabola moves a centre by half a row at most.
        if (std::abs(row - pictureY) > window + 0.5)
            continue;
        const Peak peak = peakAt(profile, maximum);
        if (std::abs(peak.centre - pictureY) > window || !standsOutOfNoise(profile, peak))
            continue;
        if (!nearest || std::abs(peak.centre - pictureY) < std::abs(*nearest - pictureY))
            nearest = peak.centre;
    }
    return nearest;
}

std::optional<double> snapToBand(const GelPicture& picture, double pictureX, double pictureY, double window,
                                 std::optional<Strip> lane)
{
    const Strip strip = clickStrip(picture, pictureX, lane);
    const Profile profile = laneProfile(picture, strip, 0, picture.height(), bandsAreDark(picture));
    return snapCentre(profile, pictureY, window);
}

std::vector<Peak> detectBands(const GelPicture& picture, Strip lane, int y0, int y1)
{
    const Strip strip = clickStrip(picture, 0.5 * (lane.x0 + lane.x1), lane);
    // The profile over the whole height, so that the background near y0 and y1 is taken
    // from both sides of them.
    const Profile profile = laneProfile(picture, strip, 0, picture.height(), bandsAreDark(picture));
    std::vector<Peak> peaks;
    for (const Peak& peak : findPeaks(profile)) {
        if (peak.centre >= y0 && peak.centre < y1)
            peaks.push_back(peak);
    }
    // Standing out of the noise is not enough to be a band: a shoulder on a band's flank and
    // the bumps of a smear of unresolved fragments do so too. What tells them from bands is
    // their size beside the bands around them: a shoulder or a smear's bump rises by a few
    // hundredths of the tallest band near it, a faint band beside a bright one by a good share
    // of it (on the ladder gel of the tests: 0.13 and more against 0.06 at most). So a band
    // must rise above its flanks by at least a tenth of the tallest peak within one background
    // window either side, the stretch the background treats as one piece of ground. Peaks
    // outside [y0, y1) are left out of this, so that bright wells do not hide the bands below.
    constexpr double kShareOfTallest = 0.1;
    constexpr double kReach = 2 * kBackgroundHalfWidth + 1;
    std::vector<Peak> bands;
    for (const Peak& peak : peaks) {
        double tallest = 0;
        for (const Peak& other : peaks) {
            if (std::abs(other.centre - peak.centre) <= kReach)
                tallest = std::max(tallest, other.height);
        }
        if (peak.prominence >= kShareOfTallest * tallest)
            bands.push_back(peak);
    }
    return bands;
}

}  // namespace analysis
