// The detection window of a lane's proposal, opened beside the lane on the canvas's view;
// what the user does there goes to the band detection.
#pragma once

#include "canvas/detection.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;
namespace calibration { class Recompute; }
namespace ladder { class DetectWindow; }
namespace toolkit { class CanvasView; class Interaction; }

namespace canvas {

class DetectionWindow : public QObject, public ProposalWindow {
    Q_OBJECT
public:
    // windowParent: the window the detection window is shown over; view: where the lane is shown.
    DetectionWindow(Detection& detection, calibration::Recompute& recompute, toolkit::Interaction& ui,
                    const toolkit::CanvasView& view, QWidget* windowParent);
    ~DetectionWindow() override;

    void open(const std::vector<ladder::DetectedBand>& bands, bool markers, const analysis::Lane& lane,
              std::optional<int> index) override;
    bool isOpen() const override;
    void offerRemainingLanes(const std::vector<ladder::RemainingLane>& lanes) override;
    // The detection window, while it is open.
    ladder::DetectWindow* window() const;
    // The main window's commands whose keys work in the detection window too.
    void setSharedActions(QList<QAction*> actions) { shared_ = std::move(actions); }

private:
    void placeBesideLane(const analysis::Lane& lane);

    Detection& detection_;
    calibration::Recompute& recompute_;
    toolkit::Interaction& ui_;
    const toolkit::CanvasView& view_;
    QWidget* windowParent_;
    QPointer<ladder::DetectWindow> window_;
    QList<QAction*> shared_;
};

}  // namespace canvas
