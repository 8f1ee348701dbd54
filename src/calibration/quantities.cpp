// How much is in every band of the measurement.
#include "calibration/quantities.h"

#include "analysis/lanes.h"
#include "calibration/fit.h"
#include "calibration/lanenumbers.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <thread>

namespace calibration {

namespace {

const QChar kTab = QLatin1Char('\t');

// The canvas y of a range line (List8 or List9) at x.
std::optional<double> lineY(const TextList& line, double x)
{
    // The line is worked out anew from the list's items at each call. Where storedLine gives
    // nothing the result is empty, and measureLanes then falls back to the picture's edge on that
    // side.
    const std::optional<Line> stored = storedLine(line.items());
    return stored ? std::optional<double>(stored->yAt(x)) : std::nullopt;
}

// A band's place as numbers. While known is false, x and y are only the zeros they start with, so
// a reader has to check known before using them as a position.
struct Placed {
    double x = 0, y = 0;  // canvas
    bool known = false;
};

Placed placedAt(const QString& xText, const QString& yText)
{
    // Both texts must read as finite numbers. If one fails, the whole place is unknown rather than
    // half filled, so a broken entry can't put a band at x = 0.
    const std::optional<double> x = numbertext::toDouble(xText), y = numbertext::toDouble(yText);
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y))
        return {};
    return {*x, *y, true};
}

}  // namespace

analysis::VolumeMethod volumeMethod(const quantitytext::Settings& settings)
{
    // Only the exact borders name selects Borders; every other text, an empty one too, gives
    // Gaussians.
    return settings.method == quantitytext::kBorders ? analysis::VolumeMethod::Borders : analysis::VolumeMethod::Gaussians;
}

quantitytext::Settings quantitySettings(const MeasurementState& state, const QString& defaultMethod)
{
    // A kept text that doesn't parse is treated like no text at all: control falls through to the
    // default settings below.
    if (state.quantity) {
        if (const std::optional<quantitytext::Settings> settings = quantitytext::parse(*state.quantity))
            return *settings;
    }
    quantitytext::Settings settings;
    // The default passes through the same two names, so an unknown defaultMethod becomes Gaussians
    // here instead of being carried on in the settings.
    settings.method = defaultMethod == quantitytext::kBorders ? quantitytext::kBorders : quantitytext::kGaussians;
    return settings;
}

ladder::Ladder ladderOf(const quantitytext::LadderAmounts& amounts)
{
    // The settings keep a band only as its text and its amount, so sizes and components are read
    // back from the text. Every text given becomes a band, in the same order.
    ladder::Ladder result;
    result.name = amounts.name;
    result.unit = QStringLiteral("bp");
    result.load = amounts.load;
    for (const auto& [text, amount] : amounts.amounts) {
        ladder::LadderBand band;
        band.text = text;
        double sum = 0;
        // A text can join several fragments with "+": "500+517" gives the components 500 and 517
        // and the size 508.5, their mean. The C locale keeps the decimal point a dot whatever the
        // user's language. Splitting an empty text still gives one part, so the division below
        // never meets a count of zero, and a part that isn't a number counts as 0.
        for (const QString& component : text.split(QLatin1Char('+'))) {
            const double size = QLocale::c().toDouble(component);
            band.components.append(size);
            sum += size;
        }
        band.size = sum / double(band.components.size());
        band.amount = amount;
        result.bands.append(band);
    }
    return result;
}

quantitytext::LadderAmounts amountsOf(const ladder::Ladder& ladder)
{
    // Bands without an amount are dropped, so going through ladderOf and back keeps only what can
    // serve as a standard. Sizes aren't stored, since ladderOf derives them from the text.
    quantitytext::LadderAmounts amounts{ladder.name, ladder.load, {}};
    for (const ladder::LadderBand& band : ladder.bands)
        if (band.amount)
            amounts.amounts.emplace_back(band.text, *band.amount);
    return amounts;
}

