// Copies of the real gels made the ways users' photographs differ from them.
#include "analysis/gelvariants.h"

#include "calibration/pcrgel.h"
#include "calibration/realgel.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

namespace {

QJsonObject blotNotes(const char* file)
{
    QFile notes(QString::fromUtf8(MOBIRUN_TEST_DATA "/gels/") + QString::fromUtf8(file));
    notes.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(notes.readAll()).object();
}

// A ladder lane of a blot as measured: its bands that rise 5 grey levels or more above the
// membrane (the fainter ones may show or not; none is counted against the program).
KnownLane ladderOf(const QJsonObject& ladder)
{
    KnownLane lane{ladder["x0"].toDouble(), ladder["x1"].toDouble(), true, {}, {}, false};
    for (const QJsonValue band : ladder["bands"].toArray()) {
        if (band["peak_above_local_base"].toDouble() < 5)
            continue;
        lane.bands.push_back(band["y_centre"].toDouble());
        lane.precise.push_back(true);
    }
    return lane;
}

// A membrane's sample lanes with the measured bands named (the others in them not measured).
std::vector<KnownLane> sampleLanesOf(const QJsonArray& lanes, const std::vector<QString>& names)
{
    std::vector<KnownLane> known;
    for (const QJsonValue lane : lanes) {
        KnownLane sample{lane["x0"].toDouble(), lane["x1"].toDouble(), true, {}, {}, false};
        for (const QString& name : names) {
            const QJsonValue band = name.isEmpty() ? lane["band"] : lane["bands"][name];
            if (band.isObject() && band["present"].toBool(true)) {
                sample.bands.push_back(band["y_centre"].toDouble());
                sample.precise.push_back(true);
            }
        }
        std::sort(sample.bands.begin(), sample.bands.end());
        known.push_back(sample);
    }
    return known;
}

KnownGel membrane(std::string name, const char* picture, double y0, double y1)
{
    KnownGel gel;
    gel.name = std::move(name);
    gel.picture = QImage(QString::fromUtf8(MOBIRUN_TEST_DATA "/gels/") + QString::fromUtf8(picture));
    gel.y0 = y0;
    gel.y1 = y1;
    gel.bandTolerance = 1;
    gel.darkBands = true;
    return gel;
}

}  // namespace

KnownGel bipBlot()
{
    const QJsonObject notes = blotNotes("western-bip-actin.json");
    // The range drawn from the membrane's top to its bottom, inside its frame.
    KnownGel gel = membrane("BiP blot", "western-bip-actin.tif", 120, 830);
    gel.lanes.push_back(ladderOf(notes["ladders"]["top_left"].toObject()));
    for (const KnownLane& lane : sampleLanesOf(notes["membrane_top_BiP"]["lanes"].toArray(), {QString()}))
        gel.lanes.push_back(lane);
    gel.lanes.push_back(ladderOf(notes["ladders"]["top_right"].toObject()));
    return gel;
}

KnownGel actinBlot()
{
    const QJsonObject notes = blotNotes("western-bip-actin.json");
    KnownGel gel = membrane("actin blot", "western-bip-actin.tif", 890, 1485);
    gel.lanes.push_back(ladderOf(notes["ladders"]["bottom_left"].toObject()));
    for (const KnownLane& lane : sampleLanesOf(notes["membrane_bottom_beta_actin"]["lanes"].toArray(), {QString()}))
        gel.lanes.push_back(lane);
    gel.lanes.push_back(ladderOf(notes["ladders"]["bottom_right"].toObject()));
    return gel;
}

KnownGel replicateBlot()
{
    const QJsonObject panel = blotNotes("western-replicates.json")["replicates"].toObject()["rep1"].toObject()["gH2AX_panel"].toObject();
    KnownGel gel = membrane("replicate blot", "western-replicates.tif", 770, 1385);
    gel.lanes = sampleLanesOf(panel["lanes"].toArray(), {QStringLiteral("gH2AX_Ub"), QStringLiteral("gH2AX")});
    gel.left = panel["panel_box_x0y0x1y1"][0].toDouble();
    gel.right = panel["panel_box_x0y0x1y1"][2].toDouble();
    return gel;
}

