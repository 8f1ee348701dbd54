// The real gels and the copies made of them: lanes and ladder bands found against those known.
#include "analysis/gelfigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

using gelfigures::Figures;

namespace {

void print(const gelvariants::KnownGel& gel)
{
    for (const gelvariants::Variant& variant : gelfigures::variantsOf(gel)) {
        const Figures f = gelfigures::measure(gel, variant);
        std::printf("%-10s %-30s lanes %2d/%2d empty %d spanning %d outside %d numbers off %d | bands %3d/%3d added %d |%s\n",
                    gel.name.c_str(), variant.name.c_str(), f.lanes.found, f.lanes.listed, f.lanes.empty,
                    f.lanes.spanning, f.lanes.outside, f.lanes.wrongNumber, f.bands.found, f.bands.listed,
                    f.bands.added, f.bands.misses.c_str());
    }
}

}  // namespace

// Every copy of both real gels (turned 4 degrees either way, inverted as 16 bits, and the colour
// photographs: orange bands on violet, green on black): every lane holding bands found within 5
// picture pixels of its place, numbered by it, none spanning two lanes, outside the gel or on an
// empty comb place; at least 95 % of each ladder lane's bands found within the gel's tolerance (1
// row on the ladder gel, 2 on the PCR gel and on reduced copies); no band on the wells, the gel's
// edge or the label, none added in a ladder lane. Where the program still falls short, the table
// says by how much.
TEST(RealGelVariants, LanesAndLadderBandsOnEveryCopy)
{
    struct Shortfall {
        std::string gel, variant;
        int lanesMissed = 0, bandsMissed = 0, bandsAdded = 0;
    };
    const Shortfall shortfalls[] = {
        // Lane 4's flat-topped 200 bp band lies 1.1 rows off its listed centre on these copies.
        {"first gel", "turned 2 degrees", 0, 1, 1},
        {"first gel", "turned 6 degrees", 0, 1, 1},
        {"first gel", "reduced to 640 wide, JPEG 75", 0, 1, 0},
        {"first gel", "turned 4 degrees", 0, 1, 1},
        // Halved, the PCR gel's lanes are 14 columns wide and its ladder bands 2 to 4 rows apart:
        // lane 7 is missed and the closest ladder bands merge.
        {"PCR gel", "reduced to 320 wide, JPEG 75", 1, 7, 1},
    };
    for (const auto& gel : {gelvariants::firstGel(), gelvariants::pcrGel()}) {
        for (const gelvariants::Variant& variant : gelfigures::copiesOf(gel)) {
            SCOPED_TRACE(gel.name + ", " + variant.name);
            Shortfall allowed;
            for (const Shortfall& shortfall : shortfalls)
                if (shortfall.gel == gel.name && shortfall.variant == variant.name)
                    allowed = shortfall;
            const Figures f = gelfigures::measure(gel, variant);
            SCOPED_TRACE(f.bands.misses);
            EXPECT_GE(f.lanes.found, f.lanes.listed - allowed.lanesMissed);
            EXPECT_EQ(f.lanes.spanning, 0);
            EXPECT_EQ(f.lanes.outside, 0);
            EXPECT_EQ(f.lanes.empty, 0);
            EXPECT_EQ(f.lanes.wrongNumber, 0);
            int missed = 0;
            for (std::size_t lane = 0; lane < f.bands.listedPerLane.size(); ++lane) {
                const int listed = f.bands.listedPerLane[lane], found = f.bands.foundPerLane[lane];
                missed += listed - found;
                if (allowed.bandsMissed == 0) {
                    EXPECT_GE(100 * found, 95 * listed) << "ladder lane " << lane + 1;
                }
            }
            EXPECT_LE(missed, allowed.bandsMissed);
            EXPECT_LE(f.bands.added, allowed.bandsAdded);
        }
    }
}