namespace {

// The ladder's band whose text the mass text is, or whose size or one component its number is.
const ladder::LadderBand* bandOf(const ladder::Ladder& ladder, const QString& massText)
{
    // The first band that matches wins, in the ladder's order. For a band "500+517" the texts
    // "500+517", "500" and "508.5" all match: by text, by component and by mean size. The numbers
    // are compared exactly, with no tolerance. The pointer returned points into the ladder passed
    // in and lives no longer than it.
    const QString text = massText.trimmed();
    const std::optional<double> number = numbertext::toDouble(text);
    for (const ladder::LadderBand& band : ladder.bands)
        if (band.text == text || (number && (band.size == *number || band.components.contains(*number))))
            return &band;
    return nullptr;
}

}  // namespace

std::optional<ladder::Ladder> ladderOfMarkers(const QList<ladder::Ladder>& library, const QStringList& markerMasses,
                                              const QString& chosenName)
{
    // Counts the markers whose mass the ladder has. Blank masses are left out here and in the
    // total below, so the two counts can be compared and a marker without a mass can't rule a
    // ladder out.
    const auto held = [&](const ladder::Ladder& ladder) {
        return std::count_if(markerMasses.begin(), markerMasses.end(), [&](const QString& mass) {
            return !mass.trimmed().isEmpty() && bandOf(ladder, mass);
        });
    };
    const qsizetype masses = std::count_if(markerMasses.begin(), markerMasses.end(),
                                           [](const QString& mass) { return !mass.trimmed().isEmpty(); });
    const ladder::Ladder* chosen = nullptr;
    // Where two ladders share the chosen name, the first in the library is taken. An empty name
    // chooses none.
    for (const ladder::Ladder& ladder : library)
        if (!chosen && !chosenName.isEmpty() && ladder.name == chosenName)
            chosen = &ladder;
    const ladder::Ladder* best = chosen;
    qsizetype bestHeld = chosen ? held(*chosen) : 0;
    // With no masses to match, both counts are 0, so the chosen ladder is returned without looking
    // at the others.
    if (chosen && bestHeld == masses)
        return *chosen;
    for (const ladder::Ladder& ladder : library) {
        const qsizetype count = held(ladder);
        // The comparison is strict, so a tie keeps the earlier candidate. If the chosen ladder
        // holds 3 of 5 masses and two others hold 4 each, the first of those two wins; if they
        // held 3 each, the chosen one would stay. With none chosen, bestHeld starts at 0 and a
        // ladder that holds nothing is never picked.
        if (count > bestHeld) {
            best = &ladder;
            bestHeld = count;
        }
    }
    return best ? std::optional(*best) : std::nullopt;
}

std::optional<double> ladderAmount(const ladder::Ladder& ladder, const QString& massText)
{
    // The result is empty in two cases that callers can't tell apart: no band matches the text, or
    // the matching band has no amount.
    const ladder::LadderBand* band = bandOf(ladder, massText);
    return band ? band->amount : std::nullopt;
}

