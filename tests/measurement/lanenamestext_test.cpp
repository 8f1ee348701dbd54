// The lanes' names as the measurement keeps them, and as a spreadsheet's cells paste them.
#include "measurement/lanenamestext.h"

#include <gtest/gtest.h>

using lanenamestext::LaneName;
using lanenamestext::LaneNames;

// Every character a name may hold comes back; the item stays plain ASCII with no quote, so the
// data file's code page and item syntax keep it as it is.
TEST(LaneNamesText, NamesOfAnyCharactersComeBackFromAnAsciiText)
{
    const LaneNames names{{1, {"CD 1", "CD"}},
                          {3, {QStringLiteral("処理 \"A\"; 1:2=3%"), QStringLiteral("処理")}},
                          {12, {"", "KO"}},
                          {14, {"marker only", ""}}};
    const std::optional<QString> text = lanenamestext::text(names);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->left(30), "1=CD%201:CD;3=%E5%87%A6%E7%90%");
    for (const QChar c : *text)
        EXPECT_TRUE(c.unicode() < 128 && c != QLatin1Char('"'));
    EXPECT_EQ(lanenamestext::parse(*text), names);
    EXPECT_EQ(lanenamestext::nameOf(text, "3").group, QStringLiteral("処理"));
    EXPECT_EQ(lanenamestext::nameOf(text, "2"), LaneName{});
    EXPECT_EQ(lanenamestext::nameOf(text, ""), LaneName{});
    EXPECT_EQ(lanenamestext::nameOf(std::nullopt, "1"), LaneName{});
    // No lane named: no text at all, so that the file gains no item.
    EXPECT_FALSE(lanenamestext::text({}));
    EXPECT_FALSE(lanenamestext::text({{2, {"", ""}}}));
    for (const char* bad : {"x=CD:CD", "0=a:b", "1=a", "1=a:b:c", "1"})
        EXPECT_FALSE(lanenamestext::parse(bad)) << bad;
}

// Cells copied from a spreadsheet, pasted at a cell of the lane table.
TEST(LaneNamesText, SpreadsheetCellsPastedFromTheCurrentCell)
{
    struct Case {
        const char* what;
        QString cells;
        int firstLane, column;
        LaneNames expected;
        int dropped;
    };
    const LaneNames before{{1, {"M", ""}}, {3, {"old", "G"}}};
    const Case cases[] = {
        {"names and groups from lane 2", "CD 1\tCD\r\nCD 2\tCD\r\nKO 1\tKO\r\n", 2, 0,
         {{1, {"M", ""}}, {2, {"CD 1", "CD"}}, {3, {"CD 2", "CD"}}, {4, {"KO 1", "KO"}}}, 0},
        {"a header row is skipped", "名前\tグループ\nCD 1\tCD\n", 2, 0, {{1, {"M", ""}}, {2, {"CD 1", "CD"}}, {3, {"old", "G"}}}, 0},
        {"rows led by their lane number", "Lane\tName\tGroup\n4\tKO 1\tKO\nレーン 2\tCD 1\tCD\n", 1, 0,
         {{1, {"M", ""}}, {2, {"CD 1", "CD"}}, {3, {"old", "G"}}, {4, {"KO 1", "KO"}}}, 0},
        {"a column of groups keeps the names", "A\nB\n", 1, 1, {{1, {"M", "A"}}, {2, {"", "B"}}, {3, {"old", "G"}}}, 0},
        {"a column of names keeps the groups", "x\n", 3, 0, {{1, {"M", ""}}, {3, {"x", "G"}}}, 0},
        {"quoted cells and blanks", "\" CD  1 \"\t\"C\"\"D\"\n", 2, 0, {{1, {"M", ""}}, {2, {"CD 1", "C\"D"}}, {3, {"old", "G"}}}, 0},
        {"empty cells empty the lane", "\t\n", 3, 0, {{1, {"M", ""}}}, 0},
        {"rows beyond the gel's lanes are dropped", "a\nb\nc\n", 4, 0,
         {{1, {"M", ""}}, {3, {"old", "G"}}, {4, {"a", ""}}, {5, {"b", ""}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int dropped = -1;
        EXPECT_EQ(lanenamestext::pasted(before, c.cells, c.firstLane, c.column, 5, &dropped), c.expected);
        EXPECT_EQ(dropped, c.dropped);
    }
    EXPECT_EQ(lanenamestext::tableText({{2, {"CD 1", "CD"}}}, 3), QStringLiteral("レーン\t名前\tグループ\n1\t\t\n2\tCD 1\tCD\n3\t\t\n"));
}

#include "measurement/loadingtext.h"

// The target, the loading control and the control group come back from their text; nothing set
// gives no text, so that the data file gains no item.
TEST(LoadingText, SettingsComeBackFromTheirText)
{
    loadingtext::Settings settings;
    EXPECT_FALSE(loadingtext::text(settings));
    settings.targets = {{true, "12,5", "40"}, {false, "60", "100"}};
    settings.controls = {{true, "13", "90"}};
    settings.controlGroup = QStringLiteral("対照 群");
    const std::optional<QString> text = loadingtext::text(settings);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "target=s:12,5:40;target=m:60:100;control=s:13:90;controlgroup=%E5%AF%BE%E7%85%A7%20%E7%BE%A4");
    EXPECT_EQ(loadingtext::parse(*text), settings);
    settings = {};
    settings.totalLane = true;
    EXPECT_EQ(loadingtext::text(settings), "total=1");
    for (const char* bad : {"target=x:1:2", "control=s:1", "total=2", "target"})
        EXPECT_FALSE(loadingtext::parse(bad)) << bad;
}
