// The cost of the band volumes as the picture grows: the first real gel scaled 1 to 4 times, its
// lanes found and every band of each detected, then the volumes of every lane's bands timed with
// the Gaussians and with the borders, as the quantity window takes them for its table.
// Then the quantity window's table as an edit recomputes it (every band's volume, share and
// amount): on a 24-MP gel drawn with 200 bands, on the first gel at 4x and scaled to 120 MP,
// each as a whole table and after deleting one band.
// Usage: mobirun-volume-benchmark path/to/ladder-1kb-plus-4-lanes.tif
#include "analysis/bandvolume.h"
#include "analysis/gelpicture.h"
#include "analysis/lanes.h"
#include "analysis/profile.h"
#include "analysis/gellanes.h"
#include "calibration/quantities.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstdio>

namespace {

// A 6000 x 4000 16-bit gel on a ground of 3000: 20 lanes 200 columns wide, 10 bands each.
QImage drawnGel(std::vector<QPointF>& bands)
{
    QImage image(6000, 4000, QImage::Format_Grayscale16);
    std::vector<double> rowValue(4000);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = 3000;
    }
    for (int lane = 0; lane < 20; ++lane) {
        const int x0 = 100 + lane * 290;
        std::fill(rowValue.begin(), rowValue.end(), 0.0);
        for (int b = 0; b < 10; ++b) {
            const double centre = 500 + 320 * b + 7 * lane, height = 1000 + 400 * ((b * 7 + lane) % 10);
            bands.emplace_back(x0 + 100, centre);
            for (int y = int(centre) - 60; y <= int(centre) + 60; ++y)
                rowValue[std::size_t(y)] += height * std::exp(-0.5 * std::pow((y - centre) / 12, 2));
        }
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<quint16*>(image.scanLine(y));
            for (int x = x0; x < x0 + 200; ++x)
                row[x] = quint16(3000 + std::lround(rowValue[std::size_t(y)]));
        }
    }
    return image;
}

// The quantity table of the picture's bands as samples, painted at its own size, timed whole and
// after one band deleted (the window keeps the lanes the edit did not change): seconds.
std::pair<double, double> quantityTable(const QImage& image, const std::vector<QPointF>& bands, int top, int bottom)
{
    const analysis::GelPicture picture(image);
    const QSize size = image.size();
    MeasurementState state;
    for (const QPointF& band : bands) {
        state.List1.AddItem(QString());
        state.List2.AddItem(numbertext::doubleText(band.x()));
        state.List3.AddItem(numbertext::doubleText(band.y()));
    }
    const QString x1 = QString::number(size.width() - 1), y0 = QString::number(top), y1 = QString::number(bottom);
    state.List8.setItems({"0", y0, x1, y0, "0", y0});
    state.List9.setItems({"0", y1, x1, y1, "0", y1});
    const gellanes::Lanes lanes = gellanes::find(picture, size, state.List8.items(), state.List9.items());
    // The window's cache of volumes, as it keeps them between edits.
    calibration::VolumeCache cache;
    const auto once = [&] {
        QElapsedTimer timer;
        timer.start();
        const calibration::QuantityTable table = calibration::computeQuantities(
            {.state = state, .lanes = lanes, .picture = &picture, .paintedSize = size, .ladder = std::nullopt, .cache = &cache});
        (void)table;
        return double(timer.nsecsElapsed()) * 1e-9;
    };
    const double whole = once();
    state.List1.RemoveItem(0);
    state.List2.RemoveItem(0);
    state.List3.RemoveItem(0);
    return {whole, once()};
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s gel-picture\n", argv[0]);
        return 2;
    }
    const QImage original(QString::fromLocal8Bit(argv[1]));
    if (original.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // The first gel's range lines, scaled with it.
    constexpr int kTop = 150, kBottom = 620;
    std::printf("scale | rows | bands | Gaussians s/table | borders s/table\n");
    for (int factor = 1; factor <= 4; ++factor) {
        const QImage scaled = original.scaled(original.size() * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const analysis::GelPicture picture(scaled);
        const int y0 = kTop * factor, y1 = kBottom * factor;
        const analysis::GelLanes lanes = analysis::findGelLanes(picture, y0, y1);
        std::vector<std::vector<double>> centres;
        int bands = 0;
        for (const analysis::Lane& lane : lanes.lanes) {
            std::vector<double> rows;
            for (const analysis::Peak& peak : analysis::detectBands(picture, lane, y0, y1, &lanes))
                rows.push_back(peak.centre);
            bands += int(rows.size());
            centres.push_back(rows);
        }
        const auto table = [&](analysis::VolumeMethod method) {
            QElapsedTimer timer;
            timer.start();
            for (std::size_t k = 0; k < lanes.lanes.size(); ++k)
                analysis::measureVolumes(picture, lanes.lanes[k], y0, y1, centres[k], method, lanes.darkBands,
                                         analysis::clippingOf(picture, lanes.darkBands, false), &lanes);
            return double(timer.nsecsElapsed()) * 1e-9;
        };
        const double gaussians = table(analysis::VolumeMethod::Gaussians);
        const double borders = table(analysis::VolumeMethod::Borders);
        std::printf("%dx | %d | %d | %.3f | %.3f\n", factor, y1 - y0, bands, gaussians, borders);
    }

    std::printf("\npicture | megapixels | bands | table s | after one band deleted s\n");
    const auto row = [](const char* name, const QImage& image, const std::vector<QPointF>& bands, int top, int bottom) {
        const auto [whole, edit] = quantityTable(image, bands, top, bottom);
        std::printf("%s | %.0f | %zu | %.3f | %.3f\n", name, double(image.width()) * image.height() / 1e6, bands.size(),
                    whole, edit);
    };
    {
        std::vector<QPointF> bands;
        const QImage drawn = drawnGel(bands);
        row("drawn, 20 lanes", drawn, bands, 300, 3900);
    }
    // The first gel's bands as the detection finds them, at 4x and at 120 MP.
    for (const double factor : {4.0, std::sqrt(120e6 / (double(original.width()) * original.height()))}) {
        const QImage scaled = original.scaled(original.size() * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const analysis::GelPicture picture(scaled);
        const int y0 = int(kTop * factor), y1 = int(kBottom * factor);
        const analysis::GelLanes lanes = analysis::findGelLanes(picture, y0, y1);
        std::vector<QPointF> bands;
        for (const analysis::Lane& lane : lanes.lanes)
            for (const analysis::Peak& peak : analysis::detectBands(picture, lane, y0, y1, &lanes))
                bands.emplace_back(lane.centreAt(peak.centre), peak.centre);
        row(factor == 4.0 ? "first gel 4x" : "first gel, 120 MP", scaled, bands, y0, y1);
    }
    return 0;
}
