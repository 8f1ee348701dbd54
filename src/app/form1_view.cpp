// The main window's view of the canvas: zoom keys, the view's levels, snapping clicks to the
// band's centre, the lane profile and the notices of the status line.
#include "app/form1.h"

#include "toolkit/layout.h"
#include "app/viewpanel.h"
#include "calibration/recompute.h"
#include "canvas/canvasclicks.h"
#include "canvas/detection.h"
#include "canvas/laneediting.h"
#include "canvas/profilewindow.h"
#include "calibration/quantitywindow.h"
#include "ladder/ladderchoice.h"
#include "toolkit/numbertext.h"
#include "toolkit/canvasview.h"
#include "toolkit/windowplace.h"

#include <QAction>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>

namespace {
const QString kSnapSetting = QStringLiteral("view/snap");
}  // namespace

void Form1::resetView()
{
    if (!Picture1)
        return;
    Picture1->setZoom(1.0);
    Picture1->setScrollPosition(QPoint(0, 0));
    lastBandClick_.reset();
}

bool Form1::rememberedSnap() { return QSettings().value(kSnapSetting, false).toBool(); }

void Form1::setSnapOn(bool on)
{
    clicks_->setSnap(on);
    if (QAction* action = button(btnSnapIndex)) {
        const QSignalBlocker quiet(action);
        action->setChecked(on);
    }
    if (on != rememberedSnap())
        QSettings().setValue(kSnapSetting, on);
}

bool Form1::snapOn() const { return clicks_->snap(); }

void Form1::updateViewButtons()
{
    const std::uint32_t followers = followerButtons();
    const auto on = [followers](int index) { return (followers >> index & 1u) != 0; };
    for (const int index : {btnSnapIndex, btnProfileIndex, btnViewIndex, btnDetectIndex, btnQuantityIndex})
        setButtonEnabled(index, on(index));
    const bool detecting = st_.flag == kMarkerEntry || st_.flag == kSamplePicking;
    // Detection ends where the mode takes no bands; the button shows whether it is on.
    if (!detecting)
        detection_->cancel();
    if (QAction* action = button(btnDetectIndex)) {
        const QSignalBlocker quiet(action);
        action->setChecked(detection_->armed());
    }
    // Lanes are edited between the range lines of a painted picture.
    const bool lanesEditable = on(btnLanesIndex);
    setButtonEnabled(btnLanesIndex, lanesEditable);
    if (laneEditing_) {
        if (!lanesEditable)
            laneEditing_->setOn(false);
        else if (laneEditing_->on())
            laneEditing_->showGuides();
        removeLane_->setEnabled(laneEditing_->on() && laneEditing_->selected().has_value());
        if (QAction* action = button(btnLanesIndex)) {
            const QSignalBlocker quiet(action);
            action->setChecked(laneEditing_->on());
        }
    }
    updateStatusLine();
    // The lanes follow the picture and the range lines.
    std::vector<QPolygonF> outlines;
    if (st_.flag != kNoPicture) {
        const gellanes::Lanes& lanes = recompute_->lanes();
        for (int lane = 0; lane < lanes.count(); ++lane)
            outlines.push_back(lanes.outline(lane));
    }
    Picture1->image().setLaneOutlines(std::move(outlines));
}

ViewPanel* Form1::viewPanel() const { return viewPanel_.data(); }

void Form1::showViewPanel()
{
    if (!viewPanel_)
        viewPanel_ = new ViewPanel(*Picture1, this);
    QWidget* anchor = Toolbar1->widgetForAction(button(btnViewIndex));
    const QPoint at = anchor && anchor->isVisible() ? anchor->mapToGlobal(QPoint(0, anchor->height()))
                                                    : Picture1->mapToGlobal(QPoint(0, 0));
    viewPanel_->adjustSize();
    viewPanel_->move(at);
    viewPanel_->show();
}

void Form1::showStatusNotice(const QString& text)
{
    if (text == statusNotice_)
        return;
    statusNotice_ = text;
    updateStatusLine();
}

void Form1::armDetection()
{
    // Detect switches detection on and off.
    if (detection_->armed()) {
        cancelDetection();
        return;
    }
    laneEditing_->setOn(false);
    detection_->arm();
    updateViewButtons();
}

void Form1::setLaneModeOn(bool on)
{
    if (on)
        cancelDetection();
    laneEditing_->setOn(on);
    updateViewButtons();
}

void Form1::cancelDetection()
{
    if (!detection_->armed())
        return;
    detection_->cancel();
    updateViewButtons();
}

ProfileWindow* Form1::profileWindow() const { return profileWindow_.data(); }

void Form1::showProfileWindow()
{
    if (!profileWindow_) {
        profileWindow_ = new ProfileWindow(doc_, Picture1->image(), this);
        profileWindow_->setLanes([this]() -> const gellanes::Lanes& { return recompute_->lanes(); });
        // A click on the profile is a click on the canvas at that height in the lane.
        connect(profileWindow_, &ProfileWindow::pointChosen, this, [this](double x, double y) {
            if (isEnabled())
                Picture1_MouseDown(1, 0, static_cast<float>(x), static_cast<float>(y));
        });
    }
    followLastBandClick();
    profileWindow_->show();
    profileWindow_->raise();
}

QuantityWindow* Form1::quantityWindow() const { return quantityWindow_.data(); }

void Form1::showQuantityWindow()
{
    if (!quantityWindow_) {
        quantityWindow_ = new QuantityWindow(
            doc_, Picture1->image(), [this]() -> const gellanes::Lanes& { return recompute_->lanes(); },
            ladder::ladderFolders(st_.apppath, st_.datapath), this);
        toolkit::placeBeside(*quantityWindow_, *this);
    }
    quantityWindow_->show();
    quantityWindow_->raise();
    quantityWindow_->activateWindow();
}

void Form1::followLastBandClick()
{
    if (!profileWindow_ || !lastBandClick_)
        return;
    profileWindow_->showLane(lastBandClick_->x(), lastBandClick_->y());
}
