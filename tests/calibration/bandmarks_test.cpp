// The marks of bands on a canvas image: the cross's two bars, and the marker and sample labels'
// boxes sized by their texts, with the text inside in its colour.
#include "calibration/bandmarks.h"

#include "toolkit/canvasimage.h"

#include <QRect>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kBackground = qRgb(255, 255, 255);

// The pixels of the colour, as the smallest rectangle holding them; empty for none.
QRect extentOf(const toolkit::CanvasImage& canvas, QRgb colour)
{
    QRect extent;
    for (int y = 0; y < canvas.ScaleHeight(); ++y)
        for (int x = 0; x < canvas.ScaleWidth(); ++x)
            if (canvas.pixel(x, y) == colour)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

int count(const toolkit::CanvasImage& canvas, QRgb colour, const QRect& area)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += canvas.pixel(x, y) == colour;
    return found;
}

// A grey canvas for the labels' white to show on.
void paintGrey(toolkit::CanvasImage& canvas)
{
    canvas.setInnerSize(120, 60);
    canvas.box(0, 0, 119, 59, QColor(128, 128, 128));
}

}  // namespace

TEST(BandMarks, ACrossIsTwoBarsOfElevenPixels)
{
    toolkit::CanvasImage canvas;
    canvas.setInnerSize(40, 30);
    bandmarks::drawCross(canvas, 20, 15, toolkit::kGreen);
    EXPECT_EQ(extentOf(canvas, qRgb(0, 255, 0)), QRect(QPoint(15, 10), QPoint(25, 20)));
    EXPECT_EQ(count(canvas, qRgb(0, 255, 0), QRect(0, 0, 40, 30)), 21);
    EXPECT_EQ(canvas.pixel(16, 14), kBackground);
    // A position between pixels is drawn at the nearest ones, as every drawing is.
    toolkit::CanvasImage between;
    between.setInnerSize(40, 30);
    bandmarks::drawCross(between, 20.4, 14.6, toolkit::kGreen);
    EXPECT_EQ(between.pixels(), canvas.pixels());
}

TEST(BandMarks, LabelBoxesFitTheirTextsAndASampleHighlightIsOnePixelNarrower)
{
    struct Case {
        QString text;
        int widthAdjust;
        int right;  // x + 4 + 6 * characters + widthAdjust
    } const cases[] = {{"66.2", 0, 30 + 4 + 24}, {"1000", -1, 30 + 4 + 24 - 1}, {"5", 0, 30 + 4 + 6},
                       {"12345.6", 0, 30 + 4 + 42}};
    for (const Case& c : cases) {
        toolkit::CanvasImage sample;
        paintGrey(sample);
        bandmarks::drawSampleLabel(sample, 30, 40, c.text, c.widthAdjust);
        // White box from (x + 1, y - 11) to its right end at y - 1; the text in blue inside it.
        const QRect box(QPoint(31, 29), QPoint(c.right, 39));
        EXPECT_EQ(count(sample, kBackground, box) + count(sample, qRgb(0, 0, 255), box), box.width() * box.height())
            << c.text.toStdString();
        EXPECT_EQ(sample.pixel(c.right + 1, 35), qRgb(128, 128, 128)) << c.text.toStdString();
        EXPECT_EQ(sample.pixel(31, 28), qRgb(128, 128, 128)) << c.text.toStdString();
        EXPECT_EQ(sample.pixel(31, 40), qRgb(128, 128, 128)) << c.text.toStdString();
        const QRect ink = extentOf(sample, qRgb(0, 0, 255));
        EXPECT_TRUE(box.contains(ink)) << c.text.toStdString();
        EXPECT_GE(ink.left(), 34) << c.text.toStdString();  // the text's cell starts at x + 4
    }
}

TEST(BandMarks, AMarkerIsItsBlackLabelWithTheMassInWhiteThenItsBlueCross)
{
    toolkit::CanvasImage marker;
    paintGrey(marker);
    bandmarks::drawMarker(marker, 30, 40, QStringLiteral("66.2"));
    const QRect box(QPoint(31, 29), QPoint(58, 39));
    EXPECT_EQ(count(marker, qRgb(0, 0, 0), box) + count(marker, kBackground, box), box.width() * box.height());
    EXPECT_GT(count(marker, kBackground, box), 20);
    EXPECT_GE(extentOf(marker, kBackground).left(), 33);  // the text's cell starts at x + 3
    EXPECT_EQ(extentOf(marker, qRgb(0, 0, 255)), QRect(QPoint(25, 35), QPoint(35, 45)));
    // The label sits right of the cross's upper bar and on its right bar, touching neither.
    EXPECT_EQ(marker.pixel(31, 40), qRgb(0, 0, 255));
    EXPECT_EQ(marker.pixel(31, 39), qRgb(0, 0, 0));
    EXPECT_EQ(marker.pixel(30, 35), qRgb(0, 0, 255));
    EXPECT_EQ(marker.pixel(31, 35), qRgb(0, 0, 0));
}