// The DNA gels with only some wells loaded (lanes 1, 4, 10 and 12 of the PCR gel, lanes 1, 3 and 4
// of the first gel, the others painted over with the gel beside them) and the Western blots, each
// membrane as a gel, with every copy made of each: the lanes found within 5 pixels of their
// measured centres, the false lanes (on an empty place, on the printed marks, the authors' plot
// and the frames beside the membranes, or spanning two lanes), the measured bands found within a
// row (2 on the PCR gel and reduced copies; a flat-topped clipped band's middle lies up to 3 rows
// off its fitted centre) and the bands that are none, held at least as well as the program finds
// them today where it still falls short of every lane, no false lane and every band.
TEST(RealGelVariants, FewWellsLoadedAndBlotsOnEveryCopy)
{
    struct Held {
        std::string gel, copy;
        int lanes, falseLanes, bands, added;
    };
    const Held held[] = {
        {"PCR gel, 4 lanes loaded", "as it is", 4, 0, 34, 0},
        {"PCR gel, 4 lanes loaded", "on a dark table", 4, 0, 34, 0},
        {"PCR gel, 4 lanes loaded", "turned 2 degrees", 0, 2, 0, 0},
        {"PCR gel, 4 lanes loaded", "turned -3 degrees", 4, 2, 34, 0},
        {"PCR gel, 4 lanes loaded", "turned 6 degrees", 0, 2, 0, 0},
        {"PCR gel, 4 lanes loaded", "inverted", 4, 0, 34, 0},
        {"PCR gel, 4 lanes loaded", "reduced to 320 wide, JPEG 75", 0, 1, 0, 0},
        {"PCR gel, 4 lanes loaded", "16-bit, 200 to 3500", 4, 0, 34, 0},
        {"PCR gel, 4 lanes loaded", "turned 4 degrees", 0, 3, 0, 0},
        {"PCR gel, 4 lanes loaded", "turned -4 degrees", 4, 1, 33, 0},
        {"PCR gel, 4 lanes loaded", "inverted, 16-bit", 4, 0, 34, 0},
        {"PCR gel, 4 lanes loaded", "orange on violet", 4, 0, 34, 0},
        {"PCR gel, 4 lanes loaded", "green on black", 4, 0, 34, 0},
        {"first gel, 3 lanes loaded", "as it is", 3, 0, 45, 0},
        {"first gel, 3 lanes loaded", "on a dark table", 3, 0, 45, 0},
        {"first gel, 3 lanes loaded", "turned 2 degrees", 3, 0, 44, 1},
        {"first gel, 3 lanes loaded", "turned -3 degrees", 3, 0, 45, 0},
        {"first gel, 3 lanes loaded", "turned 6 degrees", 3, 0, 45, 0},
        {"first gel, 3 lanes loaded", "inverted", 3, 0, 45, 0},
        {"first gel, 3 lanes loaded", "reduced to 640 wide, JPEG 75", 3, 0, 44, 0},
        {"first gel, 3 lanes loaded", "16-bit, 200 to 3500", 3, 0, 45, 0},
        {"first gel, 3 lanes loaded", "turned 4 degrees", 3, 0, 44, 1},
        {"first gel, 3 lanes loaded", "turned -4 degrees", 3, 0, 45, 0},
        {"first gel, 3 lanes loaded", "inverted, 16-bit", 3, 0, 45, 0},
        {"first gel, 3 lanes loaded", "orange on violet", 3, 0, 45, 0},
        {"first gel, 3 lanes loaded", "green on black", 3, 0, 45, 0},
        {"BiP blot", "as it is", 8, 0, 15, 0},
        {"BiP blot", "on a dark table", 6, 4, 4, 0},
        {"BiP blot", "turned 4 degrees", 5, 7, 4, 0},
        {"BiP blot", "turned -4 degrees", 2, 5, 6, 0},
        {"BiP blot", "inverted", 8, 0, 15, 0},
        {"BiP blot", "reduced to 1500 wide, JPEG 75", 8, 0, 17, 0},
        {"BiP blot", "16-bit, 200 to 3500", 8, 0, 15, 0},
        {"BiP blot", "blue on white", 8, 0, 15, 0},
        {"actin blot", "as it is", 8, 0, 11, 0},
        {"actin blot", "on a dark table", 8, 0, 8, 0},
        {"actin blot", "turned 4 degrees", 8, 0, 11, 0},
        {"actin blot", "turned -4 degrees", 8, 0, 11, 0},
        {"actin blot", "inverted", 8, 0, 11, 0},
        {"actin blot", "reduced to 1500 wide, JPEG 75", 8, 0, 13, 0},
        {"actin blot", "16-bit, 200 to 3500", 8, 0, 11, 0},
        {"actin blot", "blue on white", 8, 0, 9, 0},
        {"replicate blot", "as it is", 7, 1, 13, 0},
        {"replicate blot", "on a dark table", 7, 0, 13, 0},
        {"replicate blot", "turned 4 degrees", 7, 0, 14, 0},
        {"replicate blot", "turned -4 degrees", 6, 0, 12, 0},
        {"replicate blot", "inverted", 7, 1, 13, 0},
        {"replicate blot", "reduced to 2400 wide, JPEG 75", 7, 1, 14, 0},
        {"replicate blot", "16-bit, 200 to 3500", 7, 1, 13, 0},
        {"replicate blot", "blue on white", 7, 1, 13, 0},
        {"replicate H4", "as it is", 5, 0, 5, 0},
        {"replicate H4", "on a dark table", 5, 0, 5, 0},
        {"replicate H4", "turned 4 degrees", 0, 13, 0, 0},
        {"replicate H4", "turned -4 degrees", 0, 0, 0, 0},
        {"replicate H4", "inverted", 5, 0, 5, 0},
        {"replicate H4", "reduced to 2400 wide, JPEG 75", 5, 0, 5, 0},
        {"replicate H4", "16-bit, 200 to 3500", 5, 0, 5, 0},
        {"replicate H4", "blue on white", 5, 0, 5, 0},
    };
    for (const auto& gel : {gelvariants::withLanesLoaded(gelvariants::pcrGel(), {0, 3, 9, 11}),
                            gelvariants::withLanesLoaded(gelvariants::firstGel(), {0, 2, 3}), gelvariants::bipBlot(),
                            gelvariants::actinBlot(), gelvariants::replicateBlot(), gelvariants::replicateLoadingControl()}) {
        for (const gelvariants::Variant& variant : gelfigures::copiesOf(gel)) {
            SCOPED_TRACE(gel.name + ", " + variant.name);
            const auto row = std::find_if(std::begin(held), std::end(held),
                                          [&](const Held& h) { return h.gel == gel.name && h.copy == variant.name; });
            ASSERT_NE(row, std::end(held));
            const Figures f = gelfigures::measure(gel, variant);
            SCOPED_TRACE(f.bands.misses);
            EXPECT_GE(f.lanes.found, row->lanes);
            EXPECT_LE(f.lanes.empty + f.lanes.spanning + f.lanes.outside, row->falseLanes);
            EXPECT_GE(f.bands.found, row->bands);
            EXPECT_LE(f.bands.added, row->added);
        }
    }
}

