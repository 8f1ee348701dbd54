// The band finding on the real gel of tests/data/gels: snapping clicks near each listed band
// centre, and detecting exactly the resolved bands of each lane.
#include "analysis/lanes.h"
#include "analysis/profile.h"
#include "calibration/realgel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using namespace analysis;

namespace {

const GelPicture& realGel()
{
    static const GelPicture picture(QImage(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif"));
    return picture;
}

Strip laneStrip(size_t lane)
{
    return {realgel::kLanes[lane][0], realgel::kLanes[lane][1] + 1};
}

std::string bandName(size_t lane, size_t band)
{
    return "lane " + std::to_string(lane + 1) + ", " + std::to_string(realgel::kSizes[band]) + " bp";
}

// The listed centres are lane averages across the lane's central 60 %, themselves good to
// about half a row; the program snaps across the same part of the lane once it has found the
// lanes. 55 of the 60 bands snap within half a row of them, the other five (the flat-topped
// 200 to 400 bp bands of lanes 2 to 4, and lane 2's 100 bp band) within 0.64 rows. (At a
// lane's middle column alone the bands lie up to a row off them: the bands of lane 1 step
// down by about a row at x = 383.)
constexpr double kTolerance = 0.65;

// The listed band nearest a picture row.
size_t nearestListedBand(size_t lane, double pictureY)
{
    const auto& centres = realgel::kCentres[lane];
    const auto nearest = std::min_element(centres.begin(), centres.end(), [&](double a, double b) {
        return std::abs(a - pictureY) < std::abs(b - pictureY);
    });
    return size_t(nearest - centres.begin());
}

}  // namespace

TEST(RealGelSnap, ClicksNearEveryBandLandOnItsCentre)
{
    const GelPicture& picture = realGel();
    ASSERT_FALSE(picture.isNull());
    // The canvas the program paints this picture on at 100 %: clicks there are whole canvas
    // pixels, so a click is known to about 1.4 picture rows only.
    const PixelMapping defaultCanvas{QSize(475, 355), picture.size()};
    struct Zoom {
        const char* name;
        double window;  // picture rows
        bool wholeCanvasClicks;
    };
    const Zoom zooms[] = {
        {"400 %: eight picture rows", 8.0, false},
        {"100 %: three canvas pixels", std::max(3 * defaultCanvas.pictureYPerCanvas(), 8.0), true},
    };
    // The lanes as the program finds them between its range lines.
    const std::vector<Strip> lanes = analysis::findLanes(picture, 150, 620);
    ASSERT_EQ(lanes.size(), realgel::kLanes.size());
    for (const Zoom& zoom : zooms) {
        SCOPED_TRACE(zoom.name);
        for (size_t lane = 0; lane < realgel::kLanes.size(); ++lane) {
            const double middleColumn = 0.5 * (realgel::kLanes[lane][0] + realgel::kLanes[lane][1]);
            for (size_t band = 0; band < realgel::kSizes.size(); ++band) {
                SCOPED_TRACE(bandName(lane, band));
                std::optional<double> firstSnap;
                for (const double offset : {-5.0, -3.0, 3.0, 5.0}) {
                    SCOPED_TRACE("clicked " + std::to_string(offset) + " rows off");
                    double clickX = middleColumn, clickY = realgel::kCentres[lane][band] + offset;
                    if (zoom.wholeCanvasClicks) {
                        clickX = defaultCanvas.toPictureX(std::round(defaultCanvas.toCanvasX(clickX)));
                        clickY = defaultCanvas.toPictureY(std::round(defaultCanvas.toCanvasY(clickY)));
                    }
                    const std::optional<double> snapped = snapToBand(picture, clickX, clickY, zoom.window, lanes[lane]);
                    ASSERT_TRUE(snapped.has_value());
                    // Where the click is known only to a canvas pixel, the band nearest the
                    // known click is the one meant.
                    const size_t meant = nearestListedBand(lane, clickY);
                    EXPECT_NEAR(*snapped, realgel::kCentres[lane][meant], kTolerance);
                    EXPECT_EQ(nearestListedBand(lane, *snapped), meant);
                    if (meant == band) {
                        // Every click on a band lands on one and the same centre.
                        if (firstSnap) {
                            EXPECT_EQ(*snapped, *firstSnap);
                        }
                        firstSnap = snapped;
                    }
                }
            }
        }
    }
}

// Rows 150 to 620: below the wells (about row 50), which are no bands, and past the 100 bp
// band (about row 590) into the empty gel beneath it.
TEST(RealGelDetection, FindsExactlyTheResolvedBandsOfEachLane)
{
    const GelPicture& picture = realGel();
    ASSERT_FALSE(picture.isNull());
    for (size_t lane = 0; lane < realgel::kLanes.size(); ++lane) {
        SCOPED_TRACE("lane " + std::to_string(lane + 1));
        const std::vector<Peak> bands = detectBands(picture, laneStrip(lane), 150, 620);
        ASSERT_EQ(bands.size(), realgel::kSizes.size());
        for (size_t band = 0; band < bands.size(); ++band) {
            SCOPED_TRACE(bandName(lane, band));
            EXPECT_NEAR(bands[band].centre, realgel::kCentres[lane][band], 1.0);
        }
    }
}
