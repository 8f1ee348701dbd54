// The profile of a strip and the peaks in it, on small synthetic pictures: sub-pixel centres
// in 8 and 16 bits, both polarities, no band where there is none, plateaus and prominence.
#include "analysis/lumafield.h"
#include "analysis/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <QColor>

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

namespace {

// The grey band picture photographed in colour: each grey level between the ground's colour and
// the bands', with a mark in a colour of its own (a red pen stroke across the lane at row 150).
QImage inColour(const QImage& grey, QColor ground, QColor band, bool mark)
{
    QImage image(grey.size(), QImage::Format_RGB888);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const double share = grey.constScanLine(y)[x] / 255.0;
            const auto mix = [&](int a, int b) { return uchar(std::lround(a + (b - a) * share)); };
            uchar* p = image.scanLine(y) + 3 * x;
            p[0] = mix(ground.red(), band.red());
            p[1] = mix(ground.green(), band.green());
            p[2] = mix(ground.blue(), band.blue());
            if (mark && std::abs(y - 150) <= 1) {
                p[0] = 230;
                p[1] = 20;
                p[2] = 30;
            }
        }
    return image;
}

}  // namespace

// A colour photograph's bands are read along the line from its ground's colour to its bands'
// whatever their hue (an orange band on violet is no printed label), and found where the grey
// picture has them; a mark in a colour of its own is still no band. A grey picture with a coloured
// mark keeps its luminance.
TEST(Colour, BandsAreReadAlongThePicturesOwnColours)
{
    const QImage grey = picture(QImage::Format_Grayscale8, bandOnSlope, 0, 255);
    const std::vector<Peak> fromGrey = detectBands(GelPicture(grey), {0, 60}, 0, 200);
    ASSERT_EQ(fromGrey.size(), 1u);
    struct Case {
        const char* name;
        QColor ground, band;
        bool luminance;
    };
    for (const Case& c : {Case{"orange on violet", QColor(70, 30, 110), QColor(255, 165, 40), false},
                          Case{"green on black", QColor(0, 8, 0), QColor(80, 255, 90), false},
                          Case{"blue on white", QColor(248, 250, 255), QColor(20, 50, 190), false},
                          Case{"grey with a red mark", QColor(0, 0, 0), QColor(255, 255, 255), true}}) {
        SCOPED_TRACE(c.name);
        const GelPicture colour(inColour(grey, c.ground, c.band, true));
        const BandColour colours = bandColourOf(colour);
        EXPECT_EQ(colours.luminance, c.luminance);
        const double ground[3] = {c.ground.redF(), c.ground.greenF(), c.ground.blueF()};
        const double band[3] = {c.band.redF(), c.band.greenF(), c.band.blueF()};
        const double mark[3] = {230 / 255.0, 20 / 255.0, 30 / 255.0};
        EXPECT_LT(colours.apart(ground), 0.02);
        EXPECT_LT(colours.apart(band), 0.02);
        EXPECT_GT(colours.apart(mark), 0.2);
        const std::vector<Peak> bands = detectBands(colour, {0, 60}, 0, 200);
        ASSERT_EQ(bands.size(), 1u);
        EXPECT_NEAR(bands[0].centre, fromGrey[0].centre, 0.05);
    }
}

// A band spans its lane; a speck of dust as bright, over a fifth of the lane's width, is no band,
// wherever across the lane it lies, and a band bowed by two rows across the lane still is one.
TEST(Bands, ASpeckIsNoBandABowedBandIs)
{
    for (const int speckAt : {14, 27, 40}) {
        SCOPED_TRACE("speck at column " + std::to_string(speckAt));
        const QImage image = picture(
            QImage::Format_Grayscale8,
            [&](int x, int y) {
                const double speck = std::abs(x - speckAt) <= 3 && std::abs(y - 150) <= 2 ? 0.6 : 0;
                return bandOnSlope(x, y) + speck;
            },
            0, 255);
        const std::vector<Peak> bands = detectBands(GelPicture(image), {0, 60}, 0, 200);
        ASSERT_EQ(bands.size(), 1u);
        EXPECT_NEAR(bands[0].centre, kBandCentre, 0.05);
    }
    const QImage bowed = picture(
        QImage::Format_Grayscale8,
        [](int x, int y) {
            const double row = kBandCentre - 2 * (1 - std::pow((x - 29.5) / 30, 2));
            return 0.1 + 0.6 * std::exp(-std::pow(y - row, 2) / (2 * kBandSigma * kBandSigma)) + 0.006 * fixedNoise(x, y);
        },
        0, 255);
    EXPECT_EQ(detectBands(GelPicture(bowed), {0, 60}, 0, 200).size(), 1u);
}

// A smear with no peak of its own is no band: a band trailing a smear down the lane (fading over
// 80 rows), and a smear that rises slowly to a band and ends at it, give the band alone, within
// a pixel (the smear's own slope pulls the band's top towards it by 0.9 row at most).
TEST(Bands, ASmearWithNoPeakOfItsOwnIsNoBand)
{
    const auto band = [](int y) { return 0.5 * std::exp(-std::pow(y - kBandCentre, 2) / (2 * kBandSigma * kBandSigma)); };
    struct Case {
        const char* what;
        std::function<double(int)> smear;
    };
    const Case cases[] = {
        {"a smear trailing the band", [](int y) { return y > kBandCentre ? 0.2 * std::exp(-(y - kBandCentre) / 40) : 0.0; }},
        {"a smear rising to the band", [](int y) { return y < kBandCentre && y > 20 ? 0.2 * (y - 20) / (kBandCentre - 20) : 0.0; }},
    };
    for (const Case& c : cases) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (dark ? ", dark bands" : ", light bands"));
            const QImage image = picture(
                QImage::Format_Grayscale8,
                [&](int x, int y) {
                    const double light = 0.1 + band(y) + c.smear(y) + 0.006 * fixedNoise(x, y);
                    return dark ? 1 - light : light;
                },
                0, 255);
            const std::vector<Peak> bands = detectBands(GelPicture(image), {0, 60}, 0, 200);
            ASSERT_EQ(bands.size(), 1u);
            EXPECT_NEAR(bands[0].centre, kBandCentre, 1);
        }
    }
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
