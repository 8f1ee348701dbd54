// A drag over the canvas that says how the picture is to be shown: a rectangle to crop it to, or
// a line along the wells that gives the angle to turn it by. Armed by a command, it takes the
// next drag with the left button; Esc gives it up. The drag is drawn on the view only.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QRect>
#include <functional>
#include <optional>

namespace toolkit { class CanvasImage; }

namespace canvas {

class PictureDrag {
public:
    enum class Kind { Crop, Wells };
    // cropped: the rectangle dragged, in pixels of the picture as shown; along: the line dragged
    // along the wells, in the same pixels.
    struct Done {
        std::function<void(const QRect& cropped)> cropped;
        std::function<void(const QLineF& along)> along;
    };

    PictureDrag(toolkit::CanvasImage& canvas, Done done);

    void arm(Kind kind);
    void cancel();
    bool armed() const { return kind_.has_value(); }
    std::optional<Kind> kind() const { return kind_; }

    // Canvas pixels, as the canvas's mouse gives them.
    void mouseDown(float x, float y);
    void mouseMove(float x, float y);
    void mouseUp(float x, float y);

private:
    void showDrag(QPointF to);
    QPointF toPicture(QPointF canvasPoint) const;

    toolkit::CanvasImage& canvas_;
    Done done_;
    std::optional<Kind> kind_;
    std::optional<QPointF> from_;
};

}  // namespace canvas
