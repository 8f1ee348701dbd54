// The main window: start-up, its events, the comment box, the status line, and the steps under
// the names a reader of the measurement looks for, forwarded to the controllers that do them.
#include "app/form1.h"

#include "app/commandline.h"
#include "app/mainactions.h"
#include "app/maincontrollers.h"
#include "app/mainlayout.h"
#include "app/recipe.h"
#include "app/secondarywindows.h"
#include "toolkit/layout.h"
#include "app/statustext.h"
#include "calibration/recompute.h"
#include "calibration/resultlistevents.h"
#include "datafile/datafilecommands.h"
#include "datafile/datafolder.h"
#include "datafile/recovery.h"
#include "datafile/savefiles.h"
#include "datafile/workinprogress.h"
#include "canvas/canvasclicks.h"
#include "canvas/canvasmouse.h"
#include "canvas/detection.h"
#include "canvas/detectionwindow.h"
#include "canvas/laneediting.h"
#include "calibration/modelchoice.h"
#include "canvas/measurementsteps.h"
#include "ladder/ladderchoice.h"
#include "output/outputcommands.h"
#include "output/spreadsheet.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"
#include "toolkit/picturetransform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QSaveFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringListModel>
#include <QTimer>

#include <utility>

namespace {

const QString kCaption = QStringLiteral("MOBI-RUN （ 移動度測定 )");
const QString kCommentLocked = QStringLiteral("画像を開かないと、コメントの記入はできません。");

}  // namespace

Form1::Form1(toolkit::Interaction& ui, const QString& appDir, const QString& userDataDir,
             QWidget* parent)
    : QMainWindow(parent), ui_(ui), userDataDir_(userDataDir)
{
    ui_.setParentWindow(this);
    setWindowTitle(kCaption);
    doc_.setProgramFolder(QDir(appDir).absolutePath() + QLatin1Char('/'));
    layout_ = std::make_unique<MainLayout>(*this, doc_, [this] { return menuBarHeight(); });
    controllers_ = std::make_unique<MainControllers>(*this, doc_, ui_);
    createActions();
    createMenus();
    createControls();
    controllers_->create();
    laneEditing_ = controllers_->laneEditing.get();
    layout_->setSizeLimits();
    resize(layout::pixels(layout::kDesignWidth), layout::pixels(layout::kDesignHeight) + menuBarHeight());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    work_ = std::make_unique<recovery::WorkInProgress>(
        doc_, [this] { return Text1->toPlainText(); },
        [this] { return st_.datapath.isEmpty() ? QString() : recovery::unsavedFolder(st_); });
    // (The window may go before its comment box, which may still tell of a change.)
    connect(&doc_, &MeasurementDocument::changed, this, [this] {
        if (work_)
            work_->changed();
    });
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
        if (work_)
            work_->changed();
    });
    // Saved (or back to the state saved): nothing is left to offer, at once.
    connect(&doc_.history(), &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (work_)
            clean ? work_->update() : work_->changed();
    });
    Form_Load();
}

Form1::~Form1()
{
    // An orderly end: the work kept for a crash goes (what the window held was kept when it
    // was closed).
    work_.reset();
    // The history clears itself as the document goes, after the controllers the window's
    // handlers ask: the window no longer follows it.
    disconnect(&doc_.history(), nullptr, this, nullptr);
    disconnect(&doc_, nullptr, this, nullptr);
    // The secondary windows, which follow the lists and the document, go first with them.
    controllers_.reset();
}

calibration::Recompute& Form1::recompute() { return *controllers_->recompute; }
canvas::Detection& Form1::detection() { return *controllers_->detection; }
canvas::DetectionWindow& Form1::detectionWindow() { return *controllers_->detectionWindow; }
canvas::LaneEditing& Form1::laneEditing() { return *controllers_->laneEditing; }

