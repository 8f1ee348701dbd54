// The canvas view's mapping: the zoom steps, zooming about a point, the virtual size, the
// scroll's limits, and screen pixels to canvas positions and back at every zoom step.
#include "toolkit/viewmapping.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using toolkit::ViewMapping;

namespace {

ViewMapping at(double zoom, QPoint scroll = {0, 0})
{
    ViewMapping mapping;
    mapping.zoomAbout(zoom, QPointF(0, 0));
    mapping.setScroll(scroll);
    return mapping;
}

}  // namespace

TEST(ViewMapping, ZoomStepsGoFromAnEighthToSixteenfoldAndStopThere)
{
    std::vector<double> up{0.01};
    for (int i = 0; i < 15; ++i)
        up.push_back(ViewMapping::nextStep(up.back(), true));
    EXPECT_EQ(up, (std::vector<double>{0.01, 0.125, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 16}));
    std::vector<double> down{16};
    for (int i = 0; i < 14; ++i)
        down.push_back(ViewMapping::nextStep(down.back(), false));
    EXPECT_EQ(down, (std::vector<double>{16, 12, 8, 6, 4, 3, 2, 1.5, 1, 2.0 / 3, 0.5, 1.0 / 3, 0.25, 0.125, 0.125}));
    // From a zoom between steps (a fit), the next step either way.
    EXPECT_EQ(ViewMapping::nextStep(2.4, true), 3.0);
    EXPECT_EQ(ViewMapping::nextStep(2.4, false), 2.0);
    // Below the smallest step a fit stays where it is going down.
    EXPECT_EQ(ViewMapping::nextStep(0.1, false), 0.1);
}

TEST(ViewMapping, TheZoomKeepsWithinItsLimits)
{
    EXPECT_EQ(at(40).zoom(), 16.0);
    EXPECT_EQ(at(0.001).zoom(), 0.01);
    EXPECT_EQ(ViewMapping::fitZoom(QSize(40, 30), QSize(160, 120)), 4.0);
    EXPECT_EQ(ViewMapping::fitZoom(QSize(400, 300), QSize(200, 200)), 0.5);
    EXPECT_EQ(ViewMapping::fitZoom(QSize(4, 3), QSize(1600, 1200)), 16.0);
}

TEST(ViewMapping, ZoomingAboutAPointKeepsTheCanvasUnderIt)
{
    struct Case {
        double from, to;
        QPoint scroll;
        QPointF anchor;
        QPoint scrolled;
    } const cases[] = {
        {1, 2, {0, 0}, {100, 50}, {100, 50}},
        {2, 4, {100, 50}, {0, 0}, {200, 100}},
        {4, 2, {200, 100}, {60, 40}, {70, 30}},
        {1, 1.5, {10, 10}, {33, 21}, {32, 26}},  // (43 * 1.5 - 33, 31 * 1.5 - 21), rounded half away
        {1, 0.5, {0, 0}, {100, 100}, {-50, -50}},  // left for the view to clamp
    };
    for (const Case& c : cases) {
        ViewMapping mapping = at(c.from, c.scroll);
        mapping.zoomAbout(c.to, c.anchor);
        EXPECT_EQ(mapping.zoom(), c.to);
        EXPECT_EQ(mapping.scroll(), c.scrolled) << c.from << " -> " << c.to;
    }
}

