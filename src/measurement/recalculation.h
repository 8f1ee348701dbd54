// What follows an edit of the bands, the lanes or the calibration: the canvas drawn anew
// from the picture, the calibration fit and every sample's mass. The calibration does it;
// the document's edits ask for it.
#pragma once

#include <QString>

class Recalculation {
public:
    virtual ~Recalculation() = default;

    // The canvas redraw: picture, lines, markers. False when the picture cannot be read,
    // the measurement then left as it was.
    virtual bool calculate() = 0;
    // Every marker's Rf and the calibration.
    virtual void FitLine() = 0;
    // The refit, every sample's Rf and mass listed and drawn.
    virtual void band() = 0;
    // Why the last redraw failed, then what the edit did.
    virtual void tellRedrawFailed(const QString& outcome) = 0;
};
