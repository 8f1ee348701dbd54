// The main window's controllers, made in the order they depend on each other and wired to
// the document and the window.
#include "app/maincontrollers.h"

#include "app/form1.h"
#include "app/mainlayout.h"
#include "app/secondarywindows.h"
#include "app/toolbarfollowers.h"
#include "app/viewpanel.h"
#include "calibration/lanenametips.h"
#include "calibration/recompute.h"
#include "calibration/resultlistevents.h"
#include "canvas/canvasclicks.h"
#include "canvas/canvasmouse.h"
#include "canvas/detection.h"
#include "canvas/detectionwindow.h"
#include "canvas/laneediting.h"
#include "canvas/measurementsteps.h"
#include "datafile/datafilecommands.h"
#include "output/outputcommands.h"
#include "toolkit/canvasview.h"
#include "toolkit/layout.h"

#include <QAction>
#include <QFontMetrics>

// Joins the window, the document and the controllers that do the work between them. The
// constructor only keeps references; create() does the building, each controller after those it
// takes by reference. Where two need each other, or a value may change later, a lambda looks it up
// at the moment of the call. Signals then carry clicks, detections and restored states back to the
// window, and hooks let controllers ask it to commit the comment or keep unsaved work.
MainControllers::MainControllers(Form1& main, MeasurementDocument& doc, toolkit::Interaction& ui)
    : main_(main), doc_(doc), ui_(ui)
{
}

// After these two resets the members go in reverse order of declaration, so the mouse ends before
// the lane editing, detection and clicks it refers to, and recompute, which nearly all of them
// use, goes last. The destructor is defined here because the header only declares the types, and
// unique_ptr needs them complete to delete them.
MainControllers::~MainControllers()
{
    windows.reset();
    followers.reset();
}

