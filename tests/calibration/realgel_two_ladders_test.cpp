// The real gel through the program with a ladder in lane 1 and lane 4: the inner bands of
// lanes 2 and 3 as samples, sized from both ladders, and from lane 1 alone as before; the
// lane of every band in the standard curve window.
#include "app/commandline.h"
#include "app/form1.h"
#include "calibration/bandmass.h"
#include "calibration/curveplot.h"
#include "calibration/curvewindow.h"
#include "calibration/modelmasses.h"
#include "calibration/models.h"
#include "calibration/ranges.h"
#include "datafile/datafileformat.h"
#include "measurement/measurementstate.h"
#include "output/resulttables.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include "realgel.h"
#include "realgelrange.h"
#include "support/form1fixture.h"
#include "support/scriptedinteraction.h"
#include "support/testfiles.h"

#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QString kGel = QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif");

struct TwoLadderGel : ::testing::Test {
    Form1Fixture f;
    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }

    // The gel stretched over the canvas: picture pixels to canvas pixels.
    double sx() { return form().Picture1->ScaleWidth() / 1360.0; }
    double sy() { return form().Picture1->ScaleHeight() / 1024.0; }
    QString laneX(std::size_t lane)
    {
        return numbertext::singleText(
            static_cast<float>((realgel::kLanes[lane][0] + realgel::kLanes[lane][1]) / 2.0 * sx()));
    }

    // A data file of the gel: every band of the marker lanes a marker, the 13 inner bands of
    // lanes 2 and 3 the samples, at their lanes' middles, the range lines across the gel.
    QString writeGel(const std::vector<std::size_t>& markerLanes)
    {
        MeasurementState m;
        const double start = 150 * sy(), end = 650 * sy();
        QStringList masses, ys, xs, distances, sampleXs, sampleYs;
        for (const std::size_t lane : markerLanes)
            for (std::size_t band = 0; band < realgel::kSizes.size(); ++band) {
                const float y = static_cast<float>(realgel::kCentres[lane][band] * sy());
                masses << numbertext::doubleText(realgel::kSizes[band]);
                ys << numbertext::singleText(y);
                xs << laneX(lane);
                distances << numbertext::doubleText(static_cast<double>(y) - start);
            }
        for (const std::size_t lane : {1, 2})
            for (std::size_t band = 1; band + 1 < realgel::kSizes.size(); ++band) {
                sampleXs << laneX(lane);
                sampleYs << numbertext::singleText(static_cast<float>(realgel::kCentres[lane][band] * sy()));
            }
        m.List2.setItems(sampleXs);
        m.List3.setItems(sampleYs);
        m.List5.setItems(masses);
        m.List6.setItems(ys);
        m.List7.setItems(xs);
        m.List11.setItems(distances);
        realgel::setLevelRange(m, start, end, form().Picture1->ScaleWidth());
        m.fwide2 = static_cast<std::int16_t>(form().outerWidthTwips());
        m.fheigh2 = static_cast<std::int16_t>(form().outerHeightTwips());
        const QString path = QDir(f.appDir()).filePath("gel.mrd");
        writeBytes(path, datafile::dataFileBytes(m, kGel, QString()));
        return path;
    }

    // The mean |error| in % of the Sample list's masses against the ladder's sizes.
    double meanErrorPercent()
    {
        EXPECT_EQ(st().List1.ListCount(), 26);
        double sum = 0;
        for (int j = 0; j < st().List1.ListCount(); ++j) {
            const double size = realgel::kSizes[static_cast<std::size_t>(j % 13 + 1)];
            const std::optional<double> mass = numbertext::toDouble(st().List1.List(j));
            EXPECT_TRUE(mass) << j;
            sum += std::abs(mass.value_or(0) - size) / size * 100;
        }
        return sum / st().List1.ListCount();
    }

    static QStringList column(const QTableWidget* table, int column)
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << table->item(row, column)->text();
        return texts;
    }
};

QStringList repeated(const QString& text, int times)
{
    QStringList texts;
    for (int i = 0; i < times; ++i)
        texts << text;
    return texts;
}

}  // namespace

TEST_F(TwoLadderGel, SamplesBetweenTwoLaddersAreSizedWithinFourPercentByTheCubicAndSouthern)
{
    for (const calibration::Model model : {calibration::Model::MonotoneCubic, calibration::Model::Southern}) {
        SCOPED_TRACE(calibration::modelName(model).toStdString());
        form().openDataFileAt(writeGel({0, 3}));
        ASSERT_EQ(st().List5.ListCount(), 30);
        form().chooseCalibrationModel(model);
        const double mean = meanErrorPercent();
        EXPECT_LT(mean, 4.0);
    }
}

