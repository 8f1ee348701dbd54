// Lane mode on the real gel through the main window, by the mouse and keys: a lane drawn, an
// edge dragged, a lane picked and removed with Delete, each one edit that undo takes back; the
// lanes kept with the measurement and given back by Data open.
#include "app/form1.h"
#include "analysis/gellanes.h"
#include "canvas/laneediting.h"
#include "calibration/recompute.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvasview.h"

#include "../calibration/realgel.h"
#include "support/form1fixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

const QString kGel = QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif");

struct LaneMode : ::testing::Test {
    Form1Fixture f;
    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }
    toolkit::CanvasView& canvas() { return *f.form->Picture1; }
    analysis::PixelMapping mapping() { return {canvas().image().paintedSize(), QSize(1360, 1024)}; }

    void SetUp() override
    {
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        ASSERT_EQ(form().openGelPicture(kGel), Form1::PictureOpening::Opened);
        form().Toolbar1_ButtonClick("btnSetting");
        const double right = canvas().ScaleWidth() - 2;
        for (const double row : {150.0, 620.0}) {
            form().Picture1_MouseDown(1, 0, 1, float(mapping().toCanvasY(row)));
            form().Picture1_MouseDown(1, 0, float(right), float(mapping().toCanvasY(row)));
        }
        ASSERT_EQ(st().flag, kMarkerEntry);
    }

    // The widget point of a picture position.
    QPoint at(double pictureX, double pictureY)
    {
        return canvas()
            .widgetPosition(QPointF(mapping().toCanvasX(pictureX), mapping().toCanvasY(pictureY)))
            .toPoint();
    }
    // A drag with the left button, as the mouse makes it: press, a few moves, release.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            const QPointF point = from + (to - from) * step / 4.0;
            QMouseEvent move(QEvent::MouseMove, point, canvas().mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&canvas(), &move);
        }
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, to);
    }
    const gellanes::Lanes& lanes() { return form().recompute().lanes(); }
    QAction* lanesButton() { return form().button(btnLanesIndex); }
};

}  // namespace

