// What the program finds on a copy of a real gel, held against what is known of it.
#include "analysis/gelfigures.h"

#include "analysis/lanes.h"
#include "analysis/profile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace gelfigures {

using analysis::GelLanes;
using analysis::GelPicture;
using analysis::Lane;
using analysis::Peak;
using gelvariants::KnownGel;
using gelvariants::Variant;

namespace {

// The listed row of the wells' bottom at column x of the original.
double wellRow(const KnownGel& gel, double x)
{
    if (gel.wells.empty())
        return -1e9;
    if (x <= gel.wells.front().x())
        return gel.wells.front().y();
    for (std::size_t i = 1; i < gel.wells.size(); ++i) {
        const QPointF a = gel.wells[i - 1], b = gel.wells[i];
        if (x <= b.x())
            return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
    }
    return gel.wells.back().y();
}

double listedCentre(const gelvariants::KnownLane& lane) { return (lane.x0 + lane.x1) / 2; }

}  // namespace

std::vector<Variant> variantsOf(const KnownGel& gel)
{
    const QImage& picture = gel.picture;
    std::vector<Variant> variants{gelvariants::original(picture), gelvariants::onDarkTable(picture),
                                  gelvariants::turned(picture, 2),  gelvariants::turned(picture, -3),
                                  gelvariants::turned(picture, 6),  gelvariants::inverted(picture)};
    // The PCR gel is already 640 wide: it is halved.
    variants.push_back(gelvariants::reducedJpeg(picture, picture.width() > 640 ? 640 : 320));
    variants.push_back(gelvariants::deep(picture));
    return variants;
}

std::vector<Variant> copiesOf(const KnownGel& gel)
{
    const QImage& picture = gel.picture;
    using gelvariants::Colouring;
    if (!gel.darkBands) {
        std::vector<Variant> copies = variantsOf(gel);
        copies.push_back(gelvariants::turned(picture, 4));
        copies.push_back(gelvariants::turned(picture, -4));
        copies.push_back(gelvariants::deepInverted(picture));
        copies.push_back(gelvariants::coloured(picture, Colouring::OrangeOnViolet));
        copies.push_back(gelvariants::coloured(picture, Colouring::GreenOnBlack));
        return copies;
    }
    return {gelvariants::original(picture),      gelvariants::onDarkTable(picture),
            gelvariants::turned(picture, 4),      gelvariants::turned(picture, -4),
            gelvariants::inverted(picture),       gelvariants::reducedJpeg(picture, picture.width() / 2),
            gelvariants::deep(picture),           gelvariants::coloured(picture, Colouring::BlueOnWhite)};
}

