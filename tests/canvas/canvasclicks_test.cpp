// Canvas clicks on a canvas image, without a window: the range set up line by line with its
// rubber band, a marker clicked and its mass typed, and the clicks that are refused.
#include "canvas/canvasclicks.h"

#include "measurement/measurementstate.h"
#include "measurement/workflowmessages.h"
#include "support/canvasbench.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace workflowmessages;

namespace {

constexpr QRgb kGrey = CanvasBench::kGrey;
// The inverting pen turns the canvas grey into this, so it has to change together with kGrey.
constexpr QRgb kInvertedGrey = qRgb(127, 127, 127);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

// The base is built before the member, so the document, ui, image and recompute handed to the
// clicks already exist, and they outlive it. The grey is painted last, once both are ready.
struct Clicks : CanvasBench {
    Clicks() { paintGreyPicture(); }
    canvas::CanvasClicks clicks{document, ui, image, recompute};
};

}  // namespace

TEST(CanvasClicks, TheRangeIsSetLineByLineWithARubberBandThatLeavesNothingBehind)
{
    Clicks bench;
    bench.clicks.startSetting();
    EXPECT_EQ(bench.state.flag, kStartLine);
    bench.clicks.mouseDown(1, 10, 20);
    // The band from the first point follows the pointer in the inverting pen.
    EXPECT_EQ(bench.image.pixel(10, 20), kInvertedGrey);
    EXPECT_EQ(bench.image.pixel(11, 20), kInvertedGrey);
    bench.clicks.mouseMove(200, 20);
    EXPECT_EQ(bench.image.pixel(10, 20), kInvertedGrey);
    EXPECT_EQ(bench.image.pixel(200, 20), kInvertedGrey);
    // The band ends at the pointer itself: x = 200 is inverted and x = 201 is still the canvas
    // grey.
    EXPECT_EQ(bench.image.pixel(201, 20), kGrey);
    bench.clicks.mouseDown(1, 300, 20);
    // The first four items are the two clicked points, (10, 20) and (300, 20), as x then y.
    EXPECT_EQ(bench.state.List8.items(), QStringList({"10", "20", "300", "20", "0", "20"}));
    EXPECT_EQ(bench.state.flag, kEndLine);
    bench.clicks.mouseDown(1, 10, 300);
    // The pointer strays to y = 290, off the final line at y = 300, so a slanted band that was not
    // inverted back would show in the whole-picture comparison below.
    bench.clicks.mouseMove(150, 290);
    bench.clicks.mouseDown(1, 300, 300);
    EXPECT_EQ(bench.state.List9.items(), QStringList({"10", "300", "300", "300", "0", "300"}));
    EXPECT_EQ(bench.state.flag, kMarkerEntry);
    EXPECT_EQ(bench.ui.messages(), QStringList({kStartLinePrompt, kEndLinePrompt, kMarkerPrompt}));

    // The picture and the two red lines, and nothing of the band.
    toolkit::CanvasImage expected;
    expected.setInnerSize(CanvasBench::kWidth, CanvasBench::kHeight);
    // The corners are inclusive, hence the - 1 to cover the canvas exactly.
    expected.box(0, 0, CanvasBench::kWidth - 1, CanvasBench::kHeight - 1, QColor::fromRgb(kGrey));
    expected.line(10, 20, 300, 20, toolkit::kRed);
    expected.line(10, 300, 300, 300, toolkit::kRed);
    EXPECT_EQ(bench.image.pixels(), expected.pixels());
    // One edit in the history: the range set.
    EXPECT_EQ(bench.document.history().count(), 1);
}

