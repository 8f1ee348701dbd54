// The standard curve's figures: the line, R², the masses the line gives back to the
// markers and their errors, the samples plotted, and why a curve cannot be drawn.
#include "calibration/curvefigures.h"
#include "calibration/bandmass.h"
#include "calibration/fit.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

using namespace calibration;

namespace {

// Lines at y 20 and 220: a marker's Rf is its distance below the start line / 200.
const Line kStart{0, 20};
const Line kEnd{0, 220};

// Both are texts, as the lists hold them. The distance counts from the start line, so "40" is Rf
// 40/200 = 0.2.
struct Marker {
    QString mass, distance;
};

CurveFigures figuresOf(const std::vector<Marker>& markers, const Line& start = kStart,
                       const Line& end = kEnd, const QStringList& sampleMasses = {},
                       const QStringList& sampleRfs = {})
{
    QStringList masses, xs, distances;
    for (const Marker& m : markers) {
        masses << m.mass;
        // With flat lines the span is 200 at any x, so one x serves for the whole list.
        xs << "100";
        distances << m.distance;
    }
    return curveFigures(masses, xs, distances, start, end, sampleMasses, sampleRfs);
}

// Four decimals hide rounding noise but keep its sign, which is why an error just below zero reads
// "-0.0000".
QString fixed4(double value) { return QString::number(value, 'f', 4); }

}  // namespace

