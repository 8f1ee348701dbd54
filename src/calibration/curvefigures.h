// The standard curve of a measurement: the points, the line and the figures its window
// shows, taken from the one calibration fit so that they can never disagree with it.
#pragma once

#include "calibration/fit.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct MeasurementState;

namespace calibration {

// A marker whose mass the line gives back off by more than this is shown as suspect:
// a mistyped mass or a marker clicked on the wrong band.
inline constexpr double kSuspectErrorPercent = 10;

struct CurveMarker {
    int index = 0;           // in List5
    QString massText;        // as typed
    double mass = 0;
    double rf = 0;
    double lineMass = 0;     // e^(constant + slope * Rf)
    double errorPercent = 0; // (lineMass - mass) / mass * 100
    bool suspect = false;    // |errorPercent| > kSuspectErrorPercent
    bool secondLadder = false;  // of the second of two ladders (their lanes in ladderNames)
};

struct CurveSample {
    int index = 0;     // in List1
    QString massText;  // as listed
    double mass = 0;
    double rf = 0;
};

struct CurveFigures {
    // Why no curve can be drawn, in one line; nullopt when there is one.
    std::optional<QString> notDrawn;
    Calibration calibration;
    // R² of ln(mass) on Rf; nullopt when every marker has the same mass (no spread to explain).
    std::optional<double> rSquared;
    std::vector<CurveMarker> markers;  // in marker order
    std::vector<CurveSample> samples;  // the listed samples that have an Rf and a mass
    // The two ladders' lanes when the samples are sized from two ladders; empty otherwise.
    QStringList ladderNames;
};

// The figures of the markers (mass texts, x texts, distances below the start line
// between the two lines, as the fit takes them) and of the samples as their lists
// hold them (List1 masses, List4 Rf).
CurveFigures curveFigures(const QStringList& masses, const QStringList& xs,
                          const QStringList& distances, const Line& start, const Line& end,
                          const QStringList& sampleMasses, const QStringList& sampleRfs);

// The same for the measurement's lists and lines.
CurveFigures curveFigures(const MeasurementState& state);

}  // namespace calibration
