// The buttons that follow the window's state (Curve, Undo, Redo, the view's and the lanes'):
// the enabled set of measurement/toolbarset.h applied to the main window's actions.
#pragma once

#include <cstdint>

class Form1;
class MeasurementDocument;
class QAction;
namespace calibration { class Recompute; }
namespace canvas { class Detection; class LaneEditing; }

class ToolbarFollowers {
public:
    ToolbarFollowers(Form1& main, const MeasurementDocument& doc, canvas::Detection& detection,
                     canvas::LaneEditing& laneEditing, calibration::Recompute& recompute, QAction& removeLane);

    std::uint32_t followers() const;  // toolbarset::followers of the window now
    // Curve, then the history's and the view's buttons, then the status line.
    void updateCurveButton();
    // Undo and Redo with what they would undo or redo in their tips.
    void updateHistoryButtons();
    // The view's buttons; detection and lane mode end where the mode takes them no more; the
    // lanes shown on the canvas.
    void updateViewButtons();
    // After undo, redo or Esc put a state back: the toolbar and the lists.
    void showRestored();

private:
    Form1& main_;
    const MeasurementDocument& doc_;
    canvas::Detection& detection_;
    canvas::LaneEditing& laneEditing_;
    calibration::Recompute& recompute_;
    QAction& removeLane_;
};
