// The cost of the band volumes as the picture grows: the first real gel scaled 1 to 4 times, its
// lanes found and every band of each detected, then the volumes of every lane's bands timed with
// the Gaussians and with the borders, as the quantity window takes them for its table.
// Usage: mobirun-volume-benchmark path/to/ladder-1kb-plus-4-lanes.tif
#include "analysis/bandvolume.h"
#include "analysis/gelpicture.h"
#include "analysis/lanes.h"
#include "analysis/profile.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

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
    return 0;
}
