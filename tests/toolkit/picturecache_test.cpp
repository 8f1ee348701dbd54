// What the canvas keeps to paint again quickly: the picture stretched to it (the same pixels
// as a fresh paint, read again when its file changed, was replaced or is gone) and labels.
#include "toolkit/canvasimage.h"
#include "toolkit/picture.h"

#include "support/testfiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Every pixel of its own colour, so that any pixel taken from the wrong place shows.
QImage distinctPicture(int width, int height, int shade = 0)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 7 + shade) & 0xFF, (y * 5 + shade) & 0xFF, (x * y + shade) & 0xFF));
    return picture;
}

// The canvas as a fresh paint of the whole picture leaves it.
QImage freshPaint(const QImage& picture, QSize canvasSize)
{
    toolkit::CanvasImage canvas;
    canvas.setInnerSize(canvasSize.width(), canvasSize.height());
    canvas.Cls();
    canvas.paintPicture(picture, 0, 0, canvas.ScaleWidth(), canvas.ScaleHeight());
    return canvas.pixels().copy();
}

QImage copiedPaint(const QImage& stretched)
{
    toolkit::CanvasImage canvas;
    canvas.setInnerSize(stretched.width(), stretched.height());
    canvas.Cls();
    canvas.copyPicture(stretched);
    return canvas.pixels().copy();
}

QDateTime modified(const QString& path)
{
    QFile file(path);
    return file.fileTime(QFileDevice::FileModificationTime);
}

void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

}  // namespace

TEST(PictureCache, StretchedCopyPaintsTheSamePixelsAsAFreshPaint)
{
    struct Case {
        QSize picture, canvas;
    };
    const Case cases[] = {
        {{64, 48}, {640, 480}},    // upscaled, whole ratio
        {{61, 47}, {587, 433}},    // upscaled, uneven ratios
        {{300, 200}, {300, 200}},   // one to one
    };
    // A picture larger than the canvas is averaged instead (stretch_test.cpp).
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 on %3x%4")
                         .arg(c.picture.width()).arg(c.picture.height())
                         .arg(c.canvas.width()).arg(c.canvas.height()).toStdString());
        const QImage picture = distinctPicture(c.picture.width(), c.picture.height());
        const QImage fresh = freshPaint(picture, c.canvas);
        ASSERT_EQ(fresh.size(), c.canvas);
        EXPECT_EQ(copiedPaint(toolkit::StretchPicture(picture, c.canvas)), fresh);
    }
}

TEST(PictureCache, UnchangedFileIsPaintedFromWhatWasKept)
{
    QTemporaryDir dir;
    const QImage picture = distinctPicture(80, 60);
    const QString path = savePicture(picture, dir.path(), "gel.bmp", "BMP");
    toolkit::PictureCache cache;
    const QSize size(200, 150);

    const QImage first = cache.stretched(path, size);
    EXPECT_EQ(first, toolkit::StretchPicture(picture, size));
    // The very pixels kept, not a new decode.
    EXPECT_EQ(cache.stretched(path, size).cacheKey(), first.cacheKey());
    // Another canvas size stretches the file again.
    const QImage other = cache.stretched(path, QSize(100, 90));
    EXPECT_NE(other.cacheKey(), first.cacheKey());
    EXPECT_EQ(other, toolkit::StretchPicture(picture, QSize(100, 90)));
}