TEST_F(LaneMode, DrawMoveAndRemoveLanesEachOneEditUndoneAndRedone)
{
    ASSERT_EQ(lanes().count(), 4);
    ASSERT_FALSE(st().lanes);
    QUndoStack& history = form().document().history();
    const int edits = history.count();

    QTest::keyClick(&form(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(form().laneEditing().on());
    EXPECT_TRUE(lanesButton()->isChecked());
    EXPECT_EQ(form().statusLineText(), canvas::LaneEditing::kPrompt);
    // Every lane outlined with its number while the mode is on.
    EXPECT_EQ(canvas().image().guides().size(), 8u);

    // A lane drawn in the gel between lanes 1 and 2, right to left.
    drag(at(530, 400), at(470, 400));
    ASSERT_EQ(lanes().count(), 5);
    EXPECT_EQ(history.undoText(), canvas::LaneEditing::kAdded);
    EXPECT_NEAR(lanes().strip(1).x0, 470, 4);
    EXPECT_NEAR(lanes().strip(1).x1, 530, 4);
    EXPECT_EQ(st().flag, kMarkerEntry);  // no marker was added by the drag
    EXPECT_EQ(st().List5.ListCount(), 0);

    // Lane 3's right edge dragged 30 picture columns further right, taken low on the gel.
    const analysis::Strip third = lanes().strip(3);
    drag(at(third.x1 - 0.5, 550), at(third.x1 + 29.5, 550));
    EXPECT_EQ(history.undoText(), canvas::LaneEditing::kMoved);
    EXPECT_EQ(lanes().strip(3).x0, third.x0);
    EXPECT_NEAR(lanes().strip(3).x1, third.x1 + 30, 3);

    // The last lane picked by a click inside it, and removed with Delete.
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at(1070, 300));
    EXPECT_EQ(form().laneEditing().selected(), 4);
    QTest::keyClick(&form(), Qt::Key_Delete);
    EXPECT_EQ(lanes().count(), 4);
    EXPECT_EQ(history.undoText(), canvas::LaneEditing::kRemoved);
    EXPECT_EQ(history.count(), edits + 3);
    const std::optional<QString> edited = st().lanes;
    ASSERT_TRUE(edited);
    EXPECT_EQ(lanetext::parse(*edited)->size(), 4u);

    // Undo takes the edits back one at a time, down to the lanes as found; redo brings them.
    form().undo();
    EXPECT_EQ(lanes().count(), 5);
    form().undo();
    form().undo();
    EXPECT_FALSE(st().lanes);
    EXPECT_EQ(lanes().count(), 4);
    EXPECT_NEAR(lanes().strip(1).x0, realgel::kLanes[1][0], 5);
    for (int i = 0; i < 3; ++i)
        form().redo();
    EXPECT_EQ(st().lanes, edited);

    // Esc leaves the mode; clicks are markers' again.
    QTest::keyClick(&form(), Qt::Key_Escape);
    EXPECT_FALSE(form().laneEditing().on());
    EXPECT_FALSE(lanesButton()->isChecked());
    EXPECT_TRUE(canvas().image().guides().empty());
}

TEST_F(LaneMode, TheLanesAreSavedWithTheMeasurementAndOpenedAgain)
{
    form().setLaneModeOn(true);
    drag(at(530, 400), at(470, 400));
    const std::optional<QString> edited = st().lanes;
    ASSERT_TRUE(edited);
    const std::vector<lanetext::Edges> edges = lanes().edges();

    const QString path = f.appDir() + "/lanes.mrd";
    f.ui->fileAnswers.push_back(path);
    form().Toolbar1_ButtonClick("btnSave");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("\"mobirun-lanes=" + edited->toLatin1() + "\"\r\n"));
    file.close();

    // Reset starts the measurement over on the same picture and keeps its lanes; a new
    // picture has its own; Data open gives them back.
    form().Toolbar1_ButtonClick("btnReset");
    EXPECT_EQ(st().lanes, edited);
    ASSERT_EQ(form().openGelPicture(kGel), Form1::PictureOpening::Opened);
    EXPECT_FALSE(st().lanes);
    f.ui->fileAnswers.push_back(path);
    form().Toolbar1_ButtonClick("btnFileOpen");
    EXPECT_EQ(st().lanes, edited);
    EXPECT_EQ(lanes().edges(), edges);
    EXPECT_EQ(canvas().image().laneOutlines().size(), 5u);
}

TEST_F(LaneMode, ALaneEditAfterAnalyzeKeepsSamplePicking)
{
    // Two markers in lane 1, Analyze, a sample in lane 2: sample picking.
    f.ui->inputAnswers = {QString("3001"), QString("1000")};
    for (const double row : {271.0, 405.0})
        form().Picture1_MouseDown(1, 0, float(mapping().toCanvasX(388)), float(mapping().toCanvasY(row)));
    form().Toolbar1_ButtonClick("btnAnalyze");
    form().Picture1_MouseDown(1, 0, float(mapping().toCanvasX(615)), float(mapping().toCanvasY(312)));
    ASSERT_EQ(st().flag, kSamplePicking);
    ASSERT_EQ(st().List1.ListCount(), 1);

    // Ctrl+Shift+L, a lane drawn between lanes 1 and 2, Esc.
    QTest::keyClick(&form(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    drag(at(530, 400), at(470, 400));
    ASSERT_EQ(lanes().count(), 5);
    QTest::keyClick(&form(), Qt::Key_Escape);
    ASSERT_FALSE(form().laneEditing().on());
    EXPECT_EQ(st().flag, kSamplePicking);

    // The next click is a sample, with no mass asked.
    f.ui->clearCalls();
    form().Picture1_MouseDown(1, 0, float(mapping().toCanvasX(842)), float(mapping().toCanvasY(312)));
    EXPECT_EQ(st().List1.ListCount(), 2);
    EXPECT_EQ(st().List5.ListCount(), 2);
    EXPECT_TRUE(f.ui->calls.empty());
}
