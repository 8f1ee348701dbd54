// Snapping band clicks to the band's centre through the main window, on the real gel: the
// click moves down or up the lane to the centre, zoomed in or not; a click on no band stays
// and the status line says so; the choice is remembered.
#include "analysis/gelpicture.h"
#include "app/form1.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include "calibration/realgel.h"
#include "support/form1fixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kGel = QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif");
const QString kNoBand = QStringLiteral("バンドが見つからないため、クリックした位置のままにしました");

struct SnapOnRealGel : ::testing::Test {
    Form1Fixture f;
    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }
    toolkit::CanvasView& canvas() { return *f.form->Picture1; }
    analysis::PixelMapping mapping() { return {canvas().image().paintedSize(), QSize(1360, 1024)}; }

    void SetUp() override
    {
        ASSERT_EQ(form().openGelPicture(kGel), Form1::PictureOpening::Opened);
        // Setting, then the start line at picture row 150 and the end line at row 650.
        form().Toolbar1_ButtonClick("btnSetting");
        const double start = mapping().toCanvasY(150), end = mapping().toCanvasY(650);
        const float right = static_cast<float>(canvas().ScaleWidth() - 5);
        for (const auto& [x, y] : {std::pair{5.f, start}, {right, start}, {5.f, end}, {right, end}})
            form().Picture1_MouseDown(1, 0, x, static_cast<float>(std::round(y)));
        ASSERT_EQ(st().flag, kMarkerEntry);
    }

    // A marker click at picture (x, y) through the canvas, at the view's zoom; its y as listed.
    double markerAt(double pictureX, double pictureY)
    {
        f.ui->inputAnswers.push_back(QStringLiteral("1000"));
        const double x = mapping().toCanvasX(pictureX), y = mapping().toCanvasY(pictureY);
        // The click lands where the view can put it: whole canvas pixels at 100 %, quarters
        // at 400 %.
        const double step = 1.0 / canvas().zoom();
        const auto near = [&](double v) { return std::round((v + 0.5 - step / 2) / step) * step - 0.5 + step / 2; };
        form().Picture1_MouseDown(1, 0, static_cast<float>(near(x)), static_cast<float>(near(y)));
        return mapping().toPictureY(*numbertext::toDouble(st().List6.List(st().List6.ListCount() - 1)));
    }
};

}  // namespace

TEST_F(SnapOnRealGel, ClicksNearABandLandOnItsCentreAtOneHundredAndFourHundredPercent)
{
    form().setSnapOn(true);
    EXPECT_TRUE(form().button(btnSnapIndex)->isChecked());
    for (const double zoom : {1.0, 4.0}) {
        canvas().setZoom(zoom);
        SCOPED_TRACE(zoom);
        // Lane 1's 3001, 1000 and 200 bp bands, clicked 3 and 5 rows above and below.
        for (const std::size_t band : {5, 9, 13}) {
            const double centre = realgel::kCentres[0][band];
            const double laneMiddle = (realgel::kLanes[0][0] + realgel::kLanes[0][1]) / 2.0;
            for (const double offset : {-5.0, -3.0, 3.0, 5.0})
                EXPECT_NEAR(markerAt(laneMiddle, centre + offset), centre, 0.65)
                    << realgel::kSizes[band] << " bp, clicked " << offset << " rows off";
        }
    }
    // The x stays as clicked.
    EXPECT_EQ(st().List7.List(0), numbertext::singleText(static_cast<float>(
                                      std::round(mapping().toCanvasX((realgel::kLanes[0][0] + realgel::kLanes[0][1]) / 2.0)))));
}

TEST_F(SnapOnRealGel, AClickOnNoBandStaysWhereItWasAndTheStatusLineSaysSo)
{
    form().setSnapOn(true);
    // Between lanes 1 and 2, in the gel's dark middle.
    const double x = mapping().toCanvasX(500), y = std::round(mapping().toCanvasY(440));
    f.ui->inputAnswers.push_back(QStringLiteral("1000"));
    form().Picture1_MouseDown(1, 0, static_cast<float>(std::round(x)), static_cast<float>(y));
    ASSERT_EQ(st().List6.ListCount(), 1);
    EXPECT_EQ(st().List6.List(0), numbertext::singleText(static_cast<float>(y)));
    EXPECT_EQ(form().statusLineText(), kNoBand);
    // The next step takes the notice away.
    form().Toolbar1_ButtonClick("btnCurve");
    EXPECT_NE(form().statusLineText(), kNoBand);
}

