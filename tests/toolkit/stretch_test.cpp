// A picture brought onto the canvas: the area average where it is larger than the canvas (thin
// bands stay visible), nearest pixels where it is not, 16-bit pictures from their own range.
#include "toolkit/stretch.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The nearest-pixel paint the canvas made of every picture before averaging.
QImage nearestPaint(const QImage& picture, QSize size)
{
    QImage painted(size, QImage::Format_RGB32);
    QPainter painter(&painted);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, size.width(), size.height()), picture.convertToFormat(QImage::Format_RGB32));
    return painted;
}

QImage greyRows(const std::vector<std::vector<int>>& rows)
{
    QImage picture(int(rows.front().size()), int(rows.size()), QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.scanLine(y)[x] = uchar(rows[y][x]);
    return picture;
}

// The picture row a nearest paint takes for each canvas row: each row's index in its colour.
std::vector<int> nearestRows(QSize picture, QSize canvas)
{
    QImage indices(picture, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(indices.scanLine(y)), picture.width(), qRgb(y >> 8, y & 0xFF, 0));
    const QImage painted = nearestPaint(indices, canvas);
    std::vector<int> rows;
    for (int y = 0; y < canvas.height(); ++y)
        rows.push_back(qRed(painted.pixel(0, y)) * 256 + qGreen(painted.pixel(0, y)));
    return rows;
}

// A 16-bit pixel written as it is, grey or colour.
void setDeep(QImage& picture, int x, int y, int red, int green, int blue)
{
    auto* line = reinterpret_cast<quint16*>(picture.scanLine(y));
    if (picture.format() == QImage::Format_Grayscale16) {
        line[x] = quint16(red);
        return;
    }
    line[4 * x] = quint16(red);
    line[4 * x + 1] = quint16(green);
    line[4 * x + 2] = quint16(blue);
    line[4 * x + 3] = 65535;
}

std::vector<std::vector<int>> greysOf(const QImage& canvas)
{
    std::vector<std::vector<int>> rows(canvas.height());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb pixel = canvas.pixel(x, y);
            EXPECT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
            rows[y].push_back(qRed(pixel));
        }
    return rows;
}

}  // namespace

TEST(Stretch, ThinBandsBetweenTheRowsANearestPaintTakesShowAtTheirAveragedDepth)
{
    const QSize canvas(475, 355);
    constexpr int kBackground = 200, kBand = 120;
    const int bandCanvasRows[] = {60, 140, 220, 300};
    // A scanner's 9000 x 6750 at half its size, and an exact 4 rows a canvas row.
    for (const QSize size : {QSize(4500, 3375), QSize(1900, 1420)}) {
        SCOPED_TRACE(size.width());
        const double rowsPerCanvasRow = double(size.height()) / canvas.height();
        QImage picture(size, QImage::Format_Grayscale8);
        picture.fill(kBackground);
        const std::vector<int> sampled = nearestRows(size, canvas);
        std::vector<int> thickness;
        for (int i = 0; i < 4; ++i) {
            // One or two rows wholly inside the canvas row, past the row a nearest paint takes.
            thickness.push_back(1 + i % 2);
            const int y = bandCanvasRows[i];
            int first = int(std::ceil(y * rowsPerCanvasRow));
            if (sampled[y] < first + thickness[i])
                first = sampled[y] + 1;
            ASSERT_LE(first + thickness[i], int((y + 1) * rowsPerCanvasRow));
            for (int row = first; row < first + thickness[i]; ++row)
                memset(picture.scanLine(row), kBand, size_t(size.width()));
        }

        const QImage nearest = nearestPaint(picture, canvas);
        const QImage averaged = toolkit::StretchPicture(picture, canvas);
        ASSERT_EQ(averaged.size(), canvas);
        for (int i = 0; i < 4; ++i) {
            const int y = bandCanvasRows[i];
            EXPECT_EQ(qGray(nearest.pixel(200, y)), kBackground) << "a band the nearest paint shows";
            const double expected = kBackground - (kBackground - kBand) * thickness[i] / rowsPerCanvasRow;
            for (const int x : {0, 237, 474}) {
                EXPECT_NEAR(qGray(averaged.pixel(x, y)), expected, 1.0) << "band " << i << " at x " << x;
                EXPECT_EQ(qGray(averaged.pixel(x, y - 1)), kBackground);
                EXPECT_EQ(qGray(averaged.pixel(x, y + 1)), kBackground);
            }
        }
    }
}

