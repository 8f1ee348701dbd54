// The canvas's view: zoom and scroll, the full picture shown zoomed in, levels for the eye,
// and a canvas larger than its room; none of it changes the canvas's image.
#include "toolkit/canvasview.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using toolkit::CanvasView;

namespace {

// A grey picture four times the canvas's size with one bright row a picture pixel high:
// the canvas averages it away to a faint row, the zoomed view shows it whole.
QImage finePicture()
{
    QImage picture(160, 120, QImage::Format_Grayscale8);
    picture.fill(40);
    for (int x = 0; x < picture.width(); ++x)
        picture.scanLine(49)[x] = 240;
    return picture;
}

struct ViewedCanvas {
    CanvasView canvas;
    ViewedCanvas()
    {
        canvas.setInnerSize(40, 30);
        const auto full = std::make_shared<const toolkit::FullPicture>(finePicture());
        // The canvas as painted: the fine picture's mean over each canvas pixel.
        QImage stretched(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const int v = y == 12 ? (40 * 3 + 240 + 2) / 4 : 40;
                stretched.setPixel(x, y, qRgb(v, v, v));
            }
        canvas.image().copyPicture(stretched);
        canvas.image().setFullPicture(full, QSize(40, 30));
    }
};

}  // namespace

TEST(CanvasView, AtOneHundredPercentTheViewIsTheCanvasPixelForPixel)
{
    ViewedCanvas v;
    v.canvas.image().line(5, 5, 30, 5, toolkit::kRed);
    EXPECT_EQ(v.canvas.viewSize(), QSize(40, 30));
    EXPECT_TRUE(v.canvas.viewImage() == v.canvas.image().pixels().copy(0, 0, 40, 30));
    EXPECT_EQ(v.canvas.canvasPosition(QPoint(17, 9)), QPointF(17, 9));
}

TEST(CanvasView, ZoomedInThePictureComesFromTheFullPictureAndTheDrawingsStayOnTop)
{
    ViewedCanvas v;
    v.canvas.image().line(0, 20, 39, 20, toolkit::kRed);
    v.canvas.resize(204, 154);  // room for the whole canvas at 400 %
    v.canvas.setZoom(4);
    EXPECT_EQ(v.canvas.zoom(), 4.0);
    const QImage shown = v.canvas.viewImage();
    // Canvas row 12 covers picture rows 48 to 51; at 400 % each picture row is a screen row.
    for (int row = 44; row < 56; ++row)
        EXPECT_EQ(shown.pixel(3, row), row == 49 ? qRgb(240, 240, 240) : qRgb(40, 40, 40)) << row;
    // The red line of canvas row 20 fills screen rows 80 to 83.
    for (int row = 79; row < 85; ++row)
        EXPECT_EQ(shown.pixel(3, row), row >= 80 && row <= 83 ? toolkit::kRed.rgb() : qRgb(40, 40, 40)) << row;
    // The image itself is untouched.
    EXPECT_EQ(v.canvas.image().pixel(3, 12), qRgb(90, 90, 90));
}

TEST(CanvasView, AClickIsStoredWithThePrecisionOfTheZoom)
{
    ViewedCanvas v;
    v.canvas.show();
    v.canvas.setZoom(2);
    v.canvas.setScrollPosition(QPoint(0, 0));
    EXPECT_EQ(v.canvas.canvasPosition(QPoint(0, 0)), QPointF(-0.25, -0.25));
    EXPECT_EQ(v.canvas.canvasPosition(QPoint(247, 46)), QPointF(123.25, 22.75));
    v.canvas.setZoom(4);
    v.canvas.setScrollPosition(QPoint(0, 0));
    EXPECT_EQ(v.canvas.canvasPosition(QPoint(494, 2)), QPointF(123.125, 0.125));

    // A real click on the widget, inside its frame.
    QSignalSpy clicks(&v.canvas, &CanvasView::mouseDown);
    const QPoint inner = v.canvas.contentsRect().topLeft();
    QTest::mouseClick(&v.canvas, Qt::LeftButton, {}, inner + QPoint(13, 6));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(1).toFloat(), 2.875f);
    EXPECT_EQ(clicks.at(0).at(2).toFloat(), 1.125f);
}