KnownGel replicateLoadingControl()
{
    const QJsonObject panel = blotNotes("western-replicates.json")["replicates"].toObject()["rep1"].toObject()["H4_panel"].toObject();
    KnownGel gel = membrane("replicate H4", "western-replicates.tif", 1490, 2235);
    gel.lanes = sampleLanesOf(panel["lanes"].toArray(), {QStringLiteral("H4")});
    gel.left = panel["panel_box_x0y0x1y1"][0].toDouble();
    gel.right = panel["panel_box_x0y0x1y1"][2].toDouble();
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

Variant deepInverted(const QImage& picture)
{
    Variant copy = deep(inverted(picture).picture);
    copy.name = "inverted, 16-bit";
    return copy;
}

Variant coloured(const QImage& picture, Colouring colouring)
{
    struct Ends {
        QColor dark, light;
        const char* name;
    };
    const Ends ends = colouring == Colouring::OrangeOnViolet ? Ends{QColor(70, 30, 110), QColor(255, 165, 40), "orange on violet"}
                      : colouring == Colouring::GreenOnBlack ? Ends{QColor(0, 8, 0), QColor(80, 255, 90), "green on black"}
                                                             : Ends{QColor(20, 50, 190), QColor(248, 250, 255), "blue on white"};
    const QImage source = picture.convertToFormat(QImage::Format_RGB888);
    QImage copy(source.size(), QImage::Format_RGB888);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* out = copy.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const int r = in[3 * x], g = in[3 * x + 1], b = in[3 * x + 2];
            const double grey = qGray(r, g, b), share = grey / 255;
            const int own[3] = {r, g, b};
            const int dark[3] = {ends.dark.red(), ends.dark.green(), ends.dark.blue()};
            const int light[3] = {ends.light.red(), ends.light.green(), ends.light.blue()};
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = uchar(std::clamp(std::lround(dark[c] + (light[c] - dark[c]) * share + own[c] - grey), 0L, 255L));
        }
    }
    return {ends.name, copy, QTransform(), 1};
}

KnownGel withLanesLoaded(const KnownGel& gel, const std::vector<int>& keep)
{
    KnownGel loaded = gel;
    loaded.name = gel.name + ", " + std::to_string(keep.size()) + " lanes loaded";
    QImage picture = gel.picture.convertToFormat(gel.picture.isGrayscale() ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    const int depth = picture.format() == QImage::Format_Grayscale8 ? 1 : 3;
    for (std::size_t lane = 0; lane < gel.lanes.size(); ++lane) {
        if (std::find(keep.begin(), keep.end(), int(lane)) != keep.end())
            continue;
        KnownLane& known = loaded.lanes[lane];
        known.holdsBands = false;
        known.bands.clear();
        known.precise.clear();
        // From two columns before the lane's edge to two past it: on each row, the gel's ground
        // there (the lowest fifth of the ten columns either side), with a grain of a level.
        const int x0 = int(known.x0) - 2, x1 = int(known.x1) + 2;
        for (int y = 0; y < picture.height(); ++y) {
            uchar* line = picture.scanLine(y);
            for (int c = 0; c < depth; ++c) {
                std::vector<int> around;
                for (int x = std::max(0, x0 - 10); x <= std::min(picture.width() - 1, x1 + 10); ++x)
                    if (x < x0 || x > x1)
                        around.push_back(line[depth * x + c]);
                std::nth_element(around.begin(), around.begin() + std::ptrdiff_t(around.size() / 5), around.end());
                const int ground = around[around.size() / 5];
                for (int x = std::max(0, x0); x <= std::min(picture.width() - 1, x1); ++x)
                    line[depth * x + c] = uchar(std::clamp(ground + int((x * 7 + y * 13) % 3) - 1, 0, 255));
            }
        }
    }
    loaded.picture = picture;
    return loaded;
}

std::pair<double, double> rowSpan(const Variant& variant, double y, double x0, double x1)
{
    const double a = variant.place(x0, y).y(), b = variant.place(x1, y).y();
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace gelvariants
