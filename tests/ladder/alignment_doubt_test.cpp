// The alignment weighed against its nearest alternatives: drawn protein ladders made from the
// shipped ladder files with the uneven spacing real protein ladders run with, bands missing at
// either end, a stray band, and clipped lanes where every band looks alike. Each size is right
// or doubtful, never wrong without a mark.
#include "ladder/alignment.h"

#include "alignmenttext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using ladder::LaneBand;

using alignmenttext::describe;
const auto shipped = alignmenttext::shippedLadder;

// A protein ladder as an SDS gel runs it: rows about straight in ln(size) in the middle,
// crowding at both ends (bend), each band off its size by `uneven` in ln(size), alternately
// up and down (prestained proteins run at their own apparent sizes), reference bands `bright`
// times as strong as the others.
std::vector<LaneBand> drawnLane(const ladder::Ladder& ladder, double bend, double uneven, double bright)
{
    const double high = std::log(ladder.bands.front().size), low = std::log(ladder.bands.back().size);
    std::vector<LaneBand> bands;
    for (int j = 0; j < int(ladder.bands.size()); ++j) {
        const double apparent = std::log(ladder.bands[j].size) + (j % 2 ? -uneven : uneven);
        const double u = (high - apparent) / (high - low);
        const double position = std::tanh(bend * (u - 0.5)) / std::tanh(bend / 2);
        bands.push_back({300 + 250 * position + 0.4 * std::sin(7.3 * j), ladder.bands[j].reference ? bright : 1.0, 6});
    }
    return bands;
}

struct Outcome {
    int right = 0, marked = 0, wrong = 0;
};

// Every protein ladder shipped, drawn straight and curved, evenly and unevenly run, with its
// reference bands bright or every band alike (clipped): every band, the top or bottom two
// missing, one extra between two bands. No size is wrong without a mark; the lanes that show
// what sizes them (the whole ladder, or its reference bands) are sized right and sure.
TEST(AlignmentDoubt, DrawnProteinLaddersAreRightOrMarked)
{
    for (const char* file : {"pageruler-plus-prestained.txt", "pageruler-prestained.txt", "precision-plus-protein.txt",
                             "pageruler-unstained.txt"}) {
        const ladder::Ladder ladderFile = shipped(file);
        const int n = int(ladderFile.bands.size());
        Outcome total;
        for (const double bend : {1.5, 2.5})
            for (const double uneven : {0.0, 0.04, 0.07})
                for (const double bright : {3.0, 1.0}) {
                    const std::vector<LaneBand> full = drawnLane(ladderFile, bend, uneven, bright);
                    struct Variant {
                        std::string what;
                        int from, to;  // ladder bands kept
                        bool extra;
                    };
                    const Variant variants[] = {{"every band", 0, n, false},
                                                {"the top two missing", 2, n, false},
                                                {"the bottom two missing", 0, n - 2, false},
                                                {"one extra", 0, n, true}};
                    for (const Variant& v : variants) {
                        std::vector<LaneBand> bands(full.begin() + v.from, full.begin() + v.to);
                        std::vector<int> expected;
                        for (int j = v.from; j < v.to; ++j)
                            expected.push_back(j);
                        if (v.extra) {
                            const std::size_t at = bands.size() / 2;
                            bands.insert(bands.begin() + long(at), LaneBand{(bands[at - 1].y + bands[at].y) / 2, 0.5, 6});
                            expected.insert(expected.begin() + long(at), -1);
                        }
                        const std::vector<ladder::BandSize> sizes = ladder::alignBands(bands, ladderFile);
                        Outcome outcome;
                        for (std::size_t i = 0; i < sizes.size(); ++i) {
                            const int got = sizes[i].ladderIndex.value_or(-1);
                            if (sizes[i].doubtful)
                                ++outcome.marked;
                            else if (got == expected[i])
                                ++outcome.right;
                            else if (got >= 0)
                                ++outcome.wrong;
                        }
                        const std::string what = std::string(file) + ", bend " + std::to_string(bend) + ", uneven " +
                                                 std::to_string(uneven) + ", reference " +
                                                 (bright > 1 ? "bright" : "alike") + ", " + v.what;
                        EXPECT_EQ(outcome.wrong, 0) << what << ": " << describe(sizes);
                        // Evenly run and whole: nothing to doubt.
                        if (uneven == 0 && v.from == 0 && v.to == n && !v.extra) {
                            EXPECT_EQ(outcome.right, int(sizes.size())) << what << ": " << describe(sizes);
                        }
                        total.right += outcome.right;
                        total.marked += outcome.marked;
                        total.wrong += outcome.wrong;
                    }
                }
        std::printf("%-32s sizes right %3d, marked %3d, wrong and unmarked %d\n", file, total.right, total.marked,
                    total.wrong);
    }
}

// A lane where every band looks alike (its reference bands clipped) is sized by its spacing;
// with the whole ladder there, that is enough, and a size the user holds anchors the rest.
TEST(AlignmentDoubt, AClippedLaneIsSureOnlyWholeOrAnchoredByTheUser)
{
    const ladder::Ladder plus = shipped("pageruler-plus-prestained.txt");
    const std::vector<LaneBand> full = drawnLane(plus, 2.0, 0.0, 1.0);
    const std::vector<LaneBand> topless(full.begin() + 2, full.end());
    for (const ladder::BandSize& size : ladder::alignBands(topless, plus)) {
        EXPECT_TRUE(size.doubtful);
        EXPECT_EQ(size.why, ladder::Doubt::NoAnchor);
    }
    ladder::HeldSizes held(topless.size());
    held[0] = 2;
    const std::vector<ladder::BandSize> anchored = ladder::alignBands(topless, plus, held);
    for (std::size_t i = 0; i < anchored.size(); ++i) {
        EXPECT_EQ(anchored[i].ladderIndex, int(i) + 2) << describe(anchored);
        EXPECT_FALSE(anchored[i].doubtful) << describe(anchored);
    }
}

}  // namespace