// The canvas, both lists, the file dialogs and removeLane_ must already exist, as they are
// dereferenced or passed on here.
void MainControllers::create()
{
    // The lambdas below outlive this function. Capturing this reference is still sound, as it
    // names the window itself and not a local object.
    Form1& main = main_;
    toolkit::CanvasImage& canvas = main.Picture1->image();
    // Comes first because most of the controllers after it take a reference to it.
    recompute = std::make_unique<calibration::Recompute>(
        doc_, ui_, canvas,
        [&main](std::int16_t fwide2, std::int16_t fheigh2) { main.layout_->restorePaintedSize(fwide2, fheigh2); });
    lists = std::make_unique<calibration::ResultLists>(doc_, ui_, canvas, *recompute, *main.List1View,
                                                       *main.List5View);
    listEvents = std::make_unique<calibration::ResultListEvents>(
        doc_, *lists, *main.List1View, *main.List5View, [&main] { main.commitComment(); },
        [&main] { return main.isEnabled(); });
    // The lanes are fetched through a function on every use, so the tips do not hold on to an
    // earlier result.
    bandToolTips = std::make_unique<calibration::BandToolTips>(
        doc_, [this]() -> const gellanes::Lanes& { return recompute->lanes(); }, *main.List1View, *main.List5View);
    // The lambda reads the windows member when the signal arrives, since the secondary windows are
    // made only a few lines further down.
    QObject::connect(listEvents.get(), &calibration::ResultListEvents::bandChosen, &main,
                     [this](double x, double y) { windows->bandChosen(x, y); });
    clicks = std::make_unique<canvas::CanvasClicks>(doc_, ui_, canvas, *recompute);
    // Needs the clicks, which is why the clicks' own signals to these windows are connected only
    // afterwards.
    windows = std::make_unique<SecondaryWindows>(main, doc_, ui_, *clicks);
    QObject::connect(clicks.get(), &canvas::CanvasClicks::settingsWindowWanted, windows.get(),
                     &SecondaryWindows::showSettingsWindow);
    QObject::connect(clicks.get(), &canvas::CanvasClicks::settingsWindowDone, windows.get(),
                     &SecondaryWindows::closeSettingsWindow);
    QObject::connect(clicks.get(), &canvas::CanvasClicks::notice, &main, &Form1::showStatusNotice);
    // A band picked on the canvas takes the same route as one picked in a list.
    QObject::connect(clicks.get(), &canvas::CanvasClicks::bandClicked, &main,
                     [this](double x, double y) { windows->bandChosen(x, y); });
    detection = std::make_unique<canvas::Detection>(doc_, ui_, canvas, *recompute);
    detectionWindow = std::make_unique<canvas::DetectionWindow>(*detection, *recompute, ui_, *main.Picture1, &main);
    // Relies on the window's actions having been made; an action not found would just be left out
    // of the list.
    detectionWindow->setSharedActions(main.sharedKeyActions());
    // Detection is made after the clicks, so they get a function instead of a reference. It must
    // not be called before detection exists.
    clicks->setMassOffer([this](float x, float y) { return detection->offeredMass(x, y); });
    QObject::connect(detection.get(), &canvas::Detection::notice, &main, &Form1::showStatusNotice);
    // The Detect command only arms the detection and returns, so the updates that follow a command
    // come too early for its result and are repeated here.
    QObject::connect(detection.get(), &canvas::Detection::finished, &main, [&main] {
        main.updateCurveButton();
        main.updateStatusLine();
    });
    QObject::connect(&doc_, &MeasurementDocument::freshStart, &main, &Form1::resetView);
    // The zoom is asked for at each use, as it changes while lanes are edited.
    laneEditing = std::make_unique<canvas::LaneEditing>(doc_, ui_, canvas, *recompute,
                                                        [&main] { return main.Picture1->zoom(); });
    followers = std::make_unique<ToolbarFollowers>(main, doc_, *detection, *laneEditing, *recompute, *main.removeLane_);
    // Made after the three controllers it shares the mouse among.
    mouse = std::make_unique<canvas::CanvasMouse>(
        doc_, *laneEditing, *detection, *clicks,
        canvas::CanvasMouse::Hooks{[&main] {
                                       // The same preparation runCommand() makes before a step:
                                       // the old notice goes, then the typed comment is committed.
                                       main.showStatusNotice(QString());
                                       main.commitComment();
                                   },
                                   [&main](bool laneSelected) { main.removeLane_->setEnabled(laneSelected); },
                                   [&main] { main.updateCurveButton(); }, [&main] { main.updateViewButtons(); }});
    // The outer size is handed over as a function, so the steps see the window as it is then, in
    // twips.
    steps = std::make_unique<canvas::MeasurementSteps>(
        doc_, ui_, canvas, *recompute,
        canvas::MeasurementSteps::Hooks{[&main] { main.keepUnsavedWork(); }, [&main] { main.syokika(); },
                                        [&main] { return QSize(main.outerWidthTwips(), main.outerHeightTwips()); },
                                        [&main] { main.returnToStart(); }});
    // Undo, redo and Esc: the canvas (which follows the document first) is repainted, then
    // the comment box, the toolbar and the lists.
    QObject::connect(&doc_, &MeasurementDocument::restored, &main, &Form1::showRestored);
    // Qt calls slots in the order they were connected, so the status line is written after
    // showRestored() has brought the window up to date.
    QObject::connect(&doc_, &MeasurementDocument::restored, &main, &Form1::updateStatusLine);
    // The lanes shown follow every change of the measurement: an edit, undo, Data open.
    QObject::connect(&doc_, &MeasurementDocument::changed, &main, &Form1::updateViewButtons);
    QObject::connect(&doc_, &MeasurementDocument::restored, &main, &Form1::updateViewButtons);
    // Snap and the lane outlines start from the remembered choices, not from the document.
    main.setSnapOn(Form1::rememberedSnap());
    main.Picture1->setLanesShown(ViewPanel::rememberedLanesShown());
    dataFiles = std::make_unique<datafile::DataFileCommands>(
        doc_, ui_, canvas, *recompute, main.CommonDialog4, main.CommonDialog5,
        datafile::DataFileCommands::Hooks{[&main] { main.keepUnsavedWork(); },
                                          [&main] {
                                              // The window first returns to its starting state,
                                              // and only then is the layout worked out again.
                                              main.returnToStart();
                                              main.Form_Resize();
                                          },
                                          [&main](const QString& path) { main.rememberDataFile(path); }});
    pictures = std::make_unique<image::PictureOpener>(
        doc_, ui_, canvas, *recompute,
        image::PictureOpener::Hooks{[&main] { main.keepUnsavedWork(); },
                                    [&main] { return QSize(main.outerWidthTwips(), main.outerHeightTwips()); },
                                    [&main] { main.syokika(); }});
    // Comes after the data files because its hook asks them for the last path. The lanes and the
    // canvas image are likewise fetched when an output is made, so it shows the current
    // measurement.
    outputs = std::make_unique<output::OutputCommands>(
        doc_, ui_, main.CommonDialog3,
        output::OutputCommands::Hooks{[&main] { return main.canvasImage(); },
                                      // A line of "---" in the window's font places the comment.
                                      [&main] { return QFontMetrics(main.font()).height() * double(layout::kTwipsPerPixel); },
                                      [this] { return dataFiles->lastPath(); },
                                      [this]() -> const gellanes::Lanes& { return recompute->lanes(); }});
}
