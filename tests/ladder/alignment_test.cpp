// The alignment of a lane's bands to a ladder: on the real gel's four lanes, with a band
// missing or a stray one, and on synthetic DNA and protein lanes.
#include "ladder/alignment.h"

#include "calibration/pcrgel.h"
#include "calibration/realgel.h"
#include "ladder/proposal.h"

#include "alignmenttext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using ladder::LaneBand;

// The 1 kb Plus ladder as it ships: 517+500 is one band, fitted at 508.5.
const std::vector<double> kOneKbPlus{10002, 8001, 6001, 5001, 4001, 3001, 2017, 1517, 1200, 1000,
                                     900,   800,  700,  600,  508.5, 400, 300,  200,  100};
const std::vector<double> kHundredBp{1517, 1200, 1000, 900, 800, 700, 600, 508.5, 400, 300, 200, 100};
const std::vector<double> kPageRulerUnstained{200, 150, 120, 100, 85, 70, 60, 50, 40, 30, 25, 20, 15, 10};

// The ladder index of each of realgel::kSizes in the 1 kb Plus ladder.
constexpr std::array<int, 15> kRealGelIndexes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18};

using alignmenttext::describe;
using alignmenttext::shippedLadder;

// The ladder index each band should get, -1 for none.
void expectAlignment(const std::vector<LaneBand>& bands, const std::vector<double>& sizes,
                     const std::vector<int>& expected, const std::string& what)
{
    const std::vector<ladder::BandSize> aligned = ladder::alignBands(bands, sizes);
    ASSERT_EQ(aligned.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(aligned[i].ladderIndex.value_or(-1), expected[i]) << what << ", band " << i << ": " << describe(aligned);
}

TEST(Alignment, EveryBandOfTheRealGelGetsItsListedSize)
{
    for (std::size_t lane = 0; lane < realgel::kCentres.size(); ++lane) {
        std::vector<LaneBand> bands;
        for (const double y : realgel::kCentres[lane])
            bands.push_back({y, 1.0});
        const std::vector<int> expected(kRealGelIndexes.begin(), kRealGelIndexes.end());
        const std::string what = "lane " + std::to_string(lane + 1);
        expectAlignment(bands, kOneKbPlus, expected, what);

        std::vector<LaneBand> topless(bands.begin() + 1, bands.end());
        expectAlignment(topless, kOneKbPlus, std::vector<int>(expected.begin() + 1, expected.end()),
                        what + " without its top band");

        // A weak stray band halfway between the 3001 and 2017 bp bands.
        std::vector<LaneBand> stray = bands;
        stray.insert(stray.begin() + 6, LaneBand{(bands[5].y + bands[6].y) / 2, 0.5});
        std::vector<int> strayExpected = expected;
        strayExpected.insert(strayExpected.begin() + 6, -1);
        expectAlignment(stray, kOneKbPlus, strayExpected, what + " with a stray band");
    }
}

TEST(Alignment, TheRealGelsBandsAreNotDoubtful)
{
    std::vector<LaneBand> bands;
    for (const double y : realgel::kCentres[3])
        bands.push_back({y, 1.0});
    for (const ladder::BandSize& size : ladder::alignBands(bands, kOneKbPlus))
        EXPECT_FALSE(size.doubtful) << describe(ladder::alignBands(bands, kOneKbPlus));
}

// A lane drawn from a smooth curve of row against ln(size), flatter at both ends as gels run,
// with the bands of the given ladder indexes and a small, fixed scatter.
std::vector<LaneBand> syntheticLane(const std::vector<double>& sizes, const std::vector<int>& present, double top,
                                    double bottom)
{
    const double high = std::log(sizes.front()), low = std::log(sizes.back());
    std::vector<LaneBand> bands;
    for (std::size_t k = 0; k < present.size(); ++k) {
        const double u = (high - std::log(sizes[present[k]])) / (high - low);  // 0 at the top, 1 at the bottom
        const double curve = u - 0.3 * std::sin(2 * M_PI * u) / (2 * M_PI);
        const double scatter = 0.4 * std::sin(7.3 * double(k));
        bands.push_back({top + (bottom - top) * curve + scatter, 1.0});
    }
    return bands;
}

TEST(Alignment, ASyntheticHundredBasePairLaneWithMergedAndMissingBands)
{
    // 800 bp merged into its neighbours and the 100 bp band run off the gel.
    const std::vector<int> present{0, 1, 2, 3, 5, 6, 7, 8, 9, 10};
    expectAlignment(syntheticLane(kHundredBp, present, 120, 700), kHundredBp, present, "100 bp ladder");
}

TEST(Alignment, ASyntheticProteinLaneWithItsTopBandsMissing)
{
    const std::vector<int> present{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    expectAlignment(syntheticLane(kPageRulerUnstained, present, 40, 400), kPageRulerUnstained, present,
                    "protein ladder");
    // A strong dye front below the 15 kDa band, where 10 kDa would not be, is no ladder band.
    const std::vector<int> aboveFront(present.begin(), present.end() - 1);
    std::vector<LaneBand> withFront = syntheticLane(kPageRulerUnstained, aboveFront, 40, 400);
    withFront.push_back({430, 3.0});
    std::vector<int> expected = aboveFront;
    expected.push_back(-1);
    expectAlignment(withFront, kPageRulerUnstained, expected, "protein ladder with its dye front");
}

TEST(Alignment, ATooShortLaneIsDoubtful)
{
    // Three evenly spaced bands fit many places of an evenly spaced ladder equally well.
    const std::vector<LaneBand> bands{{100, 1}, {150, 1}, {200, 1}};
    for (const ladder::BandSize& size : ladder::alignBands(bands, kHundredBp))
        EXPECT_TRUE(size.doubtful);
}

// A lane to align: its bands with the maker's amounts as strengths, and the ladder index each
// should get (-1: none; for a band of two sizes that ran together, the upper one, and either
// is right).
struct Lane {
    std::vector<LaneBand> bands;
    std::vector<int> expected;
    std::vector<bool> ranTogether;
    int seen = 0;  // bands of the ladder the full lane shows
};

Lane laneOf(const ladder::Ladder& ladder, const std::vector<double>& centres, const std::vector<int>& indexes)
{
    Lane lane;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        lane.bands.push_back({centres[i], ladder.bands[indexes[i]].amount.value_or(1.0)});
        lane.expected.push_back(indexes[i]);
        lane.ranTogether.push_back(false);
    }
    lane.seen = int(centres.size());
    return lane;
}

double medianStrength(const Lane& lane)
{
    std::vector<double> strengths;
    for (const LaneBand& band : lane.bands)
        strengths.push_back(band.strength);
    std::nth_element(strengths.begin(), strengths.begin() + strengths.size() / 2, strengths.end());
    return strengths[strengths.size() / 2];
}

Lane without(const Lane& lane, std::vector<int> drop)
{
    Lane result;
    result.seen = lane.seen;
    for (std::size_t i = 0; i < lane.bands.size(); ++i)
        if (std::find(drop.begin(), drop.end(), int(i)) == drop.end()) {
            result.bands.push_back(lane.bands[i]);
            result.expected.push_back(lane.expected[i]);
            result.ranTogether.push_back(lane.ranTogether[i]);
        }
    return result;
}

Lane withExtra(const Lane& lane, std::size_t at, double y, double strength)
{
    Lane result = lane;
    result.bands.insert(result.bands.begin() + at, LaneBand{y, strength});
    result.expected.insert(result.expected.begin() + at, -1);
    result.ranTogether.insert(result.ranTogether.begin() + at, false);
    return result;
}

// Bands k and k + 1 run as one, halfway between them, as strong as both.
Lane ranTogether(const Lane& lane, int k)
{
    Lane result = without(lane, {k + 1});
    result.bands[k].y = (lane.bands[k].y + lane.bands[k + 1].y) / 2;
    result.bands[k].strength += lane.bands[k + 1].strength;
    result.ranTogether[k] = true;
    return result;
}

int ladderBandsPresent(const Lane& lane)
{
    int present = 0;
    for (std::size_t i = 0; i < lane.bands.size(); ++i)
        present += lane.expected[i] >= 0 ? 1 : 0;
    return present;
}

// Where 90 % of the bands the lane shows are there, every size is right; otherwise every
// wrong size is doubtful.
void expectSized(const Lane& lane, const ladder::Ladder& ladder, const std::string& what, bool mayDoubtOnly = false)
{
    const std::vector<ladder::BandSize> sizes = ladder::alignBands(lane.bands, ladder);
    ASSERT_EQ(sizes.size(), lane.bands.size()) << what;
    const bool mostPresent = ladderBandsPresent(lane) >= 0.9 * lane.seen && !mayDoubtOnly;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int got = sizes[i].ladderIndex.value_or(-1);
        const bool right = got == lane.expected[i] || (lane.ranTogether[i] && got == lane.expected[i] + 1);
        if (mostPresent)
            EXPECT_TRUE(right) << what << ", band " << i << ": " << describe(sizes);
        else
            EXPECT_TRUE(right || sizes[i].doubtful) << what << ", band " << i << ": " << describe(sizes);
    }
}

