// The lanes' names and groups as one text, and as cells pasted from a spreadsheet.
#include "measurement/lanenamestext.h"

#include <QRegularExpression>

namespace lanenamestext {
namespace {

QString encoded(const QString& text) { return QString::fromLatin1(text.toUtf8().toPercentEncoding()); }

QString decoded(const QString& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toLatin1())); }

// A cell as a spreadsheet copies it: quoted when it holds a tab or line break, with its quotes doubled.
QString cellText(QString cell)
{
    cell = cell.trimmed();
    if (cell.size() >= 2 && cell.startsWith(QLatin1Char('"')) && cell.endsWith(QLatin1Char('"')))
        cell = cell.mid(1, cell.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return cell.simplified();
}

// The lane number a cell names: "3", "レーン 3", "Lane 3", "L3".
std::optional<int> laneNumberOf(const QString& cell)
{
    static const QRegularExpression pattern(QStringLiteral("^(?:レーン|lane|l)?\\s*([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(cell);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    return ok && number > 0 ? std::optional<int>(number) : std::nullopt;
}

bool isHeader(const QStringList& cells)
{
    static const QStringList words = {QStringLiteral("レーン"), QStringLiteral("名前"), QStringLiteral("グループ"),
                                      QStringLiteral("lane"),   QStringLiteral("name"), QStringLiteral("group"),
                                      QStringLiteral("sample"), QStringLiteral("サンプル")};
    bool any = false;
    for (const QString& cell : cells) {
        if (!cell.isEmpty() && !words.contains(cell, Qt::CaseInsensitive))
            return false;
        any = any || !cell.isEmpty();
    }
    return any;
}

void setCell(LaneNames& names, int lane, int column, const QString& value)
{
    LaneName& entry = names[lane];
    (column == 0 ? entry.name : entry.group) = value;
    if (entry.name.isEmpty() && entry.group.isEmpty())
        names.erase(lane);
}

}  // namespace

std::optional<LaneNames> parse(const QString& text)
{
    LaneNames names;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        bool ok = false;
        const int lane = item.left(equals).toInt(&ok);
        const QStringList fields = item.mid(equals + 1).split(QLatin1Char(':'));
        if (equals < 0 || !ok || lane < 1 || fields.size() != 2)
            return std::nullopt;
        const LaneName name{decoded(fields[0]), decoded(fields[1])};
        if (!name.name.isEmpty() || !name.group.isEmpty())
            names[lane] = name;
    }
    return names;
}

std::optional<QString> text(const LaneNames& names)
{
    QStringList items;
    for (const auto& [lane, name] : names)
        if (!name.name.isEmpty() || !name.group.isEmpty())
            items << QStringLiteral("%1=%2:%3").arg(lane).arg(encoded(name.name), encoded(name.group));
    if (items.isEmpty())
        return std::nullopt;
    return items.join(QLatin1Char(';'));
}

LaneName nameOf(const std::optional<QString>& namesText, const QString& laneNumber)
{
    if (!namesText || laneNumber.isEmpty())
        return {};
    const std::optional<LaneNames> names = parse(*namesText);
    if (!names)
        return {};
    const auto found = names->find(laneNumber.toInt());
    return found == names->end() ? LaneName{} : found->second;
}

LaneNames pasted(LaneNames names, const QString& cells, int firstLane, int column, int lastLane, int* dropped)
{
    QString text = cells;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList rows = text.split(QLatin1Char('\n'));
    while (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();
    int lane = firstLane, lost = 0;
    bool first = true;
    for (const QString& row : rows) {
        QStringList fields;
        for (const QString& cell : row.split(QLatin1Char('\t')))
            fields << cellText(cell);
        if (first && isHeader(fields)) {
            first = false;
            continue;
        }
        first = false;
        int targetLane = lane, targetColumn = column;
        // A row that begins with its lane number names that lane, its cells being name and group.
        if (fields.size() >= 2 && laneNumberOf(fields[0])) {
            targetLane = *laneNumberOf(fields[0]);
            targetColumn = 0;
            fields.removeFirst();
        }
        if (targetLane > lastLane) {
            lost += 1;
        } else {
            for (int i = 0; i < fields.size() && targetColumn + i < 2; ++i)
                setCell(names, targetLane, targetColumn + i, fields[i]);
            // A name alone pasted in the name column leaves the group as it was.
        }
        lane = targetLane + 1;
    }
    if (dropped)
        *dropped = lost;
    return names;
}

QString tableText(const LaneNames& names, int lastLane)
{
    QString text = QStringLiteral("レーン\t名前\tグループ\n");
    for (int lane = 1; lane <= lastLane; ++lane) {
        const auto found = names.find(lane);
        const LaneName name = found == names.end() ? LaneName{} : found->second;
        text += QStringLiteral("%1\t%2\t%3\n").arg(lane).arg(name.name, name.group);
    }
    return text;
}

}  // namespace lanenamestext
