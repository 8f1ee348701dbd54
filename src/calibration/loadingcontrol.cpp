// The target ÷ loading control of every lane, the fold change against the control group, and
// the groups' figures.
#include "calibration/loadingcontrol.h"

#include "analysis/bandvolume.h"
#include "analysis/lanes.h"
#include "analysis/profile.h"
#include "measurement/lanenamestext.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace calibration {
namespace {

// The lane profile a band's volume was taken from: the measured lane holding its volume.
const analysis::Profile* profileOf(const QuantityTable& quantities, const QuantityBand& band)
{
    // Centre and volume are compared exactly, so the band must carry the very numbers of the
    // lane's entry; a rounded or recomputed volume would find no lane. The pointer returned leads
    // into the table and lasts only as long as its lanes do.
    if (!band.volume)
        return nullptr;
    for (const QuantityTable::MeasuredLane& lane : quantities.lanes)
        for (const analysis::BandVolume& volume : lane.volumes.bands)
            if (volume.centre == band.volume->centre && volume.volume == band.volume->volume)
                return &lane.volumes.profile;
    return nullptr;
}

// The lane a band's volume was measured in.
const analysis::Lane* laneShapeOf(const QuantityTable& quantities, const QuantityBand& band)
{
    // The same exact match as in profileOf, here for the lane's shape, and with the same lifetime
    // of the pointer.
    if (!band.volume)
        return nullptr;
    for (const QuantityTable::MeasuredLane& lane : quantities.lanes)
        for (const analysis::BandVolume& volume : lane.volumes.bands)
            if (volume.centre == band.volume->centre && volume.volume == band.volume->volume)
                return &lane.shape;
    return nullptr;
}

// A band already marked saturated needs no picture. Otherwise its shape is examined, which takes
// both a picture and a measured lane; a lane found means that band.volume is set, so reading its
// centre is valid.
bool clipped(const QuantityTable& quantities, const QuantityBand& band, const analysis::GelPicture* picture,
             bool darkBands)
{
    if (band.saturated)
        return true;
    const analysis::Lane* lane = laneShapeOf(quantities, band);
    return picture && lane && flatTopped(*picture, *lane, band.volume->centre, darkBands);
}

// The settings keep bands by place, not by index, so each place is looked up anew; none when the
// table has no band there.
std::optional<std::size_t> bandAt(const QuantityTable& quantities, const quantitytext::BandPlace& place)
{
    for (std::size_t i = 0; i < quantities.bands.size(); ++i)
        if (quantities.bands[i].place == place)
            return i;
    return std::nullopt;
}

// Used for sorting only: a text that is no number counts as 0.
double xOf(const QuantityBand& band) { return numbertext::toDouble(band.place.x).value_or(0); }

// The band's place between the range lines at its own x, as Rf is measured: the lines' slant
// followed, whether or not its Rf is listed.
std::optional<double> rfOf(const QuantityBand& band, const MeasurementState& state)
{
    const std::optional<double> x = numbertext::toDouble(band.place.x), y = numbertext::toDouble(band.place.y);
    // Each range line must have its six entries, of which 4 is the slope and 5 the constant of y =
    // slope * x + constant.
    if (!x || !y || state.List8.ListCount() != 6 || state.List9.ListCount() != 6)
        return std::nullopt;
    const auto lineAt = [&](const TextList& line) -> std::optional<double> {
        const std::optional<double> slope = numbertext::toDouble(line.List(4)), constant = numbertext::toDouble(line.List(5));
        if (!slope || !constant)
            return std::nullopt;
        return *slope * *x + *constant;
    };
    const std::optional<double> start = lineAt(state.List8), end = lineAt(state.List9);
    // Lines that meet at this x leave no distance to divide by.
    if (!start || !end || *end == *start)
        return std::nullopt;
    // With the start at 100 and the end at 300, a band at y 150 gives 0.25 and one at 340 gives
    // 1.2. Values outside 0 to 1 are kept, since computeLoading tells another tier by them.
    return (*y - *start) / (*end - *start);
}

// The bands of the settings found in the table, from the left.
std::vector<std::size_t> bandsOf(const QuantityTable& quantities, const std::vector<quantitytext::BandPlace>& places)
{
    std::vector<std::size_t> found;
    // Places without a band in the table are dropped, so the result can be shorter than the
    // settings' list.
    for (const quantitytext::BandPlace& place : places)
        if (const std::optional<std::size_t> band = bandAt(quantities, place))
            found.push_back(*band);
    // Pairing by order in computeLoading relies on this: position k must mean the k-th band from
    // the left.
    std::sort(found.begin(), found.end(),
              [&](std::size_t a, std::size_t b) { return xOf(quantities.bands[a]) < xOf(quantities.bands[b]); });
    return found;
}

// The lane's whole signal above the gel beside it, between the range lines.
std::optional<double> wholeLane(const QuantityTable& quantities, const QuantityBand& band)
{
    const analysis::Profile* profile = profileOf(quantities, band);
    if (!profile)
        return std::nullopt;
    double sum = 0;
    // Rows below the background count as 0, so they don't cancel signal elsewhere in the lane. A
    // lane without signal gives none rather than a zero to divide by.
    for (const double value : profile->values)
        sum += std::max(0.0, value);
    return sum > 0 ? std::optional<double>(sum) : std::nullopt;
}

QString number(double value, int decimals) { return QLocale().toString(value, 'f', decimals); }

// A control of another tier: its volume in a lane as wide as its target's about it (the usual
// width where the target has no lane), over rows as many as the lane is wide about the band, the
// membrane just beside that lane as background.
struct OwnLane {
    double volume = 0;
    bool clipped = false;
};

std::optional<OwnLane> ownLane(const QuantityBand& band, const analysis::GelPicture& picture, const gellanes::Lanes& lanes,
                               const QuantityTable& quantities, const analysis::Lane* targetLane, bool darkBands,
                               bool wasJpeg)
{
    const std::optional<double> x = numbertext::toDouble(band.place.x), y = numbertext::toDouble(band.place.y);
    // Canvas positions can't be mapped to the picture without the painted size, and laneAround
    // needs lanes to go by.
    if (!x || !y || lanes.paintedSize.isEmpty() || lanes.empty())
        return std::nullopt;
    const analysis::PixelMapping mapping{lanes.paintedSize, picture.size()};
    analysis::Lane lane = lanes.laneAround(*x);
    // The target's width is taken over so that both volumes come from equally wide lanes. The 0.5
    // moves to the pixel's middle: a mapped x of 200 and a width of 40 give a lane from 180.5 to
    // 220.5.
    if (targetLane && targetLane->width > 0) {
        const double middle = mapping.toPictureX(*x) + 0.5;
        lane = analysis::straightLane(middle - targetLane->width / 2, middle + targetLane->width / 2);
    }
    const double row = mapping.toPictureY(*y);
    // A lane 50 wide reaches 50 rows up and down; one 12 wide still reaches 20, which leaves rows
    // for the background.
    const int reach = std::max(20, static_cast<int>(std::lround(lane.width)));
    const analysis::LaneVolumes volumes =
        analysis::measureVolumes(picture, lane, int(row) - reach, int(row) + reach + 1, {row}, volumeMethod(quantities.settings),
                                 darkBands, analysis::clippingOf(picture, darkBands, wasJpeg));
    if (volumes.bands.empty())
        return std::nullopt;
    const analysis::BandVolume& measured = volumes.bands.front();
    // Either sign is enough: pixels counted as saturated, or a peak that is flat without them.
    return OwnLane{measured.volume,
                   measured.saturatedPixels > 0 || flatTopped(picture, lane, measured.centre, darkBands)};
}

}  // namespace

