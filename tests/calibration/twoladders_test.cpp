// Samples sized from two ladder lanes: the real gel, which runs further on one side, and a
// synthetic gel that smiles.
#include "calibration/twoladders.h"

#include "calibration/realgel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using calibration::LadderLane;
using calibration::MarkerPoint;
using calibration::Model;

double laneCentre(std::size_t lane) { return (realgel::kLanes[lane][0] + realgel::kLanes[lane][1]) / 2.0; }

LadderLane realLadder(std::size_t lane)
{
    LadderLane ladder{{}, laneCentre(lane)};
    for (std::size_t band = 0; band < realgel::kSizes.size(); ++band)
        ladder.markers.push_back({realgel::kCentres[lane][band], realgel::kSizes[band]});
    return ladder;
}

// The mean |error| in % over the 13 inner bands of the real gel's lanes 2 and 3: the top and
// bottom bands lie beyond the ladders' ends in some lanes, where every curve extrapolates.
template <typename Sizing>
double meanErrorOfMiddleLanes(const Sizing& massAt)
{
    double sum = 0;
    int count = 0;
    for (const std::size_t lane : {1u, 2u})
        for (std::size_t band = 1; band + 1 < realgel::kSizes.size(); ++band) {
            const std::optional<calibration::ModelMass> mass = massAt(laneCentre(lane), realgel::kCentres[lane][band]);
            EXPECT_TRUE(mass);
            sum += std::abs(mass.value_or(calibration::ModelMass{}).mass / realgel::kSizes[band] - 1) * 100;
            ++count;
        }
    return sum / count;
}

TEST(TwoLadders, TheRealGelsMiddleLanesFromItsFirstLaneAlone)
{
    const LadderLane first = realLadder(0);
    const std::optional<Model> model = calibration::recommendedModel(first.markers);
    ASSERT_TRUE(model);
    const calibration::ModelCurve curve(*model, first.markers);
    const double error = meanErrorOfMiddleLanes([&curve](double, double y) { return curve.at(y); });
    // About 6 %: the first lane runs about 7 rows further than the last.
    EXPECT_LT(error, 8.0) << calibration::modelKey(*model).toStdString();
}

TEST(TwoLadders, TheRealGelsMiddleLanesFromLaddersAtBothSides)
{
    // The gel runs about 7 rows further in its first lane than in its last; between them the
    // two ladders take most of that out.
    // The gel's curve bends too much for the straight line (about 9.5 %); the curves through
    // the markers come to about 3.1 to 3.3 %.
    for (const Model model : {Model::PointToPoint, Model::MonotoneCubic, Model::Southern}) {
        const calibration::TwoLadders ladders(model, realLadder(0), realLadder(3));
        const double error =
            meanErrorOfMiddleLanes([&ladders](double x, double y) { return ladders.mass(x, y); });
        EXPECT_LT(error, 4.0) << calibration::modelKey(model).toStdString();
    }
}

TEST(TwoLadders, AtOrBeyondALadderLaneItsOwnMassIsTaken)
{
    const LadderLane left{{{100, 1000}, {200, 500}, {300, 100}}, 10};
    const LadderLane right{{{110, 1000}, {210, 500}, {310, 100}}, 50};
    const calibration::TwoLadders ladders(Model::PointToPoint, left, right);
    EXPECT_DOUBLE_EQ(ladders.mass(10, 200)->mass, 500);
    EXPECT_DOUBLE_EQ(ladders.mass(0, 200)->mass, 500);
    EXPECT_DOUBLE_EQ(ladders.mass(50, 210)->mass, 500);
    EXPECT_DOUBLE_EQ(ladders.mass(80, 210)->mass, 500);
    // Halfway across, halfway between the masses the two ladders give at row 205.
    const double fromLeft = 500 * std::pow(100.0 / 500.0, 5.0 / 100.0);
    const double fromRight = 1000 * std::pow(500.0 / 1000.0, 95.0 / 100.0);
    EXPECT_DOUBLE_EQ(ladders.mass(30, 205)->mass, (fromLeft + fromRight) / 2);
    EXPECT_FALSE(ladders.mass(30, 205)->extrapolated);
    EXPECT_TRUE(ladders.mass(30, 90)->extrapolated);
}

TEST(TwoLadders, ALadderThatCannotCarryTheModelGivesNoMass)
{
    const LadderLane left{{{100, 1000}, {200, 500}, {300, 100}}, 10};
    const LadderLane single{{{110, 1000}}, 50};
    const calibration::TwoLadders ladders(Model::MonotoneCubic, left, single);
    EXPECT_FALSE(ladders.mass(30, 205));
    EXPECT_TRUE(ladders.mass(10, 205));
}

// A synthetic gel of five lanes 100 columns apart whose wells lie on row 50: the middle lane
// runs 8 rows further at the front than the outer ones (a smile) and the right side 6 rows
// further than the left. Each lane's bands lie at the same fraction of its own run, which is
// what Rf within each lane measures.
TEST(TwoLadders, ASmilingGelsMiddleLaneFromLaddersInTheOuterLanes)
{
    const std::vector<double> ladderSizes{10000, 6000, 4000, 3000, 2000, 1500, 1000, 700, 500, 300, 200, 100};
    const std::vector<double> sampleSizes{8000, 5000, 2500, 1200, 850, 600, 400, 250, 150};
    const auto front = [](double x) { return 500 + 6 * (x - 100) / 400 + 8 * (1 - std::pow((x - 300) / 200, 2)); };
    // Where a size runs, as the fraction of the run, falling off at both ends as gels do.
    const auto fraction = [](double size) {
        const double u = std::log(12000 / size) / std::log(12000 / 80.0);
        return u - 0.3 * std::sin(2 * M_PI * u) / (2 * M_PI);
    };
    const auto row = [&](double x, double size) { return 50 + (front(x) - 50) * fraction(size); };
    const auto ladderAt = [&](double x, bool asRf) {
        LadderLane lane{{}, x};
        for (const double size : ladderSizes)
            lane.markers.push_back({asRf ? fraction(size) : row(x, size), size});
        return lane;
    };

    double byRfSum = 0, byRowSum = 0;
    const calibration::TwoLadders byRf(Model::MonotoneCubic, ladderAt(100, true), ladderAt(500, true));
    const calibration::TwoLadders byRow(Model::MonotoneCubic, ladderAt(100, false), ladderAt(500, false));
    for (const double size : sampleSizes) {
        byRfSum += std::abs(byRf.mass(300, fraction(size))->mass / size - 1) * 100;
        byRowSum += std::abs(byRow.mass(300, row(300, size))->mass / size - 1) * 100;
    }
    EXPECT_LT(byRfSum / sampleSizes.size(), 1.0);
    // By picture row the bow stays: the two outer ladders cannot tell that the middle ran further.
    EXPECT_GT(byRowSum / sampleSizes.size(), 1.0);
}

}  // namespace
