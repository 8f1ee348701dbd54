// The alignment of a lane's bands to a ladder: on the real gel's four lanes, with a band
// missing or a stray one, and on synthetic DNA and protein lanes.
#include "ladder/alignment.h"

#include "calibration/realgel.h"

#include <gtest/gtest.h>

#include <cmath>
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

std::string describe(const std::vector<ladder::BandSize>& sizes)
{
    std::string text;
    for (const ladder::BandSize& size : sizes)
        text += (size.ladderIndex ? std::to_string(*size.ladderIndex) : std::string("-")) +
                (size.doubtful ? "? " : " ");
    return text;
}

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

}  // namespace
