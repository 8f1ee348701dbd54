// The one message that tells the user why a marker's Rf or a sample's mass is missing.
#include "calibration/massnotice.h"

#include <algorithm>

namespace calibration {
namespace {

// The texts massNotice chooses from. It turns the fit's status and the samples' faults into lines,
// one per kind of fault, and joins them into a single message. A %1 in the marker and sample texts
// takes the list of positions that ordinals builds.
const QString kTooFewMarkers = QStringLiteral(
    "分子量マーカーが２点未満のため、サンプルの分子量を計算できません。"
    "少なくとも２点の分子量マーカーを設定してください。");
const QString kSameRf = QStringLiteral(
    "すべての分子量マーカーが同じ Rf の位置にあるため、検量線を求められません。"
    "Rf の異なる分子量マーカーを設定してください。");
const QString kMarkerUnreadable = QStringLiteral(
    "マーカー一覧の%1の位置が数値として読めないため、Rf を求められません。"
    "該当するマーカーを削除して設定し直してください。");
const QString kMarkerLinesMeet = QStringLiteral(
    "マーカー一覧の%1は泳動開始線と泳動終了線が交わる位置にあるため、Rf を求められません。"
    "該当するマーカーを削除して設定し直してください。");
const QString kMarkerMass = QStringLiteral(
    "マーカー一覧の%1の分子量が正の数ではないため、検量線を求められません。"
    "該当するマーカーを削除して設定し直してください。");
const QString kLinesUnreadable = QStringLiteral(
    "泳動範囲の線が数値として読めないため、サンプルの分子量を計算できません。"
    "泳動範囲を設定し直してください。");
const QString kSampleUnreadable = QStringLiteral(
    "サンプル一覧の%1の位置が数値として読めないため、分子量を計算できません。");
const QString kSampleLinesMeet = QStringLiteral(
    "サンプル一覧の%1は泳動開始線と泳動終了線が交わる位置にあるため、Rf と分子量を計算できません。");
const QString kMassTooLarge = QStringLiteral(
    "サンプル一覧の%1は推定分子量が大きすぎるため、計算できません。"
    "検量線から大きく外れた位置です。");
// Quotes the same constant that listSampleMasses writes for a failed mass, so the hint matches
// what the list shows.
const QString kNotComputedHint =
    QStringLiteral("計算できなかった値は「%1」と表示しています。").arg(kNotComputedText);

// "2番目、5番目" for the 0-based indexes 1 and 4.
QString ordinals(const std::vector<int>& indexes, const QStringList* texts = nullptr)
{
    QStringList parts;
    for (const int index : indexes) {
        QString part = QStringLiteral("%1番目").arg(index + 1);
        // An index beyond the texts keeps its ordinal alone. The text is filled into a template of
        // its own and then appended, so a percent sign in it is not taken for a placeholder.
        if (texts && index < texts->size())
            part += QStringLiteral("（%1）").arg(texts->at(index));
        parts.append(part);
    }
    return parts.join(QStringLiteral("、"));
}

// Keeps the order of fit.faults. A marker entered there with two kinds of fault is named under
// both.
std::vector<int> markersWith(const MarkerFit& fit, MarkerFault fault)
{
    std::vector<int> indexes;
    for (const MarkerFaultAt& at : fit.faults)
        if (at.fault == fault)
            indexes.push_back(at.index);
    return indexes;
}

std::vector<int> samplesWith(const SampleMasses& samples, SampleFault fault)
{
    std::vector<int> indexes;
    for (int j = 0; j < static_cast<int>(samples.samples.size()); ++j)
        if (samples.samples[j].fault == fault)
            indexes.push_back(j);
    return indexes;
}

}  // namespace

std::optional<QString> massNotice(const MarkerFit& fit, const QStringList& markerMasses,
                                  const SampleMasses& samples)
{
    QStringList lines;
    const bool anySample = !samples.samples.empty();
    // SameRf and BadMarkers are reported even without samples, unlike too few markers.
    switch (fit.status) {
    case FitStatus::NoMarkers:
    case FitStatus::TooFewMarkers:
        if (anySample)
            lines.append(kTooFewMarkers);
        break;
    case FitStatus::SameRf:
        lines.append(kSameRf);
        break;
    case FitStatus::BadMarkers:
        // Independent tests, not a chain: one message can name some markers for their position and
        // others for their mass.
        if (const auto at = markersWith(fit, MarkerFault::PositionUnreadable); !at.empty())
            lines.append(kMarkerUnreadable.arg(ordinals(at)));
        if (const auto at = markersWith(fit, MarkerFault::LinesMeet); !at.empty())
            lines.append(kMarkerLinesMeet.arg(ordinals(at)));
        // The mass texts go along so that the user sees the rejected entry beside its position,
        // such as 2番目（0）.
        if (const auto at = markersWith(fit, MarkerFault::MassNotPositive); !at.empty())
            lines.append(kMarkerMass.arg(ordinals(at, &markerMasses)));
        break;
    case FitStatus::Solved:
        break;
    }

    // Said once without positions, since the remedy is to set the range again, not to change
    // single samples.
    if (!samplesWith(samples, SampleFault::LinesUnreadable).empty())
        lines.append(kLinesUnreadable);
    if (const auto at = samplesWith(samples, SampleFault::PositionUnreadable); !at.empty())
        lines.append(kSampleUnreadable.arg(ordinals(at)));
    if (const auto at = samplesWith(samples, SampleFault::LinesMeet); !at.empty())
        lines.append(kSampleLinesMeet.arg(ordinals(at)));
    if (const auto at = samplesWith(samples, SampleFault::MassTooLarge); !at.empty())
        lines.append(kMassTooLarge.arg(ordinals(at)));

    const bool anyMissing = std::any_of(samples.samples.begin(), samples.samples.end(),
                                        [](const SampleMass& s) { return s.fault.has_value(); });
    // Must come before the hint is added: the hint only explains a reported problem and never
    // makes a message by itself.
    if (lines.isEmpty())
        return std::nullopt;
    // Marker faults count as well as missing sample masses, so the hint also appears when there
    // are no samples.
    if (anyMissing || !fit.faults.empty())
        lines.append(kNotComputedHint);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace calibration
