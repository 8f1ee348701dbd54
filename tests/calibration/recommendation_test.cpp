// The model the program recommends, judged where the truth is known: one ladder lane of a real
// gel sizes another ladder lane as samples of known size, and two ladders size the lanes between.
#include "calibration/models.h"
#include "calibration/twoladders.h"

#include "pcrgel.h"
#include "realgel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace calibration;

namespace {

// The mean |error| in % of the known bands sized by a model through the markers.
double sizingError(Model model, const std::vector<MarkerPoint>& markers, const std::vector<MarkerPoint>& known)
{
    const ModelCurve curve(model, markers);
    double sum = 0;
    for (const MarkerPoint& band : known)
        sum += std::abs(curve.at(band.rf)->mass - band.mass) / band.mass * 100;
    return sum / static_cast<double>(known.size());
}

std::vector<MarkerPoint> realGelLane(std::size_t lane, bool innerOnly = false)
{
    std::vector<MarkerPoint> points;
    for (std::size_t band = innerOnly ? 1 : 0; band + (innerOnly ? 1 : 0) < realgel::kSizes.size(); ++band)
        points.push_back({(realgel::kCentres[lane][band] - 150) / 500, realgel::kSizes[band]});
    return points;
}

std::vector<MarkerPoint> pcrGelLane(std::size_t which)
{
    std::vector<MarkerPoint> points;
    for (std::size_t band = 0; band < pcrgel::kCentres[which].size(); ++band)
        points.push_back({(pcrgel::kCentres[which][band] - pcrgel::kStartRow) / (pcrgel::kEndRow - pcrgel::kStartRow),
                          pcrgel::kLadderSizes[band]});
    return points;
}

// The best of the four models at a sizing and the recommended one's figure.
struct Outcome {
    double best = INFINITY;
    double recommended = 0;
};

// A 9-band protein ladder as SDS-PAGE runs it (250 to 10 kDa), each band a little off the
// smooth curve in the same way in every lane, as proteins are; lane 10 ran as lane 1 to a few
// thousandths of Rf.
const std::vector<MarkerPoint> kProteinLane1{{0.100, 250}, {0.283, 130}, {0.332, 100}, {0.448, 70}, {0.490, 55},
                                             {0.629, 35},  {0.696, 25},  {0.853, 15},  {0.950, 10}};
const std::vector<MarkerPoint> kProteinLane10{{0.102, 250}, {0.281, 130}, {0.333, 100}, {0.450, 70}, {0.488, 55},
                                              {0.631, 35},  {0.695, 25},  {0.855, 15},  {0.948, 10}};

}  // namespace

TEST(Recommendation, TheMonotoneCubicStaysBetweenItsMarkersAtItsEnds)
{
    // Without the limiter at the end slope the cubic dips below 100 bp (98) before reaching it.
    const std::vector<MarkerPoint> markers{{0.45, 300}, {0.50, 200}, {0.75, 100}};
    const double mass = ModelCurve(Model::MonotoneCubic, markers).at(0.70)->mass;
    EXPECT_GT(mass, 100);
    EXPECT_LT(mass, 200);
}

TEST(Recommendation, ComparedFigureAllowsForTheGapALeftOutMarkerDoubles)
{
    EXPECT_EQ(gapPower(Model::Line), 0);
    EXPECT_EQ(gapPower(Model::PointToPoint), 2);
    EXPECT_EQ(gapPower(Model::MonotoneCubic), 3);
    EXPECT_EQ(gapPower(Model::Southern), 3);
    EXPECT_DOUBLE_EQ(comparedPercent(Model::Line, 4.9), 4.9);
    EXPECT_DOUBLE_EQ(comparedPercent(Model::PointToPoint, 6.6), 1.65);
    EXPECT_DOUBLE_EQ(comparedPercent(Model::Southern, 8.0), 1.0);
}

TEST(Recommendation, ASparseProteinLadderRecommendsACurveThatSizesTheOtherLaneBest)
{
    const ModelComparison comparison = compareModels({kProteinLane1});
    ASSERT_EQ(comparison.models.size(), 4u);
    // Left out, every curve does worse than the line ...
    const double lineMean = comparison.models[0].pooled->meanPercent;
    for (std::size_t m = 1; m < 4; ++m)
        EXPECT_GT(comparison.models[m].pooled->meanPercent, lineMean + 2) << m;
    // ... but with the gap allowed for, a curve is recommended, and it sizes lane 10 several
    // times better than the line.
    ASSERT_TRUE(comparison.recommended);
    EXPECT_NE(*comparison.recommended, Model::Line);
    const std::vector<MarkerPoint> known(kProteinLane10.begin() + 1, kProteinLane10.end() - 1);
    Outcome outcome;
    for (const Model model : kModels)
        outcome.best = std::min(outcome.best, sizingError(model, kProteinLane1, known));
    outcome.recommended = sizingError(*comparison.recommended, kProteinLane1, known);
    EXPECT_LT(outcome.recommended, outcome.best + 0.5);
    EXPECT_GT(sizingError(Model::Line, kProteinLane1, known), 3 * outcome.recommended);
    EXPECT_FALSE(comparison.why.isEmpty());
    EXPECT_TRUE(comparison.why.startsWith(modelName(*comparison.recommended) + " を推奨")) << comparison.why.toStdString();
}

