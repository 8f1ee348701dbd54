// The layout rule of the main window.
#include "toolkit/layout.h"

#include <gtest/gtest.h>

// These tests pin the window geometry to exact integers: a table of window sizes goes through
// compute and is compared member by member, then the painted canvas size and the twip-to-pixel
// conversion are checked separately. Sizes are in twips, 15 to a pixel, so rounding is part of
// what is tested.
TEST(Layout, RuleAtDesignAndOtherSizes)
{
    struct Case {
        int W, H;
        layout::Layout expected;
    };
    // Values follow the order of the Layout members, labels as 2, 3, 1. The last row is the first
    // made one twip larger each way, which catches rounding: the text1 height stays 365 while
    // label3Left moves by two.
    const Case cases[] = {
        // list1 left/width/height, list5 left/width/height, picture w/h, label4 top/left,
        // text1 top/width/height, label2/3/1 left
        {9510, 7995, {7925, 1335, 5330, 6340, 1335, 5330, 6040, 5330, 6630, 200, 6880, 9160, 365, 6738, 8322, 7080}},
        {8500, 7500, {7083, 1167, 5000, 5666, 1167, 5000, 5366, 5000, 6300, 200, 6550, 8150, 200, 5980, 7396, 6238}},
        {12000, 9000, {10000, 1750, 6000, 8000, 1750, 6000, 7700, 6000, 7300, 200, 7550, 11650, 700, 8605, 10605, 9155}},
        {9511, 7996, {7926, 1335, 5331, 6341, 1335, 5331, 6041, 5331, 6631, 200, 6881, 9161, 365, 6738, 8324, 7081}},
    };
    for (const Case& c : cases) {
        const layout::Layout l = layout::compute(c.W, c.H);
        const layout::Layout& e = c.expected;
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
        EXPECT_EQ(l.list1Left, e.list1Left);
        EXPECT_EQ(l.list1Width, e.list1Width);
        EXPECT_EQ(l.list1Height, e.list1Height);
        EXPECT_EQ(l.list5Left, e.list5Left);
        EXPECT_EQ(l.list5Width, e.list5Width);
        EXPECT_EQ(l.list5Height, e.list5Height);
        EXPECT_EQ(l.pictureWidth, e.pictureWidth);
        EXPECT_EQ(l.pictureHeight, e.pictureHeight);
        EXPECT_EQ(l.label4Top, e.label4Top);
        EXPECT_EQ(l.label4Left, e.label4Left);
        EXPECT_EQ(l.text1Top, e.text1Top);
        EXPECT_EQ(l.text1Width, e.text1Width);
        EXPECT_EQ(l.text1Height, e.text1Height);
        EXPECT_EQ(l.label2Left, e.label2Left);
        EXPECT_EQ(l.label3Left, e.label3Left);
        EXPECT_EQ(l.label1Left, e.label1Left);
    }
}

TEST(Layout, PaintedCanvasOfAMaximizedWindow)
{
    // The same size as the picture in the first row of the table above.
    const layout::CanvasSize size = layout::paintedCanvas(9510, 7995);
    EXPECT_EQ(size.width, 6040);
    EXPECT_EQ(size.height, 5330);
}

TEST(Layout, TwipsToPixels)
{
    EXPECT_EQ(layout::pixels(9510), 634);
    EXPECT_EQ(layout::pixels(7995), 533);
    // 6040 / 15 is 402.67, so cutting off the fraction would fail here.
    EXPECT_EQ(layout::pixels(6040), 403);
    EXPECT_EQ(layout::pixels(22.5), 2);  // half to even
    // 2.5 pixels goes down to 2, where rounding halves up would give 3.
    EXPECT_EQ(layout::pixels(37.5), 2);
}
