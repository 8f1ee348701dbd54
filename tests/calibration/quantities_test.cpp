// Every band's quantities from a picture made for the purpose: the ladder's amounts scaled to the
// load, a user's standard, a clipped standard kept out of the curve, the shares, the reference.
#include "calibration/quantities.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace {

// A 16-bit grey gel 300 x 400 on a ground of 3000, painted at its own size: lane A over columns
// [50, 110) with four bands at rows 100, 160, 220 and 280 (the third clipped at 65535), lane B over
// [170, 230) with two at rows 130 and 250; every band 4 rows wide. A band's volume is its height
// times 4 √(2π) times 60 columns.
constexpr double kHeights[] = {4000, 3000, 70000, 1000};
constexpr double kRowsA[] = {100, 160, 220, 280};
constexpr double kHeightsB[] = {2500, 750};
constexpr double kRowsB[] = {130, 250};

QImage gel()
{
    QImage image(300, 400, QImage::Format_Grayscale16);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            double value = 3000;
            for (int b = 0; b < 4; ++b)
                if (x >= 50 && x < 110)
                    value += kHeights[b] * std::exp(-0.5 * std::pow((y - kRowsA[b]) / 4, 2));
            for (int b = 0; b < 2; ++b)
                if (x >= 170 && x < 230)
                    value += kHeightsB[b] * std::exp(-0.5 * std::pow((y - kRowsB[b]) / 4, 2));
            row[x] = quint16(std::min(65535L, std::lround(value)));
        }
    }
    return image;
}

ladder::Ladder fourBandLadder()
{
    ladder::Ladder ladder;
    ladder.name = "Four";
    ladder.unit = "bp";
    ladder.load = 1;
    const double amounts[] = {40, 30, 20, 10};
    for (int b = 0; b < 4; ++b) {
        ladder::LadderBand band;
        band.size = 400 - 100 * b;
        band.text = QString::number(band.size);
        band.components = {band.size};
        band.amount = amounts[b];
        ladder.bands.append(band);
    }
    return ladder;
}

struct Quantities : ::testing::Test {
    Quantities() : picture(gel())
    {
        for (int b = 0; b < 4; ++b) {
            state.List5.AddItem(QString::number(400 - 100 * b));
            state.List6.AddItem(numbertext::doubleText(kRowsA[b]));
            state.List7.AddItem(QStringLiteral("80"));
        }
        for (int b = 0; b < 2; ++b) {
            state.List1.AddItem(QString());
            state.List2.AddItem(QStringLiteral("200"));
            state.List3.AddItem(numbertext::doubleText(kRowsB[b]));
        }
        state.List8.setItems({"0", "40", "299", "40", "0", "40"});
        state.List9.setItems({"0", "360", "299", "360", "0", "360"});
        lanes = gellanes::withUserLanes(gellanes::find(picture, QSize(300, 400), state.List8.items(), state.List9.items()),
                                        QStringLiteral("50:110;170:230"));
    }

    calibration::QuantityTable compute()
    {
        return calibration::computeQuantities({.state = state,
                                               .lanes = lanes,
                                               .picture = &picture,
                                               .paintedSize = QSize(300, 400),
                                               .ladder = fourBandLadder(),
                                               .wasJpeg = false,
                                               .defaultMethod = quantitytext::kGaussians});
    }

    analysis::GelPicture picture;
    MeasurementState state;
    gellanes::Lanes lanes;
};

double volumeOf(double height) { return height * 4 * std::sqrt(2 * M_PI) * 60; }