void Form1::createControls()
{
    const MainControls& c = layout_->createControls();
    Picture1 = c.Picture1;
    List1View = c.List1View;
    List5View = c.List5View;
    Text1 = c.Text1;
    Label1 = c.Label1;
    Label2 = c.Label2;
    Label3 = c.Label3;
    Label4 = c.Label4;
    StatusLine = c.StatusLine;
    connect(Picture1, &toolkit::CanvasView::mouseDown, this,
            [this](int button, float x, float y) { Picture1_MouseDown(button, 0, x, y); });
    connect(Picture1, &toolkit::CanvasView::mouseMove, this,
            [this](int button, float x, float y) { Picture1_MouseMove(button, 0, x, y); });
    connect(Picture1, &toolkit::CanvasView::mouseUp, this,
            [this](int button, float x, float y) { Picture1_MouseUp(button, 0, x, y); });
    // Curve follows the marker count, whatever step changes it.
    QStringListModel* markers = doc_.listModel(5);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(markers, signal, this, &Form1::updateCurveButton);
    connect(markers, &QAbstractItemModel::modelReset, this, &Form1::updateCurveButton);
    // Typing is the box's own to undo until the box is left; then it is one edit.
    connect(Text1, &QPlainTextEdit::textChanged, this, &Form1::updateHistoryButtons);
    Text1->installEventFilter(this);

    QUndoStack& history = doc_.history();
    connect(&history, &QUndoStack::indexChanged, this, &Form1::updateHistoryButtons);
    connect(&history, &QUndoStack::cleanChanged, this, &Form1::updateHistoryButtons);
    connect(&doc_, &MeasurementDocument::changed, this, &Form1::updateStatusLine);
    connect(&doc_, &MeasurementDocument::commentShown, this, &Form1::showComment);
    connect(&doc_, &MeasurementDocument::buttonChanged, this, [this](int index, bool enabled) {
        if (QAction* action = button(index))
            action->setEnabled(enabled);
    });
}

void Form1::Form_Load()
{
    datafile::prepareDataFolder(doc_, ui_, st_.apppath, userDataDir_);

    doc_.setWindowSize(numbertext::toIntegerOrZero(outerWidthTwips()), numbertext::toIntegerOrZero(outerHeightTwips()));
    Form_Resize();

    doc_.setMode(kNoPicture, 0);
    doc_.endLineEntry();
    setCommentEditable(false);
    setCommentText(kCommentLocked);
    doc_.showButtonsAfter(toolbarset::Step::Start);
    updateCurveButton();
    doc_.startFreshHistory();
    // Once the window is up, so that the user sees what the question is about.
    QTimer::singleShot(0, this, &Form1::recoverFromLastRun);
}

void Form1::recoverFromLastRun()
{
    if (st_.datapath.isEmpty())
        return;
    // Copies set aside by an earlier version's saves are looked for where data files are kept.
    QStringList folders{st_.datapath};
    for (const QString& file : recentDataFiles()) {
        const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString& text : datafile::finishInterruptedSaves(recovery::folder(st_), folders))
        ui_.msgBox(text, toolkit::vbOKOnly);
    // Each measurement left is moved among the recovered ones first, so that nothing is lost
    // whatever the answer; the first the user wants opens once the window is up.
    for (const recovery::LeftWork& work : recovery::workLeftBehind(recovery::unsavedFolder(st_))) {
        const QString kept = recovery::keepLeftWork(work, recovery::folder(st_));
        if (kept.isEmpty())
            continue;
        if (ui_.msgBox(recovery::leftWorkQuestion(work, kept), toolkit::vbYesNoQuestion) == toolkit::vbYes &&
            pendingFile_.isEmpty())
            openFileOnceShown(kept);
    }
}

// The layout's (app/mainlayout.cpp), under the window's names.
int Form1::outerWidthTwips() const { return layout_->outerWidthTwips(); }
int Form1::outerHeightTwips() const { return layout_->outerHeightTwips(); }
bool Form1::isMaximizedWindow() const { return isMaximized(); }
void Form1::setOuterSizeTwips(int width, int height) { layout_->setOuterSizeTwips(width, height); }
void Form1::setCanvasSizeTwips(int width, int height) { layout_->setCanvasSizeTwips(width, height); }
void Form1::restorePaintedSize() { layout_->restorePaintedSize(st_.fwide2, st_.fheigh2); }
QImage Form1::canvasImage() const { return layout_->canvasImage(); }
void Form1::Form_Resize() { layout_->resize(); }

QString Form1::statusLineText() const { return layout_->statusText(); }

void Form1::followFrame()
{
    if (layout_->followFrame() && !pendingFile_.isEmpty())
        QTimer::singleShot(0, this, &Form1::openPendingFile);
}

void Form1::updateStatusLine()
{
    if (StatusLine && controllers_)
        layout_->showStatusText(statustext::windowLine(statusNotice_, controllers_->laneEditing.get(),
                                                       controllers_->detection.get(), st_, markerFile_,
                                                       controllers_->recompute->lanes()));
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
    followFrame();
}

void Form1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    followFrame();
}

void Form1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    followFrame();
}

