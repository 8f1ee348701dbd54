// The lane profile window on a picture of two light bands in one lane: the lane between the
// range lines, its marker drawn at its height, a click on a band's peak or beside it, and the
// window following the measurement.
#include "analysis/gelpicture.h"
#include "analysis/gellanes.h"
#include "canvas/profilewindow.h"
#include "measurement/measurementdocument.h"
#include "support/documentaccess.h"
#include "toolkit/canvasimage.h"
#include "toolkit/numbertext.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The picture is twice the canvas each way: a canvas y is (picture row + 0.5) / 2 - 0.5.
constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 300;
const QSize kCanvasSize(100, 150);
// The lane covers picture columns 80 to 119; its bands' centres are picture rows 100 and 200.
constexpr double kLaneX = 50;
constexpr double kUpperBandY = 49.75;
constexpr double kLowerBandY = 99.75;

std::shared_ptr<const analysis::GelPicture> twoBandPicture()
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_Grayscale8);
    image.fill(20);
    for (int y = 0; y < kPictureHeight; ++y) {
        const double band = std::exp(-std::pow(y - 100, 2) / 18.0) + std::exp(-std::pow(y - 200, 2) / 18.0);
        for (int x = 80; x < 120; ++x)
            image.scanLine(y)[x] = static_cast<uchar>(std::lround(20 + 200 * band));
    }
    return std::make_shared<const analysis::GelPicture>(image);
}

void addMarker(MeasurementState& state, double x, double y, const QString& mass)
{
    state.List5.AddItem(mass);
    state.List6.AddItem(numbertext::singleText(static_cast<float>(y)));
    state.List7.AddItem(numbertext::singleText(static_cast<float>(x)));
}

struct ProfileWindowTest : ::testing::Test {
    ProfileWindowTest()
    {
        canvas.setInnerSize(kCanvasSize.width(), kCanvasSize.height());
        canvas.setFullPicture(twoBandPicture(), kCanvasSize);
        // Level range lines at canvas y 20 and 130, and the upper band's marker.
        MeasurementState& state = MeasurementDocumentTestAccess::state(document);
        state.List8.setItems({"0", "20", "99", "20", "0", "20"});
        state.List9.setItems({"0", "130", "99", "130", "0", "130"});
        addMarker(state, kLaneX, kUpperBandY, "100");
    }

    bool blueAt(double canvasY) const
    {
        const std::optional<int> row = window.rowOf(canvasY);
        EXPECT_TRUE(row);
        // Right of the plot's frame only a mark's line is drawn.
        return row && window.renderImage().pixel(window.plotArea().right() + 2, *row) == toolkit::kBlue.rgb();
    }

    void clickAt(double canvasY, int below = 0)
    {
        const std::optional<int> row = window.rowOf(canvasY);
        ASSERT_TRUE(row);
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.plotArea().center().x(), *row + below));
    }

    toolkit::CanvasImage canvas;
    MeasurementDocument document;
    ProfileWindow window{document, canvas};
};

TEST_F(ProfileWindowTest, ShowsTheLaneBetweenTheRangeLinesWithItsMarkerAndTheSnappedCentre)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("プロファイル"));
    EXPECT_FALSE(window.laneX());

    window.showLane(kLaneX, 51.0);

    EXPECT_EQ(window.laneX(), kLaneX);
    // Canvas y 20 and 130 are picture rows 40.5 and 260.5: rows 40 to 261.
    EXPECT_EQ(window.profile().top, 40);
    EXPECT_EQ(window.profile().values.size(), 222u);
    ASSERT_TRUE(window.snappedY());
    EXPECT_DOUBLE_EQ(*window.snappedY(), kUpperBandY);
    EXPECT_TRUE(blueAt(kUpperBandY));
    EXPECT_FALSE(blueAt(kLowerBandY));
}

TEST_F(ProfileWindowTest, AClickNearTheDrawnPeakChoosesTheBandsCentre)
{
    window.show();
    window.showLane(kLaneX, std::nullopt);
    QSignalSpy chosen(&window, &ProfileWindow::pointChosen);

    clickAt(kLowerBandY, 3);

    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toDouble(), kLaneX);
    EXPECT_DOUBLE_EQ(chosen.at(0).at(1).toDouble(), kLowerBandY);
}

TEST_F(ProfileWindowTest, AClickAwayFromAnyPeakChoosesTheClickedHeight)
{
    window.show();
    window.showLane(kLaneX, std::nullopt);
    QSignalSpy chosen(&window, &ProfileWindow::pointChosen);

    clickAt(75.0);
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(window.plotArea().center().x(), *window.rowOf(75.0)));

    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toDouble(), kLaneX);
    // A window row spans about a quarter of a canvas pixel here.
    EXPECT_NEAR(chosen.at(0).at(1).toDouble(), 75.0, 0.25);
}