namespace {

// The bands of the lists, markers first, and where each lies on the canvas.
void collectBands(const MeasurementState& st, QuantityTable& table, std::vector<Placed>& places)
{
    // The lists are read in parallel, so only rows that all of them have become bands; the
    // shortest list sets the count.
    const int markers = std::min({st.List5.ListCount(), st.List6.ListCount(), st.List7.ListCount()});
    for (int i = 0; i < markers; ++i) {
        QuantityBand band;
        // The place keeps the list texts unchanged, because the reference and the user's standards
        // are later found by comparing places for equality. Only placedAt turns them into numbers.
        // For markers, x comes from List7 and y from List6.
        band.place = {false, st.List7.List(i), st.List6.List(i)};
        band.index = i;
        band.massText = st.List5.List(i);
        table.bands.push_back(band);
        // places grows in step with table.bands, here and in the loop below. Later steps use one
        // index k for both, so a band must never be added to one alone.
        places.push_back(placedAt(band.place.x, band.place.y));
    }
    const int samples = std::min(st.List2.ListCount(), st.List3.ListCount());
    for (int j = 0; j < samples; ++j) {
        QuantityBand band;
        band.place = {true, st.List2.List(j), st.List3.List(j)};
        band.index = j;
        // A sample needs only its two coordinates to be a band. Where List1 is shorter, the mass
        // text stays empty and the band is still measured.
        band.massText = j < st.List1.ListCount() ? st.List1.List(j) : QString();
        table.bands.push_back(band);
        places.push_back(placedAt(band.place.x, band.place.y));
    }
}

// Every lane's bands measured together: their volumes, clipped pixels and shares of the lane.
void measureLanes(const QuantityInputs& inputs, const std::vector<Placed>& places, QuantityTable& table,
                  std::vector<std::optional<int>>& laneKeys)
{
    const MeasurementState& st = inputs.state;
    const gellanes::Lanes& lanes = inputs.lanes;
    const QSize painted = lanes.paintedSize.isEmpty() ? inputs.paintedSize : lanes.paintedSize;
    const analysis::GelPicture* picture = inputs.picture;
    const bool measurable = picture && !picture->isNull() && !painted.isEmpty();

    // The bands by the lane they lie in; a band outside every lane is measured in a lane of the
    // usual width about it, with the bands outside every lane within half that width of it.
    std::map<int, std::vector<std::size_t>> byLane;
    std::vector<double> looseX;  // the first band of each lane about bands outside every lane
    const double halfWidth = lanes.usualWidth() / 2;
    // One key for each band, in the bands' order. A key that stays empty marks a band whose place
    // couldn't be read: it remains in the table but gets no lane and no volume.
    laneKeys.assign(table.bands.size(), std::nullopt);
    for (std::size_t k = 0; k < table.bands.size(); ++k) {
        QuantityBand& band = table.bands[k];
        if (!places[k].known)
            continue;
        band.lane = laneOfBand(lanes, band.place.x, band.place.y);
        int key = 0;
        if (band.lane) {
            band.laneNumber = QString::number(lanes.number(*band.lane));
            key = *band.lane;
        } else {
            band.outsideLanes = true;
            // A band joins the first group whose founding band is within half a width of it, and
            // only founders are compared. With a usual width of 40, bands at x = 100, 115 and 130
            // make two groups: 115 is 15 from 100 and joins it, while 130 is 30 away and founds
            // its own.
            const auto near = std::find_if(looseX.begin(), looseX.end(),
                                           [&](double x) { return std::abs(places[k].x - x) <= halfWidth; });
            const int group = int(near - looseX.begin());
            if (near == looseX.end())
                looseX.push_back(places[k].x);
            // Groups outside the lanes get negative keys, -1 for the first and -2 for the second,
            // so they never collide with lane indices, which start at 0. Later code tells the two
            // kinds apart by the sign.
            key = -1 - group;
        }
        laneKeys[k] = key;
        byLane[key].push_back(k);
    }
    // The return comes after the grouping on purpose: without a picture the table still shows lane
    // numbers and the note for bands outside the lanes, and laneKeys is already filled.
    if (!measurable)
        return;

    const analysis::PixelMapping mapping{painted, picture->size()};
    // Where no lanes were found in the picture there is no finding on whether bands are dark, so
    // it is judged from the picture itself.
    const bool darkBands = lanes.found.lanes.empty() ? analysis::bandsAreDark(*picture) : lanes.found.darkBands;
    const analysis::Clipping clipping = analysis::clippingOf(*picture, darkBands, inputs.wasJpeg);
    const analysis::VolumeMethod method = volumeMethod(table.settings);
    // One lane's measurement, from its preparation to its results. members points into byLane,
    // whose nodes stay where they are as long as the map isn't changed, so byLane must not be
    // altered once jobs exist.
    struct Job {
        int laneKey = 0;
        const std::vector<std::size_t>* members = nullptr;
        analysis::Lane shape;
        int top = 0, bottom = 0;
        std::vector<double> centres;
        QByteArray key;
        analysis::LaneVolumes volumes;
        bool kept = false;
    };
    std::vector<Job> jobs;
    for (const auto& [laneKey, members] : byLane) {
        if (inputs.onlyLane && laneKey != *inputs.onlyLane)
            continue;
        Job job;
        job.laneKey = laneKey;
        job.members = &members;
        // In a group outside the lanes the first member is the band that founded it, so the lane
        // shape is laid about the same x that the others were compared with.
        const Placed& first = places[members.front()];
        job.shape = laneKey >= 0 ? lanes.lanes.at(std::size_t(laneKey)) : lanes.laneAround(first.x);
        const double middleX = laneKey >= 0 ? lanes.middle(laneKey) : first.x;
        // The lane between the range lines where they cross it, and every band of it in any case.
        const std::optional<double> start = lineY(st.List8, middleX), end = lineY(st.List9, middleX);
        // A missing range line leaves that side at the picture's edge. Rounding goes outwards, so
        // a start at 10.4 and an end at 99.2 give 10 and 101. The lines may be drawn in either
        // order, hence the swap.
        int top = start ? int(std::floor(mapping.toPictureY(*start))) : 0;
        int bottom = end ? int(std::ceil(mapping.toPictureY(*end))) + 1 : picture->height();
        if (bottom < top)
            std::swap(top, bottom);
        for (const std::size_t k : members) {
            const double pictureX = mapping.toPictureX(places[k].x), pictureY = mapping.toPictureY(places[k].y);
            // The row where the line across the lane through the band meets the lane's centre line.
            job.centres.push_back(pictureY + job.shape.slopeAt(pictureY) * (pictureX + 0.5 - job.shape.centreAt(pictureY)));
            // The rows are widened to take in every band even when it lies beyond a range line: a
            // centre at 50.3 forces top to 49 or less and bottom to 53 or more. The limits are cut
            // to the picture only after the loop.
            top = std::min(top, int(std::floor(job.centres.back())) - 1);
            bottom = std::max(bottom, int(std::ceil(job.centres.back())) + 2);
        }
        job.top = std::max(0, top);
        job.bottom = std::min(picture->height(), bottom);
        if (inputs.cache) {
            // Everything the lane's volumes are taken from.
            QByteArray& key = job.key;
            // Each value goes in as the raw bytes of a double, and keys are compared byte for
            // byte. Even a tiny change in a centre or a width therefore makes a new key, and the
            // lane is measured again.
            const auto add = [&key](double value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
            add(double(picture->image().cacheKey()));
            add(picture->width());
            add(picture->height());
            add(double(method == analysis::VolumeMethod::Borders));
            add(double(darkBands));
            add(clipping.level);
            add(double(lanes.found.lanes.size()));
            add(job.shape.width);
            for (const QPointF& point : job.shape.centre) {
                add(point.x());
                add(point.y());
            }
            add(job.top);
            add(job.bottom);
            for (const double centre : job.centres)
                add(centre);
            if (const auto kept = inputs.cache->lanes.find(key); kept != inputs.cache->lanes.end()) {
                job.volumes = kept->second;
                job.kept = true;
            }
        }
        jobs.push_back(std::move(job));
    }
    // The lanes not kept, measured side by side.
    std::vector<Job*> toTake;
    // toTake holds pointers into jobs, so jobs must be complete by now: a later push_back could
    // move its elements.
    for (Job& job : jobs)
        if (!job.kept)
            toTake.push_back(&job);
    const auto take = [&](Job& job) {
        // Each call writes only its own job's volumes, while the picture, lanes and clipping are
        // only read. That lets several threads run it at once without a lock.
        job.volumes = analysis::measureVolumes(*picture, job.shape, job.top, job.bottom, job.centres, method, darkBands,
                                               clipping, &lanes.found);
    };
    // There are never more threads than lanes to measure. hardware_concurrency may return 0 when
    // it can't tell, and the max turns that into 1. With one lane or none, the work is done on the
    // calling thread.
    const std::size_t workers = std::min<std::size_t>(toTake.size(), std::max(1u, std::thread::hardware_concurrency()));
    if (workers <= 1) {
        for (Job* job : toTake)
            take(*job);
    } else {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> threads;
        for (std::size_t w = 0; w < workers; ++w)
            threads.emplace_back([&] {
                // Threads draw the next index from the shared counter, so each job is taken
                // exactly once and a thread that finishes early goes on to another lane instead of
                // waiting for a slow one.
                for (std::size_t j = next++; j < toTake.size(); j = next++)
                    take(*toTake[j]);
            });
        // All threads must be joined before the results are read, and before next and toTake,
        // which they use by reference, go out of scope.
        for (std::thread& thread : threads)
            thread.join();
    }
    if (inputs.cache) {
        // The new map replaces the old one, so lanes that this table didn't use are forgotten.
        // With onlyLane set, just that lane stays in the cache. The volumes are copied here, which
        // has to happen before the loop below moves them out of the jobs.
        std::map<QByteArray, analysis::LaneVolumes> kept;
        for (const Job& job : jobs)
            kept.emplace(job.key, job.volumes);
        inputs.cache->lanes = std::move(kept);
        inputs.cache->taken = int(toTake.size());
    }
    for (Job& job : jobs) {
        const std::vector<std::size_t>& members = *job.members;
        // A lane that holds no picture rows has no volumes to give.
        if (job.volumes.profile.values.empty())
            continue;
        double total = 0;
        // Shares are of the marked bands together, not of all the light in the lane: volumes of
        // 300 and 100 give 75 % and 25 %. Where the sum isn't above 0, the shares stay empty.
        for (const analysis::BandVolume& volume : job.volumes.bands)
            total += volume.volume;
        for (std::size_t m = 0; m < members.size() && m < job.volumes.bands.size(); ++m) {
            QuantityBand& band = table.bands[members[m]];
            band.volume = job.volumes.bands[m];
            band.saturated = job.volumes.bands[m].saturatedPixels > 0;
            if (total > 0)
                band.percentOfLane = job.volumes.bands[m].volume / total * 100;
        }
        // The volumes are moved out, so this must come after the bands have taken their copies.
        table.lanes.push_back({job.laneKey, job.shape, std::move(job.volumes)});
    }
}

// The reference band and each band's ratio to it.
void compareWithReference(QuantityTable& table)
{
    // Two passes are needed because the reference can come after other bands in the list. If it
    // has no volume, or one not above 0, no band gets a ratio; otherwise its own ratio is 1.
    std::optional<double> referenceVolume;
    for (QuantityBand& band : table.bands) {
        band.reference = table.settings.reference && *table.settings.reference == band.place;
        if (band.reference && band.volume && band.volume->volume > 0)
            referenceVolume = band.volume->volume;
    }
    for (QuantityBand& band : table.bands)
        if (referenceVolume && band.volume)
            band.ratioToReference = band.volume->volume / *referenceVolume;
}

// The standards: the ladder's bands among the markers, scaled to their lane's load, and the
// bands the user gave an amount, which take the ladder's place; a curve through each lane's
// standards (or through all of them, pooled), and every other band's amount from its lane's
// curve, else from the nearest lane's.
void sizeFromStandards(const QuantityInputs& inputs, const std::vector<Placed>& places,
                       const std::vector<std::optional<int>>& laneKeys, QuantityTable& table)
{
    const gellanes::Lanes& lanes = inputs.lanes;
    // Turns a lane key into the number shown to the user. Negative keys, for bands outside the
    // lanes, have none.
    const auto laneNumberOf = [&](std::optional<int> key) {
        return key && *key >= 0 && *key < int(lanes.lanes.size()) ? std::optional(lanes.number(*key)) : std::nullopt;
    };
    const auto loadOf = [&](std::optional<int> key) {
        // The user's loads are stored by lane number, not by index, so the key is translated
        // first. A lane without a load of its own uses the table's ladder load.
        if (const std::optional<int> number = laneNumberOf(key))
            for (const auto& [lane, load] : table.settings.laneLoads)
                if (lane == *number)
                    return load;
        return table.ladderLoad;
    };
    if (table.ladder)
        table.ladderWithoutAmounts = std::none_of(table.ladder->bands.begin(), table.ladder->bands.end(),
                                                  [](const ladder::LadderBand& band) { return band.amount.has_value(); });
    for (std::size_t k = 0; k < table.bands.size(); ++k) {
        QuantityBand& band = table.bands[k];
        if (!band.place.sample && table.ladder) {
            if (const std::optional<double> amount = ladderAmount(*table.ladder, band.massText)) {
                const double load = loadOf(laneKeys[k]);
                // The ladder's amounts hold for its own load. If it lists 40 ng at 0.5 µg and the
                // lane was loaded with 1 µg, the scale is 2 and the standard is 80 ng. Where the
                // ladder states no load, or the lane's load is 0, the amount is taken as it
                // stands.
                const double scale = (table.ladder->load && load > 0) ? load / *table.ladder->load : 1;
                band.standardAmount = *amount * scale;
                band.standardFromLadder = true;
            }
        }
        // This runs after the ladder's step so that the user's amount overwrites it. It isn't
        // scaled by the load, and it also applies to samples, which get nothing from the ladder.
        for (const quantitytext::Standard& standard : table.settings.standards) {
            if (standard.band == band.place) {
                band.standardAmount = standard.amount;
                band.standardFromLadder = false;
            }
        }
        // A clipped band holds more than its light shows.
        band.usedAsStandard = band.standardAmount && band.volume && !band.saturated;
    }
    // The ladder lanes: those whose markers are standards, by their middles.
    std::map<int, double> ladderLanes;
    for (std::size_t k = 0; k < table.bands.size(); ++k)
        if (table.bands[k].usedAsStandard && !table.bands[k].place.sample && laneKeys[k] && !ladderLanes.count(*laneKeys[k]))
            ladderLanes[*laneKeys[k]] = *laneKeys[k] >= 0 ? lanes.middle(*laneKeys[k]) : places[k].x;
    // The curves by their lane, each with its bands: a standard the user gave a band of another
    // lane joins the nearest ladder lane's, and where there is none, all such standards make one.
    constexpr int kNoLane = std::numeric_limits<int>::min();
    std::map<int, std::vector<std::size_t>> byCurve;
    for (std::size_t k = 0; k < table.bands.size(); ++k) {
        if (!table.bands[k].usedAsStandard)
            continue;
        // kNoLane stands for "no ladder lane found yet" and can't equal a real key. Pooling puts
        // every standard under the single key 0, which then doesn't mean lane 0.
        int key = kNoLane;
        if (table.settings.pooled)
            key = 0;
        else if (laneKeys[k] && ladderLanes.count(*laneKeys[k]))
            key = *laneKeys[k];
        else
            for (const auto& [lane, middle] : ladderLanes)
                if (key == kNoLane || std::abs(places[k].x - middle) < std::abs(places[k].x - ladderLanes[key]))
                    key = lane;
        byCurve[key].push_back(k);
    }
    for (const auto& [key, members] : byCurve) {
        LaneCurve curve;
        if (!table.settings.pooled && key != kNoLane) {
            curve.lane = key;
            if (const std::optional<int> number = laneNumberOf(key))
                curve.laneNumber = QString::number(*number);
            curve.middleX = ladderLanes[key];
            curve.load = loadOf(key);
        } else {
            // A pooled curve, or one without a ladder lane, belongs to no lane: lane stays empty,
            // and its first standard's x is used as the position for sorting and distance.
            curve.middleX = places[members.front()].x;
            curve.load = table.ladderLoad;
        }
        for (const std::size_t k : members) {
            // This index is the curve's place before sorting and is replaced below through
            // placeOf. The standards are added in the order of members, which is how the
            // leave-one-out errors find their bands again.
            table.bands[k].curve = table.curves.size();
            curve.standards.push_back({table.bands[k].volume->volume, *table.bands[k].standardAmount});
        }
        curve.curve = chooseAmountCurve(curve.standards);
        for (std::size_t m = 0; m < members.size() && m < curve.curve.leaveOneOut.size(); ++m)
            table.bands[members[m]].leaveOneOutPercent = curve.curve.leaveOneOut[m];
        table.curves.push_back(std::move(curve));
    }
    // Left to right, as the lanes lie.
    std::vector<std::size_t> order(table.curves.size());
    for (std::size_t c = 0; c < order.size(); ++c)
        order[c] = c;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return table.curves[a].middleX < table.curves[b].middleX; });
    std::vector<LaneCurve> sorted;
    // placeOf is the inverse of order and maps a curve's old index to its new one. Middles of 400,
    // 50 and 200 give order 1, 2, 0 and placeOf 2, 0, 1, so a band that pointed to curve 0 now
    // points to curve 2.
    std::vector<std::size_t> placeOf(order.size());
    for (std::size_t c = 0; c < order.size(); ++c) {
        placeOf[order[c]] = c;
        sorted.push_back(std::move(table.curves[order[c]]));
    }
    table.curves = std::move(sorted);
    for (std::size_t k = 0; k < table.bands.size(); ++k) {
        QuantityBand& band = table.bands[k];
        if (band.curve) {
            // Bands that already have a curve are its standards. They only get the new index, and
            // no amount is estimated from a curve they helped to make.
            band.curve = placeOf[*band.curve];
            continue;
        }
        if (!band.volume)
            continue;
        std::optional<std::size_t> best;
        for (std::size_t c = 0; c < table.curves.size(); ++c) {
            const LaneCurve& curve = table.curves[c];
            if (!curve.curve.fit)
                continue;
            // A fitted curve of the band's own lane ends the search at once, even if another
            // middle is nearer. Otherwise the nearest fitted curve is kept, and on a tie the one
            // further left. Curves without a fit are passed over, so a ladder lane with too few
            // standards can borrow its neighbour's.
            if (table.settings.pooled || (curve.lane && curve.lane == laneKeys[k])) {
                best = c;
                break;
            }
            if (!best || std::abs(places[k].x - curve.middleX) < std::abs(places[k].x - table.curves[*best].middleX))
                best = c;
        }
        if (best) {
            band.curve = best;
            band.amount = estimateAmount(*table.curves[*best].curve.fit, band.volume->volume);
        }
    }
    if (!table.curves.empty()) {
        // Copies the leftmost curve, so this must follow the sorting. It is taken even when it has
        // no fit.
        table.curve = table.curves.front().curve;
        table.standards = table.curves.front().standards;
    }
}

}  // namespace

