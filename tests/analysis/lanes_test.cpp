// Lanes found from the picture: the real gel, and synthetic gels shaded either way, tilted
// and smiling.
#include "analysis/lanes.h"

#include "analysis/gellanes.h"

#include "calibration/realgel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

using analysis::GelPicture;
using analysis::Strip;

TEST(Lanes, TheRealGelsFourLanes)
{
    const GelPicture picture(QImage(QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif")));
    ASSERT_FALSE(picture.isNull());
    const std::vector<Strip> lanes = analysis::findLanes(picture, 150, 620);
    ASSERT_EQ(lanes.size(), realgel::kLanes.size());
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        EXPECT_NEAR(lanes[lane].x0, realgel::kLanes[lane][0], 2) << "lane " << lane + 1;
        EXPECT_NEAR(lanes[lane].x1 - 1, realgel::kLanes[lane][1], 2) << "lane " << lane + 1;
    }
}

// A synthetic gel 640 x 400: five lanes 70 columns wide centred on columns 80, 200, ... 560,
// each with eight bands and a faint smear between rows 60 and 340, on a grainy gel.
constexpr int kWidth = 640, kHeight = 400, kLaneHalfWidth = 35;
constexpr double kLaneCentres[] = {80, 200, 320, 440, 560};

struct Shading {
    double gel, band, smear;  // grey levels added: the gel, a band's peak, the smear
};
constexpr Shading kDarkOnLight{210, -130, -15};
constexpr Shading kLightOnDark{25, 160, 12};

// Where a lane's centre lies at row y: lanes that fan out from the wells' row (60) turn by
// `fan` degrees at the outer lanes, in proportion between.
double laneCentreAt(double centre, double y, double fan)
{
    const double degrees = fan * (centre - kWidth / 2.0) / (kLaneCentres[4] - kWidth / 2.0);
    return centre + (y - 60) * std::tan(degrees * M_PI / 180);
}

// The level at a point of the untouched gel, in its own coordinates.
double gelLevel(const Shading& shading, double x, double y, double bow, double fan = 0)
{
    for (const double straight : kLaneCentres) {
        const double centre = laneCentreAt(straight, y, fan);
        // Edges softened over a couple of columns, as a real lane's are.
        const double across = std::clamp(kLaneHalfWidth + 0.5 - std::abs(x - centre), 0.0, 2.0) / 2;
        if (across <= 0)
            continue;
        double level = shading.smear * double(y > 60 && y < 340);
        // The bow: bands at the middle of the gel run further than at its sides.
        const double shift = bow * (1 - std::pow((x - kWidth / 2.0) / (kWidth / 2.0), 2));
        for (int band = 0; band < 8; ++band) {
            const double row = 80 + 32 * band + band * band * 0.8 + shift;
            level += shading.band * std::exp(-std::pow((y - row) / 3.0, 2) / 2);
        }
        return shading.gel + across * level;
    }
    return shading.gel;
}

// The gel turned by `degrees` about the picture's centre, with a fixed grain.
QImage syntheticGel(const Shading& shading, double degrees = 0, double bow = 0, double fan = 0)
{
    QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
    std::mt19937 random(7);
    std::normal_distribution<double> grain(0, 4);
    const double angle = degrees * M_PI / 180, cx = kWidth / 2.0, cy = kHeight / 2.0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double gx = cx + (x - cx) * std::cos(angle) + (y - cy) * std::sin(angle);
            const double gy = cy - (x - cx) * std::sin(angle) + (y - cy) * std::cos(angle);
            const double level = gelLevel(shading, gx, gy, bow, fan) + grain(random);
            image.scanLine(y)[x] = uchar(std::clamp(std::lround(level), 0L, 255L));
        }
    return image;
}

TEST(Lanes, SyntheticGels)
{
    struct Case {
        const char* what;
        QImage picture;
        double tolerance;
    };
    const Case cases[] = {
        {"dark bands on a light gel", syntheticGel(kDarkOnLight), 1},
        {"light bands on a dark gel", syntheticGel(kLightOnDark), 1},
        // At the middle row, where the lanes lie as on the untilted gel.
        {"tilted by 3 degrees", syntheticGel(kLightOnDark, 3), 3},
        {"tilted the other way, dark bands", syntheticGel(kDarkOnLight, -3), 3},
        {"a smile of 8 rows", syntheticGel(kLightOnDark, 0, 8), 1},
    };
    for (const Case& c : cases) {
        const std::vector<Strip> lanes = analysis::findLanes(GelPicture(c.picture), 60, 340);
        ASSERT_EQ(lanes.size(), std::size(kLaneCentres)) << c.what;
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            EXPECT_NEAR(lanes[lane].x0, kLaneCentres[lane] - kLaneHalfWidth, c.tolerance) << c.what << ", lane " << lane;
            EXPECT_NEAR(lanes[lane].x1, kLaneCentres[lane] + kLaneHalfWidth + 1, c.tolerance) << c.what << ", lane " << lane;
        }
    }
}

