// Bringing a picture of any size and depth onto the canvas.
#include "toolkit/stretch.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace toolkit {
namespace {

// The picture pixels one canvas pixel is made of along an axis: first, first + 1, ...,
// each with its weight.
struct Span {
    int first = 0;
    std::vector<std::uint32_t> weights;
};

// One axis of the stretch. A shrunk axis of `picture` pixels onto `canvas` ones measures
// positions in 1/canvas of a picture pixel: canvas pixel i covers [i * picture, (i + 1) *
// picture), picture pixel j covers [j * canvas, (j + 1) * canvas), and the weight of j in i
// is their overlap, so that integers carry the fractions exactly and the weights of every
// canvas pixel add up to `picture`. An axis that is not shrunk keeps its picture pixels.
struct Axis {
    std::vector<Span> spans;
    std::uint64_t total = 1;  // the weights of one span, added up
};

Axis axisOnto(int picture, int canvas)
{
    Axis axis;
    if (picture <= canvas) {
        axis.spans.resize(picture);
        for (int j = 0; j < picture; ++j)
            axis.spans[j] = Span{j, {1}};
        return axis;
    }
    axis.total = std::uint64_t(picture);
    axis.spans.resize(canvas);
    for (int i = 0; i < canvas; ++i) {
        const std::int64_t start = std::int64_t(i) * picture, end = start + picture;
        Span& span = axis.spans[i];
        span.first = int(start / canvas);
        for (std::int64_t j = span.first; j * canvas < end; ++j)
            span.weights.push_back(
                std::uint32_t(std::min((j + 1) * canvas, end) - std::max(j * canvas, start)));
    }
    return axis;
}

// The picture's samples averaged over each canvas pixel's area, `channels` a pixel, row by
// row: down first, the picture rows of a canvas row added up into one row of sums (the loop
// the compiler vectorises, over every sample of the picture), then across that row.
template <typename Sample, typename Sum>
std::vector<std::uint16_t> averaged(const QImage& picture, int channels, const Axis& across, const Axis& down)
{
    const int rowSamples = picture.width() * channels;
    const int width = int(across.spans.size());
    std::vector<Sum> rowSums(rowSamples);
    std::vector<std::uint16_t> result(std::size_t(width) * down.spans.size() * channels);
    const std::uint64_t total = across.total * down.total;
    std::uint16_t* out = result.data();
    for (const Span& rows : down.spans) {
        std::fill(rowSums.begin(), rowSums.end(), Sum(0));
        for (std::size_t k = 0; k < rows.weights.size(); ++k) {
            const auto* line = reinterpret_cast<const Sample*>(picture.constScanLine(rows.first + int(k)));
            const Sum weight = rows.weights[k];
            Sum* sums = rowSums.data();
            for (int s = 0; s < rowSamples; ++s)
                sums[s] += weight * line[s];
        }
        for (const Span& columns : across.spans) {
            std::array<std::uint64_t, 4> sums{};
            const Sum* from = rowSums.data() + std::size_t(columns.first) * channels;
            for (const std::uint32_t weight : columns.weights) {
                for (int c = 0; c < channels; ++c)
                    sums[c] += std::uint64_t(weight) * from[c];
                from += channels;
            }
            for (int c = 0; c < channels; ++c)
                *out++ = std::uint16_t((sums[c] + total / 2) / total);
        }
    }
    return result;
}

template <typename Sample>
std::vector<std::uint16_t> averaged(const QImage& picture, int channels, const Axis& across, const Axis& down)
{
    // 32-bit sums of a column of samples when they cannot overflow: twice as many a vector.
    constexpr std::uint64_t largest = std::uint64_t(Sample(~Sample(0)));
    if (largest * down.total <= 0xFFFFFFFFu)
        return averaged<Sample, std::uint32_t>(picture, channels, across, down);
    return averaged<Sample, std::uint64_t>(picture, channels, across, down);
}

// The picture in a format the stretch reads directly: its own when it is one of them, else
// 32-bit RGB (8 bits a channel) or 64-bit RGB (more).
QImage readable(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
    case QImage::Format_RGB32:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
        return picture;
    default:
        return picture.convertToFormat(picture.depth() > 32 ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    }
}

bool isDeep(QImage::Format format)
{
    return format == QImage::Format_Grayscale16 || format == QImage::Format_RGBX64;
}

// 16-bit values onto 0..255 by the display range.
std::vector<std::uint8_t> levelTable(const DisplayRange& range)
{
    std::vector<std::uint8_t> table(65536);
    const std::int64_t span = range.brightest - range.darkest;
    for (int value = 0; value < 65536; ++value) {
        if (span <= 0) {
            table[value] = std::uint8_t(value >> 8);
            continue;
        }
        const std::int64_t within = std::clamp<std::int64_t>(value - range.darkest, 0, span);
        table[value] = std::uint8_t((within * 255 + span / 2) / span);
    }
    return table;
}

// Averaged samples of a picture in a readable format as 32-bit RGB.
QImage toRgb32(const std::vector<std::uint16_t>& samples, QImage::Format format, QSize size,
               const std::vector<std::uint8_t>& levels)
{
    QImage image(size, QImage::Format_RGB32);
    const std::uint16_t* in = samples.data();
    for (int y = 0; y < size.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            switch (format) {
            case QImage::Format_Grayscale8:
                line[x] = qRgb(in[0], in[0], in[0]);
                in += 1;
                break;
            case QImage::Format_RGB888:
                line[x] = qRgb(in[0], in[1], in[2]);
                in += 3;
                break;
            case QImage::Format_Grayscale16:
                line[x] = qRgb(levels[in[0]], levels[in[0]], levels[in[0]]);
                in += 1;
                break;
            case QImage::Format_RGBX64:
                line[x] = qRgb(levels[in[0]], levels[in[1]], levels[in[2]]);
                in += 4;
                break;
            default:  // 32-bit RGB, in memory blue, green, red, unused
                line[x] = qRgb(in[2], in[1], in[0]);
                in += 4;
                break;
            }
        }
    }
    return image;
}

int channelsOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return 1;
    case QImage::Format_RGB888:
        return 3;
    default:
        return 4;
    }
}

// The nearest-pixel stretch, as the canvas has always painted a picture no larger than it.
QImage nearest(const QImage& picture, QSize size)
{
    QImage stretched(size, QImage::Format_RGB32);
    QPainter painter(&stretched);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, size.width(), size.height()), picture.convertToFormat(QImage::Format_RGB32));
    painter.end();
    return stretched;
}

}  // namespace

DisplayRange DisplayRangeOf(const QImage& deepPicture)
{
    const QImage picture = readable(deepPicture);
    if (picture.isNull() || !isDeep(picture.format()))
        return {};
    std::vector<std::uint64_t> histogram(65536);
    const bool grey = picture.format() == QImage::Format_Grayscale16;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint16_t*>(picture.constScanLine(y));
        if (grey) {
            for (int x = 0; x < picture.width(); ++x)
                ++histogram[line[x]];
        } else {
            for (int x = 0; x < picture.width(); ++x) {
                const std::uint16_t* p = line + 4 * x;
                ++histogram[(p[0] * 11 + p[1] * 16 + p[2] * 5) / 32];
            }
        }
    }
    // The smallest values with at least 0.1 % and 99.9 % of the pixels at or below them.
    const std::uint64_t count = std::uint64_t(picture.width()) * std::uint64_t(picture.height());
    const std::uint64_t low = std::max<std::uint64_t>(1, (count + 999) / 1000);
    const std::uint64_t high = (count * 999 + 999) / 1000;
    DisplayRange range;
    std::uint64_t below = 0;
    bool lowFound = false;
    for (int value = 0; value < 65536; ++value) {
        below += histogram[value];
        if (!lowFound && below >= low) {
            range.darkest = value;
            lowFound = true;
        }
        if (below >= high) {
            range.brightest = value;
            break;
        }
    }
    return range;
}

QImage StretchPicture(const QImage& picture, QSize size)
{
    const QImage source = readable(picture);
    const bool deep = isDeep(source.format());
    const bool shrinks = source.width() > size.width() || source.height() > size.height();
    if (!deep && !shrinks)
        return nearest(source, size);

    const std::vector<std::uint8_t> levels = deep ? levelTable(DisplayRangeOf(source)) : std::vector<std::uint8_t>();
    const Axis across = axisOnto(source.width(), size.width());
    const Axis down = axisOnto(source.height(), size.height());
    const int channels = channelsOf(source.format());
    const std::vector<std::uint16_t> samples = deep ? averaged<std::uint16_t>(source, channels, across, down)
                                                    : averaged<std::uint8_t>(source, channels, across, down);
    const QSize shrunk(int(across.spans.size()), int(down.spans.size()));
    const QImage image = toRgb32(samples, source.format(), shrunk, levels);
    return shrunk == size ? image : nearest(image, size);
}

}  // namespace toolkit
