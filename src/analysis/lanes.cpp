// The gel and its lanes, found from the picture between the range lines.
#include "analysis/lanes.h"

#include "analysis/lumafield.h"
#include "analysis/signal.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace analysis {

namespace {

// The working picture lanes are looked for in: the luminance over the range in column groups
// (at most 1600 across) and bands of rows (at most about 400 down), bands upwards.
struct Grid {
    int columns = 0, rows = 0;
    int step = 1;     // picture columns a grid column
    int rowStep = 1;  // picture rows a grid row
    int top = 0;      // the picture row of grid row 0
    std::vector<double> values;
    double& at(int column, int row) { return values[std::size_t(row) * std::size_t(columns) + std::size_t(column)]; }
    double at(int column, int row) const { return values[std::size_t(row) * std::size_t(columns) + std::size_t(column)]; }
    double pictureRow(double row) const { return top + (row + 0.5) * rowStep - 0.5; }
};

Grid gridOf(const LuminanceField& field, int y0, int y1)
{
    Grid grid;
    grid.step = field.step();
    grid.columns = field.groups();
    grid.rowStep = std::max(1, (y1 - y0) / 400);
    grid.rows = (y1 - y0) / grid.rowStep;
    grid.top = y0;
    grid.values.assign(std::size_t(grid.columns) * std::size_t(grid.rows), 0.0);
    for (int r = 0; r < grid.rows; ++r) {
        for (int k = 0; k < grid.rowStep; ++k) {
            const float* row = field.row(y0 + r * grid.rowStep + k);
            for (int c = 0; c < grid.columns; ++c)
                grid.at(c, r) += row[c];
        }
        for (int c = 0; c < grid.columns; ++c)
            grid.at(c, r) /= grid.rowStep;
    }
    return grid;
}

// Whether the bands are darker than the gel. Bands are narrow down the picture and stand out on
// one side of their surroundings only; the gel's slab, the table and the lanes' own levels are
// wide, so each value is held against the mean of the rows about it, and the side where the
// differences reach further is the bands' side.
bool darkBandsIn(const Grid& grid)
{
    const int half = std::max(2, grid.rows / 40);
    std::vector<double> differences;
    const int stride = std::max(1, grid.columns / 400);
    for (int c = 0; c < grid.columns; c += stride) {
        std::vector<double> column(std::size_t(grid.rows));
        for (int r = 0; r < grid.rows; ++r)
            column[std::size_t(r)] = grid.at(c, r);
        const std::vector<double> around = signal::runningMean(column, half);
        for (int r = 0; r < grid.rows; ++r)
            differences.push_back(column[std::size_t(r)] - around[std::size_t(r)]);
    }
    const double middle = signal::median(differences);
    return middle - signal::percentile(differences, 0.005) > signal::percentile(differences, 0.995) - middle;
}

// The bands alone: each column less its ground under peaks (an opening down the column), so
// that the slab, the table and their edges and glow, all wide or running down the gel, are gone.
void keepBandsOnly(Grid& grid, bool darkBands)
{
    const int half = std::max(2, grid.rows / 16);
    std::vector<double> column(std::size_t(grid.rows));
    for (int c = 0; c < grid.columns; ++c) {
        for (int r = 0; r < grid.rows; ++r)
            column[std::size_t(r)] = darkBands ? -grid.at(c, r) : grid.at(c, r);
        const std::vector<double> ground = signal::opening(column, half);
        for (int r = 0; r < grid.rows; ++r)
            grid.at(c, r) = column[std::size_t(r)] - ground[std::size_t(r)];
    }
}

// The mean of the bands down the gel along lines `slope` grid columns a grid row off the
// vertical, about the middle row; a column index is where the line crosses the middle row.
std::vector<double> columnProfile(const Grid& grid, double slope, int rowFrom = 0, int rowTo = -1)
{
    if (rowTo < 0)
        rowTo = grid.rows;
    std::vector<double> sums(std::size_t(grid.columns), 0.0);
    std::vector<int> counts(std::size_t(grid.columns), 0);
    const double middle = 0.5 * (grid.rows - 1);
    for (int r = rowFrom; r < rowTo; ++r) {
        const int shift = int(std::lround(slope * (r - middle)));
        const int from = std::max(0, -shift), to = std::min(grid.columns, grid.columns - shift);
        for (int c = from; c < to; ++c) {
            sums[std::size_t(c)] += grid.at(c + shift, r);
            ++counts[std::size_t(c)];
        }
    }
    for (std::size_t c = 0; c < sums.size(); ++c)
        sums[c] = counts[c] ? sums[c] / counts[c] : 0;
    return sums;
}

// How sharply the lanes stand out of a column profile: its squared changes over two columns.
double sharpness(const std::vector<double>& profile)
{
    double sum = 0;
    for (std::size_t c = 2; c < profile.size(); ++c)
        sum += (profile[c] - profile[c - 2]) * (profile[c] - profile[c - 2]);
    return sum;
}

// The lanes' common slant, in grid columns a grid row: the one that gives the sharpest lanes,
// up to 10 degrees either way.
double commonSlope(const Grid& grid)
{
    const double perDegree = std::tan(M_PI / 180) * grid.rowStep / grid.step;
    const auto score = [&](double degrees) { return sharpness(columnProfile(grid, degrees * perDegree)); };
    double best = 0, bestScore = score(0);
    for (double degrees = -10; degrees <= 10; degrees += 1) {
        const double value = score(degrees);
        if (value > bestScore * 1.0001) {
            best = degrees;
            bestScore = value;
        }
    }
    const double coarse = best;
    for (double degrees = coarse - 0.75; degrees <= coarse + 0.76; degrees += 0.25) {
        const double value = score(degrees);
        if (value > bestScore) {
            best = degrees;
            bestScore = value;
        }
    }
    return best * perDegree;
}

// The spacings the comb may have, in grid columns: the strong repeats of the lanes' edges across
// the gel, shortest first, from the autocorrelation of the profile's slope (a rising edge meets the next lane's
// rising edge one pitch on, its own falling edge one lane width on, with the opposite sign; the
// square root lets faint lanes count beside bright ones); 0 when the lanes do not repeat.
std::vector<double> combPitches(const std::vector<double>& profile)
{
    const int count = int(profile.size());
    std::vector<double> lifted(profile.size(), 0.0);
    for (int c = 1; c + 1 < count; ++c) {
        const double slope = profile[std::size_t(c + 1)] - profile[std::size_t(c - 1)];
        lifted[std::size_t(c)] = std::copysign(std::sqrt(std::abs(slope)), slope);
    }
    const double mean = 0;
    const int shortest = std::max(3, count / 60), longest = count / 2;
    if (longest <= shortest + 2)
        return {};
    std::vector<double> correlation(std::size_t(longest + 2), 0.0);
    for (int lag = shortest - 1; lag <= longest + 1; ++lag) {
        double sum = 0;
        for (int c = 0; c + lag < count; ++c)
            sum += (lifted[std::size_t(c)] - mean) * (lifted[std::size_t(c + lag)] - mean);
        correlation[std::size_t(lag)] = sum / (count - lag);
    }
    std::vector<int> peaks;
    double highest = 0;
    for (int lag = shortest; lag <= longest; ++lag) {
        const double value = correlation[std::size_t(lag)];
        if (value > 0 && value >= correlation[std::size_t(lag - 1)] && value > correlation[std::size_t(lag + 1)]) {
            peaks.push_back(lag);
            highest = std::max(highest, value);
        }
    }
    std::vector<double> pitches;
    for (const int lag : peaks) {
        if (correlation[std::size_t(lag)] >= 0.35 * highest) {
            const double before = correlation[std::size_t(lag - 1)], at = correlation[std::size_t(lag)],
                         after = correlation[std::size_t(lag + 1)];
            const double curvature = before - 2 * at + after;
            pitches.push_back(curvature < 0 ? lag + 0.5 * (before - after) / curvature : lag);
        }
    }
    return pitches;
}

double valueAt(const std::vector<double>& profile, double x)
{
    const int count = int(profile.size());
    if (count == 0)
        return 0;
    x = std::clamp(x, 0.0, double(count - 1));
    const int i = std::min(int(x), count - 2 < 0 ? 0 : count - 2);
    const double f = x - i;
    return i + 1 < count ? profile[std::size_t(i)] * (1 - f) + profile[std::size_t(i + 1)] * f : profile[std::size_t(i)];
}

// The slope of a column profile: the change over the two columns about each.
std::vector<double> slopeOf(const std::vector<double>& profile)
{
    std::vector<double> slope(profile.size(), 0.0);
    for (std::size_t c = 1; c + 1 < profile.size(); ++c)
        slope[c] = 0.5 * (profile[c + 1] - profile[c - 1]);
    return slope;
}

// A lane across a column profile: where it rises and where it falls back, the steepest places of
// its two edges, which neither an uneven lane (a bright band at one side) nor a bright neighbour
// pulls as its brightest column or a level between its top and the gel would be.
struct Span {
    double middle = 0;
    double width = 0;
    double strength = 0;  // the smaller of its two edges' slopes
};

// The lane whose rising edge lies within [riseFrom, riseTo] and falling edge within
// [fallFrom, fallTo] (grid columns), from the steepest of each; none when either edge does not
// stand out of `noise`.
std::optional<Span> laneBetween(const std::vector<double>& profile, const std::vector<double>& slope, double riseFrom,
                                double riseTo, double fallFrom, double fallTo, double noise)
{
    // How far from its steepest place an edge's foot and shoulder are looked for, as a share of
    // the lane's width.
    constexpr double reachShare = 0.35;
    const int count = int(slope.size());
    const int r0 = std::max(1, int(std::ceil(riseFrom))), r1 = std::min(count - 2, int(std::floor(riseTo)));
    const int f0 = std::max(1, int(std::ceil(fallFrom))), f1 = std::min(count - 2, int(std::floor(fallTo)));
    if (r1 < r0 || f1 < f0)
        return std::nullopt;
    int rise = r0, fall = f1;
    for (int c = r0; c <= r1; ++c)
        if (slope[std::size_t(c)] > slope[std::size_t(rise)])
            rise = c;
    for (int c = f0; c <= f1; ++c)
        if (slope[std::size_t(c)] < slope[std::size_t(fall)])
            fall = c;
    const double strength = std::min(slope[std::size_t(rise)], -slope[std::size_t(fall)]);
    if (fall <= rise || strength <= noise)
        return std::nullopt;
    // Each edge where the profile crosses a third of the way from the gel at its foot to the lane
    // at its shoulder, within a few columns of its steepest place: the soft glow of a lane's bands
    // then counts to the lane as far as it does on the other side, and the lane takes in the
    // glow's inner part as the eye does.
    const int reach = std::max(2, int(std::lround(reachShare * (fall - rise))));
    const auto crossing = [&](int at, int towardsLane) {
        double foot = profile[std::size_t(at)], shoulder = foot;
        for (int k = 1; k <= reach; ++k) {
            foot = std::min(foot, profile[std::size_t(std::clamp(at - towardsLane * k, 0, count - 1))]);
            shoulder = std::max(shoulder, profile[std::size_t(std::clamp(at + towardsLane * k, 0, count - 1))]);
        }
        const double half = foot + (shoulder - foot) / 3;
        // From the steepest place towards the foot until below half, then linear between.
        int c = at;
        while (c - towardsLane >= 0 && c - towardsLane < count && profile[std::size_t(c)] > half &&
               std::abs(c - at) < reach)
            c -= towardsLane;
        while (c + towardsLane >= 0 && c + towardsLane < count && profile[std::size_t(c + towardsLane)] <= half &&
               std::abs(c - at) < reach)
            c += towardsLane;
        const double low = profile[std::size_t(c)];
        const double high = profile[std::size_t(std::clamp(c + towardsLane, 0, count - 1))];
        const double share = high > low ? std::clamp((half - low) / (high - low), 0.0, 1.0) : 0.5;
        return c + towardsLane * share;
    };
    const double left = crossing(rise, 1), right = crossing(fall, -1);
    if (right <= left)
        return std::nullopt;
    // Columns are counted from the pixel edges: a lane over columns [a, b) rises between a - 1 and a.
    return Span{0.5 * (left + right), right - left, strength};
}

// A comb position, in grid columns at the middle row, and whether a lane stands there.
struct Slot {
    double position = 0;
    bool lane = false;
    double width = 0;     // where a lane stands: its own width
    double strength = 0;  // where a lane stands: the slope of its fainter edge
};

// The lane about comb position x, its edges looked for a quarter pitch either side of where a
// lane of the usual width would have them.
std::optional<Span> laneAbout(const std::vector<double>& profile, const std::vector<double>& slope, double x,
                              double width, double pitch, double noise)
{
    const double reach = pitch / 4;
    return laneBetween(profile, slope, std::max(x - width / 2 - reach, x - pitch / 2), std::min(x - width / 2 + reach, x - 1),
                       std::max(x + width / 2 - reach, x + 1), std::min(x + width / 2 + reach, x + pitch / 2), noise);
}

// The comb across the gel. Lanes are told by their edges: a rise followed within a pitch by a
// fall. The strongest such pairs that do not overlap set the comb's place and the usual lane
// width; then each position of the comb takes the lane whose edges lie about it, or stays empty
// on the grid (so that a neighbour's flank is never taken for a lane). The comb is regular but
// its measured pitch a little off: the lanes found on it give its start and spacing anew.
std::vector<Slot> combPositions(const std::vector<double>& profile, double pitch, double& usualWidth)
{
    const int count = int(profile.size());
    const std::vector<double> slope = slopeOf(profile);
    const double noise = 3 * signal::medianAbsoluteDifference(slope) + 1e-9;
    // Every rise with its strongest fall within a pitch.
    std::vector<Span> pairs;
    for (int r = 1; r + 1 < count; ++r) {
        if (slope[std::size_t(r)] <= noise || slope[std::size_t(r)] < slope[std::size_t(r - 1)] ||
            slope[std::size_t(r)] <= slope[std::size_t(r + 1)])
            continue;
        if (const std::optional<Span> span = laneBetween(profile, slope, r, r, r + 0.2 * pitch, r + pitch, noise))
            pairs.push_back(*span);
    }
    std::sort(pairs.begin(), pairs.end(), [](const Span& a, const Span& b) { return a.strength > b.strength; });
    std::vector<Span> lanes;
    for (const Span& pair : pairs) {
        const bool apart = std::all_of(lanes.begin(), lanes.end(), [&](const Span& lane) {
            return std::abs(lane.middle - pair.middle) >= std::max(0.6 * pitch, 0.5 * (lane.width + pair.width));
        });
        if (apart)
            lanes.push_back(pair);
    }
    usualWidth = 0;
    if (lanes.empty())
        return {};
    // The lanes that stand out: a share of the anchor's, on the comb of the anchor. The anchor is
    // the lane the most lanes of its width stand on the comb with, the strongest of those: a
    // printed mark or a plot beside the gel may stand out more than any lane, but no comb of lanes
    // goes through it.
    const auto support = [&](const Span& lane) {
        int count = 0;
        for (const Span& other : lanes) {
            const double off = std::remainder(other.middle - lane.middle, pitch);
            count += std::abs(off) <= 0.2 * pitch && other.width >= 0.7 * lane.width && other.width <= lane.width / 0.7 &&
                     other.strength >= 0.1 * lane.strength;
        }
        return count;
    };
    std::size_t anchorAt = 0;
    int bestSupport = -1;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        // Sorted strongest first: the first of the best supported.
        const int value = support(lanes[i]);
        if (value > bestSupport) {
            bestSupport = value;
            anchorAt = i;
        }
    }
    // The anchor's strength is a usual lane's of its comb: the middle one of those supporting it.
    Span anchor = lanes[anchorAt];
    {
        std::vector<double> strengths;
        for (const Span& other : lanes) {
            const double off = std::remainder(other.middle - anchor.middle, pitch);
            if (std::abs(off) <= 0.2 * pitch && other.width >= 0.7 * anchor.width && other.width <= anchor.width / 0.7 &&
                other.strength >= 0.1 * anchor.strength)
                strengths.push_back(other.strength);
        }
        if (!strengths.empty())
            anchor.strength = std::min(anchor.strength, signal::median(strengths));
    }
    const double faintest = std::max(noise, 0.04 * anchor.strength);
    std::vector<double> widths;
    for (const Span& lane : lanes) {
        const double off = std::remainder(lane.middle - anchor.middle, pitch);
        if (std::abs(off) <= 0.2 * pitch && lane.strength >= 0.25 * anchor.strength)
            widths.push_back(lane.width);
    }
    usualWidth = std::clamp(signal::median(widths), 0.2 * pitch, 0.95 * pitch);