void Form1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
    if (event->type() == QEvent::EnabledChange) {
        updateCurveButton();
        updateHistoryButtons();
    }
}

void Form1::closeEvent(QCloseEvent* event)
{
    keepUnsavedWork();
    work_->finish();
    controllers_->windows->closeAll();
    event->accept();
}

QString Form1::commentText() const { return Text1->toPlainText(); }

void Form1::setCommentText(const QString& text) { doc_.setComment(text); }
void Form1::setCommentEditable(bool editable) { doc_.setCommentEditable(editable); }

void Form1::showComment()
{
    if (Text1->toPlainText() != doc_.comment())
        Text1->setPlainText(doc_.comment());
    Text1->setReadOnly(!doc_.commentEditable());
}

void Form1::commitComment() { doc_.commitComment(Text1->toPlainText()); }

void Form1::syokika()
{
    doc_.startMeasurement(static_cast<std::uint8_t>(rememberedModel()));
    // A new picture is shown at its own proportions when the user asks for it.
    if (rememberedKeepAspect()) {
        picturetransform::Transform aspect;
        aspect.keepAspect = true;
        doc_.setPictureTransform(picturetransform::textOf(aspect));
    }
    const layout::Layout l = layout::compute(st_.fwide, st_.fheigh);
    setCanvasSizeTwips(l.list5Left - 300, numbertext::toIntegerOrZero(st_.fheigh * (4.0 / 6.0)));
}

calibration::Model Form1::rememberedModel() { return calibration::rememberedModel(); }

void Form1::chooseCalibrationModel(calibration::Model model)
{
    calibration::rememberModel(model);
    if (!isEnabled() || !controllers_->steps->takesModel(model))
        return;
    const MeasurementDocument::Step step(doc_);
    commitComment();
    controllers_->steps->chooseModel(model);
}

// The recompute chain lives with the calibration; these are its names on the window.
bool Form1::PaintGelPicture(const QString& path, QString* error)
{
    return controllers_->recompute->PaintGelPicture(path, error);
}
void Form1::PaintGelPicture(const QImage& picture, const QString& path,
                            const std::optional<toolkit::PictureStamp>& stamp)
{
    controllers_->recompute->PaintGelPicture(picture, path, stamp);
}
bool Form1::calculate() { return controllers_->recompute->calculate(); }
void Form1::tellRedrawFailed(const QString& outcome) { controllers_->recompute->tellRedrawFailed(outcome); }
void Form1::FitLine() { controllers_->recompute->FitLine(); }
void Form1::band() { controllers_->recompute->band(); }
bool Form1::repaintFrom(const MeasurementRecord& record) { return controllers_->recompute->repaintFrom(record); }

void Form1::startSetting() { controllers_->clicks->startSetting(); }

void Form1::analyze() { controllers_->steps->analyze(); }

void Form1::reset()
{
    resetView();
    controllers_->steps->reset();
}

QString Form1::recoveredFolder() const { return recovery::folder(st_); }
void Form1::keepUnsavedWork() { recovery::keepUnsavedWork(doc_, commentText(), QDateTime::currentDateTime()); }
bool Form1::hasUnsavedWork() const { return recovery::hasUnsavedWork(doc_, Text1->toPlainText()); }

void Form1::returnToStart()
{
    Picture1->image().Cls();
    doc_.returnToStart(kCommentLocked);
}

void Form1::openFile(const QString& path)
{
    if (commandline::isDataFile(path)) {
        // As the toolbar's Data open does, with the file already chosen.
        doc_.rewindMarkerFile();
        openDataFileAt(path);
    } else {
        openPictureFile(path);
    }
}

void Form1::openFileOnceShown(const QString& path)
{
    pendingFile_ = path;
    // Where no frame ever comes (no window manager), the file opens all the same.
    QTimer::singleShot(500, this, &Form1::openPendingFile);
}

void Form1::openPendingFile()
{
    if (!pendingFile_.isEmpty())
        openFile(std::exchange(pendingFile_, QString()));
}

