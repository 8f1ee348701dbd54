// Amounts on a gel with two ladder lanes: each its own curve with its own load, pooled only when
// asked; a sample lane and bands outside every lane sized by the nearest ladder lane; a flat
// ladder, a ladder without amounts and an amount typed for a ladder band.
#include "calibration/quantities.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace {

// A 16-bit grey gel 320 x 400 on a ground of 3000: ladder lanes over columns [30, 70) and
// [110, 150), the second loaded half as much, each with bands at rows 100, 160, 220 and 280 of
// 40, 30, 20 and 10 ng at 1 µg; a sample lane over [190, 230) with one band of 25 ng at row 190;
// and over [260, 300), where no lane was found, bands of 15 and 5 ng at rows 130 and 250. A band
// of 1 ng is 100 levels high and 4 rows wide.
constexpr double kRows[] = {100, 160, 220, 280};
constexpr double kLadderAmounts[] = {40, 30, 20, 10};

double bump(double y, double row, double amount) { return 100 * amount * std::exp(-0.5 * std::pow((y - row) / 4, 2)); }

QImage gel()
{
    QImage image(320, 400, QImage::Format_Grayscale16);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            double value = 3000;
            for (int b = 0; b < 4; ++b) {
                if (x >= 30 && x < 70)
                    value += bump(y, kRows[b], kLadderAmounts[b]);
                if (x >= 110 && x < 150)
                    value += bump(y, kRows[b], kLadderAmounts[b] / 2);
            }
            if (x >= 190 && x < 230)
                value += bump(y, 190, 25);
            if (x >= 260 && x < 300)
                value += bump(y, 130, 15) + bump(y, 250, 5);
            row[x] = quint16(std::lround(value));
        }
    }
    return image;
}

ladder::Ladder ladderWith(std::optional<double> flat, bool amounts = true)
{
    ladder::Ladder ladder;
    ladder.name = "Four";
    ladder.unit = "bp";
    ladder.load = 1;
    for (int b = 0; b < 4; ++b) {
        ladder::LadderBand band;
        band.size = 400 - 100 * b;
        band.text = QString::number(band.size);
        band.components = {band.size};
        if (amounts)
            band.amount = flat.value_or(kLadderAmounts[b]);
        ladder.bands.append(band);
    }
    return ladder;
}

struct LadderLanes : ::testing::Test {
    LadderLanes() : picture(gel())
    {
        for (const int x : {50, 130})
            for (int b = 0; b < 4; ++b) {
                state.List5.AddItem(QString::number(400 - 100 * b));
                state.List6.AddItem(numbertext::doubleText(kRows[b]));
                state.List7.AddItem(QString::number(x));
            }
        for (const auto& [x, y] : {std::pair{210, 190}, std::pair{280, 130}, std::pair{280, 250}}) {
            state.List1.AddItem(QString());
            state.List2.AddItem(QString::number(x));
            state.List3.AddItem(QString::number(y));
        }
        state.List8.setItems({"0", "40", "319", "40", "0", "40"});
        state.List9.setItems({"0", "360", "319", "360", "0", "360"});
        lanes = gellanes::withUserLanes(gellanes::find(picture, QSize(320, 400), state.List8.items(), state.List9.items()),
                                        QStringLiteral("30:70;110:150;190:230"));
    }

    calibration::QuantityTable compute(const QString& settings, const ladder::Ladder& ladder = ladderWith(std::nullopt))
    {
        state.quantity = settings;
        return calibration::computeQuantities({.state = state,
                                               .lanes = lanes,
                                               .picture = &picture,
                                               .paintedSize = QSize(320, 400),
                                               .ladder = ladder,
                                               .wasJpeg = false,
                                               .defaultMethod = quantitytext::kGaussians});
    }

    analysis::GelPicture picture;
    MeasurementState state;
    gellanes::Lanes lanes;
};

// The bands: 8 markers, then the sample of lane 3 and the two outside every lane.
constexpr std::size_t kSample = 8, kOutside = 9;

