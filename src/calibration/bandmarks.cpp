// The marks of bands on the canvas: the cross and the mass labels.
#include "calibration/bandmarks.h"

#include "toolkit/canvasimage.h"

namespace bandmarks {

using toolkit::CanvasImage;

void drawCross(CanvasImage& canvas, double x, double y, const QColor& colour)
{
    canvas.line(x - 5, y, x + 5, y, colour);
    canvas.line(x, y - 5, x, y + 5, colour);
}

void drawMarkerLabel(CanvasImage& canvas, double x, double y, const QString& text)
{
    const int c = static_cast<int>(text.size());
    canvas.box(x + 1, y - 11, x + 4 + 6 * c, y - 1, toolkit::kBlack);
    canvas.print(x + 3, y - 11, text, toolkit::kWhite);
}

void drawSampleLabel(CanvasImage& canvas, double x, double y, const QString& text, int widthAdjust)
{
    const int c = static_cast<int>(text.size());
    canvas.box(x + 1, y - 11, x + 4 + 6 * c + widthAdjust, y - 1, toolkit::kWhite);
    canvas.print(x + 4, y - 11, text, toolkit::kBlue);
}

void drawMarker(CanvasImage& canvas, double x, double y, const QString& mass)
{
    drawMarkerLabel(canvas, x, y, mass);
    drawCross(canvas, x, y, toolkit::kBlue);
}

}  // namespace bandmarks
