// Detect's sizes on the real gels with a ladder and on every copy the tests make of them (on a
// dark table, turned, inverted, halved as JPEG, 16-bit, in colour): each ladder lane found as
// lane finding finds it, its bands detected and aligned with the shipped ladder file as Detect
// does, each size held against the band's listed size. No size may be wrong without "？".
#include "analysis/gelfigures.h"
#include "analysis/lanes.h"
#include "analysis/profile.h"
#include "ladder/alignment.h"
#include "ladder/ladder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

struct SizeFigures {
    int listed = 0;  // listed ladder bands
    int found = 0;   // of them, detected within the tolerance
    int right = 0, marked = 0, wrong = 0;
    std::string wrongOnes;
};

// A colour copy as a phone photographs a gel on a blue-light table: the dark gel violet, the
// light bands orange (or the other way round for dark bands on a light box).
gelvariants::Variant inColour(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QImage copy(grey.size(), QImage::Format_RGB32);
    const QColor violet(70, 30, 120), orange(255, 170, 40);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const double t = grey.constScanLine(y)[x] / 255.0;
            const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
            line[x] = qRgb(mix(violet.red(), orange.red()), mix(violet.green(), orange.green()),
                           mix(violet.blue(), orange.blue()));
        }
    }
    return {"in colour, orange on violet", copy, QTransform(), 1};
}

// A copy whose bands all clip at one level, as an overexposed picture does: the reference
// bands look like the others.
gelvariants::Variant clipped(const QImage& picture, int level)
{
    QImage copy = picture.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < copy.height(); ++y) {
        uchar* line = copy.scanLine(y);
        for (int x = 0; x < copy.width(); ++x)
            line[x] = uchar(std::min<int>(line[x], level));
    }
    return {"clipped at grey " + std::to_string(level), copy, QTransform(), 1};
}

SizeFigures measureSizes(const gelvariants::KnownGel& gel, const gelvariants::Variant& variant,
                         const ladder::Ladder& ladder, const std::vector<int>& indexes, int unresolvedAfter)
{
    SizeFigures figures;
    const analysis::GelPicture picture(variant.picture);
    const double left = gel.lanes.front().x0, right = gel.lanes.back().x1;
    const int y0 = int(std::floor(gelvariants::rowSpan(variant, gel.y0, left, right).first));
    const int y1 = int(std::ceil(gelvariants::rowSpan(variant, gel.y1, left, right).second)) + 1;
    const analysis::GelLanes found = analysis::findGelLanes(picture, y0, y1);
    std::ostringstream wrong;
    for (std::size_t i = 0; i < gel.lanes.size(); ++i) {
        const gelvariants::KnownLane& known = gel.lanes[i];
        if (known.bands.empty())
            continue;
        figures.listed += int(known.bands.size());
        const double centre = (known.x0 + known.x1) / 2, middleRow = (gel.y0 + gel.y1) / 2;
        const QPointF at = variant.place(centre, middleRow);
        const analysis::Lane* lane = nullptr;
        for (const analysis::Lane& each : found.lanes)
            if (std::abs(each.centreAt(at.y()) - 0.5 - at.x()) <= 5 / variant.scale &&
                (!lane || std::abs(each.centreAt(at.y()) - at.x()) < std::abs(lane->centreAt(at.y()) - at.x())))
                lane = &each;
        if (!lane)
            continue;
        const int top = int(std::lround(variant.place(centre, gel.y0).y()));
        const int bottom = int(std::lround(variant.place(centre, gel.y1).y()));
        // As Detect weighs them: a band's strength is the square root of its height.
        const std::vector<analysis::Peak> peaks = analysis::detectBands(picture, *lane, top, bottom, &found);
        std::vector<ladder::LaneBand> bands;
        for (const analysis::Peak& peak : peaks)
            bands.push_back({peak.centre, std::sqrt(std::max(peak.height, 0.0)), 0});
        const std::vector<ladder::BandSize> sizes = ladder::alignBands(bands, ladder);
        const double within = (variant.scale < 1 ? 2 : gel.bandTolerance) + 1.5;
        std::vector<bool> used(known.bands.size(), false);
        for (std::size_t p = 0; p < peaks.size(); ++p) {
            // The listed band the peak is, if any.
            int listed = -1;
            for (std::size_t b = 0; b < known.bands.size(); ++b) {
                const double expected = variant.place(centre, known.bands[b]).y();
                if (!used[b] && std::abs(peaks[p].centre - expected) <= within &&
                    (listed < 0 ||
                     std::abs(peaks[p].centre - expected) <
                         std::abs(peaks[p].centre - variant.place(centre, known.bands[std::size_t(listed)]).y())))
                    listed = int(b);
            }
            if (listed >= 0) {
                used[std::size_t(listed)] = true;
                ++figures.found;
            }
            // The size it is: the listed band's it was found as, else the nearest listed band's
            // within a third of the way to its neighbours (a clipped band's flat top moves its
            // centre a few rows).
            int nearest = listed;
            for (std::size_t b = 0; nearest < 0 && b < known.bands.size(); ++b) {
                const double expected = variant.place(centre, known.bands[b]).y();
                const double above = b > 0 ? expected - variant.place(centre, known.bands[b - 1]).y() : 1e9;
                const double below = b + 1 < known.bands.size() ? variant.place(centre, known.bands[b + 1]).y() - expected : 1e9;
                if (std::abs(peaks[p].centre - expected) < std::min(above, below) / 3)
                    nearest = int(b);
            }
            const int truth = nearest >= 0 ? indexes[std::size_t(nearest)] : -1;
            const int got = sizes[p].ladderIndex.value_or(-1);
            if (got < 0)
                continue;
            // A peak where the listed sizes say bands run unresolved may be one of them: its
            // size is not known.
            if (nearest < 0 && unresolvedAfter >= 0 &&
                peaks[p].centre > variant.place(centre, known.bands[std::size_t(unresolvedAfter)]).y() &&
                peaks[p].centre < variant.place(centre, known.bands[std::size_t(unresolvedAfter) + 1]).y() &&
                got > indexes[std::size_t(unresolvedAfter)] && got < indexes[std::size_t(unresolvedAfter) + 1])
                continue;
            if (sizes[p].doubtful)
                ++figures.marked;
            else if (got == truth)
                ++figures.right;
            else {
                ++figures.wrong;
                wrong << " lane " << i + 1 << " row " << peaks[p].centre << " sized "
                      << ladder.bands.at(got).text.toStdString() << ";";
            }
        }
    }
    figures.wrongOnes = wrong.str();
    return figures;
}

