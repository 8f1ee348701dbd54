// The message that tells why a marker's Rf or a sample's mass is missing: when it is
// shown and its exact text.
#include "calibration/massnotice.h"

#include <gtest/gtest.h>

using namespace calibration;

namespace {

const QString kHint = QStringLiteral("計算できなかった値は「N/A」と表示しています。");
const QString kTooFew = QStringLiteral(
    "分子量マーカーが２点未満のため、サンプルの分子量を計算できません。"
    "少なくとも２点の分子量マーカーを設定してください。");

MarkerFit fitOf(FitStatus status, std::vector<MarkerFaultAt> faults = {})
{
    MarkerFit fit;
    fit.status = status;
    fit.faults = std::move(faults);
    if (status == FitStatus::Solved)
        fit.calibration = Calibration{-3, 5};
    return fit;
}

SampleMasses samplesOf(const std::vector<std::optional<SampleFault>>& faults)
{
    SampleMasses samples;
    for (const auto& fault : faults)
        samples.samples.push_back(SampleMass{QPointF(10, 10), fault ? kNotComputedText : "12",
                                             "0.5", fault});
    return samples;
}

}  // namespace

TEST(MassNotice, NothingToTellInNormalWork)
{
    // A solved calibration with computed bands; the first marker alone; no markers at all.
    EXPECT_FALSE(massNotice(fitOf(FitStatus::Solved), {"100", "25"},
                            samplesOf({std::nullopt, std::nullopt})));
    EXPECT_FALSE(massNotice(fitOf(FitStatus::TooFewMarkers), {"100"}, samplesOf({})));
    EXPECT_FALSE(massNotice(fitOf(FitStatus::NoMarkers), {}, samplesOf({})));
}

TEST(MassNotice, TooFewMarkersOnceBandsWaitForAMass)
{
    const auto bands = samplesOf({SampleFault::NoCalibration, SampleFault::NoCalibration});
    EXPECT_EQ(massNotice(fitOf(FitStatus::TooFewMarkers), {"100"}, bands), kTooFew + "\n" + kHint);
    EXPECT_EQ(massNotice(fitOf(FitStatus::NoMarkers), {}, bands), kTooFew + "\n" + kHint);
}

TEST(MassNotice, MarkersAtOneRfAreToldEvenBeforeAnyBand)
{
    const QString sameRf = QStringLiteral(
        "すべての分子量マーカーが同じ Rf の位置にあるため、検量線を求められません。"
        "Rf の異なる分子量マーカーを設定してください。");
    EXPECT_EQ(massNotice(fitOf(FitStatus::SameRf), {"100", "25"}, samplesOf({})), sameRf);
    EXPECT_EQ(massNotice(fitOf(FitStatus::SameRf), {"100", "25"},
                         samplesOf({SampleFault::NoCalibration})),
              sameRf + "\n" + kHint);
}

TEST(MassNotice, BadMarkersAreNamedOncePerKind)
{
    const MarkerFit fit = fitOf(FitStatus::BadMarkers,
                                {{0, MarkerFault::MassNotPositive},
                                 {1, MarkerFault::PositionUnreadable},
                                 {1, MarkerFault::MassNotPositive},
                                 {2, MarkerFault::LinesMeet},
                                 {3, MarkerFault::MassNotPositive}});
    const QString expected =
        QStringLiteral("マーカー一覧の2番目の位置が数値として読めないため、Rf を求められません。"
                       "該当するマーカーを削除して設定し直してください。\n"
                       "マーカー一覧の3番目は泳動開始線と泳動終了線が交わる位置にあるため、"
                       "Rf を求められません。該当するマーカーを削除して設定し直してください。\n"
                       "マーカー一覧の1番目（abc）、2番目（）、4番目（-5）の分子量が正の数では"
                       "ないため、検量線を求められません。該当するマーカーを削除して設定し直して"
                       "ください。\n")
        + kHint;
    EXPECT_EQ(massNotice(fit, {"abc", "", "50", "-5"}, samplesOf({})), expected);
}

TEST(MassNotice, BandFaultsListTheBandsOfEachKind)
{
    const auto bands = samplesOf({std::nullopt, SampleFault::LinesMeet, SampleFault::MassTooLarge,
                                  SampleFault::LinesMeet, SampleFault::PositionUnreadable,
                                  SampleFault::MassTooLarge});
    const QString expected =
        QStringLiteral("サンプル一覧の5番目の位置が数値として読めないため、分子量を計算できません。\n"
                       "サンプル一覧の2番目、4番目は泳動開始線と泳動終了線が交わる位置にあるため、"
                       "Rf と分子量を計算できません。\n"
                       "サンプル一覧の3番目、6番目は推定分子量が大きすぎるため、計算できません。"
                       "検量線から大きく外れた位置です。\n")
        + kHint;
    EXPECT_EQ(massNotice(fitOf(FitStatus::Solved), {"100", "25"}, bands), expected);
}

TEST(MassNotice, UnreadableLinesAreToldOnce)
{
    const auto bands = samplesOf({SampleFault::LinesUnreadable, SampleFault::LinesUnreadable});
    EXPECT_EQ(massNotice(fitOf(FitStatus::Solved), {"100", "25"}, bands),
              QStringLiteral("泳動範囲の線が数値として読めないため、サンプルの分子量を計算できません。"
                             "泳動範囲を設定し直してください。\n")
                  + kHint);
}