// The variants of a real lane: bands missing at the top, in the middle and at the bottom, two
// missing, a weak stray near the top, in the middle and near the bottom, the well's rim above the first band, a peak
// below the last, and neighbouring bands close enough to run as one.
void expectVariantsSized(const Lane& lane, const ladder::Ladder& ladder, const std::string& name, double wellRow,
                         std::optional<double> belowLast, const std::function<bool(std::size_t)>& strayMayDoubt)
{
    const int n = int(lane.bands.size());
    const double median = medianStrength(lane);
    expectSized(lane, ladder, name);
    expectSized(without(lane, {0}), ladder, name + " without its top band");
    expectSized(without(lane, {n / 2}), ladder, name + " without its middle band");
    expectSized(without(lane, {n - 1}), ladder, name + " without its bottom band");
    for (int k = 1; k + 1 < n; ++k)
        expectSized(without(lane, {k}), ladder, name + " without band " + std::to_string(k));
    expectSized(without(lane, {2, n - 4}), ladder, name + " without two bands");
    for (const int k : {1, n / 2, n - 3})
        expectSized(withExtra(lane, k + 1, (lane.bands[k].y + lane.bands[k + 1].y) / 2, 0.4 * median), ladder,
                    name + " with a stray band after band " + std::to_string(k), strayMayDoubt(k));
    expectSized(withExtra(lane, 0, wellRow, median), ladder, name + " with the well's rim");
    if (belowLast)
        expectSized(withExtra(lane, n, *belowLast, median), ladder, name + " with a peak below the last band");
    for (int k = 0; k + 1 < n; ++k)
        if (lane.expected[k + 1] == lane.expected[k] + 1 && lane.bands[k + 1].y - lane.bands[k].y <= 8)
            expectSized(ranTogether(lane, k), ladder, name + " with bands " + std::to_string(k) + " and " +
                                                          std::to_string(k + 1) + " run together");
}

