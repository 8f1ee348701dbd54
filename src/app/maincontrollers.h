// The main window's controllers (the recompute chain, the result lists, the canvas's clicks,
// Detect, lane editing, the measurement's steps, the data files, pictures and outputs), made
// in the order they depend on each other and wired to the document and the window.
#pragma once

#include <memory>

class Form1;
class MeasurementDocument;
class SecondaryWindows;
class ToolbarFollowers;
namespace toolkit { class Interaction; }
namespace calibration { class BandToolTips; class Recompute; class ResultLists; class ResultListEvents; }
namespace canvas { class CanvasClicks; class CanvasMouse; class Detection; class DetectionWindow; class LaneEditing; class MeasurementSteps; }
namespace datafile { class DataFileCommands; }
namespace image { class PictureOpener; }
namespace output { class OutputCommands; }

class MainControllers {
public:
    MainControllers(Form1& main, MeasurementDocument& doc, toolkit::Interaction& ui);
    // The secondary windows go first: they follow the lists and the document.
    ~MainControllers();

    // Makes them once the window's controls are in; until then (and while they are made) the
    // window's handlers find the ones not made yet empty.
    void create();

    std::unique_ptr<calibration::Recompute> recompute;
    std::unique_ptr<calibration::ResultLists> lists;
    std::unique_ptr<calibration::ResultListEvents> listEvents;
    std::unique_ptr<calibration::BandToolTips> bandToolTips;  // the lanes' names over the lists' entries
    std::unique_ptr<canvas::CanvasClicks> clicks;
    std::unique_ptr<canvas::Detection> detection;
    std::unique_ptr<canvas::DetectionWindow> detectionWindow;
    std::unique_ptr<canvas::LaneEditing> laneEditing;
    std::unique_ptr<canvas::MeasurementSteps> steps;
    std::unique_ptr<datafile::DataFileCommands> dataFiles;
    std::unique_ptr<image::PictureOpener> pictures;
    std::unique_ptr<output::OutputCommands> outputs;
    std::unique_ptr<canvas::CanvasMouse> mouse;
    std::unique_ptr<ToolbarFollowers> followers;  // the buttons that follow the window's state
    std::unique_ptr<SecondaryWindows> windows;

private:
    Form1& main_;
    MeasurementDocument& doc_;
    toolkit::Interaction& ui_;
};
