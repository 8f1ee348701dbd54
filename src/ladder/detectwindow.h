// The proposal of band detection for the user to accept: the bands found in the lane top down
// and, for markers, the ladder size each gets with the ladder chosen, which the user may change
// (the others aligned again around it); rows the user removes; the ladder editor.
#pragma once

#include "ladder/ladderchoice.h"
#include "ladder/proposal.h"

#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
namespace toolkit { class Interaction; }

namespace ladder {

class DetectWindow : public QDialog {
    Q_OBJECT
public:
    // markers: the bands become markers and get ladder sizes; otherwise samples, bands only.
    DetectWindow(const std::vector<DetectedBand>& bands, bool markers, const LadderFolders& folders,
                 const QString& chosenLadder, toolkit::Interaction& ui, QWidget* parent = nullptr);

    // The bands as proposed now, and the ladder chosen (none: "（ラダーなし）").
    const std::vector<ProposedBand>& proposal() const { return proposal_; }
    const std::optional<Ladder>& ladder() const { return ladder_; }

    QTableWidget* table() const { return table_; }
    // The one line under the table that says why sizes are doubtful; hidden when none is.
    QLabel* doubtNote() const { return doubtNote_; }
    QComboBox* ladderBox() const { return ladderBox_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* removeRowButton() const { return removeRow_; }
    // "残りのレーンをすべてサンプルに": in sample mode only.
    QPushButton* remainingLanesButton() const { return remaining_; }
    // The lanes the command would add, one check box a lane, all ticked at first (sample mode
    // only; hidden while there are none).
    void offerRemainingLanes(const std::vector<RemainingLane>& lanes);
    QListWidget* remainingList() const { return remainingList_; }
    // Per lane offered, whether it is ticked.
    std::vector<bool> remainingTicked() const;
    // The size editor of a row (marker mode): "—" then the ladder's sizes.
    QComboBox* sizeBox(int row) const;

    // What the user's choice in a row's size editor does: the band keeps that ladder size (none:
    // it is left out) and the other rows are aligned again around the sizes held.
    void setSize(int row, std::optional<int> ladderIndex);
    // The band of the row is no band: it leaves the proposal.
    void removeRow(int row);

signals:
    // Another ladder was chosen in the picker (empty name for none).
    void ladderChosen(const QString& name);
    // The proposal shown changed: another ladder, a size set, a row removed.
    void proposalChanged();
    // "残りのレーンをすべてサンプルに" (sample mode only): the ticked lanes' bands as samples.
    void allRemainingLanesRequested();
    // A lane offered was ticked or unticked.
    void remainingTicksChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLadders(const QString& select);
    void chooseLadder(int index);
    void showProposal();
    void editLadders();
    void removeSelectedRow();

    std::vector<DetectedBand> bands_;
    HeldSizes held_;  // per band: the size the user gave it, if any
    bool markers_;
    LadderFolders folders_;
    toolkit::Interaction& ui_;
    LadderLibrary library_;
    std::optional<Ladder> ladder_;
    std::vector<ProposedBand> proposal_;
    QTableWidget* table_ = nullptr;
    QComboBox* ladderBox_ = nullptr;
    QLabel* libraryNotes_ = nullptr;
    QLabel* doubtNote_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* removeRow_ = nullptr;
    QPushButton* remaining_ = nullptr;
    QListWidget* remainingList_ = nullptr;
};

}  // namespace ladder
