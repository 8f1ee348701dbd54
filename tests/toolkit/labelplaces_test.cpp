// The labels of close marks set apart: a free label stays, a covered one moves to the nearest
// free place with a leader back to its mark, never over a label or a mark kept clear.
#include "toolkit/labelplaces.h"

#include <gtest/gtest.h>

namespace {

using labelplaces::Label;

// A marker label of the canvas: its box (x + 1, y - 11)-(x + 4 + 6c, y - 1), c characters.
Label canvasLabel(double x, double y, int characters)
{
    return {QPointF(x, y), QRectF(x + 1, y - 11, 4 + 6 * characters, 11)};
}

bool overlap(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

}  // namespace

TEST(LabelPlaces, FreeLabelsStayAndCoveredOnesMoveToTheNearestFreePlace)
{
    // Two marks far apart: both labels at their own places, no leader.
    {
        const std::vector<Label> labels{canvasLabel(50, 40, 4), canvasLabel(50, 80, 4)};
        const std::vector<labelplaces::Place> places = labelplaces::place(labels, {});
        ASSERT_EQ(places.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_FALSE(places[i].moved);
            EXPECT_EQ(places[i].box, labels[i].box);
        }
    }
    // Three marks 4 pixels apart in one lane, listed bottom first: the top one keeps its place,
    // each lower one moves (down by whole label heights, the nearest free place) with a leader
    // from its mark to the label's nearest point.
    {
        const std::vector<Label> labels{canvasLabel(50, 48, 4), canvasLabel(50, 44, 4), canvasLabel(50, 40, 4)};
        std::vector<QRectF> crosses;
        for (const Label& label : labels)
            for (const QRectF& bar : labelplaces::crossBars(label.mark))
                crosses.push_back(bar);
        const std::vector<labelplaces::Place> places = labelplaces::place(labels, crosses);
        EXPECT_FALSE(places[2].moved);
        EXPECT_EQ(places[2].box, labels[2].box);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(places[i].moved) << i;
            EXPECT_EQ(places[i].leader.p1(), labels[i].mark);
            EXPECT_TRUE(places[i].box.contains(places[i].leader.p2()) ||
                        places[i].box.adjusted(0, 0, 0.001, 0.001).contains(places[i].leader.p2()));
        }
        for (std::size_t i = 0; i < places.size(); ++i) {
            for (std::size_t j = i + 1; j < places.size(); ++j)
                EXPECT_FALSE(overlap(places[i].box, places[j].box)) << i << ", " << j;
            for (const QRectF& bar : crosses)
                EXPECT_FALSE(overlap(places[i].box, bar)) << i;
        }
        // The label of the mark at 44: straight right it covers the label above, straight down
        // the cross at 48; the nearest free place is a leader's step right and one label height
        // and a pixel (12) down.
        EXPECT_EQ(places[1].box, labels[1].box.translated(8, 12));
    }
    // Bounds keep labels inside the canvas: a label with no free place inside keeps its own.
    {
        const std::vector<Label> labels{canvasLabel(2, 12, 2), canvasLabel(2, 12, 2)};
        const std::vector<labelplaces::Place> places = labelplaces::place(labels, {}, QRectF(0, 0, 20, 12));
        EXPECT_FALSE(places[0].moved);
        EXPECT_FALSE(places[1].moved);
        EXPECT_EQ(places[1].box, labels[1].box);
    }
}
