// The main window's view of the canvas: the view reset, snapping clicks to the band's centre,
// the notices of the status line, and the names of the canvas's modes and the secondary windows.
#include "app/form1.h"

#include "app/maincontrollers.h"
#include "app/secondarywindows.h"
#include "calibration/recompute.h"
#include "measurement/measurementdocument.h"
#include "canvas/canvasclicks.h"
#include "canvas/canvasmouse.h"
#include "toolkit/canvasview.h"

#include <QAction>
#include <QSettings>

namespace {
const QString kSnapSetting = QStringLiteral("view/snap");
const QString kLabelsApartSetting = QStringLiteral("view/labelsApart");
}  // namespace

void Form1::resetView()
{
    if (!Picture1)
        return;
    Picture1->setZoom(1.0);
    Picture1->setScrollPosition(QPoint(0, 0));
    if (controllers_->windows)
        controllers_->windows->forgetBandClick();
}

bool Form1::rememberedSnap() { return QSettings().value(kSnapSetting, false).toBool(); }

void Form1::setSnapOn(bool on)
{
    controllers_->clicks->setSnap(on);
    if (QAction* action = button(btnSnapIndex)) {
        const QSignalBlocker quiet(action);
        action->setChecked(on);
    }
    if (on != rememberedSnap())
        QSettings().setValue(kSnapSetting, on);
}

bool Form1::snapOn() const { return controllers_->clicks->snap(); }

bool Form1::rememberedLabelsApart() { return QSettings().value(kLabelsApartSetting, false).toBool(); }

void Form1::setLabelsApart(bool on)
{
    toolkit::CanvasImage& canvas = Picture1->image();
    if (QAction* action = this->action(QStringLiteral("labelsApart"))) {
        const QSignalBlocker quiet(action);
        action->setChecked(on);
    }
    if (on != rememberedLabelsApart())
        QSettings().setValue(kLabelsApartSetting, on);
    if (on == canvas.labelsApart())
        return;
    canvas.setLabelsApart(on);
    // The marks drawn again where the labels now stand; what is highlighted is so no more.
    if (state().flag != kNoPicture && !state().fpath.isEmpty() && recompute().repaintFrom(document().record()))
        document().clearHighlight();
}

void Form1::showStatusNotice(const QString& text)
{
    if (text == statusNotice_)
        return;
    statusNotice_ = text;
    updateStatusLine();
}

// Detect and lane mode (canvas/canvasmouse.h), under the window's names.
void Form1::armDetection() { controllers_->mouse->armDetection(); }
void Form1::setLaneModeOn(bool on) { controllers_->mouse->setLaneModeOn(on); }
void Form1::cancelDetection() { controllers_->mouse->cancelDetection(); }

// The secondary windows (app/secondarywindows.h), under the window's names.
CurveWindow* Form1::curveWindow() const { return controllers_->windows->curveWindow(); }
void Form1::showCurveWindow() { controllers_->windows->showCurveWindow(); }
ViewPanel* Form1::viewPanel() const { return controllers_->windows->viewPanel(); }
void Form1::showViewPanel() { controllers_->windows->showViewPanel(); }
ProfileWindow* Form1::profileWindow() const { return controllers_->windows->profileWindow(); }
void Form1::showProfileWindow() { controllers_->windows->showProfileWindow(); }
QuantityWindow* Form1::quantityWindow() const { return controllers_->windows->quantityWindow(); }
void Form1::showQuantityWindow() { controllers_->windows->showQuantityWindow(); }
LaneNamesWindow* Form1::laneNamesWindow() const { return controllers_->windows->laneNamesWindow(); }
void Form1::showLaneNamesWindow() { controllers_->windows->showLaneNamesWindow(); }
ComparisonWindow* Form1::comparisonWindow() const { return controllers_->windows->comparisonWindow(); }
void Form1::showComparisonWindow() { controllers_->windows->showComparisonWindow(); }
Form2* Form1::imageOpenWindow() const { return controllers_->windows->imageOpenWindow(); }
Form3* Form1::settingsWindow() const { return controllers_->windows->settingsWindow(); }
HelpWindow* Form1::helpWindow() const { return controllers_->windows->helpWindow(); }
void Form1::help() { controllers_->windows->help(); }
void Form1::openImage() { controllers_->windows->openImage(); }
void Form1::destroyImageOpenWindow() { controllers_->windows->destroyImageOpenWindow(); }
void Form1::destroySettingsWindow() { controllers_->windows->destroySettingsWindow(); }
