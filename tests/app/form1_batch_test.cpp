// A gel measured with --analyze is the measurement the window makes with the same steps: on
// both real DNA gels, the range clicked where --analyze drew it, Detect and OK in the ladder
// lanes, Analyze, "残りのレーンをすべてサンプルに" and the model give the same lists; the data file
// --analyze wrote opens in the window with those lists and is saved again byte for byte.
#include "app/batchanalysis.h"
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

#include <QDir>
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
