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

#include "calibration/replicates.h"

namespace {

// Welch's test against figures worked by hand (the t distribution's tail integrated apart).
TEST(Replicates, WelchsTestOfTwoGroups)
{
    const std::optional<calibration::WelchTest> equal = calibration::welchTest({4, 5, 6}, {1, 2, 3});
    ASSERT_TRUE(equal);
    EXPECT_NEAR(equal->t, 3.674235, 1e-6);
    EXPECT_NEAR(equal->df, 4, 1e-9);
    EXPECT_NEAR(equal->p, 0.021312, 1e-6);
    const std::optional<calibration::WelchTest> unequal = calibration::welchTest({1, 2, 3, 4}, {2, 4, 6, 8});
    ASSERT_TRUE(unequal);
    EXPECT_NEAR(unequal->t, -1.732051, 1e-6);
    EXPECT_NEAR(unequal->df, 4.411765, 1e-6);
    EXPECT_NEAR(unequal->p, 0.151580, 1e-5);
    EXPECT_FALSE(calibration::welchTest({1}, {1, 2}));
    EXPECT_FALSE(calibration::welchTest({1, 1}, {2, 2}));
}

calibration::LoadingLane lane(const QString& group, double fold, bool clipped = false)
{
    calibration::LoadingLane l;
    l.group = group;
    l.name = group + QStringLiteral(" lane");
    l.ratio = fold;
    l.foldChange = fold;
    l.controlClipped = clipped;
    return l;
}

// Three blots' lanes by group: each blot's fold changes pooled per group, a clipped lane left
// out where its group has others, a group of clipped lanes only kept and marked doubtful.
TEST(Replicates, BlotsCombineByGroupWithTheClippedLanesLeftOut)
{
    std::vector<calibration::Replicate> blots(3);
    blots[0] = {"a.mrd", {}};
    blots[0].table.lanes = {lane("CD", 1.0), lane("CD", 1.1), lane("HFD", 1.5), lane("KO", 2.0, true)};
    blots[1] = {"b.mrd", {}};
    blots[1].table.lanes = {lane("CD", 0.9), lane("HFD", 1.7), lane("HFD", 9, true), lane("KO", 2.2, true)};
    blots[2] = {"c.mrd", {}};
    const calibration::ReplicateTable table = calibration::combineReplicates(blots);
    ASSERT_EQ(table.groups.size(), 3u);
    EXPECT_EQ(table.groups[0].values, (std::vector<double>{1.0, 1.1, 0.9}));
    EXPECT_EQ(table.groups[1].values, (std::vector<double>{1.5, 1.7}));
    EXPECT_EQ(table.groups[1].clipped, 1);
    EXPECT_FALSE(table.groups[1].figures.doubtful);
    EXPECT_EQ(table.groups[2].values, (std::vector<double>{2.0, 2.2}));
    EXPECT_TRUE(table.groups[2].figures.doubtful);
    EXPECT_EQ(table.notices, QStringList{QStringLiteral("c.mrd: 対象が選ばれていません。")});
    ASSERT_EQ(table.tests.size(), 2u);
    EXPECT_EQ(table.tests[0].first, "HFD");
    EXPECT_EQ(table.tests[0].second, "CD");
    const QStringList lines = calibration::replicateTableLines(table);
    EXPECT_EQ(lines.at(0), "group\tn\tmean\tsd\tcv_percent\tclipped\tdoubtful");
    EXPECT_EQ(lines.at(1), "CD\t3\t1.000\t0.100\t10.0\t0\t0");
    EXPECT_EQ(lines.at(2), "HFD\t2\t1.600\t0.141\t8.8\t1\t0");
    EXPECT_EQ(lines.at(3), "KO\t2\t2.100\t0.141\t6.7\t2\t1");
    EXPECT_EQ(lines.at(5), "group_a\tgroup_b\tt\tdf\tp");
    EXPECT_TRUE(lines.at(6).startsWith("HFD\tCD\t5.")) << lines.at(6).toStdString();
}

}  // namespace

