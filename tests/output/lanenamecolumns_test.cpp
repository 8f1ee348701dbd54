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
    // An entry is number=name:group, entries parted by semicolons, the text percent-encoded: %20
    // comes out as the blank in "CD 1". Lane 3 has a group but no name, so its two cells must fill
    // independently.
    measurement.state.laneNames = QStringLiteral("2=CD%201:CD;3=:KO");
    const QStringList rows{"a.mrd\tmarker\t1\t10\t20", "a.mrd\tsample\t2\t30\t40", "a.mrd\tsample\t3\t50\t60",
                           "a.mrd\tsample\t\t70\t80"};
    // Two tabs are added to a row even when both cells are empty, so the columns stay aligned
    // under the header.
    EXPECT_EQ(resulttables::withLaneNameColumns(rows, measurement),
              QStringList({"a.mrd\tmarker\t1\t10\t20\t\t", "a.mrd\tsample\t2\t30\t40\tCD 1\tCD",
                           "a.mrd\tsample\t3\t50\t60\t\tKO", "a.mrd\tsample\t\t70\t80\t\t"}));
    EXPECT_EQ(resulttables::laneNamesHeader(), "lane_name\tgroup");
}

TEST(LaneNameColumns, TheReportTableOfTheNamedLanesFollowsThePagesOtherRows)
{
    report::CurvePage page;
    page.below = {Row{{5, "before"}}};
    // Without lane names nothing is added, not even the blank row that otherwise parts the table
    // from the rows above.
    report::appendLaneNameTable(page, std::nullopt);
    EXPECT_EQ(page.below.size(), 1);
    report::appendLaneNameTable(page, QStringLiteral("1=M:;3=%E5%87%A6%E7%90%86%201:%E5%87%A6%E7%90%86;12=:KO"));
    // Each cell pairs a print position with its text. A missing name or group prints as a dash
    // here, where the band rows leave the cell empty.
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
    // Headings are row indexes into the whole list, counting rows already there: 0 "before", 1
    // blank, 2 title, 3 column names.
    EXPECT_EQ(page.belowHeadings, QList<int>{3});
}

}  // namespace

#include "output/loadingpage.h"

namespace {

TEST(LoadingPage, TheLanesAndTheGroupsFollowThePagesOtherRows)
{
    calibration::LoadingTable table;
    report::CurvePage page;
    // A table without lanes or groups must leave the page untouched.
    report::appendLoadingTable(page, table);
    EXPECT_TRUE(page.below.isEmpty());
    calibration::LoadingLane cd, hfd;
    cd.laneNumber = "2";
    cd.name = "CD1";
    cd.group = "CD";
    cd.ratio = 0.5;
    cd.foldChange = 1;
    cd.inControls = true;
    cd.controlVolume = 5;
    hfd.laneNumber = "3";
    hfd.group = "HFD";
    // The fold change is the ratio over the control mean, 0.8 / 0.5 = 1.6. This lane has no name,
    // so a dash is expected in that column.
    hfd.ratio = 0.8;
    hfd.foldChange = 1.6;
    hfd.controlClipped = true;
    hfd.controlVolume = 10;
    table.lanes = {cd, hfd};
    table.controlGroup = "CD";
    table.controlMean = 0.5;
    // One lane gives no spread: the two empty optionals print as dashes under SD and CV%. For HFD
    // the CV is 0.2 / 1.6 = 12.5 %, and its closing true brings the saturation remark.
    calibration::GroupFigures cdFigures{"CD", 1, 1.0, std::nullopt, std::nullopt, false};
    calibration::GroupFigures hfdFigures{"HFD", 2, 1.6, 0.2, 12.5, true};
    table.groups = {cdFigures, hfdFigures};
    page.below = {Row{{5, "before"}}};
    report::appendLoadingTable(page, table);
    const QList<Row> expected{
        {{5, "before"}},
        {},
        {{5, "対象 / ローディングコントロール  倍率は CD に対して"}},
        {{5, "レーン"}, {11, "名前"}, {27, "グループ"}, {39, "対象/コントロール"}, {51, "倍率"}, {60, "備考"}},
        {{5, "2"}, {11, "CD1"}, {27, "CD"}, {39, "0.500"}, {51, "1.00"}, {60, "対照"}},
        {{5, "3"}, {11, "—"}, {27, "HFD"}, {39, "0.800"}, {51, "1.60"}, {60, "コントロールが飽和、参考値"}},
        {},
        {{5, "グループ"}, {11, "n"}, {27, "平均"}, {39, "SD"}, {51, "CV%"}, {60, "備考"}},
        {{5, "CD"}, {11, "1"}, {27, "1.00"}, {39, "—"}, {51, "—"}, {60, ""}},
        {{5, "HFD"}, {11, "2"}, {27, "1.60"}, {39, "0.20"}, {51, "12.5"}, {60, "参考値（飽和）"}},
    };
    EXPECT_EQ(page.below, expected);
    // The second heading is row 7: two lane rows (4 and 5) and a blank (6) follow the first
    // heading.
    EXPECT_EQ(page.belowHeadings, (QList<int>{3, 7}));
}

}  // namespace
