// The target, the loading control and the fold change in the quantity window.
#include "calibration/loadingpanel.h"

#include "measurement/commands/loadingcommand.h"
#include "measurement/measurementdocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// What each edit did, as the history names it.
const QString kTargetEdited = QStringLiteral("対象");
const QString kControlEdited = QStringLiteral("ローディングコントロール");
const QString kEveryLaneEdited = QStringLiteral("すべてのレーンで");
const QString kTotalEdited = QStringLiteral("レーン全体で割る");
const QString kGroupEdited = QStringLiteral("対照群");

// Numbers follow the user's locale with a fixed count of decimals: 1.256 with 2 decimals gives
// "1.26", or "1,26" where the comma is the decimal sign.
QString figure(double value, int decimals) { return QLocale().toString(value, 'f', decimals); }

}  // namespace

// The document is held by reference and must outlive the panel. The selected callback is stored
// and asked at each press, so no copy of the selection can go stale here. The table stays empty
// until show() is called.
LoadingPanel::LoadingPanel(MeasurementDocument& document,
                           std::function<std::optional<quantitytext::BandPlace>()> selected, QWidget* parent)
    : QWidget(parent), document_(document), selected_(std::move(selected))
{
    setObjectName(QStringLiteral("LoadingPanel"));
    targetButton = new QPushButton(QStringLiteral("対象"), this);
    targetButton->setToolTip(QStringLiteral("選んだバンドをそのレーンの対象にする（もう一度で外す）"));
    controlButton = new QPushButton(QStringLiteral("ローディングコントロール"), this);
    controlButton->setToolTip(QStringLiteral("選んだバンドをローディングコントロールにする（もう一度で外す）"));
    everyLaneButton = new QPushButton(QStringLiteral("すべてのレーンで"), this);
    everyLaneButton->setToolTip(QStringLiteral("対象とローディングコントロールを、バンドのあるすべてのレーンの同じ高さのバンドに広げる"));
    totalLaneBox = new QCheckBox(QStringLiteral("レーン全体の信号で割る"), this);
    totalLaneBox->setToolTip(QStringLiteral("ローディングコントロールの代わりに、泳動範囲のレーン全体の信号で割る（総タンパク質での正規化）"));
    controlGroupBox = new QComboBox(this);
    controlGroupBox->setObjectName(QStringLiteral("controlGroupBox"));
    copyButton = new QPushButton(QStringLiteral("コピー"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(targetButton);
    buttons->addWidget(controlButton);
    buttons->addWidget(everyLaneButton);
    buttons->addWidget(totalLaneBox);
    buttons->addStretch(1);
    buttons->addWidget(new QLabel(QStringLiteral("対照群"), this));
    buttons->addWidget(controlGroupBox);
    buttons->addWidget(copyButton);

    // The heading labels, the Column enum and the tab order of loadingTableLines() must stay in
    // step, because show() puts the nth cell of a line into the nth column.
    laneTable = new QTableWidget(0, ColumnCount, this);
    laneTable->setObjectName(QStringLiteral("loadingTable"));
    laneTable->setHorizontalHeaderLabels({QStringLiteral("レーン"), QStringLiteral("名前"), QStringLiteral("グループ"),
                                          QStringLiteral("対象"), QStringLiteral("コントロール"),
                                          QStringLiteral("対象/コントロール"), QStringLiteral("倍率"), QStringLiteral("備考")});
    laneTable->verticalHeader()->hide();
    laneTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    laneTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    laneTable->horizontalHeader()->setStretchLastSection(true);
    summaryLabel = new QLabel(this);
    summaryLabel->setWordWrap(true);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(laneTable, 1);
    layout->addWidget(summaryLabel);

    connect(targetButton, &QPushButton::clicked, this, &LoadingPanel::makeTarget);
    connect(controlButton, &QPushButton::clicked, this, &LoadingPanel::makeControl);
    connect(everyLaneButton, &QPushButton::clicked, this, &LoadingPanel::takeToEveryLane);
    connect(copyButton, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(tableText()); });
    // toggled also fires when show() sets the box from the settings; without the filling_ check,
    // merely displaying a table would start an edit.
    connect(totalLaneBox, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_)
            return;
        loadingtext::Settings settings = table_.settings;
        settings.totalLane = on;
        edit(settings, kTotalEdited);
    });
    // The group is stored by its text, not its index, since show() rebuilds the list from the
    // groups of each new table.
    connect(controlGroupBox, &QComboBox::activated, this, [this](int index) {
        if (filling_ || index < 0)
            return;
        loadingtext::Settings settings = table_.settings;
        settings.controlGroup = controlGroupBox->itemText(index);
        edit(settings, kGroupEdited);
    });
}