// Tells a clipped band by its shape: a sharp peak has few rows near its top compared with its
// width at half height, a cut one has many. The centre is a picture row, turned into an index of
// the profile by subtracting profile.top.
bool flatTopped(const analysis::Profile& profile, double centreRow)
{
    const int n = static_cast<int>(profile.values.size());
    if (n < 3)
        return false;
    // The peak: the highest row within 3 rows of the band's centre.
    const int centre = static_cast<int>(std::lround(centreRow)) - profile.top;
    // Stays -1 when the rows about the centre all lie outside the profile. Of equally high rows
    // the first is taken.
    int peak = -1;
    for (int row = std::max(0, centre - 3); row <= std::min(n - 1, centre + 3); ++row)
        if (peak < 0 || profile.values[std::size_t(row)] > profile.values[std::size_t(peak)])
            peak = row;
    if (peak < 0)
        return false;
    const double top = profile.values[std::size_t(peak)];
    // Written as a negation so that a NaN is refused too.
    if (!(top > 0))
        return false;
    // Counts the unbroken rows at or above the level around the peak, the peak included. It stops
    // at the first lower row, so a neighbouring band beyond a dip is not counted.
    const auto run = [&](double level) {
        int first = peak, last = peak;
        while (first > 0 && profile.values[std::size_t(first - 1)] >= level)
            --first;
        while (last < n - 1 && profile.values[std::size_t(last + 1)] >= level)
            ++last;
        return last - first + 1;
    };
    // The tolerance is 3 % of the top or twice the noise, whichever is more, so that noise does
    // not break up a plateau. A top of 100 with noise 1 gives the level 97; with noise 4 it gives
    // 92.
    const int plateau = run(top - std::max(0.03 * top, 2 * profile.noise));
    const int halfWidth = run(top / 2);
    // With 12 rows at half height, a plateau of 5 passes (over 4.8); with 20 rows it does not (8
    // or less). The minimum of 5 rows keeps narrow bands from passing on the share alone.
    return plateau >= 5 && plateau > 0.4 * halfWidth;
}

