// The numbers of the migration range: lines through two clicks, their list texts, the
// range check of marker clicks, the re-setting check, masses and highlight positions.
#include "calibration/markermass.h"
#include "canvas/migrationrange.h"
#include "measurement/storedposition.h"

#include <gtest/gtest.h>

#include <limits>

using namespace migrationrange;

namespace {

struct LineCase {
    float x1, y1, x2, y2;
    QStringList entries;
};

TEST(MigrationRange, LineThroughTwoClicksAndItsSixTexts)
{
    const LineCase cases[] = {
        {10, 20, 310, 26, {"10", "20", "310", "26", "0.02", "19.8"}},
        // The right end first: the same slope and constant.
        {310, 26, 10, 20, {"310", "26", "10", "20", "0.02", "19.8"}},
        // Horizontal: slope 0, constant the y.
        {15, 42.5f, 400, 42.5f, {"15", "42.5", "400", "42.5", "0", "42.5"}},
        // Rising to the right, tilted down: y falls as x grows.
        {0, 200, 400, 240, {"0", "200", "400", "240", "0.1", "200"}},
        {0, 100, 300, 0, {"0", "100", "300", "0", "-0.333333333333333", "100"}},
        // Single texts keep seven digits of a fractional click.
        {12.25f, 30.125f, 112.25f, 40.125f,
         {"12.25", "30.125", "112.25", "40.125", "0.1", "28.9"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.entries.join(' ').toStdString());
        const std::optional<Line> line = lineThrough(c.x1, c.y1, c.x2, c.y2);
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(lineEntries(c.x1, c.y1, c.x2, c.y2, *line), c.entries);
    }
}

TEST(MigrationRange, ClicksLessThanAPixelApartInXGiveNoLine)
{
    EXPECT_FALSE(lineThrough(100, 20, 100, 300).has_value());
    EXPECT_FALSE(lineThrough(100, 20, 100.5f, 300).has_value());
    EXPECT_FALSE(lineThrough(100.5f, 20, 100, 20).has_value());
    EXPECT_TRUE(lineThrough(100, 20, 101, 300).has_value());
    EXPECT_TRUE(lineThrough(101, 20, 100, 20).has_value());
}

TEST(MigrationRange, MarkerClickInsideTheRangeIncludesBothLines)
{
    // Start line y = 20, end line y = 0.1 x + 200.
    const Line start{0, 20};
    const Line end{0.1, 200};
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {100, 20, true},    // on the start line
        {100, 19, false},   // one pixel above it
        {100, 210, true},   // on the end line at x 100
        {100, 211, false},  // one pixel below it
        {300, 225, true},   // the end line lies lower further right
        {0, 200.5f, false},
        {50, 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const MarkerClick click = checkMarkerClick(c.x, c.y, start, end);
        EXPECT_EQ(click.inside, c.inside);
        EXPECT_DOUBLE_EQ(click.ystart, 20);
        EXPECT_DOUBLE_EQ(click.yend, 0.1 * c.x + 200);
    }
}

TEST(MigrationRange, LineValuesAreRoundedToSingleBeforeTheCheck)
{
    // 1/3 of the way: the Double 33.333333333333336 rounds to the Single that a click
    // reported as 33.333332 or 33.333336 is compared with.
    const Line start{1.0 / 3.0, 0};
    const Line end{0, 500};
    const float onLine = static_cast<float>(100.0 / 3.0);
    EXPECT_TRUE(checkMarkerClick(100, onLine, start, end).inside);
    EXPECT_FALSE(checkMarkerClick(100, std::nextafter(onLine, 0.0f), start, end).inside);
}

TEST(MigrationRange, EndLineAboveTheStartLineRefusesEveryClick)
{
    const Line start{0, 200};
    const Line end{0, 20};
    for (const float y : {10.0f, 20.0f, 100.0f, 200.0f, 300.0f})
        EXPECT_FALSE(checkMarkerClick(50, y, start, end).inside) << y;
}

TEST(MigrationRange, EndLineMustLieBelowTheStartLineAtEveryClickedX)
{
    const Line start{0.1, 20};  // y 20 at x 0, y 50 at x 300
    struct Case {
        const char* what;
        Line end;
        bool below;
    };
    const Case cases[] = {
        {"parallel below", {0.1, 220}, true},
        {"horizontal, below the start line all along", {0, 51}, true},
        {"above", {0, 10}, false},
        {"crossing inside the clicked range", {0, 40}, false},
        {"touching at the right end", {0, 50}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(endLineBelowStart(start, c.end, {0, 300, 10, 290}), c.below) << c.what;
}

TEST(MigrationRange, MarkerDistancesFromANewStartLine)
{
    // Markers at (40, 60), (60, 140), a damaged one, and (100.5, 180.25).
    const QStringList xs{"40", "60", "x", "100.5"};
    const QStringList ys{"60", "140", "100", "180.25"};
    const QStringList old{"40", "120", "80", "160.25"};
    EXPECT_EQ(markerDistances(xs, ys, old, Line{0, 30}), (QStringList{"30", "110", "80", "150.25"}));
    // A tilted line, measured at each marker's own x.
    EXPECT_EQ(markerDistances(xs, ys, old, Line{0.5, 10}), (QStringList{"30", "100", "80", "120"}));
}

TEST(MigrationRange, FirstMarkerOutsideANewLine)
{
    // Markers at (100, 60), (200, 140), (300, 90).
    const QStringList xs = {"100", "200", "300"};
    const QStringList ys = {"60", "140", "90"};
    struct Case {
        const char* what;
        Line line;
        NewLine which;
        std::optional<int> outside;
    };
    const Case cases[] = {
        {"start above all", {0, 20}, NewLine::Start, std::nullopt},
        {"start through the first marker", {0, 60}, NewLine::Start, std::nullopt},
        {"start just below the first", {0, 60.5}, NewLine::Start, 0},
        {"tilted start passes the third", {0.25, 20}, NewLine::Start, 2},
        {"end below all", {0, 220}, NewLine::End, std::nullopt},
        {"end through the lowest", {0, 140}, NewLine::End, std::nullopt},
        {"end above the second", {0, 139}, NewLine::End, 1},
        {"end above every marker: the first is named", {0, 50}, NewLine::End, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(firstMarkerOutside(xs, ys, c.line, c.which), c.outside);
    }
}

TEST(MigrationRange, MarkerPositionsThatAreNoNumbersAreNotChecked)
{
    EXPECT_EQ(firstMarkerOutside({"abc", "100"}, {"10", "10"}, {0, 20}, NewLine::Start), 1);
    EXPECT_EQ(firstMarkerOutside({"100"}, {""}, {0, 20}, NewLine::Start), std::nullopt);
    EXPECT_EQ(firstMarkerOutside({}, {}, {0, 20}, NewLine::End), std::nullopt);
}

TEST(MarkerMass, OnlyPositiveNumbersHaveALogarithm)
{
    const std::pair<const char*, bool> cases[] = {
        {"97.4", true}, {"1.50", true},  {"45", true},     {" 66.2 ", true}, {"1e3", true},
        {"0.001", true}, {"0", false},   {"-5", false},    {"0.0", false},   {"abc", false},
        {"12kDa", false}, {"1..5", false}, {"inf", false}, {"nan", false},   {"", false},
        {"1e999", false},
        // As a Japanese input method types them.
        {"１２", true}, {"９７．４", true}, {"＋３", true}, {"－５", false}, {"１２ｋＤａ", false},
        {"\u3000４５\u3000", true},
    };
    for (const auto& [text, positive] : cases)
        EXPECT_EQ(markermass::isPositiveMass(QString::fromUtf8(text)), positive) << text;
}

TEST(StoredPosition, ListTextsRoundToWholePixelsHalvesToEven)
{
    using storedposition::highlightPosition;
    EXPECT_EQ(highlightPosition("12.5", "40.5"), QPoint(12, 40));
    EXPECT_EQ(highlightPosition("13.5", "41.5"), QPoint(14, 42));
    EXPECT_EQ(highlightPosition("120", "80.49"), QPoint(120, 80));
    EXPECT_EQ(highlightPosition("x", "1"), std::nullopt);
    EXPECT_EQ(highlightPosition("1", ""), std::nullopt);
    EXPECT_EQ(highlightPosition("40000", "1"), std::nullopt);
}

}  // namespace
