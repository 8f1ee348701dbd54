// The calibration of a gel: every marker's Rf and the least-squares line of ln(mass) on Rf.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct MeasurementState;

namespace calibration {

// What the lists hold in place of a number that could not be computed; short and in
// Latin letters so that it stays legible inside a band label of 6 pixels per character.
inline const QString kNotComputedText = QStringLiteral("N/A");

// Entry index of a list read back as a finite number; nullopt when missing or not one.
std::optional<double> finiteEntry(const QStringList& list, int index);

// A migration line y = slope * x + constant.
struct Line {
    double slope = 0;
    double constant = 0;
    double yAt(double x) const { return slope * x + constant; }
};

// A range line as its list (List8 or List9: x1, y1, x2, y2, slope, constant) keeps it;
// nullopt unless the list holds the six entries with a finite slope and constant.
std::optional<Line> storedLine(const QStringList& entries);

// A range shorter than this (in canvas pixels) is where the two lines meet: the
// rounding of the two line values leaves far less, and no click can fall inside it.
inline constexpr double kLinesMeetSpan = 1e-6;

// ln(mass) = constant + slope * Rf.
struct Calibration {
    double slope = 0;
    double constant = 0;
};

// The sums of the normal equations of the least-squares line y = constant + slope * x.
struct NormalSums {
    double n = 0, sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    void add(double x, double y)
    {
        n += 1;
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += y * x;
    }
};

// The least-squares line of the sums (slope and constant as of y on x): Gauss-Jordan
// elimination of the 2 x 3 normal equations in natural order, without a pivot search, so
// that every digit is reproducible. nullopt when the x values do not spread (the second
// pivot, Σ(x - mean)², is below 1e-10 of Σx²) or the line is not finite.
std::optional<Calibration> solveNormalEquations(const NormalSums& sums);

enum class FitStatus {
    NoMarkers,      // nothing to fit; the measurement keeps its calibration
    Solved,
    TooFewMarkers,  // one marker
    BadMarkers,     // a marker without a positive mass or without an Rf
    SameRf,         // the markers' Rf values do not spread: no line through them
};

enum class MarkerFault {
    MassNotPositive,     // the mass text is not a positive number
    LinesMeet,           // no range length at the marker's x
    PositionUnreadable,  // x or distance missing or not a number
};

struct MarkerFaultAt {
    int index = 0;
    MarkerFault fault = MarkerFault::MassNotPositive;
};

struct MarkerFit {
    FitStatus status = FitStatus::NoMarkers;
    QStringList rfTexts;    // one per marker, kNotComputedText where there is no Rf
    std::vector<double> rf; // one per marker, 0 where there is no Rf
    double yspan = 0;       // range length at the last marker's x (0 when unreadable)
    std::optional<Calibration> calibration;  // only when Solved
    std::vector<MarkerFaultAt> faults;       // in marker order
};

// The fit of the markers given by their mass texts, x texts and distances below the
// start line, between the two lines: ln(mass) on Rf through solveNormalEquations.
MarkerFit fitMarkers(const QStringList& masses, const QStringList& xs,
                     const QStringList& distances, const Line& start, const Line& end);

// The fit of the measurement's markers (List5, List7, List11, the Double line fields),
// written back: List10, markerrf, yspan and the coefficients, which are 0 when the
// calibration cannot be solved. With no markers nothing is written.
MarkerFit refit(MeasurementState& state);
// The same fit, nothing written.
MarkerFit markerFitOf(const MeasurementState& state);

}  // namespace calibration