// Reads the profile from the middle of the lane only, a fifth of its width to each side: a strip
// from 100 to 150 is read from 115 to 135. At least one pixel to each side is kept in narrow
// lanes.
bool flatTopped(const analysis::GelPicture& picture, const analysis::Lane& lane, double centreRow, bool darkBands)
{
    const analysis::Strip strip = lane.stripAt(centreRow);
    const int middle = (strip.x0 + strip.x1) / 2, half = std::max(1, (strip.x1 - strip.x0) / 5);
    // Rows enough about the band for its half height and the gel's level beside it.
    const int y = static_cast<int>(std::lround(centreRow));
    const analysis::Profile profile = analysis::laneProfile(picture, analysis::Strip{middle - half, middle + half},
                                                            y - 70, y + 71, darkBands);
    return flatTopped(profile, centreRow);
}

// Settings that are absent or can't be parsed both give the defaults, so callers need no check of
// their own.
loadingtext::Settings loadingSettings(const MeasurementState& state)
{
    if (!state.loading)
        return {};
    return loadingtext::parse(*state.loading).value_or(loadingtext::Settings{});
}

// The SD is that of a sample, divided by n - 1: 0.8, 1.0 and 1.2 give the mean 1.0, SD 0.2 and CV
// 20 %. One value gives a mean without SD or CV, a mean of 0 gives no CV, and no values leave just
// the group and n = 0.
GroupFigures groupFigures(const QString& group, const std::vector<double>& values)
{
    GroupFigures figures;
    figures.group = group;
    figures.n = static_cast<int>(values.size());
    if (values.empty())
        return figures;
    figures.mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    if (values.size() >= 2) {
        double squares = 0;
        for (const double value : values)
            squares += (value - figures.mean) * (value - figures.mean);
        figures.sd = std::sqrt(squares / double(values.size() - 1));
        if (figures.mean != 0)
            figures.cv = *figures.sd / std::abs(figures.mean) * 100;
    }
    return figures;
}

