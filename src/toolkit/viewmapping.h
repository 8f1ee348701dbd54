// How the canvas view lays the canvas on the screen: the zoom and its steps, the scroll, and
// screen pixels to canvas positions and back.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <array>

namespace toolkit {

class ViewMapping {
public:
    static constexpr double kSmallestZoom = 0.01;
    static constexpr double kLargestZoom = 16.0;
    // The zoom steps of Ctrl++ and Ctrl+-: whole or simple fractions, so that a click keeps a
    // short position text.
    static constexpr std::array<double, 14> kZoomSteps{0.125, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 1,  1.5,
                                                       2,     3,    4,       6,   8,       12, 16};
    // The step after the zoom, up or down; the zoom itself need not be a step.
    static double nextStep(double zoom, bool up);
    // The zoom that shows the whole content in the room, never above the largest.
    static double fitZoom(QSize content, QSize room);

    double zoom() const { return zoom_; }
    // The virtual view's pixel at the view's top left.
    QPoint scroll() const { return scroll_; }
    void setScroll(QPoint scroll) { scroll_ = scroll; }

    // The zoom, kept within its limits, with the canvas point at the anchor (a point of the
    // view, its top left at (0, 0)) staying there; the scroll is left to be clamped.
    void zoomAbout(double zoom, QPointF anchor);
    // The whole canvas at the zoom, in screen pixels.
    QSize virtualSize(QSize canvas) const;
    // The scroll within what the view can show of the canvas: from 0 to the virtual size
    // less the view's.
    QPoint clampedScroll(QSize canvas, QSize view) const;

    // The canvas position a screen pixel of the view stands for: the screen pixel s (scroll
    // included) is the canvas position (s + 0.5) / zoom - 0.5, to the precision the zoom
    // gives: to a thousandth zoomed in, to a whole canvas pixel below 100 %.
    QPointF canvasPosition(QPoint viewPixel) const;
    // A mouse position on the view in canvas pixels: at 100 % the position itself, else the
    // canvas position of the screen pixel it falls in.
    QPointF eventPosition(QPointF viewPoint) const;
    // Where a canvas position (canvas pixels by their centres) lies on the view.
    QPointF viewPosition(QPointF canvasPosition) const;
    // The canvas pixel under the centre of a screen column or row of the view.
    int canvasColumn(int viewX) const;
    int canvasRow(int viewY) const;

private:
    double zoom_ = 1.0;
    QPoint scroll_{0, 0};
};

}  // namespace toolkit
