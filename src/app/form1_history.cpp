// Undo, redo and Esc during a range entry: the steps that put a recorded state of the
// measurement back, canvas, comment box and toolbar included.
#include "app/form1.h"

#include "calibration/recompute.h"
#include "canvas/canvasclicks.h"
#include "canvas/laneediting.h"
#include "canvas/measurementsteps.h"

#include <QAction>
#include <QListView>
#include <QPlainTextEdit>

namespace {

bool enteringRange(const MeasurementState& st)
{
    return st.flag == kStartLine || st.flag == kEndLine;
}

}  // namespace

void Form1::undo() { stepHistory(true); }
void Form1::redo() { stepHistory(false); }

void Form1::stepHistory(bool back)
{
    if (enteringRange(st_) || !isEnabled())
        return;
    const MeasurementDocument::Step step(doc_);
    // What was typed in the comment box is the latest edit, and the first undone.
    commitComment();
    steps_->stepHistory(back);
}

void Form1::showRestored()
{
    // The box shows the comment restored; its own typing history starts again.
    showComment();
    for (int index = btnOpenIndex; index <= btnHelpIndex; ++index) {
        if (QAction* action = button(index); action && !action->isSeparator())
            action->setEnabled(doc_.buttonEnabled(index));
    }
    for (QListView* view : {List1View, List5View})
        view->selectionModel()->clear();
    updateCurveButton();
    updateHistoryButtons();
}

std::uint32_t Form1::followerButtons() const
{
    toolbarset::Facts facts;
    facts.flag = st_.flag;
    facts.markers = st_.List5.ListCount();
    facts.takesInput = isEnabled();
    facts.canUndo = doc_.history().canUndo();
    facts.canRedo = doc_.history().canRedo();
    facts.commentTyped = Text1 && Text1->toPlainText() != doc_.comment();
    facts.lanesEditable = laneEditing_ && laneEditing_->available();
    return toolbarset::followers(facts);
}

void Form1::updateHistoryButtons()
{
    const QUndoStack& history = doc_.history();
    const bool commentTyped = Text1 && Text1->toPlainText() != doc_.comment();
    QAction* undoButton = button(btnUndoIndex);
    QAction* redoButton = button(btnRedoIndex);
    if (!undoButton || !redoButton)
        return;
    const std::uint32_t followers = followerButtons();
    undoButton->setEnabled((followers >> btnUndoIndex & 1u) != 0);
    redoButton->setEnabled((followers >> btnRedoIndex & 1u) != 0);
    const QString undoText = commentTyped ? QStringLiteral("コメントの変更") : history.undoText();
    undoButton->setToolTip(undoText.isEmpty() ? QStringLiteral("取り消し") : QStringLiteral("取り消し") + QStringLiteral(": ") + undoText);
    const QString redoText = commentTyped ? QString() : history.redoText();
    redoButton->setToolTip(redoText.isEmpty() ? QStringLiteral("やり直し") : QStringLiteral("やり直し") + QStringLiteral(": ") + redoText);
}

void Form1::cancelRangeEntry()
{
    const std::optional<MeasurementRecord> start = clicks_->takeRangeEntryStart();
    if (!start)
        return;
    const MeasurementDocument::Step step(doc_);
    doc_.restore(*start);
}