TEST_F(SnapOnRealGel, OffClicksStayAsClickedAndTheChoiceIsRememberedByTheButtonAndItsKey)
{
    EXPECT_FALSE(form().snapOn());
    const double y = std::round(mapping().toCanvasY(realgel::kCentres[0][5] + 5));
    f.ui->inputAnswers.push_back(QStringLiteral("3001"));
    form().Picture1_MouseDown(1, 0, 100, static_cast<float>(y));
    EXPECT_EQ(st().List6.List(0), numbertext::singleText(static_cast<float>(y)));

    // Ctrl+B, as the user presses it.
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    QTest::keyClick(&form(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(form().snapOn());
    EXPECT_TRUE(form().button(btnSnapIndex)->isChecked());
    EXPECT_TRUE(QSettings().value("view/snap").toBool());
    EXPECT_TRUE(Form1::rememberedSnap());
    form().Toolbar1_ButtonClick("btnSnap");
    EXPECT_FALSE(form().snapOn());
    EXPECT_FALSE(QSettings().value("view/snap").toBool());
}

// How far a snap looks is a matter of the picture, never of the zoom: on a picture of one
// band, a click 10 picture rows off it stays where it was at 100 % and at 400 %, and one 6
// rows off lands on it at both.
TEST(SnapWindow, IsTheSamePictureRowsAtEveryZoom)
{
    Form1Fixture f;
    QImage picture(640, 480, QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y) {
        const int level = 20 + int(std::lround(180 * std::exp(-std::pow((y - 240) / 2.5, 2) / 2)));
        for (int x = 0; x < picture.width(); ++x)
        {
            const int shade = x >= 200 && x < 440 ? level : 20;
            picture.setPixel(x, y, qRgb(shade, shade, shade));
        }
    }
    const QString path = f.appDir() + "/oneband.png";
    ASSERT_TRUE(picture.save(path));
    Form1& form = *f.form;
    ASSERT_EQ(form.openGelPicture(path), Form1::PictureOpening::Opened);
    toolkit::CanvasView& canvas = *form.Picture1;
    const analysis::PixelMapping mapping{canvas.image().paintedSize(), picture.size()};
    form.Toolbar1_ButtonClick("btnSetting");
    const float right = static_cast<float>(canvas.ScaleWidth() - 5);
    for (const double row : {100.0, 400.0}) {
        form.Picture1_MouseDown(1, 0, 5, static_cast<float>(std::round(mapping.toCanvasY(row))));
        form.Picture1_MouseDown(1, 0, right, static_cast<float>(std::round(mapping.toCanvasY(row))));
    }
    ASSERT_EQ(form.state().flag, kMarkerEntry);
    form.setSnapOn(true);
    for (const double zoom : {1.0, 4.0}) {
        canvas.setZoom(zoom);
        for (const double offset : {10.0, -10.0, 6.0, -6.0}) {
            SCOPED_TRACE(std::to_string(zoom) + " zoom, " + std::to_string(offset) + " rows off");
            const float x = static_cast<float>(mapping.toCanvasX(320));
            const float y = static_cast<float>(mapping.toCanvasY(240 + offset));
            f.ui->inputAnswers.push_back(QStringLiteral("1000"));
            form.Picture1_MouseDown(1, 0, x, y);
            const QString listed = form.state().List6.List(form.state().List6.ListCount() - 1);
            if (std::abs(offset) > 8)
                EXPECT_EQ(listed, numbertext::singleText(y));
            else
                EXPECT_NEAR(mapping.toPictureY(*numbertext::toDouble(listed)), 240, 0.25);
        }
    }
}
