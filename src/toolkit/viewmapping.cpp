// The canvas view's zoom, scroll and the mapping between screen pixels and canvas positions.
#include "toolkit/viewmapping.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

// The factor 1.0001 makes a zoom that equals a step but for rounding count as that step, so a call
// moves on to the neighbour: from 1.2 up gives 1.5, down gives 1.
double ViewMapping::nextStep(double zoom, bool up)
{
    if (up) {
        for (const double step : kZoomSteps)
            if (step > zoom * 1.0001)
                return step;
        return kZoomSteps.back();
    }
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step)
        if (*step < zoom / 1.0001)
            return *step;
    // Below the first step, going down keeps the zoom: 0.05 stays 0.05 instead of rising to 0.125.
    return std::min(zoom, kZoomSteps.front());
}

double ViewMapping::fitZoom(QSize content, QSize room)
{
    // The tighter side decides; the content must not be empty, as its sides are divisors.
    const double fit = std::min(double(room.width()) / content.width(), double(room.height()) / content.height());
    return std::min(fit, kLargestZoom);
}

void ViewMapping::zoomAbout(double zoom, QPointF anchor)
{
    // Taken at the old zoom, so it must come before zoom_ changes: scroll 100, anchor 50, zoom 1
    // to 2 gives point 150 and scroll 250.
    const QPointF at((scroll_.x() + anchor.x()) / zoom_, (scroll_.y() + anchor.y()) / zoom_);
    zoom_ = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    scroll_ = QPoint(static_cast<int>(std::lround(at.x() * zoom_ - anchor.x())),
                     static_cast<int>(std::lround(at.y() * zoom_ - anchor.y())));
}

QSize ViewMapping::virtualSize(QSize canvas) const
{
    // The 1e-9 keeps a product a rounding error above a whole number from adding a pixel.
    return QSize(static_cast<int>(std::ceil(canvas.width() * zoom_ - 1e-9)),
                 static_cast<int>(std::ceil(canvas.height() * zoom_ - 1e-9)));
}

QPoint ViewMapping::clampedScroll(QSize canvas, QSize view) const
{
    const QSize full = virtualSize(canvas);
    // A canvas smaller than the view gets scroll 0; the inner max keeps clamp's bounds in order.
    return QPoint(std::clamp(scroll_.x(), 0, std::max(0, full.width() - view.width())),
                  std::clamp(scroll_.y(), 0, std::max(0, full.height() - view.height())));
}

QPointF ViewMapping::canvasPosition(QPoint viewPixel) const
{
    // Pixel centres are matched: at zoom 2, pixel 3 gives 3.5 / 2 - 0.5 = 1.25.
    const double x = (viewPixel.x() + scroll_.x() + 0.5) / zoom_ - 0.5;
    const double y = (viewPixel.y() + scroll_.y() + 0.5) / zoom_ - 0.5;
    if (zoom_ == 1.0)
        return QPointF(viewPixel.x() + scroll_.x(), viewPixel.y() + scroll_.y());
    // Shown smaller than its pixels, a click is good to a whole canvas pixel; zoomed in, to
    // the part of a pixel a screen pixel covers.
    if (zoom_ < 1.0)
        return QPointF(std::round(x), std::round(y));
    return QPointF(std::round(x * 1000) / 1000, std::round(y * 1000) / 1000);
}

QPointF ViewMapping::eventPosition(QPointF viewPoint) const
{
    if (zoom_ == 1.0)
        return viewPoint + scroll_;
    // Floor, not truncation, puts -0.5 in pixel -1.
    return canvasPosition(QPoint(static_cast<int>(std::floor(viewPoint.x())), static_cast<int>(std::floor(viewPoint.y()))));
}

QPointF ViewMapping::viewPosition(QPointF canvasPosition) const
{
    // Returns pixel centres at halves: 1.25 at zoom 2 gives 3.5.
    return (canvasPosition + QPointF(0.5, 0.5)) * zoom_ - QPointF(scroll_);
}

int ViewMapping::canvasColumn(int viewX) const
{
    // Not limited to the canvas: callers can get negative or too large columns.
    return static_cast<int>(std::floor((viewX + scroll_.x() + 0.5) / zoom_));
}

int ViewMapping::canvasRow(int viewY) const
{
    return static_cast<int>(std::floor((viewY + scroll_.y() + 0.5) / zoom_));
}

}  // namespace toolkit
