// Band detection on the real gel through the main window: Detect, a click in a lane and the
// detection window's OK add the lane's bands in one edit, as markers sized from the chosen
// ladder or as samples; Cancel adds nothing; the marker prompt offers the ladder's next size.
#include "analysis/gellanes.h"
#include "analysis/gelpicture.h"
#include "analysis/lanetext.h"
#include "app/form1.h"
#include "calibration/curvefigures.h"
#include "calibration/models.h"
#include "calibration/recompute.h"
#include "canvas/detectionwindow.h"
#include "ladder/detectwindow.h"
#include "ladder/ladderchoice.h"
#include "measurement/commands/lanecommand.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include "../calibration/realgel.h"
#include "support/form1fixture.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

const QString kGel = QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif");
const QString kLadderFile = QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders/neb-1kb-plus.txt");
const QString kLadder = QStringLiteral("1 kb Plus DNA Ladder");

struct Detection : ::testing::Test {
    Form1Fixture f;
    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }
    analysis::PixelMapping mapping() { return {form().Picture1->image().paintedSize(), QSize(1360, 1024)}; }
    double laneX(std::size_t lane)
    {
        return mapping().toCanvasX((realgel::kLanes[lane][0] + realgel::kLanes[lane][1]) / 2.0);
    }
    void click(double x, double y) { form().Picture1_MouseDown(1, 0, float(x), float(y)); }

    // The gel opened, the ladder shipped beside the program and chosen, and the range set
    // across the gel from picture row 150 to 620: marker entry.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(f.appDir()).mkpath("ladders"));
        ASSERT_TRUE(QFile::copy(kLadderFile, QDir(f.appDir()).filePath("ladders/neb-1kb-plus.txt")));
        ladder::rememberChosenLadder(kLadder);
        ASSERT_EQ(form().openGelPicture(kGel), Form1::PictureOpening::Opened);
        form().Toolbar1_ButtonClick("btnSetting");
        const double right = form().Picture1->ScaleWidth() - 2;
        for (const double row : {150.0, 620.0}) {
            click(1, mapping().toCanvasY(row));
            click(right, mapping().toCanvasY(row));
        }
        ASSERT_EQ(st().flag, kMarkerEntry);
    }

    // Detect (unless it is on already) and a click in the middle of the lane: the detection
    // window.
    ladder::DetectWindow* detectIn(std::size_t lane)
    {
        if (!form().detection().armed())
            form().Toolbar1_ButtonClick("btnDetect");
        EXPECT_EQ(form().statusLineText(), canvas::Detection::kArmedText);
        click(laneX(lane), mapping().toCanvasY(400));
        return form().detectionWindow().window();
    }

    // The mean |error| of the first two sample lanes' masses over their 13 inner bands (the
    // ladder's first and last size lie at its ends).
    double meanInnerError()
    {
        double error = 0;
        for (int i = 0; i < 30; ++i) {
            if (i % 15 == 0 || i % 15 == 14)
                continue;
            const double mass = numbertext::toDouble(st().List1.List(i).split(' ').first()).value_or(0);
            error += std::abs(mass / realgel::kSizes[std::size_t(i % 15)] - 1);
        }
        return error / 26;
    }

    static QStringList sizeTexts()
    {
        QStringList texts;
        for (const double size : realgel::kSizes)
            texts << numbertext::doubleText(size);
        return texts;
    }
};

}  // namespace

TEST_F(Detection, OkAddsTheLaddersFifteenBandsAsMarkersInOneEditThatUndoRemoves)
{
    const int edits = form().document().history().count();
    ladder::DetectWindow* window = detectIn(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "バンド検出");
    EXPECT_EQ(window->ladderBox()->currentText(), kLadder);
    QTest::mouseClick(window->okButton(), Qt::LeftButton);

    EXPECT_EQ(st().List5.items(), sizeTexts());
    ASSERT_EQ(st().List6.ListCount(), 15);
    for (int band = 0; band < 15; ++band) {
        const double y = numbertext::toDouble(st().List6.List(band)).value_or(0);
        EXPECT_NEAR(mapping().toPictureY(y), realgel::kCentres[0][std::size_t(band)], 1.0) << band;
        // At the middle of the lane found in the picture, all at one x.
        EXPECT_EQ(st().List7.List(band), st().List7.List(0));
        EXPECT_NEAR(numbertext::toDouble(st().List7.List(band)).value_or(0), laneX(0), 1.0);
    }
    EXPECT_EQ(st().List10.ListCount(), 15);  // every marker's Rf fitted
    QUndoStack& history = form().document().history();
    ASSERT_EQ(history.count(), edits + 1);
    EXPECT_EQ(history.undoText(), "バンド検出");

    form().undo();
    EXPECT_EQ(st().List5.ListCount(), 0);
    EXPECT_EQ(st().List6.ListCount(), 0);
    EXPECT_EQ(st().List11.ListCount(), 0);
}