TEST(PictureCache, ChangedReplacedOrMissingFileIsReadAgain)
{
    const QSize size(160, 120);
    const QImage original = distinctPicture(80, 60);
    const QImage other = distinctPicture(80, 60, 99);  // a BMP of the very same byte size
    struct Case {
        const char* name;
        // Changes the file at the path; returns the picture it holds then (null when gone).
        std::function<QImage(const QString& path, const QString& folder)> change;
    };
    const Case cases[] = {
        {"deleted",
         [](const QString& path, const QString&) {
             EXPECT_TRUE(QFile::remove(path));
             return QImage();
         }},
        {"replaced by another file, another time",
         [&](const QString& path, const QString& folder) {
             const QString next = savePicture(other, folder, "next.bmp", "BMP");
             setModified(next, modified(path).addSecs(-3600));
             EXPECT_TRUE(QFile::remove(path));
             EXPECT_TRUE(QFile::rename(next, path));
             return other;
         }},
        {"rewritten in place, time put back",
         [&](const QString& path, const QString& folder) {
             const QDateTime before = modified(path);
             const QByteArray bytes = readBytes(savePicture(other, folder, "next.bmp", "BMP"));
             EXPECT_EQ(bytes.size(), readBytes(path).size());
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(bytes);
             file.close();
             setModified(path, before);
             EXPECT_EQ(modified(path), before);
             return other;
         }},
        {"last rows changed in place, time put back",
         [&](const QString& path, const QString&) {
             const QDateTime before = modified(path);
             // A BMP is stored bottom up: its first data bytes are the picture's last row.
             QImage changed = original;
             for (int x = 0; x < 80; ++x)
                 changed.setPixel(x, 59, qRgb(1, 2, 3));
             QByteArray bytes = readBytes(path);
             const QByteArray lastRow = readBytes(savePicture(changed, QFileInfo(path).path(), "row.bmp", "BMP"));
             EXPECT_EQ(bytes.size(), lastRow.size());
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(lastRow);
             file.close();
             setModified(path, before);
             return changed;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = savePicture(original, dir.path(), "gel.bmp", "BMP");
        toolkit::PictureCache cache;
        ASSERT_EQ(cache.stretched(path, size), toolkit::StretchPicture(original, size));

        const QImage now = c.change(path, dir.path());
        QString error;
        const QImage painted = cache.stretched(path, size, &error);
        if (now.isNull()) {
            EXPECT_TRUE(painted.isNull());
            QString loaderError;
            EXPECT_TRUE(toolkit::LoadPicture(path, &loaderError).isNull());
            EXPECT_EQ(error, loaderError);
            EXPECT_FALSE(error.isEmpty());
        } else {
            EXPECT_EQ(painted, toolkit::StretchPicture(now, size));
        }
    }
}

TEST(PictureCache, StampFollowsTheFile)
{
    QTemporaryDir dir;
    const QString path = savePicture(distinctPicture(40, 30), dir.path(), "gel.bmp", "BMP");
    const std::optional<toolkit::PictureStamp> first = toolkit::StampPicture(path);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(toolkit::StampPicture(path), first);
    EXPECT_EQ(first->size, QFileInfo(path).size());
    EXPECT_FALSE(toolkit::StampPicture(dir.path()).has_value());  // a folder
    EXPECT_FALSE(toolkit::StampPicture(dir.filePath("none.bmp")).has_value());
}

TEST(CanvasLabels, KeptLabelsWriteTheSamePixelsAsDrawingTheText)
{
    // Masses as listed, typed marker masses (full-width digits, Japanese), long texts.
    const QString texts[] = {QStringLiteral("50"), QStringLiteral("12.34"), QStringLiteral("0.99"),
                             QStringLiteral("66.2"), QStringLiteral("1.23456789012345E+35"),
                             QStringLiteral("－１２．５"), QStringLiteral("約 20 kDa"), QStringLiteral("W"),
                             QStringLiteral("")};
    const QColor colours[] = {toolkit::kWhite, toolkit::kBlue, toolkit::kBlack};
    const QImage background = distinctPicture(200, 60);
    for (const QString& text : texts) {
        for (const QColor& colour : colours) {
            SCOPED_TRACE(text.toStdString());
            // Drawn straight onto the canvas's image as print always drew it.
            QImage expected = background.copy();
            {
                QPainter painter(&expected);
                painter.setFont(toolkit::CanvasImage::labelFont());
                painter.setPen(colour);
                painter.setRenderHint(QPainter::TextAntialiasing, false);
                painter.drawText(QPoint(7, 20 + painter.fontMetrics().ascent()), text);
            }
            toolkit::CanvasImage canvas;
            canvas.setInnerSize(200, 60);
            canvas.copyPicture(background);
            canvas.print(7, 20, text, colour);
            canvas.print(7.4, 20.2, text, colour);  // the second time from what was kept
            EXPECT_EQ(canvas.pixels(), expected);
        }
    }
}

TEST(CanvasBatch, DrawingsInABatchLeaveTheSamePixels)
{
    const QImage background = distinctPicture(120, 80);
    auto draw = [&](toolkit::CanvasImage& canvas) {
        for (int i = 0; i < 12; ++i) {
            canvas.line(5 + 9 * i, 40, 15 + 9 * i, 40, toolkit::kGreen);
            canvas.box(6 + 9 * i, 20 + i, 30 + 9 * i, 30 + i, i % 2 ? toolkit::kWhite : toolkit::kBlack);
            canvas.print(8 + 9 * i, 20 + i, QString::number(12.5 * i), toolkit::kBlue);
            canvas.invertLine(0, i, 119, 79 - i);
        }
    };
    toolkit::CanvasImage one, batched;
    for (toolkit::CanvasImage* canvas : {&one, &batched}) {
        canvas->setInnerSize(120, 80);
        canvas->copyPicture(background);
    }
    draw(one);
    {
        const toolkit::CanvasImage::Batch batch(batched);
        draw(batched);
        // The picture painted within a batch is painted over what came before.
        batched.copyPicture(background);
        draw(batched);
    }
    EXPECT_EQ(batched.pixels(), one.pixels());
}
