// The band quantity table on the report's curve page, row by row at its print positions.
#include "output/quantitypage.h"

#include <gtest/gtest.h>

namespace {

using report::Row;

// Figures are picked to show the rounding and the remarks; the three bands cover a ladder
// standard, an estimated sample and a band with nothing measured.
calibration::QuantityTable twoBands()
{
    calibration::QuantityTable table;
    table.settings.method = quantitytext::kBorders;
    calibration::QuantityBand ladder;
    ladder.laneNumber = "1";
    ladder.massText = "3001";
    // The volume has to hold a value before its member can be set through the arrow.
    ladder.volume = analysis::BandVolume{};
    ladder.volume->volume = 52182349;
    // A tie at one decimal: 12.25 is expected as 12.3, so halves round up.
    ladder.percentOfLane = 12.25;
    // A standard's known amount fills the amount column, and its range stays empty.
    ladder.standardAmount = 120;
    ladder.standardFromLadder = true;
    ladder.saturated = true;
    calibration::QuantityBand sample;
    sample.place.sample = true;
    sample.laneNumber = "2";
    sample.massText = "2987.5";
    sample.volume = analysis::BandVolume{};
    sample.volume->volume = 40000000.4;
    sample.percentOfLane = 9.96;
    // Estimate, then the range's two ends; the closing true gives the remark that the amount lies
    // outside the standards.
    sample.amount = calibration::AmountEstimate{91.94, 80.0, 103.88, true};
    // Left at its defaults: dashes are expected for the figures, but empty text for range and
    // remark.
    calibration::QuantityBand unmeasured;
    table.bands = {ladder, sample, unmeasured};
    // The title's count of standards, 2, comes from this list.
    table.standards = {{52182349, 120}, {1, 1}};
    table.curve.fit = calibration::AmountFit{};
    table.curve.meanLeaveOneOut = 9.46;
    return table;
}

TEST(QuantityPage, TheTableFollowsThePagesOtherRows)
{
    report::CurvePage page;
    page.below = {Row{{5, "before"}}};
    report::appendQuantityTable(page, twoBands());
    const QList<Row> expected{
        {{5, "before"}},
        {},
        {{5, "バンド定量（境界）  標準曲線: 原点を通る直線、標準 2 本、1点抜き誤差 平均 9.5 %"}},
        {{5, "レーン"}, {11, "質量"}, {21, "体積"}, {33, "レーン中%"}, {44, "量(ng)"}, {53, "95%範囲"}, {68, "備考"}},
        {{5, "1"}, {11, "3001"}, {21, "52182349"}, {33, "12.3"}, {44, "120.0"}, {53, ""}, {68, "飽和、ラダー"}},
        {{5, "2"}, {11, "2987.5"}, {21, "40000000"}, {33, "10.0"}, {44, "91.9"}, {53, "80.0 – 103.9"}, {68, "標準の範囲外"}},
        {{5, "—"}, {11, "—"}, {21, "—"}, {33, "—"}, {44, "—"}, {53, ""}, {68, ""}},
    };
    EXPECT_EQ(page.below, expected);
    // Both the title (row 2) and the column names (row 3) count as headings here.
    EXPECT_EQ(page.belowHeadings, (QList<int>{2, 3}));
}

}  // namespace
