// How a measurement shows its picture: turned by quarter turns and a free angle, flipped, and
// cropped, the picture file itself never changed. Kept with the measurement as a text.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

namespace picturetransform {

// Applied in this order to the picture as read: the quarter turns, the free angle (the
// picture grows to hold every pixel turned, its new corners black), the flips, then the crop.
struct Transform {
    int quarterTurns = 0;  // clockwise, 0 to 3
    double angle = 0;      // degrees clockwise, -45 to 45
    bool flipLeftRight = false;
    bool flipTopBottom = false;
    QRect crop;  // in pixels of the picture turned and flipped; empty: none
    // The picture shown at its own proportions in the canvas's top left part rather than
    // stretched over the whole canvas ("縦横比を保つ"); the pixels are the same.
    bool keepAspect = false;

    bool isIdentity() const;
    bool operator==(const Transform&) const = default;
};

// "turn=1;angle=-2.5;flip=lr;crop=10,20,300,200;aspect=keep", only what is set; empty for none.
QString toText(const Transform& transform);
// The text read back; nullopt for a text that is no transform (an empty text: none).
std::optional<Transform> parse(const QString& text);
// The measurement's transform from its optional text; none when it has none or it cannot be read.
Transform of(const std::optional<QString>& text);
// The text a measurement keeps for a transform: none for none.
std::optional<QString> textOf(const Transform& transform);

// The picture as the transform shows it, by Qt's own transforms: exact for the quarter turns,
// the flips and the crop, smooth for a free angle. The crop is kept within the picture.
QImage apply(const QImage& picture, const Transform& transform);

// The part of a canvas of the size given that a picture of the size given covers: all of it
// (stretched), or, keeping its proportions, as much as fits from the top left.
QSize shownSize(QSize canvas, QSize picture, bool keepAspect);

// The transform after another step: turned a quarter clockwise (or anticlockwise), flipped,
// by a free angle (set, not added), or cropped (in pixels of the picture as now shown, crop
// included). A turn or a flip forgets the crop.
Transform turned(Transform transform, bool clockwise);
Transform flipped(Transform transform, bool leftRight);
Transform angled(Transform transform, double degrees);
Transform cropped(Transform transform, const QRect& shownRect);

}  // namespace picturetransform
