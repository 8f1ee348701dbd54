// The main window's view of the canvas: the view reset, snapping clicks to the band's centre,
// the notices of the status line, and the names of the canvas's modes and the secondary windows.
#include "app/form1.h"

#include "app/secondarywindows.h"
#include "canvas/canvasclicks.h"
#include "canvas/canvasmouse.h"
#include "toolkit/canvasview.h"

#include <QAction>
#include <QSettings>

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

void Form1::showStatusNotice(const QString& text)
{
    if (text == statusNotice_)
        return;
    statusNotice_ = text;
    updateStatusLine();
}

// Detect and lane mode (canvas/canvasmouse.h), under the window's names.
void Form1::armDetection() { mouse_->armDetection(); }
void Form1::setLaneModeOn(bool on) { mouse_->setLaneModeOn(on); }
void Form1::cancelDetection() { mouse_->cancelDetection(); }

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
