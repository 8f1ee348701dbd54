// The lanes a user set: their text, and drawing, moving and removing one.
#include "analysis/lanetext.h"

#include <gtest/gtest.h>

namespace {

using lanetext::Edges;

TEST(LaneText, ReadsAndWritesLanesLeftToRight)
{
    EXPECT_EQ(lanetext::parse("60.5:91;12.25:40"), (std::vector<Edges>{{12.25f, 40}, {60.5f, 91}}));
    // Empty text reads as a list of no lanes, which is a success; nullopt is kept for text that
    // can't be read.
    EXPECT_EQ(lanetext::parse(""), std::vector<Edges>{});
    EXPECT_EQ(lanetext::text({{12.25f, 40}, {60.5f, 91}}), "12.25:40;60.5:91");
    EXPECT_EQ(lanetext::text({{1.0f / 3, 2}}), "0.3333333:2");
    // One bad part refuses the whole text: a lane must have exactly two numbers with the left one
    // smaller, so equal edges fail too, as does a semicolon with no lane after it.
    for (const char* bad : {"1", "1:2;", "2:1", "1:1", "a:2", "1:2:3", "1:2;;3:4", "1e9:2e9"})
        EXPECT_EQ(lanetext::parse(bad), std::nullopt) << bad;
}

TEST(LaneText, ANewLaneTakesThePlaceOfTheLanesWhoseMiddleItCoversAndCutsTheOthersBack)
{
    const std::vector<Edges> lanes{{10, 30}, {40, 60}, {70, 90}};
    struct Case {
        const char* what;
        float x0, x1;
        std::vector<Edges> expected;
    };
    // The middles are 20, 50 and 80. Drawing 35 to 65 covers 50, so that lane goes; 25 to 45
    // covers no middle, so both neighbours stay, cut to end at 25 and start at 45.
    const Case cases[] = {
        {"in a gap", 32, 38, {{10, 30}, {32, 38}, {40, 60}, {70, 90}}},
        {"drawn right to left", 38, 32, {{10, 30}, {32, 38}, {40, 60}, {70, 90}}},
        {"over a lane's middle", 35, 65, {{10, 30}, {35, 65}, {70, 90}}},
        {"over two lanes' edges", 25, 45, {{10, 25}, {25, 45}, {45, 60}, {70, 90}}},
        {"leaving a sliver", 11, 29.5f, {{11, 29.5f}, {40, 60}, {70, 90}}},
        {"over everything", 0, 100, {{0, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lanetext::added(lanes, c.x0, c.x1), c.expected);
    }
}

TEST(LaneText, AnEdgeMovesUpToItsNeighbourAndKeepsTheLaneOpen)
{
    const std::vector<Edges> lanes{{10, 30}, {40, 60}};
    // The flag picks the edge: true moves the left one, false the right.
    EXPECT_EQ(lanetext::moved(lanes, 1, true, 35), (std::vector<Edges>{{10, 30}, {35, 60}}));
    EXPECT_EQ(lanetext::moved(lanes, 1, true, 20), (std::vector<Edges>{{10, 30}, {30, 60}}));
    // An edge stops 2 short of its lane's other edge: 70 becomes 60 - 2 = 58, and below, 0 becomes
    // 10 + 2 = 12.
    EXPECT_EQ(lanetext::moved(lanes, 1, true, 70), (std::vector<Edges>{{10, 30}, {58, 60}}));
    EXPECT_EQ(lanetext::moved(lanes, 0, false, 50), (std::vector<Edges>{{10, 40}, {40, 60}}));
    EXPECT_EQ(lanetext::moved(lanes, 0, false, 0), (std::vector<Edges>{{10, 12}, {40, 60}}));
    // The last lane has no neighbour to its right, so 500 is kept as given.
    EXPECT_EQ(lanetext::moved(lanes, 1, false, 500), (std::vector<Edges>{{10, 30}, {40, 500}}));
    // An index past the last lane changes nothing, here and in removed.
    EXPECT_EQ(lanetext::moved(lanes, 2, false, 5), lanes);
    EXPECT_EQ(lanetext::removed(lanes, 0), (std::vector<Edges>{{40, 60}}));
    EXPECT_EQ(lanetext::removed(lanes, 5), lanes);
}

}  // namespace
