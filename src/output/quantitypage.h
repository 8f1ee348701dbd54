// The band quantity table on the report's curve page, printed when the measurement asks for
// quantities: every band's lane, mass, volume, share of its lane, amount with its range and notes.
#pragma once

#include "calibration/quantities.h"
#include "output/curvepage.h"
#include "output/report.h"

namespace report {

inline const QString kQuantityHeading = QStringLiteral("バンド定量");

// Where the table's columns start (print positions).
constexpr int kQuantityLaneColumn = kTextPosition;
constexpr int kQuantityMassColumn = 11;
constexpr int kQuantityVolumeColumn = 21;
constexpr int kQuantityPercentColumn = 33;
constexpr int kQuantityAmountColumn = 44;
constexpr int kQuantityRangeColumn = 53;
constexpr int kQuantityNotesColumn = 68;

// The table's rows after the page's others: an empty row, the method and the standard curve in
// one line, the heading row, then one row a band, the heading kept with the first band's row.
void appendQuantityTable(CurvePage& page, const calibration::QuantityTable& table);

}  // namespace report
