// A recipe: the settings of a measurement that --analyze applies to every picture of a kind,
// kept as a small UTF-8 text file of "key = value" lines ("#" begins a comment):
//   ladder = 1 kb Plus DNA Ladder
//   ladder-lanes = 1,12        (or auto)
//   model = southern           (line, point-to-point, monotone-cubic, southern)
//   quantity = method=gaussians;load=1
// Saved from the window (ファイル → "この設定を保存") or written by hand.
#pragma once

#include "analysis/gellanes.h"

#include <QString>
#include <optional>

struct MeasurementState;

namespace recipe {

// Every setting as its text, empty where the recipe does not set it.
struct Recipe {
    QString ladder;
    QString ladderLanes;
    QString model;
    QString quantity;
    bool operator==(const Recipe&) const = default;
};

// The file's text: a comment line, then one line for each setting it holds.
QString text(const Recipe& recipe);
// The recipe of a text; none, with why (its line named), for a line that is not a setting of
// this program.
std::optional<Recipe> parse(const QString& text, QString* why);
std::optional<Recipe> read(const QString& path, QString* why);

// The settings of the measurement: the ladder (its quantities' own, else the ladder chosen), the
// lanes holding its markers by their numbers across the gel, its model and its quantity settings.
Recipe ofMeasurement(const MeasurementState& state, const gellanes::Lanes& lanes, const QString& chosenLadder);

}  // namespace recipe
