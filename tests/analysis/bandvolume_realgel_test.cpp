// Band volumes on the real ladder gel and its copies, against the amounts the ladder's maker
// gives for its bands.
#include "analysis/bandvolume.h"
#include "analysis/gelfigures.h"
#include "analysis/gelvariants.h"
#include "analysis/lanes.h"
#include "calibration/amountcurve.h"
#include "calibration/pcrgel.h"
#include "calibration/realgel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

using analysis::VolumeMethod;

// ng per band for 1 ug of the 1 kb Plus ladder, in the order of realgel::kSizes (the 517 and
// 500 bp bands run as one).
constexpr std::array<double, 15> kAmounts{40, 40, 48, 40, 32, 120, 40, 57, 45, 122, 124, 49, 37, 32, 61};

double listedCentre(const gelvariants::KnownLane& lane) { return 0.5 * (lane.x0 + lane.x1); }

// The volumes of the 15 listed bands of each lane of a copy of the first gel: its lanes as found
// in the copy, each band's centre where the copy put it.
std::vector<std::vector<double>> laneVolumes(const gelvariants::KnownGel& gel, const gelvariants::Variant& variant,
                                             VolumeMethod method)
{
    const analysis::GelPicture picture(variant.picture);
    const double left = gel.lanes.front().x0, right = gel.lanes.back().x1;
    const int y0 = int(std::floor(gelvariants::rowSpan(variant, gel.y0, left, right).first));
    const int y1 = int(std::ceil(gelvariants::rowSpan(variant, gel.y1, left, right).second)) + 1;
    const analysis::GelLanes found = analysis::findGelLanes(picture, y0, y1);
    const bool darkBands = found.darkBands;
    std::vector<std::vector<double>> result;
    for (const gelvariants::KnownLane& known : gel.lanes) {
        const double centre = listedCentre(known);
        const QPointF middle = variant.place(centre, 0.5 * (gel.y0 + gel.y1));
        const analysis::Lane* lane = nullptr;
        for (const analysis::Lane& candidate : found.lanes)
            if (!lane || std::abs(candidate.centreAt(middle.y()) - 0.5 - middle.x()) <
                             std::abs(lane->centreAt(middle.y()) - 0.5 - middle.x()))
                lane = &candidate;
        if (!lane)
            return {};
        std::vector<double> centres;
        for (const double row : known.bands) {
            const QPointF at = variant.place(centre, row);
            centres.push_back(at.y() + lane->slopeAt(at.y()) * (at.x() + 0.5 - lane->centreAt(at.y())));
        }
        const int top = int(std::lround(variant.place(centre, gel.y0).y()));
        const int bottom = int(std::lround(variant.place(centre, gel.y1).y()));
        const analysis::LaneVolumes volumes = analysis::measureVolumes(
            picture, *lane, top, bottom, centres, method, darkBands, analysis::clippingOf(picture, darkBands, false), &found);
        std::vector<double> lanes;
        for (const analysis::BandVolume& band : volumes.bands)
            lanes.push_back(band.volume);
        result.push_back(lanes);
    }
    return result;
}

std::vector<calibration::AmountStandard> standardsOf(const std::vector<double>& volumes)
{
    std::vector<calibration::AmountStandard> standards;
    for (std::size_t b = 0; b < volumes.size(); ++b)
        standards.push_back({volumes[b], kAmounts[b]});
    return standards;
}

std::vector<double> sharesOf(const std::vector<double>& values)
{
    double total = 0;
    for (const double value : values)
        total += value;
    std::vector<double> shares;
    for (const double value : values)
        shares.push_back(value / total * 100);
    return shares;
}

struct MethodCase {
    VolumeMethod method;
    const char* name;
    double meanLimit;  // the four lanes' mean leave-one-out error, %
    double laneLimit;  // every lane's
    double shareLimit; // mean |share - known share| / known share, %, every lane
};

void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.name; }

class FirstGelAmounts : public testing::TestWithParam<MethodCase> {};