// Works in passes that depend on each other: pair each target with its control and read both
// volumes, drop controls that are next to nothing, form the ratios, settle the control lanes,
// divide by their mean, then sum up the groups. Picture and lanes may be null; saturation is then
// judged by the bands' own marks, and controls of another tier keep the volume the table has.
LoadingTable computeLoading(const QuantityTable& quantities, const MeasurementState& state,
                            const analysis::GelPicture* picture, const gellanes::Lanes* lanes)
{
    const bool darkBands = picture && analysis::bandsAreDark(*picture);
    const bool wasJpeg = !state.fpath.isEmpty() && QImageReader(state.fpath).format() == "jpeg";
    LoadingTable table;
    table.settings = loadingSettings(state);
    const std::vector<std::size_t> targets = bandsOf(quantities, table.settings.targets);
    const std::vector<std::size_t> controls = bandsOf(quantities, table.settings.controls);
    // Without targets there is nothing to compare, so the table goes back with its settings and no
    // notices.
    if (targets.empty())
        return table;

    // Controls in the targets' own lanes go with them; controls of another tier of lanes (in no
    // lane, or in lanes that do not match) go with the targets in order from the left.
    std::map<QString, std::size_t> controlByLane;
    // A control outside the range lines is kept out of this map even if it has a lane number,
    // since that number comes from the targets' tier. Where a lane holds two controls, emplace
    // keeps the first, which is the left one after sorting.
    for (const std::size_t c : controls) {
        const std::optional<double> rf = rfOf(quantities.bands[c], state);
        const bool otherTier = rf && (*rf < 0 || *rf > 1);
        if (!quantities.bands[c].laneNumber.isEmpty() && !otherTier)
            controlByLane.emplace(quantities.bands[c].laneNumber, c);
    }
    // Pairing by lane is all or nothing: a single target without a control in its lane puts all of
    // them in order from the left. Targets in lanes 1, 2 and 3 with controls in 1 and 2 are paired
    // by order, with a notice as the counts differ, and the third target gets no control.
    bool byLane = !table.settings.totalLane && !controls.empty();
    for (const std::size_t t : targets)
        byLane = byLane && controlByLane.count(quantities.bands[t].laneNumber) > 0;
    if (!table.settings.totalLane && !controls.empty() && !byLane && controls.size() != targets.size())
        table.notices << QStringLiteral("対象 %1 本とローディングコントロール %2 本のレーンが合いません: 左から順に組にしました。")
                             .arg(targets.size())
                             .arg(controls.size());
    if (!table.settings.totalLane && controls.empty())
        table.notices << QStringLiteral("ローディングコントロールがありません。バンドを選んで「ローディングコントロール」を押すか、"
                                        "レーン全体の信号で割ってください。");

    for (std::size_t k = 0; k < targets.size(); ++k) {
        const QuantityBand& target = quantities.bands[targets[k]];
        LoadingLane lane;
        lane.order = int(k);
        lane.laneNumber = target.laneNumber;
        const lanenamestext::LaneName name = lanenamestext::nameOf(state.laneNames, target.laneNumber);
        lane.name = name.name;
        lane.group = name.group;
        lane.target = targets[k];
        // A target without a volume still gets its row, only without a ratio, so the rows match
        // the targets one to one.
        if (target.volume)
            lane.targetVolume = target.volume->volume;
        lane.targetClipped = clipped(quantities, target, picture, darkBands);
        // The whole lane comes first and sets no control band, which also skips the block below.
        // at() can't fail, as byLane was granted only after finding every target's lane in the
        // map.
        if (table.settings.totalLane) {
            lane.controlVolume = wholeLane(quantities, target);
        } else if (byLane) {
            lane.control = controlByLane.at(target.laneNumber);
        } else if (k < controls.size()) {
            lane.control = controls[k];
        }
        if (lane.control) {
            const QuantityBand& control = quantities.bands[*lane.control];
            const std::optional<double> rf = rfOf(control, state);
            // Only a control outside the range lines is measured anew in a lane of its own; one
            // inside them, or one that can't be measured so, falls back to the volume from the
            // table.
            const std::optional<OwnLane> own = picture && lanes && rf && (*rf < 0 || *rf > 1)
                                                   ? ownLane(control, *picture, *lanes, quantities,
                                                             laneShapeOf(quantities, target), darkBands, wasJpeg)
                                                   : std::nullopt;
            if (own) {
                lane.controlOwnLane = true;
                lane.controlVolume = own->volume;
                lane.controlClipped = own->clipped;
            } else {
                if (control.volume)
                    lane.controlVolume = control.volume->volume;
                lane.controlClipped = clipped(quantities, control, picture, darkBands);
            }
        }
        table.lanes.push_back(lane);
    }
    // A control read as next to nothing (a fit that failed on a clipped band) gives no ratio.
    double largestControl = 0;
    for (const LoadingLane& lane : table.lanes)
        largestControl = std::max(largestControl, lane.controlVolume.value_or(0));
    // Needs the largest control of the whole table, hence the separate pass before it. With a
    // largest of 5000, controls of 50 or less are dropped; zero and negative ones go as well,
    // since the largest never falls below 0.
    for (LoadingLane& lane : table.lanes) {
        if (lane.controlVolume && *lane.controlVolume <= 0.01 * largestControl)
            lane.controlVolume.reset();
        if (lane.targetVolume && lane.controlVolume && *lane.controlVolume > 0)
            lane.ratio = *lane.targetVolume / *lane.controlVolume;
    }

    // The control group: the one chosen, else the first group from the left; without groups the
    // first lane with a ratio.
    QString control;
    // A chosen group that no lane bears any more is passed over, and the first group from the left
    // takes its place.
    if (table.settings.controlGroup &&
        std::any_of(table.lanes.begin(), table.lanes.end(),
                    [&](const LoadingLane& lane) { return lane.group == *table.settings.controlGroup; }))
        control = *table.settings.controlGroup;
    for (const LoadingLane& lane : table.lanes)
        if (control.isEmpty() && !lane.group.isEmpty())
            control = lane.group;
    // Clipped lanes count only where their group has no other.
    const auto usable = [](const std::vector<const LoadingLane*>& lanes, bool* doubtful) {
        // Ratios of 1.0, 1.2 and a clipped 0.7 give 1.0 and 1.2. If all three are clipped, all
        // three are used and doubtful is set; without ratios the result is empty and not doubtful.
        std::vector<double> sound, all;
        for (const LoadingLane* lane : lanes) {
            if (!lane->ratio)
                continue;
            all.push_back(*lane->ratio);
            if (!lane->clipped())
                sound.push_back(*lane->ratio);
        }
        *doubtful = sound.empty() && !all.empty();
        return sound.empty() ? all : sound;
    };
    // From here on pointers into table.lanes are held, so no lane may be added or removed any
    // more.
    std::vector<const LoadingLane*> controlLanes;
    if (control.isEmpty()) {
        // Without groups: the first lane with a ratio, one not clipped where there is one.
        LoadingLane* first = nullptr;
        // The first pick is replaced only while it is clipped and the lane at hand is not, so the
        // leftmost unclipped lane wins, else the leftmost clipped one.
        for (LoadingLane& lane : table.lanes)
            if (lane.ratio && (!first || (first->clipped() && !lane.clipped())))
                first = &lane;
        if (first) {
            first->inControls = true;
            controlLanes.push_back(first);
            table.controlGroup = first->laneNumber.isEmpty() ? QStringLiteral("%1 本目").arg(first->order + 1)
                                                             : QStringLiteral("レーン %1").arg(first->laneNumber);
        }
    } else {
        table.controlGroup = control;
        for (LoadingLane& lane : table.lanes)
            if (lane.group == control) {
                lane.inControls = true;
                controlLanes.push_back(&lane);
            }
    }
    const std::vector<double> controlRatios = usable(controlLanes, &table.controlDoubtful);
    // Control ratios of 0.4 and 0.6 give the mean 0.5, so a lane with the ratio 1.25 has the fold
    // change 2.5. A mean that is not above 0 gives no fold changes.
    if (!controlRatios.empty()) {
        table.controlMean = std::accumulate(controlRatios.begin(), controlRatios.end(), 0.0) / double(controlRatios.size());
        for (LoadingLane& lane : table.lanes)
            if (lane.ratio && *table.controlMean > 0)
                lane.foldChange = *lane.ratio / *table.controlMean;
    } else {
        table.notices << QStringLiteral("対照のレーンに使える比がないため、倍率は出せません。");
    }

    // The groups' figures, where the lanes have groups.
    std::vector<QString> order;
    // The map sorts by name, so the order list keeps the groups as they first appear from the
    // left.
    std::map<QString, std::vector<const LoadingLane*>> members;
    for (const LoadingLane& lane : table.lanes) {
        if (lane.group.isEmpty())
            continue;
        if (!members.count(lane.group))
            order.push_back(lane.group);
        members[lane.group].push_back(&lane);
    }
    for (const QString& group : order) {
        std::vector<double> folds;
        bool doubtful = false;
        // The figures are of fold changes, not of ratios, and take the same lanes as the control
        // mean did, so the control group's own mean comes out as 1. Without a control mean the
        // group is still listed, with n = 0.
        for (const double ratio : usable(members[group], &doubtful))
            if (table.controlMean && *table.controlMean > 0)
                folds.push_back(ratio / *table.controlMean);
        GroupFigures figures = groupFigures(group, folds);
        // Every fold change is divided by the control mean, so doubt about that passes on to all
        // groups.
        figures.doubtful = doubtful || table.controlDoubtful;
        table.groups.push_back(figures);
    }
    const auto clippedLanes = std::count_if(table.lanes.begin(), table.lanes.end(),
                                            [](const LoadingLane& lane) { return lane.clipped(); });
    if (clippedLanes > 0)
        table.notices << QStringLiteral("飽和または頭打ちのバンドがある %1 レーンは、その群にほかのレーンがあれば平均から除きます。"
                                        "すべてが飽和した群の値は参考値です（体積は下限）。")
                             .arg(clippedLanes);
    return table;
}

