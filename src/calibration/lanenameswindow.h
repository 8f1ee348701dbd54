// The lane table "レーン名": a name and a group for each lane by its number across the gel,
// typed in its cells or pasted there from a spreadsheet's cells in one step. Every change is an
// edit of the measurement, undone as any other.
#pragma once

#include "analysis/gellanes.h"
#include "measurement/lanenamestext.h"

#include <QWidget>
#include <functional>

class MeasurementDocument;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class LaneNamesWindow : public QWidget {
    Q_OBJECT
public:
    enum Column { LaneColumn, NameColumn, GroupColumn, ColumnCount };

    LaneNamesWindow(MeasurementDocument& document, std::function<const gellanes::Lanes&()> lanes,
                    QWidget* parent = nullptr);

    // Fills the table from the measurement; the window does this by itself after each change.
    void refresh();
    // The last lane of the table: the gel's last lane found, or the last lane named.
    int lastLane() const;
    // Pastes tab-separated cells at the current cell (the first name's cell when none), as one edit.
    void paste(const QString& cells);
    void pasteClipboard();
    // The table as tab-separated text with its heading row, as "コピー" and Ctrl+C copy it.
    QString tableText() const;
    // Empties the selected name and group cells, as one edit.
    void clearSelected();

    QTableWidget* laneTable = nullptr;
    QPushButton* pasteButton = nullptr;  // "貼り付け"
    QPushButton* copyButton = nullptr;   // "コピー"
    QLabel* noteLabel = nullptr;         // how to fill the table, or what a paste left out

private:
    lanenamestext::LaneNames names() const;
    void edit(const lanenamestext::LaneNames& names, const QString& what);
    void takeCell(QTableWidgetItem* item);

    MeasurementDocument& document_;
    std::function<const gellanes::Lanes&()> lanes_;
    bool filling_ = false;
};
