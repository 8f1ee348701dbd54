// A lane's intensity profile and the bands in it.
#include "analysis/profile.h"

#include "analysis/lanes.h"
#include "analysis/lumafield.h"
#include "analysis/signal.h"


#include <algorithm>
#include <array>
#include <cmath>

namespace analysis {

namespace {

// Half the width of the rolling window the lane's own slow changes are taken over: 61 rows on a
// picture up to about a thousand rows high, wider than any band there, narrower than the
// changes of a lane's smear; on taller pictures the same share of the height.
constexpr int kBackgroundHalfWidth = 30;
// Picture pixels either side of the clicked column a snap's profile is taken over.
constexpr int kClickHalfWidth = 10;
// A peak counts only when it stands this many times the profile's noise above its flanks.
constexpr double kNoiseFactor = 3.0;

int backgroundHalfWidth(const GelPicture& picture)
{
    return std::max(kBackgroundHalfWidth, int(std::lround(kBackgroundHalfWidth * picture.height() / 1024.0)));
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
    const BandColour colours = bandColourOf(picture);
    for (int y = stepY / 2; y < picture.height(); y += stepY) {
        for (int x = stepX / 2; x < picture.width(); x += stepX) {
            double value = 0;
            addBandSignalRow(picture, colours, y, x, x + 1, &value);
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

namespace {

// How a lane is read across: offsets from its centre line, in picture columns.
struct Across {
    double from = 0;
    double to = 0;
};

// The mean of the field along the line across the lane through row y of its centre line (at
// right angles to the lane), over the offsets: one sample a column group.
double meanAcross(const LuminanceField& field, const Lane& lane, double y, Across across)
{
    const double width = across.to - across.from;
    const int count = std::max(1, int(std::lround(width / field.step())));
    const double centre = lane.centreAt(y) - 0.5;  // pixel centres on whole numbers
    const double slope = lane.slopeAt(y);
    const double norm = std::sqrt(1 + slope * slope);
    const double ux = 1 / norm, uy = -slope / norm;
    double sum = 0;
    for (int k = 0; k < count; ++k) {
        const double offset = across.from + (k + 0.5) * width / count;
        sum += field.sample(centre + offset * ux, y + offset * uy);
    }
    return sum / count;
}

// The lane's central 60 %: its edges carry the neighbouring gel and the lane's own uneven rims.
// For a lane on whole columns these are the columns clickStrip gives.
Across centralPart(const Lane& lane)
{
    const double margin = std::lround(0.2 * lane.width);
    return {-lane.width / 2 + margin, lane.width / 2 - margin};
}

// The gel beside the lane, on each side: the gap to the neighbouring lane where the other lanes
// are known, else a strip three tenths of the lane's width just outside its edges; a column
// or so kept clear of either lane's rim.
std::pair<Across, Across> besideLane(const Lane& lane, double y, const GelLanes* context)
{
    const double half = lane.width / 2;
    double leftGap = 0.3 * lane.width, rightGap = leftGap;
    if (context && context->pitch > 0) {
        leftGap = rightGap = std::max(2.0, context->pitch - std::max(context->usualWidth, lane.width));
        const double centre = lane.centreAt(y);
        for (const Lane& other : context->lanes) {
            const double apart = other.centreAt(y) - centre;
            if (std::abs(apart) < half)
                continue;  // the lane itself
            const double gap = std::abs(apart) - half - other.width / 2;
            (apart < 0 ? leftGap : rightGap) = std::min(apart < 0 ? leftGap : rightGap, std::max(2.0, gap));
        }
    }
    const auto strip = [&](double gap) {
        const double clear = std::clamp(0.1 * gap, 0.5, 3.0);
        return Across{half + clear, half + std::max(gap - clear, clear + 1)};
    };
    const Across left = strip(leftGap), right = strip(rightGap);
    return {Across{-left.to, -left.from}, right};
}

struct Reading {
    bool besideGround = true;  // take the gel beside the lane off
    bool wholeWidth = false;   // read the lane's whole width, not its central part
    std::vector<double>* beside = nullptr;  // where given: the gel beside the lane, row by row
    const LuminanceField* field = nullptr;   // where given: the picture as read already (not turned)
    bool laneGround = true;    // take the lane's own slow changes off (a band's amount keeps them)
    bool bothSides = false;    // the gel beside as the mean of both sides, not the lower one
};

// The lane's profile over rows [y0, y1) (clipped), bands upwards: the gel beside it and the
// lane's own slow changes taken off, smoothed; the noise measured before the slow changes are
// taken off and before smoothing, which would both hide it.
Profile measureLane(const GelPicture& picture, const Lane& lane, int y0, int y1, bool darkBands,
                    const GelLanes* context, Reading reading)
{
    Profile profile;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, picture.height());
    if (y1 <= y0 || lane.width <= 0 || lane.centre.empty())
        return profile;
    profile.top = y0;
    const Across inside = reading.wholeWidth ? Across{-lane.width / 2, lane.width / 2} : centralPart(lane);
    if (inside.to <= inside.from)
        return profile;

    // The columns the readings reach, over the rows.
    double reach = inside.to;
    const auto [farLeft, farRight] = besideLane(lane, 0.5 * (y0 + y1), context);
    if (reading.besideGround)
        reach = std::max({reach, -farLeft.from, farRight.to}) + 2;
    double lowest = lane.centreAt(y0), highest = lowest;
    for (const QPointF& point : lane.centre) {
        if (point.y() > y0 && point.y() < y1) {
            lowest = std::min(lowest, point.x());
            highest = std::max(highest, point.x());
        }
    }
    lowest = std::min(lowest, lane.centreAt(y1));
    highest = std::max(highest, lane.centreAt(y1));
    // A tilted lane's line across reaches rows above and below its centre's row.
    const int slack = int(std::ceil(reach * 0.3)) + 1;
    // The picture read once for the lane, unless the field given already holds what it needs.
    const int x0 = int(std::floor(lowest - reach)) - 1, x1 = int(std::ceil(highest + reach)) + 2;
    const LuminanceField* field = reading.field;
    std::optional<LuminanceField> own;
    if (!field || field->step() != LuminanceField::stepFor(picture) || field->left() > std::max(0, x0) ||
        field->right() < std::min(picture.width(), x1) || field->top() > std::max(0, y0 - slack) ||
        field->bottom() < std::min(picture.height(), y1 + slack)) {
        own.emplace(picture, x0, x1, y0 - slack, y1 + slack, LuminanceField::stepFor(picture), false);
        field = &*own;
    }
    // Bands upwards.
    const auto across = [&](double y, Across part) {
        const double mean = meanAcross(*field, lane, y, part);
        return darkBands ? 65535.0 - mean : mean;
    };

    const std::size_t rows = std::size_t(y1 - y0);
    profile.values.resize(rows);
    std::vector<double> left, right;
    if (reading.besideGround) {
        left.resize(rows);
        right.resize(rows);
    }
    for (std::size_t i = 0; i < rows; ++i) {
        const double y = y0 + double(i);
        profile.values[i] = across(y, inside);
        if (reading.besideGround) {
            const auto [leftPart, rightPart] = besideLane(lane, y, context);
            left[i] = across(y, leftPart);
            right[i] = across(y, rightPart);
        }
    }
    // A side beyond the picture's edge holds no gel.
    const double middleColumn = lane.centreAt(0.5 * (y0 + y1)) - 0.5;
    const bool leftInside = middleColumn + farLeft.from >= -0.5;
    const bool rightInside = middleColumn + farRight.to <= picture.width() - 0.5;
    if (reading.besideGround && (leftInside || rightInside)) {
        if (!leftInside)
            left = right;
        if (!rightInside)
            right = left;
        // The gel beside changes slowly but for its seams and glare; a few rows' mean steadies
        // the narrow gaps of a crowded gel, and the lower side is the one a bright neighbour's
        // glow has not reached.
        left = signal::runningMean(left, 2);
        right = signal::runningMean(right, 2);
        std::vector<double> ground(rows);
        for (std::size_t i = 0; i < rows; ++i)
            ground[i] = reading.bothSides ? 0.5 * (left[i] + right[i]) : std::min(left[i], right[i]);
        // Between crowded lanes the gap still carries the glow of the bands on either side; the
        // gel's own level lies under those bumps, no wider than a band.
        if (reading.beside)
            *reading.beside = ground;
        ground = signal::opening(ground, std::max(2, int(std::lround(0.006 * picture.height()))));
        for (std::size_t i = 0; i < rows; ++i)
            profile.values[i] -= ground[i];
        profile.noise = signal::medianAbsoluteDifference(profile.values);
        // The gel beside may glow brighter than the lane, where both neighbours hold bands at
        // the same rows: the lane does not dip there (its stretches between those rows would
        // stand as bands), it lies on the gel.
        for (double& value : profile.values)
            value = std::max(value, 0.0);
    } else {
        profile.noise = signal::medianAbsoluteDifference(profile.values);
    }
    if (reading.laneGround) {
        const std::vector<double> ground = signal::opening(profile.values, backgroundHalfWidth(picture));
        for (std::size_t i = 0; i < rows; ++i)
            profile.values[i] -= ground[i];
    }
    profile.values = smoothed(profile.values);
    return profile;
}

// The profile cut to rows [y0, y1).
Profile cut(const Profile& profile, int y0, int y1)
{
    Profile part;
    part.noise = profile.noise;
    part.top = std::max(y0, profile.top);
    const int end = std::min(y1, profile.top + int(profile.values.size()));
    if (end > part.top)
        part.values.assign(profile.values.begin() + (part.top - profile.top), profile.values.begin() + (end - profile.top));
    return part;
}

// The lane of the context that is this lane, if any.
std::optional<std::size_t> placeIn(const GelLanes* context, const Lane& lane, double y)
{
    if (!context)
        return std::nullopt;
    for (std::size_t i = 0; i < context->lanes.size(); ++i)
        if (std::abs(context->lanes[i].centreAt(y) - lane.centreAt(y)) < 0.25 * lane.width)
            return i;
    return std::nullopt;
}


// Where the gel ends about the lane, as rows of the profile: the gel beside the lane steps there
// to another level (the table, the imager's border) within a few rows and stays there, a tenth or
// more away from the level the gel beside keeps over the range (a gel darkening slowly towards its
// wells is no end). A bright band's glow beside the lane, or the glow of many bands,
// falls back to the gel's own level and is no end. Looked for about the range's ends (the user
// draws them at the wells and at the gel's end) and beyond; none where the gel goes on.
struct GelEnds {
    double top = -1e300;
    double bottom = 1e300;
};

GelEnds gelEnds(const std::vector<double>& beside, int top, int y0, int y1, int pictureHeight, double zero)
{
    GelEnds ends;
    const int count = int(beside.size());
    const int span = std::max(4, int(std::lround(0.02 * pictureHeight)));
    if (count < 4 * span || y1 <= y0)
        return ends;
    const int from = std::clamp(y0 - top, 0, count), to = std::clamp(y1 - top, from, count);
    if (to - from < 2 * span)
        return ends;
    // The gel's level above the picture's own darkest (a dim 16-bit scan fills a small part of
    // the scale, and a turned picture's scale starts at its brightest).
    const double level = signal::median(std::vector<double>(beside.begin() + from, beside.begin() + to)) - zero;
    const double least = 12 * signal::medianAbsoluteDifference(beside) + 1e-9;
    const auto medianOf = [&](int a, int b) {
        return signal::median(std::vector<double>(beside.begin() + std::max(0, a), beside.begin() + std::min(count, b)));
    };
    // Just beyond the end: a label or the imager's frame may follow a few rows of table.
    const int beyondSpan = std::max(3, span / 3);
    const auto endsAt = [&](int i, int towards) {
        const double beyond = (towards > 0 ? medianOf(i + 1, i + 1 + beyondSpan) : medianOf(i - beyondSpan, i)) - zero;
        const double within = (towards > 0 ? medianOf(i - span, i) : medianOf(i + 1, i + 1 + span)) - zero;
        const double sharp = beside[std::size_t(std::min(count - 1, i + 2))] - beside[std::size_t(std::max(0, i - 2))];
        return std::abs(beyond - level) >= std::max(least, 0.1 * std::abs(level)) && std::abs(beyond - within) >= least &&
               std::abs(within - level) < std::abs(beyond - level) && std::abs(sharp) >= 0.5 * std::abs(beyond - within);
    };
    const int near = span;
    for (int i = std::max(span, to - near); i + span <= count; ++i) {
        if (endsAt(i, 1)) {
            ends.bottom = top + i;
            break;
        }
    }
    for (int i = std::min(count - span - 1, from + near); i >= span; --i) {
        if (endsAt(i, -1)) {
            ends.top = top + i;
            break;
        }
    }
    return ends;
}

// The share of the lane's pixels on row y that lie far off the picture's band colour line: a
// printed label or a coloured mark in a colour of its own, never the gel or its bands, which lie
// on the line from the ground's colour to the bands' (grey for a grey picture, the ground's tint
// to the bands' in a colour photograph).
double colouredShare(const GelPicture& picture, const Lane& lane, double y, const BandColour& colours)
{
    const QImage& image = picture.image();
    if (image.format() != QImage::Format_RGB888)
        return 0;
    const int row = std::clamp(int(std::lround(y)), 0, picture.height() - 1);
    const Strip strip = lane.stripAt(y);
    const int x0 = std::clamp(strip.x0, 0, picture.width()), x1 = std::clamp(strip.x1, x0, picture.width());
    if (x1 <= x0)
        return 0;
    // As far off the line as a pixel whose saturation times value is a quarter.
    constexpr double kOwnColour = 0.2;
    int coloured = 0;
    const uchar* line = image.constScanLine(row);
    for (int x = x0; x < x1; ++x) {
        const double colour[3] = {line[3 * x] / 255.0, line[3 * x + 1] / 255.0, line[3 * x + 2] / 255.0};
        coloured += colours.apart(colour) > kOwnColour;
    }
    return double(coloured) / (x1 - x0);
}

// Whether the band at the peak spans most of its lane's width, as a band does: across the
// lane's middle 80 % in four parts, it rises above the gel just above and below it in three parts
// at least, each by a third of its rise in the part where it rises most. A speck of dust, a bubble
// or a stroke of a label rises in one part or two. The rows either side are where the profile has
// fallen by three quarters of the peak's rise (or turns up again, at a neighbouring band).
bool spansLane(const GelPicture& picture, const Lane& lane, const Profile& profile, const Peak& peak, bool darkBands,
               const LuminanceField* field)
{
    const int count = int(profile.values.size());
    const int at = std::clamp(int(std::lround(peak.centre)) - profile.top, 0, count - 1);
    const double floor = peak.height - 0.75 * peak.prominence;
    // Walked down from the peak; the grain on a broad or clipped band's top does not stop it,
    // a rise towards a neighbouring band (a quarter of this one's) does.
    const auto flankRow = [&](int towards) {
        int i = at, lowestAt = at;
        while (i + towards >= 0 && i + towards < count && profile.values[std::size_t(i)] > floor &&
               profile.values[std::size_t(i + towards)] <= profile.values[std::size_t(lowestAt)] + 0.25 * peak.prominence) {
            i += towards;
            if (profile.values[std::size_t(i)] < profile.values[std::size_t(lowestAt)])
                lowestAt = i;
        }
        return profile.top + lowestAt;
    };
    const int above = std::min(flankRow(-1), int(std::floor(peak.centre)) - 1);
    const int below = std::max(flankRow(1), int(std::ceil(peak.centre)) + 1);
    const double half = 0.4 * lane.width;
    // Its own reading of the rows about the band where the lane's field does not hold them.
    std::optional<LuminanceField> own;
    const double reach = half + 2;
    const double x0 = std::min(lane.centreAt(above), lane.centreAt(below)) - reach,
                 x1 = std::max(lane.centreAt(above), lane.centreAt(below)) + reach;
    const int slack = int(std::ceil(reach * std::abs(lane.slopeAt(peak.centre)))) + 3;
    if (!field || field->step() != LuminanceField::stepFor(picture) || field->left() > std::max(0, int(x0)) ||
        field->right() < std::min(picture.width(), int(x1) + 1) || field->top() > std::max(0, above - slack) ||
        field->bottom() < std::min(picture.height(), below + slack + 1)) {
        own.emplace(picture, int(std::floor(x0)) - 1, int(std::ceil(x1)) + 2, above - slack, below + slack + 1,
                    LuminanceField::stepFor(picture), false);
        field = &*own;
    }
    // The band may smile across the lane by a row or two, short of its flanks.
    const double smile = std::clamp(std::min(peak.centre - above, below - peak.centre) - 1, 0.0, 2.0);
    std::array<double, 4> rises{};
    for (int part = 0; part < 4; ++part) {
        const Across across{-half + part * half / 2, -half + (part + 1) * half / 2};
        const auto value = [&](double y) {
            const double mean = meanAcross(*field, lane, y, across);
            return darkBands ? 65535.0 - mean : mean;
        };
        double top = value(peak.centre);
        for (double dy = 1; dy <= smile; ++dy)
            top = std::max({top, value(peak.centre - dy), value(peak.centre + dy)});
        rises[std::size_t(part)] = top - std::max(value(above), value(below));
    }
    const double most = *std::max_element(rises.begin(), rises.end());
    if (most <= 0)
        return false;
    return std::count_if(rises.begin(), rises.end(), [&](double rise) { return rise >= most / 3; }) >= 3;
}

}  // namespace

Profile laneProfile(const GelPicture& picture, Strip strip, int y0, int y1, bool darkBands)
{
    return measureLane(picture, straightLane(strip.x0, strip.x1), y0, y1, darkBands, nullptr, {false, true});
}

Profile laneProfile(const GelPicture& picture, const Lane& lane, int y0, int y1, bool darkBands, const GelLanes* context)
{
    const int margin = 2 * backgroundHalfWidth(picture);
    return cut(measureLane(picture, lane, y0 - margin, y1 + margin, darkBands, context, {}), y0, y1);
}

Profile amountProfile(const GelPicture& picture, const Lane& lane, int y0, int y1, bool darkBands,
                      const GelLanes* context)
{
    Reading reading;
    reading.wholeWidth = true;
    reading.laneGround = false;
    reading.bothSides = true;
    const int margin = bandReadingMargin(picture);
    Profile profile = cut(measureLane(picture, lane, y0 - margin, y1 + margin, darkBands, context, reading), y0, y1);
    // The mean across the lane's width, as the sum over its columns.
    for (double& value : profile.values)
        value *= lane.width;
    profile.noise *= lane.width;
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
    if (lane) {
        const Lane straight = straightLane(lane->x0, lane->x1);
        return snapToBand(picture, pictureX, pictureY, window, &straight);
    }
    return snapToBand(picture, pictureX, pictureY, window, nullptr);
}

std::optional<double> snapToBand(const GelPicture& picture, double pictureX, double pictureY, double window,
                                 const Lane* lane, const GelLanes* context)
{
    const bool darkBands = context ? context->darkBands : bandsAreDark(picture);
    if (!lane) {
        const Strip strip = clickStrip(picture, pictureX);
        return snapCentre(laneProfile(picture, strip, 0, picture.height(), darkBands), pictureY, window);
    }
    // The row where the line across the lane through the click meets the lane's centre line.
    const double row = pictureY + lane->slopeAt(pictureY) * (pictureX + 0.5 - lane->centreAt(pictureY));
    // Only the rows about the click are read: the window and, either side, as far as the lane's
    // own ground reaches into it (the rolling minimum and maximum, the gel beside's smoothing), so
    // that the profile within the window is the lane's whole profile there.
    const int reach = 2 * backgroundHalfWidth(picture) + 2 * std::max(2, int(std::lround(0.006 * picture.height()))) + 8;
    const int from = int(std::floor(row - window)) - reach, to = int(std::ceil(row + window)) + 1 + reach;
    const Profile profile = measureLane(picture, *lane, from, to, darkBands, context, {});
    return snapCentre(profile, row, window);
}

int bandReadingMargin(const GelPicture& picture) { return 2 * backgroundHalfWidth(picture); }

std::vector<Peak> detectBands(const GelPicture& picture, Strip lane, int y0, int y1)
{
    return detectBands(picture, straightLane(lane.x0, lane.x1), y0, y1);
}

std::vector<Peak> detectBands(const GelPicture& picture, const Lane& lane, int y0, int y1, const GelLanes* context)
{
    return detectBands(picture, lane, y0, y1, context, nullptr);
}

std::vector<Peak> detectBands(const GelPicture& picture, const Lane& lane, int y0, int y1, const GelLanes* context,
                              const LuminanceField* field, bool specks, std::vector<bool>* spanning)
{
    const bool darkBands = context ? context->darkBands : bandsAreDark(picture);
    const int margin = 2 * backgroundHalfWidth(picture);
    std::vector<double> beside;
    const Profile profile =
        measureLane(picture, lane, y0 - margin, y1 + margin, darkBands, context, {true, false, &beside, field});
    double from = y0, to = y1;
    // Nothing past the gel's end, nor on its rim.
    const double rim = 1 + 0.012 * picture.height();
    // The turned scale's zero: what the picture shows as black (bands light) or white (dark).
    const bool deepGrey = picture.image().format() == QImage::Format_Grayscale16;
    const double zero = !deepGrey ? 0.0 : darkBands ? 65535.0 - picture.displayWhite() : double(picture.displayBlack());
    const GelEnds ends = gelEnds(beside, profile.top, y0, y1, picture.height(), zero);
    from = std::max(from, ends.top + rim);
    to = std::min(to, ends.bottom - rim);
    if (const std::optional<std::size_t> place = placeIn(context, lane, 0.5 * (y0 + y1));
        place && *place < context->wellsEnd.size())
        from = std::max(from, context->wellsEnd[*place]);
    // Where the gel shows its wells, the start line is drawn at them: the wells' rim lies just
    // below it.
    if (context && !context->wellsEnd.empty())
        from = std::max(from, y0 + 1 + 0.03 * picture.height());
    std::vector<Peak> peaks;
    const QImage::Format format = picture.image().format();
    const bool colour = format != QImage::Format_Grayscale8 && format != QImage::Format_Grayscale16;
    std::optional<BandColour> colours;
    for (const Peak& peak : findPeaks(profile)) {
        if (peak.centre < from || peak.centre >= to)
            continue;
        if (colour && !colours)
            colours = bandColourOf(picture);
        if (colour && colouredShare(picture, lane, peak.centre, *colours) >= 0.2)
            continue;
        peaks.push_back(peak);
    }
    // Standing out of the noise is not enough to be a band: a shoulder on a band's flank and
    // the bumps of a smear of unresolved fragments do so too. What tells them from bands is
    // their size beside the bands around them: a shoulder or a smear's bump rises by a few
    // hundredths of the tallest band near it, a faint band beside a bright one by a good share
    // of it (on the ladder gel of the tests: 0.13 and more against 0.06 at most; on a turned or
    // reduced copy of the PCR gel a ladder band between two others 0.084). So a band must rise
    // above its flanks by at least 0.075 of the tallest peak within two thirds of the
    // lane's width either side (61 rows on the ladder gel's lanes 96 columns wide): bands are as
    // wide as their lane, and a picture that shows the lanes narrower shows the bands as much
    // closer together. Peaks outside [y0, y1) are left out of this, so that bright wells do not
    // hide the bands below.
    constexpr double kShareOfTallest = 0.075;
    const double reach = std::max(6.0, std::round(0.64 * lane.width));
    // Far from any band, the grain of the gel alone makes bumps that stand out of its noise now
    // and then: a band rises by a hundredth of the lane's tallest band at least.
    constexpr double kShareOfLane = 0.01;
    const double faintest = context ? context->faintestBand : 0;
    double tallestInLane = 0;
    for (const Peak& peak : peaks)
        tallestInLane = std::max(tallestInLane, peak.height);
    std::vector<Peak> bands;
    if (spanning)
        spanning->clear();
    for (const Peak& peak : peaks) {
        double tallest = 0;
        for (const Peak& other : peaks) {
            if (std::abs(other.centre - peak.centre) <= reach)
                tallest = std::max(tallest, other.height);
        }
        if (peak.prominence < kShareOfTallest * tallest || peak.prominence < kShareOfLane * tallestInLane ||
            peak.prominence < faintest)
            continue;
        const bool spans = (specks && !spanning) || spansLane(picture, lane, profile, peak, darkBands, field);
        if (!specks && !spans)
            continue;
        bands.push_back(peak);
        if (spanning)
            spanning->push_back(spans);
    }
    return bands;
}

}  // namespace analysis