// Finds the chosen band's counterparts by Rf rather than by y, so slanted range lines don't
// matter. A band not in the table gives an empty list, one without an Rf only itself.
std::vector<quantitytext::BandPlace> inEveryLane(const QuantityTable& quantities, const MeasurementState& state,
                                                 const quantitytext::BandPlace& chosen, QStringList* missing)
{
    std::vector<quantitytext::BandPlace> places;
    const std::optional<std::size_t> at = bandAt(quantities, chosen);
    if (!at)
        return places;
    const QuantityBand& band = quantities.bands[*at];
    const std::optional<double> rf = rfOf(band, state);
    if (!rf)
        return {chosen};
    // Near enough: within a third of the gap to the chosen band's neighbours in its lane.
    double gap = 0.15;
    // A neighbour at 0.46 beside a band at 0.40 narrows the gap to 0.06 and the reach to 0.02;
    // without neighbours the reach is 0.05. Bands at the very same Rf are passed over, since they
    // would bring the reach to 0. Bands in no lane count as neighbours of one another here.
    for (const QuantityBand& other : quantities.bands) {
        if (&other == &band || other.lane != band.lane)
            continue;
        if (const std::optional<double> otherRf = rfOf(other, state))
            if (*otherRf != *rf)
                gap = std::min(gap, std::abs(*otherRf - *rf));
    }
    const double reach = gap / 3;
    // Each lane with bands (by its number), and the bands in no lane, one by one.
    std::map<int, std::pair<std::size_t, double>> nearest;
    std::vector<int> lanesWithBands;
    for (std::size_t i = 0; i < quantities.bands.size(); ++i) {
        const QuantityBand& other = quantities.bands[i];
        const std::optional<double> otherRf = rfOf(other, state);
        if (!otherRf)
            continue;
        const double distance = std::abs(*otherRf - *rf);
        // Bands in no lane can't be told apart by lane, so all within reach are taken, but only
        // when the chosen band has no lane either.
        if (!other.lane) {
            if (!band.lane && distance <= reach)
                places.push_back(other.place);
            continue;
        }
        if (std::find(lanesWithBands.begin(), lanesWithBands.end(), *other.lane) == lanesWithBands.end())
            lanesWithBands.push_back(*other.lane);
        const auto found = nearest.find(*other.lane);
        // Keeps one band per lane, the nearest; at equal distance the earlier in the table stays.
        if (distance <= reach && (found == nearest.end() || distance < found->second.second))
            nearest[*other.lane] = {i, distance};
    }
    if (band.lane) {
        // The lanes were gathered in table order; sorting gives the places from the lowest lane
        // up.
        std::sort(lanesWithBands.begin(), lanesWithBands.end());
        for (const int lane : lanesWithBands) {
            const auto found = nearest.find(lane);
            if (found != nearest.end())
                places.push_back(quantities.bands[found->second.first].place);
            else if (missing) {
                // The map holds only the lane's index, so the number to report is read from the
                // first band of that lane.
                for (const QuantityBand& other : quantities.bands)
                    if (other.lane == lane) {
                        *missing << other.laneNumber;
                        break;
                    }
            }
        }
    }
    return places;
}

