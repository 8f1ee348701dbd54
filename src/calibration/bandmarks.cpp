// The marks of bands on the canvas: the cross and the mass labels.
#include "calibration/bandmarks.h"

#include "toolkit/canvasimage.h"
#include "toolkit/labelplaces.h"

#include <cmath>

namespace bandmarks {

using toolkit::CanvasImage;

void drawCross(CanvasImage& canvas, double x, double y, const QColor& colour)
{
    canvas.line(x - 5, y, x + 5, y, colour);
    canvas.line(x, y - 5, x, y + 5, colour);
}

namespace {

// Where the label of the band at (x, y) stands, moved from its own place: its leader drawn
// first, in the colour of the band's cross; the band's own point when the label is at its place.
QPointF labelPoint(CanvasImage& canvas, double x, double y, bool marker, const QColor& leader)
{
    const CanvasImage::LabelShift* shift = canvas.labelShift(QPointF(x, y), marker);
    if (!shift)
        return {x, y};
    const QLineF line = shift->leader;
    canvas.line(line.x1(), line.y1(), line.x2(), line.y2(), leader);
    return QPointF(x, y) + shift->by;
}

// The box of a label of c characters at its own place.
QRectF ownBox(double x, double y, const QString& text)
{
    return {x + 1, y - 11, 4.0 + 6.0 * static_cast<double>(text.size()), 11};
}

}  // namespace

void drawMarkerLabel(CanvasImage& canvas, double x, double y, const QString& text)
{
    const int c = static_cast<int>(text.size());
    const QPointF at = labelPoint(canvas, x, y, true, toolkit::kBlue);
    canvas.box(at.x() + 1, at.y() - 11, at.x() + 4 + 6 * c, at.y() - 1, toolkit::kBlack);
    canvas.print(at.x() + 3, at.y() - 11, text, toolkit::kWhite);
}

void drawSampleLabel(CanvasImage& canvas, double x, double y, const QString& text, int widthAdjust)
{
    const int c = static_cast<int>(text.size());
    const QPointF at = labelPoint(canvas, x, y, false, toolkit::kGreen);
    canvas.box(at.x() + 1, at.y() - 11, at.x() + 4 + 6 * c + widthAdjust, at.y() - 1, toolkit::kWhite);
    canvas.print(at.x() + 4, at.y() - 11, text, toolkit::kBlue);
}

void layOutLabels(CanvasImage& canvas, const std::vector<LabelledBand>& markers,
                  const std::vector<LabelledBand>& samples)
{
    canvas.setLabelShifts({});
    if (!canvas.labelsApart())
        return;
    std::vector<labelplaces::Label> labels;
    std::vector<bool> isMarker;
    std::vector<QRectF> crosses;
    for (const std::vector<LabelledBand>* bands : {&markers, &samples})
        for (const LabelledBand& band : *bands) {
            if (!std::isfinite(band.x) || !std::isfinite(band.y))
                continue;
            labels.push_back({QPointF(band.x, band.y), ownBox(band.x, band.y, band.text)});
            isMarker.push_back(bands == &markers);
            for (const QRectF& bar : labelplaces::crossBars(QPointF(band.x, band.y)))
                crosses.push_back(bar);
        }
    const std::vector<labelplaces::Place> places =
        labelplaces::place(labels, crosses, QRectF(0, 0, canvas.ScaleWidth(), canvas.ScaleHeight()));
    std::vector<CanvasImage::LabelShift> shifts;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (!places[i].moved)
            continue;
        // The leader starts where it leaves the band's cross.
        QLineF leader = places[i].leader;
        if (leader.length() > 7)
            leader.setP1(leader.pointAt(6 / leader.length()));
        shifts.push_back({labels[i].mark, isMarker[i], places[i].box.topLeft() - labels[i].box.topLeft(), leader});
    }
    canvas.setLabelShifts(std::move(shifts));
}

void drawMarker(CanvasImage& canvas, double x, double y, const QString& mass)
{
    drawMarkerLabel(canvas, x, y, mass);
    drawCross(canvas, x, y, toolkit::kBlue);
}

}  // namespace bandmarks
