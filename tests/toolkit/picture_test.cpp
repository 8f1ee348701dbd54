// The picture loader: formats by content, large gel scans, absurd sizes, cut-off files.
#include "toolkit/picture.h"

#include "support/testfiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A scan of w x h pixels in a format, with a band across it so that content is checked.
QString scan(const QTemporaryDir& dir, const char* name, const char* format, QImage::Format pixels,
             int w, int h)
{
    QImage image(w, h, pixels);
    image.fill(Qt::white);
    for (int y = h / 2; y < h / 2 + 10; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, Qt::black);
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, format)) << name;
    return path;
}

}  // namespace

TEST(Picture, LargeScansOfEveryKindOpen)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* format;
        QImage::Format pixels;
        int w, h;
    };
    // 63 megapixels, past what Qt opens by default, and the formats imagers write.
    const Case cases[] = {
        {"grey8.png", "PNG", QImage::Format_Grayscale8, 9000, 7000},
        {"grey16.png", "PNG", QImage::Format_Grayscale16, 9000, 7000},
        {"colour.jpg", "JPG", QImage::Format_RGB32, 9000, 7000},
        {"grey16.tif", "TIFF", QImage::Format_Grayscale16, 2000, 1500},
        {"colour64.tif", "TIFF", QImage::Format_RGBX64, 2000, 1500},
        {"colour.tif", "TIFF", QImage::Format_RGB32, 2000, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Named .bmp: the format is told by the contents.
        const QString path = scan(dir, c.name, c.format, c.pixels, c.w, c.h);
        const QString misnamed = path + ".bmp";
        ASSERT_TRUE(QFile::rename(path, misnamed));
        QString error;
        bool incomplete = true;
        const QImage picture = toolkit::LoadPicture(misnamed, &error, &incomplete);
        ASSERT_FALSE(picture.isNull()) << error.toStdString();
        EXPECT_EQ(picture.size(), QSize(c.w, c.h));
        EXPECT_FALSE(incomplete);
        EXPECT_EQ(qGray(picture.pixel(c.w / 3, c.h / 2 + 5)), 0);
        EXPECT_EQ(qGray(picture.pixel(c.w / 3, c.h / 4)), 255);
        QFile::remove(misnamed);
    }
}

TEST(Picture, AbsurdSizesAreRefusedQuicklyWithTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("claims.png");
    writeClaimingPng(path, 100000, 100000);
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_TRUE(toolkit::LoadPicture(path, &error).isNull());
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(error, QStringLiteral("画像が大きすぎます（100000 × 100000 ピクセル）。"
                                    "12000 万ピクセルまでの画像を開けます。"));
}

TEST(Picture, AJpegCutOffIsLoadedAndSaidToBeIncomplete)
{
    QTemporaryDir dir;
    const QString whole = scan(dir, "gel.jpg", "JPG", QImage::Format_RGB32, 400, 300);
    const QString cut = dir.filePath("cut.jpg");
    writeBytes(cut, readBytes(whole).left(readBytes(whole).size() / 2));
    for (const auto& [path, expected] : {std::pair{whole, false}, std::pair{cut, true}}) {
        bool incomplete = !expected;
        EXPECT_FALSE(toolkit::LoadPicture(path, nullptr, &incomplete).isNull());
        EXPECT_EQ(incomplete, expected) << path.toStdString();
    }
}
