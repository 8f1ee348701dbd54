// The prompts and refusals of the mouse workflow, shared by the canvas, the settings
// window and the result lists.
#pragma once

#include <QString>

namespace workflowmessages {

inline const QString kStartLinePrompt =
    QStringLiteral("ゲル左右の泳動開始点をクリックして泳動開始線を設定してください。");
inline const QString kEndLinePrompt =
    QStringLiteral("ゲル左右の泳動終了点をクリックして泳動終端を設定してください。");
inline const QString kMarkerPrompt = QStringLiteral("マーカーを設定してください。");
inline const QString kMarkersOutside =
    QStringLiteral("泳動範囲内にすべてのマーカーが収まらなくてはいけません。");
inline const QString kOutsideRange = QStringLiteral("泳動範囲を超えた領域は設定できません。");
inline const QString kShortOfMarkers =
    QStringLiteral("マーカー不足です。少なくとも２点の分子量マーカーを設定してください。");

// The mass prompt of a marker click.
inline const QString kMassPrompt = QStringLiteral("何 kDa or kbp？");
inline const QString kMassTitle = QStringLiteral("分子量入力");

// A vertical line has no slope; the second end is asked for again.
inline const QString kSameXStart = QStringLiteral(
    "1点目と同じ横位置では泳動開始線を引けません。"
    "ゲルの反対側の泳動開始点をクリックしてください。");
inline const QString kSameXEnd = QStringLiteral(
    "1点目と同じ横位置では泳動終了線を引けません。"
    "ゲルの反対側の泳動終了点をクリックしてください。");

// An end line above the start line leaves no range for any band; it is asked for again.
inline const QString kEndAboveStart = QStringLiteral(
    "泳動終了線が泳動開始線より上にあります。泳動終了線は泳動開始線より下に引いてください。\n\n"
    "ゲル左右の泳動終了点をクリックして泳動終端を設定してください。");

// What a step did when the redraw it asked for could not read the picture.
inline const QString kMarkerNotAdded = QStringLiteral(
    "マーカーは追加していません。画像ファイルを元の場所に戻してから、もう一度クリックしてください。");
inline const QString kNothingDeleted = QStringLiteral(
    "データは削除していません。画像ファイルを元の場所に戻してから、もう一度操作してください。");
inline const QString kRangeNotReset = QStringLiteral(
    "泳動範囲の再設定はしていません。画像ファイルを元の場所に戻してから、もう一度操作してください。");
inline const QString kEndLineSetWithoutRedraw = QStringLiteral(
    "泳動終了線は設定しました。画面には前の表示が残っています。"
    "画像ファイルを元の場所に戻すと、次に描き直すときに正しく表示されます。");
inline const QString kRangeResetWithoutRedraw = QStringLiteral(
    "泳動範囲を再設定し、分子量を計算し直しました。画面には前の表示が残っています。"
    "画像ファイルを元の場所に戻すと、次に描き直すときに正しく表示されます。");

// A mass without a logarithm would leave every sample without a mass.
inline const QString kMassNotPositive = QStringLiteral(
    "「%1」は分子量として使えません。分子量は正の数で入力してください。"
    "このマーカーは追加しませんでした。");

// A marker's mass typed anew in place and refused, or not shown for want of the picture.
inline const QString kMassNotChanged = QStringLiteral(
    "「%1」は分子量として使えません。分子量は正の数で入力してください。"
    "マーカーの分子量は変更しませんでした。");
inline const QString kMassNotChangedRedraw = QStringLiteral(
    "マーカーの分子量は変更していません。画像ファイルを元の場所に戻してから、もう一度操作してください。");
inline const QString kModelNotChanged = QStringLiteral(
    "検量モデルは変更していません。画像ファイルを元の場所に戻してから、もう一度操作してください。");
inline const QString kLanesNotChanged = QStringLiteral(
    "レーンは変更していません。画像ファイルを元の場所に戻してから、もう一度操作してください。");

// The lists need both lines; while they are entered the lists only show.
inline const QString kListBusy = QStringLiteral(
    "泳動範囲の設定中は、データを削除できません。"
    "泳動開始線と泳動終了線を設定してから、もう一度操作してください。");

// A snap or a detection where no lane was found under the click, for the status line.
inline const QString kNoLaneAtClick =
    QStringLiteral("クリックした位置にレーンが見つからないため、通常の幅のレーンをクリックした位置に置いて測りました");

// The combined message of a re-set line that leaves a marker outside.
inline QString markersOutside(const QString& linePrompt)
{
    return kMarkersOutside + QStringLiteral("\r\r") + linePrompt;
}

}  // namespace workflowmessages