// With the ladder's bands as standards, each band's amount from the curve through the others
// lies within a tenth of the maker's on average with the Gaussians, the program's default
// (measured: 9.4, 8.6, 9.0 and 9.7 % in lanes 1 to 4, 9.1 % over the four); the borders do a
// little worse (10.8, 15.0, 10.5, 11.7 %; 12.0 %), as the shoulders under the 1000 bp band
// lend them light that the Gaussians give to the shoulders' own components. (The borders'
// lane 2 foretold its standards to 13.1 % with the line with an offset, whose offset lies clearly
// above zero, giving a band of no volume an amount: that line is no longer taken.)
TEST_P(FirstGelAmounts, LeaveOneOutAgainstTheMakersAmounts)
{
    const MethodCase& c = GetParam();
    const gelvariants::KnownGel gel = gelvariants::firstGel();
    const std::vector<std::vector<double>> volumes = laneVolumes(gel, gelvariants::original(gel.picture), c.method);
    ASSERT_EQ(volumes.size(), 4u);
    const std::vector<double> knownShares = sharesOf(std::vector<double>(kAmounts.begin(), kAmounts.end()));
    double sum = 0;
    for (std::size_t lane = 0; lane < volumes.size(); ++lane) {
        const calibration::ChosenAmountCurve chosen = calibration::chooseAmountCurve(standardsOf(volumes[lane]));
        ASSERT_TRUE(chosen.meanLeaveOneOut);
        std::printf("%s lane %zu: leave-one-out %.1f %% (%s)\n", c.name, lane + 1, *chosen.meanLeaveOneOut,
                    calibration::amountCurveName(chosen.curve).toStdString().c_str());
        EXPECT_LE(*chosen.meanLeaveOneOut, c.laneLimit) << "lane " << lane + 1;
        sum += *chosen.meanLeaveOneOut;
        const std::vector<double> shares = sharesOf(volumes[lane]);
        double shareError = 0;
        for (std::size_t b = 0; b < shares.size(); ++b)
            shareError += std::abs(shares[b] - knownShares[b]) / knownShares[b] * 100;
        shareError /= double(shares.size());
        std::printf("%s lane %zu: share of lane off by %.1f %% of the known share\n", c.name, lane + 1, shareError);
        EXPECT_LE(shareError, c.shareLimit) << "lane " << lane + 1;
    }
    std::printf("%s: mean leave-one-out %.2f %%\n", c.name, sum / 4);
    EXPECT_LE(sum / 4, c.meanLimit);
}

