// The profile of a strip and the peaks in it, on small synthetic pictures: sub-pixel centres
// in 8 and 16 bits, both polarities, no band where there is none, plateaus and prominence.
#include "analysis/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

using namespace analysis;

namespace {

constexpr double kBandCentre = 100.3;
constexpr double kBandSigma = 2.5;

// A little noise, the same on every run: a hash of the pixel, -0.5..0.5.
double fixedNoise(int x, int y)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 1001) / 1000.0 - 0.5;
}

// A 60 x 200 picture whose brightness at (x, y), 0..1, is given.
QImage picture(QImage::Format format, const std::function<double(int, int)>& brightness, double low, double high)
{
    QImage image(60, 200, format);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const double value = std::round(low + (high - low) * brightness(x, y));
            if (format == QImage::Format_Grayscale16)
                reinterpret_cast<quint16*>(line)[x] = quint16(value);
            else
                line[x] = uchar(value);
        }
    }
    return image;
}

// A light band at kBandCentre on a dark ground that brightens down the picture, with noise of
// a hundredth of the band's height.
double bandOnSlope(int x, int y)
{
    const double band = 0.6 * std::exp(-std::pow(y - kBandCentre, 2) / (2 * kBandSigma * kBandSigma));
    return 0.1 + 0.001 * y + band + 0.006 * fixedNoise(x, y);
}

double flatWithNoise(int x, int y) { return 0.3 + 0.02 * fixedNoise(x, y); }

}  // namespace

TEST(ClickStrip, TenPixelsEitherSideOrTheLanesMiddle)
{
    const GelPicture gel(QImage(200, 100, QImage::Format_Grayscale8));
    struct Case {
        double pictureX;
        std::optional<Strip> lane;
        int x0, x1;
    };
    const Case cases[] = {
        {50.4, std::nullopt, 40, 61},
        {50.6, std::nullopt, 41, 62},
        {3.0, std::nullopt, 0, 14},
        {195.0, std::nullopt, 185, 200},
        {150.0, Strip{100, 200}, 120, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictureX);
        const Strip strip = clickStrip(gel, c.pictureX, c.lane);
        EXPECT_EQ(strip.x0, c.x0);
        EXPECT_EQ(strip.x1, c.x1);
    }
}

TEST(Snap, FindsASubPixelCentreIn8And16Bits)
{
    const GelPicture eightBit(picture(QImage::Format_Grayscale8, bandOnSlope, 0, 255));
    const GelPicture sixteenBit(picture(QImage::Format_Grayscale16, bandOnSlope, 200, 3500));
    ASSERT_TRUE(sixteenBit.isDeep());
    double worst[2] = {0, 0};
    for (const double clickY : {95.0, 97.0, 100.0, 103.5, 106.0}) {
        SCOPED_TRACE(clickY);
        const std::optional<double> fromEight = snapToBand(eightBit, 30, clickY, 8);
        const std::optional<double> fromSixteen = snapToBand(sixteenBit, 30, clickY, 8);
        ASSERT_TRUE(fromEight && fromSixteen);
        EXPECT_NEAR(*fromEight, kBandCentre, 0.05);
        EXPECT_NEAR(*fromSixteen, kBandCentre, 0.05);
        worst[0] = std::max(worst[0], std::abs(*fromEight - kBandCentre));
        worst[1] = std::max(worst[1], std::abs(*fromSixteen - kBandCentre));
    }
    EXPECT_LE(worst[1], worst[0]);
}

TEST(Snap, NoBandNoCentre)
{
    const GelPicture flat(picture(QImage::Format_Grayscale16, flatWithNoise, 200, 3500));
    const GelPicture band(picture(QImage::Format_Grayscale16, bandOnSlope, 200, 3500));
    for (const double clickY : {20.0, 60.0, 100.0, 150.0, 180.0})
        EXPECT_FALSE(snapToBand(flat, 30, clickY, 8)) << "flat, clicked at " << clickY;
    EXPECT_FALSE(snapToBand(band, 30, 150, 8));
    EXPECT_FALSE(snapToBand(band, 30, kBandCentre - 12, 8));
}

TEST(Polarity, DarkBandsOnLightAndLightOnDarkGiveTheSameCentres)
{
    const QImage light = picture(QImage::Format_Grayscale8, bandOnSlope, 0, 255);
    QImage dark = light;
    dark.invertPixels();
    const GelPicture lightBands(light), darkBands(dark);
    EXPECT_FALSE(bandsAreDark(lightBands));
    EXPECT_TRUE(bandsAreDark(darkBands));

    const std::vector<Peak> fromLight = detectBands(lightBands, {0, 60}, 0, 200);
    const std::vector<Peak> fromDark = detectBands(darkBands, {0, 60}, 0, 200);
    ASSERT_EQ(fromLight.size(), 1u);
    ASSERT_EQ(fromDark.size(), 1u);
    EXPECT_NEAR(fromLight[0].centre, kBandCentre, 0.05);
    EXPECT_DOUBLE_EQ(fromDark[0].centre, fromLight[0].centre);
    EXPECT_EQ(snapToBand(darkBands, 30, 97, 8), snapToBand(lightBands, 30, 97, 8));
}

TEST(Peaks, ProminenceIsTheRiseAboveTheHigherFlankingMinimum)
{
    // A band at row 11 and a shoulder at row 13, on a profile starting at row 10.
    const Profile profile{10, {0, 10, 4, 6, 0}, 0.5};
    const std::vector<Peak> peaks = findPeaks(profile);
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_DOUBLE_EQ(peaks[0].centre, 11.125);
    EXPECT_DOUBLE_EQ(peaks[0].height, 10);
    EXPECT_DOUBLE_EQ(peaks[0].prominence, 10);
    EXPECT_DOUBLE_EQ(peaks[1].centre, 12.75);
    EXPECT_DOUBLE_EQ(peaks[1].prominence, 2);

    // Three times the noise is more than the shoulder's rise: it no longer counts.
    const Profile noisier{10, profile.values, 1.0};
    ASSERT_EQ(findPeaks(noisier).size(), 1u);
    EXPECT_EQ(snapCentre(noisier, 13, 3), 11.125);
}

TEST(Peaks, APlateauCountsOnceAtItsMiddle)
{
    const Profile profile{0, {0, 1, 5, 5, 5, 5, 1, 0}, 0.1};
    const std::vector<Peak> peaks = findPeaks(profile);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_DOUBLE_EQ(peaks[0].centre, 3.5);
    EXPECT_EQ(snapCentre(profile, 1, 3), 3.5);
    EXPECT_FALSE(snapCentre(profile, 1, 2));
}
