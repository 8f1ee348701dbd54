// The canvas's mouse, routed by the mode: lane mode takes the left button first, then an armed
// Detect takes the next left click, else the click is the canvas's (range lines, markers,
// samples); and the switches between those modes.
#pragma once

#include <functional>

class MeasurementDocument;

namespace canvas {

class CanvasClicks;
class Detection;
class LaneEditing;
class PictureDrag;

class CanvasMouse {
public:
    struct Hooks {
        std::function<void()> beforePress;          // inside the press's step: the notice cleared, the comment an edit
        std::function<void(bool)> laneSelected;     // lane mode chose a lane or none
        std::function<void()> afterCanvasClick;     // a range or marker may have changed what Curve may do
        std::function<void()> modeChanged;          // Detect or lane mode switched
    };

    CanvasMouse(MeasurementDocument& doc, LaneEditing& laneEditing, Detection& detection, CanvasClicks& clicks,
                Hooks hooks);

    // Buttons: 1 left, 2 right; 0 on a move with no button down.
    void mouseDown(int button, float x, float y);
    void mouseMove(int button, float x, float y);
    void mouseUp(int button, float x, float y);

    // Detect switches detection on and off, lane mode off with it.
    void armDetection();
    void cancelDetection();
    // Lane mode on ends an armed Detect.
    void setLaneModeOn(bool on);
    // The drag that crops the picture or gives its wells' angle: when armed, it takes the left
    // button before everything else.
    void setPictureDrag(PictureDrag* drag) { pictureDrag_ = drag; }

private:
    MeasurementDocument& doc_;
    LaneEditing& laneEditing_;
    Detection& detection_;
    CanvasClicks& clicks_;
    Hooks hooks_;
    PictureDrag* pictureDrag_ = nullptr;
};

}  // namespace canvas
