// The gel as a figure for a notebook, a slide or a paper: the picture at its full resolution,
// turned and cropped as the measurement shows it, its levels changed linearly only and said so
// in the caption line, the lanes' numbers above the lanes, the ladder's sizes on a scale beside
// the gel, optionally each sample's mass and the saturated pixels in colour; as PNG or TIFF (the
// picture's own pixels 1:1, 300 or 600 dpi), SVG or PDF, with the picture before its crop and
// the crop marked as a second page (PDF) or a second file.
#pragma once

#include "analysis/gellanes.h"
#include "toolkit/fullpicture.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QPainter;
struct MeasurementState;

namespace gelfigure {

enum class Format { Png, Tiff, Svg, Pdf };

struct Options {
    Format format = Format::Png;
    int dpi = 300;           // 300 or 600: the picture's pixels per inch
    bool masses = false;     // each sample's mass beside its band
    bool saturated = false;  // the pixels at the picture's highest value in red
};

// The format of a file name's extension (.png, .tif/.tiff, .svg, .pdf); none for another.
std::optional<Format> formatOf(const QString& path);

// A text with the point it names, in picture pixels.
struct Mark {
    QPointF at;
    QString text;
};

// What the figure shows, in pixels of the picture as the measurement shows it.
struct Figure {
    std::shared_ptr<const toolkit::FullPicture> picture;  // turned and cropped as set
    std::vector<Mark> lanes;   // each lane's number at its centre, above the gel
    std::vector<Mark> ladder;  // the ladder's sizes at its bands' rows
    std::vector<Mark> masses;  // the samples' masses at their bands (when asked for)
    bool saturated = false;
    QString caption;           // the levels and what was done to the picture, in one line
    // The picture before its crop, with the crop's place in it; none when it is not cropped.
    QImage uncropped;
    QRect crop;
};

// The figure of a measurement: its picture as shown (full resolution), the canvas it was
// measured on (positions are pixels of it), its lanes, and its picture file's name for the caption.
Figure figureOf(const MeasurementState& state, std::shared_ptr<const toolkit::FullPicture> picture,
                QSize paintedSize, const gellanes::Lanes& lanes, const Options& options);

// The rows of labels a label's height high for marks at the rows given: each at its mark's row
// where the labels do not crowd, else spread apart just enough, in the marks' order, between top
// and bottom (when they fit there).
std::vector<double> spreadRows(const std::vector<double>& rows, double height, double top, double bottom);

// Where the figure's parts stand, in figure pixels: the picture 1:1 at `picture`, the whole size.
struct Layout {
    QRect picture;
    QSize size;
    int fontPixels = 0;
    int scaleRight = 0;  // the scale's line, left of the picture
};
Layout layOut(const Figure& figure);

// The one painter of the figure, in figure pixels; every format is drawn by it.
void paint(QPainter& painter, const Figure& figure, const Layout& layout);
// The picture before its crop, 1:1, the crop marked in red, and its caption.
void paintUncropped(QPainter& painter, const Figure& figure);

// The figure's pixels with the picture 1:1, at the dpi given (and, for a 16-bit picture, in
// 16 bits a channel so that TIFF keeps the depth).
QImage raster(const Figure& figure, const Options& options);

// Writes the figure to the path in the options' format, and for a cropped picture the picture
// before its crop as a second page (PDF) or beside it as NAME-uncropped.EXT. False, with why.
bool write(const Figure& figure, const QString& path, const Options& options, QString* why);
// The second file's path for a figure file.
QString uncroppedPath(const QString& path);

}  // namespace gelfigure