// Prints the figures of every copy of both gels; run by hand with --gtest_also_run_disabled_tests.
TEST(RealGelFigures, DISABLED_Print)
{
    print(gelvariants::firstGel());
    print(gelvariants::pcrGel());
}

// Prints the figures of every copy the table is measured on, of every shared picture.
TEST(RealGelFigures, DISABLED_PrintAll)
{
    const char* only = std::getenv("GEL");
    for (const auto& gel : {gelvariants::firstGel(), gelvariants::pcrGel(),
                            gelvariants::withLanesLoaded(gelvariants::pcrGel(), {0, 3, 9, 11}),
                            gelvariants::withLanesLoaded(gelvariants::firstGel(), {0, 2, 3}), gelvariants::bipBlot(),
                            gelvariants::actinBlot(), gelvariants::replicateBlot(), gelvariants::replicateLoadingControl()}) {
        if (only && gel.name.find(only) == std::string::npos)
            continue;
        for (const gelvariants::Variant& variant : gelfigures::copiesOf(gel)) {
            const Figures f = gelfigures::measure(gel, variant);
            std::printf("%-14s %-30s lanes %2d/%2d empty %d spanning %d outside %d numbers off %d | bands %3d/%3d added %d |%s\n",
                        gel.name.c_str(), variant.name.c_str(), f.lanes.found, f.lanes.listed, f.lanes.empty,
                        f.lanes.spanning, f.lanes.outside, f.lanes.wrongNumber, f.bands.found, f.bands.listed,
                        f.bands.added, f.bands.misses.c_str());
            std::fflush(stdout);
        }
    }
}

#include "analysis/lanes.h"