TEST(Alignment, TheFirstRealGelsLanesAndTheirVariantsAreSized)
{
    const ladder::Ladder neb = shippedLadder("neb-1kb-plus.txt");
    for (std::size_t index = 0; index < realgel::kCentres.size(); ++index) {
        const auto& centres = realgel::kCentres[index];
        const Lane lane = laneOf(neb, std::vector<double>(centres.begin(), centres.end()),
                                 std::vector<int>(kRealGelIndexes.begin(), kRealGelIndexes.end()));
        // A peak between the 1000 bp band and the 517+500 bp band may be one of the four sizes
        // that did not resolve there: it need only be doubtful.
        expectVariantsSized(lane, neb, "lane " + std::to_string(index + 1), 160, lane.bands.back().y + 25,
                            [](std::size_t k) { return k == 9; });
        expectSized(withExtra(lane, 10, (lane.bands[9].y + lane.bands[10].y) / 2, 0.4 * medianStrength(lane)), neb,
                    "lane " + std::to_string(index + 1) + " with a stray band where 900 to 600 bp run", true);
    }
}

TEST(Alignment, TheSecondRealGelsLaddersAndTheirVariantsAreSized)
{
    const ladder::Ladder invitrogen = shippedLadder("invitrogen-1kb-plus.txt");
    const double wellRows[] = {pcrgel::kWellRowLane1, pcrgel::kWellRowLane10};
    for (std::size_t index = 0; index < pcrgel::kCentres.size(); ++index) {
        const auto& centres = pcrgel::kCentres[index];
        std::vector<int> indexes(centres.size());
        for (std::size_t i = 0; i < indexes.size(); ++i)
            indexes[i] = int(i);
        const Lane lane = laneOf(invitrogen, std::vector<double>(centres.begin(), centres.end()), indexes);
        // The 100 bp band is not seen: a peak below the 200 bp band may well be it.
        expectVariantsSized(lane, invitrogen, "ladder lane " + std::to_string(index + 1), wellRows[index] + 2,
                            std::nullopt, [](std::size_t) { return false; });
    }
}

