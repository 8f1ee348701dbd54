// Band volumes on pictures made for the purpose, and clipped bands on those and the second real gel.
#include "analysis/bandvolume.h"
#include "analysis/gelpicture.h"
#include "analysis/lanes.h"
#include "calibration/pcrgel.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using analysis::VolumeMethod;

struct Band {
    double row = 0;
    double sigma = 4;
    double height = 0;  // picture levels above the ground
};

// A 16-bit grey gel 240 x 400 with one lane over columns [80, 140): a ground of 3000 levels
// rising 4 levels a row down the picture and 1 level a column across it, and the bands across
// the lane's whole width. The exact volume of each band (levels times pixels) is its height ·
// sigma · √(2π) · 60 columns, less what rounding to levels takes.
QImage syntheticGel(const std::vector<Band>& bands, int top = 65535)
{
    QImage image(240, 400, QImage::Format_Grayscale16);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            double value = 3000 + 4.0 * y + 1.0 * x;
            if (x >= 80 && x < 140)
                for (const Band& band : bands)
                    value += band.height * std::exp(-0.5 * std::pow((y - band.row) / band.sigma, 2));
            row[x] = quint16(std::clamp(std::lround(value), 0L, long(top)));
        }
    }
    return image;
}

double trueVolume(const Band& band) { return band.height * band.sigma * std::sqrt(2 * std::numbers::pi) * 60 * 1; }

std::vector<double> volumesOf(const QImage& image, const std::vector<Band>& bands, VolumeMethod method)
{
    const analysis::GelPicture picture(image);
    const analysis::Lane lane = analysis::straightLane(80, 140);
    std::vector<double> centres;
    for (const Band& band : bands)
        centres.push_back(band.row);
    const analysis::LaneVolumes volumes =
        analysis::measureVolumes(picture, lane, 40, 360, centres, method, false, analysis::clippingOf(picture, false, false));
    std::vector<double> result;
    for (const analysis::BandVolume& band : volumes.bands)
        result.push_back(band.volume);
    return result;
}

struct SyntheticCase {
    const char* what;
    std::vector<Band> bands;
    double within;  // percent of each band's own volume
};

void PrintTo(const SyntheticCase& c, std::ostream* out) { *out << c.what; }

class SyntheticVolumes : public testing::TestWithParam<std::tuple<VolumeMethod, SyntheticCase>> {};

TEST_P(SyntheticVolumes, EachBandHoldsItsOwnLight)
{
    const auto& [method, c] = GetParam();
    const std::vector<double> volumes = volumesOf(syntheticGel(c.bands), c.bands, method);
    ASSERT_EQ(volumes.size(), c.bands.size());
    for (std::size_t b = 0; b < c.bands.size(); ++b) {
        const double expected = trueVolume(c.bands[b]);
        EXPECT_NEAR(volumes[b], expected, c.within / 100 * expected) << c.what << ", band " << b + 1;
    }
}

// A band's width: its full width at half its height, 2.355 sigma (9.4 rows for sigma 4).
constexpr double kWidth = 2 * 1.17741 * 4;

INSTANTIATE_TEST_SUITE_P(
    Pictures, SyntheticVolumes,
    testing::Combine(testing::Values(VolumeMethod::Gaussians, VolumeMethod::Borders),
                     testing::Values(SyntheticCase{"single bands", {{100, 4, 8000}, {200, 5, 3000}, {300, 3, 20000}}, 2},
                                     SyntheticCase{"two widths apart", {{150, 4, 8000}, {150 + 2 * kWidth, 4, 4000}}, 5},
                                     SyntheticCase{"one width apart", {{150, 4, 8000}, {150 + kWidth, 4, 8000}}, 5})));

// Of two bands one width apart and of unlike heights, the Gaussians still give each its own light.
TEST(SyntheticVolumes, TheGaussiansSplitUnlikeBandsOneWidthApart)
{
    const std::vector<Band> bands{{150, 4, 8000}, {150 + kWidth, 4, 3000}};
    const std::vector<double> volumes = volumesOf(syntheticGel(bands), bands, VolumeMethod::Gaussians);
    for (std::size_t b = 0; b < bands.size(); ++b)
        EXPECT_NEAR(volumes[b], trueVolume(bands[b]), 0.05 * trueVolume(bands[b])) << "band " << b + 1;
}