TEST_F(TwoLadderGel, WithTheMarkersOfLaneOneAloneTheMassesAreThoseOfTheOneLadder)
{
    for (const calibration::Model model : {calibration::Model::MonotoneCubic, calibration::Model::Southern}) {
        SCOPED_TRACE(calibration::modelName(model).toStdString());
        form().openDataFileAt(writeGel({0}));
        form().chooseCalibrationModel(model);
        const double mean = meanErrorPercent();
        EXPECT_LT(mean, 8.0);
        // The chosen model over all the markers at each sample's Rf, cut as the list cuts it.
        const calibration::ModelUse use = calibration::modelUse(st());
        ASSERT_EQ(use.used, model);
        const calibration::ModelCurve curve(model, use.markers);
        for (int j = 0; j < st().List1.ListCount(); ++j) {
            const std::optional<double> rf = numbertext::toDouble(st().List4.List(j));
            ASSERT_TRUE(rf);
            EXPECT_EQ(st().List1.List(j), calibration::massText(curve.at(*rf)->mass)) << j;
        }
    }
}

TEST_F(TwoLadderGel, TheCurveWindowGivesEveryBandItsLaneAndNamesBothLadders)
{
    form().openDataFileAt(writeGel({0, 3}));
    form().chooseCalibrationModel(calibration::Model::MonotoneCubic);
    form().Toolbar1_ButtonClick("btnCurve");
    CurveWindow* window = form().curveWindow();
    ASSERT_NE(window, nullptr);
    window->refresh();
    ASSERT_EQ(window->markerTable->columnCount(), 6);
    EXPECT_EQ(window->markerTable->horizontalHeaderItem(5)->text(), "レーン");
    EXPECT_EQ(column(window->markerTable, 5), repeated("1", 15) + repeated("4", 15));
    ASSERT_EQ(window->sampleTable->columnCount(), 4);
    EXPECT_EQ(window->sampleTable->horizontalHeaderItem(3)->text(), "レーン");
    EXPECT_EQ(column(window->sampleTable, 3), repeated("2", 13) + repeated("3", 13));
    EXPECT_EQ(window->laddersLabel->text(), "サンプルの分子量は2本のラダーから: レーン 1（15 点）とレーン 4（15 点）");
    EXPECT_FALSE(window->laddersLabel->isHidden());
    EXPECT_TRUE(window->whyLabel->isHidden());
    // The plot draws the second ladder in a colour of its own, with both lanes named.
    const calibration::CurveFigures& figures = window->figures();
    EXPECT_EQ(figures.ladderNames, (QStringList{"レーン 1", "レーン 4"}));
    std::vector<bool> second;
    for (const calibration::CurveMarker& m : figures.markers)
        second.push_back(m.secondLadder);
    std::vector<bool> expected(15, false);
    expected.resize(30, true);
    EXPECT_EQ(second, expected);
    const QImage plotted = window->plotImage();
    int purple = 0;
    for (int y = 0; y < plotted.height(); ++y)
        for (int x = 0; x < plotted.width(); ++x)
            purple += plotted.pixelColor(x, y) == curveplot::kSecondLadderColour;
    EXPECT_GT(purple, 0);
}

TEST_F(TwoLadderGel, TheRecommendedModelSizesTheLanesBetweenWithinHalfAPointOfTheBestAndTheWindowDrawsIt)
{
    form().openDataFileAt(writeGel({0, 3}));
    // The masses computed, as Analyze does, under a curve that both ladders carry.
    form().chooseCalibrationModel(calibration::Model::PointToPoint);
    form().Toolbar1_ButtonClick("btnCurve");
    CurveWindow* window = form().curveWindow();
    ASSERT_NE(window, nullptr);
    window->refresh();
    // Each lane's own figures and the pooled ones for every model, never "—".
    const QTableWidget* models = window->modelTable;
    ASSERT_EQ(window->figures().ladderNames.size(), 2);
    ASSERT_EQ(models->columnCount(), 8);
    QStringList header;
    for (int c = 0; c < models->columnCount(); ++c)
        header << models->horizontalHeaderItem(c)->text();
    EXPECT_EQ(header, (QStringList{"モデル", "平均 (%)", "最大 (%)", "比較値 (%)", "レーン 1 平均", "レーン 4 平均",
                                   "レーン間 (%)", ""}));
    std::optional<calibration::Model> recommended;
    for (int row = 0; row < models->rowCount(); ++row) {
        for (int c = 1; c < 7; ++c)
            EXPECT_NE(models->item(row, c)->text(), "—") << row << " " << c;
        if (models->item(row, 7)->text() == "推奨") {
            EXPECT_FALSE(recommended);
            recommended = calibration::kModels[row];
        }
    }
    ASSERT_TRUE(recommended);
    EXPECT_NE(*recommended, calibration::Model::Line);
    EXPECT_TRUE(window->recommendationLabel->text().startsWith(calibration::modelName(*recommended) + " を推奨"));

    double best = INFINITY, line = 0;
    for (const calibration::Model model : calibration::kModels) {
        form().chooseCalibrationModel(model);
        const double mean = meanErrorPercent();
        best = std::min(best, mean);
        if (model == calibration::Model::Line)
            line = mean;
    }
    form().chooseCalibrationModel(*recommended);
    const double chosen = meanErrorPercent();
    EXPECT_LT(chosen, best + 0.5);
    EXPECT_LT(chosen, line / 2);

    // The window shows the model in use: each ladder's curve, each marker left out of its
    // own lane, each sample's estimate from both lanes.
    window->refresh();
    const calibration::CurveFigures& figures = window->figures();
    EXPECT_EQ(figures.model, *recommended);
    ASSERT_EQ(figures.traces.size(), 2u);
    EXPECT_FALSE(figures.traces[0].secondLadder);
    EXPECT_TRUE(figures.traces[1].secondLadder);
    std::vector<calibration::MarkerPoint> lane1, lane4;
    for (const calibration::CurveMarker& m : figures.markers)
        (m.secondLadder ? lane4 : lane1).push_back({m.rf, m.mass});
    ASSERT_EQ(lane1.size(), 15u);
    const std::vector<calibration::LeaveOneOut> out = calibration::leaveOneOut(*recommended, lane1);
    for (int row = 0; row < 15; ++row) {
        const calibration::LeaveOneOut& figure = out[static_cast<std::size_t>(row)];
        EXPECT_EQ(window->markerTable->item(row, 4)->text(), calibration::signedPercentText(*figure.errorPercent)) << row;
        EXPECT_FALSE(figures.markers[static_cast<std::size_t>(row)].outOfOrder) << row;
    }
    for (int row = 0; row < window->sampleTable->rowCount(); ++row)
        EXPECT_TRUE(window->sampleTable->item(row, 2)->text().startsWith("±")) << row;
}

