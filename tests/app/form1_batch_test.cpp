// A gel measured with --analyze is the measurement the window makes with the same steps: on
// both real DNA gels, the range clicked where --analyze drew it, Detect and OK in the ladder
// lanes, Analyze, "残りのレーンをすべてサンプルに" and the model give the same lists; the data file
// --analyze wrote opens in the window with those lists and is saved again byte for byte.
#include "app/batchanalysis.h"
#include "app/batchcommand.h"
#include "app/commandline.h"
#include "analysis/gellanes.h"
#include "app/form1.h"
#include "calibration/recompute.h"
#include "calibration/models.h"
#include "canvas/detectionwindow.h"
#include "ladder/detectwindow.h"
#include "ladder/ladderchoice.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvasview.h"
#include "toolkit/interaction.h"
#include "toolkit/numbertext.h"

#include "support/form1fixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kLadders = QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders");

struct Gel {
    const char* file;
    const char* ladder;
    std::vector<int> ladderLanes;  // numbers across the gel
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::array<QStringList, 11> listsOf(const MeasurementState& st)
{
    return {st.List1.items(), st.List2.items(), st.List3.items(), st.List4.items(),  st.List5.items(), st.List6.items(),
            st.List7.items(), st.List8.items(), st.List9.items(), st.List10.items(), st.List11.items()};
}

struct BatchInWindow : ::testing::TestWithParam<Gel> {
    Form1Fixture f;
    Form1& form() { return *f.form; }
    const MeasurementState& st() { return f.form->state(); }
    void click(double x, double y) { form().Picture1_MouseDown(1, 0, float(x), float(y)); }

    // --analyze on the gel, its data file in the fixture's folder.
    QString analyze()
    {
        QDir(f.appDir()).mkpath(QStringLiteral("ladders"));
        for (const QString& name : QDir(kLadders).entryList(QDir::Files))
            QFile::copy(kLadders + QLatin1Char('/') + name, QDir(f.appDir()).filePath(QStringLiteral("ladders/") + name));
        batch::Settings settings;
        settings.ladder = QString::fromUtf8(GetParam().ladder);
        settings.ladderLanes = GetParam().ladderLanes;
        const QString dataFile = QDir(f.appDir()).filePath(QStringLiteral("batch.mrd"));
        const batch::Outcome outcome =
            batch::analyzePicture(QStringLiteral(MOBIRUN_TEST_DATA) + QString::fromUtf8(GetParam().file), dataFile,
                                  settings, {f.appDir(), QDir(f.appDir()).filePath(QStringLiteral("data")) + '/'}, false);
        EXPECT_TRUE(outcome.measured) << outcome.why.toStdString();
        return dataFile;
    }
};

}  // namespace

TEST_P(BatchInWindow, TheSameListsAsTheWindowsStepsAndSavedAgainByteForByte)
{
    const QString dataFile = analyze();
    ASSERT_TRUE(QFile::exists(dataFile));

    // Data open in the window, and Save on the same file: not a byte changes.
    form().openDataFileAt(dataFile);
    const std::array<QStringList, 11> batchLists = listsOf(st());
    ASSERT_GE(batchLists[4].size(), 15);
    const QByteArray written = bytesOf(dataFile);
    f.ui->fileAnswers.push_back(dataFile);
    f.ui->msgBoxAnswers.push_back(toolkit::vbYes);
    form().Toolbar1_ButtonClick("btnSave");
    EXPECT_EQ(bytesOf(dataFile), written);
    const calibration::Model model = static_cast<calibration::Model>(st().model);

    // The same measurement made in the window: the picture opened, the range clicked where
    // --analyze drew it, Detect and OK in each ladder lane, Analyze, Detect in a sample lane and
    // "残りのレーンをすべてサンプルに", the model chosen.
    ladder::rememberChosenLadder(QString::fromUtf8(GetParam().ladder));
    ASSERT_EQ(form().openGelPicture(QStringLiteral(MOBIRUN_TEST_DATA) + QString::fromUtf8(GetParam().file)),
              Form1::PictureOpening::Opened);
    form().Toolbar1_ButtonClick("btnSetting");
    for (const QStringList& line : {batchLists[7], batchLists[8]}) {
        click(numbertext::toDouble(line[0]).value(), numbertext::toDouble(line[1]).value());
        click(numbertext::toDouble(line[2]).value(), numbertext::toDouble(line[3]).value());
    }
    ASSERT_EQ(st().flag, kMarkerEntry);
    const gellanes::Lanes& lanes = form().recompute().lanes();
    const auto detectIn = [&](int number) -> ladder::DetectWindow* {
        for (int i = 0; i < lanes.count(); ++i) {
            if (lanes.number(i) != number)
                continue;
            if (!form().detection().armed())
                form().Toolbar1_ButtonClick("btnDetect");
            const double row = 0.5 * (lanes.top + lanes.bottom);
            const double y = analysis::PixelMapping{lanes.paintedSize, lanes.pictureSize}.toCanvasY(row);
            click(lanes.middle(i, y), y);
            return form().detectionWindow().window();
        }
        return nullptr;
    };
    for (const int number : GetParam().ladderLanes) {
        ladder::DetectWindow* window = detectIn(number);
        ASSERT_NE(window, nullptr) << number;
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
    }
    form().Toolbar1_ButtonClick("btnAnalyze");
    ASSERT_EQ(st().flag, kSamplePicking);
    int sampleLane = 1;
    while (std::find(GetParam().ladderLanes.begin(), GetParam().ladderLanes.end(), sampleLane) !=
           GetParam().ladderLanes.end())
        ++sampleLane;
    ladder::DetectWindow* window = detectIn(sampleLane);
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->remainingLanesButton(), Qt::LeftButton);
    form().chooseCalibrationModel(model);

    const std::array<QStringList, 11> windowLists = listsOf(st());
    for (std::size_t list = 0; list < 11; ++list)
        EXPECT_EQ(windowLists[list].join(' ').toStdString(), batchLists[list].join(' ').toStdString()) << "List" << list + 1;
}

