// Two ladder lanes recognised from where the markers lie, the samples sized between them,
// and the lane numbers of the bands.
#include "analysis/lanes.h"
#include "calibration/laddermasses.h"
#include "calibration/lanenumbers.h"
#include "measurement/measurementstate.h"

#include <gtest/gtest.h>

using calibration::Model;

namespace {

// Three lanes on a picture painted at its own size: canvas x is picture x.
gellanes::Lanes threeLanes()
{
    gellanes::Lanes lanes;
    lanes.lanes = {analysis::straightLane(10, 20), analysis::straightLane(40, 50), analysis::straightLane(70, 80)};
    lanes.top = 0;
    lanes.bottom = 100;
    lanes.paintedSize = lanes.pictureSize = QSize(100, 100);
    return lanes;
}

// Markers of 1000, 500, 200 at Rf 0.2, 0.5, 0.8 in each lane at its x text.
void setLadders(MeasurementState& state, const QStringList& laneXs, Model model)
{
    QStringList masses, rfs, xs;
    for (const QString& x : laneXs)
        for (const auto& [mass, rf] : {std::pair{"1000", "0.2"}, {"500", "0.5"}, {"200", "0.8"}}) {
            masses << mass;
            rfs << rf;
            xs << x;
        }
    state.List5.setItems(masses);
    state.List10.setItems(rfs);
    state.List7.setItems(xs);
    state.model = static_cast<std::uint8_t>(model);
}

// The pair the markers in lanes at these x texts make.
std::optional<calibration::LadderPair> pairOf(const QStringList& laneXs, Model model,
                                              const gellanes::Lanes& lanes)
{
    MeasurementState state;
    setLadders(state, laneXs, model);
    return calibration::ladderPair(state, lanes);
}

}  // namespace

TEST(LadderMasses, MarkersInTwoLanesAreTwoLaddersLeftToRight)
{
    const std::optional<calibration::LadderPair> pair = pairOf({"75", "15"}, Model::MonotoneCubic, threeLanes());
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->model, Model::MonotoneCubic);
    EXPECT_EQ(pair->firstLane, 0);
    EXPECT_EQ(pair->secondLane, 2);
    EXPECT_DOUBLE_EQ(pair->first.x, 14.5);
    EXPECT_DOUBLE_EQ(pair->second.x, 74.5);
    EXPECT_EQ(pair->first.markers.size(), 3u);
    EXPECT_EQ(pair->second.markers.size(), 3u);
}

TEST(LadderMasses, OneLaneThreeLanesAMarkerBetweenLanesTooFewMarkersOrNoLanesMakeNoPair)
{
    EXPECT_FALSE(pairOf({"15"}, Model::MonotoneCubic, threeLanes()));
    EXPECT_FALSE(pairOf({"15", "45", "75"}, Model::MonotoneCubic, threeLanes()));
    EXPECT_FALSE(pairOf({"15", "30"}, Model::MonotoneCubic, threeLanes()));
    EXPECT_FALSE(pairOf({"15", "75"}, Model::MonotoneCubic, gellanes::Lanes{}));
    // Two markers in a lane carry the line and point to point, not the cubic or Southern.
    MeasurementState state;
    setLadders(state, {"15", "75"}, Model::Southern);
    state.List5.setItems(state.List5.items().mid(0, 5));
    state.List10.setItems(state.List10.items().mid(0, 5));
    state.List7.setItems(state.List7.items().mid(0, 5));
    EXPECT_FALSE(calibration::ladderPair(state, threeLanes()));
    state.model = static_cast<std::uint8_t>(Model::PointToPoint);
    EXPECT_TRUE(calibration::ladderPair(state, threeLanes()));
}

TEST(LadderMasses, ASampleBetweenTheLaddersTakesTheirMassByItsLane)
{
    // The right ladder ran shorter: its 500 lies at Rf 0.4.
    MeasurementState state;
    setLadders(state, {"15", "75"}, Model::PointToPoint);
    state.List10.setItems({"0.2", "0.5", "0.8", "0.2", "0.4", "0.8"});
    state.List1.setItems({"old", "old", "old"});
    calibration::SampleMasses samples;
    samples.samples = {{QPointF(44.5, 50), "old", "0.45", std::nullopt, 0.45},
                       {QPointF(74.5, 50), "old", "0.4", std::nullopt, 0.4},
                       {std::nullopt, "N/A", "N/A", calibration::SampleFault::PositionUnreadable, std::nullopt}};
    ASSERT_TRUE(calibration::applyTwoLadders(state, samples, threeLanes()));
    // Halfway: 0.45 is 1000^(1/6) 500^(5/6) on the left, 500^(7/8) 200^(1/8) on the right.
    const double left = std::exp(std::log(1000.0) / 6 + std::log(500.0) * 5 / 6);
    const double right = std::exp(std::log(500.0) * 7 / 8 + std::log(200.0) / 8);
    const QString halfway = *calibration::massText((left + right) / 2);
    EXPECT_EQ(state.List1.items(), (QStringList{halfway, "500", "old"}));
    EXPECT_EQ(samples.samples[0].massText, halfway);
    EXPECT_EQ(samples.samples[2].massText, "N/A");
}

TEST(LadderMasses, WithoutAPairNothingChanges)
{
    MeasurementState state;
    setLadders(state, {"15"}, Model::PointToPoint);
    state.List1.setItems({"old"});
    calibration::SampleMasses samples;
    samples.samples = {{QPointF(44.5, 50), "old", "0.45", std::nullopt, 0.45}};
    EXPECT_FALSE(calibration::applyTwoLadders(state, samples, threeLanes()));
    EXPECT_EQ(state.List1.items(), QStringList{"old"});
    EXPECT_EQ(samples.samples[0].massText, "old");
}

TEST(LaneNumbers, CountFromOneForTheLeftmostLaneAndAreEmptyBetweenLanes)
{
    EXPECT_EQ(calibration::laneNumbers(threeLanes(), {"15", "45", "79.4", "30", "x"}),
              (QStringList{"1", "2", "3", "", ""}));
    EXPECT_EQ(calibration::laneNumbers(gellanes::Lanes{}, {"15"}), QStringList{""});
    EXPECT_EQ(calibration::laneName(3), "レーン 4");
}

TEST(LaneNumbers, AreShownOnlyWhenEveryMarkerLiesInALane)
{
    MeasurementState state;
    setLadders(state, {"15", "75"}, Model::Line);
    state.List2.setItems({"45", "30"});
    const std::optional<calibration::BandLanes> numbers = calibration::bandLanes(threeLanes(), state);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->markers, (QStringList{"1", "1", "1", "3", "3", "3"}));
    EXPECT_EQ(numbers->samples, (QStringList{"2", ""}));
    state.List7.setItems({"15", "15", "15", "75", "75", "30"});
    EXPECT_FALSE(calibration::bandLanes(threeLanes(), state));
    EXPECT_FALSE(calibration::bandLanes(threeLanes(), MeasurementState{}));
}
