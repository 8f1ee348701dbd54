// The buttons that follow the window's state, set from the enabled set of the window now.
#include "app/toolbarfollowers.h"

#include "app/form1.h"
#include "calibration/recompute.h"
#include "canvas/detection.h"
#include "canvas/laneediting.h"
#include "measurement/toolbarset.h"
#include "toolkit/canvasview.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QListView>
#include <QPlainTextEdit>

// Brings the toolbar, the canvas lanes and the status line into step with the measurement state.
// followers() gathers the facts and gets back a bit set in which bit n stands for the button with
// index n, and the update methods apply those bits. They also end detection and lane editing when
// the state no longer allows them, so calling them changes more than the look of buttons. The
// object holds only references, so everything passed in must outlive it.
ToolbarFollowers::ToolbarFollowers(Form1& main, const MeasurementDocument& doc, canvas::Detection& detection,
                                   canvas::LaneEditing& laneEditing, calibration::Recompute& recompute,
                                   QAction& removeLane)
    : main_(main), doc_(doc), detection_(detection), laneEditing_(laneEditing), recompute_(recompute),
      removeLane_(removeLane)
{
}

std::uint32_t ToolbarFollowers::followers() const
{
    const MeasurementState& st = doc_.state();
    toolbarset::Facts facts;
    facts.flag = st.flag;
    facts.markers = st.List5.ListCount();
    facts.takesInput = main_.isEnabled();
    facts.canUndo = doc_.history().canUndo();
    facts.canRedo = doc_.history().canRedo();
    // A comment counts as typed while the text box differs from the document's stored comment.
    // Text1 may still be null, and then nothing is typed.
    facts.commentTyped = main_.Text1 && main_.Text1->toPlainText() != doc_.comment();
    facts.lanesEditable = laneEditing_.available();
    return toolbarset::followers(facts);
}

void ToolbarFollowers::updateCurveButton()
{
    // The shift binds tighter than the mask: with a set of binary 1010, index 3 gives 1 and index
    // 2 gives 0.
    main_.setButtonEnabled(btnCurveIndex, (followers() >> btnCurveIndex & 1u) != 0);
    updateHistoryButtons();
    updateViewButtons();
    // Wherever a step may have changed the mode or the markers, the status line follows.
    main_.updateStatusLine();
}

void ToolbarFollowers::updateHistoryButtons()
{
    const QUndoStack& history = doc_.history();
    const bool commentTyped = main_.Text1 && main_.Text1->toPlainText() != doc_.comment();
    QAction* undoButton = main_.button(btnUndoIndex);
    QAction* redoButton = main_.button(btnRedoIndex);
    // If either action is absent, both are left as they are.
    if (!undoButton || !redoButton)
        return;
    const std::uint32_t set = followers();
    undoButton->setEnabled((set >> btnUndoIndex & 1u) != 0);
    redoButton->setEnabled((set >> btnRedoIndex & 1u) != 0);
    // Typed text that the document does not hold yet comes before the history: Undo names the
    // comment change, and Redo names nothing.
    const QString undoText = commentTyped ? QStringLiteral("コメントの変更") : history.undoText();
    undoButton->setToolTip(undoText.isEmpty() ? QStringLiteral("取り消し") : QStringLiteral("取り消し") + QStringLiteral(": ") + undoText);
    const QString redoText = commentTyped ? QString() : history.redoText();
    redoButton->setToolTip(redoText.isEmpty() ? QStringLiteral("やり直し") : QStringLiteral("やり直し") + QStringLiteral(": ") + redoText);
}

void ToolbarFollowers::updateViewButtons()
{
    const MeasurementState& st = doc_.state();
    const std::uint32_t set = followers();
    const auto on = [set](int index) { return (set >> index & 1u) != 0; };
    for (const int index : {btnSnapIndex, btnProfileIndex, btnViewIndex, btnDetectIndex, btnQuantityIndex})
        main_.setButtonEnabled(index, on(index));
    const bool detecting = st.flag == kMarkerEntry || st.flag == kSamplePicking;
    // Detection ends where the mode takes no bands; the button shows whether it is on.
    if (!detecting)
        detection_.cancel();
    if (QAction* action = main_.button(btnDetectIndex)) {
        // setChecked would emit toggled as if the user had pressed the button. The blocker holds
        // that back, so showing the state does not also switch it.
        const QSignalBlocker quiet(action);
        action->setChecked(detection_.armed());
    }
    // Lanes are edited between the range lines of a painted picture.
    const bool lanesEditable = on(btnLanesIndex);
    main_.setButtonEnabled(btnLanesIndex, lanesEditable);
    if (!lanesEditable)
        laneEditing_.setOn(false);
    else if (laneEditing_.on())
        laneEditing_.showGuides();
    // Read after setOn(false) above, so a lane mode that has just ended also disables removal.
    removeLane_.setEnabled(laneEditing_.on() && laneEditing_.selected().has_value());
    if (QAction* action = main_.button(btnLanesIndex)) {
        const QSignalBlocker quiet(action);
        action->setChecked(laneEditing_.on());
    }
    main_.updateStatusLine();
    // The lanes follow the picture and the range lines.
    std::vector<QPolygonF> outlines;
    // Without a picture the list stays empty, and handing it over clears the outlines of the
    // picture before.
    if (st.flag != kNoPicture) {
        const gellanes::Lanes& lanes = recompute_.lanes();
        for (int lane = 0; lane < lanes.count(); ++lane)
            outlines.push_back(lanes.outline(lane));
    }
    main_.Picture1->image().setLaneOutlines(std::move(outlines));
    // While the user works on lanes the view shows them, whatever the setting.
    main_.Picture1->setLanesInUse(laneEditing_.on() || detection_.armed() || detection_.proposalOpen());
}

void ToolbarFollowers::showRestored()
{
    // The document's stored flags go to the whole toolbar first, and the update calls below then
    // set the following buttons from the current state. In the reverse order the stored flags
    // would overwrite them.
    for (int index = btnOpenIndex; index <= btnHelpIndex; ++index) {
        if (QAction* action = main_.button(index); action && !action->isSeparator())
            action->setEnabled(doc_.buttonEnabled(index));
    }
    // Clearing drops the selection and the current item, so no row picked before the restore stays
    // picked.
    for (QListView* view : {main_.List1View, main_.List5View})
        view->selectionModel()->clear();
    updateCurveButton();
    updateHistoryButtons();
}