TEST_F(Quantities, TheLaddersAmountsAtTheLoadGiveTheCurveAndEveryOtherBandItsAmount)
{
    // 2 ug loaded: twice the ladder's amounts; the second sample given 15 ng by the user.
    state.quantity = QStringLiteral("method=gaussians;load=2;standard=s:200:250:15");
    const calibration::QuantityTable table = compute();
    ASSERT_EQ(table.bands.size(), 6u);
    EXPECT_EQ(table.ladderLoad, 2);
    const double amounts[] = {80, 60, 40, 20};
    for (int b = 0; b < 4; ++b) {
        const calibration::QuantityBand& band = table.bands[std::size_t(b)];
        EXPECT_EQ(band.laneNumber, "1") << b;
        EXPECT_EQ(band.standardAmount, amounts[b]) << b;
        EXPECT_TRUE(band.standardFromLadder) << b;
        // The clipped band is marked and kept out of the curve.
        EXPECT_EQ(band.saturated, b == 2) << b;
        EXPECT_EQ(band.usedAsStandard, b != 2) << b;
        if (b != 2) {
            EXPECT_NEAR(band.volume->volume, volumeOf(kHeights[b]), 0.02 * volumeOf(kHeights[b])) << b;
        }
    }
    // Out of the curve, it is sized from it as any other band; it holds more than its light shows.
    EXPECT_EQ(calibration::quantityNotes(table.bands[2]), QStringLiteral("飽和、ラダー、標準の範囲外"));
    // A band whose volume the Gaussians could not hold says it was taken between its limits.
    calibration::QuantityBand unheld = table.bands[2];
    unheld.volume->fromLimits = true;
    EXPECT_EQ(calibration::quantityNotes(unheld), QStringLiteral("飽和、境界で測定、ラダー、標準の範囲外"));
    EXPECT_EQ(table.standards.size(), 4u);
    ASSERT_TRUE(table.curve.fit);
    EXPECT_EQ(table.curve.curve, calibration::AmountCurve::ThroughOrigin);
    for (const calibration::QuantityBand& band : table.bands)
        if (band.usedAsStandard) {
            EXPECT_LT(std::abs(*band.leaveOneOutPercent), 2);
        }
    // The user's standard, and the other sample's amount: 2500 levels high at 0.02 ng a level.
    EXPECT_EQ(table.bands[5].standardAmount, 15);
    EXPECT_FALSE(table.bands[5].standardFromLadder);
    EXPECT_EQ(calibration::quantityNotes(table.bands[5]), QStringLiteral("標準"));
    const calibration::QuantityBand& sample = table.bands[4];
    EXPECT_EQ(sample.laneNumber, "2");
    ASSERT_TRUE(sample.amount);
    EXPECT_NEAR(sample.amount->amount, 50, 1);
    EXPECT_LT(*sample.amount->low, 50);
    EXPECT_GT(*sample.amount->high, 50);
    EXPECT_FALSE(sample.amount->outsideStandards);
    // Its share of its lane.
    EXPECT_NEAR(*sample.percentOfLane, 2500 / 32.5, 0.5);
    EXPECT_NEAR(*table.bands[5].percentOfLane, 750 / 32.5, 0.5);
    EXPECT_FALSE(sample.ratioToReference);
}

TEST_F(Quantities, TheReferenceBandsRatioAndABandOutsideTheStandards)
{
    // The first marker as the reference, the borders, the ladder's own load.
    state.quantity = QStringLiteral("method=borders;reference=m:80:100");
    const calibration::QuantityTable table = compute();
    EXPECT_EQ(table.ladderLoad, 1);
    EXPECT_TRUE(table.bands[0].reference);
    EXPECT_EQ(table.bands[0].ratioToReference, 1);
    EXPECT_NEAR(*table.bands[1].ratioToReference, 0.75, 0.02);
    EXPECT_NEAR(*table.bands[4].ratioToReference, 2500.0 / 4000, 0.02);
    EXPECT_EQ(calibration::quantityNotes(table.bands[0]), QStringLiteral("参照、ラダー"));
    // Amounts for 1 ug; the 750-level sample is fainter than the faintest standard.
    EXPECT_EQ(table.bands[0].standardAmount, 40);
    ASSERT_TRUE(table.bands[5].amount);
    EXPECT_TRUE(table.bands[5].amount->outsideStandards);
    EXPECT_EQ(calibration::quantityNotes(table.bands[5]), QStringLiteral("標準の範囲外"));
    EXPECT_NEAR(table.bands[5].amount->amount, 7.5, 0.4);
}

}  // namespace
