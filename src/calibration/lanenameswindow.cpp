// The lane table: each lane's name and group, typed or pasted from a spreadsheet.
#include "calibration/lanenameswindow.h"

#include "measurement/commands/lanenamescommand.h"
#include "measurement/measurementdocument.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("レーン名");
// What each edit did, as the history names it.
const QString kTyped = QStringLiteral("レーン名");
const QString kPasted = QStringLiteral("レーン名の貼り付け");
const QString kCleared = QStringLiteral("レーン名の消去");
const QString kHowTo = QStringLiteral("名前とグループを入力するか、表計算ソフトのセルをコピーして貼り付け (Ctrl+V) てください。"
                                      "同じグループのレーンが比較でまとめられます。");
// Without lanes found, a table of this many lanes to name.
constexpr int kLanesWithoutGel = 12;

}  // namespace

LaneNamesWindow::LaneNamesWindow(MeasurementDocument& document, std::function<const gellanes::Lanes&()> lanes,
                                 QWidget* parent)
    : QWidget(parent, Qt::Tool), document_(document), lanes_(std::move(lanes))
{
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("LaneNamesWindow"));
    resize(380, 420);

    laneTable = new QTableWidget(0, ColumnCount, this);
    laneTable->setObjectName(QStringLiteral("laneTable"));
    laneTable->setHorizontalHeaderLabels({QStringLiteral("レーン"), QStringLiteral("名前"), QStringLiteral("グループ")});
    laneTable->verticalHeader()->hide();
    laneTable->setSelectionMode(QAbstractItemView::ContiguousSelection);
    laneTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    laneTable->horizontalHeader()->setStretchLastSection(true);
    laneTable->setColumnWidth(NameColumn, 160);

    noteLabel = new QLabel(kHowTo, this);
    noteLabel->setWordWrap(true);
    pasteButton = new QPushButton(QStringLiteral("貼り付け"), this);
    pasteButton->setToolTip(QStringLiteral("表計算ソフトからコピーしたセル（タブ区切り）を選んだセルから貼り付ける"));
    copyButton = new QPushButton(QStringLiteral("コピー"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pasteButton);
    buttons->addWidget(copyButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(noteLabel);
    layout->addWidget(laneTable, 1);
    layout->addLayout(buttons);

    connect(laneTable, &QTableWidget::itemChanged, this, &LaneNamesWindow::takeCell);
    connect(pasteButton, &QPushButton::clicked, this, &LaneNamesWindow::pasteClipboard);
    connect(copyButton, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(tableText()); });
    // The table's own keys, not while a cell is typed in, whose editor keeps them.
    auto* paste = new QShortcut(QKeySequence::Paste, laneTable, nullptr, nullptr, Qt::WidgetShortcut);
    connect(paste, &QShortcut::activated, this, &LaneNamesWindow::pasteClipboard);
    auto* copy = new QShortcut(QKeySequence::Copy, laneTable, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { QApplication::clipboard()->setText(tableText()); });
    auto* clear = new QShortcut(QKeySequence::Delete, laneTable, nullptr, nullptr, Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, this, &LaneNamesWindow::clearSelected);

    const auto follow = [this] {
        if (isVisible())
            refresh();
    };
    connect(&document_, &MeasurementDocument::changed, this, follow);
    connect(&document_, &MeasurementDocument::restored, this, follow);
    connect(&document_, &MeasurementDocument::freshStart, this, follow);
    refresh();
}

lanenamestext::LaneNames LaneNamesWindow::names() const
{
    const std::optional<QString>& text = document_.state().laneNames;
    return text ? lanenamestext::parse(*text).value_or(lanenamestext::LaneNames{}) : lanenamestext::LaneNames{};
}

int LaneNamesWindow::lastLane() const
{
    static const gellanes::Lanes noLanes;
    const gellanes::Lanes& lanes = lanes_ ? lanes_() : noLanes;
    int last = lanes.empty() ? kLanesWithoutGel : lanes.number(lanes.count() - 1);
    const lanenamestext::LaneNames named = names();
    if (!named.empty())
        last = std::max(last, named.rbegin()->first);
    return last;
}

void LaneNamesWindow::refresh()
{
    filling_ = true;
    const lanenamestext::LaneNames named = names();
    const int last = lastLane();
    laneTable->setRowCount(last);
    for (int row = 0; row < last; ++row) {
        const auto found = named.find(row + 1);
        const lanenamestext::LaneName name = found == named.end() ? lanenamestext::LaneName{} : found->second;
        auto* lane = new QTableWidgetItem(QString::number(row + 1));
        lane->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        lane->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        laneTable->setItem(row, LaneColumn, lane);
        laneTable->setItem(row, NameColumn, new QTableWidgetItem(name.name));
        laneTable->setItem(row, GroupColumn, new QTableWidgetItem(name.group));
    }
    filling_ = false;
}

void LaneNamesWindow::edit(const lanenamestext::LaneNames& names, const QString& what)
{
    const std::optional<QString> text = lanenamestext::text(names);
    bool changed = false;
    if (text != document_.state().laneNames) {
        const MeasurementDocument::Step step(document_);
        changed = document_.perform(std::make_unique<LaneNamesCommand>(document_, text, what));
    }
    if (!changed)
        refresh();
}

void LaneNamesWindow::takeCell(QTableWidgetItem* item)
{
    if (filling_ || !item || item->column() == LaneColumn)
        return;
    lanenamestext::LaneNames named = names();
    const int lane = item->row() + 1;
    const QString value = item->text().simplified();
    lanenamestext::LaneName& entry = named[lane];
    (item->column() == NameColumn ? entry.name : entry.group) = value;
    if (entry.name.isEmpty() && entry.group.isEmpty())
        named.erase(lane);
    // The table is filled anew once the edit that changed the item has ended.
    QMetaObject::invokeMethod(this, [this, named] { edit(named, kTyped); }, Qt::QueuedConnection);
}

void LaneNamesWindow::paste(const QString& cells)
{
    const int row = std::max(laneTable->currentRow(), 0);
    const int column = laneTable->currentColumn() == GroupColumn ? 1 : 0;
    int dropped = 0;
    const lanenamestext::LaneNames named = lanenamestext::pasted(names(), cells, row + 1, column, lastLane(), &dropped);
    noteLabel->setText(dropped > 0 ? QStringLiteral("ゲルのレーンより後ろの %1 行は貼り付けませんでした。").arg(dropped)
                                   : kHowTo);
    edit(named, kPasted);
}

void LaneNamesWindow::pasteClipboard() { paste(QApplication::clipboard()->text()); }

QString LaneNamesWindow::tableText() const { return lanenamestext::tableText(names(), lastLane()); }

void LaneNamesWindow::clearSelected()
{
    lanenamestext::LaneNames named = names();
    for (const QTableWidgetItem* item : laneTable->selectedItems()) {
        if (item->column() == LaneColumn)
            continue;
        const auto found = named.find(item->row() + 1);
        if (found == named.end())
            continue;
        (item->column() == NameColumn ? found->second.name : found->second.group).clear();
        if (found->second.name.isEmpty() && found->second.group.isEmpty())
            named.erase(found);
    }
    edit(named, kCleared);
}