TEST(ViewMapping, TheScrollStaysWithinTheVirtualView)
{
    const QSize canvas(400, 300);
    EXPECT_EQ(at(1).virtualSize(canvas), QSize(400, 300));
    EXPECT_EQ(at(1.0 / 3).virtualSize(canvas), QSize(134, 100));  // a part pixel counts whole
    EXPECT_EQ(at(1.5).virtualSize(QSize(3, 3)), QSize(5, 5));
    EXPECT_EQ(at(16).virtualSize(canvas), QSize(6400, 4800));
    struct Case {
        double zoom;
        QPoint scroll;
        QSize view;
        QPoint clamped;
    } const cases[] = {
        {1, {1000, 1000}, {200, 150}, {200, 150}},
        {1, {-5, 7}, {200, 150}, {0, 7}},
        {1, {30, 30}, {500, 400}, {0, 0}},  // all of it in view: nothing to scroll
        {2, {1000, 1000}, {200, 150}, {600, 450}},
        {0.5, {10, 10}, {200, 150}, {0, 0}},
        {0.5, {10, 10}, {150, 100}, {10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.zoom, c.scroll).clampedScroll(canvas, c.view), c.clamped) << c.zoom;
}

TEST(ViewMapping, AScreenPixelStandsForTheCanvasUnderItsCentre)
{
    // (s + 0.5) / zoom - 0.5, to a thousandth zoomed in, to a whole pixel below 100 %.
    struct Case {
        double zoom;
        QPoint scroll;
        QPoint screen;
        QPointF canvas;
    } const cases[] = {
        {1, {0, 0}, {17, 9}, {17, 9}},
        {1, {30, 40}, {5, 7}, {35, 47}},
        {2, {0, 0}, {0, 0}, {-0.25, -0.25}},
        {2, {0, 0}, {247, 46}, {123.25, 22.75}},
        {4, {0, 0}, {494, 2}, {123.125, 0.125}},
        {3, {0, 0}, {1, 2}, {0, 0.333}},     // 0.3333... kept to a thousandth
        {1.5, {0, 0}, {2, 1}, {1.167, 0.5}},
        {16, {100, 0}, {0, 0}, {5.781, -0.469}},
        {0.5, {0, 0}, {10, 3}, {21, 7}},     // 20.5 and 6.5, rounded half away from zero
        {1.0 / 3, {0, 0}, {4, 0}, {13, 1}},
        {0.125, {2, 0}, {0, 0}, {20, 4}},
    };
    for (const Case& c : cases) {
        const QPointF position = at(c.zoom, c.scroll).canvasPosition(c.screen);
        EXPECT_EQ(position, c.canvas) << c.zoom << " " << c.screen.x() << "," << c.screen.y();
    }
    // A mouse position: itself at 100 %, else the screen pixel it falls in.
    EXPECT_EQ(at(1, {3, 4}).eventPosition(QPointF(10.5, 2.25)), QPointF(13.5, 6.25));
    EXPECT_EQ(at(2).eventPosition(QPointF(247.9, 46.2)), QPointF(123.25, 22.75));
}

TEST(ViewMapping, ScreenToCanvasAndBackComesToTheSameScreenPixelAtEveryZoomStep)
{
    for (const double zoom : ViewMapping::kZoomSteps)
        for (const QPoint scroll : {QPoint(0, 0), QPoint(13, 7)})
            for (int s = 0; s < 200; ++s) {
                const ViewMapping mapping = at(zoom, scroll);
                const QPointF canvas = mapping.canvasPosition(QPoint(s, s / 2));
                const QPointF back = mapping.viewPosition(canvas);
                ASSERT_EQ(std::floor(back.x()), s) << zoom << " " << s;
                ASSERT_EQ(std::floor(back.y()), s / 2) << zoom << " " << s;
                // The screen pixel's column and row show the canvas pixel the position rounds to.
                if (zoom >= 1) {
                    ASSERT_EQ(mapping.canvasColumn(s), std::lround(canvas.x())) << zoom << " " << s;
                }
            }
}

TEST(ViewMapping, CanvasToScreenAndBackComesToTheSameCanvasPixelZoomedIn)
{
    for (const double zoom : ViewMapping::kZoomSteps) {
        const ViewMapping mapping = at(zoom, QPoint(5, 9));
        for (int c = 1; c < 200; ++c) {
            const QPointF screen = mapping.viewPosition(QPointF(c, c));
            const QPoint pixel(static_cast<int>(std::floor(screen.x())), static_cast<int>(std::floor(screen.y())));
            const QPointF back = mapping.canvasPosition(pixel);
            if (zoom >= 1) {
                // A canvas pixel's centre falls in a screen pixel that stands for it.
                ASSERT_EQ(std::lround(back.x()), c) << zoom << " " << c;
                ASSERT_NEAR(back.x(), c, 0.5 / zoom + 0.001) << zoom << " " << c;
            } else {
                // Shown smaller, the screen pixel stands for the whole canvas pixel nearest its
                // centre, which lies within half a screen pixel of the canvas pixel's centre.
                ASSERT_LE(std::abs(back.x() - c), 0.5 / zoom + 0.5) << zoom << " " << c;
                ASSERT_EQ(back.x(), std::round(back.x()));
            }
        }
    }
}