Figures measure(const KnownGel& gel, const Variant& variant)
{
    Figures figures;
    const GelPicture picture(variant.picture);
    const QTransform back = variant.map.inverted();
    const auto original = [&](double x, double y) {
        const QPointF p = back.map(QPointF(x + 0.5, y + 0.5));
        return QPointF(p.x() - 0.5, p.y() - 0.5);
    };
    // The range lines drawn level across the gel's lanes in the original: in the copy, from the
    // highest row of the start line to the lowest of the end line.
    const double left = gel.lanes.front().x0, right = gel.lanes.back().x1;
    const int y0 = int(std::floor(gelvariants::rowSpan(variant, gel.y0, left, right).first));
    const int y1 = int(std::ceil(gelvariants::rowSpan(variant, gel.y1, left, right).second)) + 1;
    const GelLanes found = analysis::findGelLanes(picture, y0, y1);

    const double middleRow = (gel.y0 + gel.y1) / 2;
    const double tolerance = 5 / variant.scale;
    std::vector<int> match(gel.lanes.size(), -1);
    for (const gelvariants::KnownLane& lane : gel.lanes)
        figures.lanes.listed += lane.holdsBands;
    for (std::size_t f = 0; f < found.lanes.size(); ++f) {
        const Lane& lane = found.lanes[f];
        // The found lane's middle in the original's columns, at the middle row of the range.
        double row = variant.place(lane.centreAt(0.5 * (y0 + y1)), middleRow).y();
        for (int pass = 0; pass < 3; ++pass) {
            const double x = original(lane.centreAt(row) - 0.5, row).x();
            row = variant.place(x, middleRow).y();
        }
        const QPointF middle = original(lane.centreAt(row) - 0.5, row);
        // Another gel of the picture beside this one.
        if (gel.right > gel.left && (middle.x() < gel.left || middle.x() > gel.right))
            continue;
        const double halfWidth = lane.width / variant.scale / 2;
        std::size_t nearest = 0;
        int covered = 0;
        for (std::size_t i = 0; i < gel.lanes.size(); ++i) {
            const double centre = listedCentre(gel.lanes[i]);
            if (std::abs(centre - middle.x()) < std::abs(listedCentre(gel.lanes[nearest]) - middle.x()))
                nearest = i;
            covered += std::abs(centre - middle.x()) < halfWidth;
        }
        if (covered > 1)
            ++figures.lanes.spanning;
        else if (std::abs(listedCentre(gel.lanes[nearest]) - middle.x()) > tolerance)
            ++figures.lanes.outside;
        else if (!gel.lanes[nearest].holdsBands)
            ++figures.lanes.empty;
        else if (match[nearest] < 0) {
            match[nearest] = int(f);
            ++figures.lanes.found;
            figures.lanes.wrongNumber += gel.lanes.size() > 4 && lane.number != int(nearest) + 1;
        }
    }

    std::ostringstream misses;
    for (std::size_t i = 0; i < gel.lanes.size(); ++i) {
        const gelvariants::KnownLane& known = gel.lanes[i];
        if (known.bands.empty())
            continue;
        figures.bands.listed += int(known.bands.size());
        figures.bands.listedPerLane.push_back(int(known.bands.size()));
        figures.bands.foundPerLane.push_back(0);
        if (match[i] < 0) {
            misses << " lane " << i + 1 << " not found;";
            continue;
        }
        const Lane& lane = found.lanes[std::size_t(match[i])];
        const double centre = listedCentre(known);
        const int top = int(std::lround(variant.place(centre, gel.y0).y()));
        const int bottom = int(std::lround(variant.place(centre, gel.y1).y()));
        const std::vector<Peak> bands = analysis::detectBands(picture, lane, top, bottom, &found);
        const double within = variant.scale < 1 ? 2 : gel.bandTolerance;
        std::vector<bool> used(bands.size(), false);
        for (std::size_t b = 0; b < known.bands.size(); ++b) {
            const double expected = variant.place(centre, known.bands[b]).y();
            // A band listed to within a few rows only is looked for that much further.
            const double allowed = known.precise[b] ? within : within + 1.5;
            std::optional<std::size_t> best;
            for (std::size_t p = 0; p < bands.size(); ++p)
                if (!used[p] && std::abs(bands[p].centre - expected) <= allowed &&
                    (!best || std::abs(bands[p].centre - expected) < std::abs(bands[*best].centre - expected)))
                    best = p;
            if (best) {
                used[*best] = true;
                ++figures.bands.found;
                ++figures.bands.foundPerLane.back();
            } else {
                misses << " lane " << i + 1 << " missed " << known.bands[b];
                std::optional<double> nearest;
                for (const Peak& band : bands)
                    if (!nearest || std::abs(band.centre - expected) < std::abs(*nearest - expected))
                        nearest = band.centre;
                if (nearest)
                    misses << " (nearest " << original(lane.centreAt(*nearest) - 0.5, *nearest).y() << ")";
                misses << ";";
            }
        }
        for (std::size_t p = 0; p < bands.size() && known.allBands; ++p) {
            if (used[p])
                continue;
            const QPointF at = original(lane.centreAt(bands[p].centre) - 0.5, bands[p].centre);
            ++figures.bands.added;
            misses << " lane " << i + 1 << " added " << at.y() << ";";
        }
    }
    // In every lane found, no band on the wells or the gel's bottom edge.
    for (std::size_t i = 0; i < gel.lanes.size(); ++i) {
        if (match[i] < 0 || !gel.lanes[i].bands.empty())
            continue;
        const Lane& lane = found.lanes[std::size_t(match[i])];
        const double centre = listedCentre(gel.lanes[i]);
        const int top = int(std::lround(variant.place(centre, gel.y0).y()));
        const int bottom = int(std::lround(variant.place(centre, gel.y1).y()));
        for (const Peak& band : analysis::detectBands(picture, lane, top, bottom, &found)) {
            const QPointF at = original(lane.centreAt(band.centre) - 0.5, band.centre);
            if (at.y() < wellRow(gel, at.x()) + 4 || (gel.bottomEdge > 0 && at.y() > gel.bottomEdge - 4)) {
                ++figures.bands.added;
                misses << " lane " << i + 1 << " band on wells or edge at " << at.y() << " (row " << band.centre;
                if (std::size_t(match[i]) < found.wellsEnd.size())
                    misses << ", wells end " << found.wellsEnd[std::size_t(match[i])];
                misses << ");";
            }
        }
    }
    figures.bands.misses = misses.str();
    return figures;
}

}  // namespace gelfigures
