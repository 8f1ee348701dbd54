// The detection window: the proposal's table, the ladder picker and the editor's button.
#include "ladder/detectwindow.h"

#include "ladder/ladderwindow.h"
#include "toolkit/numbertext.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ladder {

namespace {
// Item 0 of the picker, so ladder n of the library sits at picker index n + 1; fillLadders and
// chooseLadder both subtract that one.
const QString kNoLadder = QStringLiteral("（ラダーなし）");
// Stands for a band without a size. It is also item 0 of each row's size box, which shifts the
// ladder indices there by one.
const QString kNoSize = QStringLiteral("—");
// Appended to the text of a doubtful size for display; the size itself is taken from an index,
// never read back from this text.
const QString kDoubtful = QStringLiteral("？");
}  // namespace

// Builds the widgets first and fills them last, because showProposal touches the table, the note
// and both the remove and OK buttons. That first fill emits proposalChanged before a caller can
// connect to it, so the opening state has to be read through proposal() and ladder().
DetectWindow::DetectWindow(const std::vector<DetectedBand>& bands, bool markers, const LadderFolders& folders,
                           const QString& chosenLadder, toolkit::Interaction& ui, QWidget* parent)
    : QDialog(parent), bands_(bands), markers_(markers), folders_(folders), ui_(ui)
{
    setWindowTitle(QStringLiteral("バンド検出"));
    // Runs parallel to bands_, one entry per band, and must keep the same length and order; an
    // empty entry leaves the band to the alignment.
    held_.assign(bands_.size(), std::nullopt);
    table_ = new QTableWidget(this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    // The picker, its button and the library notes exist in marker mode only; in sample mode their
    // pointers stay null, as do the accessors that return them.
    if (markers_) {
        ladderBox_ = new QComboBox(this);
        edit_ = new QPushButton(QStringLiteral("ラダーの編集…"), this);
        auto* picker = new QHBoxLayout;
        picker->addWidget(new QLabel(QStringLiteral("ラダー"), this));
        picker->addWidget(ladderBox_, 1);
        picker->addWidget(edit_);
        layout->addLayout(picker);
        libraryNotes_ = new QLabel(this);
        libraryNotes_->setWordWrap(true);
        layout->addWidget(libraryNotes_);
        connect(ladderBox_, &QComboBox::currentIndexChanged, this, &DetectWindow::chooseLadder);
        connect(edit_, &QPushButton::clicked, this, &DetectWindow::editLadders);
    }
    layout->addWidget(table_, 1);
    doubtNote_ = new QLabel(this);
    doubtNote_->setWordWrap(true);
    doubtNote_->setVisible(false);
    layout->addWidget(doubtNote_);
    auto* rowButtons = new QHBoxLayout;
    removeRow_ = new QPushButton(QStringLiteral("行を削除"), this);
    // Push buttons in a dialog are auto-default, so a focused one would take Return. With that
    // off, Return stays with OK.
    removeRow_->setAutoDefault(false);
    removeRow_->setEnabled(false);
    rowButtons->addWidget(removeRow_);
    rowButtons->addStretch(1);
    if (!markers_) {
        remaining_ = new QPushButton(QStringLiteral("残りのレーンをすべてサンプルに"), this);
        remaining_->setAutoDefault(false);
        // One key for the whole rest of the gel, as the tool tip says.
        remaining_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
        remaining_->setToolTip(QStringLiteral("ラダー以外のまだ測っていないレーンのバンドを、すべてサンプルとして加えます (Alt+R)"));
        rowButtons->addWidget(remaining_);
        connect(remaining_, &QPushButton::clicked, this, &DetectWindow::allRemainingLanesRequested);
    }
    // Null in marker mode, which offerRemainingLanes and remainingTicked check for before using
    // it.
    if (!markers_) {
        remainingList_ = new QListWidget(this);
        remainingList_->setVisible(false);
        remainingList_->setToolTip(QStringLiteral("チェックを外したレーンは、サンプルとして加えません"));
        layout->addWidget(remainingList_);
        connect(remainingList_, &QListWidget::itemChanged, this, &DetectWindow::remainingTicksChanged);
    }
    layout->addLayout(rowButtons);
    connect(removeRow_, &QPushButton::clicked, this, &DetectWindow::removeSelectedRow);
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { removeRow_->setEnabled(!table_->selectedItems().isEmpty()); });
    // Delete removes the row picked, as the button does.
    table_->installEventFilter(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Return takes the proposal; the ladder is chosen from the keyboard as well (Down picks
    // the first one when there is none yet).
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    resize(440, 520);
    if (markers_) {
        fillLadders(chosenLadder);
        ladderBox_->setFocus();
    } else {
        showProposal();
        ok_->setFocus();
    }
}

// Reads the ladders afresh and picks one by name, at the start and after each change in the ladder
// editor. The name is used because an index may point to another ladder once the library has
// changed.
void DetectWindow::fillLadders(const QString& select)
{
    library_ = readLadderLibrary(folders_.shipped, folders_.user);
    libraryNotes_->setText(library_.messages.join(QLatin1Char('\n')));
    libraryNotes_->setVisible(!library_.messages.isEmpty());
    {
        // Clearing and filling the box would fire currentIndexChanged and run chooseLadder, which
        // drops the held sizes and emits ladderChosen. Blocked, the refill leads to a single
        // showProposal at the end.
        const QSignalBlocker quiet(ladderBox_);
        ladderBox_->clear();
        ladderBox_->addItem(kNoLadder);
        for (const Ladder& each : library_.ladders)
            ladderBox_->addItem(each.name);
        const int found = ladderBox_->findText(select);
        // findText gives -1 for a name no longer in the library; that and an empty name both fall
        // back to no ladder.
        ladderBox_->setCurrentIndex(select.isEmpty() || found < 0 ? 0 : found);
    }
    const int index = ladderBox_->currentIndex();
    // Picker index 3, for instance, is library_.ladders.at(2). The ladder is copied, so it stays
    // valid when library_ is read again.
    ladder_ = index > 0 ? std::optional<Ladder>(library_.ladders.at(index - 1)) : std::nullopt;
    showProposal();
}

void DetectWindow::chooseLadder(int index)
{
    ladder_ = index > 0 && index <= library_.ladders.size() ? std::optional<Ladder>(library_.ladders.at(index - 1))
                                                            : std::nullopt;
    // Sizes held belong to the ladder they were chosen from.
    held_.assign(bands_.size(), std::nullopt);
    // The proposal is renewed before the signal goes out, so a listener to ladderChosen already
    // finds proposal() and ladder() in step.
    showProposal();
    emit ladderChosen(ladder_ ? ladder_->name : QString());
}

// Recomputes the proposal from bands_, ladder_ and held_ and rebuilds the whole table from it.
// Every change ends here, so no row is ever patched on its own.
void DetectWindow::showProposal()
{
    proposal_ = propose(bands_, markers_ ? ladder_ : std::nullopt, held_);
    // Taken before clear(), which drops the current row along with the items and headers.
    const int selected = table_->currentRow();
    table_->clear();
    table_->setRowCount(int(proposal_.size()));
    QStringList headers{QStringLiteral("位置 (y)")};
    if (markers_)
        headers << QStringLiteral("大きさ") + (ladder_ ? QStringLiteral(" (%1)").arg(ladder_->unit) : QString());
    table_->setColumnCount(int(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    // Counts what accepting would add: every band in sample mode, only bands with a size in marker
    // mode.
    int added = 0;
    for (std::size_t row = 0; row < proposal_.size(); ++row) {
        const ProposedBand& band = proposal_[row];
        table_->setItem(int(row), 0, new QTableWidgetItem(QString::number(band.canvasY, 'f', 1)));
        if (!markers_) {
            ++added;
            continue;
        }
        QString size = kNoSize;
        if (band.ladderIndex) {
            size = ladder_->bands.at(*band.ladderIndex).text + (band.doubtful ? kDoubtful : QString());
            ++added;
        }
        // Needed even where a size box covers the cell: the doubtful colouring below calls item()
        // for each column and would otherwise get null.
        table_->setItem(int(row), 1, new QTableWidgetItem(size));
        if (ladder_) {
            // The size is chosen in place: "—" or one of the ladder's sizes.
            auto* box = new QComboBox(table_);
            box->addItem(kNoSize);
            for (const LadderBand& each : ladder_->bands)
                box->addItem(each.text);
            // Ladder index 4 is item 5, since "—" comes first; a band left out shows item 0.
            box->setCurrentIndex(band.ladderIndex ? *band.ladderIndex + 1 : 0);
            if (band.doubtful)
                box->setItemText(box->currentIndex(), box->currentText() + kDoubtful);
            // Focus by Tab or click, but not by the wheel, which a combo box accepts by default.
            box->setFocusPolicy(Qt::StrongFocus);
            // The wheel scrolls the table; a size changes only on a click or a key.
            box->installEventFilter(this);
            table_->setCellWidget(int(row), 1, box);
            // activated fires on the user's choice only, so setCurrentIndex above holds nothing.
            // It also fires when the same item is picked again, which is how a user confirms a
            // proposed size. The captured row stays right because the boxes are made anew whenever
            // rows move.
            connect(box, &QComboBox::activated, this, [this, row](int index) {
                setSize(int(row), index > 0 ? std::optional<int>(index - 1) : std::nullopt);
            });
        }
        // A doubtful size stands out for the user to check before accepting it.
        if (band.doubtful)
            for (int column = 0; column < table_->columnCount(); ++column)
                table_->item(int(row), column)->setBackground(QColor(255, 230, 150));
    }
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const QString why = markers_ && ladder_ ? doubtText(proposal_, *ladder_) : QString();
    doubtNote_->setText(why);
    doubtNote_->setVisible(!why.isEmpty());
    // Selects by row number, so after a removal the next band down is selected and Delete can be
    // pressed again. With the last of five rows removed, 4 < 4 fails and nothing is selected.
    if (selected >= 0 && selected < table_->rowCount())
        table_->selectRow(selected);
    removeRow_->setEnabled(!table_->selectedItems().isEmpty());
    // Nothing to add (no bands, or markers without a ladder): OK would do nothing.
    ok_->setEnabled(added > 0);
    emit proposalChanged();
}

bool DetectWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the event from the box, whose size would otherwise change under the
    // pointer.
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched)) {
        QCoreApplication::sendEvent(table_->verticalScrollBar(), event);
        return true;
    }
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && !table_->selectedItems().isEmpty()) {
        removeSelectedRow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Null in sample mode, and also in marker mode while no ladder is chosen, as the rows then have no
// box.
QComboBox* DetectWindow::sizeBox(int row) const
{
    return markers_ ? qobject_cast<QComboBox*>(table_->cellWidget(row, 1)) : nullptr;
}

// An empty ladderIndex here means the band is left out, stored as kLeftOut, whereas an empty entry
// in held_ means free. Once set, a row becomes free again only when chooseLadder resets them all.
void DetectWindow::setSize(int row, std::optional<int> ladderIndex)
{
    if (row < 0 || std::size_t(row) >= held_.size())
        return;
    held_[std::size_t(row)] = ladderIndex ? *ladderIndex : kLeftOut;
    showProposal();
}

// Unlike a band left out, which keeps its row and still takes part in the alignment, a removed
// band is gone from the input.
void DetectWindow::removeRow(int row)
{
    if (row < 0 || std::size_t(row) >= bands_.size())
        return;
    bands_.erase(bands_.begin() + row);
    // Must go with the band: after removing row 1, the band of row 2 moves to row 1 and its held
    // size has to move too.
    held_.erase(held_.begin() + row);
    table_->clearSelection();
    showProposal();
}

void DetectWindow::removeSelectedRow()
{
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    if (!selected.isEmpty())
        removeRow(selected.first()->row());
}

// Replaces the list and ticks every lane again, so earlier ticks are lost with each call.
void DetectWindow::offerRemainingLanes(const std::vector<RemainingLane>& lanes)
{
    if (!remainingList_)
        return;
    // Setting up the items would otherwise emit remainingTicksChanged for changes the user did not
    // make.
    const QSignalBlocker quiet(remainingList_);
    remainingList_->clear();
    for (const RemainingLane& lane : lanes) {
        auto* item = new QListWidgetItem(QStringLiteral("レーン %1（バンド %2）").arg(lane.number).arg(lane.bands),
                                         remainingList_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    remainingList_->setVisible(!lanes.empty());
    // As many rows as fit in a few lines; more scroll.
    remainingList_->setMaximumHeight(remainingList_->sizeHintForRow(0) * 5 + 2 * remainingList_->frameWidth());
}

// In the order the lanes were offered, so entry i belongs to lanes[i] of the last offer; empty in
// marker mode.
std::vector<bool> DetectWindow::remainingTicked() const
{
    std::vector<bool> ticked;
    if (remainingList_)
        for (int row = 0; row < remainingList_->count(); ++row)
            ticked.push_back(remainingList_->item(row)->checkState() == Qt::Checked);
    return ticked;
}

void DetectWindow::editLadders()
{
    auto* editor = new LadderWindow(folders_, ui_, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // The chosen ladder is looked up again by name, so its edited bands take effect at once; if it
    // was renamed or deleted, the picker goes to no ladder.
    connect(editor, &LadderWindow::laddersChanged, this, [this] {
        fillLadders(ladder_ ? ladder_->name : QString());
    });
    // open() returns at once, so the editor must outlive this function; it deletes itself on
    // closing.
    editor->open();
}

}  // namespace ladder
