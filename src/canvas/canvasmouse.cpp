// The canvas's mouse routed by the mode, and the switches between the modes.
#include "canvas/canvasmouse.h"

#include "canvas/canvasclicks.h"
#include "canvas/detection.h"
#include "canvas/laneediting.h"
#include "canvas/picturedrag.h"
#include "measurement/measurementdocument.h"

#include <utility>

namespace canvas {

// Routes each mouse event to the first taker in a fixed order: an armed picture drag, lane mode,
// armed detection, then the ordinary canvas clicks. Presses, moves and releases repeat that order,
// so a gesture stays with one handler while the modes hold. The mode switches below keep lane mode
// and detection from being armed together.
CanvasMouse::CanvasMouse(MeasurementDocument& doc, LaneEditing& laneEditing, Detection& detection,
                         CanvasClicks& clicks, Hooks hooks)
    : doc_(doc), laneEditing_(laneEditing), detection_(detection), clicks_(clicks), hooks_(std::move(hooks))
{
}

void CanvasMouse::mouseDown(int button, float x, float y)
{
    const MeasurementDocument::Step step(doc_);
    hooks_.beforePress();
    if (pictureDrag_ && pictureDrag_->armed()) {
        if (button == 1)
            pictureDrag_->mouseDown(x, y);
        return;
    }
    // Only the left button stops here: a right press in lane mode goes on to the canvas clicks,
    // which may ask for the settings window.
    if (laneEditing_.on() && button == 1) {
        laneEditing_.mouseDown(x, y);
        hooks_.laneSelected(laneEditing_.selected().has_value());
        return;
    }
    if (detection_.armed() && button == 1) {
        detection_.click(x, y);
        return;
    }
    detection_.cancel();
    clicks_.mouseDown(button, x, y);
    hooks_.afterCanvasClick();
}

void CanvasMouse::mouseMove(int button, float x, float y)
{
    if (pictureDrag_ && pictureDrag_->armed()) {
        if (button == 1)
            pictureDrag_->mouseMove(x, y);
        return;
    }
    // Unlike a press, every move ends here, even with no button down, so a rubber band does not
    // follow the pointer in lane mode.
    if (laneEditing_.on()) {
        if (button == 1)
            laneEditing_.mouseMove(x, y);
        return;
    }
    clicks_.mouseMove(x, y);
}

void CanvasMouse::mouseUp(int button, float x, float y)
{
    if (pictureDrag_ && pictureDrag_->armed()) {
        if (button == 1) {
            const MeasurementDocument::Step step(doc_);
            pictureDrag_->mouseUp(x, y);
        }
        return;
    }
    if (laneEditing_.on() && button == 1) {
        laneEditing_.mouseUp(x, y);
        hooks_.laneSelected(laneEditing_.selected().has_value());
    }
}

void CanvasMouse::armDetection()
{
    if (detection_.armed()) {
        cancelDetection();
        return;
    }
    laneEditing_.setOn(false);
    // arm() can refuse, for example without a picture; lane mode is off by then, so the hook runs
    // either way.
    detection_.arm();
    hooks_.modeChanged();
}

void CanvasMouse::setLaneModeOn(bool on)
{
    // With detection armed, modeChanged runs twice, first before lane mode is switched.
    if (on)
        cancelDetection();
    laneEditing_.setOn(on);
    hooks_.modeChanged();
}

void CanvasMouse::cancelDetection()
{
    if (!detection_.armed())
        return;
    detection_.cancel();
    hooks_.modeChanged();
}

}  // namespace canvas
