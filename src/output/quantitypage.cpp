// The band quantity table on the report's curve page.
#include "output/quantitypage.h"

#include <QLocale>

namespace report {

// Queues the band table in page.below: one line naming the volume method and any fitted curve, a
// heading row, then a row for each band. The rows are printed later by report::paint, which reads
// page.belowHeadings to keep headings with what they head. The title and heading row are added
// even when the table has no bands.
void appendQuantityTable(CurvePage& page, const calibration::QuantityTable& table)
{
    const QLocale locale;
    page.below.append(Row{});
    QString curve = QStringLiteral("%1（%2）").arg(kQuantityHeading,
                                                calibration::volumeMethod(table.settings) == analysis::VolumeMethod::Borders
                                                    ? QStringLiteral("境界")
                                                    : QStringLiteral("ガウス"));
    // Without a fit the line names the method alone; the leave-one-out error is added only to a
    // fitted curve that has one, so 5.26 is given as 5.3 %.
    if (table.curve.fit) {
        curve += QStringLiteral("  標準曲線: %1、標準 %2 本").arg(calibration::amountCurveName(table.curve.curve))
                     .arg(table.standards.size());
        if (table.curve.meanLeaveOneOut)
            curve += QStringLiteral("、1点抜き誤差 平均 %1 %").arg(locale.toString(*table.curve.meanLeaveOneOut, 'f', 1));
    }
    // The line naming the table stays with its heading row and its first band.
    page.belowHeadings.append(static_cast<int>(page.below.size()));
    page.below.append({{kTextPosition, curve}});
    // Two headings in succession: keptWithNext passes over flagged rows, so from the title it
    // counts 2 rows on to the first band, and the three are fitted on a page together.
    page.belowHeadings.append(static_cast<int>(page.below.size()));
    page.below.append({{kQuantityLaneColumn, QStringLiteral("レーン")},
                       {kQuantityMassColumn, QStringLiteral("質量")},
                       {kQuantityVolumeColumn, QStringLiteral("体積")},
                       {kQuantityPercentColumn, QStringLiteral("レーン中%")},
                       {kQuantityAmountColumn, QStringLiteral("量(ng)")},
                       {kQuantityRangeColumn, QStringLiteral("95%範囲")},
                       {kQuantityNotesColumn, QStringLiteral("備考")}});
    for (const calibration::QuantityBand& band : table.bands) {
        // A band's standard amount goes before the one calculated for it; with neither, kNone is
        // printed.
        QString amount = kNone, range;
        if (band.standardAmount)
            amount = calibration::amountText(*band.standardAmount);
        else if (band.amount)
            amount = calibration::amountText(band.amount->amount);
        // Tested apart from the amount above, and only with both ends present; otherwise the cell
        // stays blank instead of showing kNone.
        if (band.amount && band.amount->low && band.amount->high)
            range = calibration::amountText(*band.amount->low) + QStringLiteral(" – ") +
                    calibration::amountText(*band.amount->high);
        page.below.append({{kQuantityLaneColumn, band.laneNumber.isEmpty() ? kNone : band.laneNumber},
                           {kQuantityMassColumn, band.massText.isEmpty() ? kNone : band.massText},
                           {kQuantityVolumeColumn, band.volume ? calibration::volumeText(band.volume->volume) : kNone},
                           {kQuantityPercentColumn, band.percentOfLane ? calibration::percentText(*band.percentOfLane) : kNone},
                           {kQuantityAmountColumn, amount},
                           {kQuantityRangeColumn, range},
                           {kQuantityNotesColumn, calibration::quantityNotes(band)}});
    }
}

}  // namespace report
