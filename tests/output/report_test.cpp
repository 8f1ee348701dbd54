// The report's lines and the comment wrap, without a printer.
#include "output/report.h"

#include <gtest/gtest.h>

namespace {

QString repeated(const QString& text, int times) { return text.repeated(times); }

// One input of the wrap with the lines expected from it; the name is printed when the case fails.
struct WrapCase {
    const char* name;
    QString comment;
    QStringList lines;
};

}  // namespace

// The length is compared with 60 after a character has been added, so a line may end at 61 bytes:
// 59 letters and one two-byte character stay together. A line closed by its length does not
// swallow a line break that follows: 60 letters, a break and "b" give the letters, an empty line
// and "b".
TEST(ReportWrap, LinesEndAtLineBreaksOrAsSoonAsTheyHoldSixtyBytes)
{
    const QString a = QStringLiteral("a"), wide = QStringLiteral("あ");
    // Widths are in bytes, not characters: 31 two-byte characters split after the 30th. The last
    // case has 80 of them, 160 bytes, and so gives lines of 30, 30 and 20 characters, the breaks
    // falling inside the repeated word.
    const WrapCase cases[] = {
        {"empty comment prints nothing", QString(), {}},
        {"70 ASCII letters", repeated(a, 70), {repeated(a, 60), repeated(a, 10)}},
        {"31 full-width characters", repeated(wide, 31), {repeated(wide, 30), wide}},
        {"a line break alone", QStringLiteral("\n"), {QString()}},
        {"two lines", QStringLiteral("abc\ndef"), {"abc", "def"}},
        {"CR LF is one line break", QStringLiteral("abc\r\ndef"), {"abc", "def"}},
        {"a closing line break adds no line", QStringLiteral("abc\n"), {"abc"}},
        {"two line breaks", QStringLiteral("\n\n"), {QString(), QString()}},
        {"exactly 60 bytes and its line break", repeated(a, 60) + "\nb", {repeated(a, 60), QString(), "b"}},
        {"59 bytes then a full-width character", repeated(a, 59) + wide + "b", {repeated(a, 59) + wide, "b"}},
        {"half-width katakana take one byte", QStringLiteral("ｱ").repeated(61),
         {QStringLiteral("ｱ").repeated(60), QStringLiteral("ｱ")}},
        {"characters outside the code page count one", QStringLiteral("€").repeated(61),
         {QStringLiteral("€").repeated(60), QStringLiteral("€")}},
        {"a character outside the basic plane stays whole", repeated(a, 59) + QStringLiteral("😀b"),
         {repeated(a, 59) + QStringLiteral("😀"), "b"}},
        {"a full-width comment over three lines", QStringLiteral("泳動条件").repeated(20),
         {QStringLiteral("泳動条件").repeated(7) + QStringLiteral("泳動"),
          QStringLiteral("条件") + QStringLiteral("泳動条件").repeated(7),
          QStringLiteral("泳動条件").repeated(5)}},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(report::wrapComment(c.comment), c.lines) << c.name;
}

TEST(ReportWrap, BytesOfACharacterInCodePage932)
{
    // Each entry is one character, though not always one QString unit: the emoji is a surrogate
    // pair and still counts one byte in all.
    const std::pair<QString, int> cases[] = {
        {"A", 1}, {"?", 1}, {"あ", 2}, {"ｱ", 1}, {"\u3000", 2}, {"Ⅰ", 2}, {"～", 2},
        // The JIS forms that Linux input methods type are held as the code page's own.
        {"\u301C", 2}, {"\u2212", 2},
        {"€", 1}, {"😀", 1},
    };
    for (const auto& [character, bytes] : cases)
        EXPECT_EQ(report::codePageBytes(character), bytes) << character.toStdString();
}

TEST(ReportLines, HeadingsAtPositionTwoMassesAfterAnIdeographicSpaceAtFive)
{
    using report::Line;
    EXPECT_EQ(report::dataLines({"97.4", "66.2"}, {"45.03"}),
              QList<Line>({{},
                           {},
                           {2, "--------------- MOBI-RUN DATA ---------------"},
                           {},
                           {5, "Marker M.Mass"},
                           {5, QStringLiteral("\u300097.4")},
                           {5, QStringLiteral("\u300066.2")},
                           {},
                           {5, "Sample M.Mass"},
                           {5, QStringLiteral("\u300045.03")},
                           {}}));
    // Empty lists keep both headings and the blank rows around them.
    EXPECT_EQ(report::dataLines({}, {}),
              QList<Line>({{}, {}, {2, "--------------- MOBI-RUN DATA ---------------"}, {},
                           {5, "Marker M.Mass"}, {}, {5, "Sample M.Mass"}, {}}));
    EXPECT_EQ(report::commentLines(QStringLiteral("泳動\n12%")),
              QList<Line>({{2, "--------------- Comment ---------------"}, {}, {5, "泳動"}, {5, "12%"}}));
    // An empty comment wraps to no lines, but its heading and the blank row below it remain.
    EXPECT_EQ(report::commentLines(QString()),
              QList<Line>({{2, "--------------- Comment ---------------"}, {}}));
}

TEST(ReportLines, CommentPlacedAtMarkersPlusSamplesPlusThirtyLinesAtLeastFortyFive)
{
    // The sum passes the minimum between the third and fourth cases: 10 + 5 + 30 is just 45, and
    // one more sample gives 46.
    const struct {
        int markers, samples, lines;
    } cases[] = {{0, 0, 45}, {2, 1, 45}, {10, 5, 45}, {10, 6, 46}, {10, 20, 60}};
    for (const auto& c : cases)
        EXPECT_EQ(report::commentLineCount(c.markers, c.samples), c.lines) << c.markers << "+" << c.samples;
}

TEST(ReportPages, AHeadingIsKeptWithTheLinesUpToItsFirstLineOfText)
{
    using report::Row;
    const Row empty, heading{{report::kTextPosition, "Marker M.Mass"}}, text{{report::kTextPosition, "97.4"}};
    const QList<Row> rows{heading, empty, heading, text, text, heading, empty};
    const QList<bool> headings{true, false, true, false, false, true, false};
    // The number of rows after a heading that must share its page. Row 0 needs rows 1 to 3, as the
    // blank and the second heading are passed over until the text. Row 5 has no text after it and
    // gets 0, as do rows that are not headings.
    const int expected[] = {3, 0, 1, 0, 0, 0, 0};
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(report::keptWithNext(rows, headings, i), expected[i]) << i;
}
