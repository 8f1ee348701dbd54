// The main window's view of the canvas: the zoom keys, the view's levels and lanes, and a view
// that never reaches the measurement (its canvas image, report and history).
#include "app/form1.h"
#include "app/viewpanel.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvasview.h"

#include "calibration/realgel.h"
#include "support/form1fixture.h"
#include "support/scriptedinteraction.h"

#include <QCheckBox>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kGel = QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif");

struct ViewOfRealGel : ::testing::Test {
    Form1Fixture f;
    Form1& form() { return *f.form; }
    toolkit::CanvasView& canvas() { return *f.form->Picture1; }

    void SetUp() override
    {
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        ASSERT_EQ(form().openGelPicture(kGel), Form1::PictureOpening::Opened);
    }
    void press(int key) { QTest::keyClick(&form(), key, Qt::ControlModifier); }
};

}  // namespace

TEST_F(ViewOfRealGel, CtrlPlusZoomsCtrlZeroFitsAndCtrlOneGivesBackTheScreenOfBefore)
{
    const QImage before = canvas().viewImage();
    press(Qt::Key_Plus);
    EXPECT_EQ(canvas().zoom(), 1.5);
    press(Qt::Key_Plus);
    EXPECT_EQ(canvas().zoom(), 2.0);
    press(Qt::Key_Minus);
    EXPECT_EQ(canvas().zoom(), 1.5);
    EXPECT_FALSE(canvas().viewImage() == before);
    press(Qt::Key_0);
    // The whole painted canvas fits the canvas widget as it is: 100 % here.
    EXPECT_EQ(canvas().zoom(), 1.0);
    press(Qt::Key_Plus);
    press(Qt::Key_1);
    EXPECT_EQ(canvas().zoom(), 1.0);
    EXPECT_TRUE(canvas().viewImage() == before);
}

TEST_F(ViewOfRealGel, TheViewGoesBackToOneHundredPercentOnResetAndOpen)
{
    canvas().setZoom(4);
    canvas().setScrollPosition(QPoint(300, 200));
    form().Toolbar1_ButtonClick("btnReset");
    EXPECT_EQ(canvas().zoom(), 1.0);
    EXPECT_EQ(canvas().scrollPosition(), QPoint(0, 0));
    canvas().setZoom(4);
    ASSERT_EQ(form().openGelPicture(kGel), Form1::PictureOpening::Opened);
    EXPECT_EQ(canvas().zoom(), 1.0);
}

TEST_F(ViewOfRealGel, LevelsAndInvertAreTheViewsOnlyNeverTheMeasurements)
{
    const QImage painted = form().canvasImage();
    form().Toolbar1_ButtonClick("btnView");
    ViewPanel* panel = form().viewPanel();
    ASSERT_NE(panel, nullptr);
    panel->invertBox()->setChecked(true);
    panel->blackSlider()->setValue(20);
    EXPECT_EQ(canvas().levels().black, 20);
    EXPECT_TRUE(canvas().levels().invert);
    EXPECT_NE(canvas().viewImage().pixel(5, 5), painted.pixel(5, 5));
    EXPECT_TRUE(form().canvasImage() == painted);
    EXPECT_EQ(form().document().history().count(), 0);
    EXPECT_FALSE(form().hasUnsavedWork());
}

TEST_F(ViewOfRealGel, TheLanesFoundBetweenTheRangeLinesAreOutlinedInTheViewOnly)
{
    form().Toolbar1_ButtonClick("btnSetting");
    const double perRow = 1024.0 / canvas().image().paintedSize().height();
    const float start = static_cast<float>(std::round(150 / perRow)), end = static_cast<float>(std::round(650 / perRow));
    const float right = static_cast<float>(canvas().ScaleWidth() - 5);
    for (const auto& [x, y] : {std::pair{5.f, start}, {right, start}, {5.f, end}, {right, end}})
        form().Picture1_MouseDown(1, 0, x, y);
    std::vector<QRectF> lanes;
    for (const QPolygonF& outline : canvas().image().laneOutlines())
        lanes.push_back(outline.boundingRect());
    ASSERT_EQ(lanes.size(), realgel::kLanes.size());
    const double perColumn = 1360.0 / canvas().image().paintedSize().width();
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        EXPECT_NEAR((lanes[lane].left() + 0.5) * perColumn, realgel::kLanes[lane][0], 5 + perColumn) << lane;
        EXPECT_NEAR((lanes[lane].right() + 0.5) * perColumn, realgel::kLanes[lane][1] + 1, 5 + perColumn) << lane;
    }
    // Hidden from the view panel; the canvas's image never had them.
    form().Toolbar1_ButtonClick("btnView");
    form().viewPanel()->lanesBox()->setChecked(false);
    EXPECT_FALSE(canvas().lanesShown());
}