TEST_F(Detection, CancelAddsNothingAndLeavesNoEdit)
{
    const int edits = form().document().history().count();
    ladder::DetectWindow* window = detectIn(1);
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(st().List5.ListCount(), 0);
    EXPECT_EQ(form().document().history().count(), edits);
    EXPECT_EQ(st().flag, kMarkerEntry);
}

TEST_F(Detection, InSamplePickingTheLanesFifteenBandsAreAddedAsSamples)
{
    QTest::mouseClick(detectIn(0)->okButton(), Qt::LeftButton);
    form().Toolbar1_ButtonClick("btnAnalyze");
    ASSERT_EQ(st().flag, kSamplePicking);
    const int edits = form().document().history().count();

    ladder::DetectWindow* window = detectIn(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ladderBox(), nullptr);  // samples get no ladder sizes
    QTest::mouseClick(window->okButton(), Qt::LeftButton);

    ASSERT_EQ(st().List3.ListCount(), 15);
    EXPECT_EQ(st().List1.ListCount(), 15);
    for (int band = 0; band < 15; ++band) {
        const double y = numbertext::toDouble(st().List3.List(band)).value_or(0);
        EXPECT_NEAR(mapping().toPictureY(y), realgel::kCentres[1][std::size_t(band)], 1.0) << band;
    }
    EXPECT_EQ(form().document().history().count(), edits + 1);
    EXPECT_EQ(form().document().history().undoText(), "バンド検出");
}

TEST_F(Detection, AWholeGelIsLadderThenAnalyzeThenThreeLanesAndEveryStepUndoes)
{
    form().chooseCalibrationModel(calibration::Model::Southern);
    // Detect stays on from the ladder's lane through Analyze to the last sample lane.
    QTest::mouseClick(detectIn(0)->okButton(), Qt::LeftButton);
    EXPECT_TRUE(form().detection().armed());
    EXPECT_TRUE(form().button(btnDetectIndex)->isChecked());
    f.ui->clearCalls();
    form().Toolbar1_ButtonClick("btnAnalyze");
    ASSERT_EQ(st().flag, kSamplePicking);
    EXPECT_TRUE(form().detection().armed());
    EXPECT_EQ(form().statusLineText(), canvas::Detection::kArmedText);
    for (const std::size_t lane : {1, 2, 3}) {
        click(laneX(lane), mapping().toCanvasY(400));
        ASSERT_NE(form().detectionWindow().window(), nullptr) << lane;
        QTest::mouseClick(form().detectionWindow().window()->okButton(), Qt::LeftButton);
    }
    ASSERT_EQ(st().List1.ListCount(), 45);
    // The inner bands of lanes 2 and 3 (the ladder's first and last size lie at its ends)
    // sized from lane 1's ladder by Southern: about 6 % off on average, as the lanes ran
    // unevenly.
    EXPECT_LT(meanInnerError(), 0.08);

    // Every detection is one edit.
    QUndoStack& history = form().document().history();
    for (const int samples : {30, 15, 0}) {
        EXPECT_EQ(history.undoText(), "バンド検出");
        form().undo();
        EXPECT_EQ(st().List1.ListCount(), samples);
    }
}

TEST_F(Detection, LaddersDetectedInBothOuterLanesSizeTheLanesBetweenWithinFourPercent)
{
    form().chooseCalibrationModel(calibration::Model::MonotoneCubic);
    QTest::mouseClick(detectIn(0)->okButton(), Qt::LeftButton);
    QTest::mouseClick(detectIn(3)->okButton(), Qt::LeftButton);
    ASSERT_EQ(st().List5.ListCount(), 30);
    form().Toolbar1_ButtonClick("btnAnalyze");
    for (const std::size_t lane : {1, 2})
        QTest::mouseClick(detectIn(lane)->okButton(), Qt::LeftButton);
    ASSERT_EQ(st().List1.ListCount(), 30);
    EXPECT_LT(meanInnerError(), 0.04);
}