// Bands that smile across the lane (their ends 5 rows above their middle, as where the wells'
// row bent or the gel's middle ran warmer): read along straight rows each would spread over the
// rows of its neighbour; read along its smile, each close band keeps its own light.
TEST(SyntheticVolumes, SmilingBandsAreReadAlongTheirSmile)
{
    const std::vector<Band> bands{{150, 3, 8000}, {162, 3, 3000}, {200, 3, 5000}, {240, 3.5, 6000}};
    QImage image(240, 400, QImage::Format_Grayscale16);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            double value = 3000 + 4.0 * y + 1.0 * x;
            const double across = (x + 0.5 - 110) / 30;  // -1 to 1 over the lane
            if (x >= 80 && x < 140)
                for (const Band& band : bands)
                    value += band.height * std::exp(-0.5 * std::pow((y - band.row + 5 * across * across) / band.sigma, 2));
            row[x] = quint16(std::clamp(std::lround(value), 0L, 65535L));
        }
    }
    const analysis::GelPicture picture(image);
    std::vector<double> centres;
    for (const Band& band : bands)
        centres.push_back(band.row - 5.0 / 3);  // the light centre across the lane
    for (const VolumeMethod method : {VolumeMethod::Gaussians, VolumeMethod::Borders}) {
        const analysis::LaneVolumes volumes = analysis::measureVolumes(
            picture, analysis::straightLane(80, 140), 40, 360, centres, method, false, analysis::clippingOf(picture, false, false));
        ASSERT_EQ(volumes.bands.size(), bands.size());
        for (std::size_t b = 0; b < bands.size(); ++b)
            EXPECT_NEAR(volumes.bands[b].volume, trueVolume(bands[b]), 0.03 * trueVolume(bands[b]))
                << (method == VolumeMethod::Gaussians ? "gaussians" : "borders") << ", band " << b + 1;
    }
}

// A ladder whose bright reference band runs wider than the lane's trend of widths (a bright band
// spreads more), its neighbour close below: the bright band keeps its own width and its light,
// and the neighbour gets none of it.
TEST(SyntheticVolumes, ABrightBandWiderThanTheTrendKeepsItsLight)
{
    std::vector<Band> bands;
    for (int k = 0; k < 9; ++k) {
        const double row = 90 + 26.0 * k;
        bands.push_back({row, 3 + 0.01 * (row - 90), 3000});
    }
    bands[4].height = 9000;
    bands[4].sigma *= 1.35;
    bands[5].row -= 8;
    const std::vector<double> volumes = volumesOf(syntheticGel(bands), bands, VolumeMethod::Gaussians);
    ASSERT_EQ(volumes.size(), bands.size());
    for (std::size_t b = 0; b < bands.size(); ++b)
        EXPECT_NEAR(volumes[b], trueVolume(bands[b]), 0.01 * trueVolume(bands[b])) << "band " << b + 1;
}

// A band with no band asked above it, under the wells' broad glow: its limits end where the
// profile rises again into the glow, which is no part of it.
TEST(SyntheticVolumes, TheBordersStopWhereTheProfileRisesIntoTheGlowBeyond)
{
    const std::vector<Band> glowAndBand{{0, 50, 4000}, {150, 4, 8000}};
    const std::vector<Band> band{glowAndBand[1]};
    const std::vector<double> volumes = volumesOf(syntheticGel(glowAndBand), band, VolumeMethod::Borders);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_NEAR(volumes[0], trueVolume(band[0]), 0.03 * trueVolume(band[0]));
}

// A band asked where the Gaussians find none (a marker set in the valley between two bands): the
// fit leaves it no light while the profile stands there, so its light is summed between its
// limits and it says so; the bands either side stay the fit's, each with its own light.
TEST(SyntheticVolumes, ABandTheFitCannotHoldIsTakenBetweenItsLimits)
{
    const std::vector<Band> bands{{150, 4, 8000}, {166, 4, 8000}};
    const analysis::GelPicture picture(syntheticGel(bands));
    const analysis::LaneVolumes volumes =
        analysis::measureVolumes(picture, analysis::straightLane(80, 140), 40, 360, {150, 158, 166},
                                 VolumeMethod::Gaussians, false, analysis::clippingOf(picture, false, false));
    ASSERT_EQ(volumes.bands.size(), 3u);
    EXPECT_TRUE(volumes.bands[1].fromLimits);
    EXPECT_EQ(volumes.bands[1].centre, 158);
    EXPECT_GT(volumes.bands[1].volume, 0);
    EXPECT_LT(volumes.bands[1].volume, 0.02 * trueVolume(bands[0]));
    for (const std::size_t b : {0u, 2u}) {
        EXPECT_FALSE(volumes.bands[b].fromLimits) << b;
        EXPECT_NEAR(volumes.bands[b].volume, trueVolume(bands[b / 2]), 0.02 * trueVolume(bands[b / 2])) << b;
    }
}