TEST(Alignment, TheRealGelsLaddersAreNotDoubtfulSaveTheVaguePcrBand)
{
    const ladder::Ladder neb = shippedLadder("neb-1kb-plus.txt");
    for (const auto& centres : realgel::kCentres) {
        const Lane lane = laneOf(neb, std::vector<double>(centres.begin(), centres.end()),
                                 std::vector<int>(kRealGelIndexes.begin(), kRealGelIndexes.end()));
        for (const ladder::BandSize& size : ladder::alignBands(lane.bands, neb))
            EXPECT_FALSE(size.doubtful) << describe(ladder::alignBands(lane.bands, neb));
    }
    const ladder::Ladder invitrogen = shippedLadder("invitrogen-1kb-plus.txt");
    for (const auto& centres : pcrgel::kCentres) {
        std::vector<int> indexes(centres.size());
        for (std::size_t i = 0; i < indexes.size(); ++i)
            indexes[i] = int(i);
        const Lane lane = laneOf(invitrogen, std::vector<double>(centres.begin(), centres.end()), indexes);
        const std::vector<ladder::BandSize> sizes = ladder::alignBands(lane.bands, invitrogen);
        // The 200 bp band, measured to 1-3 rows only, could be the unseen 100 bp band.
        for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
            EXPECT_FALSE(sizes[i].doubtful) << describe(sizes);
        EXPECT_EQ(sizes.back().ladderIndex, 16) << describe(sizes);
    }
}

// A protein ladder as an SDS gel runs it: rows about straight in ln(size) in the middle,
// crowding at the top and at the bottom (bend: how much).
std::vector<LaneBand> proteinLane(const ladder::Ladder& ladder, double bend)
{
    const double high = std::log(ladder.bands.front().size), low = std::log(ladder.bands.back().size);
    std::vector<LaneBand> bands;
    for (int j = 0; j < int(ladder.bands.size()); ++j) {
        const double u = (high - std::log(ladder.bands[j].size)) / (high - low);
        const double position = std::tanh(bend * (u - 0.5)) / std::tanh(bend / 2);
        bands.push_back({300 + 250 * position + 0.4 * std::sin(7.3 * j), ladder.bands[j].reference ? 3.0 : 1.0});
    }
    return bands;
}

TEST(Alignment, ADrawnProteinLadderIsSizedWithABandMissingAnywhere)
{
    const ladder::Ladder plus = shippedLadder("pageruler-plus-prestained.txt");
    ASSERT_EQ(plus.bands.size(), 9);
    for (const double bend : {2.0, 2.5}) {
        const std::vector<LaneBand> bands = proteinLane(plus, bend);
        for (const int missing : {-1, 0, 4, 8}) {
            Lane lane;
            for (int j = 0; j < int(bands.size()); ++j)
                if (j != missing) {
                    lane.bands.push_back(bands[j]);
                    lane.expected.push_back(j);
                    lane.ranTogether.push_back(false);
                }
            lane.seen = int(lane.bands.size());
            const std::string what = "bend " + std::to_string(bend) + ", band " + std::to_string(missing) + " missing";
            expectSized(lane, plus, what);
            // The dye front below the 10 kDa band, and the well's rim above the 250 kDa band
            // (with the end band there: without it either would be taken for it).
            if (missing != 8)
                expectSized(withExtra(lane, lane.bands.size(), 580, 1.0), plus, what + ", with the front");
            if (missing != 0)
                expectSized(withExtra(lane, 0, 20, 1.0), plus, what + ", with the well's rim");
        }
    }
}

