// The toolbar's steps of the measurement on its picture: Analyze (sample picking once two
// markers are in), Reset (the measurement started over on its picture), another
// calibration model for the sample masses, and undo and redo of one edit.
#pragma once

#include "calibration/models.h"
#include "toolkit/picturetransform.h"

#include <QSize>
#include <functional>

class MeasurementDocument;
namespace calibration { class Recompute; }
namespace toolkit { class CanvasImage; class Interaction; }

namespace canvas {

class MeasurementSteps {
public:
    // What the window does for the steps.
    struct Hooks {
        std::function<void()> keepUnsavedWork;  // an unsaved measurement kept before it is replaced
        std::function<void()> syokika;          // a new measurement: the document's and the canvas's
        std::function<QSize()> outerSizeTwips;  // the window's outer size
        std::function<void()> returnToStart;    // no picture: back to the start
    };

    MeasurementSteps(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                     calibration::Recompute& recompute, Hooks hooks);

    // btnAnalyze: the markers written to the marker file, and sample picking with two of them.
    void analyze();
    // btnReset: an edit of its own; undone, the measurement comes back whole.
    void reset();
    // Whether the model can be chosen for the measurement now: not while the range is
    // entered, nor the one it has.
    bool takesModel(calibration::Model model) const;
    // The model chosen: an edit of its own.
    void chooseModel(calibration::Model model);
    // The picture shown turned, flipped or cropped as the transform says, an edit of its own
    // named text. Before the migration range is set it is simply shown so; after, the user is
    // told that the measurement starts over and asked, and No leaves everything as it was.
    // The picture file is never changed.
    void showPicture(const picturetransform::Transform& transform, const QString& text);
    // The transform the picture is shown with now.
    picturetransform::Transform pictureTransform() const;

    // Undo (back) or redo of one edit, once the picture of the state it puts back can be read;
    // else the user is told and nothing changes.
    void stepHistory(bool back);

private:
    // The reset itself; false when the picture cannot be painted again (back to the start).
    bool startOver();
    // The edit of showPicture; false when nothing changed or the picture cannot be read.
    bool showPictureNow(const std::optional<QString>& transform);

    MeasurementDocument& document_;
    toolkit::Interaction& ui_;
    toolkit::CanvasImage& canvas_;
    calibration::Recompute& recompute_;
    Hooks hooks_;
};

}  // namespace canvas