TEST(CurveFigures, LineFitAndTheMassesItGivesBack)
{
    struct Case {
        const char* what;
        std::vector<Marker> markers;
        QString slope, intercept, rSquared;
        QStringList lineMasses;  // cut to hundredths, as the sample list shows masses
        QStringList errors;      // percent, to four decimals
        std::vector<bool> suspect;
    };
    // Errors are relative to the typed mass: (71.9686 - 100)/100 = -28.03 %. A marker is suspect
    // when its error exceeds 10 % either way, so in the ladder -9.4470 passes and 12.8521 does
    // not.
    const Case cases[] = {
        // Rf 0.2 and 0.6: the line through both points.
        {"two markers", {{"100", "40"}, {"25", "120"}},
         "-3.46573590279974", "5.29831736654804", "1",
         {"100", "25"}, {"0.0000", "-0.0000"}, {false, false}},
        // Rf 0.2, 0.4, 0.8 and ln(mass) = c·2, c·1, 0 with c = ln 10. By hand: mean Rf
        // 1.4/3, Sxx = 1.68/9, Sxy = -0.6c, Syy = 2c², so slope = -45/14·c = -7.4011663703380,
        // intercept = 2.5c = 5.75646273248511, R² = Sxy²/(Sxx·Syy) = 27/28; the line gives
        // back 10^(13/7) = 71.9686, 10^(17/14) = 16.3789 and 10^(-1/14) = 0.8483.
        {"three markers off one line", {{"100", "40"}, {"10", "80"}, {"1", "160"}},
         "-7.401166370338", "5.75646273248511", "0.964285714285714",
         {"71.96", "16.37", "0.84"}, {"-28.0314", "63.7894", "-15.1657"}, {true, true, true}},
        // A six-band ladder at Rf 0.1 to 0.6 where the third band is 13 % off the line.
        {"ladder with one band off",
         {{"200", "20"}, {"116", "40"}, {"66.2", "60"}, {"45", "80"}, {"31", "100"}, {"21.5", "120"}},
         "-4.42747116860239", "5.64183001734191", "0.989766683337913",
         {"181.1", "116.31", "74.7", "47.98", "30.81", "19.79"},
         {"-9.4470", "0.2749", "12.8521", "6.6283", "-0.5875", "-7.9378"},
         {false, false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CurveFigures figures = figuresOf(c.markers);
        // Without a curve there are no markers to compare, so the test stops here.
        ASSERT_FALSE(figures.notDrawn);
        // Comparing the 15-digit texts lets the last bits of the double differ; the exact values
        // are not the point here.
        EXPECT_EQ(numbertext::doubleText(figures.calibration.slope), c.slope);
        EXPECT_EQ(numbertext::doubleText(figures.calibration.constant), c.intercept);
        ASSERT_TRUE(figures.rSquared);
        EXPECT_EQ(numbertext::doubleText(*figures.rSquared), c.rSquared);
        QStringList lineMasses, errors;
        std::vector<bool> suspect;
        for (const CurveMarker& m : figures.markers) {
            lineMasses << massText(m.lineMass).value();
            errors << fixed4(m.errorPercent);
            suspect.push_back(m.suspect);
        }
        EXPECT_EQ(lineMasses, c.lineMasses);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(suspect, c.suspect);
    }
}

TEST(CurveFigures, ThreeMarkersMatchTheValuesWorkedOutByHand)
{
    const double c = std::log(10.0);
    const CurveFigures figures = figuresOf({{"100", "40"}, {"10", "80"}, {"1", "160"}});
    // The factor c = ln 10 runs through the whole fit, which is why it cancels in R² and the first
    // marker's mass is a pure power of ten: (2.5 - 45/14 · 0.2) = 13/7.
    EXPECT_NEAR(figures.calibration.slope, -45.0 / 14.0 * c, 1e-13);
    EXPECT_NEAR(figures.calibration.constant, 2.5 * c, 1e-13);
    EXPECT_NEAR(*figures.rSquared, 27.0 / 28.0, 1e-15);
    EXPECT_NEAR(figures.markers[0].lineMass, std::pow(10, 13.0 / 7.0), 1e-12);
}

TEST(CurveFigures, MarkersKeepTheirTextsOrderAndRf)
{
    // The markers come in the order typed, not by Rf, and the second is typed in full-width
    // digits: it is read as 100 while its text stays as entered.
    const CurveFigures figures = figuresOf({{"25", "120"}, {"１００", "40"}});
    ASSERT_EQ(figures.markers.size(), 2u);
    EXPECT_EQ(figures.markers[0].massText, "25");
    EXPECT_EQ(figures.markers[1].massText, "１００");
    EXPECT_EQ(figures.markers[1].mass, 100);
    EXPECT_EQ(figures.markers[0].rf, 0.6);
    EXPECT_EQ(figures.markers[1].rf, 0.2);
    EXPECT_EQ(figures.markers[1].index, 1);
}

TEST(CurveFigures, EveryMarkerOfOneMassLeavesNoRSquared)
{
    // Equal masses have equal logarithms, so Syy is 0 and R² = Sxy²/(Sxx·Syy) would be 0/0. The
    // flat line itself is still a valid fit and is drawn.
    const CurveFigures figures = figuresOf({{"50", "40"}, {"50", "120"}});
    ASSERT_FALSE(figures.notDrawn);
    EXPECT_NEAR(figures.calibration.slope, 0, 1e-12);
    EXPECT_FALSE(figures.rSquared);
}

TEST(CurveFigures, SaysInOneLineWhyThereIsNoCurve)
{
    struct Case {
        const char* what;
        std::vector<Marker> markers;
        Line end;
        QString why;
    };
    const QString tooFew = "分子量マーカーが２点以上ないため、検量線を引けません。";
    // The messages count markers from 1. In the case at one Rf the fit has no spread in Rf to
    // divide by; in the last case the end line equals the start line, so the span is zero and the
    // first marker is the one reported.
    const Case cases[] = {
        {"no marker", {}, kEnd, tooFew},
        {"one marker", {{"100", "40"}}, kEnd, tooFew},
        {"every marker at one Rf", {{"100", "40"}, {"25", "40"}, {"10", "40"}}, kEnd,
         "すべての分子量マーカーが同じ Rf の位置にあるため、検量線を引けません。"},
        {"a mass that is no number", {{"100", "40"}, {"abc", "120"}}, kEnd,
         "マーカー一覧の2番目の分子量「abc」が正の数ではないため、検量線を引けません。"},
        {"a mass of zero", {{"0", "40"}, {"25", "120"}}, kEnd,
         "マーカー一覧の1番目の分子量「0」が正の数ではないため、検量線を引けません。"},
        {"the lines meet", {{"100", "40"}, {"25", "120"}}, kStart,
         "マーカー一覧の1番目の Rf を求められないため、検量線を引けません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A sample with a usable mass and Rf is passed along, to show that it too is held back
        // when there is no curve.
        const CurveFigures figures = figuresOf(c.markers, kStart, c.end, {"50"}, {"0.4"});
        EXPECT_EQ(figures.notDrawn.value_or("(drawn)"), c.why);
        EXPECT_TRUE(figures.markers.empty());
        EXPECT_TRUE(figures.samples.empty());
    }
}

TEST(CurveFigures, SamplesAreTheListedOnesWithAMass)
{
    // Entry 1 has no mass, entry 3 has mass 0, which has no logarithm, and entry 4 has no Rf. That
    // leaves entries 0 and 2, whose indexes still refer to the full list, so a click on the plot
    // can find the right entry.
    const CurveFigures figures = figuresOf({{"100", "40"}, {"25", "120"}}, kStart, kEnd,
                                           {"50", kNotComputedText, "8.83", "0", "141.42"},
                                           {"0.4", "0.1", "0.9", "1.95", kNotComputedText});
    ASSERT_EQ(figures.samples.size(), 2u);
    EXPECT_EQ(figures.samples[0].index, 0);
    EXPECT_EQ(figures.samples[0].massText, "50");
    EXPECT_EQ(figures.samples[0].mass, 50);
    EXPECT_EQ(figures.samples[0].rf, 0.4);
    EXPECT_EQ(figures.samples[1].index, 2);
    EXPECT_EQ(figures.samples[1].mass, 8.83);
    EXPECT_EQ(figures.samples[1].rf, 0.9);
}

TEST(CurveFigures, OfTheMeasurementAreThoseOfItsOwnFit)
{
    MeasurementState state;
    state.startconst = 20;
    // The end line slopes, so the span differs from marker to marker and a wrong x would change
    // the Rf.
    state.endslope = 0.1;
    state.endconst = 200;
    const QStringList masses = {"97.4", "66.2", "45", "31", "21.5"};
    for (int i = 0; i < masses.size(); ++i) {
        state.List5.AddItem(masses[i]);
        state.List7.AddItem(QString::number(40 + 30 * i));
        // The distances are 30, 64, 100, 138 and 178; the uneven steps keep the Rf values from
        // being evenly spaced.
        state.List11.AddItem(QString::number(30 + 33 * i + i * i));
    }
    state.List1.setItems({"50", "12.3"});
    state.List4.setItems({"0.4", "0.8"});
    // The refit stores slope, constant and marker Rf values in the state, and the figures must
    // reproduce them.
    refit(state);
    const CurveFigures figures = curveFigures(state);
    ASSERT_FALSE(figures.notDrawn);
    // Compared bit for bit: the window and the measurement must not each arrive at a slightly
    // different line.
    EXPECT_EQ(figures.calibration.slope, state.fitslope);
    EXPECT_EQ(figures.calibration.constant, state.fitconst);
    for (int i = 0; i < masses.size(); ++i)
        EXPECT_EQ(figures.markers[i].rf, state.markerrf[i]) << i;
    EXPECT_EQ(figures.samples.size(), 2u);
}