TEST(Alignment, HeldSizesStandAndTheOtherBandsAreAlignedAroundThem)
{
    const ladder::Ladder neb = shippedLadder("neb-1kb-plus.txt");
    const auto& centres = realgel::kCentres[0];
    const Lane lane = laneOf(neb, std::vector<double>(centres.begin(), centres.end()),
                             std::vector<int>(kRealGelIndexes.begin(), kRealGelIndexes.end()));
    // A stray peak where the unresolved 900 to 600 bp bands run: the user leaves it out, or
    // calls it 700 bp; either way the other bands keep their sizes.
    const Lane stray = withExtra(lane, 10, (lane.bands[9].y + lane.bands[10].y) / 2, 0.4 * medianStrength(lane));
    struct Case {
        const char* what;
        const Lane& lane;
        ladder::HeldSizes held;
        std::vector<int> expected;
    };
    ladder::HeldSizes bottomLeftOut(15), strayLeftOut(16), strayKept(16);
    bottomLeftOut[14] = ladder::kLeftOut;
    strayLeftOut[10] = ladder::kLeftOut;
    strayKept[10] = 12;
    const Case cases[] = {
        {"the bottom band left out", lane, bottomLeftOut, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, -1}},
        {"the stray left out", stray, strayLeftOut, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 14, 15, 16, 17, 18}},
        {"the stray as 700 bp", stray, strayKept, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 15, 16, 17, 18}},
    };
    for (const Case& c : cases) {
        const std::vector<ladder::BandSize> sizes = ladder::alignBands(c.lane.bands, neb, c.held);
        ASSERT_EQ(sizes.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(sizes[i].ladderIndex.value_or(-1), c.expected[i]) << c.what << ", band " << i << ": " << describe(sizes);
            if (c.held[i]) {
                EXPECT_FALSE(sizes[i].doubtful) << c.what << ", band " << i;
            }
        }
    }

    // The 200 bp band said to be the 100 bp band: nothing is left for the band below it, the
    // bands above keep their order above it, and the top of the lane stays as it was.
    ladder::HeldSizes shifted(15);
    shifted[13] = 18;
    const std::vector<ladder::BandSize> sizes = ladder::alignBands(lane.bands, neb, shifted);
    EXPECT_EQ(sizes[13].ladderIndex, 18);
    EXPECT_FALSE(sizes[13].doubtful);
    EXPECT_FALSE(sizes[14].ladderIndex) << describe(sizes);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(sizes[i].ladderIndex, int(i)) << describe(sizes);
    int previous = 9;
    for (std::size_t i = 10; i < 13; ++i)
        if (sizes[i].ladderIndex) {
            EXPECT_GT(*sizes[i].ladderIndex, previous) << describe(sizes);
            EXPECT_LT(*sizes[i].ladderIndex, 18) << describe(sizes);
            previous = *sizes[i].ladderIndex;
        }

    // The proposal says which bands the user held.
    std::vector<ladder::DetectedBand> detected;
    for (const LaneBand& band : lane.bands)
        detected.push_back({band.y / 2, band.y, band.strength});
    const std::vector<ladder::ProposedBand> proposal = ladder::propose(detected, neb, shifted);
    for (std::size_t i = 0; i < proposal.size(); ++i)
        EXPECT_EQ(proposal[i].held, i == 13) << i;
    EXPECT_EQ(proposal[13].ladderIndex, 18);
    EXPECT_FALSE(proposal[14].ladderIndex);
}

}  // namespace
