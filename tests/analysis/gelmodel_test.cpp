// Lanes and bands on synthetic gels made to show one thing each: close and shouldered bands, the
// wells' rim under the start line, a crowded comb with faint and empty lanes, a drifting lane, and
// the snap's search window.
#include "analysis/lanes.h"
#include "analysis/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace analysis;

namespace {

// A little noise, the same on every run: a hash of the pixel, -0.5..0.5.
double fixedNoise(int x, int y)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 1001) / 1000.0 - 0.5;
}

// An 8-bit grey picture whose level at (x, y) is given, rounded and clipped.
QImage greyPicture(int width, int height, const std::function<double(double, double)>& level)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(std::clamp(std::lround(level(x, y) + 3 * fixedNoise(x, y)), 0L, 255L));
    return image;
}

double gaussian(double offset, double sigma) { return std::exp(-offset * offset / (2 * sigma * sigma)); }

// How much of a lane centred on `centre`, `halfWidth` either side, covers column x: its edges
// softened over two columns.
double across(double x, double centre, double halfWidth)
{
    return std::clamp((halfWidth + 1 - std::abs(x - centre)) / 2, 0.0, 1.0);
}

// One light lane 40 columns wide down a 120 x 300 dark picture, with bands (row, height).
struct Band {
    double row, height, sigma = 2.5;
};

QImage oneLane(const std::vector<Band>& bands)
{
    return greyPicture(120, 300, [&](double x, double y) {
        double level = 0;
        for (const Band& band : bands)
            level += band.height * gaussian(y - band.row, band.sigma);
        return 20 + across(x, 60, 20) * level;
    });
}

std::string listOf(const std::vector<double>& rows)
{
    std::string text;
    for (const double row : rows)
        text += " " + std::to_string(row);
    return text;
}

std::vector<double> centresOf(const std::vector<Peak>& peaks)
{
    std::vector<double> centres;
    for (const Peak& peak : peaks)
        centres.push_back(peak.centre);
    return centres;
}

}  // namespace

// Two bands as close as their own width still show two maxima and are two bands; one band is one.
TEST(GelBands, ClosePairsAreSplitAndASingleBandIsOne)
{
    struct Case {
        const char* what;
        std::vector<Band> bands;
        std::vector<double> centres;
    };
    const Case cases[] = {
        {"one band", {{150, 150}}, {150}},
        {"a pair 8 rows apart", {{146, 150}, {154, 150}}, {146, 154}},
        {"a bright and a fainter band 10 rows apart", {{146, 180}, {156, 80}}, {146, 156}},
        {"three bands 8 rows apart", {{100, 120}, {108, 120}, {116, 120}}, {100, 108, 116}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GelPicture picture(oneLane(c.bands));
        const std::vector<double> found = centresOf(detectBands(picture, straightLane(40, 81), 60, 260));
        ASSERT_EQ(found.size(), c.centres.size()) << listOf(found);
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], c.centres[i], 0.6) << "band " << i;
    }
}

// Eight lanes 26 columns wide on a 32-column comb (columns 32 .. 256), each with a bright wells'
// rim just below the start line at row 40 and bands below it; lane 5 empty but for its well.
TEST(GelBands, TheWellsRimBelowTheStartLineIsNoBand)
{
    const double pitch = 32, first = 48;
    const auto level = [&](double x, double y) {
        double value = 18;
        for (int lane = 0; lane < 8; ++lane) {
            const double centre = first + lane * pitch;
            const double cover = across(x, centre, 13);
            if (cover <= 0)
                continue;
            double signal = 70 * gaussian(y - 44, 1.5);  // the wells' rim
            if (lane != 4)
                signal += 160 * gaussian(y - 120 - 6 * lane, 2.5) + 90 * gaussian(y - 200 + 4 * lane, 2.5);
            value += cover * signal;
        }
        return value;
    };
    const GelPicture picture(greyPicture(320, 300, level));
    const GelLanes found = findGelLanes(picture, 40, 280);
    ASSERT_EQ(found.lanes.size(), 7u);
    int expected = 1;
    for (const Lane& lane : found.lanes) {
        if (expected == 5)
            ++expected;  // the empty lane is counted, not returned
        SCOPED_TRACE("lane " + std::to_string(expected));
        EXPECT_EQ(lane.number, expected);
        EXPECT_NEAR(lane.centreAt(160), first + (expected - 1) * pitch + 0.5, 1.0);
        const std::vector<double> bands = centresOf(detectBands(picture, lane, 40, 280, &found));
        ASSERT_EQ(bands.size(), 2u);
        EXPECT_NEAR(bands[0], 120 + 6 * (expected - 1), 0.6);
        EXPECT_NEAR(bands[1], 200 - 4 * (expected - 1), 0.6);
        ++expected;
    }
}

