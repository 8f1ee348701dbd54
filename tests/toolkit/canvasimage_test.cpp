// The canvas's persistent image and its drawing operations.
#include "toolkit/canvasimage.h"

#include "support/testfiles.h"

#include <QPainter>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

using toolkit::CanvasImage;

namespace {
QRgb rgb(const QColor& c) { return c.rgb(); }
}  // namespace

TEST(Canvas, InnerSizeFollowsTheWidgetAndKeepsThePicture)
{
    CanvasImage canvas;
    canvas.setInnerSize(100, 60);
    EXPECT_EQ(canvas.ScaleWidth(), 100);
    EXPECT_EQ(canvas.ScaleHeight(), 60);
    canvas.box(0, 0, 9, 9, toolkit::kRed);
    canvas.setInnerSize(120, 80);
    EXPECT_EQ(canvas.pixel(9, 9), rgb(toolkit::kRed));
    EXPECT_EQ(canvas.pixel(110, 70), rgb(CanvasImage::kBackground));
    canvas.Cls();
    EXPECT_EQ(canvas.pixel(9, 9), rgb(CanvasImage::kBackground));
}

TEST(Canvas, ShrinkingHidesButKeepsWhatTheImageHolds)
{
    CanvasImage canvas;
    canvas.setInnerSize(100, 60);
    canvas.paintPicture(quadrantPicture(100, 60), 0, 0, 100, 60);
    canvas.line(0, 59, 99, 0, toolkit::kBlack);
    const QImage painted = canvas.pixels();

    canvas.setInnerSize(40, 30);
    EXPECT_EQ(canvas.ScaleWidth(), 40);
    EXPECT_EQ(canvas.ScaleHeight(), 30);
    canvas.box(35, 25, 45, 35, toolkit::kWhite);  // drawn across the hidden part too
    canvas.setInnerSize(100, 60);
    QImage expected = painted;
    QPainter(&expected).fillRect(QRect(QPoint(35, 25), QPoint(45, 35)), toolkit::kWhite);
    EXPECT_TRUE(canvas.pixels() == expected);

    // Emptied, the image has the canvas's size again.
    canvas.setInnerSize(40, 30);
    canvas.Cls();
    EXPECT_EQ(canvas.pixels().size(), QSize(40, 30));
}

TEST(Canvas, SegmentsIncludeBothEnds)
{
    CanvasImage canvas;
    canvas.setInnerSize(50, 50);
    canvas.line(10, 20, 20, 20, toolkit::kBlue);
    for (int x = 10; x <= 20; ++x)
        EXPECT_EQ(canvas.pixel(x, 20), rgb(toolkit::kBlue)) << x;
    EXPECT_EQ(canvas.pixel(9, 20), rgb(CanvasImage::kBackground));
    EXPECT_EQ(canvas.pixel(21, 20), rgb(CanvasImage::kBackground));
    canvas.line(30, 35, 30, 25, toolkit::kGreen);
    for (int y = 25; y <= 35; ++y)
        EXPECT_EQ(canvas.pixel(30, y), rgb(toolkit::kGreen)) << y;
    // A segment reaching outside the canvas is clipped, not refused.
    canvas.line(-5, 0, 5, 0, toolkit::kRed);
    EXPECT_EQ(canvas.pixel(0, 0), rgb(toolkit::kRed));
    EXPECT_EQ(canvas.pixel(5, 0), rgb(toolkit::kRed));
    // So is one whose end lies impossibly far away, as a damaged list text may put it.
    canvas.line(0, 49, 1e300, 49, toolkit::kBlue);
    EXPECT_EQ(canvas.pixel(49, 49), rgb(toolkit::kBlue));
    canvas.box(-1e300, 45, std::nan(""), 46, toolkit::kGreen);
}

TEST(Canvas, FilledBoxIncludesBothCorners)
{
    CanvasImage canvas;
    canvas.setInnerSize(200, 100);
    canvas.box(101, 69, 128, 79, toolkit::kBlack);
    EXPECT_EQ(canvas.pixel(101, 69), rgb(toolkit::kBlack));
    EXPECT_EQ(canvas.pixel(128, 79), rgb(toolkit::kBlack));
    EXPECT_EQ(canvas.pixel(100, 69), rgb(CanvasImage::kBackground));
    EXPECT_EQ(canvas.pixel(129, 79), rgb(CanvasImage::kBackground));
    EXPECT_EQ(canvas.pixel(128, 80), rgb(CanvasImage::kBackground));
}