int clippedOf(const QImage& image, const std::vector<Band>& bands, bool wasJpeg, std::size_t band)
{
    const analysis::GelPicture picture(image);
    std::vector<double> centres;
    for (const Band& b : bands)
        centres.push_back(b.row);
    return analysis::measureVolumes(picture, analysis::straightLane(80, 140), 40, 360, centres, VolumeMethod::Gaussians,
                                    false, analysis::clippingOf(picture, false, wasJpeg))
        .bands.at(band)
        .saturatedPixels;
}

// A band whose top reaches the picture's highest level is clipped; one below it is not.
TEST(Saturation, ClippedBandsAreCountedAtThePicturesHighestLevel)
{
    const std::vector<Band> bands{{120, 4, 70000}, {250, 4, 20000}};
    // 16-bit: the first band reaches 65535 over its top rows, the second stays far below.
    const QImage deep = syntheticGel(bands);
    EXPECT_GT(clippedOf(deep, bands, false, 0), 0);
    EXPECT_EQ(clippedOf(deep, bands, false, 1), 0);
    // A 16-bit picture whose brightest band ends at 60000 clips nothing.
    const QImage dim = syntheticGel(bands, 60000);
    EXPECT_EQ(clippedOf(dim, bands, false, 0), 0);
    // 8-bit: the same gel brought to 0..255 clips the first band at 255.
    QImage grey = syntheticGel({{120, 4, 40000}, {250, 4, 20000}}, 65535).convertToFormat(QImage::Format_Grayscale8);
    EXPECT_EQ(clippedOf(grey, bands, false, 0), 0);
    const QImage bright = syntheticGel({{120, 4, 70000}, {250, 4, 20000}}).convertToFormat(QImage::Format_Grayscale8);
    EXPECT_GT(clippedOf(bright, bands, false, 0), 0);
    EXPECT_EQ(clippedOf(bright, bands, false, 1), 0);
}

// In an 8-bit picture that was a JPEG, a band's top at 250 or more counts as clipped.
TEST(Saturation, AJpegsTopFiveLevelsCountAsClipped)
{
    const std::vector<Band> bands{{120, 4, 1}};
    QImage image(240, 400, QImage::Format_Grayscale8);
    image.fill(20);
    for (int y = 110; y <= 130; ++y)
        for (int x = 80; x < 140; ++x)
            image.setPixel(x, y, qRgb(20, 20, 20));
    for (int x = 90; x < 130; ++x)
        reinterpret_cast<uchar*>(image.scanLine(120))[x] = 251;
    EXPECT_EQ(clippedOf(image, bands, false, 0), 0);
    EXPECT_EQ(clippedOf(image, bands, true, 0), 40);
    reinterpret_cast<uchar*>(image.scanLine(120))[100] = 249;
    EXPECT_EQ(clippedOf(image, bands, true, 0), 39);
}

// On the second real gel, lane 10's 1500 bp band clips (it has 15 pixels at 255, 62 at 250 or
// more); lane 1 has no clipped band.
TEST(Saturation, TheSecondGelsBrightLadderBandIsClipped)
{
    const QImage image(QString::fromUtf8(MOBIRUN_TEST_DATA) + QString::fromUtf8(pcrgel::kFile));
    ASSERT_FALSE(image.isNull());
    const analysis::GelPicture picture(image);
    const analysis::GelLanes found = analysis::findGelLanes(picture, int(pcrgel::kStartRow), int(pcrgel::kEndRow));
    // As a TIFF it counts 255 only (15 pixels); read as the JPEG it was, 250 and more (62).
    for (const bool wasJpeg : {false, true}) {
    for (std::size_t ladder = 0; ladder < 2; ++ladder) {
        const auto& columns = pcrgel::kLanes[std::size_t(pcrgel::kLadderLanes[ladder])];
        const analysis::Lane lane = analysis::straightLane(columns[0], columns[1] + 1);
        const std::vector<double> centres(pcrgel::kCentres[ladder].begin(), pcrgel::kCentres[ladder].end());
        const analysis::LaneVolumes volumes = analysis::measureVolumes(
            picture, lane, int(pcrgel::kStartRow), int(pcrgel::kEndRow), centres, VolumeMethod::Gaussians, false,
            analysis::clippingOf(picture, false, wasJpeg), &found);
        for (std::size_t b = 0; b < centres.size(); ++b) {
            const bool clipped = ladder == 1 && pcrgel::kLadderSizes[b] == 1500;
            if (clipped)
                EXPECT_EQ(volumes.bands[b].saturatedPixels, wasJpeg ? 62 : 15) << "lane 10, " << pcrgel::kLadderSizes[b] << " bp";
            else
                EXPECT_EQ(volumes.bands[b].saturatedPixels, 0) << "lane " << (ladder ? 10 : 1) << ", " << pcrgel::kLadderSizes[b] << " bp";
        }
    }
    }
}

}  // namespace

