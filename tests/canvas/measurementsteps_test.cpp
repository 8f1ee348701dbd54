// Analyze, Reset and another calibration model on a canvas image, without a window: each
// Reset and model choice one edit that undo takes back whole, a Reset whose picture is gone
// back to the start, Analyze writing the marker file and choosing the mode.
#include "canvas/measurementsteps.h"

#include "calibration/models.h"
#include "measurement/markerfile.h"
#include "measurement/measurementstate.h"
#include "measurement/toolbarbuttons.h"
#include "measurement/workflowmessages.h"
#include "support/canvasbench.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The colour of the bare picture: a pixel that differs from it has been drawn on.
constexpr QRgb kGrey = CanvasBench::kGrey;

// Made as a local object in each test rather than as a test fixture, which lets one test build a
// new bench for each of its cases.
struct Steps : CanvasBench {
    Steps()
    {
        paintGreyPicture();
        setLevelRange();
        state.markerpath = folder.path() + QStringLiteral("/markerfile");
    }

    // Two markers and a sample measured, lanes set, in sample picking.
    void measure()
    {
        // The lists are filled directly, without clicks, and have to agree with each other: List11
        // is the y of List6 less the start line's 20, so 60 gives 40 and 260 gives 240. The sample
        // stands at x 200, y 150, the pixel the tests look at.
        state.List5.setItems({"100", "10"});
        state.List6.setItems({"60", "260"});
        state.List7.setItems({"100", "100"});
        state.List11.setItems({"40", "240"});
        state.List2.setItems({"200"});
        state.List3.setItems({"150"});
        state.lanes = QStringLiteral("80:120;180:220");
        EXPECT_TRUE(recompute.calculate());
        recompute.FitLine();
        recompute.band();
        state.flag = kSamplePicking;
        // The history starts empty after the setup, so the edit counts in the tests cover only
        // what the steps did.
        document.startFreshHistory();
        ui.clearCalls();
    }

    int kept = 0, restarted = 0;
    // The hooks stand in for the main window. Two of them count their calls, so that a test can
    // tell which way a reset went; the size is a fixed one that the reset is expected to store.
    canvas::MeasurementSteps steps{document, ui, image, recompute,
                                   canvas::MeasurementSteps::Hooks{[this] { ++kept; },
                                                                   [this] { document.startMeasurement(0); },
                                                                   [] { return QSize(9510, 7995); },
                                                                   [this] {
                                                                       ++restarted;
                                                                       document.returnToStart(QString());
                                                                   }}};
};

// The nine buttons of the commands, "+" enabled, "-" not.
QString row(const MeasurementDocument& document)
{
    QString text;
    // The position in the text follows this order, so the third sign, for example, is Analyze.
    for (const int index : {btnOpenIndex, btnSettingIndex, btnAnalyzeIndex, btnResetIndex, btnPrintIndex,
                            btnOutputIndex, btnFileOpenIndex, btnSaveIndex, btnHelpIndex})
        text += document.buttonEnabled(index) ? QLatin1Char('+') : QLatin1Char('-');
    return text;
}

}  // namespace

TEST(MeasurementSteps, ResetStartsTheMeasurementOverOnItsPictureAsOneEditThatUndoTakesBack)
{
    Steps bench;
    bench.measure();
    // The whole record is kept, not single fields, so that undo is held to giving back everything
    // it contains.
    const MeasurementRecord measured = bench.document.record();
    ASSERT_NE(bench.image.pixel(200, 150), kGrey);  // the sample's cross

    bench.steps.reset();
    EXPECT_EQ(bench.kept, 1);
    EXPECT_EQ(bench.restarted, 0);
    // All eleven lists are emptied, the lines of the range and the computed values as well as the
    // clicked points.
    for (int number = 1; number <= 11; ++number)
        EXPECT_EQ(bench.state.list(number).ListCount(), 0) << number;
    EXPECT_EQ(bench.state.flag, kPicturePainted);
    EXPECT_EQ(bench.state.flag2, 0);
    // The lanes belong to the picture, which stays.
    EXPECT_EQ(bench.state.lanes, QStringLiteral("80:120;180:220"));
    // The width the size hook returned.
    EXPECT_EQ(bench.state.fwide2, 9510);
    // Analyze, Output and Save are off, as there is nothing measured to work on; the other six are
    // on.
    EXPECT_EQ(row(bench.document), "++-++-+-+");
    // The picture alone.
    EXPECT_EQ(bench.image.pixel(200, 150), kGrey);
    // This point is at the height of the start line, so the lines of the range are gone as well as
    // the sample's cross.
    EXPECT_EQ(bench.image.pixel(10, 20), kGrey);
    // Lists, mode, buttons and size changed together count as one edit, which a single undo takes
    // back.
    ASSERT_EQ(bench.document.history().count(), 1);
    EXPECT_EQ(bench.document.history().undoText(), QStringLiteral("リセット"));
    EXPECT_TRUE(bench.ui.messages().isEmpty());

    bench.document.history().undo();
    EXPECT_EQ(bench.document.record(), measured);
    // The canvas follows the record put back.
    EXPECT_NE(bench.image.pixel(200, 150), kGrey);
}

