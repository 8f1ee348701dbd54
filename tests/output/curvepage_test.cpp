// The standard-curve page of the report: its lines for each calibration model, the
// leave-one-out errors and ranges, a model that cannot be used, and no curve at all.
#include "output/curvepage.h"
#include "output/resulttables.h"

#include "analysis/lanes.h"
#include "calibration/curvefigures.h"
#include "calibration/modelmasses.h"
#include "calibration/models.h"
#include "measurement/measurementstate.h"

#include <QImage>
#include <gtest/gtest.h>

using report::Row;

namespace {

const QDateTime kPrinted(QDate(2026, 3, 14), QTime(9, 26, 53));

struct Band {
    QString mass;
    QString rf;
};

// Start line at y 20 and end line at y 220: a marker at Rf r lies 200 r below the start.
void measure(MeasurementState& state, const std::vector<Band>& markers, const std::vector<Band>& samples,
             calibration::Model model)
{
    state.fpath = QStringLiteral("/home/lab/gels/gel 7.bmp");
    state.startconst = 20;
    state.endconst = 220;
    state.model = static_cast<std::uint8_t>(model);
    for (const Band& m : markers) {
        state.List5.AddItem(m.mass);
        state.List7.AddItem(QStringLiteral("100"));
        state.List11.AddItem(QString::number(m.rf.toDouble() * 200));
        state.List10.AddItem(m.rf);
    }
    for (const Band& s : samples) {
        state.List1.AddItem(s.mass);
        state.List4.AddItem(s.rf);
    }
}

QList<QStringList> texts(const QList<Row>& rows)
{
    QList<QStringList> result;
    for (const Row& row : rows) {
        QStringList cells;
        for (const report::Line& cell : row)
            cells << cell.text;
        result << cells;
    }
    return result;
}

// Four markers off one line: 30 at Rf 0.6 is lighter than the line through the others;
// samples between the middle markers and below the last.
const std::vector<Band> kMarkers{{"100", "0.2"}, {"50", "0.4"}, {"30", "0.6"}, {"12.5", "0.8"}};
const std::vector<Band> kSamples{{"38.72", "0.5"}, {"8.06", "0.9"}};

const QStringList kMarkerHeading{"マーカー分子量", "Rf", "誤差 (%)", "1点抜き誤差 (%)"};
const QStringList kLineSampleHeading{"試料分子量", "Rf", "95 % 予測区間", "外挿"};
const QStringList kCurveSampleHeading{"試料分子量", "Rf", "目安", "外挿"};

}  // namespace

