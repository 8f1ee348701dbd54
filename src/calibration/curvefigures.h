// The standard curve of a measurement: the points, the line and the figures its window
// shows, taken from the one calibration fit so that they can never disagree with it.
#pragma once

#include "calibration/fit.h"
#include "calibration/models.h"
#include "calibration/ranges.h"
#include "analysis/gellanes.h"

#include <QPointF>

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
    // The model in use (see curveFigures with the lanes): the line's mass at the marker and its
    // error (with two ladders, its own lane's line); a curve through the markers gives each
    // marker back, so its mass and error with the marker left out of its ladder stand there.
    std::optional<double> fittedMass;
    std::optional<double> fittedErrorPercent;
    // The marker left out of its ladder, by the model chosen (the model in use with two ladders).
    LeaveOneOut leftOut;
    bool outOfOrder = false;  // its mass and a neighbour's in its ladder do not fall as Rf grows
    // Band detection sized it with doubt and the user has not confirmed the size yet.
    bool sizeDoubtful = false;
    // Its mass as shown: "？" after a size detection proposed with doubt.
    QString shownMass() const { return sizeDoubtful ? massText + QStringLiteral("？") : massText; }
};

struct CurveSample {
    int index = 0;     // in List1
    QString massText;  // as listed
    double mass = 0;
    double rf = 0;
    // How far its mass can be trusted under the model in use, from each ladder's own model
    // and weighed between two ladders as the masses are: the line's 95 % prediction interval,
    // or a curve's estimate in %.
    std::optional<MassRange> lineRange;
    std::optional<double> estimatePercent;
    bool extrapolated = false;  // outside the markers of a ladder it draws on
};

// A curve through one ladder's markers, as (Rf, mass) points across the plotted Rf.
struct CurveTrace {
    std::vector<QPointF> points;
    bool secondLadder = false;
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
    // The model that gives the masses, the line where the chosen one cannot be used.
    Model model = Model::Line;
    // The curves drawn: none for the line of one ladder (calibration gives it), else one per
    // ladder; with two ladders and the line, each lane's line in ladderLines.
    std::vector<CurveTrace> traces;
    std::vector<Calibration> ladderLines;
};

// The figures of the markers (mass texts, x texts, distances below the start line
// between the two lines, as the fit takes them) and of the samples as their lists
// hold them (List1 masses, List4 Rf).
CurveFigures curveFigures(const QStringList& masses, const QStringList& xs,
                          const QStringList& distances, const Line& start, const Line& end,
                          const QStringList& sampleMasses, const QStringList& sampleRfs);

// The same for the measurement's lists and lines, as the line gives them.
CurveFigures curveFigures(const MeasurementState& state);

// The figures as the model in use gives them: the curve, the markers' fitted masses and
// errors, which markers are suspect, the samples' ranges; with markers in two ladder lanes
// (see ladderPair), each lane's own model. With the line and one ladder the figures are those
// of curveFigures(state), which the model's own fields repeat.
CurveFigures curveFigures(const MeasurementState& state, const gellanes::Lanes& lanes);

}  // namespace calibration
