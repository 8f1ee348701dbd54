// The lane profile window: the intensity down the lane under the last click, between the
// range lines, with the lane's markers, samples and the band centre a click snaps to; a click
// on it chooses a height of the lane as a click on the canvas would.
#pragma once

#include "analysis/bandvolume.h"
#include "analysis/gelpicture.h"
#include "analysis/profile.h"
#include "analysis/gellanes.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MeasurementDocument;
class QPainter;
namespace toolkit { class CanvasImage; }

class ProfileWindow : public QWidget {
    Q_OBJECT
public:
    // It reads the measurement's lists and the canvas's full picture and follows both.
    ProfileWindow(const MeasurementDocument& document, const toolkit::CanvasImage& canvas,
                  QWidget* parent = nullptr);

    // Shows the lane under canvas x; canvasY, the height last clicked or chosen in the lane,
    // whose band centre is marked. Nothing is shown without a picture.
    void showLane(double canvasX, std::optional<double> canvasY);
    // Shows no lane, as for a new picture.
    void clear();
    // The gel's lanes, asked at every refresh: where the measurement asks for band quantities,
    // the lane shown is drawn with the light its bands' volumes were taken from, above the gel
    // beside the lane, each band's limits or fitted Gaussian over it.
    void setLanes(std::function<const gellanes::Lanes&()> lanes);
    // While the band quantity window is open, its bands' light is drawn even before the
    // measurement keeps settings of its own for quantities (by the window's method then).
    void setQuantitiesShown(bool shown, const QString& method = QString());

    // What the window draws of the band quantities of the lane shown: none without them.
    struct QuantityOverlay {
        analysis::VolumeMethod method = analysis::VolumeMethod::Gaussians;
        int top = 0;                     // the picture row of values[0]
        std::vector<double> values;      // per row, the light above the gel beside, per column of the lane
        std::vector<analysis::BandVolume> bands;   // the lane's bands, their heights per column
        std::vector<analysis::BandVolume> others;  // the shoulders fitted beside them
    };
    const std::optional<QuantityOverlay>& quantityOverlay() const { return overlay_; }

    std::optional<double> laneX() const { return laneX_; }
    // The canvas y of the band centre near the chosen height, when a band stands out there.
    std::optional<double> snappedY() const { return snapped_; }
    const analysis::Profile& profile() const { return profile_; }

    // Where the profile is drawn in the window, and the window row that shows a canvas y
    // (none when no lane is shown or the height lies outside it).
    QRect plotArea() const;
    std::optional<int> rowOf(double canvasY) const;
    // The window's drawing, pixel for pixel as it is shown at a pixel ratio of 1.
    QImage renderImage() const;

signals:
    // A left click on the profile: the lane's x and the height chosen, in canvas pixels;
    // the centre of a band when the click is within a few window pixels of one.
    void pointChosen(double canvasX, double canvasY);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // A marker or a sample of the lane, at its height.
    struct Mark {
        double canvasY = 0;
        QString text;
        bool sample = false;
    };

    void refresh();
    void collectMarks(const analysis::Strip& strip);
    void paint(QPainter& painter, QSize size) const;
    void paintGrid(QPainter& painter, const QRect& area) const;
    void paintMarks(QPainter& painter, const QRect& area) const;
    void paintCurve(QPainter& painter, const QRect& area) const;
    void paintQuantities(QPainter& painter, const QRect& area) const;
    void measureQuantities();
    // Picture rows and window rows of the plot, both ways, and the x of a profile value.
    double screenY(const QRect& area, double pictureRow) const;
    double pictureRow(const QRect& area, double windowY) const;
    double screenX(const QRect& area, double value) const;

    const MeasurementDocument& document_;
    const toolkit::CanvasImage& canvas_;

    std::optional<double> laneX_;
    std::optional<double> chosenY_;
    // The picture the lane was shown on; another one on the canvas ends the lane.
    std::shared_ptr<const analysis::GelPicture> picture_;
    bool darkBands_ = false;
    analysis::PixelMapping mapping_;
    analysis::Profile profile_;
    std::vector<analysis::Peak> peaks_;
    std::vector<Mark> marks_;
    std::optional<double> snapped_;
    bool startLine_ = false;
    bool endLine_ = false;
    double highest_ = 1;  // the profile value at the plot's right edge
    std::function<const gellanes::Lanes&()> lanes_;
    std::optional<QuantityOverlay> overlay_;
    bool quantitiesShown_ = false;
    QString shownMethod_;
};