TEST(Canvas, InvertingPenTwiceRestoresEveryPixel)
{
    CanvasImage canvas;
    canvas.setInnerSize(80, 60);
    canvas.paintPicture(quadrantPicture(80, 60), 0, 0, 80, 60);
    canvas.line(0, 30, 79, 30, QColor(12, 34, 56));
    const QImage before = canvas.pixels().copy();
    canvas.invertLine(3, 4, 71, 52);
    EXPECT_NE(canvas.pixels(), before);
    EXPECT_EQ(canvas.pixel(3, 4), qRgb(0, 255, 255));  // red inverted
    canvas.invertLine(3, 4, 71, 52);
    EXPECT_EQ(canvas.pixels(), before);
}

TEST(Canvas, TextIsDrawnInItsColourOnATransparentBackground)
{
    CanvasImage canvas;
    canvas.setInnerSize(60, 30);
    canvas.box(0, 0, 59, 29, toolkit::kBlack);
    canvas.print(3, 5, QStringLiteral("66.2"), toolkit::kWhite);
    int white = 0, other = 0, minX = 1000, minY = 1000;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const QRgb p = canvas.pixel(x, y);
            if (p == rgb(toolkit::kWhite)) {
                ++white;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
            } else if (p != rgb(toolkit::kBlack)) {
                ++other;
            }
        }
    EXPECT_GT(white, 10);
    EXPECT_EQ(other, 0);  // no smoothing: only the text colour over the background
    EXPECT_GE(minX, 3);
    EXPECT_GE(minY, 5);
    EXPECT_LE(minY, 8);
}

TEST(Canvas, PictureIsStretchedOverTheRectangle)
{
    CanvasImage canvas;
    canvas.setInnerSize(420, 300);
    canvas.paintPicture(quadrantPicture(640, 480), 0, 0, canvas.ScaleWidth(), canvas.ScaleHeight());
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(209, 149), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(210, 0), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(0, 150), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(419, 299), qRgb(255, 255, 0));
}

TEST(Canvas, EachDrawingTellsTheViewsWhereAndABatchTellsThemOnce)
{
    CanvasImage canvas;
    canvas.setInnerSize(100, 60);
    QSignalSpy changed(&canvas, &CanvasImage::changed);
    QSignalSpy resized(&canvas, &CanvasImage::resized);
    const auto area = [&](qsizetype index) { return changed.at(index).at(0).toRect(); };
    canvas.line(30, 25, 10, 20, toolkit::kRed);
    canvas.box(40, 5, 50, 8, toolkit::kBlack);
    canvas.line(90, 50, 200, 50, toolkit::kBlue);  // the part on the canvas
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(area(0), QRect(QPoint(10, 20), QPoint(30, 25)));
    EXPECT_EQ(area(1), QRect(QPoint(40, 5), QPoint(50, 8)));
    EXPECT_EQ(area(2), QRect(QPoint(90, 50), QPoint(99, 50)));

    changed.clear();
    {
        const CanvasImage::Batch batch(canvas);
        canvas.line(0, 0, 5, 5, toolkit::kGreen);
        canvas.box(90, 55, 99, 59, toolkit::kGreen);
        canvas.print(20, 30, QStringLiteral("12"), toolkit::kBlue);
        EXPECT_EQ(changed.size(), 0);
    }
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(area(0), QRect(QPoint(0, 0), QPoint(99, 59)));

    changed.clear();
    canvas.Cls();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(area(0), QRect(0, 0, 100, 60));
    EXPECT_EQ(resized.size(), 0);
    canvas.setInnerSize(120, 80);
    EXPECT_EQ(resized.size(), 1);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(area(1), QRect(0, 0, 120, 80));
    canvas.setInnerSize(120, 80);
    EXPECT_EQ(resized.size(), 1);
}