    // The comb through the lanes that stand out: each on the nearest place of the comb about the
    // strongest, the comb's spacing and place fitted to them, and again.
    double origin = anchor.middle, spacing = pitch;
    for (int pass = 0; pass < 3; ++pass) {
        double n = 0, sk = 0, sx = 0, skk = 0, skx = 0;
        for (const Span& lane : lanes) {
            if (lane.strength < 0.25 * anchor.strength)
                continue;
            const double k = std::round((lane.middle - origin) / spacing);
            if (std::abs(lane.middle - origin - k * spacing) > 0.4 * spacing)
                continue;
            const double weight = std::sqrt(lane.strength);
            n += weight;
            sk += weight * k;
            sx += weight * lane.middle;
            skk += weight * k * k;
            skx += weight * k * lane.middle;
        }
        if (n <= 0 || n * skk - sk * sk <= 1e-9 * n * n)
            break;
        const double fitted = (n * skx - sk * sx) / (n * skk - sk * sk);
        if (std::abs(fitted - pitch) > 0.3 * pitch)
            break;
        spacing = fitted;
        origin = (sx - spacing * sk) / n;
    }
    // Every place of the comb across the picture: the lane standing out there, else a fainter lane
    // whose edges lie about it, else an empty place.
    double first = origin - spacing * std::floor((origin + spacing / 3) / spacing);
    std::vector<Slot> places;
    for (double x = first; x < count; x += spacing) {
        std::optional<Span> best;
        for (const Span& lane : lanes)
            if (lane.strength >= faintest && std::abs(lane.middle - x) <= 0.3 * spacing &&
                (!best || lane.strength > best->strength))
                best = lane;
        if (!best) {
            const std::optional<Span> span = laneAbout(profile, slope, x, usualWidth, spacing, noise);
            if (span && span->strength >= faintest && std::abs(span->middle - x) <= 0.3 * spacing)
                best = span;
        }
        places.push_back(best ? Slot{best->middle, true, best->width, best->strength} : Slot{x, false, 0, 0});
    }
    return places;
}