QString loadingNotes(const LoadingLane& lane)
{
    QStringList notes;
    if (lane.targetClipped)
        notes << QStringLiteral("対象が飽和");
    if (lane.controlClipped)
        notes << QStringLiteral("コントロールが飽和");
    // Also covers a control that computeLoading dropped as next to nothing; a clipped one has its
    // own note above.
    if (!lane.controlVolume && !lane.controlClipped)
        notes << QStringLiteral("コントロールなし");
    if (lane.inControls)
        notes << QStringLiteral("対照");
    if (lane.clipped() && lane.ratio)
        notes << QStringLiteral("参考値");
    return notes.join(QStringLiteral("、"));
}

// Values that are absent become empty cells, so the columns stay under their headings. The cells
// of a row must keep the order of the heading line.
QStringList loadingTableLines(const LoadingTable& table)
{
    QStringList lines{QStringLiteral("レーン\t名前\tグループ\t対象\tコントロール\t対象/コントロール\t倍率\t備考")};
    for (const LoadingLane& lane : table.lanes)
        lines << QStringList{lane.laneNumber,
                             lane.name,
                             lane.group,
                             lane.targetVolume ? volumeText(*lane.targetVolume) : QString(),
                             lane.controlVolume ? volumeText(*lane.controlVolume) : QString(),
                             lane.ratio ? ratioText(*lane.ratio) : QString(),
                             lane.foldChange ? number(*lane.foldChange, 2) : QString(),
                             loadingNotes(lane)}
                     .join(QLatin1Char('\t'));
    // An empty line sets the groups apart as a second table with headings of its own; it is left
    // out when no lane has a group.
    if (!table.groups.empty()) {
        lines << QString() << QStringLiteral("グループ\tn\t平均\tSD\tCV%\t備考");
        for (const GroupFigures& group : table.groups)
            lines << QStringList{group.group, QString::number(group.n), group.n > 0 ? number(group.mean, 2) : QString(),
                                 group.sd ? number(*group.sd, 2) : QString(), group.cv ? number(*group.cv, 1) : QString(),
                                 group.doubtful ? QStringLiteral("参考値（飽和）") : QString()}
                         .join(QLatin1Char('\t'));
    }
    return lines;
}

}  // namespace calibration
