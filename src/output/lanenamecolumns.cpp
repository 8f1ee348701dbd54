// The lanes' names in the command line's band table and on the report's curve page.
#include "output/lanenamecolumns.h"

#include "datafile/datafileformat.h"
#include "measurement/lanenamestext.h"
#include "output/replicatetables.h"
#include "output/resulttables.h"
#include "output/spreadsheet.h"

#include <QFile>
#include <QLocale>

namespace resulttables {

// A file that cannot be opened or read as a data file counts as one that names no lanes; the
// caller gets no error.
bool fileNamesLanes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<datafile::Contents> contents = datafile::readDataFile(file.readAll());
    return contents && contents->laneNames;
}

// Two columns, in the order withLaneNameColumns() appends them. There is no leading tab here,
// while the rows get theirs there.
QString laneNamesHeader() { return QStringLiteral("lane_name\tgroup"); }

// Field 2, counted from 0, must hold the lane: for "a\tb\t3" the name of lane "3" is looked up.
// Both tabs are added even when name or group is empty, so all rows gain the same number of
// columns.
QStringList withLaneNameColumns(QStringList rows, const Measurement& measurement)
{
    for (QString& row : rows) {
        // A name holds no tab or line break: the table stays one line a band.
        const lanenamestext::LaneName name =
            lanenamestext::nameOf(measurement.state.laneNames, row.section(QLatin1Char('\t'), 2, 2));
        row += QLatin1Char('\t') + name.name + QLatin1Char('\t') + name.group;
    }
    return rows;
}

bool fileSetsTarget(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<datafile::Contents> contents = datafile::readDataFile(file.readAll());
    return contents && contents->loading;
}

// The three columns match the three cells kept for each row in withLoadingColumns().
QString loadingHeader() { return QStringLiteral("role\ttarget_over_control\tfold_change"); }

// The control and target of a loading lane are indexes into these rows, so the rows must still be
// in the band order of the measurement.
QStringList withLoadingColumns(QStringList rows, const Measurement& measurement)
{
    // Each row starts with three empty cells, so a band without a role, or a measurement without
    // loading, still gets its three tabs.
    std::vector<QStringList> cells(std::size_t(rows.size()), QStringList{{}, {}, {}});
    if (measurement.state.loading) {
        const calibration::Replicate blot = replicateOf(QString(), measurement);
        // The C locale keeps the decimal point whatever the user's settings: a ratio of 1.25 is
        // written 1.2500 and a fold change of 2 as 2.000.
        const QLocale c = QLocale::c();
        for (const calibration::LoadingLane& lane : blot.table.lanes) {
            if (lane.control && *lane.control < cells.size())
                cells[*lane.control][0] = QStringLiteral("control");
            // An index past the rows is ignored. A missing ratio or fold change leaves its cell
            // empty, not zero.
            if (lane.target && *lane.target < cells.size())
                cells[*lane.target] = {QStringLiteral("target"), lane.ratio ? c.toString(*lane.ratio, 'f', 4) : QString(),
                                       lane.foldChange ? c.toString(*lane.foldChange, 'f', 3) : QString()};
        }
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] += QLatin1Char('\t') + cells[std::size_t(i)].join(QLatin1Char('\t'));
    return rows;
}

}  // namespace resulttables

namespace spreadsheet {

// Rows and columns count from 1, with the headings in row 1. Text that does not parse leaves the
// headings alone on the sheet, and the first cell refused ends the filling with false.
bool fillLaneNameSheet(Worksheet& sheet, const QString& laneNames)
{
    if (!sheet.putCell(1, 1, QStringLiteral("レーン")) || !sheet.putCell(1, 2, QStringLiteral("名前")) ||
        !sheet.putCell(1, 3, QStringLiteral("グループ")))
        return false;
    int row = 2;
    for (const auto& [lane, name] : lanenamestext::parse(laneNames).value_or(lanenamestext::LaneNames{})) {
        if (!sheet.putCell(row, 1, QString::number(lane)) || !sheet.putCell(row, 2, name.name) ||
            !sheet.putCell(row, 3, name.group))
            return false;
        ++row;
    }
    return true;
}

// Empty fields are not written but still take up their column, so later cells stay under their
// headings.
bool fillTableSheet(Worksheet& sheet, const QStringList& lines)
{
    for (int row = 0; row < lines.size(); ++row) {
        const QStringList cells = lines[row].split(QLatin1Char('\t'));
        for (int column = 0; column < cells.size(); ++column)
            if (!cells[column].isEmpty() && !sheet.putCell(row + 1, column + 1, cells[column]))
                return false;
    }
    return true;
}

}  // namespace spreadsheet

namespace report {

void appendLaneNameTable(CurvePage& page, const std::optional<QString>& laneNames)
{
    // Missing, unreadable and empty names all leave the page untouched, without even a heading.
    const std::optional<lanenamestext::LaneNames> names = laneNames ? lanenamestext::parse(*laneNames) : std::nullopt;
    if (!names || names->empty())
        return;
    page.below.append(Row{});
    page.below.append({{kTextPosition, kLaneNamesHeading}});
    // Taken before the next append, the size is the index of the column headings: on an empty page
    // the blank row is 0, the title 1 and the headings 2.
    page.belowHeadings.append(static_cast<int>(page.below.size()));
    page.below.append({{kLaneNameLaneColumn, QStringLiteral("レーン")},
                       {kLaneNameNameColumn, QStringLiteral("名前")},
                       {kLaneNameGroupColumn, QStringLiteral("グループ")}});
    for (const auto& [lane, name] : *names)
        page.below.append({{kLaneNameLaneColumn, QString::number(lane)},
                           {kLaneNameNameColumn, name.name.isEmpty() ? kNone : name.name},
                           {kLaneNameGroupColumn, name.group.isEmpty() ? kNone : name.group}});
}

}  // namespace report