TEST(Recommendation, OneLadderLaneOfTheRealGelSizesTheOtherLanesWithinHalfAPointOfTheBest)
{
    for (const std::size_t markers : {0u, 3u}) {
        const std::optional<Model> recommended = recommendedModel(realGelLane(markers));
        ASSERT_TRUE(recommended);
        for (std::size_t lane = 0; lane < 4; ++lane) {
            if (lane == markers)
                continue;
            SCOPED_TRACE("lane " + std::to_string(lane + 1) + " from lane " + std::to_string(markers + 1));
            Outcome outcome;
            for (const Model model : kModels)
                outcome.best = std::min(outcome.best, sizingError(model, realGelLane(markers), realGelLane(lane, true)));
            outcome.recommended = sizingError(*recommended, realGelLane(markers), realGelLane(lane, true));
            EXPECT_LT(outcome.recommended, outcome.best + 0.5);
        }
    }
}

TEST(Recommendation, TwoLaddersOfTheRealGelArePooledAndSizeTheLanesBetweenWithinHalfAPointOfTheBest)
{
    const std::vector<MarkerPoint> first = realGelLane(0), second = realGelLane(3);
    const ModelComparison comparison = compareModels({first, second});
    // Every model has each lane's figures, the pooled ones and the lanes sized from each other.
    for (const ModelFigures& figures : comparison.models) {
        SCOPED_TRACE(modelKey(figures.model).toStdString());
        ASSERT_EQ(figures.ladders.size(), 2u);
        ASSERT_TRUE(figures.ladders[0] && figures.ladders[1] && figures.pooled && figures.compared &&
                    figures.crossLanePercent);
        // Thirteen inner markers each: the pooled mean is the lanes' means averaged.
        EXPECT_NEAR(figures.pooled->meanPercent, (figures.ladders[0]->meanPercent + figures.ladders[1]->meanPercent) / 2,
                    1e-9);
        EXPECT_DOUBLE_EQ(figures.pooled->largestPercent,
                         std::max(figures.ladders[0]->largestPercent, figures.ladders[1]->largestPercent));
    }
    ASSERT_TRUE(comparison.recommended);
    EXPECT_NE(*comparison.recommended, Model::Line);

    // Lanes 2 and 3 sized between the two ladders by their x, as the program sizes samples.
    const double x[4] = {388.5, 615.5, 842, 1071};
    const auto twoLadderError = [&](Model model) {
        const TwoLadders ladders(model, LadderLane{first, x[0]}, LadderLane{second, x[3]});
        double sum = 0;
        int count = 0;
        for (const std::size_t lane : {1u, 2u})
            for (const MarkerPoint& band : realGelLane(lane, true)) {
                sum += std::abs(ladders.mass(x[lane], band.rf)->mass - band.mass) / band.mass * 100;
                ++count;
            }
        return sum / count;
    };
    Outcome outcome;
    for (const Model model : kModels)
        outcome.best = std::min(outcome.best, twoLadderError(model));
    outcome.recommended = twoLadderError(*comparison.recommended);
    EXPECT_LT(outcome.recommended, outcome.best + 0.5);
    EXPECT_LT(outcome.recommended, twoLadderError(Model::Line) / 2);
}

TEST(Recommendation, TheTwoLaddersOfThePcrGelRecommendACurveWithEachLanesFigures)
{
    // Within each lane the line is about five times worse than the curves; across the lanes
    // (shown, never used to recommend) the lanes ran too unevenly for any model.
    const ModelComparison comparison = compareModels({pcrGelLane(0), pcrGelLane(1)});
    ASSERT_TRUE(comparison.recommended);
    EXPECT_NE(*comparison.recommended, Model::Line);
    const ModelFigures& line = comparison.models[0];
    for (std::size_t m = 1; m < 4; ++m) {
        const ModelFigures& curve = comparison.models[m];
        ASSERT_TRUE(curve.pooled && line.pooled);
        EXPECT_GT(line.pooled->meanPercent, 3 * curve.pooled->meanPercent) << m;
        ASSERT_TRUE(curve.crossLanePercent);
        EXPECT_GT(*curve.crossLanePercent, 5.0) << m;
    }
}

TEST(Recommendation, FewMarkersOrAModelALadderCannotCarryGiveNoFigures)
{
    // Three markers: no inner markers to leave out but one, too few to judge by.
    EXPECT_FALSE(recommendedModel({{0.2, 100}, {0.5, 50}, {0.8, 10}}));
    // A second ladder whose masses do not fall: only the line can be used, and it is recommended.
    const std::vector<MarkerPoint> good{{0.2, 100}, {0.4, 60}, {0.6, 30}, {0.8, 10}};
    const std::vector<MarkerPoint> bad{{0.2, 100}, {0.4, 60}, {0.6, 70}, {0.8, 10}};
    const ModelComparison comparison = compareModels({good, bad});
    EXPECT_EQ(comparison.recommended, Model::Line);
    for (std::size_t m = 1; m < 4; ++m) {
        EXPECT_FALSE(comparison.models[m].usable);
        EXPECT_FALSE(comparison.models[m].pooled);
    }
}
