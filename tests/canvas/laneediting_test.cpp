// Lane mode on a canvas image of the real gel, without a window: how near an edge a press
// grabs it follows the zoom of the view pressed on, and a dragged edge is one edit.
#include "canvas/laneediting.h"

#include "realgelbench.h"

#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

struct LanesOnImage : ::testing::Test {
    void SetUp() override { bench.open(); }
    RealGelBench bench;
    double zoom = 1;
    canvas::LaneEditing editing{bench.document, bench.ui, bench.image, bench.recompute, [this] { return zoom; }};
};

}  // namespace

TEST_F(LanesOnImage, AnEdgeIsGrabbedWithinFourScreenPixelsAtTheViewsZoom)
{
    ASSERT_TRUE(editing.available());
    editing.setOn(true);
    ASSERT_TRUE(editing.on());
    EXPECT_FALSE(bench.image.guides().empty());
    const gellanes::Lanes& lanes = bench.recompute.lanes();
    ASSERT_EQ(lanes.count(), 4);
    const float row = static_cast<float>(bench.mapping().toCanvasY(400));
    const double half = lanes.lanes.at(0).width / 2 / bench.mapping().pictureXPerCanvas();
    const float right = static_cast<float>(lanes.middle(0, row) + half);
    const int edits = bench.document.history().count();

    // Six canvas pixels right of the edge: six screen pixels at 100 %, beyond reach; the
    // press starts a new lane, and a click without a drag adds none.
    editing.mouseDown(right + 6, row);
    EXPECT_FALSE(editing.selected());
    editing.mouseUp(right + 6, row);
    EXPECT_EQ(bench.document.history().count(), edits);

    // At 50 % they are three screen pixels: the edge is taken and moves with the drag.
    zoom = 0.5;
    const float x0 = lanes.edges().at(0).x0, x1 = lanes.edges().at(0).x1;
    editing.mouseDown(right + 6, row);
    EXPECT_EQ(editing.selected(), std::optional<int>(0));
    editing.mouseMove(right + 9, row);
    editing.mouseUp(right + 9, row);
    ASSERT_EQ(bench.document.history().count(), edits + 1);
    EXPECT_EQ(bench.document.history().undoText(), canvas::LaneEditing::kMoved);
    const std::vector<lanetext::Edges> moved = bench.recompute.lanes().edges();
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_FLOAT_EQ(moved.at(0).x0, x0);
    EXPECT_FLOAT_EQ(moved.at(0).x1, x1 + 3);
    EXPECT_TRUE(bench.state.lanes.has_value());
    EXPECT_TRUE(bench.ui.calls.empty());
}
