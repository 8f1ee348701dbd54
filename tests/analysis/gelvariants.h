// Copies of the real gels made the ways users' photographs differ from them (a visible slab on a
// dark table, turned, inverted, small and compressed, 16-bit), with where their lanes and bands
// went, and the gels' known lanes and bands.
#pragma once

#include <QImage>
#include <QPointF>
#include <QTransform>

#include <string>
#include <vector>

namespace gelvariants {

// A real gel as listed: its file's picture, its range rows, its lanes and the bands known in them.
struct KnownLane {
    double x0 = 0, x1 = 0;         // picture columns, inclusive
    bool holdsBands = false;        // bands seen on the picture
    std::vector<double> bands;      // listed band centres (rows) where known; empty otherwise
    std::vector<bool> precise;      // per band: measured to half a row
    bool allBands = true;           // the listed bands are all the lane's bands (else others may show)
};

struct KnownGel {
    std::string name;
    QImage picture;
    double y0 = 0, y1 = 0;          // the range lines (rows)
    std::vector<KnownLane> lanes;   // left to right
    double bandTolerance = 1;       // picture rows a listed band is found within
    std::vector<QPointF> wells;     // points on the bottom of the wells, left to right, where they show in the range
    double bottomEdge = 0;          // the gel's bottom edge where it shows in the range; 0 when not
    // The columns the listed lanes' gel spans where the picture holds other gels beside it (lanes
    // found beyond them are another gel's); both 0 when the picture holds this gel alone.
    double left = 0, right = 0;
    bool darkBands = false;         // dark bands on a light ground (a stained gel, a blot)
};

KnownGel firstGel();
KnownGel pcrGel();
// The Western blots of tests/data/gels, each membrane as a gel of its own: the BiP membrane and
// its beta-actin loading control (prestained ladders at both sides), and the first replicate's
// gammaH2AX and H4 panels (seven lanes, no ladder).
KnownGel bipBlot();
KnownGel actinBlot();
KnownGel replicateBlot();
KnownGel replicateLoadingControl();

// A copy of a gel: the picture and the map of the original's picture coordinates (pixel centres on
// whole numbers) into the copy's.
struct Variant {
    std::string name;
    QImage picture;
    QTransform map;        // in Qt's continuous coordinates (pixel centres on halves)
    double scale = 1;      // how much the copy shrank the gel

    QPointF place(double x, double y) const;  // an original picture point in the copy, centres on whole numbers
};

Variant original(const QImage& picture);
// On a dark table (level 5) with the gel's slab 40 grey levels brighter than it, `margin` columns and rows of table around.
Variant onDarkTable(const QImage& picture);
// Turned by `degrees` (clockwise on screen) about the picture's centre; the corners left filled with the gel's median grey.
Variant turned(const QImage& picture, double degrees);
Variant inverted(const QImage& picture);
// Scaled to `width` columns and stored as a JPEG of quality 75.
Variant reducedJpeg(const QImage& picture, int width);
// A 16-bit grey copy scaled into 200..3500.
Variant deep(const QImage& picture);
// Inverted, then 16-bit as deep(): light bands become dark ones on a 16-bit picture.
Variant deepInverted(const QImage& picture);
// Colour copies as a lab photographs gels: each grey level mapped between two colours (the
// ground's at the gel's dark end, the bands' at its light end), a pixel's own tint kept.
enum class Colouring {
    OrangeOnViolet,  // a phone photograph through an amber filter
    GreenOnBlack,    // a blue-light table
    BlueOnWhite,     // a Coomassie gel on a light box or a flat-bed scan
};
Variant coloured(const QImage& picture, Colouring colouring);

// The gel with only some of its lanes loaded: every other listed lane painted over with the gel
// beside it (its columns filled from the gap on its left, row by row), and no longer holding bands.
// `keep` lists the lanes kept, counted from 0.
KnownGel withLanesLoaded(const KnownGel& gel, const std::vector<int>& keep);

// Where a range line at row y of the original lies in the copy between columns x0 and x1 of the
// original: its highest and lowest rows.
std::pair<double, double> rowSpan(const Variant& variant, double y, double x0, double x1);

}  // namespace gelvariants