QuantityTable computeQuantities(const QuantityInputs& inputs)
{
    // The steps depend on each other in this order: collectBands sets up bands and places,
    // measureLanes adds lane keys and volumes, and the ratios and standards are then derived from
    // those volumes. The ladder and its load must be settled before sizeFromStandards scales by
    // them.
    QuantityTable table;
    table.settings = quantitySettings(inputs.state, inputs.defaultMethod);
    table.ladder = table.settings.ladder ? std::optional(ladderOf(*table.settings.ladder)) : inputs.ladder;
    if (table.ladder)
        table.ladderLoad = table.settings.load.value_or(table.ladder->load.value_or(0));
    std::vector<Placed> places;
    std::vector<std::optional<int>> laneKeys;
    collectBands(inputs.state, table, places);
    measureLanes(inputs, places, table, laneKeys);
    compareWithReference(table);
    sizeFromStandards(inputs, places, laneKeys, table);
    return table;
}

// Whole numbers without the locale's group separator, so 12345.6 is written 12346 and not 12,346.
QString volumeText(double volume) { return QLocale().toString(volume, 'f', 0).remove(QLocale().groupSeparator()); }
QString percentText(double percent) { return QLocale().toString(percent, 'f', 1); }
QString ratioText(double ratio) { return QLocale().toString(ratio, 'f', 3); }
QString amountText(double amount) { return QLocale().toString(amount, 'f', 1); }