ladder::Ladder shipped(const char* file)
{
    const ladder::LadderRead read = ladder::readLadderFile(QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders/") + file);
    EXPECT_TRUE(read.ladder) << file;
    return read.ladder.value_or(ladder::Ladder{});
}

}  // namespace

// Every copy of both real DNA gels: ladder bands found, sizes right, marked and wrong without
// a mark, which must be none.
TEST(RealGelSizes, NoSizeIsWrongWithoutAMarkOnAnyCopy)
{
    const ladder::Ladder neb = shipped("neb-1kb-plus.txt"), invitrogen = shipped("invitrogen-1kb-plus.txt");
    std::vector<int> pcrIndexes;
    for (int i = 0; i < 17; ++i)
        pcrIndexes.push_back(i);
    struct Gel {
        gelvariants::KnownGel gel;
        const ladder::Ladder& ladder;
        std::vector<int> indexes;
        int unresolvedAfter;  // the listed band below which sizes run unresolved; -1: none
    };
    const Gel gels[] = {{gelvariants::firstGel(), neb, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18}, 9},
                        {gelvariants::pcrGel(), invitrogen, pcrIndexes, -1}};
    for (const Gel& each : gels) {
        std::vector<gelvariants::Variant> variants = gelfigures::variantsOf(each.gel);
        variants.push_back(inColour(each.gel.picture));
        variants.push_back(clipped(each.gel.picture, 90));
        for (const gelvariants::Variant& variant : variants) {
            const SizeFigures f = measureSizes(each.gel, variant, each.ladder, each.indexes, each.unresolvedAfter);
            std::printf("%-10s %-30s ladder bands %3d/%3d, sizes right %3d, marked %2d, wrong and unmarked %d\n",
                        each.gel.name.c_str(), variant.name.c_str(), f.found, f.listed, f.right, f.marked, f.wrong);
            EXPECT_EQ(f.wrong, 0) << each.gel.name << ", " << variant.name << ":" << f.wrongOnes;
        }
    }
}