// This overload hides QWidget::show(), so making the panel visible through a LoadingPanel takes
// setVisible() or a qualified call. edit() passes the panel's own members back in; the picture
// comes by value, so moving it into picture_ does not lose it then.
void LoadingPanel::show(const calibration::QuantityTable& quantities, std::shared_ptr<const analysis::GelPicture> picture,
                        const gellanes::Lanes& lanes)
{
    quantities_ = quantities;
    picture_ = std::move(picture);
    lanes_ = lanes;
    // computeLoading() gets a bare pointer, null when there is no picture; picture_ keeps the
    // object alive. The widgets below are filled from table_, so it has to be computed first.
    table_ = calibration::computeLoading(quantities, document_.state(), picture_.get(), &lanes_);
    filling_ = true;
    totalLaneBox->setChecked(table_.settings.totalLane);
    controlGroupBox->clear();
    for (const calibration::GroupFigures& group : table_.groups)
        controlGroupBox->addItem(group.group);
    // findText() gives -1 for a group that is not in the list, which leaves the box with nothing
    // selected.
    controlGroupBox->setCurrentIndex(controlGroupBox->findText(table_.controlGroup));
    // With one group or none there is nothing to choose between.
    controlGroupBox->setEnabled(controlGroupBox->count() > 1);

    const QStringList lines = calibration::loadingTableLines(table_);
    laneTable->setRowCount(int(table_.lanes.size()));
    for (int row = 0; row < int(table_.lanes.size()); ++row) {
        const QStringList cells = lines.value(row + 1).split(QLatin1Char('\t'));
        const calibration::LoadingLane& lane = table_.lanes[std::size_t(row)];
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells.value(column));
            // The figures are right-aligned; the test relies on the target, control, ratio and
            // fold columns being neighbours in the enum (3 to 6).
            if (column >= TargetColumn && column <= FoldColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A clipped band's lane is marked where it is read.
            if ((lane.targetClipped || lane.controlClipped) && column == NotesColumn)
                item->setForeground(QColor(200, 0, 0));
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // rows does not leak.
            laneTable->setItem(row, column, item);
        }
    }
    laneTable->resizeColumnsToContents();
    // Switching the stretch off and on makes the header work out the last column's width afresh
    // after the columns were resized to their contents.
    laneTable->horizontalHeader()->setStretchLastSection(false);
    laneTable->horizontalHeader()->setStretchLastSection(true);

    // The summary is built in order: a hint or the reference group, one line per group, the
    // table's notices, then the lanes without a matching band. Lanes without a control mean get
    // neither hint nor reference line.
    QStringList summary;
    if (table_.lanes.empty())
        summary << QStringLiteral("ウェスタンブロット: バンドを選んで「対象」と「ローディングコントロール」を押し、"
                                  "「すべてのレーンで」で全レーンに広げます。");
    else if (table_.controlMean)
        summary << QStringLiteral("倍率は %1 の対象/コントロール比の平均に対して").arg(table_.controlGroup);
    for (const calibration::GroupFigures& group : table_.groups) {
        QString text = QStringLiteral("%1: ").arg(group.group);
        if (group.n == 0)
            text += QStringLiteral("使えるレーンなし");
        else {
            // A group A with mean 1.25, SD 0.1 and n = 3 has a CV of 0.1 / 1.25 = 8 % and reads
            // "A: 1.25 ± 0.10（SD）、n = 3、CV 8.0 %". With n = 1 there is no SD, so that part is left
            // out.
            text += figure(group.mean, 2);
            if (group.sd)
                text += QStringLiteral(" ± %1（SD）").arg(figure(*group.sd, 2));
            text += QStringLiteral("、n = %1").arg(group.n);
            if (group.cv)
                text += QStringLiteral("、CV %1 %").arg(figure(*group.cv, 1));
            if (group.doubtful)
                text += QStringLiteral("（参考値: 飽和したバンドから）");
        }
        summary << text;
    }
    summary << table_.notices;
    if (!missing_.isEmpty())
        summary << missing_;
    summaryLabel->setText(summary.join(QLatin1Char('\n')));
    // Cleared only after every widget is filled; an early return added above would leave the box
    // and the group list deaf to the user.
    filling_ = false;
}