int Form1::listIndex(const QListView* view) { return calibration::ResultLists::selectedIndex(*view); }
// The result lists' handlers live with the calibration; these are their names on the window.
using Which = calibration::ResultLists::Which;
void Form1::List1_Click() { controllers_->listEvents->click(Which::Samples); }
void Form1::List5_Click() { controllers_->listEvents->click(Which::Markers); }
void Form1::List1_LostFocus() { controllers_->listEvents->lostFocus(Which::Samples); }
void Form1::List5_LostFocus() { controllers_->listEvents->lostFocus(Which::Markers); }
void Form1::List1_MouseDown(int button) { controllers_->listEvents->mouseDown(Which::Samples, button); }
void Form1::List5_MouseDown(int button) { controllers_->listEvents->mouseDown(Which::Markers, button); }
void Form1::editMarkerMass(int index) { controllers_->listEvents->editMarkerMass(index); }
void Form1::selectListEntry(bool sample, int row)
{
    controllers_->listEvents->selectEntry(sample ? Which::Samples : Which::Markers, row);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuWidget() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        layout_->setSizeLimits();
        Form_Resize();
    }
    if (watched == Text1 && event->type() == QEvent::FocusOut) {
        const MeasurementDocument::Step step(doc_);
        commitComment();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The canvas's events and the range setup: the work is the canvas folder's.
void Form1::Picture1_MouseDown(int button, int, float x, float y) { controllers_->mouse->mouseDown(button, x, y); }
void Form1::Picture1_MouseMove(int button, int, float x, float y) { controllers_->mouse->mouseMove(button, x, y); }
void Form1::Picture1_MouseUp(int button, int, float x, float y) { controllers_->mouse->mouseUp(button, x, y); }
void Form1::DrawRubberLine(float x, float y) { controllers_->clicks->DrawRubberLine(x, y); }
void Form1::markerset(float& X, float& Y, std::uint8_t& flag, bool& markmode)
{
    controllers_->clicks->markerset(X, Y);
    flag = st_.flag;
    markmode = st_.markmode;
}

// Save and Data open: the work is the data file folder's.
void Form1::SaveDataFile()
{
    controllers_->dataFiles->SaveDataFile(saveStepCheck);
    // Saved: the work kept for a crash goes at once.
    work_->update();
}
void Form1::OpenDataFile() { controllers_->dataFiles->OpenDataFile(); }

void Form1::openDataFileAt(const QString& path)
{
    const MeasurementDocument::Step step(doc_);
    controllers_->dataFiles->openDataFileAt(path);
}

// Opening a picture is the image folder's; the Open command's window is the secondary windows'.
Form1::PictureOpening Form1::openGelPicture(const QString& path, QString* reason)
{
    const MeasurementDocument::Step step(doc_);
    return controllers_->pictures->openGelPicture(path, reason);
}

void Form1::openPictureFile(const QString& path)
{
    const MeasurementDocument::Step step(doc_);
    controllers_->pictures->openPictureFile(path);
}

// Print and Output: the work is the output folder's.
void Form1::printReport() { controllers_->outputs->printReport(); }
void Form1::output() { ExportToSpreadsheet(); }
void Form1::ExportToSpreadsheet() { controllers_->outputs->ExportToSpreadsheet(); }
void Form1::SaveCsv() { controllers_->outputs->SaveCsv(); }

// The measurement's settings as a recipe, for mobirun --analyze --recipe to apply to more pictures.
void Form1::saveRecipe()
{
    recipeDialog_.dialogTitle = QStringLiteral("この設定を保存");
    recipeDialog_.defaultExt = QStringLiteral(".txt");
    recipeDialog_.filter = QStringLiteral("*.txt|*.txt");
    if (recipeDialog_.fileName.isEmpty())
        recipeDialog_.fileName = QStringLiteral("MRRecipe.txt");
    recipeDialog_.initDir = st_.datapath;
    const std::optional<toolkit::SaveChoice> choice = toolkit::chooseSavePath(ui_, recipeDialog_);
    if (!choice)
        return;
    const recipe::Recipe settings =
        recipe::ofMeasurement(st_, controllers_->recompute->lanes(), ladder::chosenLadderName());
    QSaveFile file(choice->path);
    if (!file.open(QIODevice::WriteOnly) || file.write(recipe::text(settings).toUtf8()) < 0 || !file.commit())
        ui_.msgBox(QStringLiteral("設定を保存できませんでした。\n%1\n%2").arg(QDir::toNativeSeparators(choice->path), file.errorString()));
}
void Form1::sebdData2Excel(spreadsheet::Workbook* xlsBook, spreadsheet::Worksheet* xlsSheet)
{
    controllers_->outputs->sebdData2Excel(xlsBook, xlsSheet);
}
void Form1::setSpreadsheet(std::unique_ptr<spreadsheet::Automation> automation)
{
    controllers_->outputs->setSpreadsheet(std::move(automation));
}

void Form1::setReportClock(std::function<QDateTime()> clock)
{
    controllers_->outputs->setClock(std::move(clock));
}
