// The main window's view of the canvas: zoom keys, the view's levels, snapping clicks to the
// band's centre, the lane profile and the notices of the status line.
#include "app/form1.h"

#include "toolkit/layout.h"
#include "app/secondarywindows.h"
#include "calibration/recompute.h"
#include "canvas/canvasclicks.h"
#include "canvas/detection.h"
#include "canvas/laneediting.h"
#include "toolkit/numbertext.h"
#include "toolkit/canvasview.h"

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
    if (windows_)
        windows_->forgetBandClick();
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



// The secondary windows (app/secondarywindows.h), under the window's names.
CurveWindow* Form1::curveWindow() const { return windows_->curveWindow(); }
void Form1::showCurveWindow() { windows_->showCurveWindow(); }
ViewPanel* Form1::viewPanel() const { return windows_->viewPanel(); }
void Form1::showViewPanel() { windows_->showViewPanel(); }
ProfileWindow* Form1::profileWindow() const { return windows_->profileWindow(); }
void Form1::showProfileWindow() { windows_->showProfileWindow(); }
QuantityWindow* Form1::quantityWindow() const { return windows_->quantityWindow(); }
void Form1::showQuantityWindow() { windows_->showQuantityWindow(); }
Form2* Form1::imageOpenWindow() const { return windows_->imageOpenWindow(); }
Form3* Form1::settingsWindow() const { return windows_->settingsWindow(); }
HelpWindow* Form1::helpWindow() const { return windows_->helpWindow(); }
void Form1::help() { windows_->help(); }
void Form1::openImage() { windows_->openImage(); }
void Form1::destroyImageOpenWindow() { windows_->destroyImageOpenWindow(); }
void Form1::destroySettingsWindow() { windows_->destroySettingsWindow(); }