TEST_F(LadderLanes, EachLadderLaneIsItsOwnCurveWithItsOwnLoad)
{
    struct Case {
        const char* settings;
        std::size_t curves;
        double sample;  // ng the sample of lane 3 is given
    };
    for (const Case& c : {Case{"method=gaussians;laneload=2:0.5", 2, 25},
                          // Lane 2 taken as loaded with 1 µg as lane 1: its curve, the nearest to
                          // the samples, doubles their amounts; lane 1's stays right.
                          Case{"method=gaussians", 2, 50},
                          Case{"method=gaussians;laneload=2:0.5;pool=1", 1, 25}}) {
        const calibration::QuantityTable table = compute(QString::fromLatin1(c.settings));
        ASSERT_EQ(table.bands.size(), 11u) << c.settings;
        ASSERT_EQ(table.curves.size(), c.curves) << c.settings;
        for (const calibration::LaneCurve& curve : table.curves) {
            ASSERT_TRUE(curve.curve.fit) << c.settings;
            EXPECT_EQ(curve.curve.curve, calibration::AmountCurve::ThroughOrigin) << c.settings;
            EXPECT_LT(*curve.curve.meanLeaveOneOut, 1) << c.settings;
        }
        const double sample = table.bands[kSample].amount->amount;
        EXPECT_NEAR(sample, c.sample, 0.02 * c.sample) << c.settings;
        // The bands outside every lane share a lane of the usual width about them.
        EXPECT_NEAR(table.bands[kOutside].amount->amount, c.sample * 15 / 25, 0.02 * c.sample) << c.settings;
        EXPECT_NEAR(*table.bands[kOutside].percentOfLane, 75, 1) << c.settings;
        EXPECT_NEAR(*table.bands[kOutside + 1].percentOfLane, 25, 1) << c.settings;
        EXPECT_TRUE(table.bands[kOutside].outsideLanes);
        EXPECT_FALSE(table.bands[kSample].outsideLanes);
        EXPECT_EQ(table.bands[kOutside].laneNumber, QString());
    }

    const calibration::QuantityTable table = compute(QStringLiteral("method=gaussians;laneload=2:0.5"));
    // Lane 2's standards at its own load.
    EXPECT_EQ(table.bands[4].standardAmount, 20);
    EXPECT_EQ(table.bands[0].standardAmount, 40);
    EXPECT_NEAR(table.curves[0].curve.fit->slope, table.curves[1].curve.fit->slope, 0.01 * table.curves[0].curve.fit->slope);
    EXPECT_EQ(calibration::quantityNotes(table, table.bands[kOutside]), QStringLiteral("レーン外、レーン 2 の標準曲線"));
    // 25 ng lies above lane 2's 20 ng.
    EXPECT_EQ(calibration::quantityNotes(table, table.bands[kSample]), QStringLiteral("標準の範囲外、レーン 2 の標準曲線"));
    EXPECT_EQ(calibration::quantityNotes(table, table.bands[0]), QStringLiteral("ラダー、レーン 1 の標準曲線"));
    const QStringList lines = calibration::curveLines(table);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("レーン 1（1 µg）: 標準曲線: 原点を通る直線、標準 4 本、"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("レーン 2（0.5 µg）: 標準曲線: 原点を通る直線、標準 4 本、"))) << lines[1].toStdString();
    const QStringList pooled = calibration::curveLines(compute(QStringLiteral("method=gaussians;laneload=2:0.5;pool=1")));
    ASSERT_EQ(pooled.size(), 1);
    EXPECT_TRUE(pooled[0].startsWith(QStringLiteral("ラダーレーンをまとめた標準曲線: 原点を通る直線、標準 8 本、"))) << pooled[0].toStdString();
}

TEST_F(LadderLanes, AFlatLadderAndALadderWithoutAmountsGiveNoAmounts)
{
    // Every band of 25 ng whatever its light: no curve rises through them.
    const calibration::QuantityTable flat = compute(QStringLiteral("method=gaussians"), ladderWith(25));
    ASSERT_EQ(flat.curves.size(), 2u);
    for (const calibration::LaneCurve& curve : flat.curves) {
        EXPECT_FALSE(curve.curve.fit);
        EXPECT_EQ(curve.curve.refused, calibration::kCurveDoesNotRise);
    }
    EXPECT_FALSE(flat.bands[kSample].amount);
    EXPECT_EQ(calibration::curveLines(flat),
              (QStringList{QStringLiteral("レーン 1（1 µg）: ") + calibration::kCurveDoesNotRise,
                           QStringLiteral("レーン 2（1 µg）: ") + calibration::kCurveDoesNotRise}));

    const calibration::QuantityTable none = compute(QStringLiteral("method=gaussians"), ladderWith(std::nullopt, false));
    EXPECT_TRUE(none.curves.empty());
    EXPECT_TRUE(none.ladderWithoutAmounts);
    EXPECT_EQ(calibration::curveLines(none),
              QStringList{QStringLiteral("ラダー「Four」のバンドには量がありません。「ラダーの編集」で大きさの後に量 (ng) を入れるか、"
                                         "量(ng)の欄に量を入れたバンドが標準になります。")});
    EXPECT_FALSE(compute(QStringLiteral("method=gaussians")).ladderWithoutAmounts);
}