#include "app/commandline.h"
#include "datafile/datafileformat.h"
#include "output/replicatetables.h"
#include "support/testfiles.h"
#include "toolkit/numbertext.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// A drawn blot of known amounts: six lanes, a target band in each and a loading-control band
// lower down, every band a Gaussian down the lane and flat across it, on a white membrane, the
// control bands given in another order than the targets. The controls lie in the same lanes, or
// in a second tier below the range lines whose lanes sit half a lane to the right (a second
// membrane), each then measured in a lane of its own and paired in order from the left. Each
// lane's target ÷ control is the ratio of the amounts drawn within 2 %, and the fold changes follow.
TEST(DrawnBlot, TargetOverControlIsTheAmountsRatio)
{
    for (const bool otherTier : {false, true}) {
        SCOPED_TRACE(otherTier ? "another tier" : "the same lanes");
        const QSize canvas = commandline::paintedCanvasPixels(9510, 7995);
        ASSERT_FALSE(canvas.isEmpty());
        QImage picture(canvas, QImage::Format_Grayscale8);
        picture.fill(255);
        const double targets[6] = {40, 50, 45, 90, 100, 80}, controls[6] = {100, 120, 90, 110, 100, 95};
        const double pitch = canvas.width() / 8.0, targetRow = canvas.height() * 0.3, controlRow = canvas.height() * 0.7;
        const auto draw = [&](double centreX, double row, double amplitude) {
            for (int y = 0; y < picture.height(); ++y)
                for (int x = int(centreX - pitch * 0.3); x <= int(centreX + pitch * 0.3); ++x) {
                    uchar* pixel = picture.scanLine(y) + x;
                    const double value = amplitude * std::exp(-0.5 * std::pow((y - row) / 5.0, 2));
                    *pixel = uchar(std::clamp<long>(std::lround(*pixel - value), 0, 255));
                }
        };
        for (int k = 0; k < 6; ++k) {
            draw(pitch * (k + 1.5), targetRow, targets[k]);
            draw(pitch * (k + 1.5 + (otherTier ? 0.5 : 0)), controlRow + 3 * (k % 2), controls[k]);
        }
        QTemporaryDir dir;
        const QString picturePath = QDir(dir.path()).filePath("blot.png");
        ASSERT_TRUE(picture.save(picturePath));

        MeasurementState m;
        const auto text = [](double v) { return numbertext::singleText(static_cast<float>(v)); };
        QStringList lanes, xs, ys, targetPlaces, controlPlaces;
        for (int k = 0; k < 6; ++k) {
            lanes << text(pitch * (k + 1.5) - pitch * 0.4) + ':' + text(pitch * (k + 1.5) + pitch * 0.4);
            xs << text(pitch * (k + 1.5));
            ys << text(targetRow);
        }
        for (int k = 5; k >= 0; --k) {
            xs << text(pitch * (k + 1.5 + (otherTier ? 0.5 : 0)));
            ys << text(controlRow + 3 * (k % 2));
        }
        m.List2.setItems(xs);
        m.List3.setItems(ys);
        m.List5.setItems({"100", "50"});
        // Two markers in a lane of their own, right of the six.
        m.List6.setItems({text(canvas.height() * 0.15), text(canvas.height() * 0.4)});
        m.List7.setItems({text(pitch * 7.5), text(pitch * 7.5)});
        m.List11.setItems({"10", "20"});
        const auto line = [&](double y) {
            return QStringList{"0", text(y), text(canvas.width() - 1), text(y), "0", numbertext::doubleText(y)};
        };
        m.List8.setItems(line(canvas.height() * 0.1));
        m.List9.setItems(line(canvas.height() * (otherTier ? 0.5 : 0.9)));
        m.fwide2 = 9510;
        m.fheigh2 = 7995;
        m.lanes = (lanes + QStringList{text(pitch * 7.1) + ':' + text(pitch * 7.9)}).join(';');
        m.laneNames = QStringLiteral("1=A1:A;2=A2:A;3=A3:A;4=B1:B;5=B2:B;6=B3:B");
        loadingtext::Settings settings;
        for (int k = 0; k < 6; ++k) {
            settings.targets.push_back({true, xs[k], ys[k]});
            settings.controls.push_back({true, xs[11 - k], ys[11 - k]});
        }
        m.loading = loadingtext::text(settings);
        m.quantity = QStringLiteral("method=gaussians");
        const QString path = QDir(dir.path()).filePath("blot.mrd");
        writeBytes(path, datafile::dataFileBytes(m, picturePath, QString()));

        QString why;
        const std::unique_ptr<resulttables::Measurement> measurement =
            resulttables::readMeasurement(path, commandline::paintedCanvasPixels, &why);
        ASSERT_TRUE(measurement) << why.toStdString();
        const calibration::Replicate blot = resulttables::replicateOf("blot.mrd", *measurement);
        ASSERT_EQ(blot.table.lanes.size(), 6u);
        const double controlMean = (targets[0] / controls[0] + targets[1] / controls[1] + targets[2] / controls[2]) / 3;
        for (std::size_t k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const calibration::LoadingLane& lane = blot.table.lanes[k];
            EXPECT_EQ(lane.name, QString(k < 3 ? "A%1" : "B%1").arg(k % 3 + 1));
            EXPECT_EQ(lane.control, 13 - k);  // after the two markers and the six targets, from the right
            ASSERT_TRUE(lane.ratio && lane.foldChange);
            EXPECT_FALSE(lane.clipped());
            EXPECT_EQ(lane.controlOwnLane, otherTier);
            EXPECT_NEAR(*lane.ratio / (targets[k] / controls[k]), 1, 0.02);
            EXPECT_NEAR(*lane.foldChange / (targets[k] / controls[k] / controlMean), 1, 0.02);
        }
        ASSERT_EQ(blot.table.groups.size(), 2u);
        EXPECT_EQ(blot.table.controlGroup, "A");
        EXPECT_FALSE(blot.table.groups[1].doubtful);

        // Each lane's whole signal as its control (total-protein normalisation): the target's
        // share of the light between the range lines, the control band's with it where it lies there.
        settings.controls.clear();
        settings.totalLane = true;
        measurement->state.loading = loadingtext::text(settings);
        const calibration::Replicate total = resulttables::replicateOf("blot.mrd", *measurement);
        ASSERT_EQ(total.table.lanes.size(), 6u);
        for (std::size_t k = 0; k < 6; ++k) {
            ASSERT_TRUE(total.table.lanes[k].ratio) << k;
            const double share = otherTier ? 1 : targets[k] / (targets[k] + controls[k]);
            EXPECT_NEAR(*total.table.lanes[k].ratio / share, 1, 0.02) << k;
        }
    }
}

}  // namespace

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The three replicate blots of the shared figure, each its gammaH2AX panel in the range lines and
// its histone H4 panel below as the loading control (tests/data/gels/README.md and the .json
// there give the lanes and bands): the first replicate's gammaH2AX bands are sound, every lane of
// the other two, black-clipped, is marked as clipped, and no ratio of a control read as nothing
// is given.
TEST(ReplicateBlots, TheFirstReplicatesRatiosAndTheOthersClipped)
{
    QFile json(QStringLiteral(MOBIRUN_TEST_DATA "/gels/western-replicates.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject replicates = QJsonDocument::fromJson(json.readAll()).object()["replicates"].toObject();
    const QSize canvas = commandline::paintedCanvasPixels(9510, 7995);
    const double sx = canvas.width() / 4800.0, sy = canvas.height() / 4800.0;
    const auto text = [](double v) { return numbertext::singleText(static_cast<float>(v)); };
    QTemporaryDir dir;
    for (const QString rep : {"rep1", "rep2", "rep3"}) {
        SCOPED_TRACE(rep.toStdString());
        const QJsonObject target = replicates[rep]["gH2AX_panel"].toObject(), control = replicates[rep]["H4_panel"].toObject();
        const QJsonArray box = target["panel_box_x0y0x1y1"].toArray();
        MeasurementState m;
        QStringList lanes, xs, ys;
        loadingtext::Settings settings;
        for (const QJsonValue value : target["lanes"].toArray()) {
            const QJsonObject lane = value.toObject();
            lanes << text(lane["x0"].toDouble() * sx) + ':' + text(lane["x1"].toDouble() * sx);
            xs << text((lane["x0"].toDouble() + lane["x1"].toDouble()) / 2 * sx);
            ys << text(lane["bands"]["gH2AX"]["y_centre"].toDouble() * sy);
            settings.targets.push_back({true, xs.back(), ys.back()});
        }
        for (const QJsonValue value : control["lanes"].toArray()) {
            const QJsonObject lane = value.toObject();
            xs << text((lane["x0"].toDouble() + lane["x1"].toDouble()) / 2 * sx);
            ys << text(lane["bands"]["H4"]["y_centre"].toDouble() * sy);
            settings.controls.push_back({true, xs.back(), ys.back()});
        }
        // Two markers in a lane of their own at the panel's left edge, where the figure has none.
        lanes.prepend(text((box[0].toDouble() + 10) * sx) + ':' + text((box[0].toDouble() + 90) * sx));
        m.List5.setItems({"100", "50"});
        m.List6.setItems({text((box[1].toDouble() + 40) * sy), text((box[1].toDouble() + 80) * sy)});
        m.List7.setItems({text((box[0].toDouble() + 50) * sx), text((box[0].toDouble() + 50) * sx)});
        m.List11.setItems({"1", "2"});
        m.List2.setItems(xs);
        m.List3.setItems(ys);
        const auto line = [&](double y) {
            return QStringList{"0", text(y), text(canvas.width() - 1), text(y), "0", numbertext::doubleText(y)};
        };
        m.List8.setItems(line((box[1].toDouble() + 5) * sy));
        m.List9.setItems(line((box[3].toDouble() - 5) * sy));
        m.fwide2 = 9510;
        m.fheigh2 = 7995;
        m.lanes = lanes.join(';');
        m.loading = loadingtext::text(settings);
        const QString path = QDir(dir.path()).filePath(rep + ".mrd");
        writeBytes(path, datafile::dataFileBytes(m, QStringLiteral(MOBIRUN_TEST_DATA "/gels/western-replicates.tif"), QString()));
        QString why;
        const std::unique_ptr<resulttables::Measurement> measurement =
            resulttables::readMeasurement(path, commandline::paintedCanvasPixels, &why);
        ASSERT_TRUE(measurement) << why.toStdString();
        const calibration::Replicate blot = resulttables::replicateOf(rep, *measurement);
        ASSERT_EQ(blot.table.lanes.size(), 7u);
        int clipped = 0;
        for (std::size_t k = 0; k < 7; ++k) {
            const calibration::LoadingLane& lane = blot.table.lanes[k];
            EXPECT_TRUE(lane.controlOwnLane);
            if (!lane.foldChange) {
                EXPECT_TRUE(lane.clipped()) << k;
                clipped += 1;
                continue;
            }
            clipped += lane.clipped();
            if (rep == "rep1") {
                EXPECT_FALSE(lane.targetClipped) << k;
            }
            EXPECT_LT(*lane.foldChange, 100) << k;
        }
        if (rep != "rep1") {
            EXPECT_EQ(clipped, 7);
        }
    }
}

}  // namespace
