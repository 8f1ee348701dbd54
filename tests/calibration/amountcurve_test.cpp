// The standard curve of amounts: the 95 % range of a worked example, and which standards give a
// curve at all (a flat ladder, amounts that do not follow the volumes, an offset that would give
// a band of no volume an amount).
#include "calibration/amountcurve.h"

#include <gtest/gtest.h>

namespace {

using calibration::AmountCurve;
using calibration::AmountStandard;

// Five standards worked by hand: with an offset, slope 0.99, offset 1.1, residuals' deviation
// 2.4967 (3 degrees of freedom, t = 3.1824); through the origin, slope 1.02, deviation 2.2249
// (4, t = 2.7764).
const std::vector<AmountStandard> kWorked{{10, 12}, {20, 19}, {30, 33}, {40, 38}, {50, 52}};

TEST(AmountCurve, TheRangesOfAWorkedExample)
{
    const std::optional<calibration::AmountFit> offset = calibration::fitAmountCurve(AmountCurve::WithOffset, kWorked);
    ASSERT_TRUE(offset);
    EXPECT_NEAR(offset->slope, 0.99, 1e-12);
    EXPECT_NEAR(offset->offset, 1.1, 1e-12);
    // 25.85 ± 3.1824 · 2.4967 · √(1 + 1/5 + 25/1000).
    const calibration::AmountEstimate at25 = calibration::estimateAmount(*offset, 25);
    EXPECT_NEAR(at25.amount, 25.85, 1e-9);
    EXPECT_NEAR(*at25.low, 17.0559, 1e-4);
    EXPECT_NEAR(*at25.high, 34.6441, 1e-4);
    EXPECT_FALSE(at25.outsideStandards);
    // 6.05 − 10.73 lies below zero: no band holds less than nothing.
    const calibration::AmountEstimate at5 = calibration::estimateAmount(*offset, 5);
    EXPECT_NEAR(at5.amount, 6.05, 1e-9);
    EXPECT_EQ(*at5.low, 0);
    EXPECT_NEAR(*at5.high, 16.7838, 1e-4);
    EXPECT_TRUE(at5.outsideStandards);

    const std::optional<calibration::AmountFit> origin = calibration::fitAmountCurve(AmountCurve::ThroughOrigin, kWorked);
    ASSERT_TRUE(origin);
    const calibration::AmountEstimate through = calibration::estimateAmount(*origin, 25);
    EXPECT_NEAR(through.amount, 25.5, 1e-9);
    EXPECT_NEAR(*through.low, 18.9813, 1e-4);
    EXPECT_NEAR(*through.high, 32.0187, 1e-4);

    const std::optional<calibration::AmountFitRanges> ranges = calibration::fitRanges(*offset);
    ASSERT_TRUE(ranges);
    // 0.99 − 3.1824 · 2.4967 / √1000; 1.1 − 3.1824 · 2.4967 · √(1/5 + 900/1000).
    EXPECT_NEAR(ranges->slopeLow, 0.73874, 1e-4);
    EXPECT_NEAR(ranges->offsetLow, -7.23331, 1e-4);
}

struct ChoiceCase {
    const char* name;
    std::vector<AmountStandard> standards;
    bool fitted;
    AmountCurve curve;
    QString refused;
};

TEST(AmountCurve, OnlyACurveThatRisesWithTheVolumeIsUsed)
{
    const std::vector<ChoiceCase> cases{
        // Equal amounts in bands 36-fold apart: the amounts do not follow the volumes.
        {"flat ladder", {{1e5, 25}, {4e5, 25}, {9e5, 25}, {16e5, 25}, {25e5, 25}, {36e5, 25}}, false,
         AmountCurve::ThroughOrigin, calibration::kCurveDoesNotRise},
        // A ladder of 20 to 30 ng whose bands' light bears no relation to them.
        {"amounts apart from the volumes", {{1e5, 24}, {8e5, 21}, {36e5, 26}, {3e5, 30}, {20e5, 20}, {12e5, 28}, {5e5, 23}},
         false, AmountCurve::ThroughOrigin, calibration::kCurveDoesNotRise},
        {"falling", {{100, 40}, {200, 30}, {300, 20}, {400, 10}}, false, AmountCurve::ThroughOrigin,
         calibration::kCurveDoesNotRise},
        {"two of one amount", {{100, 25}, {300, 25}}, false, AmountCurve::ThroughOrigin, calibration::kCurveDoesNotRise},
        {"one standard", {{100, 25}}, true, AmountCurve::ThroughOrigin, {}},
        {"two rising", {{100, 10}, {300, 31}}, true, AmountCurve::ThroughOrigin, {}},
        {"proportional", {{100, 10.2}, {200, 19.7}, {300, 30.4}, {400, 39.6}, {500, 50.3}}, true,
         AmountCurve::ThroughOrigin, {}},
        // Light starts only above a threshold: the offset below zero is kept.
        {"a threshold", {{200, 10.1}, {400, 29.8}, {600, 50.2}, {800, 69.9}, {1000, 90.1}}, true, AmountCurve::WithOffset, {}},
        // Light that grows slowly over a large amount at no volume: the line through the origin.
        {"amount at no volume", {{200, 70.1}, {400, 89.8}, {600, 110.2}, {800, 129.9}, {1000, 150.1}}, true,
         AmountCurve::ThroughOrigin, calibration::kOffsetHoldsAmount},
    };
    for (const ChoiceCase& c : cases) {
        const calibration::ChosenAmountCurve chosen = calibration::chooseAmountCurve(c.standards);
        EXPECT_EQ(chosen.fit.has_value(), c.fitted) << c.name;
        EXPECT_EQ(chosen.refused, c.refused) << c.name;
        if (c.fitted && chosen.fit) {
            EXPECT_EQ(chosen.curve, c.curve) << c.name;
            EXPECT_GT(chosen.fit->slope, 0) << c.name;
        } else {
            EXPECT_TRUE(chosen.leaveOneOut.empty()) << c.name;
        }
    }
}

}  // namespace
