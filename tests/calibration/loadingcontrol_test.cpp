// A Western blot's target ÷ loading control, fold change and groups, and the clipped bands kept
// out of them: the flat tops of the shared loading-control blot found on its own picture.
#include "calibration/loadingcontrol.h"
#include "analysis/lanes.h"
#include "analysis/profile.h"
#include "measurement/measurementstate.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kBlot = QStringLiteral(MOBIRUN_TEST_DATA "/gels/western-bip-actin.tif");

analysis::Lane laneOf(int x0, int x1, int y0, int y1)
{
    analysis::Lane lane;
    lane.centre = {QPointF((x0 + x1) / 2.0, y0), QPointF((x0 + x1) / 2.0, y1)};
    lane.width = x1 - x0 + 1;
    return lane;
}

// The blot's measured bands (tests/data/gels/README.md): the six actin bands have flat tops over
// 11-16 rows, the HFD1 and HFD2 BiP bands over 8, although no pixel is black; the other four BiP
// bands are smooth. The picture turned over (light bands on dark) says the same.
TEST(FlatTop, TheBlotsToneMappedPlateausAreFoundAndItsSmoothBandsAreNot)
{
    QImage image(kBlot);
    ASSERT_FALSE(image.isNull());
    struct Band {
        int x0, x1;
        double y;
        bool flat;
    };
    const Band bands[] = {
        {565, 673, 337.3, false},  {705, 814, 338.4, false},  {844, 948, 339.9, false},
        {978, 1091, 338.9, true},  {1118, 1223, 335.5, true}, {1258, 1371, 331.5, false},
        {600, 706, 1130.2, true},  {730, 837, 1129.1, true},  {861, 966, 1130.0, true},
        {990, 1102, 1128.7, true}, {1123, 1227, 1126.0, true}, {1252, 1365, 1121.0, true},
    };
    for (const bool inverted : {false, true}) {
        QImage picture = image.convertToFormat(QImage::Format_Grayscale8);
        if (inverted)
            picture.invertPixels();
        const analysis::GelPicture gel(picture);
        for (const Band& band : bands) {
            SCOPED_TRACE(testing::Message() << band.x0 << " " << band.y << (inverted ? " inverted" : ""));
            const int y0 = int(band.y) - 70, y1 = int(band.y) + 70;
            EXPECT_EQ(calibration::flatTopped(gel, laneOf(band.x0, band.x1, y0, y1), band.y, !inverted), band.flat);
        }
    }
}

// A drawn Gaussian is never flat; cut at 70 % of its height it is.
TEST(FlatTop, AGaussianCutOffIsFlatAndWholeIsNot)
{
    for (const double sigma : {2.0, 5.0, 12.0, 30.0}) {
        analysis::Profile whole, cut;
        whole.top = cut.top = 100;
        for (int row = 0; row < 400; ++row) {
            const double value = 10000 * std::exp(-0.5 * std::pow((row - 200) / sigma, 2));
            whole.values.push_back(value);
            cut.values.push_back(std::min(value, 7000.0));
        }
        EXPECT_FALSE(calibration::flatTopped(whole, 300)) << sigma;
        EXPECT_EQ(calibration::flatTopped(cut, 300), sigma >= 5) << sigma;
    }
}

TEST(LoadingGroups, MeanSdAndCvOfAGroup)
{
    const calibration::GroupFigures figures = calibration::groupFigures("HFD", {1.67, 1.61, 1.27});
    EXPECT_EQ(figures.n, 3);
    EXPECT_NEAR(figures.mean, 1.5167, 1e-4);
    ASSERT_TRUE(figures.sd && figures.cv);
    EXPECT_NEAR(*figures.sd, 0.2157, 1e-4);
    EXPECT_NEAR(*figures.cv, 14.22, 0.01);
    EXPECT_FALSE(calibration::groupFigures("CD", {1.0}).sd);
    EXPECT_EQ(calibration::groupFigures("CD", {}).n, 0);
}

}  // namespace
