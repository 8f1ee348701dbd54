// A drag over the canvas that crops the picture or gives the angle of its wells.
#include "canvas/picturedrag.h"

#include "toolkit/canvasimage.h"

#include <QPolygonF>
#include <cmath>
#include <utility>

namespace canvas {

PictureDrag::PictureDrag(toolkit::CanvasImage& canvas, Done done) : canvas_(canvas), done_(std::move(done)) {}

void PictureDrag::arm(Kind kind)
{
    if (!canvas_.fullPicture())
        return;
    kind_ = kind;
    from_.reset();
}

void PictureDrag::cancel()
{
    if (!kind_)
        return;
    kind_.reset();
    from_.reset();
    canvas_.setGuides({});
}

QPointF PictureDrag::toPicture(QPointF p) const
{
    const toolkit::PixelMapping mapping{canvas_.paintedSize(), canvas_.fullPicture()->size()};
    return {mapping.toPictureX(p.x()), mapping.toPictureY(p.y())};
}

void PictureDrag::showDrag(QPointF to)
{
    toolkit::CanvasImage::Guide guide;
    guide.colour = QColor(255, 200, 0);
    if (kind_ == Kind::Crop) {
        guide.shape = QPolygonF(QRectF(*from_, to).normalized());
        guide.closed = true;
    } else {
        guide.shape << *from_ << to;
    }
    canvas_.setGuides({guide});
}

void PictureDrag::mouseDown(float x, float y)
{
    if (!kind_)
        return;
    from_ = QPointF(x, y);
    showDrag(*from_);
}

void PictureDrag::mouseMove(float x, float y)
{
    if (kind_ && from_)
        showDrag(QPointF(x, y));
}

void PictureDrag::mouseUp(float x, float y)
{
    if (!kind_ || !from_ || !canvas_.fullPicture())
        return;
    const Kind kind = *kind_;
    const QPointF start = toPicture(*from_), end = toPicture(QPointF(x, y));
    cancel();
    if (kind == Kind::Crop) {
        // Whole picture pixels, within the picture.
        const QRect rect = QRect(QPoint(static_cast<int>(std::lround(std::min(start.x(), end.x()))),
                                        static_cast<int>(std::lround(std::min(start.y(), end.y())))),
                                 QPoint(static_cast<int>(std::lround(std::max(start.x(), end.x()))),
                                        static_cast<int>(std::lround(std::max(start.y(), end.y()))))) &
                           QRect(QPoint(0, 0), canvas_.fullPicture()->size());
        // A click is no crop.
        if (rect.width() > 2 && rect.height() > 2 && done_.cropped)
            done_.cropped(rect);
    } else if (QLineF(start, end).length() > 4 && done_.along) {
        done_.along(QLineF(start, end));
    }
}

}  // namespace canvas
