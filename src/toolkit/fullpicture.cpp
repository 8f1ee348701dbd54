// The picture of a measurement at full resolution and the canvas-to-picture mapping.
#include "toolkit/fullpicture.h"

#include <algorithm>

namespace toolkit {

// The picture's width divided by the canvas's. An empty canvas gives 1, so the mapping never
// divides by a canvas width of zero.
double PixelMapping::pictureXPerCanvas() const
{
    return canvas.width() > 0 ? double(picture.width()) / canvas.width() : 1.0;
}

double PixelMapping::pictureYPerCanvas() const
{
    return canvas.height() > 0 ? double(picture.height()) / canvas.height() : 1.0;
}

// The half pixel added and taken off again maps centre to centre instead of corner to corner. With
// a picture 1000 wide on a canvas of 250 the ratio is 4: canvas pixel 0 gives 0.5 * 4 - 0.5 = 1.5,
// the middle of picture pixels 0 to 3, and toCanvasX(1.5) gives 0 again.
double PixelMapping::toPictureX(double canvasX) const { return (canvasX + 0.5) * pictureXPerCanvas() - 0.5; }
double PixelMapping::toPictureY(double canvasY) const { return (canvasY + 0.5) * pictureYPerCanvas() - 0.5; }
double PixelMapping::toCanvasX(double pictureX) const { return (pictureX + 0.5) / pictureXPerCanvas() - 0.5; }
double PixelMapping::toCanvasY(double pictureY) const { return (pictureY + 0.5) / pictureYPerCanvas() - 0.5; }

namespace {

// Chooses among the four formats that the pixel readers below handle directly. The depth follows
// the source format, and grey or colour follows the pixels themselves, so a colour file holding
// only grey is kept as grey.
QImage::Format ownFormat(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return picture.format();
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return QImage::Format_Grayscale8;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return picture.allGray() ? QImage::Format_Grayscale16 : QImage::Format_RGBX64;
    default:
        return picture.allGray() ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    }
}

}  // namespace

FullPicture::FullPicture(QImage picture)
{
    if (picture.isNull())
        return;
    const QImage::Format format = ownFormat(picture);
    if (picture.format() != format)
        picture.convertTo(format);
    image_ = std::move(picture);
    // An 8-bit picture keeps the default levels 0 and 65535; displayPixel() reads its bytes
    // without them.
    if (!isDeep())
        return;
    // The histogram of the luminance, its 0.1 % and 99.9 % points.
    std::vector<quint32> histogram(65536, 0);
    std::vector<double> row(width());
    for (int y = 0; y < height(); ++y) {
        std::fill(row.begin(), row.end(), 0.0);
        addLuminanceRow(y, 0, width(), row.data());
        for (const double v : row)
            ++histogram[std::clamp(static_cast<int>(v + 0.5), 0, 65535)];
    }
    // Widened before the multiplication, so that the pixel count of a large picture does not
    // overflow an int.
    const quint64 total = quint64(width()) * height();
    // The lowest level at which more than the given fraction of the pixels has been counted. For
    // 1000 x 1000 pixels and 0.001, wanted is 1000, so the level of the 1001st darkest pixel is
    // returned.
    const auto point = [&](double fraction) {
        const quint64 wanted = static_cast<quint64>(fraction * total);
        quint64 seen = 0;
        for (int level = 0; level < 65536; ++level) {
            seen += histogram[level];
            if (seen > wanted)
                return static_cast<quint16>(level);
        }
        return static_cast<quint16>(65535);
    };
    displayBlack_ = point(0.001);
    // The white point is raised above the black one where both fall on one level: a picture wholly
    // at 1000 gets 1000 and 1001.
    displayWhite_ = std::max<quint16>(point(0.999), displayBlack_ + 1);
}

// Stretches the range between the black and white points over 0 to 255, rounding to nearest. With
// black 1000 and white 5000, 3000 becomes 127.5 + 0.5, so 128. The two early returns keep the
// divisor above zero and the result within 8 bits.
quint8 FullPicture::toDisplay(quint16 value) const
{
    if (value <= displayBlack_)
        return 0;
    if (value >= displayWhite_)
        return 255;
    return static_cast<quint8>((value - displayBlack_) * 255.0 / (displayWhite_ - displayBlack_) + 0.5);
}

