// Band detection on a canvas image of the real gel, without a window: a click in a lane
// opens the proposal window with its bands, the proposal is drawn over the lane, and the
// proposal accepted adds the ladder's bands as markers in one edit.
#include "canvas/detection.h"

#include "ladder/ladder.h"
#include "ladder/proposal.h"
#include "realgelbench.h"
#include "toolkit/numbertext.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// Records what detection would show in its window.
struct ShownProposals : canvas::ProposalWindow {
    void open(const std::vector<ladder::DetectedBand>& shownBands, bool shownAsMarkers, const analysis::Lane& lane,
              std::optional<int> index) override
    {
        bands = shownBands;
        markers = shownAsMarkers;
        this->lane = lane;
        laneIndex = index;
        ++opened;
        shown = true;
    }
    bool isOpen() const override { return shown; }

    std::vector<ladder::DetectedBand> bands;
    bool markers = false;
    std::optional<analysis::Lane> lane;
    std::optional<int> laneIndex;
    int opened = 0;
    bool shown = false;
};

struct DetectionOnImage : ::testing::Test {
    void SetUp() override
    {
        bench.open();
        detection.setWindow(&window);
    }
    RealGelBench bench;
    ShownProposals window;
    canvas::Detection detection{bench.document, bench.ui, bench.image, bench.recompute};
};

}  // namespace

TEST_F(DetectionOnImage, AClickInALaneShowsItsBandsAndTheAcceptedProposalAddsTheLadderInOneEdit)
{
    detection.arm();
    ASSERT_TRUE(detection.armed());
    detection.click(static_cast<float>(bench.laneX(0)), static_cast<float>(bench.mapping().toCanvasY(400)));
    ASSERT_EQ(window.opened, 1);
    EXPECT_TRUE(window.markers);
    EXPECT_EQ(window.laneIndex, std::optional<int>(0));
    ASSERT_GE(window.bands.size(), 15u);
    // While the window is open, Detect cannot be armed again.
    detection.cancel();
    detection.arm();
    EXPECT_FALSE(detection.armed());

    const std::optional<ladder::Ladder> ladder = detection.chosenLadder();
    ASSERT_TRUE(ladder);
    EXPECT_EQ(ladder->name, RealGelBench::kLadder);
    const std::vector<ladder::ProposedBand> proposal = ladder::propose(window.bands, ladder);
    // Each band of the proposal across the lane on the view, the sized ones with their size.
    detection.showProposal(proposal, ladder);
    const std::vector<toolkit::CanvasImage::Guide>& guides = bench.image.guides();
    ASSERT_EQ(guides.size(), proposal.size());
    for (std::size_t band = 0; band < proposal.size(); ++band) {
        ASSERT_EQ(guides[band].shape.size(), 2) << band;
        EXPECT_EQ(guides[band].shape[0].y(), proposal[band].canvasY) << band;
        EXPECT_LT(guides[band].shape[0].x(), bench.laneX(0)) << band;
        EXPECT_GT(guides[band].shape[1].x(), bench.laneX(0)) << band;
        if (proposal[band].ladderIndex)
            EXPECT_TRUE(guides[band].label.startsWith(ladder->bands.at(*proposal[band].ladderIndex).text)) << band;
        else
            EXPECT_EQ(guides[band].label, QString()) << band;
    }

    QSignalSpy finished(&detection, &canvas::Detection::finished);
    const int edits = bench.document.history().count();
    detection.proposalAccepted(proposal, ladder, *window.lane);
    EXPECT_EQ(finished.size(), 1);
    QStringList sizes;
    for (const ladder::ProposedBand& band : proposal)
        if (band.ladderIndex)
            sizes << numbertext::doubleText(ladder->bands.at(*band.ladderIndex).size);
    EXPECT_EQ(bench.state.List5.items(), sizes);
    EXPECT_EQ(bench.state.List10.ListCount(), sizes.size());  // every marker's Rf fitted
    ASSERT_EQ(bench.document.history().count(), edits + 1);
    EXPECT_EQ(bench.document.history().undoText(), "バンド検出");
    // The markers' blue crosses on the image, the first at its listed place.
    const int x = static_cast<int>(std::lround(*numbertext::toDouble(bench.state.List7.List(0))));
    const int y = static_cast<int>(std::lround(*numbertext::toDouble(bench.state.List6.List(0))));
    EXPECT_EQ(bench.image.pixel(x - 5, y), qRgb(0, 0, 255));

    window.shown = false;
    detection.proposalClosed();
    EXPECT_TRUE(bench.image.guides().empty());
    detection.arm();
    EXPECT_TRUE(detection.armed());
}

TEST_F(DetectionOnImage, ARejectedProposalAddsNothing)
{
    detection.arm();
    detection.click(static_cast<float>(bench.laneX(1)), static_cast<float>(bench.mapping().toCanvasY(400)));
    ASSERT_EQ(window.opened, 1);
    const QImage before = bench.image.pixels().copy();
    const std::optional<ladder::Ladder> ladder = detection.chosenLadder();
    detection.showProposal(ladder::propose(window.bands, ladder), ladder);
    EXPECT_FALSE(bench.image.guides().empty());
    QSignalSpy finished(&detection, &canvas::Detection::finished);
    const int edits = bench.document.history().count();
    detection.proposalRejected();
    detection.proposalClosed();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(bench.state.List5.ListCount(), 0);
    EXPECT_EQ(bench.document.history().count(), edits);
    EXPECT_EQ(bench.image.pixels(), before);
    EXPECT_TRUE(bench.image.guides().empty());
}
