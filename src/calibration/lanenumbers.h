// The lane each band lies in, numbered as the user counts lanes: 1 for the leftmost found.
#pragma once

#include "analysis/gellanes.h"

#include <QString>
#include <QStringList>
#include <optional>

struct MeasurementState;

namespace calibration {

// The lane (0 for the leftmost) under a band's canvas x and y texts (without a y, where the
// lanes cross the middle of the range); none when the text is no number or the band lies
// between lanes or no lanes were found.
std::optional<int> laneOfBand(const gellanes::Lanes& lanes, const QString& xText, const QString& yText = {});

// The lane number of every band, by its x and y texts: the lane's number across the gel,
// empty where there is none.
QStringList laneNumbers(const gellanes::Lanes& lanes, const QStringList& xs, const QStringList& ys = {});

// The lane numbers of the markers (List7) and the samples (List2), in list order.
struct BandLanes {
    QStringList markers;
    QStringList samples;
};

// The lane numbers shown beside the bands: only when there are markers and every one lies in
// a lane found. Lanes that leave a marker outside do not match the gel as the user reads it
// (a picture that is no gel, lines set across only some of it), and numbers from them would
// mislead.
std::optional<BandLanes> bandLanes(const gellanes::Lanes& lanes, const MeasurementState& state);

// "レーン n" for the lane (0 for the leftmost), as the windows and the report name it.
QString laneName(int lane);
// "レーン n" for a lane of the gel by its number across the gel.
QString laneName(const gellanes::Lanes& lanes, int lane);

}  // namespace calibration
