// Band volumes on the real ladder gel and its variants, against the amounts the ladder's maker gives.
#include "analysis/bandvolume.h"
#include "analysis/gelvariants.h"
#include "analysis/lanes.h"
#include "calibration/amountcurve.h"
#include "calibration/realgel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

// ng per band for 1 ug of the 1 kb Plus ladder, in the order of realgel::kSizes.
constexpr std::array<double, 15> kAmounts{40, 40, 48, 40, 32, 120, 40, 57, 45, 122, 124, 49, 37, 32, 61};

TEST(BandVolumeRealGel, Explore)
{
    const gelvariants::KnownGel gel = gelvariants::firstGel();
    const analysis::GelPicture picture(gel.picture);
    const analysis::GelLanes found = analysis::findGelLanes(picture, int(gel.y0), int(gel.y1));
    for (const auto method : {analysis::VolumeMethod::Borders, analysis::VolumeMethod::Gaussians}) {
        double total = 0;
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const analysis::Lane straight = analysis::straightLane(realgel::kLanes[lane][0], realgel::kLanes[lane][1] + 1);
            const std::vector<double> centres(realgel::kCentres[lane].begin(), realgel::kCentres[lane].end());
            const analysis::LaneVolumes volumes = analysis::measureVolumes(
                picture, straight, int(gel.y0), int(gel.y1), centres, method, false, analysis::clippingOf(picture, false, false), &found);
            std::vector<calibration::AmountStandard> standards;
            for (std::size_t b = 0; b < 15; ++b)
                standards.push_back({volumes.bands[b].volume, kAmounts[b]});
            const auto origin = calibration::amountLeaveOneOut(calibration::AmountCurve::ThroughOrigin, standards);
            const auto offset = calibration::amountLeaveOneOut(calibration::AmountCurve::WithOffset, standards);
            const calibration::ChosenAmountCurve chosen = calibration::chooseAmountCurve(standards);
            std::printf("method %d lane %zu origin %.1f offset %.1f chosen %.1f others %zu\n", int(method), lane + 1,
                        *calibration::meanAbsolute(origin), *calibration::meanAbsolute(offset), *chosen.meanLeaveOneOut,
                        volumes.others.size());
            for (std::size_t b = 0; b < 15; ++b)
                std::printf("  %6.0f v %9.0f  c %6.1f [%6.1f %6.1f] s %4.1f err %+.1f\n", realgel::kSizes[b], volumes.bands[b].volume,
                            volumes.bands[b].centre, volumes.bands[b].top, volumes.bands[b].bottom, volumes.bands[b].sigma, *origin[b]);
            for (const auto& other : volumes.others)
                std::printf("  other c %6.1f s %4.1f v %9.0f\n", other.centre, other.sigma, other.volume);
            total += *chosen.meanLeaveOneOut;
        }
        std::printf("method %d mean %.2f\n", int(method), total / 4);
    }
}

}  // namespace
namespace {
TEST(BandVolumeRealGel, Dump)
{
    const gelvariants::KnownGel gel = gelvariants::firstGel();
    const analysis::GelPicture picture(gel.picture);
    const analysis::GelLanes found = analysis::findGelLanes(picture, int(gel.y0), int(gel.y1));
    for (std::size_t lane : {0, 3}) {
        const analysis::Lane straight = analysis::straightLane(realgel::kLanes[lane][0], realgel::kLanes[lane][1] + 1);
        const analysis::Profile p = analysis::amountProfile(picture, straight, int(gel.y0), int(gel.y1), false, &found);
        std::printf("lane %zu noise %.0f\n", lane + 1, p.noise);
        for (std::size_t i = 0; i < p.values.size(); i += 1)
            std::printf("%d %.0f\n", p.top + int(i), p.values[i] / 1000);
    }
}
}