// Lanes that fan out, the outer ones by 3 degrees either way, on a straight gel and on one turned
// 2 degrees: each lane's centre line follows its own lane down the gel (one common slant misses
// the outer lanes by 7 columns at the range's ends).
TEST(Lanes, FanningLanesAreEachFollowed)
{
    struct Case {
        const char* what;
        QImage picture;
        double turned, fan;
    };
    const Case cases[] = {
        {"fanning out", syntheticGel(kDarkOnLight, 0, 0, 3), 0, 3},
        {"fanning in, light bands", syntheticGel(kLightOnDark, 0, 0, -3), 0, -3},
        {"fanning out, turned 2 degrees", syntheticGel(kDarkOnLight, 2, 0, 3), 2, 3},
    };
    for (const Case& c : cases) {
        const analysis::GelLanes found = analysis::findGelLanes(GelPicture(c.picture), 60, 340);
        ASSERT_EQ(found.lanes.size(), std::size(kLaneCentres)) << c.what;
        const double angle = c.turned * M_PI / 180, cx = kWidth / 2.0, cy = kHeight / 2.0;
        for (std::size_t lane = 0; lane < found.lanes.size(); ++lane)
            for (const double gy : {80.0, 200.0, 320.0}) {
                // The lane's centre in the picture: the gel's point turned as the picture was.
                const double gx = laneCentreAt(kLaneCentres[lane], gy, c.fan);
                const double x = cx + (gx - cx) * std::cos(angle) - (gy - cy) * std::sin(angle);
                const double y = cy + (gx - cx) * std::sin(angle) + (gy - cy) * std::cos(angle);
                EXPECT_NEAR(found.lanes[lane].centreAt(y), x, 2) << c.what << ", lane " << lane + 1 << ", row " << y;
            }
    }
}

// Lanes that touch, with no gel between them, are two where their bands stand apart: five lanes
// 80 columns wide on a pitch of 80, every lane's bands at rows of its own. Not yet so: the
// column profile shows them as one plateau, and 2 lanes are found (run it with
// --gtest_also_run_disabled_tests).
TEST(Lanes, DISABLED_TouchingLanesAreTwo)
{
    constexpr double kPitch = 80, kFirst = 160;
    for (const bool darkBands : {true, false}) {
        const Shading shading = darkBands ? kDarkOnLight : kLightOnDark;
        QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
        std::mt19937 random(11);
        std::normal_distribution<double> grain(0, 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int lane = int(std::floor((x - kFirst + kPitch / 2) / kPitch));
                double level = shading.gel;
                if (lane >= 0 && lane < 5)
                    for (int band = 0; band < 6; ++band) {
                        const double row = 80 + 40 * band + 13 * lane + band * band;
                        level += shading.band * std::exp(-std::pow((y - row) / 3.0, 2) / 2);
                    }
                image.scanLine(y)[x] = uchar(std::clamp(std::lround(level + grain(random)), 0L, 255L));
            }
        const analysis::GelLanes found = analysis::findGelLanes(GelPicture(image), 60, 340);
        ASSERT_EQ(found.lanes.size(), 5u) << (darkBands ? "dark bands" : "light bands");
        for (std::size_t lane = 0; lane < found.lanes.size(); ++lane)
            EXPECT_NEAR(found.lanes[lane].centreAt(200), kFirst + kPitch * double(lane), 2)
                << (darkBands ? "dark bands" : "light bands") << ", lane " << lane + 1;
    }
}

TEST(Lanes, AnEvenPictureHasNone)
{
    QImage flat(200, 100, QImage::Format_Grayscale8);
    flat.fill(128);
    EXPECT_TRUE(analysis::findLanes(GelPicture(flat), 0, 100).empty());
    EXPECT_TRUE(analysis::findLanes(GelPicture(flat), 80, 20).empty());
}

}  // namespace

// Lanes the user set are taken where they lie on the canvas: an edge stored far off it (a
// million pixels) is cut back to it, a lane wholly off it is left out.
TEST(UserLanes, AreCutBackToTheCanvas)
{
    QImage image(400, 300, QImage::Format_Grayscale8);
    image.fill(200);
    const GelPicture picture(image);
    const gellanes::Lanes found = gellanes::find(picture, QSize(400, 300), {"0", "20", "399", "20", "0", "20"},
                                                 {"0", "280", "399", "280", "0", "280"});
    const gellanes::Lanes lanes = gellanes::withUserLanes(found, QStringLiteral("-1e6:240;300:1e6;-50:-10;399:1e6"));
    EXPECT_EQ(lanes.edges(), (std::vector<lanetext::Edges>{{0, 240}, {300, 400}}));
}
