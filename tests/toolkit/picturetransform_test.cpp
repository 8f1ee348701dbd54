// The picture turned, flipped and cropped: its pixels are Qt's own transforms of the picture,
// the steps compose as the user sees them, and the text kept with the measurement reads back.
#include "toolkit/picturetransform.h"

#include <QTransform>
#include <gtest/gtest.h>

namespace {

using picturetransform::Transform;

// A picture whose every pixel differs: any turn or flip shows.
QImage numbered(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + 3 * y) % 256));
    return image.convertToFormat(format);
}

}  // namespace

TEST(PictureTransform, EachStepIsQtsOwnTransformOfThePicture)
{
    const QImage picture = numbered(13, 7);
    const QImage turnedRight = picture.transformed(QTransform().rotate(90));
    const struct {
        const char* what;
        Transform transform;
        QImage expected;
    } cases[] = {
        {"none", {}, picture},
        {"a quarter clockwise", picturetransform::turned({}, true), turnedRight},
        {"a quarter anticlockwise", picturetransform::turned({}, false), picture.transformed(QTransform().rotate(270))},
        {"left-right", picturetransform::flipped({}, true), picture.mirrored(true, false)},
        {"top-bottom", picturetransform::flipped({}, false), picture.mirrored(false, true)},
        {"cropped", picturetransform::cropped({}, QRect(2, 1, 5, 4)), picture.copy(2, 1, 5, 4)},
        // Steps as the user sees them: flipped left-right, then turned clockwise, is the
        // flipped picture turned.
        {"flipped then turned", picturetransform::turned(picturetransform::flipped({}, true), true),
         picture.mirrored(true, false).transformed(QTransform().rotate(90))},
        {"turned then cropped twice", picturetransform::cropped(picturetransform::cropped(picturetransform::turned({}, true),
                                                                                          QRect(1, 2, 5, 8)),
                                                                QRect(1, 1, 3, 3)),
         turnedRight.copy(2, 3, 3, 3)},
        {"a free angle", picturetransform::angled({}, 3.5),
         picture.transformed(QTransform().rotate(3.5), Qt::SmoothTransformation)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage shown = picturetransform::apply(picture, c.transform);
        ASSERT_EQ(shown.size(), c.expected.size());
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                // A free angle's new corners are black, where Qt leaves them clear.
                const QRgb expected = qAlpha(c.expected.pixel(x, y)) == 0 ? qRgb(0, 0, 0) : c.expected.pixel(x, y);
                if (c.transform.angle == 0) {
                    ASSERT_EQ(shown.pixel(x, y), expected) << x << ", " << y;
                } else if (qAlpha(c.expected.pixel(x, y)) == 255) {
                    ASSERT_EQ(shown.pixel(x, y) & 0xffffff, expected & 0xffffff) << x << ", " << y;
                }
            }
        // The text kept with the measurement gives the same transform back.
        const std::optional<QString> text = picturetransform::textOf(c.transform);
        EXPECT_EQ(text.has_value(), !c.transform.isIdentity());
        EXPECT_EQ(picturetransform::of(text), c.transform);
    }
    // A 16-bit grey picture keeps its depth through the exact steps.
    const QImage deep = numbered(9, 5, QImage::Format_Grayscale16);
    const QImage turnedDeep = picturetransform::apply(deep, picturetransform::flipped(picturetransform::turned({}, true), false));
    EXPECT_EQ(turnedDeep.format(), QImage::Format_Grayscale16);
    EXPECT_EQ(turnedDeep, deep.transformed(QTransform().rotate(90)).mirrored(false, true));
}

TEST(PictureTransform, TextsThatAreNoTransformAreRefused)
{
    for (const char* text : {"turn=4", "turn=x", "angle=46", "angle=nan", "flip=up", "crop=1,2,3", "crop=1,2,0,5",
                             "crop=-1,0,2,2", "size=2", "turn"})
        EXPECT_FALSE(picturetransform::parse(text)) << text;
    EXPECT_EQ(picturetransform::toText(*picturetransform::parse("flip=tb,lr;turn=3")), "turn=3;flip=lr,tb");
}
