// The standard curve window: beside the main window, it follows the measurement live
// and shows the markers, the samples, the fitted line and how well the line fits.
#pragma once

#include "calibration/curvefigures.h"
#include "calibration/modelmasses.h"
#include "analysis/gellanes.h"

#include <QWidget>
#include <functional>

class MeasurementDocument;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
namespace curveplot { class Plot; }
namespace toolkit { class Interaction; struct CommonDialog; }

class CurveWindow : public QWidget {
    Q_OBJECT
public:
    // Shown beside `main`, which it belongs to; it follows the document's changes, saves
    // the plot through the save dialog's settings, and tells which point was clicked.
    CurveWindow(const MeasurementDocument& document, toolkit::Interaction& ui,
                toolkit::CommonDialog& saveDialog, QWidget& main);

    // Recomputes and shows the figures now; the window does this by itself after each
    // change of the measurement, once the step that made it has ended.
    void refresh();
    // Shows the window beside the main window the first time, and in front.
    void showBeside();

    const calibration::CurveFigures& figures() const { return figures_; }
    // The gel's lanes, asked at every refresh: with every marker in a lane found, the tables
    // have a lane column (see bandLanes), and markers in two lanes are named as the two
    // ladders that size the samples.
    void setLanes(std::function<const gellanes::Lanes&()> lanes);

    // "Copy": the plot to the clipboard as an image, with the marker and sample tables as
    // tab-separated text (tablesText) beside it.
    void copyPlot();
    // The marker block (mass, Rf, error, leave-one-out error, 外挿) and the sample block
    // (mass, Rf, range, 外挿), each under a header row, tab-separated, an empty line between;
    // each with the lane number last when it is shown.
    QString tablesText() const;
    // "Save…": the plot as a PNG or SVG file, by the extension of the chosen name.
    void savePlot();
    // The plot as it is shown, as an image (at the screen's pixel ratio).
    QImage plotImage() const;

    QLabel* notDrawnLabel = nullptr;  // why there is no curve
    QComboBox* modelSelector = nullptr;  // the measurement's calibration model
    QLabel* whyLabel = nullptr;          // why the chosen model is not used, when it is not
    QLabel* laddersLabel = nullptr;      // the two ladders that size the samples, when there are two
    curveplot::Plot* plot = nullptr;
    QLabel* summaryLabel = nullptr;   // slope, intercept, R²
    QTabWidget* tables = nullptr;        // the markers, the models compared, the samples
    QTableWidget* markerTable = nullptr;
    // The leave-one-out column right of the marker table, row for row, scrolling with it.
    QTableWidget* leaveOneOutTable = nullptr;
    // Per model: mean and largest leave-one-out error, the figure they are compared by, with two
    // ladders each lane's mean and how far each lane sizes the other.
    QTableWidget* modelTable = nullptr;
    QLabel* recommendationLabel = nullptr;  // why the model marked 推奨 is recommended
    QTableWidget* sampleTable = nullptr;  // per sample: mass, Rf, range
    QLabel* noteLabel = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* saveButton = nullptr;

signals:
    // A click on a point or a marker's row: the band of that entry of the Sample (sample)
    // or Marker list.
    void pointChosen(bool sample, int index);
    // The user chose a calibration model in the selector.
    void modelChosen(calibration::Model model);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRefresh();
    void fillTable();
    void fillModelTable();
    void fillSampleTable();
    void showModel();
    // The markers as the models are compared over them: one ladder, or each of two.
    std::vector<std::vector<calibration::MarkerPoint>> ladderPoints() const;

    const MeasurementDocument& document_;
    toolkit::Interaction& ui_;
    toolkit::CommonDialog& saveDialog_;
    QWidget& main_;
    calibration::CurveFigures figures_;
    calibration::ModelUse use_;
    calibration::ModelComparison comparison_;
    QList<QStringList> markerCopy_, sampleCopy_;          // the rows of tablesText
    std::function<const gellanes::Lanes&()> lanes_;
    // Lane numbers by List5 and List1 entry; none when they are not shown.
    std::optional<QStringList> markerLanes_, sampleLanes_;
    QString rangeHeader_;
    bool refreshPending_ = false;
    bool placed_ = false;
};