namespace {

// The rows of the command line's band table for a data file, by the model given (the file's
// own without one), split into their columns.
QList<QStringList> commandLineBands(const QString& path, std::optional<calibration::Model> model)
{
    QString why;
    const std::unique_ptr<resulttables::Measurement> measurement =
        resulttables::readMeasurement(path, commandline::paintedCanvasPixels, &why);
    EXPECT_TRUE(measurement) << why.toStdString();
    if (!measurement)
        return {};
    EXPECT_TRUE(measurement->pictureRead);
    if (model)
        resulttables::useModel(*measurement, *model);
    QList<QStringList> rows;
    for (const QString& row : resulttables::bandRows("gel.mrd", *measurement))
        rows << row.split('\t');
    return rows;
}

QStringList printed(const QList<QStringList>& rows, int column, const QString& kind)
{
    QStringList texts;
    for (const QStringList& row : rows)
        if (row.value(1) == kind)
            texts << row.value(column);
    return texts;
}

}  // namespace

TEST_F(TwoLadderGel, TheCommandLinePrintsTheMassesTheWindowListsForEachModel)
{
    const QString path = writeGel({0, 3});
    for (const calibration::Model model : calibration::kModels) {
        SCOPED_TRACE(calibration::modelKey(model).toStdString());
        const QList<QStringList> rows = commandLineBands(path, model);
        ASSERT_EQ(rows.size(), 30 + 26);
        form().openDataFileAt(path);
        // From the line first, so that every model is a change the window computes.
        form().chooseCalibrationModel(model == calibration::Model::Line ? calibration::Model::Southern
                                                                          : calibration::Model::Line);
        form().chooseCalibrationModel(model);
        EXPECT_EQ(printed(rows, 6, "sample"), st().List1.items());
        EXPECT_EQ(printed(rows, 7, "sample"), repeated(calibration::modelKey(model), 26));
        // The lanes of the picture, as the window finds them.
        EXPECT_EQ(printed(rows, 2, "marker"), repeated("1", 15) + repeated("4", 15));
        EXPECT_EQ(printed(rows, 2, "sample"), repeated("2", 13) + repeated("3", 13));
        EXPECT_EQ(printed(rows, 6, "marker"), st().List5.items());
    }
    // Saved under Southern, the file's own model gives the masses it lists.
    const QString saved = QDir(f.appDir()).filePath("southern.mrd");
    f.ui->fileAnswers.push_back(saved);
    form().Toolbar1_ButtonClick("btnSave");
    const QList<QStringList> rows = commandLineBands(saved, std::nullopt);
    EXPECT_EQ(printed(rows, 6, "sample"), st().List1.items());
    EXPECT_EQ(printed(rows, 7, "marker"), repeated("southern", 30));
    // Southern's leave-one-out figures of each marker within its own ladder lane, none doubtful.
    for (const QString& loo : printed(rows, 8, "marker"))
        EXPECT_FALSE(loo.isEmpty());
    EXPECT_EQ(printed(rows, 11, "marker").count("doubtful"), 0);
}