QString LoadingPanel::tableText() const { return calibration::loadingTableLines(table_).join(QLatin1Char('\n')) + QLatin1Char('\n'); }

// Every change of the settings passes through here. Settings whose text equals the stored one add
// no step to the history, but the panel is still redrawn, so that a changed missing_ line appears.
// Otherwise the command changes the document, and this function does not redraw the panel itself.
void LoadingPanel::edit(const loadingtext::Settings& settings, const QString& what)
{
    const std::optional<QString> text = loadingtext::text(settings);
    if (text == document_.state().loading) {
        show(quantities_, picture_, lanes_);
        return;
    }
    const MeasurementDocument::Step step(document_);
    document_.perform(std::make_unique<LoadingCommand>(document_, text, what));
}

// Works as a toggle on a copy of the settings: a band already in the list is taken out, any other
// is put in. makeTarget() and makeControl() differ only in which list counts as "mine".
void LoadingPanel::choose(bool target)
{
    // An empty std::function would throw when called, hence the test before the call.
    const std::optional<quantitytext::BandPlace> place = selected_ ? selected_() : std::nullopt;
    if (!place)
        return;
    missing_.clear();
    loadingtext::Settings settings = table_.settings;
    std::vector<quantitytext::BandPlace>& mine = target ? settings.targets : settings.controls;
    std::vector<quantitytext::BandPlace>& other = target ? settings.controls : settings.targets;
    // Has to be read before the erasing below, which removes the band in either case.
    const bool was = std::find(mine.begin(), mine.end(), *place) != mine.end();
    std::erase(mine, *place);
    // A band cannot be target and control at once: making a control band the target takes it out
    // of the controls.
    std::erase(other, *place);
    if (!was) {
        // One target and one control a lane: the band chosen replaces the lane's other one.
        QString lane;
        for (const calibration::QuantityBand& band : quantities_.bands)
            if (band.place == *place)
                lane = band.laneNumber;
        // Without a lane number nothing is replaced and the band is simply added. Otherwise, with
        // band A as lane 3's target, choosing B of lane 3 drops A and leaves other lanes' targets
        // alone. Places not found in the quantity table are kept.
        if (!lane.isEmpty())
            std::erase_if(mine, [&](const quantitytext::BandPlace& p) {
                for (const calibration::QuantityBand& band : quantities_.bands)
                    if (band.place == p)
                        return band.laneNumber == lane;
                return false;
            });
        mine.push_back(*place);
        // A chosen control band and the whole-lane signal are alternatives, so adding a control
        // switches the latter off; taking one off leaves it as it is.
        if (!target)
            settings.totalLane = false;
    }
    edit(settings, target ? kTargetEdited : kControlEdited);
}

void LoadingPanel::makeTarget() { choose(true); }

void LoadingPanel::makeControl() { choose(false); }

void LoadingPanel::takeToEveryLane()
{
    loadingtext::Settings settings = table_.settings;
    QStringList missing;
    // Each chosen band is spread on its own and the results are merged. Targets already set in
    // lanes 1 and 2 may both lead to the same band in lane 3, which is then kept once. An empty
    // list stays empty.
    const auto spread = [&](std::vector<quantitytext::BandPlace>& places) {
        std::vector<quantitytext::BandPlace> all;
        for (const quantitytext::BandPlace& place : places)
            for (const quantitytext::BandPlace& found :
                 calibration::inEveryLane(quantities_, document_.state(), place, &missing))
                if (std::find(all.begin(), all.end(), found) == all.end())
                    all.push_back(found);
        places = all;
    };
    spread(settings.targets);
    spread(settings.controls);
    // Both calls of spread add to the same list, so a lane lacking both target and control would
    // otherwise be named twice.
    missing.removeDuplicates();
    // Sorted as numbers, since as text "10" would come before "2".
    std::sort(missing.begin(), missing.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    // Said under the table the edit shows anew.
    missing_ = missing.isEmpty() ? QString()
                                 : QStringLiteral("レーン %1 には同じ高さのバンドがありません。").arg(missing.join(QStringLiteral("、")));
    edit(settings, kEveryLaneEdited);
}