// A lane's drift from the common slant down the gel: in bands of rows, the middle between the
// lane's edges there; a line (a curve of the second order where the lane
// shows in enough bands of rows) through those places, weighed by how much lane each holds.
struct Drift {
    double a = 0, b = 0, c = 0;  // offset in grid columns at grid row r: a + b t + c t^2, t = (r - middle) / rows
    double at(double t) const { return a + b * t + c * t * t; }
};

Drift driftOf(const Grid& grid, double slope, double position, double width, double pitch)
{
    const int pieces = std::clamp(grid.rows / 24, 3, 8);
    std::vector<double> ts, offsets, weights;
    const double middle = 0.5 * (grid.rows - 1);
    for (int piece = 0; piece < pieces; ++piece) {
        const int from = piece * grid.rows / pieces, to = (piece + 1) * grid.rows / pieces;
        const std::vector<double> profile = columnProfile(grid, slope, from, to);
        const std::vector<double> edges = slopeOf(profile);
        const double noise = 3 * signal::medianAbsoluteDifference(edges) + 1e-9;
        const std::optional<Span> span = laneAbout(profile, edges, position, width, pitch, noise);
        if (!span)
            continue;
        ts.push_back((0.5 * (from + to - 1) - middle) / grid.rows);
        offsets.push_back(span->middle - position);
        weights.push_back(span->strength);
    }
    if (ts.size() < 2)
        return {};
    // Weighted least squares of the given order; nothing where the places do not fix it.
    const auto fit = [&](int order) -> std::optional<Drift> {
        double m[3][4] = {};
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const double basis[3] = {1, ts[i], ts[i] * ts[i]};
            for (int j = 0; j <= order; ++j) {
                for (int k = 0; k <= order; ++k)
                    m[j][k] += weights[i] * basis[j] * basis[k];
                m[j][3] += weights[i] * basis[j] * offsets[i];
            }
        }
        const int n = order + 1;
        for (int j = 0; j < n; ++j) {
            int pivot = j;
            for (int k = j + 1; k < n; ++k)
                if (std::abs(m[k][j]) > std::abs(m[pivot][j]))
                    pivot = k;
            std::swap(m[j], m[pivot]);
            if (std::abs(m[j][j]) < 1e-12)
                return std::nullopt;
            for (int k = 0; k < n; ++k) {
                if (k == j)
                    continue;
                const double factor = m[k][j] / m[j][j];
                for (int l = j; l < 4; ++l)
                    m[k][l] -= factor * m[j][l];
            }
        }
        Drift result;
        result.a = m[0][3] / m[0][0];
        result.b = m[1][3] / m[1][1];
        if (order == 2)
            result.c = m[2][3] / m[2][2];
        return result;
    };
    const auto squaresOff = [&](const Drift& curve) {
        double sum = 0;
        for (std::size_t i = 0; i < ts.size(); ++i)
            sum += weights[i] * std::pow(offsets[i] - curve.at(ts[i]), 2);
        return sum;
    };
    // A lane runs straight on its own slant, which may differ from the comb's (lanes that fan
    // out); it bends only where the places show it clearly: the curve leaves less than half of
    // what the line leaves, and the line misses them by more than a band's edge scatters (a
    // column). The end pieces' scatter would otherwise bend a straight lane at its ends.
    const std::optional<Drift> line = fit(1);
    if (!line)
        return {};
    Drift drift = *line;
    if (ts.size() >= 5) {
        double total = 0;
        for (const double w : weights)
            total += w;
        const double lineSquares = squaresOff(*line);
        const std::optional<Drift> curve = fit(2);
        if (curve && std::sqrt(lineSquares / total) > 1 && squaresOff(*curve) < 0.5 * lineSquares)
            drift = *curve;
    }
    // A lane drifts little from the comb's slant, and its places down the gel agree with the
    // curve through them: more is another lane taken for it in some bands of rows.
    const double most = pitch / 4;
    if (std::abs(drift.at(-0.5)) > most || std::abs(drift.at(0.5)) > most || std::abs(drift.at(0)) > most)
        return {};
    // The curve must explain the places clearly better than the lane's straight line on the comb's
    // slant does: band edges scatter a lane's places by a column or two from piece to piece.
    double squares = 0, straight = 0, total = 0, mean = 0;
    for (std::size_t i = 0; i < ts.size(); ++i) {
        squares += weights[i] * std::pow(offsets[i] - drift.at(ts[i]), 2);
        mean += weights[i] * offsets[i];
        total += weights[i];
    }
    mean /= total;
    for (std::size_t i = 0; i < ts.size(); ++i)
        straight += weights[i] * std::pow(offsets[i] - mean, 2);
    const double scatter = std::sqrt(squares / total), straightScatter = std::sqrt(straight / total);
    if (scatter > std::max(1.0, pitch / 12) || straightScatter < std::max(1.0, 2 * scatter))
        return {};
    return drift;
}

