// The main window's secondary windows, opened on its commands and kept while they are open.
#include "app/secondarywindows.h"

#include "app/form1.h"
#include "app/helpwindow.h"
#include "app/viewpanel.h"
#include "calibration/curvewindow.h"
#include "calibration/quantitywindow.h"
#include "calibration/lanenameswindow.h"
#include "app/commandline.h"
#include "output/comparisonwindow.h"
#include "calibration/recompute.h"
#include "canvas/canvasclicks.h"
#include "canvas/form3.h"
#include "canvas/profilewindow.h"
#include "image/form2.h"
#include "ladder/ladderchoice.h"
#include "toolkit/canvasview.h"
#include "toolkit/windowplace.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace {
// Set on a window once the main window follows it.
constexpr char kBeside[] = "mobirunBeside";
}  // namespace

SecondaryWindows::SecondaryWindows(Form1& main, MeasurementDocument& doc, toolkit::Interaction& ui,
                                   canvas::CanvasClicks& clicks)
    : main_(main), doc_(doc), ui_(ui), clicks_(clicks)
{
}

SecondaryWindows::~SecondaryWindows()
{
    // The curve window follows the lists, which go before Qt deletes the main window's children.
    delete curveWindow_.data();
    delete profileWindow_.data();
    delete quantityWindow_.data();
    delete laneNamesWindow_.data();
    delete comparisonWindow_.data();
    form3_.reset();
    form2_.reset();
}

CurveWindow* SecondaryWindows::curveWindow() const { return curveWindow_.data(); }
ViewPanel* SecondaryWindows::viewPanel() const { return viewPanel_.data(); }
ProfileWindow* SecondaryWindows::profileWindow() const { return profileWindow_.data(); }
QuantityWindow* SecondaryWindows::quantityWindow() const { return quantityWindow_.data(); }
LaneNamesWindow* SecondaryWindows::laneNamesWindow() const { return laneNamesWindow_.data(); }
ComparisonWindow* SecondaryWindows::comparisonWindow() const { return comparisonWindow_.data(); }
HelpWindow* SecondaryWindows::helpWindow() const { return helpWindow_.data(); }

void SecondaryWindows::closeAll()
{
    if (curveWindow_)
        curveWindow_->close();
    destroySettingsWindow();
    destroyImageOpenWindow();
}

void SecondaryWindows::help()
{
    HelpWindow::openHelp(ui_, doc_.state().apppath, helpWindow_, &main_);
    if (helpWindow_ && !helpWindow_->property(kBeside).toBool())
        beside(*helpWindow_, false);
}

void SecondaryWindows::beside(QWidget& window, bool sharesKeys)
{
    window.setProperty(kBeside, true);
    if (sharesKeys)
        window.addActions(main_.sharedKeyActions());
    window.installEventFilter(this);
}

bool SecondaryWindows::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && window->isWindow()) {
        // A click on the canvas after another window is no lane for Detect.
        if (event->type() == QEvent::WindowActivate)
            main_.cancelDetection();
        // Closed in front, the window hands the focus back to the main window.
        if (event->type() == QEvent::Close && window->isActiveWindow() && main_.isVisible())
            QTimer::singleShot(0, &main_, [this] {
                if (!QApplication::activeWindow() || !QApplication::activeWindow()->isVisible())
                    main_.activateWindow();
            });
    }
    return QObject::eventFilter(watched, event);
}

// The standard curve window, and the list selection a click on one of its points makes.
void SecondaryWindows::showCurveWindow()
{
    if (!curveWindow_) {
        curveWindow_ = new CurveWindow(doc_, ui_, main_.CommonDialogCurve, main_);
        // A click on a point selects its list entry as a click on the list does, and only
        // when the main window takes input.
        connect(curveWindow_, &CurveWindow::pointChosen, this, [this](bool sample, int index) {
            if (main_.isEnabled())
                main_.selectListEntry(sample, index);
        });
        connect(curveWindow_, &CurveWindow::modelChosen, this,
                [this](calibration::Model model) { main_.chooseCalibrationModel(model); });
        curveWindow_->setLanes([this]() -> const gellanes::Lanes& { return main_.recompute().lanes(); });
        beside(*curveWindow_);
    }
    curveWindow_->showBeside();
}

void SecondaryWindows::showViewPanel()
{
    if (!viewPanel_)
        viewPanel_ = new ViewPanel(*main_.Picture1, &main_);
    QWidget* anchor = main_.Toolbar1->widgetForAction(main_.button(btnViewIndex));
    const QPoint at = anchor && anchor->isVisible() ? anchor->mapToGlobal(QPoint(0, anchor->height()))
                                                    : main_.Picture1->mapToGlobal(QPoint(0, 0));
    viewPanel_->adjustSize();
    viewPanel_->move(at);
    viewPanel_->show();
}

void SecondaryWindows::showProfileWindow()
{
    if (!profileWindow_) {
        profileWindow_ = new ProfileWindow(doc_, main_.Picture1->image(), &main_);
        profileWindow_->setLanes([this]() -> const gellanes::Lanes& { return main_.recompute().lanes(); });
        // A click on the profile is a click on the canvas at that height in the lane.
        connect(profileWindow_, &ProfileWindow::pointChosen, this, [this](double x, double y) {
            if (main_.isEnabled())
                main_.Picture1_MouseDown(1, 0, static_cast<float>(x), static_cast<float>(y));
        });
        if (quantityWindow_ && quantityWindow_->isVisible())
            profileWindow_->setQuantitiesShown(true, QuantityWindow::rememberedMethod());
        beside(*profileWindow_);
    }
    followLastBandClick();
    profileWindow_->show();
    profileWindow_->raise();
}