TEST(MeasurementSteps, AResetWhosePictureIsGoneReturnsToTheStartWithoutAnEdit)
{
    Steps bench;
    bench.measure();
    ASSERT_TRUE(QFile::remove(bench.state.fpath));
    // Taken before the reset, which returns the document to the start and with it the picture's
    // path.
    const QString path = bench.state.fpath;
    bench.steps.reset();
    EXPECT_EQ(bench.restarted, 1);
    const QStringList messages = bench.ui.messages();
    ASSERT_EQ(messages.size(), 1);
    // The beginning with the path and the closing advice are compared; the reason between them is
    // left open.
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("画像ファイルを開くことができませんでした。\n") +
                                          QDir::toNativeSeparators(path) + QLatin1Char('\n')))
        << messages.at(0).toStdString();
    EXPECT_TRUE(messages.at(0).endsWith(QStringLiteral("\nもう一度、画像ファイルを開いてください。")));
    EXPECT_EQ(bench.state.flag, kNoPicture);
    // There is no edit to undo, since going back would need the picture that can no longer be
    // read.
    EXPECT_EQ(bench.document.history().count(), 0);
}

TEST(MeasurementSteps, AnalyzeWritesTheMarkersAndPicksSamplesOnlyWithTwo)
{
    const struct {
        QStringList masses;
        std::uint8_t mode;
        QString message;
    } cases[] = {
        {{"100"}, kMarkerEntry, workflowmessages::kShortOfMarkers},
        {{"100", "10"}, kSamplePicking, QStringLiteral("目的のバンドをクリックしてください。")},
    };
    // A new bench for each case keeps the mode, messages and marker file of one case out of the
    // next.
    for (const auto& c : cases) {
        Steps bench;
        bench.state.flag = kMarkerEntry;
        bench.state.List5.setItems(c.masses);
        // Switched on beforehand, so that finding it off afterwards is the work of Analyze.
        bench.document.setButtonEnabled(btnSettingIndex, true);
        bench.steps.analyze();
        EXPECT_EQ(bench.state.flag, c.mode) << c.masses.join(' ').toStdString();
        EXPECT_EQ(bench.ui.messages(), QStringList{c.message});
        EXPECT_FALSE(bench.document.buttonEnabled(btnSettingIndex));
        QFile file(bench.state.markerpath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file is written with one marker too, although the mode then stays at marker entry.
        EXPECT_EQ(file.readAll(), MarkerFile::contents(c.masses));
    }
}

TEST(MeasurementSteps, AnotherModelIsOneEditAndTheSameModelOrARangeEntryNone)
{
    Steps bench;
    bench.measure();
    const MeasurementRecord measured = bench.document.record();
    // The line is the model already in use, so it is not on offer, and choosing it all the same
    // leaves the history empty.
    EXPECT_FALSE(bench.steps.takesModel(calibration::Model::Line));
    bench.steps.chooseModel(calibration::Model::Line);
    EXPECT_EQ(bench.document.history().count(), 0);

    // Set by hand to stand for the entry of the range, when another model is refused even though
    // it differs from the current one.
    bench.state.flag = kEndLine;
    EXPECT_FALSE(bench.steps.takesModel(calibration::Model::PointToPoint));
    bench.state.flag = kSamplePicking;

    ASSERT_TRUE(bench.steps.takesModel(calibration::Model::PointToPoint));
    bench.steps.chooseModel(calibration::Model::PointToPoint);
    ASSERT_EQ(bench.document.history().count(), 1);
    EXPECT_EQ(bench.document.history().undoText(), QStringLiteral("検量モデルの変更"));
    EXPECT_EQ(bench.state.model, static_cast<std::uint8_t>(calibration::Model::PointToPoint));
    // The mode stays through the redraw.
    EXPECT_EQ(bench.state.flag, kSamplePicking);
    bench.document.history().undo();
    EXPECT_EQ(bench.document.record(), measured);
}

// Undo and redo through the steps: the edit taken back and given again, the canvas following;
// with the picture gone, the user is told and the history stays where it was.
TEST(MeasurementSteps, UndoAndRedoGoAheadOnlyWhenThePictureCanBeRead)
{
    Steps bench;
    bench.measure();
    const MeasurementRecord measured = bench.document.record();
    bench.steps.reset();
    const MeasurementRecord reset = bench.document.record();
    // True steps back and false steps forward.
    bench.steps.stepHistory(true);
    EXPECT_EQ(bench.document.record(), measured);
    EXPECT_NE(bench.image.pixel(200, 150), kGrey);
    bench.steps.stepHistory(false);
    EXPECT_EQ(bench.document.record(), reset);
    EXPECT_EQ(bench.image.pixel(200, 150), kGrey);
    EXPECT_TRUE(bench.ui.messages().isEmpty());

    ASSERT_TRUE(QFile::remove(bench.state.fpath));
    bench.steps.stepHistory(true);
    // Neither the record nor the place in the history may move: index 1 means the reset still
    // counts as done, so the same undo can be tried again once the picture is back.
    EXPECT_EQ(bench.document.record(), reset);
    EXPECT_EQ(bench.document.history().index(), 1);
    ASSERT_EQ(bench.ui.messages().size(), 1);
    const QString told = bench.ui.messages().first();
    EXPECT_TRUE(told.startsWith(QStringLiteral("画像ファイルを読み込めないため、画面を描き直せませんでした。\n")))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(
        QStringLiteral("\n元に戻していません。画像ファイルを元の場所に戻してから、もう一度操作してください。")))
        << told.toStdString();
    // Nothing to redo beyond the last edit: nothing happens.
    bench.ui.clearCalls();
    // The picture is still missing here, yet no message comes: with no edit ahead, the step ends
    // before the picture matters.
    bench.steps.stepHistory(false);
    EXPECT_TRUE(bench.ui.messages().isEmpty());
}
