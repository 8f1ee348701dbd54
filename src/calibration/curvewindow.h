// The standard curve window: beside the main window, it follows the measurement live
// and shows the markers, the samples, the fitted line and how well the line fits.
#pragma once

#include "calibration/curvefigures.h"

#include <QWidget>

class Form1;
class QLabel;
class QPushButton;
class QTableWidget;
namespace curveplot { class Plot; }

class CurveWindow : public QWidget {
    Q_OBJECT
public:
    explicit CurveWindow(Form1& main);

    // Recomputes and shows the figures now; the window does this by itself after each
    // change of the measurement, once the step that made it has ended.
    void refresh();
    // Shows the window beside the main window the first time, and in front.
    void showBeside();

    const calibration::CurveFigures& figures() const { return figures_; }

    // "Copy": the plot to the clipboard as an image.
    void copyPlot();
    // "Save…": the plot as a PNG or SVG file, by the extension of the chosen name.
    void savePlot();
    // The plot as it is shown, as an image (at the screen's pixel ratio).
    QImage plotImage() const;

    QLabel* notDrawnLabel = nullptr;  // why there is no curve
    curveplot::Plot* plot = nullptr;
    QLabel* summaryLabel = nullptr;   // slope, intercept, R²
    QTableWidget* markerTable = nullptr;
    QLabel* noteLabel = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* saveButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRefresh();
    void fillTable();
    void pointClicked(bool sample, int index);

    Form1& main_;
    calibration::CurveFigures figures_;
    bool refreshPending_ = false;
    bool placed_ = false;
};
