// The texts of the main window's status line: what the mode asks of the user, and the
// calibration with what is wrong with it.
#pragma once

#include "analysis/gellanes.h"

#include <QString>

struct MeasurementState;
class MarkerFile;
namespace canvas { class Detection; class LaneEditing; }

namespace statustext {

// What the mode asks for; at marker entry with the mass the next marker click offers, when
// it offers one (read from the marker file without taking it).
QString modeText(const MeasurementState& st, const MarkerFile& markerFile);

// The model used, the number of markers and, with four or more, the mean leave-one-out error
// over the inner markers; then why the chosen model is not used and every pair of markers
// whose masses break the order within their ladder (each lane's markers where every marker
// lies in one of the lanes). Parts separated by " · "; empty without markers.
QString calibrationText(const MeasurementState& st, const gellanes::Lanes& lanes = {});

// The whole line: the mode's text, two spaces, the calibration's. With a ladder chosen, marker
// entry names it in place of the marker file's next mass, which the click no longer offers.
QString line(const MeasurementState& st, const MarkerFile& markerFile, const QString& ladderName = QString(),
             const gellanes::Lanes& lanes = {});

// What the line says now: a notice until the next step, else lane mode's prompt, else while
// detecting its prompt with the ladder files that could not be read, else line().
QString windowLine(const QString& notice, const canvas::LaneEditing* lanes, const canvas::Detection* detection,
                   const MeasurementState& st, const MarkerFile& markerFile, const gellanes::Lanes& gelLanes = {});

}  // namespace statustext
