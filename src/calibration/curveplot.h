// The standard curve drawn with Qt's own painting: markers and samples over Rf on a
// logarithmic mass axis with the fitted line, for the window and for its image exports.
#pragma once

#include "calibration/curvefigures.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;

namespace curveplot {

inline const QColor kMarkerColour(0, 0, 255);     // blue, as the canvas draws markers
inline const QColor kSecondLadderColour(150, 0, 170);  // the second of two ladders
inline const QColor kSuspectColour(220, 0, 0);    // a marker far off the line
inline const QColor kSampleColour(0, 150, 0);     // a green that stays legible on white
inline const QColor kLineColour(64, 64, 64);

// One plotted band and where it was drawn.
struct PlotPoint {
    bool sample = false;
    int index = 0;  // in List5 for a marker, in List1 for a sample
    QPointF at;
};

// Paints the curve into area and returns where each point went, samples first and
// markers last (markers drawn over samples, so they win a click on a shared spot).
std::vector<PlotPoint> paint(QPainter& painter, const QRectF& area,
                             const calibration::CurveFigures& figures, const QFont& font);

// The point nearest to position within the radius a click may miss by, if any.
std::optional<PlotPoint> pointAt(const std::vector<PlotPoint>& points, const QPointF& position);

// The curve as an image of the given logical size at a device pixel ratio.
QImage image(const calibration::CurveFigures& figures, const QSize& size, double pixelRatio,
             const QFont& font);

// The curve as an SVG drawing; false with the reason when the file cannot be written.
bool writeSvg(const calibration::CurveFigures& figures, const QSize& size, const QFont& font,
              const QString& path, QString* error);

// The plot widget of the curve window.
class Plot : public QWidget {
    Q_OBJECT
public:
    explicit Plot(QWidget* parent = nullptr);

    void setFigures(const calibration::CurveFigures& figures);
    const calibration::CurveFigures& figures() const { return figures_; }
    // Where the points are in the widget, as last painted or laid out.
    const std::vector<PlotPoint>& points() const { return points_; }
    // Paints into the widget's own image now, so that points() fits the current size.
    void layoutPoints();

    QSize sizeHint() const override { return {520, 400}; }
    QSize minimumSizeHint() const override { return {260, 200}; }

signals:
    void pointClicked(bool sample, int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    calibration::CurveFigures figures_;
    std::vector<PlotPoint> points_;
    bool pointsStale_ = true;  // the figures changed since the points were placed
};

}  // namespace curveplot
