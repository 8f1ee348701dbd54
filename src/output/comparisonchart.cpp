// The replicate blots' bar chart.
#include "output/comparisonchart.h"

#include "toolkit/textfile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace comparisonchart {

// Draws the whole bar chart with one painter, and the other functions only prepare a surface for
// it. It scales the axis to the highest mean plus SD or single value, draws ticks, axes and the
// dashed line at 1, then gives each group a slot with bar, error bar, points and label. Later
// strokes cover earlier ones, so the order of drawing matters. image hands it a pixel image, and
// writeSvg an SVG generator whose bytes reach the file only once the drawing is complete.
void paint(QPainter& painter, const QRectF& area, const calibration::ReplicateTable& table, const QFont& font)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(font);
    const double line = metrics.height();
    const QRectF plot = area.adjusted(metrics.horizontalAdvance(QStringLiteral("0.00")) + 14, line * 1.5, -10, -line * 2);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.3), Qt::AlignCenter,
                     QStringLiteral("倍率（対照群の平均 = 1）、平均 ± SD"));
    // Starting at 1.2 keeps the control level of 1 inside the plot even when every figure is
    // lower, and keeps top from being zero where yOf divides by it.
    double top = 1.2;
    for (const calibration::ReplicateGroup& group : table.groups) {
        top = std::max(top, group.figures.mean + group.figures.sd.value_or(0));
        for (const double value : group.values)
            top = std::max(top, value);
    }
    // The axis to a round step above the highest figure.
    const double step = top <= 1.5 ? 0.25 : top <= 3 ? 0.5 : top <= 6 ? 1 : std::pow(10, std::floor(std::log10(top / 2)));
    // Five per cent of headroom, then up to a whole step: a highest figure of 1.2 has step 0.25,
    // 1.26 / 0.25 = 5.04 rounds up to 6, and the axis ends at 1.5. A highest figure of 30 has step
    // 10 and ends at 40.
    top = std::ceil(top * 1.05 / step) * step;
    // Painter coordinates grow downwards, so 0 lies on plot.bottom() and top on plot.top().
    const auto yOf = [&](double value) { return plot.bottom() - value / top * plot.height(); };
    const QLocale locale;
    for (double tick = 0; tick <= top + step / 2; tick += step) {
        const double y = yOf(tick);
        painter.setPen(QColor(220, 220, 220));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - line / 2, plot.left() - area.left() - 6, line),
                         Qt::AlignRight | Qt::AlignVCenter, locale.toString(tick, 'f', 2));
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // The control group's level.
    painter.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), yOf(1)), QPointF(plot.right(), yOf(1)));

    const int n = static_cast<int>(table.groups.size());
    const double slot = n > 0 ? plot.width() / n : plot.width();
    for (int g = 0; g < n; ++g) {
        const calibration::ReplicateGroup& group = table.groups[std::size_t(g)];
        // Three groups in a plot 300 wide have slots of 100, middles at 50, 150 and 250 from its
        // left edge and bars 60 wide.
        const double middle = plot.left() + slot * (g + 0.5), half = slot * 0.3;
        // A group with n = 0 keeps its slot and its label but gets no bar or points.
        if (group.figures.n > 0) {
            const QRectF bar(QPointF(middle - half, yOf(group.figures.mean)), QPointF(middle + half, plot.bottom()));
            painter.setPen(QPen(QColor(0, 0, 160), 1));
            painter.setBrush(group.figures.doubtful ? QBrush(QColor(120, 150, 230), Qt::BDiagPattern)
                                                    : QBrush(QColor(120, 150, 230)));
            painter.drawRect(bar);
            if (group.figures.sd) {
                // The lower end stops at the axis: mean 0.3 with SD 0.5 runs from 0 to 0.8, not
                // from -0.2.
                const double high = yOf(group.figures.mean + *group.figures.sd),
                             low = yOf(std::max(0.0, group.figures.mean - *group.figures.sd));
                painter.setPen(QPen(Qt::black, 1.5));
                painter.drawLine(QPointF(middle, high), QPointF(middle, low));
                painter.drawLine(QPointF(middle - half / 3, high), QPointF(middle + half / 3, high));
                painter.drawLine(QPointF(middle - half / 3, low), QPointF(middle + half / 3, low));
            }
            // Each replicate's value, spread across the bar so that equal values stay apart.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            const int count = static_cast<int>(group.values.size());
            for (int k = 0; k < count; ++k) {
                // The points span the middle half of the bar: with half = 30, three values stand
                // at -15, 0 and +15 from the middle. A single value goes to the middle, as count -
                // 1 would divide by zero.
                const double x = middle + (count > 1 ? (k / double(count - 1) - 0.5) * half : 0);
                painter.drawEllipse(QPointF(x, yOf(group.values[std::size_t(k)])), 3, 3);
            }
        }
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawText(QRectF(middle - slot / 2, plot.bottom() + 2, slot, line * 1.8), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("%1\nn = %2").arg(group.figures.group).arg(group.figures.n));
    }
    painter.restore();
}

QImage image(const calibration::ReplicateTable& table, const QSize& size, double scale, const QFont& font)
{
    QImage picture(size * scale, QImage::Format_RGB32);
    // Set before the painter is opened, so that paint works in the units of size: 420 x 300 at
    // scale 2 is drawn in those units onto 840 x 600 pixels.
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), table, font);
    return picture;
}

bool writeSvg(const calibration::ReplicateTable& table, const QSize& size, const QFont& font, const QString& path,
              QString* error)
{
    QByteArray bytes;
    {
        // The inner block matters: leaving it destroys the painter first, which makes the
        // generator finish the SVG document, and only then is bytes complete for writing.
        QBuffer buffer(&bytes);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(QStringLiteral("比較"));
        generator.setResolution(96);
        QPainter painter(&generator);
        paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), table, font);
    }
    return textfile::writeFileAtomically(path, bytes, error);
}

}  // namespace comparisonchart