INSTANTIATE_TEST_SUITE_P(
    RealDnaGels, BatchInWindow,
    ::testing::Values(Gel{"/gels/ladder-1kb-plus-4-lanes.tif", "1 kb Plus DNA Ladder", {1}},
                      Gel{"/gels/pcr-gel-18-lanes.tif", "Invitrogen 1 Kb Plus DNA Ladder", {1, 10}}),
    [](const ::testing::TestParamInfo<Gel>& info) { return info.index == 0 ? "OneKbGel" : "PcrGel"; });

// The settings of a measurement saved from the window as a recipe, and --recipe applied to a
// second picture of the same kind: the measurement the window's own has, on that picture.
TEST(BatchRecipe, SavedFromTheWindowAndAppliedToTheNextPicture)
{
    Form1Fixture f;
    Form1& form = *f.form;
    QDir(f.appDir()).mkpath(QStringLiteral("ladders"));
    for (const QString& name : QDir(kLadders).entryList(QDir::Files))
        QFile::copy(kLadders + QLatin1Char('/') + name, QDir(f.appDir()).filePath(QStringLiteral("ladders/") + name));
    const QString gel = QStringLiteral(MOBIRUN_TEST_DATA "/gels/pcr-gel-18-lanes.tif");
    batch::Settings settings;
    settings.ladder = QStringLiteral("Invitrogen 1 Kb Plus DNA Ladder");
    settings.ladderLanes = {1, 10};
    settings.model = calibration::Model::MonotoneCubic;
    settings.quantities = true;
    settings.load = 0.5;
    const batch::Places places{f.appDir(), QDir(f.appDir()).filePath(QStringLiteral("data")) + '/'};
    const QString first = QDir(f.appDir()).filePath(QStringLiteral("first.mrd"));
    ASSERT_TRUE(batch::analyzePicture(gel, first, settings, places, false).measured);

    // The measurement in the window, its settings saved.
    form.openDataFileAt(first);
    const QString recipeFile = QDir(f.appDir()).filePath(QStringLiteral("pcr.txt"));
    f.ui->fileAnswers.push_back(recipeFile);
    form.action(QStringLiteral("saveRecipe"))->trigger();
    EXPECT_EQ(QString::fromUtf8(bytesOf(recipeFile)),
              "# MOBI-RUN recipe: the settings mobirun --analyze --recipe applies to every picture\n"
              "ladder = Invitrogen 1 Kb Plus DNA Ladder\n"
              "ladder-lanes = 1,10\n"
              "model = monotone-cubic\n"
              "quantity = method=gaussians;load=0.5\n");

    // The second picture of the kind, measured with the recipe alone.
    const QString second = QDir(f.appDir()).filePath(QStringLiteral("second.tif"));
    ASSERT_TRUE(QFile::copy(gel, second));
    QCommandLineParser parser;
    commandline::setUp(parser, QString());
    ASSERT_TRUE(parser.parse({"mobirun", "--analyze", "--recipe", recipeFile, second}));
    QString out, err;
    QTextStream o(&out), e(&err);
    ASSERT_EQ(batchcommand::run(parser, f.appDir(), f.appDir(), o, e), 0) << err.toStdString();
    const std::array<QStringList, 11> firstLists = listsOf(form.state());
    const std::optional<QString> firstQuantity = form.state().quantity;
    const std::uint8_t firstModel = form.state().model;
    form.openDataFileAt(QDir(f.appDir()).filePath(QStringLiteral("second.mrd")));
    const std::array<QStringList, 11> secondLists = listsOf(form.state());
    for (std::size_t list = 0; list < 11; ++list)
        EXPECT_EQ(secondLists[list].join(' ').toStdString(), firstLists[list].join(' ').toStdString()) << "List" << list + 1;
    EXPECT_EQ(form.state().quantity, firstQuantity);
    EXPECT_EQ(form.state().model, firstModel);
}