INSTANTIATE_TEST_SUITE_P(Methods, FirstGelAmounts,
                         testing::Values(MethodCase{VolumeMethod::Gaussians, "gaussians", 10, 12, 14},
                                         MethodCase{VolumeMethod::Borders, "borders", 12.5, 15.5, 14}),
                         [](const testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

// On every copy the tests make of the gel, each band's share of its lane stays near its share
// on the gel as it is (measured: the Gaussians' shares 0.03 points apart on average and 1.1 at
// most; the borders' 0.41 and 4.5 on the reduced JPEG copy, where the border between the 1000 bp
// band and the shoulder under it moves), and the amounts stay as good (at most 9.3 % and 12.1 %).
TEST(FirstGelAmounts, SharesStayOnTheCopies)
{
    const gelvariants::KnownGel gel = gelvariants::firstGel();
    struct Limits {
        VolumeMethod method;
        double mean, largest, leaveOneOut;
    };
    for (const auto [method, meanLimit, largestLimit, leaveOneOutLimit] :
         {Limits{VolumeMethod::Gaussians, 0.3, 2, 12}, Limits{VolumeMethod::Borders, 0.5, 5, 12.5}}) {
        const std::vector<std::vector<double>> reference = laneVolumes(gel, gelvariants::original(gel.picture), method);
        for (const gelvariants::Variant& variant : gelfigures::variantsOf(gel)) {
            const std::vector<std::vector<double>> volumes = laneVolumes(gel, variant, method);
            ASSERT_EQ(volumes.size(), reference.size()) << variant.name;
            double largest = 0, mean = 0, loo = 0;
            for (std::size_t lane = 0; lane < volumes.size(); ++lane) {
                const std::vector<double> shares = sharesOf(volumes[lane]), own = sharesOf(reference[lane]);
                for (std::size_t b = 0; b < shares.size(); ++b) {
                    const double apart = std::abs(shares[b] - own[b]);
                    largest = std::max(largest, apart);
                    mean += apart / double(shares.size() * volumes.size());
                }
                loo += *calibration::chooseAmountCurve(standardsOf(volumes[lane])).meanLeaveOneOut / 4;
            }
            std::printf("%d %s: shares apart by %.2f points on average, %.2f at most; leave-one-out %.1f %%\n", int(method),
                        variant.name.c_str(), mean, largest, loo);
            EXPECT_LE(mean, meanLimit) << variant.name;
            EXPECT_LE(largest, largestLimit) << variant.name;
            EXPECT_LE(loo, leaveOneOutLimit) << variant.name;
        }
    }
}

}  // namespace

namespace {

// The second gel's ladder is the Invitrogen 1 Kb Plus (its amounts for 0.5 ug, 15000 bp down to
// 200 bp as seen): in lane 1 every band a standard; in lane 10 the clipped 1500 bp band left out,
// as the program leaves it out. A small picture from a JPEG, its top bands 4 to 7 rows apart:
// measured 16.1 and 14.1 % with the Gaussians, 18.1 and 15.4 % with the borders.
TEST(SecondGelAmounts, LeaveOneOutAgainstTheMakersAmounts)
{
    constexpr std::array<double, 17> kInvitrogen{20, 20, 20, 20, 20, 20, 20, 20, 20, 70, 30, 30, 30, 30, 30, 30, 30};
    const QImage image(QString::fromUtf8(MOBIRUN_TEST_DATA) + QString::fromUtf8(pcrgel::kFile));
    const analysis::GelPicture picture(image);
    const analysis::GelLanes found = analysis::findGelLanes(picture, int(pcrgel::kStartRow), int(pcrgel::kEndRow));
    struct Limit {
        VolumeMethod method;
        double percent;
    };
    for (const auto [method, limit] : {Limit{VolumeMethod::Gaussians, 18}, Limit{VolumeMethod::Borders, 20}}) {
        for (std::size_t ladder = 0; ladder < 2; ++ladder) {
            const auto& columns = pcrgel::kLanes[std::size_t(pcrgel::kLadderLanes[ladder])];
            const analysis::Lane lane = analysis::straightLane(columns[0], columns[1] + 1);
            const std::vector<double> centres(pcrgel::kCentres[ladder].begin(), pcrgel::kCentres[ladder].end());
            const analysis::LaneVolumes volumes = analysis::measureVolumes(
                picture, lane, int(pcrgel::kStartRow), int(pcrgel::kEndRow), centres, method, false,
                analysis::clippingOf(picture, false, false), &found);
            std::vector<calibration::AmountStandard> standards;
            for (std::size_t b = 0; b < centres.size(); ++b)
                if (volumes.bands[b].saturatedPixels == 0)
                    standards.push_back({volumes.bands[b].volume, kInvitrogen[b]});
            const calibration::ChosenAmountCurve chosen = calibration::chooseAmountCurve(standards);
            ASSERT_TRUE(chosen.meanLeaveOneOut);
            std::printf("second gel, %s, lane %d: %zu standards, leave-one-out %.1f %% (%s)\n",
                        method == VolumeMethod::Gaussians ? "gaussians" : "borders", ladder ? 10 : 1, standards.size(),
                        *chosen.meanLeaveOneOut, calibration::amountCurveName(chosen.curve).toStdString().c_str());
            EXPECT_EQ(standards.size(), ladder ? 16u : 17u);
            EXPECT_LE(*chosen.meanLeaveOneOut, limit) << "lane " << (ladder ? 10 : 1);
        }
    }
}

}  // namespace