TEST(Stretch, ACanvasPixelIsTheAverageOfTheAreaItCoversAcrossAndDownAlike)
{
    // 5 pixels onto 2: each canvas pixel covers 2.5, the middle one half in each.
    const std::vector<int> line = {0, 100, 200, 50, 250};
    const std::vector<std::vector<int>> across = {line};
    std::vector<std::vector<int>> down;
    for (const int value : line)
        down.push_back({value});
    struct Case {
        const char* name;
        std::vector<std::vector<int>> picture;
        QSize canvas;
        std::vector<std::vector<int>> expected;
    };
    const Case cases[] = {
        {"across", across, {2, 1}, {{80, 160}}},
        {"down", down, {1, 2}, {{80}, {160}}},
        // Shrunk across, stretched down: each picture row twice, by nearest rows.
        {"across, stretched down", {line, {40, 40, 40, 40, 40}}, {2, 4}, {{80, 160}, {80, 160}, {40, 40}, {40, 40}}},
        // Rounded to the nearest level: (10 + 11 + 0.5 * 11) / 2.5 = 10.6.
        {"rounded", {{10, 11, 11, 11, 11}}, {2, 1}, {{11, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(greysOf(toolkit::StretchPicture(greyRows(c.picture), c.canvas)), c.expected);
    }
}

TEST(Stretch, ColourChannelsAreAveragedEachOnItsOwn)
{
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32}) {
        QImage picture(3, 1, format);
        picture.setPixel(0, 0, qRgb(30, 0, 255));
        picture.setPixel(1, 0, qRgb(60, 90, 0));
        picture.setPixel(2, 0, qRgb(90, 180, 3));
        EXPECT_EQ(toolkit::StretchPicture(picture, QSize(1, 1)).pixel(0, 0), qRgb(60, 90, 86)) << format;
    }
}

TEST(Stretch, AnAxisNotShrunkTakesTheRowsANearestPaintTakes)
{
    // Every row of its own colour, each the same across, so that averaging across changes
    // nothing and any other row taken shows.
    QImage picture(997, 101, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), picture.width(), qRgb(y, 255 - y, 2 * y));
    for (const QSize canvas : {QSize(120, 640), QSize(997, 333), QSize(500, 101)}) {
        SCOPED_TRACE(canvas.height());
        EXPECT_EQ(toolkit::StretchPicture(picture, canvas), nearestPaint(picture, canvas));
    }
}

TEST(Stretch, ADim16BitPictureIsShownFromItsOwnRange)
{
    // 10,000 pixels, most of them at 1000 and 2000, sixteen at 200 and sixteen at 3500, and
    // six outliers past each end that the 0.1 % and 99.9 % points leave out.
    struct Pixel {
        int x, value, shown;
    };
    const Pixel pixels[] = {{0, 50, 0}, {1, 200, 0}, {2, 1000, 62}, {3, 2000, 139}, {4, 3500, 255}, {5, 60000, 255}};
    for (const QImage::Format format : {QImage::Format_Grayscale16, QImage::Format_RGBX64, QImage::Format_RGBA64}) {
        SCOPED_TRACE(format);
        QImage picture(100, 100, format);
        const auto grey = [&picture](int x, int y, int value) { setDeep(picture, x, y, value, value, value); };
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                grey(x, y, y % 2 ? 1000 : 2000);
        for (int i = 0; i < 20; ++i) {
            grey(10 + i, 10, i < 5 ? 50 : 200);
            grey(10 + i, 20, i < 5 ? 60000 : 3500);
        }
        for (const Pixel& pixel : pixels)
            grey(pixel.x, 50, pixel.value);

        const toolkit::DisplayRange range = toolkit::DisplayRangeOf(picture);
        EXPECT_EQ(range.darkest, 200);
        EXPECT_EQ(range.brightest, 3500);
        const QImage shown = toolkit::StretchPicture(picture, QSize(100, 100));
        for (const Pixel& pixel : pixels)
            EXPECT_EQ(shown.pixel(pixel.x, 50), qRgb(pixel.shown, pixel.shown, pixel.shown)) << pixel.value;
        if (format != QImage::Format_Grayscale16) {
            // Colour: every channel by the same range.
            setDeep(picture, 7, 50, 1000, 2000, 3500);
            EXPECT_EQ(toolkit::StretchPicture(picture, QSize(100, 100)).pixel(7, 50), qRgb(62, 139, 255));
        }
        // Shrunk, averaged in 16 bits first: 1000 and 2000 a row each make 1500, shown 100.
        EXPECT_EQ(toolkit::StretchPicture(picture, QSize(50, 50)).pixel(40, 40), qRgb(100, 100, 100));
    }
}