TEST_F(ProfileWindowTest, FollowsTheMarkersOfTheLaneAndEndsWithANewPicture)
{
    window.showLane(kLaneX, std::nullopt);
    EXPECT_FALSE(blueAt(kLowerBandY));

    {
        const MeasurementDocument::Step step(document);
        addMarker(MeasurementDocumentTestAccess::state(document), kLaneX, kLowerBandY, "50");
        // Another lane's marker is not this lane's.
        addMarker(MeasurementDocumentTestAccess::state(document), 10, 75, "70");
    }

    EXPECT_TRUE(blueAt(kLowerBandY));
    EXPECT_FALSE(blueAt(75.0));

    document.startFreshHistory();
    EXPECT_FALSE(window.laneX());
    EXPECT_FALSE(window.rowOf(kLowerBandY));
}

}  // namespace

namespace {

// Where the measurement asks for band quantities, the lane is drawn with the light its bands'
// volumes were taken from, each band's share filled down to the gel beside the lane.
TEST_F(ProfileWindowTest, TheBandsLightIsShownAsTheirVolumesWereTaken)
{
    const std::shared_ptr<const analysis::GelPicture> picture = canvas.fullPicture();
    // The lane as the user set it over the band's columns (picture 80 to 119).
    const gellanes::Lanes lanes = gellanes::withUserLanes(
        gellanes::find(*picture, kCanvasSize, document.state().List8.items(), document.state().List9.items()),
        QStringLiteral("40:60"));
    ASSERT_EQ(lanes.count(), 1);
    window.resize(360, 520);
    window.setLanes([&]() -> const gellanes::Lanes& { return lanes; });
    window.showLane(kLaneX, kUpperBandY);
    EXPECT_FALSE(window.quantityOverlay());  // no quantities asked for

    // The upper band: 200 levels (51400 on the 16-bit scale) at its top, 3 rows wide.
    const double volume = 51400 * 3 * std::sqrt(2 * M_PI);
    for (const char* method : {"method=borders", "method=gaussians"}) {
        SCOPED_TRACE(method);
        document.setQuantity(QString::fromUtf8(method));
        window.showLane(kLaneX, kUpperBandY);
        ASSERT_TRUE(window.quantityOverlay());
        const ProfileWindow::QuantityOverlay& overlay = *window.quantityOverlay();
        ASSERT_EQ(overlay.bands.size(), 1u);
        // (a lane set on half columns of the picture reads a little of its edges' gel)
        EXPECT_NEAR(overlay.bands[0].volume, volume, 0.04 * volume);
        EXPECT_NEAR(overlay.bands[0].centre, 100, 0.5);
        // Filled a row off the band's centre (where its marker's line runs), just right of the plot's
        // left edge; not between the bands.
        const QImage image = window.renderImage();
        const int left = window.plotArea().left() + 3;
        EXPECT_EQ(image.pixelColor(left, *window.rowOf(kUpperBandY) + 3), QColor(255, 200, 120));
        EXPECT_EQ(image.pixelColor(left, *window.rowOf(75)), QColor(Qt::white));
    }
    EXPECT_NEAR(window.quantityOverlay()->bands[0].sigma, 3, 0.2);
}

// A marker set in the valley between two close bands: the Gaussians leave it no light, so its
// light is taken between its limits, and the plot shows it so (filled between them), not as the
// fit's empty Gaussian.
TEST_F(ProfileWindowTest, ABandTakenBetweenItsLimitsIsShownSo)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_Grayscale8);
    image.fill(20);
    for (int y = 0; y < kPictureHeight; ++y) {
        const double band = std::exp(-std::pow(y - 100, 2) / 18.0) + std::exp(-std::pow(y - 116, 2) / 18.0);
        for (int x = 80; x < 120; ++x)
            image.scanLine(y)[x] = static_cast<uchar>(std::lround(20 + 200 * band));
    }
    canvas.setFullPicture(std::make_shared<const analysis::GelPicture>(image), kCanvasSize);
    MeasurementState& state = MeasurementDocumentTestAccess::state(document);
    // Canvas y of picture rows 108 and 116.
    addMarker(state, kLaneX, 53.75, "90");
    addMarker(state, kLaneX, 57.75, "80");
    const gellanes::Lanes lanes = gellanes::withUserLanes(
        gellanes::find(*canvas.fullPicture(), kCanvasSize, state.List8.items(), state.List9.items()), QStringLiteral("40:60"));
    ASSERT_EQ(lanes.count(), 1);
    window.resize(360, 520);
    window.setLanes([&]() -> const gellanes::Lanes& { return lanes; });
    document.setQuantity(QStringLiteral("method=gaussians"));
    window.showLane(kLaneX, kUpperBandY);
    ASSERT_TRUE(window.quantityOverlay());
    const ProfileWindow::QuantityOverlay& overlay = *window.quantityOverlay();
    ASSERT_EQ(overlay.bands.size(), 3u);
    EXPECT_FALSE(overlay.bands[0].fromLimits);
    EXPECT_TRUE(overlay.bands[1].fromLimits);
    EXPECT_FALSE(overlay.bands[2].fromLimits);
    // Its light from the valley between the two, not the bands'.
    EXPECT_GT(overlay.bands[1].top, 100);
    EXPECT_LT(overlay.bands[1].bottom, 116);
    EXPECT_LT(overlay.bands[1].volume, 0.05 * overlay.bands[0].volume);
}

}  // namespace
