// The Western blot table on the report's curve page, printed when the measurement has a target:
// each lane's name, group, target ÷ control, fold change and notes, then the groups' figures.
#pragma once

#include "calibration/loadingcontrol.h"
#include "output/curvepage.h"
#include "output/report.h"

namespace report {

inline const QString kLoadingHeading = QStringLiteral("対象 / ローディングコントロール");

// Where the table's columns start (print positions).
constexpr int kLoadingLaneColumn = kTextPosition;
constexpr int kLoadingNameColumn = 11;
constexpr int kLoadingGroupColumn = 27;
constexpr int kLoadingRatioColumn = 39;
constexpr int kLoadingFoldColumn = 51;
constexpr int kLoadingNotesColumn = 60;

// The table's rows after the page's others: an empty row, the heading with the control group,
// the heading row, one row a lane; then the groups' heading row and one row a group. Nothing
// without lanes.
void appendLoadingTable(CurvePage& page, const calibration::LoadingTable& table);

}  // namespace report