QString quantityNotes(const QuantityBand& band)
{
    QStringList notes;
    // The notes come in a fixed order, and several can apply at once. For instance, a clipped
    // ladder band is both "飽和" and "ラダー", which shows why it has an amount but isn't in the curve.
    if (band.saturated)
        notes << QStringLiteral("飽和");
    if (band.volume && band.volume->fromLimits)
        notes << QStringLiteral("境界で測定");
    if (band.outsideLanes)
        notes << QStringLiteral("レーン外");
    if (band.reference)
        notes << QStringLiteral("参照");
    if (band.standardAmount)
        notes << (band.standardFromLadder ? QStringLiteral("ラダー") : QStringLiteral("標準"));
    if (band.amount && band.amount->outsideStandards)
        notes << QStringLiteral("標準の範囲外");
    return notes.join(QStringLiteral("、"));
}

QString quantityNotes(const QuantityTable& table, const QuantityBand& band)
{
    QString notes = quantityNotes(band);
    // With a single curve the note would say the same for every band, so it is added only when
    // there are several. Curves without a lane number get no such note.
    if (table.curves.size() > 1 && band.curve && !table.curves[*band.curve].laneNumber.isEmpty()) {
        if (!notes.isEmpty())
            notes += QStringLiteral("、");
        notes += QStringLiteral("レーン %1 の標準曲線").arg(table.curves[*band.curve].laneNumber);
    }
    return notes;
}