TEST(CanvasView, FitThenOneHundredPercentGivesTheSameViewBack)
{
    ViewedCanvas v;
    v.canvas.image().line(2, 2, 30, 25, toolkit::kBlue);
    const QImage before = v.canvas.viewImage();
    v.canvas.setOuterSize(40 + 4, 30 + 4);
    v.canvas.resize(164, 124);  // a window grown after the picture was painted
    v.canvas.setZoom(1);
    v.canvas.zoomToFit();
    EXPECT_EQ(v.canvas.zoom(), 4.0);
    v.canvas.setZoom(1);
    EXPECT_TRUE(v.canvas.viewImage().copy(0, 0, 40, 30) == before);
}

TEST(CanvasView, ZoomStepsStopAtSixteenfold)
{
    CanvasView canvas;
    canvas.setInnerSize(40, 30);
    std::vector<double> steps;
    for (int i = 0; i < 10; ++i) {
        canvas.zoomIn();
        steps.push_back(canvas.zoom());
    }
    EXPECT_EQ(steps, (std::vector<double>{1.5, 2, 3, 4, 6, 8, 12, 16, 16, 16}));
    canvas.setZoom(1);
    canvas.zoomOut();
    EXPECT_DOUBLE_EQ(canvas.zoom(), 2.0 / 3);
}

TEST(CanvasView, LevelsAndInvertChangeThePictureOnlyAndOnlyInTheView)
{
    ViewedCanvas v;
    v.canvas.image().line(0, 20, 39, 20, toolkit::kBlue);
    const QImage image = v.canvas.image().pixels();
    v.canvas.setLevels({40, 90, false});
    QImage shown = v.canvas.viewImage();
    EXPECT_EQ(shown.pixel(3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(3, 12), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(3, 20), toolkit::kBlue.rgb());
    v.canvas.setLevels({0, 255, true});
    shown = v.canvas.viewImage();
    EXPECT_EQ(shown.pixel(3, 3), qRgb(215, 215, 215));
    EXPECT_EQ(shown.pixel(3, 20), toolkit::kBlue.rgb());
    EXPECT_TRUE(v.canvas.image().pixels() == image);
    // "自動" takes the picture's own darkest and lightest levels.
    const CanvasView::Levels automatic = v.canvas.automaticLevels();
    EXPECT_EQ(automatic.black, 40);
    EXPECT_EQ(automatic.white, 90);
    EXPECT_TRUE(automatic.invert);
}

TEST(CanvasView, ACanvasLargerThanItsRoomKeepsItsSizeAndScrolls)
{
    CanvasView canvas;
    canvas.setInnerSize(400, 300);
    canvas.setRoom(QSize(204, 154));
    canvas.show();
    EXPECT_EQ(canvas.ScaleWidth(), 400);
    EXPECT_EQ(canvas.ScaleHeight(), 300);
    EXPECT_EQ(canvas.size(), QSize(204, 154));
    const auto bars = canvas.findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    for (const QScrollBar* bar : bars)
        EXPECT_TRUE(bar->isVisible());
    canvas.image().box(350, 250, 399, 299, toolkit::kGreen);
    canvas.setScrollPosition(QPoint(1000, 1000));
    const QPoint end = canvas.scrollPosition();
    EXPECT_EQ(end, QPoint(400 - canvas.viewSize().width(), 300 - canvas.viewSize().height()));
    // The bottom right of the canvas is what the view's bottom right shows.
    const QImage shown = canvas.viewImage();
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), toolkit::kGreen.rgb());
    QSignalSpy clicks(&canvas, &CanvasView::mouseDown);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, canvas.contentsRect().topLeft() + QPoint(5, 7));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(1).toFloat(), float(end.x() + 5));
    EXPECT_EQ(clicks.at(0).at(2).toFloat(), float(end.y() + 7));
}

