// Opening the picture of a new measurement: read, painted stretched over the canvas, the
// measurement emptied in mode 100 with a history of its own; or refused, the measurement in
// progress then kept as it was.
#pragma once

#include <QSize>
#include <QString>
#include <functional>

class MeasurementDocument;
struct MeasurementState;
namespace calibration { class Recompute; }
namespace toolkit { class CanvasImage; class Interaction; }

namespace image {

// Failed when it cannot be loaded, given up when the user does not want a picture that is
// cut off.
enum class PictureOpening { Opened, Failed, GivenUp };

class PictureOpener {
public:
    // What only the window can do for it.
    struct Hooks {
        std::function<void()> keepUnsavedWork;     // the measurement replaced is kept first
        std::function<QSize()> outerSizeTwips;     // the window's outer size, frame included
        std::function<void()> syokika;             // the measurement emptied, the canvas sized
    };

    PictureOpener(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                  calibration::Recompute& recompute, Hooks hooks);

    // *reason says why it failed when the user can act on it (a picture too large).
    PictureOpening openGelPicture(const QString& path, QString* reason = nullptr);
    // The same, telling the user when the picture cannot be opened.
    void openPictureFile(const QString& path);

private:
    MeasurementDocument& document_;
    const MeasurementState& st_;
    toolkit::Interaction& ui_;
    toolkit::CanvasImage& canvas_;
    calibration::Recompute& recompute_;
    Hooks hooks_;
};

}  // namespace image