// The position is not checked here: x and y must lie inside the picture. In deep colour pictures
// the three channels share the same two points.
QRgb FullPicture::displayPixel(int x, int y) const
{
    const uchar* line = image_.constScanLine(y);
    switch (image_.format()) {
    case QImage::Format_Grayscale8:
        return qRgb(line[x], line[x], line[x]);
    case QImage::Format_RGB888: {
        const uchar* p = line + 3 * x;
        return qRgb(p[0], p[1], p[2]);
    }
    case QImage::Format_Grayscale16: {
        const quint8 v = toDisplay(reinterpret_cast<const quint16*>(line)[x]);
        return qRgb(v, v, v);
    }
    case QImage::Format_RGBX64: {
        const quint16* p = reinterpret_cast<const quint16*>(line) + 4 * x;
        return qRgb(toDisplay(p[0]), toDisplay(p[1]), toDisplay(p[2]));
    }
    default:
        return image_.pixel(x, y);
    }
}

bool FullPicture::isDeep() const
{
    return image_.format() == QImage::Format_Grayscale16 || image_.format() == QImage::Format_RGBX64;
}

// Adds to what sums holds, so callers clear it first. After clipping, sums[0] stands for the first
// column inside the picture: x0 = -3 puts column 0 there.
void FullPicture::addLuminanceRow(int y, int x0, int x1, double* sums) const
{
    if (y < 0 || y >= height())
        return;
    x0 = std::max(x0, 0);
    const int from = x0;
    x1 = std::min(x1, width());
    const uchar* line = image_.constScanLine(y);
    switch (image_.format()) {
    case QImage::Format_Grayscale8:
        for (int x = from; x < x1; ++x)
            sums[x - from] += line[x] * 257.0;
        break;
    case QImage::Format_Grayscale16: {
        const auto* row = reinterpret_cast<const quint16*>(line);
        for (int x = from; x < x1; ++x)
            sums[x - from] += row[x];
        break;
    }
    case QImage::Format_RGB888:
        for (int x = from; x < x1; ++x) {
            const uchar* p = line + 3 * x;
            // The weights add up to 32, so white gives 255 * 257 = 65535, the top of the 16-bit
            // scale.
            sums[x - from] += (p[0] * 11 + p[1] * 16 + p[2] * 5) / 32.0 * 257.0;
        }
        break;
    case QImage::Format_RGBX64: {
        const auto* row = reinterpret_cast<const quint16*>(line);
        for (int x = from; x < x1; ++x) {
            const quint16* p = row + 4 * x;
            sums[x - from] += (p[0] * 11.0 + p[1] * 16.0 + p[2] * 5.0) / 32.0;
        }
        break;
    }
    default:
        for (int x = from; x < x1; ++x)
            sums[x - from] += qGray(image_.pixel(x, y)) * 257.0;
        break;
    }
}

// The result has y1 - y0 entries, entry 0 standing for y0 even when that row is outside the
// picture. For rows -2 to 2, the first two entries stay 0 and picture row 0 goes into entry 2.
std::vector<double> FullPicture::rowMeans(int x0, int x1, int y0, int y1) const
{
    std::vector<double> means(std::max(0, y1 - y0), 0.0);
    const int from = std::max(x0, 0), to = std::min(x1, width());
    // Without a column left after clipping, the zeros are returned before the division by the
    // column count.
    if (to <= from)
        return means;
    std::vector<double> row(to - from);
    for (int y = std::max(y0, 0); y < std::min(y1, height()); ++y) {
        std::fill(row.begin(), row.end(), 0.0);
        addLuminanceRow(y, from, to, row.data());
        double sum = 0;
        for (const double v : row)
            sum += v;
        means[y - y0] = sum / (to - from);
    }
    return means;
}

}  // namespace toolkit