QStringList curveLines(const QuantityTable& table)
{
    const QLocale locale;
    if (table.curves.empty()) {
        // ladderWithoutAmounts is set only when the table has a ladder, so reading its name here
        // needs no further check.
        if (table.ladderWithoutAmounts)
            return {QStringLiteral("ラダー「%1」のバンドには量がありません。「ラダーの編集」で大きさの後に量 (ng) を入れるか、"
                                   "量(ng)の欄に量を入れたバンドが標準になります。")
                        .arg(table.ladder->name)};
        return {QStringLiteral("標準がないため、量は出せません。量(ng)の欄に量を入れたバンドが標準になります。")};
    }
    QStringList lines;
    for (const LaneCurve& curve : table.curves) {
        QString line;
        // Pooling leaves one curve at most, so this lane prefix never appears together with the
        // pooled text put in front at the end.
        if (table.curves.size() > 1)
            line = QStringLiteral("レーン %1（%2 µg）: ")
                       .arg(curve.laneNumber.isEmpty() ? QStringLiteral("外") : curve.laneNumber,
                            locale.toString(curve.load, 'g', 6));
        if (curve.curve.fit) {
            line += QStringLiteral("標準曲線: %1、標準 %2 本").arg(amountCurveName(curve.curve.curve)).arg(curve.standards.size());
            if (curve.curve.meanLeaveOneOut)
                line += QStringLiteral("、標準を1本ずつ除いた誤差 平均 %1 %").arg(locale.toString(*curve.curve.meanLeaveOneOut, 'f', 1));
            if (!curve.curve.refused.isEmpty())
                line += QStringLiteral("。") + curve.curve.refused;
        } else {
            line += curve.curve.refused.isEmpty() ? QStringLiteral("標準が足りないため、標準曲線はありません。") : curve.curve.refused;
        }
        lines << line;
    }
    if (table.settings.pooled)
        lines.front().prepend(QStringLiteral("ラダーレーンをまとめた"));
    return lines;
}

