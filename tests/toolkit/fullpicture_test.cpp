// The full-resolution picture: kept once in its own depth, shared by the canvas's cache, and
// stretched again from there for another canvas size without decoding the file again.
#include "toolkit/fullpicture.h"
#include "toolkit/picture.h"

#include "support/testfiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(GelPicture, IsKeptInItsOwnDepth)
{
    struct Case {
        QImage::Format given;
        QColor colour;
        QImage::Format kept;
    };
    const Case cases[] = {
        {QImage::Format_RGB32, QColor(10, 200, 30), QImage::Format_RGB888},
        {QImage::Format_RGB32, QColor(90, 90, 90), QImage::Format_Grayscale8},
        {QImage::Format_Grayscale16, QColor(90, 90, 90), QImage::Format_Grayscale16},
        {QImage::Format_RGBA64, QColor(10, 200, 30), QImage::Format_RGBX64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        QImage picture(6, 4, c.given);
        picture.fill(c.colour);
        const toolkit::FullPicture gel(picture);
        EXPECT_EQ(gel.image().format(), c.kept);
        EXPECT_EQ(gel.image().pixelColor(5, 3).rgb(), c.colour.rgb());
    }
}

TEST(GelPicture, TheCacheKeepsTheFullPictureAndStretchesAnotherSizeFromIt)
{
    QTemporaryDir dir;
    const QImage picture = quadrantPicture(640, 480);
    const QString path = savePicture(picture, dir.path(), "gel.png", "PNG");
    toolkit::PictureCache cache;
    EXPECT_EQ(cache.full(), nullptr);

    const int decodes = toolkit::FullDecodeCount();
    const QImage first = cache.stretched(path, QSize(320, 240));
    ASSERT_NE(cache.full(), nullptr);
    EXPECT_EQ(cache.full()->size(), QSize(640, 480));
    EXPECT_EQ(cache.full()->image().format(), QImage::Format_RGB888);
    const QImage other = cache.stretched(path, QSize(100, 75));
    EXPECT_EQ(toolkit::FullDecodeCount(), decodes + 1);
    EXPECT_EQ(other, toolkit::StretchPicture(picture, QSize(100, 75)));
    EXPECT_EQ(other.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(other.pixel(99, 74), qRgb(255, 255, 0));

    // The very picture is shared, never copied, while the file is unchanged.
    const auto full = cache.full();
    cache.stretched(path, QSize(320, 240));
    EXPECT_EQ(cache.full(), full);
    // A file changed on disk is read again.
    savePicture(quadrantPicture(64, 48), dir.path(), "gel.png", "PNG");
    cache.stretched(path, QSize(320, 240));
    EXPECT_EQ(toolkit::FullDecodeCount(), decodes + 2);
    EXPECT_EQ(cache.full()->size(), QSize(64, 48));
}
