// The lanes' names in the outputs: the command line's band table (columns lane_name and group),
// the report's curve page (a table of the named lanes) and a worksheet of their own in Calc.
#pragma once

#include "output/curvepage.h"
#include "output/report.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace resulttables { struct Measurement; }

namespace resulttables {

// Whether the data file names any lane: only then does the band table gain the two columns.
bool fileNamesLanes(const QString& path);
QString laneNamesHeader();
// Each band row (as bandRows gives them, the lane number its third column) with its lane's name
// and group after its other columns; both empty for a band in no lane or a lane without name.
QStringList withLaneNameColumns(QStringList rows, const Measurement& measurement);

// Whether the data file sets a target: only then does the band table gain the three columns.
bool fileSetsTarget(const QString& path);
QString loadingHeader();
// Each band row (markers, then samples, as bandRows gives them) with its role (target or
// control), and on a target's row its lane's target ÷ control and fold change.
QStringList withLoadingColumns(QStringList rows, const Measurement& measurement);

}  // namespace resulttables

namespace spreadsheet {

class Worksheet;

// A worksheet of the named lanes: the heading row "レーン", "名前", "グループ", then one row a
// named lane in lane order. False when a cell is refused.
bool fillLaneNameSheet(Worksheet& sheet, const QString& laneNames);
// A worksheet of a table's tab-separated lines, one row a line from the first.
bool fillTableSheet(Worksheet& sheet, const QStringList& lines);

}  // namespace spreadsheet

namespace report {

inline const QString kLaneNamesHeading = QStringLiteral("レーン名");
// Where the lane name table's columns start (print positions).
constexpr int kLaneNameLaneColumn = kTextPosition;
constexpr int kLaneNameNameColumn = 11;
constexpr int kLaneNameGroupColumn = 41;

// The table of the named lanes after the page's other rows: an empty row, its heading, the
// heading row, then one row a named lane in lane order. Nothing when no lane is named.
void appendLaneNameTable(CurvePage& page, const std::optional<QString>& laneNames);

}  // namespace report