QStringList quantityTableLines(const QuantityTable& table)
{
    QStringList lines{QStringList{QStringLiteral("レーン"), QStringLiteral("種類"), QStringLiteral("質量"), QStringLiteral("体積"),
                                  QStringLiteral("レーン中%"), QStringLiteral("対参照比"), QStringLiteral("量(ng)"),
                                  QStringLiteral("95%範囲"), QStringLiteral("標準の誤差%"), QStringLiteral("備考")}
                          .join(kTab)};
    for (const QuantityBand& band : table.bands) {
        QString amount, range, error;
        // A known amount is shown before an estimate. A clipped standard can have both: the cell
        // then shows the known amount, while the range beside it comes from the estimate.
        if (band.standardAmount)
            amount = amountText(*band.standardAmount);
        else if (band.amount)
            amount = amountText(band.amount->amount);
        if (band.amount && band.amount->low && band.amount->high)
            range = amountText(*band.amount->low) + QStringLiteral("–") + amountText(*band.amount->high);
        if (band.leaveOneOutPercent)
            error = QLocale().toString(*band.leaveOneOutPercent, 'f', 1);
        // The cells must stay in the heading's order and number. A missing value is written as an
        // empty cell, so the columns after it don't shift.
        lines << QStringList{band.laneNumber,
                             band.place.sample ? QStringLiteral("サンプル") : QStringLiteral("マーカー"),
                             band.massText,
                             band.volume ? volumeText(band.volume->volume) : QString(),
                             band.percentOfLane ? percentText(*band.percentOfLane) : QString(),
                             band.ratioToReference ? ratioText(*band.ratioToReference) : QString(),
                             amount,
                             range,
                             error,
                             quantityNotes(table, band)}
                     .join(kTab);
    }
    return lines;
}

}  // namespace calibration