TEST_F(LadderLanes, AnAmountTypedForALadderBandIsTheOneUsed)
{
    // Lane 1's 300 bp band said to hold 33 ng instead of its ladder's 30.
    const calibration::QuantityTable table = compute(QStringLiteral("method=gaussians;laneload=2:0.5;standard=m:50:160:33"));
    const calibration::QuantityBand& band = table.bands[1];
    EXPECT_EQ(band.standardAmount, 33);
    EXPECT_FALSE(band.standardFromLadder);
    ASSERT_TRUE(band.usedAsStandard);
    ASSERT_EQ(band.curve, 0u);
    const std::vector<calibration::AmountStandard>& standards = table.curves[0].standards;
    ASSERT_EQ(standards.size(), 4u);
    EXPECT_EQ(standards[1].amount, 33);
    EXPECT_EQ(standards[1].volume, band.volume->volume);
    // Its error from the others: 33 against their curve's 30.
    EXPECT_NEAR(*band.leaveOneOutPercent, (30.0 - 33) / 33 * 100, 1.5);
    EXPECT_EQ(table.curves[1].standards[1].amount, 15);
}

}  // namespace

namespace {

ladder::Ladder ladderOfTexts(const QString& name, const QStringList& texts)
{
    ladder::Ladder ladder;
    ladder.name = name;
    for (const QString& text : texts) {
        ladder::LadderBand band;
        band.text = text;
        for (const QString& component : text.split('+'))
            band.components.append(component.toDouble());
        band.size = band.components.size() == 1 ? band.components.front() : (band.components[0] + band.components[1]) / 2;
        ladder.bands.append(band);
    }
    return ladder;
}

// The ladder a measurement without one of its own names: the one its markers' masses came from,
// whichever was chosen last.
TEST(LadderOfMarkers, TheLadderTheMarkersCameFrom)
{
    const QList<ladder::Ladder> library{ladderOfTexts("Small", {"300", "200", "100"}),
                                        ladderOfTexts("Large", {"1000", "517+500", "400"}),
                                        ladderOfTexts("Mid", {"400", "300", "250"})};
    struct Case {
        QStringList markers;
        const char* chosen;
        const char* named;  // empty: none
    };
    for (const Case& c : std::vector<Case>{{{}, "Small", "Small"},
                                           {{"1000", "508.5"}, "Small", "Large"},
                                           {{"300", "200"}, "Large", "Small"},
                                           {{"300", "200"}, "Small", "Small"},
                                           // One of each: the chosen one.
                                           {{"1000", "200"}, "Small", "Small"},
                                           {{"1000", "200"}, "Large", "Large"},
                                           // Two of three in both: the library's order.
                                           {{"400", "300", "517"}, "", "Large"},
                                           {{"400", "300", "517"}, "Mid", "Mid"},
                                           {{"123"}, "Mid", "Mid"},
                                           {{"300", ""}, "", "Small"},
                                           {{"123"}, "", ""},
                                           {{}, "", ""},
                                           {{"300"}, "Gone", "Small"}}) {
        const std::optional<ladder::Ladder> named = calibration::ladderOfMarkers(library, c.markers, QString::fromUtf8(c.chosen));
        EXPECT_EQ(named ? named->name : QString(), QString::fromUtf8(c.named)) << c.markers.join(' ').toStdString() << " / " << c.chosen;
    }
}

}  // namespace

namespace {

// An edit takes again only the lanes it changed, and the table is the same as one taken whole.
TEST_F(LadderLanes, AnEditTakesAgainOnlyTheLanesItChanged)
{
    state.quantity = QStringLiteral("method=gaussians;laneload=2:0.5");
    calibration::VolumeCache cache;
    const auto compute = [&](calibration::VolumeCache* kept) {
        return calibration::computeQuantities({.state = state,
                                               .lanes = lanes,
                                               .picture = &picture,
                                               .paintedSize = QSize(320, 400),
                                               .ladder = ladderWith(std::nullopt),
                                               .cache = kept});
    };
    const auto lines = [](const calibration::QuantityTable& table) { return calibration::quantityTableLines(table); };
    EXPECT_EQ(lines(compute(&cache)), lines(compute(nullptr)));
    EXPECT_EQ(cache.taken, 4);
    EXPECT_EQ(cache.lanes.size(), 4u);
    // Nothing changed: nothing taken again.
    EXPECT_EQ(lines(compute(&cache)), lines(compute(nullptr)));
    EXPECT_EQ(cache.taken, 0);
    // One band outside every lane deleted: that lane alone.
    state.List1.RemoveItem(2);
    state.List2.RemoveItem(2);
    state.List3.RemoveItem(2);
    const calibration::QuantityTable edited = compute(&cache);
    EXPECT_EQ(cache.taken, 1);
    EXPECT_EQ(lines(edited), lines(compute(nullptr)));
    EXPECT_NEAR(*edited.bands[kOutside].percentOfLane, 100, 1e-9);
    // Another method: every lane again.
    state.quantity = QStringLiteral("method=borders;laneload=2:0.5");
    EXPECT_EQ(lines(compute(&cache)), lines(compute(nullptr)));
    EXPECT_EQ(cache.taken, 4);
}

}  // namespace