// The wells: a row of peaks near the top of the range across the lanes, empty lanes included:
// the lanes' topmost bands in the upper part of the range that lie on one line across the gel,
// over a quarter of the comb (three lanes at least), are the wells' row. Returns, per lane, the row the wells' rim
// ends at, or nothing when no wells were seen.
std::vector<double> wellsEndOf(const std::vector<std::vector<Peak>>& bands, const std::vector<double>& positions,
                               const std::vector<bool>& isLane, double pitch, double tilt, int y0, int y1,
                               int pictureHeight)
{
    const std::size_t count = bands.size();
    std::vector<std::optional<double>> tops(count);
    const double upper = y0 + 0.3 * (y1 - y0);
    for (std::size_t i = 0; i < count; ++i)
        if (!bands[i].empty() && bands[i].front().centre < upper)
            tops[i] = bands[i].front().centre;
    // The wells lie on a line across the lanes, at right angles to them or a few degrees off:
    // the line through two lanes' tops that the most other tops lie on, each within a few rows.
    const double near = std::max(3.0, std::min(0.15 * pitch, 2 + 0.012 * pictureHeight));
    constexpr double kMostTurn = 0.07;  // the wells' row off the lanes' right angle: 4 degrees
    std::vector<std::size_t> best;
    for (std::size_t a = 0; a < count; ++a) {
        for (std::size_t b = a + 1; b < count && tops[a]; ++b) {
            if (!tops[b])
                continue;
            const double slope = (*tops[b] - *tops[a]) / (positions[b] - positions[a]);
            if (std::abs(slope - tilt) > kMostTurn)
                continue;
            std::vector<std::size_t> on;
            for (std::size_t k = 0; k < count; ++k)
                if (tops[k] && std::abs(*tops[k] - *tops[a] - slope * (positions[k] - positions[a])) <= near)
                    on.push_back(k);
            if (on.size() > best.size())
                best = on;
        }
    }
    // The row may bend a little (a comb not quite straight): from the line, it is followed from
    // lane to neighbouring lane.
    std::vector<bool> member(count, false);
    for (const std::size_t k : best)
        member[k] = true;
    for (bool grown = !best.empty(); grown;) {
        grown = false;
        for (std::size_t k = 0; k < count; ++k) {
            if (member[k] || !tops[k])
                continue;
            for (const std::size_t other : {k - 1, k + 1}) {
                if (other >= count || !member[other])
                    continue;
                if (std::abs(*tops[k] - *tops[other] - tilt * (positions[k] - positions[other])) <= near) {
                    member[k] = grown = true;
                    best.push_back(k);
                    break;
                }
            }
        }
    }
    std::sort(best.begin(), best.end());
    // The user draws the start line at the wells: the line through them reaches it within the
    // lanes' extent (a start line drawn level across a turned gel meets the wells' row at its
    // highest end only).
    std::vector<QPointF> wells;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const std::size_t k : best) {
        n += 1;
        sx += positions[k];
        sy += *tops[k];
        sxx += positions[k] * positions[k];
        sxy += positions[k] * *tops[k];
    }
    const double spread = n * sxx - sx * sx;
    const double slope = spread > 1e-9 ? (n * sxy - sx * sy) / spread : 0;
    const double offset = n > 0 ? (sy - slope * sx) / n : 0;
    double highest = upper;
    for (std::size_t k = 0; k < count; ++k)
        if (isLane[k])
            highest = std::min(highest, offset + slope * positions[k]);
    const double reach = std::max(3.0, 0.03 * (y1 - y0)) + std::abs(tilt) * pitch / 2;
    if (best.size() >= std::max<std::size_t>(3, count / 4) && highest <= y0 + reach)
        for (const std::size_t k : best)
            wells.push_back({positions[k], *tops[k]});
    if (wells.empty())
        return {};
    // The rim below the wells' brightest row, between the wells seen and beyond them.
    const double rim = 1 + 0.03 * pictureHeight;
    std::vector<double> ends(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = positions[i];
        // Beyond the wells seen, the row goes on as the line through them does.
        double row = wells.front().y() + slope * (x - wells.front().x());
        if (x >= wells.back().x())
            row = wells.back().y() + slope * (x - wells.back().x());
        for (std::size_t k = 1; k < wells.size(); ++k)
            if (x >= wells[k - 1].x() && x <= wells[k].x())
                row = wells[k - 1].y() + (wells[k].y() - wells[k - 1].y()) * (x - wells[k - 1].x()) /
                                             std::max(1e-9, wells[k].x() - wells[k - 1].x());
        // A lane's well may show its upper edge where its neighbours show their rim.
        for (const QPointF& well : wells)
            if (std::abs(well.x() - x) <= 1.5 * pitch)
                row = std::max(row, well.y());
        ends[i] = row + rim;
    }
    return ends;
}

}  // namespace

