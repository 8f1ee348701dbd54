// The Western blot table on the report's curve page.
#include "output/loadingpage.h"

#include <QLocale>

namespace report {

void appendLoadingTable(CurvePage& page, const calibration::LoadingTable& table)
{
    if (table.lanes.empty())
        return;
    const QLocale locale;
    const auto orNone = [](const QString& text) { return text.isEmpty() ? kNone : text; };
    page.below.append(Row{});
    QString heading = kLoadingHeading;
    if (table.controlMean)
        heading += QStringLiteral("  倍率は %1 に対して").arg(table.controlGroup);
    page.below.append({{kTextPosition, heading}});
    // The size before the append is the index of the row about to be added: with 10 rows on entry,
    // the empty row is 10, the title 11 and this row 12.
    page.belowHeadings.append(static_cast<int>(page.below.size()));
    page.below.append({{kLoadingLaneColumn, QStringLiteral("レーン")},
                       {kLoadingNameColumn, QStringLiteral("名前")},
                       {kLoadingGroupColumn, QStringLiteral("グループ")},
                       {kLoadingRatioColumn, QStringLiteral("対象/コントロール")},
                       {kLoadingFoldColumn, QStringLiteral("倍率")},
                       {kLoadingNotesColumn, QStringLiteral("備考")}});
    for (const calibration::LoadingLane& lane : table.lanes)
        page.below.append({{kLoadingLaneColumn, orNone(lane.laneNumber)},
                           {kLoadingNameColumn, orNone(lane.name)},
                           {kLoadingGroupColumn, orNone(lane.group)},
                           {kLoadingRatioColumn, lane.ratio ? calibration::ratioText(*lane.ratio) : kNone},
                           {kLoadingFoldColumn, lane.foldChange ? locale.toString(*lane.foldChange, 'f', 2) : kNone},
                           {kLoadingNotesColumn, calibration::loadingNotes(lane)}});
    if (table.groups.empty())
        return;
    // The empty row also ends the lanes' table for the page layout, which fits adjoining rows of
    // two or more texts as one table; without it the groups' texts would affect the lanes' column
    // widths.
    page.below.append(Row{});
    page.belowHeadings.append(static_cast<int>(page.below.size()));
    page.below.append({{kLoadingLaneColumn, QStringLiteral("グループ")},
                       {kLoadingNameColumn, QStringLiteral("n")},
                       {kLoadingGroupColumn, QStringLiteral("平均")},
                       {kLoadingRatioColumn, QStringLiteral("SD")},
                       {kLoadingFoldColumn, QStringLiteral("CV%")},
                       {kLoadingNotesColumn, QStringLiteral("備考")}});
    // A group with n of 0 keeps its row but shows kNone for the mean; SD and CV are tested on
    // their own.
    for (const calibration::GroupFigures& group : table.groups)
        page.below.append({{kLoadingLaneColumn, group.group},
                           {kLoadingNameColumn, QString::number(group.n)},
                           {kLoadingGroupColumn, group.n > 0 ? locale.toString(group.mean, 'f', 2) : kNone},
                           {kLoadingRatioColumn, group.sd ? locale.toString(*group.sd, 'f', 2) : kNone},
                           {kLoadingFoldColumn, group.cv ? locale.toString(*group.cv, 'f', 1) : kNone},
                           {kLoadingNotesColumn, group.doubtful ? QStringLiteral("参考値（飽和）") : QString()}});
}

}  // namespace report