TEST(CanvasView, TheMiddleButtonDragsTheViewAndClicksNothing)
{
    CanvasView canvas;
    canvas.setInnerSize(400, 300);
    canvas.setRoom(QSize(204, 154));
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    QSignalSpy clicks(&canvas, &CanvasView::mouseDown);
    const QPoint from = canvas.contentsRect().topLeft() + QPoint(100, 80);
    QTest::mousePress(&canvas, Qt::MiddleButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(30, 20)), canvas.mapToGlobal(QPointF(from - QPoint(30, 20))),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &move);
    QTest::mouseRelease(&canvas, Qt::MiddleButton, {}, from - QPoint(30, 20));
    EXPECT_EQ(canvas.scrollPosition(), QPoint(30, 20));
    EXPECT_EQ(clicks.size(), 0);
}

TEST(CanvasView, AViewOfAnImageItDoesNotOwnShowsItAndTakesItsSize)
{
    toolkit::CanvasImage image;
    image.setInnerSize(40, 30);
    image.box(0, 0, 39, 29, toolkit::kGreen);
    CanvasView view(image);
    EXPECT_EQ(&view.image(), &image);
    EXPECT_EQ(view.size(), QSize(44, 34));
    EXPECT_EQ(view.viewImage().pixel(39, 29), toolkit::kGreen.rgb());
    // Drawn and sized by another hand than the view's: the view shows it.
    image.setInnerSize(60, 50);
    image.line(0, 45, 59, 45, toolkit::kRed);
    EXPECT_EQ(view.size(), QSize(64, 54));
    EXPECT_EQ(view.ScaleWidth(), 60);
    const QImage shown = view.viewImage();
    EXPECT_EQ(shown.size(), QSize(60, 50));
    EXPECT_EQ(shown.pixel(59, 45), toolkit::kRed.rgb());
    EXPECT_EQ(shown.pixel(50, 40), toolkit::CanvasImage::kBackground.rgb());
}

namespace {

// The areas the widget is asked to paint.
struct PaintedAreas : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

}  // namespace

TEST(CanvasView, ADrawingRepaintsOnlyWhereItChangedTheViewAndABatchAllAtOnce)
{
    ViewedCanvas v;
    v.canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v.canvas));
    QCoreApplication::processEvents();
    PaintedAreas areas;
    v.canvas.installEventFilter(&areas);
    const QPoint inner = v.canvas.contentsRect().topLeft();

    v.canvas.image().line(5, 5, 20, 5, toolkit::kRed);
    QCoreApplication::processEvents();
    // The segment's pixels and two screen pixels around them.
    EXPECT_EQ(areas.painted.boundingRect(), QRect(inner + QPoint(3, 3), inner + QPoint(22, 7)));

    // At 300 %, from the canvas's top left: a canvas pixel is three screen pixels.
    v.canvas.setZoom(3);
    v.canvas.setScrollPosition(QPoint(0, 0));
    QCoreApplication::processEvents();
    areas.painted = QRegion();
    {
        const toolkit::CanvasImage::Batch batch(v.canvas.image());
        v.canvas.image().line(2, 2, 4, 2, toolkit::kBlue);
        v.canvas.image().line(5, 4, 6, 4, toolkit::kBlue);
    }
    QCoreApplication::processEvents();
    // Screen pixels 6 to 14 and 15 to 20 across, 6 to 8 and 12 to 14 down, two more around,
    // within the view (the scroll bars take the rest).
    EXPECT_EQ(areas.painted.boundingRect(),
              QRect(inner + QPoint(4, 4), inner + QPoint(22, 16)) & QRect(inner, v.canvas.viewSize()));
    // Painted whole, the widget shows the view's image.
    const QImage shown = v.canvas.grab().toImage().copy(QRect(inner, v.canvas.viewSize())).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == v.canvas.viewImage());
}