TEST_F(Detection, ALadderFileThatCannotBeReadIsLeftOutAndNamedOnTheStatusLine)
{
    const QString folder = QDir(st().datapath).filePath("ladders");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile bad(QDir(folder).filePath("gel-a.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("My ladder\nmm\n100\n");
    bad.close();
    form().Toolbar1_ButtonClick("btnDetect");
    EXPECT_EQ(form().statusLineText(),
              canvas::Detection::kArmedText + "　ラダーファイル「gel-a.txt」を読めないため、使いません（2行目: 単位は kDa か bp です）");
    // The rest of the library is still there.
    EXPECT_EQ(form().detection().chosenLadder().value().name, kLadder);
}

// A ladder file of ten thousand sizes is no ladder anyone made: it is left out at once with
// why, instead of Detect aligning the lane with every one of them.
TEST_F(Detection, ALadderFileOfTenThousandSizesIsLeftOutWithWhy)
{
    const QString folder = QDir(st().datapath).filePath("ladders");
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray text = "Huge\nbp\n";
    for (int size = 10000; size > 0; --size)
        text += QByteArray::number(size) + '\n';
    QFile huge(QDir(folder).filePath("huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(text);
    huge.close();
    form().Toolbar1_ButtonClick("btnDetect");
    EXPECT_EQ(form().statusLineText(), canvas::Detection::kArmedText +
                                           "　ラダーファイル「huge.txt」を読めないため、使いません（303行目: バンドが多すぎます（300 本までです））");
    EXPECT_EQ(form().detection().chosenLadder().value().name, kLadder);
}

TEST_F(Detection, TheMarkerPromptOffersTheLaddersSizeAfterTheMarkerAboveInTheLane)
{
    EXPECT_TRUE(form().statusLineText().startsWith("マーカーのバンドをクリックしてください（ラダー: 1 kb Plus DNA Ladder）"))
        << form().statusLineText().toStdString();
    const double x = laneX(2);
    f.ui->clearCalls();
    click(x, mapping().toCanvasY(realgel::kCentres[2][0]));  // taking the offer
    click(x, mapping().toCanvasY(realgel::kCentres[2][1]));
    f.ui->inputAnswers.push_back(QStringLiteral("508.5"));
    click(x, mapping().toCanvasY(realgel::kCentres[2][10]));
    click(x, mapping().toCanvasY(realgel::kCentres[2][11]));
    QStringList offered;
    for (const RecordedCall& call : f.ui->calls)
        if (call.kind == RecordedCall::InputBox)
            offered << call.defaultText;
    EXPECT_EQ(offered, (QStringList{"10002", "8001", "6001", "400"}));
    EXPECT_EQ(st().List5.items(), (QStringList{"10002", "8001", "508.5", "400"}));

    // Esc gives up a detection awaiting its lane: the click is a marker click again.
    form().Toolbar1_ButtonClick("btnDetect");
    form().findChild<QAction*>("cancelRangeEntry")->trigger();
    EXPECT_FALSE(form().detection().armed());
}

// While the window is open, the proposed bands are drawn across the lane on the view with
// their sizes, and the window stands beside the lane, never over it; closed, the marks go.
TEST_F(Detection, TheProposalIsDrawnOnTheGelBesideWhichTheWindowStands)
{
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    for (const std::size_t lane : {0, 3}) {
        SCOPED_TRACE(lane);
        ladder::DetectWindow* window = detectIn(lane);
        ASSERT_NE(window, nullptr);
        const std::vector<toolkit::CanvasImage::Guide>& guides = form().Picture1->image().guides();
        ASSERT_EQ(guides.size(), 15u);
        QStringList labels;
        for (const toolkit::CanvasImage::Guide& guide : guides) {
            // The sizes; a doubtful one also says so.
            labels << QString(guide.label).remove(QStringLiteral("？"));
            ASSERT_EQ(guide.shape.size(), 2);
            // Across the lane, at the band's row.
            EXPECT_NEAR(mapping().toPictureX(guide.shape.front().x()), realgel::kLanes[lane][0], 6);
            EXPECT_NEAR(mapping().toPictureX(guide.shape.back().x()), realgel::kLanes[lane][1], 6);
        }
        EXPECT_EQ(labels, (QStringList{"10002", "8001", "6001", "5001", "4001", "3001", "2017", "1517", "1200",
                                       "1000", "517+500", "400", "300", "200", "100"}));
        EXPECT_NEAR(mapping().toPictureY(guides[5].shape.front().y()), realgel::kCentres[lane][5], 1.0);

        const analysis::PixelMapping map = mapping();
        const QPointF topLeft = form().Picture1->widgetPosition(
            QPointF(map.toCanvasX(realgel::kLanes[lane][0]), map.toCanvasY(150)));
        const QPointF bottomRight = form().Picture1->widgetPosition(
            QPointF(map.toCanvasX(realgel::kLanes[lane][1]), map.toCanvasY(620)));
        const QRect laneOnScreen(form().Picture1->mapToGlobal(topLeft.toPoint()),
                                 form().Picture1->mapToGlobal(bottomRight.toPoint()));
        EXPECT_FALSE(window->frameGeometry().intersects(laneOnScreen))
            << window->frameGeometry().x() << " " << laneOnScreen.x();

        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(form().Picture1->image().guides().empty());
    }
}

// After the ladder, one command of the detection window adds the bands of every other lane
// as samples, in one edit: the lane shown and those not measured yet, never the ladder's.
TEST_F(Detection, TheRemainingLanesAllBecomeSamplesInOneEdit)
{
    QTest::mouseClick(detectIn(0)->okButton(), Qt::LeftButton);
    form().Toolbar1_ButtonClick("btnAnalyze");
    ASSERT_EQ(st().flag, kSamplePicking);
    const int edits = form().document().history().count();
    ladder::DetectWindow* window = detectIn(2);
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->remainingLanesButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(st().List1.ListCount(), 45);
    EXPECT_EQ(form().document().history().count(), edits + 1);
    // Lane 3's bands first, then lanes 2 and 4, each down its lane.
    for (int band = 0; band < 45; ++band) {
        const std::size_t lane = std::array<std::size_t, 3>{2, 1, 3}[std::size_t(band / 15)];
        const double y = numbertext::toDouble(st().List3.List(band)).value_or(0);
        EXPECT_NEAR(mapping().toPictureY(y), realgel::kCentres[lane][std::size_t(band % 15)], 1.0) << band;
        const double x = numbertext::toDouble(st().List2.List(band)).value_or(0);
        EXPECT_NEAR(x, laneX(lane), 1.5) << band;
    }
    form().undo();
    EXPECT_EQ(st().List1.ListCount(), 0);
    form().redo();
    EXPECT_EQ(st().List1.ListCount(), 45);
}

// While the window is open in sample picking, the lanes the command would add are listed with
// a check box each and their bands drawn on the gel; a lane unticked (picked with the mouse,
// Space) is drawn no more and left out: the command adds the others, in one edit.
TEST_F(Detection, TheRemainingLanesAreListedAndDrawnAndAnUntickedOneIsNotAdded)
{
    QTest::mouseClick(detectIn(0)->okButton(), Qt::LeftButton);
    form().Toolbar1_ButtonClick("btnAnalyze");
    ASSERT_EQ(st().flag, kSamplePicking);
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    const int edits = form().document().history().count();
    ladder::DetectWindow* window = detectIn(2);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QListWidget* list = window->remainingList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "レーン 2（バンド 15）");
    EXPECT_EQ(list->item(1)->text(), "レーン 4（バンド 15）");
    EXPECT_EQ(form().Picture1->image().guides().size(), 45u);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::keyClick(list->viewport(), Qt::Key_Space);
    ASSERT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    const std::vector<toolkit::CanvasImage::Guide>& guides = form().Picture1->image().guides();
    ASSERT_EQ(guides.size(), 30u);
    // The lane's own 15, then lane 4's.
    EXPECT_NEAR(guides[20].shape.front().x(), mapping().toCanvasX(realgel::kLanes[3][0]), 3);

    QTest::mouseClick(window->remainingLanesButton(), Qt::LeftButton);
    ASSERT_EQ(st().List1.ListCount(), 30);
    EXPECT_EQ(form().document().history().count(), edits + 1);
    for (int band = 0; band < 30; ++band) {
        const std::size_t lane = band < 15 ? 2 : 3;
        const double x = numbertext::toDouble(st().List2.List(band)).value_or(0);
        EXPECT_NEAR(x, laneX(lane), 1.5) << band;
    }
}

// A size is changed in its row: the band keeps it, and the other rows are aligned again
// around it; a row removed leaves the proposal; the gel's marks follow.
TEST_F(Detection, SizesAreChangedAndRowsRemovedInTheWindowAndTheRestAlignAround)
{
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    ladder::DetectWindow* window = detectIn(0);
    ASSERT_NE(window, nullptr);
    QComboBox* box = window->sizeBox(10);
    ASSERT_NE(box, nullptr);
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    EXPECT_EQ(offered, (QStringList{"—",    "10002", "8001", "6001", "5001", "4001", "3001", "2017", "1517", "1200",
                                    "1000", "900",   "800",  "700",  "600",  "517+500", "400", "300", "200", "100"}));
    EXPECT_EQ(box->currentText(), "517+500");

    // The 517+500 band left out, from the keyboard in its row's editor.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    ASSERT_EQ(window->sizeBox(10)->currentText(), "—");
    EXPECT_EQ(window->proposal()[10].ladderIndex, std::nullopt);
    EXPECT_TRUE(window->proposal()[10].held);
    // The bands below keep their sizes: 400 stays 400, not moved up into the gap.
    EXPECT_EQ(window->proposal()[11].ladderIndex, 15);
    EXPECT_EQ(form().Picture1->image().guides()[10].label, "");

    // The top row picked by the mouse and removed with Delete: 14 bands, 8001 first.
    const QRect firstRow = window->table()->visualItemRect(window->table()->item(0, 0));
    QTest::mouseClick(window->table()->viewport(), Qt::LeftButton, {}, firstRow.center());
    EXPECT_TRUE(window->removeRowButton()->isEnabled());
    QTest::keyClick(window->table(), Qt::Key_Delete);
    ASSERT_EQ(window->proposal().size(), 14u);
    EXPECT_EQ(window->proposal()[0].ladderIndex, 1);
    EXPECT_EQ(form().Picture1->image().guides().size(), 14u);

    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    QStringList expected = sizeTexts();
    expected.removeAt(10);
    expected.removeAt(0);
    EXPECT_EQ(st().List5.items(), expected);
}

TEST_F(Detection, TheWheelOverASizeScrollsTheTableAndChangesNoSize)
{
    ladder::DetectWindow* window = detectIn(0);
    ASSERT_NE(window, nullptr);
    window->resize(440, 260);
    window->show();
    QTableWidget* table = window->table();
    ASSERT_NE(table, nullptr);
    QApplication::processEvents();
    const std::vector<ladder::ProposedBand> before = window->proposal();
    QComboBox* box = window->sizeBox(1);
    ASSERT_NE(box, nullptr);
    const int index = box->currentIndex();
    const QPoint at = box->rect().center();
    // Three notches down, as the user turned the wheel.
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    }
    EXPECT_GT(table->verticalScrollBar()->value(), 0);
    EXPECT_EQ(window->sizeBox(1)->currentIndex(), index);
    ASSERT_EQ(window->proposal().size(), before.size());
    for (std::size_t row = 0; row < before.size(); ++row)
        EXPECT_EQ(window->proposal()[row].ladderIndex, before[row].ladderIndex) << row;
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
}

// Where the measurement has no lane under the click (the user kept lanes 1 to 3 only), Detect
// reads the lane as the gel's lanes are read (light bands on dark) and, with OK, makes it a
// lane of the measurement with its number in the same edit: its markers are a ladder of their
// own, not pooled with lane 1's.
TEST_F(Detection, ALadderWhereNoLaneWasFoundBecomesALaneOfItsOwnInTheSameEdit)
{
    std::vector<lanetext::Edges> kept = form().recompute().lanes().edges();
    ASSERT_EQ(kept.size(), 4u);
    kept.pop_back();
    form().document().perform(std::make_unique<LaneCommand>(form().document(), form().recompute(),
                                                            lanetext::text(kept), QStringLiteral("レーンの削除")));
    ASSERT_EQ(form().recompute().lanes().count(), 3);

    QTest::mouseClick(detectIn(0)->okButton(), Qt::LeftButton);
    const int edits = form().document().history().count();
    ladder::DetectWindow* window = detectIn(3);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->proposal().size(), 15u);
    QTest::mouseClick(window->okButton(), Qt::LeftButton);

    EXPECT_EQ(form().document().history().count(), edits + 1);
    const gellanes::Lanes& lanes = form().recompute().lanes();
    ASSERT_EQ(lanes.count(), 4);
    EXPECT_EQ(lanes.number(3), 4);
    ASSERT_EQ(st().List5.ListCount(), 30);
    EXPECT_EQ(st().List5.items().mid(15), sizeTexts());
    for (int marker = 15; marker < 30; ++marker) {
        const double x = numbertext::toDouble(st().List7.List(marker)).value_or(0);
        const double y = numbertext::toDouble(st().List6.List(marker)).value_or(0);
        EXPECT_EQ(lanes.laneAt(x, y), 3) << marker;
    }
    // Two ladders, each its own line.
    const calibration::CurveFigures figures = calibration::curveFigures(st(), lanes);
    EXPECT_EQ(figures.ladderNames, (QStringList{"レーン 1", "レーン 4"}));
    form().undo();
    EXPECT_EQ(form().recompute().lanes().count(), 3);
    EXPECT_EQ(st().List5.ListCount(), 15);
}
