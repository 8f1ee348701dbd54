// Calibration models of mass against Rf through the markers: the least-squares line of
// ln(mass), and three curves through every marker (point to point, monotone cubic and
// local Southern), with their leave-one-out errors.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace calibration {

enum class Model { Line, PointToPoint, MonotoneCubic, Southern };

inline constexpr Model kModels[] = {Model::Line, Model::PointToPoint, Model::MonotoneCubic,
                                    Model::Southern};

// The model's name as the user sees it: 直線, 折れ線, 単調3次, Southern.
QString modelName(Model model);
// The model's name in a data file and in the settings: "line", "point-to-point",
// "monotone-cubic", "southern".
QString modelKey(Model model);
std::optional<Model> modelFromKey(const QString& key);

struct MarkerPoint {
    double rf = 0;
    double mass = 0;  // positive
};

// A mass the model gives at an Rf; extrapolated outside the markers' Rf range, where every
// model but the line continues straight in ln(mass) through the two outermost markers.
struct ModelMass {
    double mass = 0;
    bool extrapolated = false;
};

// Why a model cannot be used with these markers, in one line; nullopt when it can.
// Every model needs two markers at different Rf; the curves through the markers need them
// at different Rf and the masses falling as Rf grows.
std::optional<QString> modelUnusable(Model model, const std::vector<MarkerPoint>& markers);

// The model through the markers (in any order), once, to be evaluated at many Rf.
class ModelCurve {
public:
    ModelCurve(Model model, std::vector<MarkerPoint> markers);

    Model model() const { return model_; }
    // nullopt where the model cannot be used (see modelUnusable) or the mass exceeds a Double.
    std::optional<ModelMass> at(double rf) const;
    const std::optional<QString>& unusable() const { return unusable_; }

private:
    double lnMassInside(double rf) const;
    double southernMass(std::size_t first, double rf) const;

    Model model_;
    std::optional<QString> unusable_;
    std::vector<double> x_, y_;  // Rf ascending, ln(mass)
    std::vector<double> mass_;
    std::vector<double> slope_;  // the monotone cubic's slopes at the markers
    double lineConstant_ = 0, lineSlope_ = 0;
};

// A marker's leave-one-out figure: its mass from the model fitted to the other markers.
struct LeaveOneOut {
    std::optional<double> mass;    // nullopt when the others cannot carry the model
    std::optional<double> errorPercent;  // (mass - typed) / typed * 100
    bool extrapolated = false;     // the first or last marker by Rf: outside the others
};

// One per marker, in the markers' own order.
std::vector<LeaveOneOut> leaveOneOut(Model model, const std::vector<MarkerPoint>& markers);

// Mean and largest |leave-one-out error| over the inner markers (never the first or last
// by Rf); nullopt with fewer than four markers or where a marker's figure is missing.
struct LeaveOneOutSummary {
    double meanPercent = 0;
    double largestPercent = 0;
};
std::optional<LeaveOneOutSummary> leaveOneOutSummary(Model model, const std::vector<MarkerPoint>& markers);

// Neighbours by Rf whose masses do not fall: the upper marker (lower Rf) is no heavier than
// the one below it, the usual sign of a mistyped mass or a default taken for the wrong band.
// Indexes into the markers as given.
struct OrderBreak {
    std::size_t upper = 0;
    std::size_t lower = 0;
};
std::vector<OrderBreak> orderBreaks(const std::vector<MarkerPoint>& markers);

// How fast a model's error grows with the gap between neighbouring markers, as a power of the
// gap: 0 for the line (a least-squares line hardly moves when one marker is left out), 2 for
// point to point, 3 for the monotone cubic and Southern.
int gapPower(Model model);

// The figure the models are compared by: the mean leave-one-out error divided by 2^gapPower.
// Leaving a marker out doubles the gap a curve through the markers must bridge there, which
// inflates its error four to eight times over what it makes between markers as they stand.
double comparedPercent(Model model, double leaveOneOutMeanPercent);

// One model's figures over one or more ladders (the marker lanes of one gel).
struct ModelFigures {
    Model model = Model::Line;
    bool usable = false;  // every ladder carries the model
    // Over the inner markers of every ladder together; nullopt where no ladder has figures.
    std::optional<LeaveOneOutSummary> pooled;
    // Each ladder's own, in the ladders' order.
    std::vector<std::optional<LeaveOneOutSummary>> ladders;
    std::optional<double> compared;  // comparedPercent of the pooled mean
    // With two ladders: the mean |error| of the inner markers of each sized by the other's
    // model, how unevenly the lanes ran. Shown beside the figures, never used to recommend.
    std::optional<double> crossLanePercent;
};

struct ModelComparison {
    std::vector<ModelFigures> models;  // in kModels order
    std::optional<Model> recommended;  // the lowest compared figure among the usable models
    QString why;                       // why it is recommended, in one line; empty without one
};

// The models compared over the ladders (each a lane's markers; one ladder for markers that
// are not read as two lanes). A ladder needs four markers for figures of its own.
ModelComparison compareModels(const std::vector<std::vector<MarkerPoint>>& ladders);

// The model recommended for one ladder: compareModels({markers}).recommended.
std::optional<Model> recommendedModel(const std::vector<MarkerPoint>& markers);

}  // namespace calibration