double Lane::centreAt(double y) const
{
    if (centre.empty())
        return 0;
    if (y <= centre.front().y())
        return centre.front().x();
    if (y >= centre.back().y())
        return centre.back().x();
    const auto after = std::upper_bound(centre.begin(), centre.end(), y,
                                        [](double row, const QPointF& point) { return row < point.y(); });
    const QPointF& b = *after;
    const QPointF& a = *(after - 1);
    return a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
}

double Lane::slopeAt(double y) const
{
    if (centre.size() < 2 || y < centre.front().y() || y > centre.back().y())
        return 0;
    auto after = std::upper_bound(centre.begin(), centre.end(), y,
                                  [](double row, const QPointF& point) { return row < point.y(); });
    if (after == centre.end())
        --after;
    const QPointF& b = *after;
    const QPointF& a = *(after - 1);
    return (b.x() - a.x()) / (b.y() - a.y());
}

Strip Lane::stripAt(double y) const
{
    const double middle = centreAt(y);
    return {int(std::lround(middle - width / 2)), int(std::lround(middle + width / 2))};
}

bool Lane::contains(double x, double y) const
{
    const Strip strip = stripAt(y);
    return x + 0.5 >= strip.x0 && x + 0.5 < strip.x1;
}

Lane straightLane(double x0, double x1)
{
    Lane lane;
    lane.centre = {QPointF((x0 + x1) / 2, 0)};
    lane.width = x1 - x0;
    return lane;
}

