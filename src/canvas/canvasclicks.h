// The canvas's presses and moves by mode: the migration range set up line by line with its
// rubber band (markerset), markers clicked and their masses typed, sample bands clicked,
// and the settings window's two choices. The edits it makes go into the history.
#pragma once

#include "measurement/measurementrecord.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

class MeasurementDocument;
struct MeasurementState;
namespace calibration { class Recompute; struct Line; }
namespace toolkit { class CanvasImage; class Interaction; }

namespace canvas {

class CanvasClicks : public QObject {
    Q_OBJECT
public:
    CanvasClicks(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                 calibration::Recompute& recompute);

    // button 1 is the left, 2 the right one; x and y in canvas pixels.
    void mouseDown(int button, float x, float y);
    void mouseMove(float x, float y);
    // The inverting segment from the line's first point to (x, y).
    void DrawRubberLine(float x, float y);
    // The range setup's step for a click at (X, Y): Setting's start in mode 100, then each
    // line's two points.
    void markerset(float X, float Y);

    // Setting: the start of the setup, in mode 100.
    void startSetting();
    // The settings window's "泳動範囲の再設定" and "マーカーの追加".
    void resetRangeFromSettings();
    void addMarkersFromSettings();
    // While a line is entered: the state before the entry started, given up for Esc.
    std::optional<MeasurementRecord> takeRangeEntryStart();

    // Whether a marker or sample click moves to the centre of the band under it.
    void setSnap(bool on) { snap_ = on; }
    bool snap() const { return snap_; }
    // The mass a marker click at (x, y) offers in place of the marker file's; none: the file's.
    void setMassOffer(std::function<std::optional<QString>(float x, float y)> offer) { massOffer_ = std::move(offer); }

signals:
    // A right click in marker entry or sample picking.
    void settingsWindowWanted();
    // A choice of the settings window was taken: the window closes before its message.
    void settingsWindowDone();
    // Something the user should know of the click, for the status line.
    void notice(const QString& text);
    // Where the last band click of the measurement was, in canvas pixels.
    void bandClicked(double x, double y);

private:
    void enterMarker(float x, float y);
    void pickSample(float x, float y);
    // The click moved to the centre of the band under it, when snapping is on.
    float snapped(float x, float y);
    // Whether a new end line lies below the start line across the clicked range.
    bool endBelowStart(const calibration::Line& end) const;
    // The end of a range entry: the edit it makes goes into the history.
    void finishRangeEntry();

    MeasurementDocument& document_;
    const MeasurementState& st_;
    toolkit::Interaction& ui_;
    toolkit::CanvasImage& canvas_;
    calibration::Recompute& recompute_;
    // The state before Setting or the settings window's re-set, while the lines are entered.
    std::optional<MeasurementRecord> rangeEntryStart_;
    bool rangeEntryIsReset_ = false;
    bool snap_ = false;
    std::function<std::optional<QString>(float x, float y)> massOffer_;
};

}  // namespace canvas