// Prints the lanes found on every copy of both gels.
TEST(RealGelFigures, DISABLED_PrintLanes)
{
    for (const auto& gel : {gelvariants::firstGel(), gelvariants::pcrGel(),
                            gelvariants::withLanesLoaded(gelvariants::pcrGel(), {0, 3, 9, 11}),
                            gelvariants::withLanesLoaded(gelvariants::firstGel(), {0, 2, 3}), gelvariants::bipBlot(),
                            gelvariants::actinBlot(), gelvariants::replicateBlot(), gelvariants::replicateLoadingControl()}) {
        if (std::getenv("GEL") && gel.name.find(std::getenv("GEL")) == std::string::npos)
            continue;
        for (const gelvariants::Variant& variant : gelfigures::copiesOf(gel)) {
            const analysis::GelPicture picture(variant.picture);
            const int y0 = int(gelvariants::rowSpan(variant, gel.y0, gel.lanes.front().x0, gel.lanes.back().x1).first);
            const int y1 = int(gelvariants::rowSpan(variant, gel.y1, gel.lanes.front().x0, gel.lanes.back().x1).second) + 1;
            const analysis::GelLanes found = analysis::findGelLanes(picture, y0, y1);
            if (std::getenv("GEL") && gel.name.find(std::getenv("GEL")) == std::string::npos)
                continue;
            std::printf("%s, %s: rows %d-%d pitch %.1f width %.1f dark %d gel %d-%d:", gel.name.c_str(), variant.name.c_str(),
                        y0, y1, found.pitch, found.usualWidth, found.darkBands, found.gel.left(), found.gel.right());
            for (std::size_t i = 0; i < found.lanes.size(); ++i)
                std::printf(" %d@%.1f%s", found.lanes[i].number, found.lanes[i].centreAt((y0 + y1) / 2.0),
                            found.wellsEnd.empty() ? "" : ("/w" + std::to_string(int(found.wellsEnd[i]))).c_str());
            std::printf("\n");
        }
    }
}

// Prints the profile's peaks (centre, height, prominence) in the ladder lanes of every copy of the
// PCR gel, as found.
TEST(RealGelFigures, DISABLED_PrintLadderPeaks)
{
    const gelvariants::KnownGel gel = gelvariants::pcrGel();
    for (const gelvariants::Variant& variant : gelfigures::variantsOf(gel)) {
        const analysis::GelPicture picture(variant.picture);
        const int y0 = int(std::floor(gelvariants::rowSpan(variant, gel.y0, gel.lanes.front().x0, gel.lanes.back().x1).first));
        const int y1 = int(std::ceil(gelvariants::rowSpan(variant, gel.y1, gel.lanes.front().x0, gel.lanes.back().x1).second)) + 1;
        const analysis::GelLanes found = analysis::findGelLanes(picture, y0, y1);
        for (const analysis::Lane& lane : found.lanes) {
            if (lane.number != 1 && lane.number != 10)
                continue;
            const analysis::Profile profile = analysis::laneProfile(picture, lane, y0, y1, found.darkBands, &found);
            std::printf("%s lane %d noise %.0f:", variant.name.c_str(), lane.number, profile.noise);
            for (const analysis::Peak& peak : analysis::findPeaks(profile))
                std::printf(" %.1f/%.0f/%.0f", peak.centre, peak.height, peak.prominence);
            std::printf("\n");
        }
    }
}

// Prints, for every copy of both gels, the peaks of each lane found that rise 5 % to 9 % of the
// tallest peak near them: the ones the band rule weighs most closely.
TEST(RealGelFigures, DISABLED_PrintCloseCalls)
{
    for (const auto& gel : {gelvariants::firstGel(), gelvariants::pcrGel()}) {
        for (const gelvariants::Variant& variant : gelfigures::variantsOf(gel)) {
            const analysis::GelPicture picture(variant.picture);
            const int y0 = int(std::floor(gelvariants::rowSpan(variant, gel.y0, gel.lanes.front().x0, gel.lanes.back().x1).first));
            const int y1 = int(std::ceil(gelvariants::rowSpan(variant, gel.y1, gel.lanes.front().x0, gel.lanes.back().x1).second)) + 1;
            const analysis::GelLanes found = analysis::findGelLanes(picture, y0, y1);
            for (const analysis::Lane& lane : found.lanes) {
                const analysis::Profile profile = analysis::laneProfile(picture, lane, y0, y1, found.darkBands, &found);
                const std::vector<analysis::Peak> peaks = analysis::findPeaks(profile);
                for (const analysis::Peak& peak : peaks) {
                    double tallest = 0;
                    for (const analysis::Peak& other : peaks)
                        if (std::abs(other.centre - peak.centre) <= std::round(0.64 * lane.width))
                            tallest = std::max(tallest, other.height);
                    const double share = peak.prominence / tallest;
                    if (share >= 0.05 && share < 0.09)
                        std::printf("%s %s lane %d: %.1f share %.3f noise x %.1f\n", gel.name.c_str(), variant.name.c_str(),
                                    lane.number, peak.centre, share, peak.prominence / profile.noise);
                }
            }
        }
    }
}
