// The main window's view of the canvas: the zoom keys, the view's levels and lanes, and a view
// that never reaches the measurement (its canvas image, report and history).
#include "app/form1.h"
#include "app/viewpanel.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvasview.h"

#include "calibration/realgel.h"
#include "support/form1fixture.h"
#include "support/scriptedinteraction.h"
#include "calibration/curvewindow.h"
#include "calibration/quantitywindow.h"
#include "canvas/detection.h"
#include "canvas/detectionwindow.h"
#include "canvas/profilewindow.h"
#include "ladder/detectwindow.h"

#include <array>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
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
    // Shown and hidden again from the view panel; the canvas's image never had them.
    form().Toolbar1_ButtonClick("btnView");
    EXPECT_FALSE(form().viewPanel()->lanesBox()->isChecked());
    form().viewPanel()->lanesBox()->setChecked(true);
    EXPECT_TRUE(canvas().lanesShown());
    form().viewPanel()->lanesBox()->setChecked(false);
    EXPECT_FALSE(canvas().lanesShown());
}

namespace {

// A drawn gel: five lanes 56 columns wide centred on columns 60, 150, ... 420, each with six
// light bands on the dark gel.
QString drawnGel(const QString& folder)
{
    QImage gel(480, 300, QImage::Format_Grayscale8);
    for (int y = 0; y < gel.height(); ++y)
        for (int x = 0; x < gel.width(); ++x) {
            double level = 25;
            if (std::abs((x - 15) % 90 - 45) < 28)
                for (int band = 0; band < 6; ++band)
                    level += 160 * std::exp(-std::pow((y - 60 - 35.0 * band) / 3.0, 2) / 2);
            gel.scanLine(y)[x] = uchar(std::lround(std::min(level, 255.0)));
        }
    const QString path = folder + QStringLiteral("/drawn-gel.png");
    gel.save(path);
    return path;
}

// What the canvas widget shows on the screen.
QImage onScreen(toolkit::CanvasView& view) { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

struct OutlineCase {
    const char* name;
    QString picture;      // empty: the drawn gel
    QSize size;           // the picture's pixels
    double startRow, endRow;
    std::array<QPointF, 3> markers;  // picture pixels, the first on a lane's edge
};

// The range across the gel and three markers clicked, as the case gives them.
void markThree(Form1& form, ScriptedInteraction& ui, const OutlineCase& c)
{
    const QSize painted = form.Picture1->image().paintedSize();
    const auto at = [&](QPointF p) {
        return QPointF(std::round(p.x() * painted.width() / c.size.width()),
                       std::round(p.y() * painted.height() / c.size.height()));
    };
    form.Toolbar1_ButtonClick("btnSetting");
    const double right = c.size.width() - 3;
    for (const double row : {c.startRow, c.endRow})
        for (const double x : {2.0, right}) {
            const QPointF p = at(QPointF(x, row));
            form.Picture1_MouseDown(1, 0, float(p.x()), float(p.y()));
        }
    for (const char* mass : {"3000", "1000", "2000"})
        ui.inputAnswers.push_back(QString::fromLatin1(mass));
    for (const QPointF& marker : c.markers) {
        const QPointF p = at(marker);
        form.Picture1_MouseDown(1, 0, float(p.x()), float(p.y()));
    }
}

}  // namespace

// The user's own marks are what the canvas shows until the user works on lanes: the outlines
// of the lanes found appear in lane mode and while Detect is armed, under the crosses.
TEST(LaneOutlines, AppearOnlyWhileTheUserWorksOnLanesAndNeverCutACross)
{
    const OutlineCase cases[] = {
        {"first gel", kGel, QSize(1360, 1024), 150, 650, {QPointF(341, 271), QPointF(615, 405), QPointF(842, 312)}},
        {"PCR gel", QStringLiteral(MOBIRUN_TEST_DATA "/gels/pcr-gel-18-lanes.tif"), QSize(640, 480), 190, 440,
         {QPointF(30, 300), QPointF(324, 335), QPointF(44, 352)}},
        {"drawn gel", {}, QSize(480, 300), 30, 280, {QPointF(33, 95), QPointF(60, 165), QPointF(150, 130)}},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Form1Fixture f;
        Form1& form = *f.form;
        toolkit::CanvasView& canvas = *form.Picture1;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QString picture = c.picture.isEmpty() ? drawnGel(f.appDir()) : c.picture;
        ASSERT_EQ(form.openGelPicture(picture), Form1::PictureOpening::Opened);
        markThree(form, *f.ui, c);
        ASSERT_EQ(form.state().List5.ListCount(), 3);
        ASSERT_FALSE(canvas.image().laneOutlines().empty());
        QApplication::processEvents();

        // With the lanes found the screen is what it is with none found.
        const QImage marked = onScreen(canvas);
        const std::vector<QPolygonF> found = canvas.image().laneOutlines();
        canvas.image().setLaneOutlines({});
        EXPECT_TRUE(onScreen(canvas) == marked);
        canvas.image().setLaneOutlines(found);

        const auto crossWhole = [&](const QImage& shown) {
            for (int i = 0; i < 3; ++i) {
                const QPointF centre = canvas.widgetPosition(QPointF(form.state().List7.List(i).toDouble(),
                                                                     form.state().List6.List(i).toDouble()));
                for (int d = -5; d <= 5; ++d)
                    for (const QPoint p : {QPoint(int(centre.x()) + d, int(centre.y())),
                                           QPoint(int(centre.x()), int(centre.y()) + d)})
                        if (shown.pixel(p) != qRgb(0, 0, 255))
                            return false;
            }
            return true;
        };
        EXPECT_TRUE(crossWhole(marked));
        // Lane mode shows them, and the crosses stay whole over them.
        form.Toolbar1_ButtonClick("btnLanes");
        QApplication::processEvents();
        const QImage laneMode = onScreen(canvas);
        EXPECT_FALSE(laneMode == marked);
        EXPECT_TRUE(crossWhole(laneMode));
        form.Toolbar1_ButtonClick("btnLanes");
        QApplication::processEvents();
        EXPECT_TRUE(onScreen(canvas) == marked);
        // So does an armed Detect, until it is cancelled.
        form.Toolbar1_ButtonClick("btnDetect");
        QApplication::processEvents();
        ASSERT_TRUE(form.detection().armed());
        EXPECT_FALSE(onScreen(canvas) == marked);
        EXPECT_TRUE(crossWhole(onScreen(canvas)));
        form.Toolbar1_ButtonClick("btnDetect");
        ASSERT_FALSE(form.detection().armed());
        QApplication::processEvents();
        EXPECT_TRUE(onScreen(canvas) == marked);
        // The user's setting shows them always, as an armed Detect does.
        form.Toolbar1_ButtonClick("btnDetect");
        QApplication::processEvents();
        const QImage detecting = onScreen(canvas);
        form.Toolbar1_ButtonClick("btnDetect");
        ViewPanel::showLanes(canvas, true);
        QApplication::processEvents();
        EXPECT_TRUE(onScreen(canvas) == detecting);
        ViewPanel::showLanes(canvas, false);
    }
}

// With a secondary window that leaves the main window enabled in front, the main window's keys
// do what they do without it; turning to it ends an armed Detect; closed, it gives the focus back.
TEST(SecondaryWindowKeys, TheMainWindowsKeysWorkWithTheCurveProfileQuantityOrDetectionWindowInFront)
{
    const OutlineCase gel{"first gel", kGel, QSize(1360, 1024), 150, 650,
                          {QPointF(388, 271), QPointF(615, 405), QPointF(842, 312)}};
    const char* windows[] = {"curve", "profile", "quantity", "detection"};
    for (const char* name : windows) {
        SCOPED_TRACE(name);
        Form1Fixture f;
        Form1& form = *f.form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_EQ(form.openGelPicture(kGel), Form1::PictureOpening::Opened);
        markThree(form, *f.ui, gel);
        form.Toolbar1_ButtonClick("btnAnalyze");
        const QSize painted = form.Picture1->image().paintedSize();
        for (const double y : {300.0, 420.0})
            form.Picture1_MouseDown(1, 0, float(std::round(1070.0 * painted.width() / 1360)),
                                    float(std::round(y * painted.height() / 1024)));
        ASSERT_EQ(form.state().List1.ListCount(), 2);

        QWidget* front = nullptr;
        const std::string which = name;
        if (which == "curve") {
            QTest::keyClick(&form, Qt::Key_K, Qt::ControlModifier);
            front = form.curveWindow();
        } else if (which == "profile") {
            QTest::keyClick(&form, Qt::Key_J, Qt::ControlModifier);
            front = form.profileWindow();
        } else if (which == "quantity") {
            QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
            front = form.quantityWindow();
        } else {
            QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
            form.Picture1_MouseDown(1, 0, float(std::round(842.0 * painted.width() / 1360)),
                                    float(std::round(400.0 * painted.height() / 1024)));
            front = form.detectionWindow().window();
        }
        ASSERT_NE(front, nullptr);
        front->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(front));
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), front);

        f.ui->clearCalls();
        QTest::keyClick(front, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(front, Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(f.ui->calls.size(), 2u);
        EXPECT_EQ(f.ui->calls[0].kind, RecordedCall::ShowSave);
        EXPECT_EQ(f.ui->calls[1].kind, RecordedCall::ShowPrinter);
        QTest::keyClick(front, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(form.Picture1->zoom(), 1.5);
        QTest::keyClick(front, Qt::Key_1, Qt::ControlModifier);
        QTest::keyClick(front, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(form.state().List1.ListCount(), 1);

        if (which == "detection") {
            // Detect goes on lane after lane while its own window is in front.
            EXPECT_TRUE(form.detection().armed());
            QTest::mouseClick(form.detectionWindow().window()->cancelButton(), Qt::LeftButton);
        } else {
            // Turned to from an armed Detect, the window ends it.
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            QApplication::processEvents();
            QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
            ASSERT_TRUE(form.detection().armed());
            front->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(front));
            QApplication::processEvents();
            EXPECT_FALSE(form.detection().armed());
            front->close();
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
}
