// Lane mode: the user draws a lane across the gel, drags a lane's edge to move it, picks a
// lane and removes it; each change is one edit of the measurement's lanes.
#pragma once

#include "analysis/lanetext.h"
#include "measurement/workflowmessages.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class MeasurementDocument;
namespace calibration { class Recompute; }
namespace toolkit { class CanvasImage; class Interaction; }

namespace canvas {

class LaneEditing : public QObject {
    Q_OBJECT
public:
    // Short enough for the status line at the window's design size.
    static inline const QString kPrompt =
        QStringLiteral("レーン: ドラッグで追加・端をドラッグで移動・選んで Delete で削除・Esc で終了");
    static inline const QString kAdded = QStringLiteral("レーンの追加");
    static inline const QString kMoved = QStringLiteral("レーンの移動");
    static inline const QString kRemoved = QStringLiteral("レーンの削除");
    static inline const QString kNotChanged = workflowmessages::kLanesNotChanged;

    // zoom: the zoom of the view the user presses on, which sets how near an edge a press grabs it.
    LaneEditing(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                calibration::Recompute& recompute, std::function<double()> zoom);

    // Lanes can be edited with the picture and both range lines.
    bool available() const;
    void setOn(bool on);
    bool on() const { return on_; }

    // The canvas's left button, in canvas pixels.
    void mouseDown(float x, float y);
    void mouseMove(float x, float y);
    void mouseUp(float x, float y);
    // The lane picked last (0 for the leftmost), and its removal.
    std::optional<int> selected() const { return selected_; }
    void removeSelected();

    // The lanes, the lane picked and the one being drawn, on the view.
    void showGuides();

signals:
    // Lane mode went on or off.
    void switched(bool on);

private:
    // How near an edge a press grabs it, in screen pixels.
    static constexpr double kGrab = 4;
    struct Drag {
        enum class Kind { Add, MoveLeft, MoveRight } kind = Kind::Add;
        std::size_t lane = 0;
        float from = 0;  // canvas x where the drag started, and where it is
        float to = 0;
        float row = 0;   // canvas y where it started
    };
    void commit(const std::vector<lanetext::Edges>& lanes, const QString& what);

    MeasurementDocument& document_;
    toolkit::Interaction& ui_;
    toolkit::CanvasImage& canvas_;
    calibration::Recompute& recompute_;
    std::function<double()> zoom_;
    bool on_ = false;
    std::optional<int> selected_;
    std::optional<Drag> drag_;
};

}  // namespace canvas
