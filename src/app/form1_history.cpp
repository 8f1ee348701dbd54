// Undo, redo and Esc during a range entry: the steps that put a recorded state of the
// measurement back, canvas, comment box and toolbar included.
#include "app/form1.h"

#include "app/maincontrollers.h"
#include "app/toolbarfollowers.h"
#include "canvas/canvasclicks.h"
#include "canvas/measurementsteps.h"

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
    controllers_->steps->stepHistory(back);
}

void Form1::showRestored()
{
    // The box shows the comment restored; its own typing history starts again.
    showComment();
    controllers_->followers->showRestored();
}

// The buttons that follow the window's state (app/toolbarfollowers.h), once it has them.
void Form1::updateHistoryButtons()
{
    if (ToolbarFollowers* followers = controllers_ ? controllers_->followers.get() : nullptr)
        followers->updateHistoryButtons();
}

void Form1::updateCurveButton()
{
    if (ToolbarFollowers* followers = controllers_ ? controllers_->followers.get() : nullptr)
        followers->updateCurveButton();
}

void Form1::updateViewButtons()
{
    if (ToolbarFollowers* followers = controllers_ ? controllers_->followers.get() : nullptr)
        followers->updateViewButtons();
}

void Form1::cancelRangeEntry()
{
    const std::optional<MeasurementRecord> start = controllers_->clicks->takeRangeEntryStart();
    if (!start)
        return;
    const MeasurementDocument::Step step(doc_);
    doc_.restore(*start);
}