void SecondaryWindows::showQuantityWindow()
{
    if (!quantityWindow_) {
        const MeasurementState& st = doc_.state();
        quantityWindow_ = new QuantityWindow(
            doc_, main_.Picture1->image(), [this]() -> const gellanes::Lanes& { return main_.recompute().lanes(); },
            ladder::ladderFolders(st.apppath, st.datapath), &main_);
        toolkit::placeBeside(*quantityWindow_, main_);
        // The profile draws the bands' light as the quantity window measures it, while it is open.
        connect(quantityWindow_, &QuantityWindow::shownChanged, this, [this](bool shown, const QString& method) {
            if (profileWindow_)
                profileWindow_->setQuantitiesShown(shown, method);
        });
        connect(quantityWindow_, &QuantityWindow::laneNamesWanted, this, &SecondaryWindows::showLaneNamesWindow);
        beside(*quantityWindow_);
    }
    quantityWindow_->show();
    quantityWindow_->raise();
    quantityWindow_->activateWindow();
}

void SecondaryWindows::showComparisonWindow()
{
    if (!comparisonWindow_) {
        comparisonWindow_ = new ComparisonWindow(ui_, doc_.state().datapath, commandline::paintedCanvasPixels, &main_);
        toolkit::placeBeside(*comparisonWindow_, main_);
        beside(*comparisonWindow_);
    }
    comparisonWindow_->show();
    comparisonWindow_->raise();
    comparisonWindow_->activateWindow();
}

void SecondaryWindows::showLaneNamesWindow()
{
    if (!laneNamesWindow_) {
        laneNamesWindow_ = new LaneNamesWindow(
            doc_, [this]() -> const gellanes::Lanes& { return main_.recompute().lanes(); }, &main_);
        toolkit::placeBeside(*laneNamesWindow_, main_);
        beside(*laneNamesWindow_);
    }
    laneNamesWindow_->refresh();
    laneNamesWindow_->show();
    laneNamesWindow_->raise();
    laneNamesWindow_->activateWindow();
}

void SecondaryWindows::bandChosen(double x, double y)
{
    lastBandClick_ = QPointF(x, y);
    followLastBandClick();
}

void SecondaryWindows::followLastBandClick()
{
    if (!profileWindow_ || !lastBandClick_)
        return;
    profileWindow_->showLane(lastBandClick_->x(), lastBandClick_->y());
}

// The Open command shows the image open window; opening a picture is the image folder's.
void SecondaryWindows::openImage()
{
    doc_.rememberModeBeforeOpen();
    main_.setEnabled(false);
    // A window closed with its close box is on its way out: a new one starts afresh.
    if (!form2_ || form2_->unloaded()) {
        form2_ = std::make_unique<Form2>(ui_, main_, [this](const QString& path, QString* reason) {
            return main_.openGelPicture(path, reason);
        });
        connect(form2_.get(), &Form2::done, this, [this] {
            main_.setEnabled(true);
            main_.activateWindow();
            main_.setFocus();
        });
        Form2* window = form2_.get();
        connect(window, &Form2::unloading, this, [this, window] {
            // It goes once its close event has returned.
            QTimer::singleShot(0, this, [this, window] {
                if (form2_.get() == window && window->unloaded())
                    destroyImageOpenWindow();
            });
        });
    }
    form2_->show();
    form2_->activateWindow();
}

void SecondaryWindows::destroyImageOpenWindow() { form2_.reset(); }

void SecondaryWindows::showSettingsWindow()
{
    // The main window takes no input while the settings window is open.
    main_.setEnabled(false);
    if (!form3_) {
        form3_ = std::make_unique<Form3>();
        connect(form3_.get(), &Form3::rangeResetChosen, this, [this] {
            const MeasurementDocument::Step step(doc_);
            clicks_.resetRangeFromSettings();
        });
        connect(form3_.get(), &Form3::addMarkersChosen, this, [this] {
            const MeasurementDocument::Step step(doc_);
            clicks_.addMarkersFromSettings();
        });
        connect(form3_.get(), &Form3::cancelled, this, &SecondaryWindows::closeSettingsWindow);
        // Kept above the main window, which cannot be used until it closes.
        form3_->winId();
        if (QWindow* handle = form3_->windowHandle())
            handle->setTransientParent(main_.windowHandle());
    }
    form3_->show();
    form3_->raise();
    form3_->activateWindow();
}

void SecondaryWindows::closeSettingsWindow()
{
    main_.setEnabled(true);
    // This runs inside one of the window's own handlers: it is only hidden here and
    // deleted by Qt once control is back in the event loop.
    destroySettingsWindow();
}

void SecondaryWindows::destroySettingsWindow()
{
    // The settings window closes itself from its own handlers: it is hidden now and
    // deleted by Qt once control is back in the event loop.
    if (form3_) {
        form3_->hide();
        form3_.release()->deleteLater();
    }
}
