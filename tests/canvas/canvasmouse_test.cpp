// The canvas's mouse routed by the mode, on a canvas image of the real gel without a window:
// a press is the canvas's click, an armed Detect's, or lane mode's, and the hooks the window
// follows with are called in order.
#include "canvas/canvasmouse.h"

#include "canvas/detection.h"
#include "canvas/laneediting.h"
#include "realgelbench.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Counts the proposal windows detection opens.
struct OpenedProposals : canvas::ProposalWindow {
    void open(const std::vector<ladder::DetectedBand>&, bool, const analysis::Lane&, std::optional<int>) override
    {
        ++opened;
    }
    bool isOpen() const override { return opened > 0; }
    int opened = 0;
};

struct RoutedMouse : ::testing::Test {
    void SetUp() override
    {
        bench.open();
        bench.state.mfeof = true;  // the marker file offers nothing more
        detection.setWindow(&window);
    }
    float laneRow() const { return static_cast<float>(bench.mapping().toCanvasY(400)); }
    float laneMiddle() const { return static_cast<float>(bench.laneX(0)); }

    RealGelBench bench;
    OpenedProposals window;
    canvas::LaneEditing editing{bench.document, bench.ui, bench.image, bench.recompute, [] { return 1.0; }};
    canvas::Detection detection{bench.document, bench.ui, bench.image, bench.recompute};
    std::vector<std::string> hooks;  // the hooks called, in order
    canvas::CanvasMouse mouse{bench.document, editing, detection, bench.clicks,
                              canvas::CanvasMouse::Hooks{
                                  [this] { hooks.push_back("press"); },
                                  [this](bool selected) { hooks.push_back(selected ? "lane" : "no lane"); },
                                  [this] { hooks.push_back("canvas click"); },
                                  [this] { hooks.push_back("mode"); }}};
};

using Hooks = std::vector<std::string>;

}  // namespace

TEST_F(RoutedMouse, WithNoModeOnALeftPressIsTheCanvasClickAndTheWindowFollowsIt)
{
    bench.ui.inputAnswers.push_back(QStringLiteral("66.2"));
    const int edits = bench.document.history().count();
    mouse.mouseDown(1, laneMiddle(), laneRow());
    EXPECT_EQ(bench.state.List5.items(), QStringList({"66.2"}));
    EXPECT_EQ(bench.document.history().count(), edits + 1);
    EXPECT_EQ(hooks, Hooks({"press", "canvas click"}));
    // A release outside lane mode is nobody's.
    mouse.mouseUp(1, laneMiddle(), laneRow());
    EXPECT_EQ(hooks, Hooks({"press", "canvas click"}));
}

TEST_F(RoutedMouse, AnArmedDetectTakesTheNextLeftClickAndARightClickEndsIt)
{
    mouse.armDetection();
    ASSERT_TRUE(detection.armed());
    mouse.armDetection();  // Detect again switches it off
    EXPECT_FALSE(detection.armed());
    EXPECT_EQ(hooks, Hooks({"mode", "mode"}));
    mouse.cancelDetection();  // nothing armed: nothing to follow
    EXPECT_EQ(hooks, Hooks({"mode", "mode"}));

    mouse.armDetection();
    mouse.mouseDown(1, laneMiddle(), laneRow());
    EXPECT_EQ(window.opened, 1);
    EXPECT_EQ(bench.state.List5.ListCount(), 0);
    EXPECT_TRUE(bench.ui.calls.empty());
    EXPECT_EQ(hooks, Hooks({"mode", "mode", "mode", "press"}));

    // A right click is the canvas's, which asks for the settings window; Detect ends.
    QSignalSpy wanted(&bench.clicks, &canvas::CanvasClicks::settingsWindowWanted);
    mouse.mouseDown(2, laneMiddle(), laneRow());
    EXPECT_EQ(wanted.size(), 1);
    EXPECT_FALSE(detection.armed());
    EXPECT_EQ(hooks, Hooks({"mode", "mode", "mode", "press", "press", "canvas click"}));
}

TEST_F(RoutedMouse, LaneModeEndsDetectAndTakesTheLeftButtonsPressDragAndRelease)
{
    mouse.armDetection();
    mouse.setLaneModeOn(true);
    EXPECT_FALSE(detection.armed());
    ASSERT_TRUE(editing.on());
    EXPECT_EQ(hooks, Hooks({"mode", "mode", "mode"}));
    hooks.clear();

    const gellanes::Lanes& lanes = bench.recompute.lanes();
    ASSERT_EQ(lanes.count(), 4);
    const double half = lanes.lanes.at(0).width / 2 / bench.mapping().pictureXPerCanvas();
    const float right = static_cast<float>(lanes.middle(0, laneRow()) + half);
    const float x1 = lanes.edges().at(0).x1;
    const int edits = bench.document.history().count();
    mouse.mouseDown(1, right, laneRow());
    EXPECT_EQ(editing.selected(), std::optional<int>(0));
    mouse.mouseMove(0, right + 3, laneRow());  // no button down: nothing moves
    mouse.mouseMove(1, right + 3, laneRow());
    mouse.mouseUp(1, right + 3, laneRow());
    EXPECT_EQ(hooks, Hooks({"press", "lane", "lane"}));
    ASSERT_EQ(bench.document.history().count(), edits + 1);
    EXPECT_EQ(bench.document.history().undoText(), canvas::LaneEditing::kMoved);
    EXPECT_FLOAT_EQ(bench.recompute.lanes().edges().at(0).x1, x1 + 3);
    EXPECT_EQ(bench.state.List5.ListCount(), 0);

    // Armed Detect switches lane mode off.
    mouse.armDetection();
    EXPECT_FALSE(editing.on());
    EXPECT_TRUE(detection.armed());
}
