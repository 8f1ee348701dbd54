// The lanes' names in the outputs: the band table's two columns and the report's table.
#include "output/lanenamecolumns.h"
#include "output/resulttables.h"

#include <gtest/gtest.h>

namespace {

using report::Row;

// Each band row gains its lane's name and group by the lane number of its third column; a band
// in no lane, or in a lane without a name, gains two empty cells.
TEST(LaneNameColumns, EveryBandRowGainsItsLanesNameAndGroup)
{
    resulttables::Measurement measurement;
    measurement.state.laneNames = QStringLiteral("2=CD%201:CD;3=:KO");
    const QStringList rows{"a.mrd\tmarker\t1\t10\t20", "a.mrd\tsample\t2\t30\t40", "a.mrd\tsample\t3\t50\t60",
                           "a.mrd\tsample\t\t70\t80"};
    EXPECT_EQ(resulttables::withLaneNameColumns(rows, measurement),
              QStringList({"a.mrd\tmarker\t1\t10\t20\t\t", "a.mrd\tsample\t2\t30\t40\tCD 1\tCD",
                           "a.mrd\tsample\t3\t50\t60\t\tKO", "a.mrd\tsample\t\t70\t80\t\t"}));
    EXPECT_EQ(resulttables::laneNamesHeader(), "lane_name\tgroup");
}

TEST(LaneNameColumns, TheReportTableOfTheNamedLanesFollowsThePagesOtherRows)
{
    report::CurvePage page;
    page.below = {Row{{5, "before"}}};
    report::appendLaneNameTable(page, std::nullopt);
    EXPECT_EQ(page.below.size(), 1);
    report::appendLaneNameTable(page, QStringLiteral("1=M:;3=%E5%87%A6%E7%90%86%201:%E5%87%A6%E7%90%86;12=:KO"));
    const QList<Row> expected{
        {{5, "before"}},
        {},
        {{5, "レーン名"}},
        {{5, "レーン"}, {11, "名前"}, {41, "グループ"}},
        {{5, "1"}, {11, "M"}, {41, "—"}},
        {{5, "3"}, {11, "処理 1"}, {41, "処理"}},
        {{5, "12"}, {11, "—"}, {41, "KO"}},
    };
    EXPECT_EQ(page.below, expected);
    EXPECT_EQ(page.belowHeadings, QList<int>{3});
}

}  // namespace
