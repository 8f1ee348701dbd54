// The sample masses of a gel run with a ladder at each side.
#include "calibration/laddermasses.h"

#include "calibration/lanenumbers.h"
#include "calibration/modelmasses.h"
#include "calibration/markermass.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <algorithm>
#include <map>
#include <utility>

namespace calibration {

int ladderMarkersNeeded(Model model)
{
    switch (model) {
    case Model::Line:
    case Model::PointToPoint:
        return 2;
    case Model::MonotoneCubic:
    case Model::Southern:
        break;
    }
    return 3;
}

std::optional<LadderPair> ladderPair(const MeasurementState& state, const gellanes::Lanes& lanes)
{
    if (lanes.empty())
        return std::nullopt;
    const QStringList& masses = state.List5.items();
    const QStringList& rfs = state.List10.items();
    const QStringList& xs = state.List7.items();
    if (rfs.size() != masses.size() || xs.size() != masses.size())
        return std::nullopt;
    // Ordered by lane, so that the first ladder is the left one.
    std::map<int, std::vector<MarkerPoint>> byLane;
    std::map<int, std::vector<int>> entries;
    for (qsizetype i = 0; i < masses.size(); ++i) {
        const std::optional<double> mass = markermass::massValue(masses.at(i));
        const std::optional<double> rf = numbertext::toDouble(rfs.at(i));
        const std::optional<int> lane = laneOfBand(lanes, xs.at(i));
        // A marker outside the lanes could belong to either ladder: the markers stay one.
        if (!mass || *mass <= 0 || !rf || !lane)
            return std::nullopt;
        byLane[*lane].push_back(MarkerPoint{*rf, *mass});
        entries[*lane].push_back(static_cast<int>(i));
    }
    if (byLane.size() != 2)
        return std::nullopt;
    LadderPair pair;
    pair.model = static_cast<Model>(state.model);
    const auto& [firstLane, firstMarkers] = *byLane.begin();
    const auto& [secondLane, secondMarkers] = *byLane.rbegin();
    for (const std::vector<MarkerPoint>* markers : {&firstMarkers, &secondMarkers})
        if (static_cast<int>(markers->size()) < ladderMarkersNeeded(pair.model) ||
            modelUnusable(pair.model, *markers))
            return std::nullopt;
    pair.firstLane = firstLane;
    pair.secondLane = secondLane;
    pair.first = LadderLane{firstMarkers, lanes.middle(firstLane)};
    pair.second = LadderLane{secondMarkers, lanes.middle(secondLane)};
    pair.firstEntries = entries.begin()->second;
    pair.secondEntries = entries.rbegin()->second;
    return pair;
}

std::vector<OrderBreak> markerOrderBreaks(const MeasurementState& state, const gellanes::Lanes& lanes)
{
    const QStringList& masses = state.List5.items();
    const QStringList& rfs = state.List10.items();
    const QStringList& xs = state.List7.items();
    // The markers as the models see them: List5's first ones with an Rf and a positive mass.
    std::vector<MarkerPoint> points;
    std::vector<std::optional<int>> laneOf;
    for (qsizetype i = 0; i < masses.size() && i < rfs.size(); ++i) {
        const std::optional<double> mass = markermass::massValue(masses.at(i));
        const std::optional<double> rf = numbertext::toDouble(rfs.at(i));
        if (!mass || *mass <= 0 || !rf)
            break;
        points.push_back(MarkerPoint{*rf, *mass});
        laneOf.push_back(lanes.empty() || i >= xs.size() ? std::nullopt : laneOfBand(lanes, xs.at(i)));
    }
    // A marker outside the lanes could belong to any ladder: then the markers are one.
    const bool inLanes = std::all_of(laneOf.begin(), laneOf.end(), [](const auto& lane) { return lane.has_value(); });
    std::map<int, std::vector<std::size_t>> ladders;
    for (std::size_t i = 0; i < points.size(); ++i)
        ladders[inLanes ? *laneOf[i] : 0].push_back(i);
    std::vector<OrderBreak> breaks;
    for (const auto& [lane, members] : ladders) {
        std::vector<MarkerPoint> own;
        for (const std::size_t i : members)
            own.push_back(points[i]);
        for (const OrderBreak& b : orderBreaks(own))
            breaks.push_back({members[b.upper], members[b.lower]});
    }
    return breaks;
}

std::optional<LadderPair> applyTwoLadders(const MeasurementState& state, SampleMasses& samples,
                                          const gellanes::Lanes& lanes, QStringList& masses)
{
    const std::optional<LadderPair> pair = ladderPair(state, lanes);
    if (!pair)
        return std::nullopt;
    const TwoLadders ladders(pair->model, pair->first, pair->second);
    masses = sampleMassTexts(masses, samples, [&](const SampleMass& sample) -> std::optional<ModelMass> {
        if (!sample.position)
            return std::nullopt;
        return ladders.mass(sample.position->x(), *sample.rf);
    });
    return pair;
}

std::optional<LadderPair> applyTwoLadders(MeasurementState& state, SampleMasses& samples,
                                          const gellanes::Lanes& lanes)
{
    QStringList masses = state.List1.items();
    const std::optional<LadderPair> pair = applyTwoLadders(std::as_const(state), samples, lanes, masses);
    if (pair)
        state.List1.setItems(masses);
    return pair;
}

}  // namespace calibration