TEST(CanvasClicks, AMarkerClickAsksForItsMassListsItAndDrawsIt)
{
    Clicks bench;
    bench.setLevelRange();
    bench.state.flag = kMarkerEntry;
    bench.state.mfeof = true;  // the marker file offers nothing more
    QSignalSpy clicked(&bench.clicks, &canvas::CanvasClicks::bandClicked);
    // Queued before the click, because the mass is asked for while mouseDown is still running.
    bench.ui.inputAnswers.push_back(QStringLiteral("66.2"));
    bench.clicks.mouseDown(1, 100, 80);
    ASSERT_FALSE(bench.ui.calls.empty());
    const RecordedCall& asked = bench.ui.calls.front();
    EXPECT_EQ(asked.kind, RecordedCall::InputBox);
    EXPECT_EQ(asked.text, kMassPrompt);
    EXPECT_EQ(asked.title, kMassTitle);
    EXPECT_EQ(asked.defaultText, QString());
    EXPECT_EQ(bench.state.List5.items(), QStringList({"66.2"}));
    EXPECT_EQ(bench.state.List6.items(), QStringList({"80"}));
    EXPECT_EQ(bench.state.List7.items(), QStringList({"100"}));
    // The distance below the start line, not the canvas row: 80 - 20 = 60.
    EXPECT_EQ(bench.state.List11.items(), QStringList({"60"}));
    // The four tips of the blue mark, 5 pixels out from the click at (100, 80).
    for (const QPoint p : {QPoint(95, 80), QPoint(105, 80), QPoint(100, 75), QPoint(100, 85)})
        EXPECT_EQ(bench.image.pixel(p.x(), p.y()), kBlue) << p.x() << "," << p.y();
    EXPECT_EQ(bench.image.pixel(10, 20), kRed);  // redrawn with the range
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toDouble(), 100.0);
    EXPECT_EQ(clicked.at(0).at(1).toDouble(), 80.0);
    EXPECT_EQ(bench.document.history().count(), 1);

    // Above the start line there is nothing to measure.
    bench.ui.clearCalls();
    // A deep copy, so that later painting on the canvas cannot alter the picture it is compared
    // with.
    const QImage before = bench.image.pixels().copy();
    // Row 10 lies above the start line at row 20. The refusal must leave the marker lists, the
    // pixels and the history as they were.
    bench.clicks.mouseDown(1, 100, 10);
    EXPECT_EQ(bench.ui.messages(), QStringList({kOutsideRange}));
    EXPECT_EQ(bench.state.List5.items(), QStringList({"66.2"}));
    EXPECT_EQ(bench.image.pixels(), before);
    EXPECT_EQ(bench.document.history().count(), 1);
}

TEST(CanvasClicks, ASampleBeforeTwoMarkersIsRefusedAndARightClickAsksForTheSettingsWindow)
{
    Clicks bench;
    bench.setLevelRange();
    ASSERT_TRUE(bench.recompute.calculate());
    // The four lists run in parallel, one item per marker, so each gets one entry: a single marker
    // at (100, 80), 60 below the start line, one short of the two a sample needs.
    bench.state.List5.setItems({"66.2"});
    bench.state.List6.setItems({"80"});
    bench.state.List7.setItems({"100"});
    bench.state.List11.setItems({"60"});
    bench.state.flag = kSamplePicking;
    const QImage before = bench.image.pixels().copy();
    bench.clicks.mouseDown(1, 200, 150);
    EXPECT_EQ(bench.ui.messages(), QStringList({kShortOfMarkers}));
    // The refusal also puts the mode back to marker entry, so the next left click can add the
    // marker that is lacking.
    EXPECT_EQ(bench.state.flag, kMarkerEntry);
    EXPECT_EQ(bench.state.List2.ListCount(), 0);
    EXPECT_EQ(bench.image.pixels(), before);

    QSignalSpy wanted(&bench.clicks, &canvas::CanvasClicks::settingsWindowWanted);
    bench.clicks.mouseDown(2, 200, 150);
    EXPECT_EQ(wanted.size(), 1);
    // With the range half set, a right click asks for nothing: the spy's count stays at the 1 from
    // marker entry.
    bench.state.flag = kEndLine;
    bench.clicks.mouseDown(2, 200, 150);
    EXPECT_EQ(wanted.size(), 1);
    // Compared with the picture taken before the refused sample, so neither that click nor the two
    // right clicks painted anything.
    EXPECT_EQ(bench.image.pixels(), before);
}