TEST(CurvePage, EveryModelListsItsErrorsAndRanges)
{
    const struct {
        calibration::Model model;
        QString dataPath;
        QList<QStringList> above;
        QList<QStringList> below;
    } cases[] = {
        // The line: its own errors at the markers, and its 95 % prediction interval (t of
        // two degrees of freedom) as the samples' range.
        {calibration::Model::Line,
         "",
         {{"--------------- 検量線 ---------------"}, {}, {"印刷日時: 2026/03/14 09:26"}, {"画像: gel 7.bmp"},
          {"データ: —"}, {"検量モデル: 直線"}, {}},
         {{},
          kMarkerHeading,
          {"100", "0.200", "+1.8", "+6.3 外挿"},
          {"50", "0.400", "+3.7", "+5.3"},
          {"30", "0.600", "-12.0", "-16.7"},
          {"12.5", "0.800", "+7.6", "+27.5 外挿"},
          {},
          kLineSampleHeading,
          {"38.72", "0.500", "22.02 – 62.17", ""},
          {"8.06", "0.900", "4.93 – 18.64", "外挿"}}},
        // Point to point: through every marker, so each marker's error is its own left out;
        // a sample between 50 and 30 may be off as far as the larger of their leave-one-out
        // errors, 16.7 %, and one beyond the last marker as far as the larger of the two
        // outermost, 44.0 %.
        {calibration::Model::PointToPoint,
         "/home/lab/data/run 7.mrd",
         {{"--------------- 検量線 ---------------"}, {}, {"印刷日時: 2026/03/14 09:26"}, {"画像: gel 7.bmp"},
          {"データ: run 7.mrd"}, {"検量モデル: 折れ線"}, {}},
         {{},
          kMarkerHeading,
          {"100", "0.200", "-16.7", "-16.7 外挿"},
          {"50", "0.400", "+9.5", "+9.5"},
          {"30", "0.600", "-16.7", "-16.7"},
          {"12.5", "0.800", "+44.0", "+44.0 外挿"},
          {},
          kCurveSampleHeading,
          {"38.72", "0.500", "±16.7 %", ""},
          {"8.06", "0.900", "±44.0 %", "外挿"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(calibration::modelName(c.model).toStdString());
        MeasurementState state;
        measure(state, kMarkers, kSamples, c.model);
        QImage plot(8, 6, QImage::Format_RGB32);
        plot.fill(Qt::white);
        const report::CurvePage page = report::curvePage(state, kPrinted, c.dataPath, plot);
        EXPECT_EQ(texts(page.above), c.above);
        EXPECT_EQ(texts(page.below), c.below);
        EXPECT_EQ(page.plot, plot);
    }
}

TEST(CurvePage, TextsStartAtTheirPrintPositions)
{
    MeasurementState state;
    measure(state, kMarkers, kSamples, calibration::Model::Line);
    const report::CurvePage page = report::curvePage(state, kPrinted, {}, {});
    EXPECT_EQ(page.above.at(0), (Row{{2, "--------------- 検量線 ---------------"}}));
    EXPECT_EQ(page.above.at(2), (Row{{5, "印刷日時: 2026/03/14 09:26"}}));
    EXPECT_EQ(page.below.at(2), (Row{{5, "100"}, {21, "0.200"}, {31, "+1.8"}, {49, "+6.3 外挿"}}));
}

TEST(CurvePage, AModelThatCannotBeUsedNamesTheLineAndWhy)
{
    // 40 at Rf 0.6 is heavier than 35 above it: no curve through the markers falls.
    MeasurementState state;
    measure(state, {{"100", "0.2"}, {"35", "0.4"}, {"40", "0.6"}}, {{"37.01", "0.5"}},
            calibration::Model::MonotoneCubic);
    const calibration::ModelUse use = calibration::modelUse(state);
    ASSERT_TRUE(use.why);
    const report::CurvePage page = report::curvePage(state, kPrinted, {}, {});
    const QList<QStringList> above = texts(page.above);
    ASSERT_EQ(above.size(), 8);
    EXPECT_EQ(above.at(5), QStringList{"検量モデル: 単調3次（計算は 直線）"});
    EXPECT_EQ(above.at(6), QStringList{*use.why});
    // The line's figures, as the line gives the masses: three markers far off one line
    // leave one degree of freedom, and a wide interval.
    EXPECT_EQ(texts(page.below).at(6), kLineSampleHeading);
    EXPECT_EQ(texts(page.below).at(7), (QStringList{"37.01", "0.500", "0.02 – 68428.25", ""}));
}

TEST(CurvePage, NoCurveSaysWhyInPlaceOfThePlot)
{
    MeasurementState state;
    measure(state, {{"100", "0.2"}}, {}, calibration::Model::Line);
    QImage plot(8, 6, QImage::Format_RGB32);
    const report::CurvePage page = report::curvePage(state, kPrinted, {}, plot);
    EXPECT_TRUE(page.plot.isNull());
    const QList<QStringList> above = texts(page.above);
    ASSERT_EQ(above.size(), 8);
    EXPECT_EQ(above.at(7), QStringList{"分子量マーカーが２点以上ないため、検量線を引けません。"});
    EXPECT_EQ(texts(page.below),
              (QList<QStringList>{{}, kMarkerHeading, {"100", "0.200", "—", "—"}, {}, kLineSampleHeading}));
}

TEST(CurvePage, TwoLadderLanesAreNamedAndEveryRowEndsWithItsLane)
{
    // The same ladder in lanes 1 and 3 (x 100 and 200), a sample in lane 2.
    MeasurementState state;
    measure(state, {{"100", "0.2"}, {"50", "0.4"}, {"25", "0.6"}, {"100", "0.25"}, {"50", "0.45"}, {"25", "0.65"}},
            {{"47.11", "0.45"}}, calibration::Model::MonotoneCubic);
    state.List7.setItems({"100", "100", "100", "200", "200", "200"});
    state.List2.setItems({"150"});
    gellanes::Lanes lanes;
    lanes.lanes = {analysis::straightLane(90, 111), analysis::straightLane(140, 161), analysis::straightLane(190, 211)};
    lanes.top = 0;
    lanes.bottom = 300;
    lanes.paintedSize = lanes.pictureSize = QSize(300, 300);
    const report::CurvePage page = report::curvePage(state, kPrinted, {}, {}, lanes);
    const QList<QStringList> above = texts(page.above);
    ASSERT_EQ(above.size(), 7);
    EXPECT_EQ(above.at(5), QStringList{"検量モデル: 単調3次（2本のラダー: レーン 1 と レーン 3）"});
    EXPECT_EQ(page.below.at(1).back(), (report::Line{report::kLaneColumn, "レーン"}));
    EXPECT_EQ(page.below.at(2).back(), (report::Line{report::kLaneColumn, "1"}));
    EXPECT_EQ(page.below.at(7).back(), (report::Line{report::kLaneColumn, "3"}));
    EXPECT_EQ(page.below.at(9).back(), (report::Line{report::kLaneColumn, "レーン"}));
    EXPECT_EQ(page.below.at(10).back(), (report::Line{report::kLaneColumn, "2"}));

    // Each marker's error is its own left out of its own ladder by the cubic; the
    // sample, halfway between the ladders, takes half of each ladder's estimate.
    const std::vector<calibration::MarkerPoint> first{{0.2, 100}, {0.4, 50}, {0.6, 25}};
    const std::vector<calibration::MarkerPoint> second{{0.25, 100}, {0.45, 50}, {0.65, 25}};
    const auto out = [](const std::vector<calibration::MarkerPoint>& ladder) {
        QStringList texts;
        for (const calibration::LeaveOneOut& figure : calibration::leaveOneOut(calibration::Model::MonotoneCubic, ladder))
            texts << report::signedPercentText(*figure.errorPercent);
        return texts;
    };
    QStringList errors;
    for (int row = 2; row < 8; ++row)
        errors << page.below.at(row).at(2).text;
    EXPECT_EQ(errors, out(first) + out(second));
    const double estimate =
        0.5 * *calibration::neighbourErrorPercent(first, calibration::leaveOneOut(calibration::Model::MonotoneCubic, first), 0.45) +
        0.5 * *calibration::neighbourErrorPercent(second, calibration::leaveOneOut(calibration::Model::MonotoneCubic, second), 0.45);
    EXPECT_EQ(page.below.at(10).at(2).text, report::rangeText(estimate));
}

// A marker Detect sized with doubt and the user has not confirmed is shown with "？" after its
// mass on the report's curve page and in the curve's figures, and `--bands` notes it.
TEST(CurvePage, ADoubtfulDetectedSizeIsMarkedOnThePageAndInTheBandsNote)
{
    resulttables::Measurement measurement;
    MeasurementState& state = measurement.state;
    measure(state, kMarkers, kSamples, calibration::Model::Line);
    state.List6.setItems({"60", "100", "140", "180"});
    state.doubtfulMarkers = QStringLiteral("100:100");
    QImage plot(8, 6, QImage::Format_RGB32);
    const report::CurvePage page = report::curvePage(state, kPrinted, QString(), plot);
    const QList<QStringList> below = texts(page.below);
    ASSERT_GE(below.size(), 6);
    EXPECT_EQ(below[2], QStringList({"100", "0.200", "+1.8", "+6.3 外挿"}));
    EXPECT_EQ(below[3], QStringList({"50？", "0.400", "+3.7", "+5.3"}));

    const calibration::CurveFigures figures = calibration::curveFigures(state);
    EXPECT_FALSE(figures.markers[0].sizeDoubtful);
    EXPECT_EQ(figures.markers[1].shownMass(), "50？");

    const QStringList rows = resulttables::bandRows("gel.mrd", measurement);
    ASSERT_EQ(rows.size(), 4);  // the samples have no places here: the markers only
    EXPECT_TRUE(rows[1].endsWith("\tsize doubtful")) << rows[1].toStdString();
    EXPECT_FALSE(rows[0].contains("doubtful")) << rows[0].toStdString();
}
