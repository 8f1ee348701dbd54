// Lane mode: drawing, moving and removing lanes.
#include "canvas/laneediting.h"

#include "calibration/recompute.h"
#include "measurement/commands/lanecommand.h"
#include "measurement/measurementdocument.h"
#include "toolkit/canvasimage.h"
#include "toolkit/interaction.h"

#include <cmath>

namespace canvas {

namespace {

const QColor kLaneColour(255, 200, 0);
const QColor kPickedColour(0, 200, 255);

// A lane's left and right edge on the canvas at a canvas row.
std::pair<double, double> edgesAt(const gellanes::Lanes& lanes, int lane, double canvasY)
{
    const analysis::PixelMapping mapping{lanes.paintedSize, lanes.pictureSize};
    const double half = lanes.lanes.at(std::size_t(lane)).width / 2 / mapping.pictureXPerCanvas();
    const double middle = lanes.middle(lane, canvasY);
    return {middle - half, middle + half};
}

}  // namespace

LaneEditing::LaneEditing(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                         calibration::Recompute& recompute, std::function<double()> zoom)
    : document_(document), ui_(ui), canvas_(canvas), recompute_(recompute), zoom_(std::move(zoom))
{
}

bool LaneEditing::available() const
{
    const MeasurementState& st = document_.state();
    return (st.flag == kMarkerEntry || st.flag == kSamplePicking) && canvas_.fullPicture() &&
           !recompute_.lanes().paintedSize.isEmpty();
}

void LaneEditing::setOn(bool on)
{
    on = on && available();
    drag_.reset();
    if (!on)
        selected_.reset();
    // Off, the guides are left alone: Detect draws its proposal there.
    if (on == on_) {
        if (on_)
            showGuides();
        return;
    }
    on_ = on;
    showGuides();
    emit switched(on_);
}

void LaneEditing::mouseDown(float x, float y)
{
    if (!on_)
        return;
    const gellanes::Lanes& lanes = recompute_.lanes();
    const double grab = kGrab / zoom_();
    // The nearest edge within reach is taken; else a press inside a lane picks it, and one
    // outside every lane starts a new lane.
    std::optional<Drag> nearest;
    double nearestDistance = grab;
    for (int lane = 0; lane < lanes.count(); ++lane) {
        const auto [left, right] = edgesAt(lanes, lane, y);
        for (const bool isLeft : {true, false}) {
            const double distance = std::abs((isLeft ? left : right) - x);
            if (distance <= nearestDistance) {
                nearestDistance = distance;
                nearest = Drag{isLeft ? Drag::Kind::MoveLeft : Drag::Kind::MoveRight, std::size_t(lane), x, x, y};
            }
        }
    }
    if (nearest) {
        drag_ = nearest;
        selected_ = int(nearest->lane);
    } else if (const std::optional<int> lane = lanes.laneAt(x, y)) {
        selected_ = lane;
    } else {
        selected_.reset();
        drag_ = Drag{Drag::Kind::Add, 0, x, x, y};
    }
    showGuides();
}

void LaneEditing::mouseMove(float x, float)
{
    if (!on_ || !drag_)
        return;
    drag_->to = x;
    showGuides();
}

void LaneEditing::mouseUp(float x, float)
{
    if (!on_ || !drag_)
        return;
    const Drag drag = *drag_;
    drag_.reset();
    const std::vector<lanetext::Edges> edges = recompute_.lanes().edges();
    if (drag.kind == Drag::Kind::Add) {
        if (std::abs(x - drag.from) >= lanetext::kNarrowest) {
            commit(lanetext::added(edges, drag.from, x), kAdded);
            if (const std::optional<int> lane = recompute_.lanes().laneAt((drag.from + x) / 2))
                selected_ = lane;
        }
    } else if (x != drag.from && drag.lane < edges.size()) {
        // The edge moves by as much as it was dragged, wherever along the lane it was taken.
        const bool left = drag.kind == Drag::Kind::MoveLeft;
        const float edge = left ? edges[drag.lane].x0 : edges[drag.lane].x1;
        commit(lanetext::moved(edges, drag.lane, left, edge + (x - drag.from)), kMoved);
    }
    showGuides();
}

void LaneEditing::removeSelected()
{
    if (!on_ || !selected_)
        return;
    const std::vector<lanetext::Edges> edges = recompute_.lanes().edges();
    if (std::size_t(*selected_) < edges.size())
        commit(lanetext::removed(edges, std::size_t(*selected_)), kRemoved);
    selected_.reset();
    showGuides();
}

void LaneEditing::commit(const std::vector<lanetext::Edges>& lanes, const QString& what)
{
    const MeasurementDocument::Step step(document_);
    document_.perform(std::make_unique<LaneCommand>(document_, recompute_, lanetext::text(lanes), what));
}

void LaneEditing::showGuides()
{
    std::vector<toolkit::CanvasImage::Guide> guides;
    if (on_) {
        const gellanes::Lanes& lanes = recompute_.lanes();
        if (selected_ && *selected_ >= lanes.count())
            selected_.reset();
        for (int lane = 0; lane < lanes.count(); ++lane) {
            toolkit::CanvasImage::Guide outline;
            outline.shape = lanes.outline(lane);
            outline.closed = true;
            outline.colour = selected_ == lane ? kPickedColour : kLaneColour;
            guides.push_back(outline);
            // The lane's number over its top.
            toolkit::CanvasImage::Guide number;
            const analysis::PixelMapping mapping{lanes.paintedSize, lanes.pictureSize};
            const double top = mapping.toCanvasY(lanes.top - 0.5);
            number.shape << QPointF(lanes.middle(lane, top) - 6, top - 8);
            number.colour = outline.colour;
            number.label = QString::number(lanes.number(lane));
            guides.push_back(number);
        }
        if (drag_) {
            const analysis::PixelMapping mapping{lanes.paintedSize, lanes.pictureSize};
            const double top = mapping.toCanvasY(lanes.top - 0.5), bottom = mapping.toCanvasY(lanes.bottom - 0.5);
            toolkit::CanvasImage::Guide band;
            band.closed = true;
            band.colour = kPickedColour;
            if (drag_->kind == Drag::Kind::Add) {
                band.shape << QPointF(drag_->from, top) << QPointF(drag_->to, top) << QPointF(drag_->to, bottom)
                           << QPointF(drag_->from, bottom);
            } else {
                band.closed = false;
                const double shift = drag_->to - drag_->from;
                const auto [left, right] = edgesAt(lanes, int(drag_->lane), drag_->row);
                const double x = (drag_->kind == Drag::Kind::MoveLeft ? left : right) + shift;
                band.shape << QPointF(x, top) << QPointF(x, bottom);
            }
            guides.push_back(band);
        }
    }
    canvas_.setGuides(std::move(guides));
}

}  // namespace canvas
