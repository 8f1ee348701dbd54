// Sample band masses: the cut to hundredths, Rf and mass texts, and the bands that get
// no mass.
#include "calibration/bandmass.h"
#include "measurement/measurementstate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace calibration;

namespace {

// The six texts are two points of the line (x, y, x, y), then its slope and its constant; this one
// is flat at y 20.
const QStringList kStartLine20{"0", "20", "400", "20", "0", "20"};
const QStringList kEndLine220{"0", "220", "400", "220", "0", "220"};

// The calibration of markers at Rf 0.2 (mass 100) and 0.6 (mass 25).
Calibration exampleCalibration()
{
    // Distances 40 and 120 over the 200 between the lines give Rf 0.2 and 0.6, so the slope is
    // ln(25/100) / 0.4 = -3.4657 and the constant ln 100 + 0.2 · 3.4657 = 5.2983.
    const MarkerFit fit = fitMarkers({"100", "25"}, {"100", "100"}, {"40", "120"},
                                     Line{0, 20}, Line{0, 220});
    // The dereference relies on a fit that succeeded, which takes two positive masses at two
    // different Rf values.
    return *fit.calibration;
}

}  // namespace

TEST(MassText, CutsDownToHundredths)
{
    struct Case {
        double mass;
        const char* text;
    };
    // The cut is not a bare floor. In hundredths, 12.349 is 1234.9 and drops to 12.34, while
    // 12.3496 is 1234.96, close enough to the next hundredth to come out as 12.35. Trailing zeros
    // are left off, so 50 has no decimals.
    const Case cases[] = {
        {50.000000000000014, "50"},
        {12.349, "12.34"},
        {12.3496, "12.35"},
        {0.999, "0.99"},
        {3.1250000000000195, "3.12"},
        {0.004, "0"},
        {0, "0"},
        {1234567.891, "1234567.89"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        // An empty result has to end the test here, because the next line dereferences it.
        ASSERT_TRUE(massText(c.mass));
        EXPECT_EQ(*massText(c.mass), c.text);
    }
}

TEST(MassText, AMassBeyondADoubleHasNoText)
{
    EXPECT_FALSE(massText(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(massText(std::numeric_limits<double>::quiet_NaN()));
    // Finite, but a hundred times it is not.
    EXPECT_FALSE(massText(std::numeric_limits<double>::max() / 10));
}

TEST(SampleMasses, TheWorkedExample)
{
    const Calibration calibration = exampleCalibration();
    // An exact comparison on purpose: a fit that does its arithmetic in another order may move the
    // last bit. The tiny excess over 50 is gone once the mass is cut to its text.
    EXPECT_EQ(std::exp(calibration.slope * 0.4 + calibration.constant), 50.000000000000014);
    // The band at y 100 is 80 below the start line in a span of 200, so its Rf is 80/200 = 0.4.
    const SampleMasses result =
        sampleMasses({"150"}, {"100"}, kStartLine20, kEndLine220, calibration);
    ASSERT_EQ(result.samples.size(), 1u);
    const SampleMass& band = result.samples[0];
    EXPECT_EQ(band.massText, "50");
    EXPECT_EQ(band.rfText, "0.4");
    EXPECT_FALSE(band.fault);
    EXPECT_EQ(band.position, QPointF(150, 100));
    // The range holds the y of both lines at the band's x and the distance between them, here 220
    // - 20 = 200.
    ASSERT_TRUE(result.lastRange);
    EXPECT_EQ(result.lastRange->ystart, 20);
    EXPECT_EQ(result.lastRange->yend, 220);
    EXPECT_EQ(result.lastRange->yspan, 200);
}

TEST(SampleMasses, BandsOutsideTheRangeAreComputedLikeAnyOther)
{
    // The Rf values are (260 - 20)/200 = 1.2, (10 - 20)/200 = -0.05 and (140 - 20)/200 = 0.6. At
    // 1.2 the mass is exp(5.2983 - 4.1589) = 3.125, cut to 3.12; extrapolating is no fault.
    const SampleMasses result = sampleMasses({"150", "150", "150"}, {"260", "10", "140"},
                                             kStartLine20, kEndLine220, exampleCalibration());
    ASSERT_EQ(result.samples.size(), 3u);
    EXPECT_EQ(result.samples[0].rfText, "1.2");
    EXPECT_EQ(result.samples[0].massText, "3.12");  // below every marker mass
    EXPECT_EQ(result.samples[1].rfText, "-0.05");
    EXPECT_EQ(result.samples[2].massText, "25");
    for (const SampleMass& band : result.samples)
        EXPECT_FALSE(band.fault);
}

TEST(SampleMasses, LinesAreReadFromTheirTexts)
{
    // End line through (0, 200) and (400, 240), kept as texts.
    const QStringList end{"0", "200", "400", "240", "0.1", "200"};
    // At x 100 the end line lies at 200 + 0.1 · 100 = 210, so the span is 190 and the Rf (125 -
    // 20)/190 = 105/190.
    const SampleMasses result =
        sampleMasses({"100"}, {"125"}, kStartLine20, end, exampleCalibration());
    EXPECT_EQ(result.samples[0].rfText, "0.552631578947368");
    EXPECT_EQ(result.lastRange->yspan, 190);
}

TEST(SampleMasses, BandsWithoutAMass)
{
    const QString no = kNotComputedText;
    const std::optional<Calibration> example = exampleCalibration();
    // At Rf -0.1 the exponent is -5000 · -0.1 + 1000 = 1500, and exp overflows a double from about
    // 710 on.
    const Calibration steep{-5000, 1000};
    // This line falls by one per x, from 220 to 20 at x 200, where it touches the start line and
    // leaves a span of zero.
    const QStringList meetAt200{"0", "220", "400", "-180", "-1", "220"};
    struct Case {
        const char* name;
        QStringList xs, ys, start, end;
        std::optional<Calibration> calibration;
        SampleFault fault;
        QString rfText;
        // Whether the band keeps a position. Only its own x or y being unreadable takes that away;
        // bad lines or a missing calibration do not.
        bool drawn;
    };
    // The Rf needs only the lines, so it survives a missing calibration and a mass too large.
    // Where the lines meet, the two bands cover both divisions by zero, 0/0 and 30/0.
    const std::vector<Case> cases = {
        {"no calibration", {"150"}, {"100"}, kStartLine20, kEndLine220, std::nullopt,
         SampleFault::NoCalibration, "0.4", true},
        {"lines meet", {"200"}, {"20"}, kStartLine20, meetAt200, example, SampleFault::LinesMeet,
         no, true},
        {"lines meet, band below", {"200"}, {"50"}, kStartLine20, meetAt200, example,
         SampleFault::LinesMeet, no, true},
        {"mass too large", {"150"}, {"0"}, kStartLine20, kEndLine220, steep,
         SampleFault::MassTooLarge, "-0.1", true},
        {"x not a number", {"abc"}, {"100"}, kStartLine20, kEndLine220, example,
         SampleFault::PositionUnreadable, no, false},
        {"y missing", {"150"}, {}, kStartLine20, kEndLine220, example,
         SampleFault::PositionUnreadable, no, false},
        {"start line missing", {"150"}, {"100"}, {}, kEndLine220, example,
         SampleFault::LinesUnreadable, no, true},
        {"end line short", {"150"}, {"100"}, kStartLine20, kEndLine220.mid(0, 5), example,
         SampleFault::LinesUnreadable, no, true},
        {"slope not a number", {"150"}, {"100"}, {"0", "20", "400", "20", "x", "20"},
         kEndLine220, example, SampleFault::LinesUnreadable, no, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleMasses result = sampleMasses(c.xs, c.ys, c.start, c.end, c.calibration);
        // A band with a fault still yields an entry, which keeps the results in step with the band
        // lists.
        ASSERT_EQ(result.samples.size(), 1u);
        const SampleMass& band = result.samples[0];
        EXPECT_EQ(band.fault, c.fault);
        EXPECT_EQ(band.massText, no);
        EXPECT_EQ(band.rfText, c.rfText);
        EXPECT_EQ(band.position.has_value(), c.drawn);
    }
}

TEST(RecomputeSamples, RebuildsTheSampleListsInBandOrder)
{
    MeasurementState state;
    state.List8.setItems(kStartLine20);
    state.List9.setItems(QStringList{"0", "220", "400", "-180", "-1", "220"});  // meet at x 200
    // One old list is longer than the three bands and the other shorter, so leftover or missing
    // entries would show.
    state.List1.setItems({"old", "old", "old", "old"});
    state.List4.setItems({"old"});
    state.List2.setItems({"100", "200", "50"});
    state.List3.setItems({"60", "30", "x"});
    // The first band is at x 100, where the end line lies at 120: Rf (60 - 20)/(120 - 20) = 0.4.
    // The second sits where the lines meet, and the third has no readable y.
    const Calibration calibration{-2, 5};
    recomputeSamples(state, calibration);
    const QString no = kNotComputedText;
    const QString mass = *massText(std::exp(-2 * 0.4 + 5));
    EXPECT_EQ(state.List1.items(), (QStringList{mass, no, no}));
    EXPECT_EQ(state.List4.items(), (QStringList{"0.4", no, no}));
    EXPECT_EQ(state.List1.model()->stringList(), state.List1.items());
    // The working values stay at the last band whose lines could be evaluated.
    EXPECT_EQ(state.ystart, 20);
    EXPECT_EQ(state.yend, 20);
    EXPECT_EQ(state.yspan, 0);

    // A second run gives the same lists.
    recomputeSamples(state, calibration);
    EXPECT_EQ(state.List1.items(), (QStringList{mass, no, no}));
    EXPECT_EQ(state.List4.items(), (QStringList{"0.4", no, no}));
}

TEST(RecomputeSamples, NoBandsEmptyTheListsAndKeepTheWorkingValues)
{
    MeasurementState state;
    state.List8.setItems(kStartLine20);
    state.List9.setItems(kEndLine220);
    state.List1.AddItem("12");
    state.List4.AddItem("0.3");
    // A value these lines could not give, since their span is 200, so that any write to it is
    // noticed.
    state.yspan = 7;
    recomputeSamples(state, exampleCalibration());
    EXPECT_TRUE(state.List1.items().isEmpty());
    EXPECT_TRUE(state.List4.items().isEmpty());
    EXPECT_EQ(state.yspan, 7);
}
