// Copies of the real gels made the ways users' photographs differ from them.
#include "analysis/gelvariants.h"

#include "calibration/pcrgel.h"
#include "calibration/realgel.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace gelvariants {

KnownGel firstGel()
{
    KnownGel gel;
    gel.name = "first gel";
    gel.picture = QImage(QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif"));
    gel.y0 = 150;
    gel.y1 = 620;
    for (std::size_t lane = 0; lane < realgel::kLanes.size(); ++lane) {
        KnownLane known{double(realgel::kLanes[lane][0]), double(realgel::kLanes[lane][1]), true, {}, {}};
        known.bands.assign(realgel::kCentres[lane].begin(), realgel::kCentres[lane].end());
        known.precise.assign(known.bands.size(), true);
        gel.lanes.push_back(known);
    }
    gel.bandTolerance = 1;
    return gel;
}

KnownGel pcrGel()
{
    KnownGel gel;
    gel.name = "PCR gel";
    gel.picture = QImage(QString::fromUtf8(MOBIRUN_TEST_DATA) + QString::fromUtf8(pcrgel::kFile));
    gel.y0 = pcrgel::kStartRow;
    gel.y1 = pcrgel::kEndRow;
    // Looked at on the picture: every lane holds bands but lane 17, which shows its well only.
    for (std::size_t lane = 0; lane < pcrgel::kLanes.size(); ++lane) {
        KnownLane known{double(pcrgel::kLanes[lane][0]), double(pcrgel::kLanes[lane][1]), lane != 16, {}, {}};
        for (std::size_t ladder = 0; ladder < 2; ++ladder) {
            if (std::size_t(pcrgel::kLadderLanes[ladder]) == lane) {
                known.bands.assign(pcrgel::kCentres[ladder].begin(), pcrgel::kCentres[ladder].end());
                known.precise.assign(pcrgel::kPrecise.begin(), pcrgel::kPrecise.end());
            }
        }
        gel.lanes.push_back(known);
    }
    // A 480-row JPEG-born picture: its bands are known to a row or two.
    gel.bandTolerance = 2;
    gel.wells = {{44.5, pcrgel::kWellRowLane1}, {324.5, pcrgel::kWellRowLane10}, {540, pcrgel::kWellRowAt540}};
    gel.bottomEdge = pcrgel::kBottomEdge;
    return gel;
}

QPointF Variant::place(double x, double y) const
{
    const QPointF mapped = map.map(QPointF(x + 0.5, y + 0.5));
    return {mapped.x() - 0.5, mapped.y() - 0.5};
}

namespace {

bool isGrey(const QImage& picture) { return picture.isGrayscale(); }

QImage inFormatOf(const QImage& painted, const QImage& original)
{
    return isGrey(original) ? painted.convertToFormat(QImage::Format_Grayscale8)
                            : painted.convertToFormat(QImage::Format_RGB888);
}

int medianGrey(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<int> counts(256, 0);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            ++counts[grey.constScanLine(y)[x]];
    long seen = 0;
    for (int level = 0; level < 256; ++level) {
        seen += counts[std::size_t(level)];
        if (2 * seen >= long(grey.width()) * grey.height())
            return level;
    }
    return 255;
}

}  // namespace

Variant original(const QImage& picture) { return {"as it is", picture, QTransform(), 1}; }

Variant onDarkTable(const QImage& picture)
{
    const int margin = picture.width() / 8;
    QImage slab = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < slab.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(slab.scanLine(y));
        for (int x = 0; x < slab.width(); ++x) {
            const auto up = [](int value) { return std::min(255, value + 40); };
            line[x] = qRgb(up(qRed(line[x])), up(qGreen(line[x])), up(qBlue(line[x])));
        }
    }
    QImage table(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_RGB32);
    table.fill(QColor(5, 5, 5));
    QPainter(&table).drawImage(margin, margin, slab);
    return {"on a dark table", inFormatOf(table, picture), QTransform::fromTranslate(margin, margin), 1};
}

Variant turned(const QImage& picture, double degrees)
{
    const int fill = medianGrey(picture);
    QImage painted(picture.size(), QImage::Format_RGB32);
    painted.fill(QColor(fill, fill, fill));
    QTransform map;
    map.translate(picture.width() / 2.0, picture.height() / 2.0);
    map.rotate(degrees);
    map.translate(-picture.width() / 2.0, -picture.height() / 2.0);
    {
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(map);
        painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
    }
    return {"turned " + std::to_string(int(std::lround(degrees))) + " degrees", inFormatOf(painted, picture), map, 1};
}

Variant inverted(const QImage& picture)
{
    QImage copy = picture;
    copy.invertPixels();
    return {"inverted", copy, QTransform(), 1};
}

Variant reducedJpeg(const QImage& picture, int width)
{
    const double scale = double(width) / picture.width();
    const QImage small = picture.scaledToWidth(width, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPG", 75);
    QImage loaded;
    loaded.loadFromData(bytes, "JPG");
    return {"reduced to " + std::to_string(width) + " wide, JPEG 75", loaded, QTransform::fromScale(scale, scale),
            scale};
}

Variant deep(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QImage copy(grey.size(), QImage::Format_Grayscale16);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<quint16*>(copy.scanLine(y));
        for (int x = 0; x < grey.width(); ++x)
            line[x] = quint16(std::lround(200 + grey.constScanLine(y)[x] * 3300.0 / 255));
    }
    return {"16-bit, 200 to 3500", copy, QTransform(), 1};
}

std::pair<double, double> rowSpan(const Variant& variant, double y, double x0, double x1)
{
    const double a = variant.place(x0, y).y(), b = variant.place(x1, y).y();
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace gelvariants