// Twenty lanes 14 columns wide on an 18-column comb: bright lanes (160 grey levels), faint lanes
// 20 grey levels high beside them, and empty comb positions between; every lane with bands is
// found on its place and numbered by it.
TEST(GelLanes, ACrowdedCombWithFaintAndEmptyLanes)
{
    constexpr int kLanes = 20;
    const double pitch = 18, first = 30;
    // 0 empty, 1 faint, 2 bright.
    const int kind[kLanes] = {2, 1, 2, 0, 2, 1, 1, 2, 0, 0, 2, 1, 2, 2, 0, 1, 2, 1, 2, 2};
    const auto level = [&](double x, double y) {
        double value = 25;
        for (int lane = 0; lane < kLanes; ++lane) {
            if (kind[lane] == 0)
                continue;
            const double cover = across(x, first + lane * pitch, 7);
            if (cover <= 0)
                continue;
            const double height = kind[lane] == 2 ? 160 : 20;
            double signal = 0;
            for (int band = 0; band < 4; ++band)
                signal += height * gaussian(y - (70 + 45 * band + 3 * lane), 2.5);
            value += cover * signal;
        }
        return value;
    };
    const GelPicture picture(greyPicture(400, 300, level));
    const GelLanes found = findGelLanes(picture, 40, 280);
    std::vector<int> expected;
    for (int lane = 0; lane < kLanes; ++lane)
        if (kind[lane] != 0)
            expected.push_back(lane + 1);
    ASSERT_EQ(found.lanes.size(), expected.size());
    EXPECT_NEAR(found.pitch, pitch, 0.3);
    for (std::size_t i = 0; i < found.lanes.size(); ++i) {
        SCOPED_TRACE("lane " + std::to_string(expected[i]));
        EXPECT_EQ(found.lanes[i].number, expected[i]);
        EXPECT_NEAR(found.lanes[i].centreAt(160), first + (expected[i] - 1) * pitch + 0.5, 1.0);
        EXPECT_EQ(detectBands(picture, found.lanes[i], 40, 280, &found).size(), 4u);
    }
}

// Lanes that drift sideways down the gel, one more than the others (a blot's lane pulled aside),
// are followed: their centre lines lie on the lanes at the top and at the bottom of the range.
TEST(GelLanes, ADriftingLaneIsFollowed)
{
    const double centres[] = {60, 140, 220, 300};
    // Column offset of lane k at row y: lane 3 (index 2) bows out by 10 columns at mid-height.
    const auto offset = [](int lane, double y) {
        const double t = (y - 40) / 240;
        return lane == 2 ? 10 * 4 * t * (1 - t) : 0.0;
    };
    const auto level = [&](double x, double y) {
        double value = 22;
        for (int lane = 0; lane < 4; ++lane) {
            const double cover = across(x, centres[lane] + offset(lane, y), 20);
            if (cover <= 0)
                continue;
            double signal = 0;
            for (int band = 0; band < 8; ++band)
                signal += 150 * gaussian(y - (55 + 28 * band), 2.5);
            value += cover * (signal + 15);
        }
        return value;
    };
    const GelPicture picture(greyPicture(360, 320, level));
    const GelLanes found = findGelLanes(picture, 40, 280);
    ASSERT_EQ(found.lanes.size(), 4u);
    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE("lane " + std::to_string(lane + 1));
        for (const double row : {60.0, 160.0, 260.0})
            EXPECT_NEAR(found.lanes[std::size_t(lane)].centreAt(row), centres[lane] + offset(lane, row) + 0.5, 2.0)
                << "row " << row;
        EXPECT_EQ(detectBands(picture, found.lanes[std::size_t(lane)], 40, 280, &found).size(), 8u);
    }
}

// The snap's window is in picture rows: a click 10 rows off the one band stays where it is with a
// window of 8 rows, and snaps with a window of 12.
TEST(GelBands, TheSnapWindowIsInPictureRows)
{
    const GelPicture picture(oneLane({{150, 150}}));
    const Lane lane = straightLane(40, 81);
    EXPECT_FALSE(snapToBand(picture, 60, 160, 8, &lane).has_value());
    EXPECT_FALSE(snapToBand(picture, 60, 140, 8, nullptr).has_value());
    const std::optional<double> snapped = snapToBand(picture, 60, 160, 12, &lane);
    ASSERT_TRUE(snapped.has_value());
    EXPECT_NEAR(*snapped, 150, 0.3);
}

// A printed label is no band, whatever its brightness; the bands of a gel stained and lit in one
// hue are bands. One lane 40 columns wide down a 120 x 300 colour picture.
TEST(GelBands, ALabelIsNoBandButATintedGelsBandsAre)
{
    const auto colourPicture = [](const std::function<QRgb(double, double)>& colour) {
        QImage image(120, 300, QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, colour(x, y));
        return image;
    };
    const auto mix = [](double share, QRgb from, QRgb to) {
        const auto channel = [&](int a, int b) {
            return int(std::clamp(std::lround(a + share * (b - a)), 0L, 255L));
        };
        return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
    };
    const auto bandsAt = [](double x, double y, std::initializer_list<double> rows) {
        double level = 0;
        for (const double row : rows)
            level += gaussian(y - row, 2.5);
        return across(x, 60, 20) * std::min(1.0, level) * (0.9 + 0.1 * fixedNoise(int(x), int(y)));
    };
    // A grey gel with light bands, and a red label across the lane below them.
    const GelPicture labelled(colourPicture([&](double x, double y) {
        if (y >= 200 && y < 212 && x >= 30 && x < 110 && int(x) % 6 < 4)
            return qRgb(230, 20, 20);
        return mix(bandsAt(x, y, {100, 150}), qRgb(30, 30, 30), qRgb(220, 220, 220));
    }));
    EXPECT_EQ(centresOf(detectBands(labelled, straightLane(40, 81), 60, 260)).size(), 2u);
    // A gel stained blue on a light box: dark blue bands on a pale blue gel.
    const GelPicture stained(colourPicture([&](double x, double y) {
        return mix(bandsAt(x, y, {100, 150, 200}), qRgb(200, 215, 245), qRgb(40, 60, 150));
    }));
    const std::vector<double> bands = centresOf(detectBands(stained, straightLane(40, 81), 60, 260));
    ASSERT_EQ(bands.size(), 3u) << listOf(bands);
    EXPECT_NEAR(bands[0], 100, 0.5);
    EXPECT_NEAR(bands[2], 200, 0.5);
}
