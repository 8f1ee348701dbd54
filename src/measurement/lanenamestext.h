// The lanes' names and groups as the measurement keeps them in one text: each named lane by its
// number across the gel, "1=CD%201:CD;2=CD%202:CD;5=KO%201:KO", name and group percent-encoded.
// A lane table typed or pasted from a spreadsheet (tab-separated cells) gives the same entries.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace lanenamestext {

struct LaneName {
    QString name;   // "CD 1"
    QString group;  // "CD"
    bool operator==(const LaneName&) const = default;
};

// Lane number (1 for the leftmost lane) to its name and group; lanes without either are left out.
using LaneNames = std::map<int, LaneName>;

// The names of a text; none when it is no such text.
std::optional<LaneNames> parse(const QString& text);
// The text of the names; none when no lane has a name or a group.
std::optional<QString> text(const LaneNames& names);

// The name of a lane number's text ("3") in the measurement's names, or empty.
LaneName nameOf(const std::optional<QString>& namesText, const QString& laneNumber);

// Cells pasted from a spreadsheet (rows by line, cells by tab) into the lane table from the row
// of lane firstLane and its column (0 the name, 1 the group) on: a row whose first cell is the
// lane number ("1", "レーン 1") names that lane; the others fill the lanes one after another.
// A header row ("レーン", "名前" ...) is skipped. lastLane: the table's last lane; cells beyond
// it are dropped and counted in *dropped.
LaneNames pasted(LaneNames names, const QString& cells, int firstLane, int column, int lastLane,
                 int* dropped = nullptr);

// The table as tab-separated text with a header row, for the clipboard: "レーン\t名前\tグループ".
QString tableText(const LaneNames& names, int lastLane);

}  // namespace lanenamestext