GelLanes findGelLanes(const GelPicture& picture, int y0, int y1)
{
    GelLanes found;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, picture.height());
    if (picture.isNull() || y1 - y0 < 8 || picture.width() < 8)
        return found;
    found.gel = QRect(0, y0, picture.width(), y1 - y0);
    // The picture is read once: the range and beyond it, as far as the lanes' bands are read
    // (their own ground and a tilted lane's line across).
    const int margin = bandReadingMargin(picture) + picture.width() / 8 + 8;
    const LuminanceField field(picture, 0, picture.width(), y0 - margin, y1 + margin, LuminanceField::stepFor(picture),
                               false);
    Grid grid = gridOf(field, y0, y1);
    // The picture's levels as read, before only the bands are kept: a lane's ground.
    const Grid read = grid;
    const auto [darkest, brightest] = std::minmax_element(read.values.begin(), read.values.end());
    found.darkBands = darkBandsIn(grid);
    keepBandsOnly(grid, found.darkBands);

    const double slope = commonSlope(grid);
    found.lean = slope * grid.step / grid.rowStep;
    const std::vector<double> profile = columnProfile(grid, slope);
    double pitch = 0, width = 0;
    std::vector<Slot> places;
    const std::vector<double> pitches = combPitches(profile);
    // The comb whose lanes agree best with the columns where the profile shows lanes, and hide
    // the fewest of its edges: a spacing too short takes a lane's own unevenness for lanes, one
    // too long takes two lanes and the gap between them for one (hiding their edges), or leaves
    // the lanes off its places out. The shortest strong repeat is the comb unless another agrees
    // far better (a faint lane beside bright ones shows less than they do, and costs its comb).
    std::vector<bool> showsLane(profile.size());
    {
        const double level = signal::percentile(profile, 0.9);
        for (std::size_t c = 0; c < profile.size(); ++c)
            showsLane[c] = profile[c] > 0.25 * level;
    }
    const std::vector<double> edgeSlope = slopeOf(profile);
    const double edgeNoise = 3 * signal::medianAbsoluteDifference(edgeSlope) + 1e-9;
    std::vector<std::pair<double, double>> edges;  // the column and steepness of every edge
    double allEdges = 0;
    for (std::size_t c = 1; c + 1 < edgeSlope.size(); ++c) {
        const double a = std::abs(edgeSlope[c]);
        if (a > edgeNoise && a >= std::abs(edgeSlope[c - 1]) && a > std::abs(edgeSlope[c + 1])) {
            edges.emplace_back(double(c), a);
            allEdges += a;
        }
    }
    constexpr double kFarBetter = 1.15;
    double bestAgreement = -1;
    for (const double candidate : pitches) {
        double candidateWidth = 0;
        std::vector<Slot> candidatePlaces = combPositions(profile, candidate, candidateWidth);
        std::vector<bool> inLane(profile.size(), false);
        double hidden = 0;
        // The lanes that stand out of the comb's: a quarter of its usual lane's strength at least.
        std::vector<double> strengths;
        for (const Slot& place : candidatePlaces)
            if (place.lane)
                strengths.push_back(place.strength);
        const double standsOut = 0.25 * signal::median(strengths);
        for (const Slot& place : candidatePlaces) {
            if (!place.lane || place.strength < standsOut)
                continue;
            const int from = std::max(0, int(std::lround(place.position - place.width / 2)));
            const int to = std::min(int(profile.size()), int(std::lround(place.position + place.width / 2)));
            for (int c = from; c < to; ++c)
                inLane[std::size_t(c)] = true;
            for (const auto& [column, steepness] : edges)
                if (std::abs(column - place.position) < 0.25 * place.width)
                    hidden += steepness;
        }
        double both = 0, either = 0;
        for (std::size_t c = 0; c < profile.size(); ++c) {
            both += inLane[c] && showsLane[c];
            either += inLane[c] || showsLane[c];
        }
        const double agreement = (either > 0 ? both / either : 0) * (allEdges > 0 ? 1 - hidden / allEdges : 1);
        if (bestAgreement < 0 || agreement > kFarBetter * bestAgreement) {
            bestAgreement = agreement;
            pitch = candidate;
            width = candidateWidth;
            places = std::move(candidatePlaces);
        }
    }
    // The comb's spacing from the lanes that stand out, whatever wells stayed empty between them:
    // the longest spacing that puts every two neighbours a whole number of places apart.
    {
        std::vector<double> strengths, strong;
        for (const Slot& place : places)
            if (place.lane)
                strengths.push_back(place.strength);
        const double standsOut = 0.25 * signal::median(strengths);
        for (const Slot& place : places)
            if (place.lane && place.strength >= standsOut)
                strong.push_back(place.position);
        std::sort(strong.begin(), strong.end());
        std::vector<double> apart;
        for (std::size_t i = 1; i < strong.size(); ++i)
            apart.push_back(strong[i] - strong[i - 1]);
        if (apart.size() >= 2) {
            const double shortest = *std::min_element(apart.begin(), apart.end());
            for (int k = 1; shortest / k >= width; ++k) {
                double p = shortest / k;
                // The spacing fitted to the places: each separation a whole number of them.
                double sn = 0, snn = 0;
                for (const double d : apart) {
                    const double n = std::max(1.0, std::round(d / p));
                    sn += n * d;
                    snn += n * n;
                }
                p = sn / snn;
                const bool whole = std::all_of(apart.begin(), apart.end(), [&](double d) {
                    return std::abs(d - std::max(1.0, std::round(d / p)) * p) <= 0.12 * p;
                });
                if (!whole)
                    continue;
                if (std::abs(p - pitch) > 0.1 * pitch) {
                    double refinedWidth = 0;
                    std::vector<Slot> refined = combPositions(profile, p, refinedWidth);
                    if (!refined.empty()) {
                        pitch = p;
                        width = refinedWidth;
                        places = std::move(refined);
                    }
                }
                break;
            }
        }
    }
    if (pitch <= 0)
        return found;
    // A lane rises above the gel by a share of what the usual lane does at least: a faint lane
    // beside bright ones a tenth of them, a slab's edge or the glow at the gel's border less.
    std::vector<double> rises;
    for (const Slot& place : places)
        if (place.lane)
            rises.push_back(valueAt(profile, place.position));
    const double usualRise = signal::percentile(rises, 0.75);
    for (Slot& place : places)
        place.lane = place.lane && valueAt(profile, place.position) >= 0.06 * usualRise;

    // Every comb position as a lane, its centre line followed down the gel.
    GelLanes comb = found;
    comb.pitch = pitch * grid.step;
    comb.usualWidth = width * grid.step;
    const double middle = 0.5 * (grid.rows - 1);
    const int points = std::clamp(grid.rows / 24, 3, 8) + 1;
    for (const Slot& slot : places) {
        const double position = slot.position;
        const Drift drift = slot.lane ? driftOf(grid, slope, position, width, pitch) : Drift{};
        Lane lane;
        // A lane's own width where it is clear, within a fifth of the usual one.
        lane.width = slot.lane ? std::clamp(slot.width, 0.8 * width, 1.2 * width) * grid.step : comb.usualWidth;
        for (int k = 0; k < points; ++k) {
            const double r = -0.5 + double(k) * grid.rows / (points - 1);
            const double t = (r - middle) / grid.rows;
            const double column = position + slope * (r - middle) + drift.at(t);
            lane.centre.push_back(QPointF((column + 0.5) * grid.step, grid.pictureRow(r)));
        }
        comb.lanes.push_back(lane);
    }

    // The lanes holding bands, apart from the wells.
    std::vector<std::vector<Peak>> bands;
    std::vector<std::vector<bool>> spanning(comb.lanes.size());
    for (std::size_t i = 0; i < comb.lanes.size(); ++i)
        bands.push_back(detectBands(picture, comb.lanes[i], y0, y1, &comb, &field, true, &spanning[i]));
    std::vector<double> centres;
    for (const Lane& lane : comb.lanes)
        centres.push_back(lane.centreAt(0.5 * (y0 + y1)));
    std::vector<bool> isLane;
    for (const Slot& place : places)
        isLane.push_back(place.lane);
    const double tilt = -slope * grid.step / grid.rowStep;
    const std::vector<double> wellsEnd =
        wellsEndOf(bands, centres, isLane, comb.pitch, tilt, y0, y1, picture.height());
    // A lane holds bands when its strongest band rises a share of what the usual lane's strongest
    // does (a faint lane beside bright ones an eighth of it); an empty lane shows the gel's grain,
    // far less. Bands of the gel rise a little above that grain at least.
    std::vector<double> strongest(comb.lanes.size(), 0.0), usual;
    for (std::size_t i = 0; i < comb.lanes.size(); ++i) {
        for (const Peak& band : bands[i])
            if (band.centre >= (wellsEnd.empty() ? y0 : wellsEnd[i]))
                strongest[i] = std::max(strongest[i], band.prominence);
        if (places[i].lane && strongest[i] > 0)
            usual.push_back(strongest[i]);
    }
    const double reference = signal::percentile(usual, 0.75);
    found.faintestBand = 0.015 * reference;
    // A lane lies on the gel: where the ground about its middle is, over most of the rows, the
    // picture's very brightest or darkest level, it lies on the paper of a figure or on a frame
    // beyond the gel (printed marks, a plot), unless most lanes do (a gel clipped to white).
    std::vector<bool> onPaper(comb.lanes.size(), false);
    bool paperApart = false;
    {
        const double clipped = 0.002 * (*brightest - *darkest);
        int lanesOnPaper = 0, lanesStanding = 0;
        std::vector<double> laneStrengths;
        for (const Slot& place : places)
            if (place.lane)
                laneStrengths.push_back(place.strength);
        const double standsOut = 0.25 * signal::median(laneStrengths);
        for (std::size_t i = 0; i < comb.lanes.size(); ++i) {
            std::vector<double> ground;
            const int column = std::clamp(int(std::lround(places[i].position)), 0, read.columns - 1);
            for (int r = 0; r < read.rows; ++r)
                ground.push_back(read.at(column, r));
            const double level = signal::median(ground);
            onPaper[i] = level >= *brightest - clipped || level <= *darkest + clipped;
            if (places[i].lane && places[i].strength >= standsOut) {
                ++lanesStanding;
                lanesOnPaper += onPaper[i];
            }
        }
        paperApart = 2 * lanesOnPaper < lanesStanding;
    }
    // Lanes are numbered from the first comb position holding bands.
    std::optional<std::size_t> first, last;
    for (std::size_t i = 0; i < comb.lanes.size(); ++i) {
        const double from = wellsEnd.empty() ? y0 : wellsEnd[i];
        // A band of its own spans it: a printed mark or a plot beside the gel shows strokes and dots.
        bool holdsOwnBand = false;
        for (std::size_t b = 0; b < bands[i].size(); ++b)
            holdsOwnBand = holdsOwnBand || (bands[i][b].centre >= from && spanning[i][b]);
        const bool holdsBands = places[i].lane && strongest[i] >= 0.04 * reference && holdsOwnBand &&
                                !(paperApart && onPaper[i]);
        if (!holdsBands)
            continue;
        if (!first)
            first = i;
        last = i;
        Lane lane = comb.lanes[i];
        lane.number = int(i - *first) + 1;
        found.lanes.push_back(lane);
        if (!wellsEnd.empty())
            found.wellsEnd.push_back(wellsEnd[i]);
    }
    found.pitch = comb.pitch;
    if (!found.lanes.empty()) {
        found.usualWidth = comb.usualWidth;
        const double left = std::max(0.0, found.lanes.front().centreAt(0.5 * (y0 + y1)) - comb.pitch / 2);
        const double right = std::min(double(picture.width()), found.lanes.back().centreAt(0.5 * (y0 + y1)) + comb.pitch / 2);
        found.gel = QRect(int(left), y0, int(std::ceil(right - left)), y1 - y0);
    }
    return found;
}

std::vector<Strip> findLanes(const GelPicture& picture, int y0, int y1)
{
    std::vector<Strip> strips;
    for (const Lane& lane : findGelLanes(picture, y0, y1).lanes)
        strips.push_back(lane.stripAt((y0 + y1) / 2));
    return strips;
}

}  // namespace analysis
