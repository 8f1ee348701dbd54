// The real gel through the program: every inner ladder band of a lane sized from the other
// fourteen by the model recommended for the lane, with Data open, the model chosen and the
// mass read back from the Sample list; and data files with a model kept across locales and
// saves.
#include "app/form1.h"
#include "calibration/models.h"
#include "datafile/datafileformat.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include "realgel.h"
#include "realgelrange.h"
#include "support/form1fixture.h"
#include "support/scriptedinteraction.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kGel = QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif");

struct RealGel : ::testing::Test {
    Form1Fixture f;
    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }

    // The gel stretched over the canvas: picture pixels to canvas pixels.
    double sx() { return form().Picture1->ScaleWidth() / 1360.0; }
    double sy() { return form().Picture1->ScaleHeight() / 1024.0; }

    // A data file of one lane: every band but `left` a marker, `left` the one sample, with
    // the centres as decimal positions and the start and end line across the gel.
    QString writeLane(std::size_t lane, std::size_t left)
    {
        MeasurementState m;
        const double x = (realgel::kLanes[lane][0] + realgel::kLanes[lane][1]) / 2.0 * sx();
        const double start = 150 * sy(), end = 650 * sy();
        const QString xText = numbertext::singleText(static_cast<float>(x));
        QStringList masses, ys, xs, distances;
        for (std::size_t band = 0; band < realgel::kSizes.size(); ++band) {
            const float y = static_cast<float>(realgel::kCentres[lane][band] * sy());
            if (band == left) {
                m.List2.setItems({xText});
                m.List3.setItems({numbertext::singleText(y)});
                continue;
            }
            masses << numbertext::doubleText(realgel::kSizes[band]);
            ys << numbertext::singleText(y);
            xs << xText;
            distances << numbertext::doubleText(static_cast<double>(y) - start);
        }
        m.List5.setItems(masses);
        m.List6.setItems(ys);
        m.List7.setItems(xs);
        m.List11.setItems(distances);
        realgel::setLevelRange(m, start, end, form().Picture1->ScaleWidth());
        m.fwide2 = static_cast<std::int16_t>(form().outerWidthTwips());
        m.fheigh2 = static_cast<std::int16_t>(form().outerHeightTwips());
        const QString path = QDir(f.appDir()).filePath("lane.mrd");
        writeBytes(path, datafile::dataFileBytes(m, kGel, QString()));
        return path;
    }
};

}  // namespace

TEST_F(RealGel, InnerBandsOfEveryLaneSizedWithinTwoAndAHalfPercentByTheRecommendedModel)
{
    for (std::size_t lane = 0; lane < 4; ++lane) {
        std::vector<calibration::MarkerPoint> ladder;
        for (std::size_t band = 0; band < realgel::kSizes.size(); ++band)
            ladder.push_back({realgel::kCentres[lane][band], realgel::kSizes[band]});
        const std::optional<calibration::Model> recommended = calibration::recommendedModel(ladder);
        ASSERT_TRUE(recommended);
        double sum = 0;
        for (std::size_t left = 1; left + 1 < realgel::kSizes.size(); ++left) {
            SCOPED_TRACE("lane " + std::to_string(lane + 1) + ", band " + std::to_string(left));
            form().openDataFileAt(writeLane(lane, left));
            ASSERT_EQ(st().List5.ListCount(), 14);
            form().chooseCalibrationModel(*recommended);
            ASSERT_EQ(st().model, static_cast<std::uint8_t>(*recommended));
            ASSERT_EQ(st().List1.ListCount(), 1);
            const std::optional<double> mass = numbertext::toDouble(st().List1.List(0));
            ASSERT_TRUE(mass);
            sum += std::abs(*mass - realgel::kSizes[left]) / realgel::kSizes[left] * 100;
        }
        EXPECT_LT(sum / 13, 2.5) << "lane " << lane + 1;
    }
}

TEST_F(RealGel, AModelKeptInTheFileOpensUnderAnotherLocaleAndSavesTheSameBytes)
{
    form().openDataFileAt(writeLane(1, 7));
    form().chooseCalibrationModel(calibration::Model::MonotoneCubic);
    const QString saved = QDir(f.appDir()).filePath("cubic.mrd");
    f.ui->fileAnswers.push_back(saved);
    form().Toolbar1_ButtonClick("btnSave");
    const QByteArray bytes = readBytes(saved);
    ASSERT_TRUE(bytes.endsWith("\"mobirun-calibration=monotone-cubic\"\r\n"));
    std::array<QStringList, 11> lists;
    for (int number = 1; number <= 11; ++number)
        lists[number - 1] = st().list(number).items();

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    form().Toolbar1_ButtonClick("btnReset");
    form().openDataFileAt(saved);
    EXPECT_EQ(st().model, static_cast<std::uint8_t>(calibration::Model::MonotoneCubic));
    for (int number = 1; number <= 11; ++number)
        EXPECT_EQ(st().list(number).items(), lists[number - 1]) << number;
    // Opened and saved again: the same bytes.
    const QString again = QDir(f.appDir()).filePath("again.mrd");
    f.ui->fileAnswers.push_back(again);
    form().Toolbar1_ButtonClick("btnSave");
    QLocale::setDefault(QLocale::c());
    QByteArray expected = bytes;
    expected.replace("cubic.gim", "again.gim");
    EXPECT_EQ(readBytes(again), expected);
}

TEST_F(RealGel, AFileOfTheLineIsTheSameBytesAfterDataOpenAndSaveAndAnUnknownModelOpensAsTheLine)
{
    const QString lane = writeLane(2, 5);
    const QByteArray today = readBytes(lane);
    form().openDataFileAt(lane);
    f.ui->fileAnswers.push_back(lane);
    f.ui->msgBoxAnswers.push_back(toolkit::vbYes);  // replace it
    form().Toolbar1_ButtonClick("btnSave");
    QByteArray expected = today;
    expected.replace(kGel.toUtf8(), QDir(f.appDir()).filePath("lane.gim").toUtf8());
    EXPECT_EQ(readBytes(lane), expected);

    writeBytes(lane, today + "\"mobirun-calibration=spline\"\r\n");
    f.ui->clearCalls();
    form().openDataFileAt(lane);
    EXPECT_EQ(st().model, 0);
    EXPECT_EQ(f.ui->messages(),
              QStringList{"「" + lane + "」の次の項目は読めないため、使わずに開きました。保存するときは、ファイルにあったとおりに書き戻"
                          "します。\n・mobirun-calibration: 検量モデル「spline」はないため、直線で開きました。"});
    EXPECT_EQ(st().List5.ListCount(), 14);
    // Saved again, the file keeps the model it named.
    f.ui->fileAnswers.push_back(lane);
    f.ui->msgBoxAnswers.push_back(toolkit::vbYes);
    form().Toolbar1_ButtonClick("btnSave");
    EXPECT_EQ(readBytes(lane), expected + "\"mobirun-calibration=spline\"\r\n");
}

TEST_F(RealGel, ANewMeasurementStartsWithTheModelChosenLast)
{
    form().openDataFileAt(writeLane(0, 5));
    form().chooseCalibrationModel(calibration::Model::MonotoneCubic);
    ASSERT_EQ(form().openGelPicture(kGel), Form1::PictureOpening::Opened);
    EXPECT_EQ(st().model, static_cast<std::uint8_t>(calibration::Model::MonotoneCubic));
    // A data file keeps its own: this one, the line.
    form().openDataFileAt(writeLane(0, 5));
    EXPECT_EQ(st().model, 0);
}
