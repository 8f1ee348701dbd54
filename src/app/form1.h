// The main window: owns the measurement, the canvas, the two result lists, the comment
// and the toolbar, and offers the operations the other windows call.
#pragma once

#include "toolkit/layout.h"
#include "calibration/models.h"
#include "image/pictureopener.h"
#include "measurement/markerfile.h"
#include "measurement/measurementdocument.h"
#include "measurement/measurementstate.h"
#include "measurement/toolbarbuttons.h"
#include "toolkit/interaction.h"
#include "toolkit/picture.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class Form2;
class MainLayout;
class Form3;
class HelpWindow;
class CurveWindow;
class ProfileWindow;
class QuantityWindow;
class ViewPanel;

namespace toolkit { class CanvasView; }
namespace calibration { class Recompute; class ResultLists; class ResultListEvents; }
namespace canvas { class CanvasClicks; class Detection; class DetectionWindow; class LaneEditing; class MeasurementSteps; }
namespace datafile { class DataFileCommands; }
namespace output { class OutputCommands; }
namespace calibration { struct Line; }
namespace datafile { enum class SaveStep; }
namespace spreadsheet { class Automation; class Workbook; class Worksheet; }


class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // appDir: the folder of the executable, where help.txt is (or installed, relative to
    // it) and where the data folder is when it can be there; userDataDir: the user's own
    // data location, for the data folder otherwise (none when empty).
    Form1(toolkit::Interaction& ui, const QString& appDir, const QString& userDataDir = QString(),
          QWidget* parent = nullptr);
    ~Form1() override;

    // The measurement writable field by field, for the tests that set one up so; the window
    // itself changes it only through the document's operations.
    MeasurementState& state() { return doc_.writableState(); }
    toolkit::Interaction& ui() { return ui_; }
    MarkerFile& markerFile() { return markerFile_; }
    MeasurementDocument& document() { return doc_; }

    // Undo and redo of whole edits (btnUndo, btnRedo). The comment typed since the box took
    // the focus becomes an edit of its own first. When the picture cannot be read to show
    // the state undone to, the user is told and nothing changes.
    void undo();
    void redo();
    // Esc while a migration line is entered: back to the state before the entry started.
    void cancelRangeEntry();
    // Another calibration model for the sample masses: an edit of its own, and the model a
    // new measurement starts with from then on.
    void chooseCalibrationModel(calibration::Model model);
    // The model chosen last, as remembered in the user's settings.
    static calibration::Model rememberedModel();
    // A double click or F2 on a Marker list entry: its mass typed anew.
    void editMarkerMass(int index);
    // Repaints the canvas from a recorded state: the picture, the lines, the markers and
    // every sample with its listed text. False (the canvas as it was) when the picture
    // cannot be read; tellRedrawFailed then says why.
    bool repaintFrom(const MeasurementRecord& record);

    // Public operations of the measurement.
    void syokika();
    void FitLine();
    // The canvas redraw; false when the picture file cannot be read, the measurement
    // (lists, lines, mode, canvas) then left as it was. The caller decides what becomes of
    // the step that asked for the redraw and tells the user with tellRedrawFailed.
    bool calculate();
    // Why the last redraw failed, then what the step that asked for it did.
    void tellRedrawFailed(const QString& outcome);
    void band();
    void markerset(float& X, float& Y, std::uint8_t& flag, bool& markmode);
    // Writes the results into the worksheet (the workbook is not used); nothing without one.
    void sebdData2Excel(spreadsheet::Workbook* xlsBook, spreadsheet::Worksheet* xlsSheet);
    // The spreadsheet application Output writes into; by default the system's, found at the
    // first Output.
    void setSpreadsheet(std::unique_ptr<spreadsheet::Automation> automation);
    // The clock of the report's curve page; the system's unless a test gives one.
    void setReportClock(std::function<QDateTime()> clock);

    // Back to the state of a fresh start: no picture, empty measurement, comment locked,
    // the toolbar as after loading. For when a picture or data file cannot be read.
    void returnToStart();

    // A measurement changed since it was saved (or opened) is written into the recovered
    // folder before it is replaced or the program ends; the steps that replace it say
    // when the new one starts unchanged.
    void keepUnsavedWork();
    void markUnchanged() { doc_.markSaved(); }
    bool hasUnsavedWork() const;
    QString recoveredFolder() const;

    // Loads the picture and paints it stretched over the whole canvas, without clearing
    // first. False (with the reason) when the file cannot be loaded. The picture painted
    // last is kept stretched to the canvas and painted again from there for as long as
    // its file is unchanged (toolkit::PictureCache).
    [[nodiscard]] bool PaintGelPicture(const QString& path, QString* error = nullptr);
    // Paints a picture just loaded from the path the same way; its file had the stamp before
    // it was read, so the next paint of that file needs no decoding.
    void PaintGelPicture(const QImage& picture, const QString& path, const std::optional<toolkit::PictureStamp>& stamp);

    // A new measurement on the picture at `path`: painted, the lists emptied, mode 100.
    // Failed when it cannot be loaded (*reason then says why when the user can act on it,
    // as for a picture too large), or given up when the user does not want a picture that
    // is cut off; the measurement in progress is then kept as it was.
    using PictureOpening = image::PictureOpening;
    PictureOpening openGelPicture(const QString& path, QString* reason = nullptr);
    // The same, telling the user when the picture cannot be opened.
    void openPictureFile(const QString& path);
    // Data open of the data file at `path`, as if chosen in its dialog.
    void openDataFileAt(const QString& path);
    // A file named on the command line: a data file (*.mrd) as Data open opens it, any
    // other file as a picture, as the Open window does.
    void openFile(const QString& path);
    // The same once the window is up: a window manager's frame, which the canvas's size
    // depends on, comes a moment after the window is shown.
    void openFileOnceShown(const QString& path);

    // A command by its key, as its button or key runs it; its action by the key.
    void Toolbar1_ButtonClick(const QString& key);
    QAction* action(const QString& key) const;
    // The toolbar's buttons by index (measurement/toolbarbuttons.h).
    void setButtonEnabled(int index, bool enabled);
    bool buttonEnabled(int index) const;
    QAction* button(int index) const;
    QToolBar* toolbar() const { return Toolbar1; }

    // Canvas events.
    void Picture1_MouseDown(int button, int shift, float x, float y);
    void Picture1_MouseMove(int button, int shift, float x, float y);
    void Picture1_MouseUp(int button, int shift, float x, float y);

    // Result list events.
    void List1_Click();
    void List1_LostFocus();
    void List1_MouseDown(int button);
    void List5_Click();
    void List5_LostFocus();
    void List5_MouseDown(int button);

    // The selected entry of a result list view, -1 when none.
    static int listIndex(const QListView* view);
    // Selects an entry of the sample (List1) or marker (List5) list as a click on it
    // does, with the same highlight on the canvas.
    void selectListEntry(bool sample, int row);

    // The standard curve window (btnCurve), while it exists.
    CurveWindow* curveWindow() const;
    void showCurveWindow();
    // Curve is enabled with two or more markers whenever the toolbar takes commands:
    // not while the range is entered, nor while a secondary window holds the main window.
    // Undo and Redo alike, when there is an edit to undo or redo.
    void updateCurveButton();
    void updateHistoryButtons();
    // Snap, Profile, Detect and View: enabled once a picture is painted (Detect in marker
    // entry and sample picking), never while a secondary window holds the main window.
    void updateViewButtons();

    // Snapping clicks to the band's centre (btnSnap): remembered for the next start.
    void setSnapOn(bool on);
    bool snapOn() const;
    static bool rememberedSnap();
    // The view's levels (btnView), while shown.
    ViewPanel* viewPanel() const;
    void showViewPanel();
    // The lane profile window (btnProfile), while it exists.
    ProfileWindow* profileWindow() const;
    void showProfileWindow();
    // The band quantity window (btnQuantity), while it exists.
    QuantityWindow* quantityWindow() const;
    void showQuantityWindow();
    // A word for the user on the status line until the next step (the window's title while
    // there is no status line).
    void showStatusNotice(const QString& text);
    // Band detection (btnDetect): the next canvas click names the lane; Esc gives it up.
    canvas::Detection& detection() { return *detection_; }
    // The window of the proposal of a lane clicked.
    canvas::DetectionWindow& detectionWindow() { return *detectionWindow_; }
    void armDetection();
    void cancelDetection();
    // Lane mode (btnLanes): drawing, moving and removing lanes; Esc leaves it.
    canvas::LaneEditing& laneEditing() { return *laneEditing_; }
    calibration::Recompute& recompute() { return *recompute_; }
    void setLaneModeOn(bool on);
    // The status line above the canvas: what the mode asks for and the calibration
    // (app/statustext.h), shown anew after every step; the whole text, however much of it
    // the line has room for.
    void updateStatusLine();
    QString statusLineText() const;

    // Window geometry in twips; setting a size runs the resize step before returning.
    int outerWidthTwips() const;
    int outerHeightTwips() const;
    void setOuterSizeTwips(int width, int height);
    bool isMaximizedWindow() const;
    // The menu bar's height (pixels): the window's outer height is taken less it, so that the
    // layout, the canvas and the stored sizes are those of a window without it.
    int menuBarHeight() const;
    // The data files opened or saved last, newest first (the File menu lists them); one
    // chosen that is no longer there is taken off the list, and the user told.
    QStringList recentDataFiles() const;
    void openRecentDataFile(const QString& path);
    void Form_Resize();

    // Controls.
    toolkit::CanvasView* Picture1 = nullptr;
    QListView* List1View = nullptr;  // shows state().List1 (samples)
    QListView* List5View = nullptr;  // shows state().List5 (markers)
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* StatusLine = nullptr;  // between the toolbar and the canvas, left of Label1
    QToolBar* Toolbar1 = nullptr;

    // File dialogs: printer (2), CSV save (3), data save (4), data open (5).
    toolkit::CommonDialog CommonDialog3, CommonDialog4, CommonDialog5;
    // The curve window's image save dialog.
    toolkit::CommonDialog CommonDialogCurve;

    // The secondary windows, while they exist.
    Form2* imageOpenWindow() const { return form2_.get(); }
    Form3* settingsWindow() const { return form3_.get(); }
    HelpWindow* helpWindow() const;
    void destroyImageOpenWindow();
    void destroySettingsWindow();

    // For tests: makes steps of writing a Save's files fail (see datafile::StepCheck).
    std::function<bool(datafile::SaveStep)> saveStepCheck;

    // The comment box's text and whether it can be edited.
    QString commentText() const;
    void setCommentText(const QString& text);
    void setCommentEditable(bool editable);
    // The comment typed in the box becomes an edit of the measurement (once it differs).
    void commitComment();

    // Sets the canvas (outer) size from twips.
    void setCanvasSizeTwips(int width, int height);
    // Brings the window back to fwide2 x fheigh2 (or, maximized, keeps it) and gives the
    // canvas the size the picture was painted at, so that stored positions fall on the
    // same places of the picture whatever the window manager made of the window.
    void restorePaintedSize();
    // The canvas's persistent image at the size the picture was painted at, whatever the
    // window shows of it now: what the report and the exports take.
    QImage canvasImage() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void createControls();
    // The commands, one action each (app/mainactions.cpp).
    struct Command;
    std::vector<Command> commandTable();
    void createActions();
    void runCommand(const Command& command);
    void createMenus();  // app/mainmenu.cpp
    void fillRecentItems();
    void rememberDataFile(const QString& path);
    void showLadderWindow();
    void showKeys();
    void showVersion();
    void followFrame();

    // Commands.
    void openImage();        // btnOpen
    void startSetting();     // btnSetting
    void analyze();          // btnAnalyze
    void reset();            // btnReset
    void printReport();      // btnPrint
    void output();           // btnOutput
    void SaveDataFile();     // btnSave
    void OpenDataFile();     // btnFileOpen
    void help();             // btnHelp
    void SaveCsv();
    void ExportToSpreadsheet();
    void DrawRubberLine(float x, float y);

    void showSettingsWindow();
    void openPendingFile();
    // The settings window closed once a choice is taken.
    void closeSettingsWindow();
    // After undo, redo or Esc put a state back: the comment box, the toolbar and the lists
    // (the canvas follows the document by itself).
    void showRestored();
    // The buttons that follow the measurement and the window (toolbarset::followers).
    std::uint32_t followerButtons() const;
    void showComment();
    // Undo (true) or redo of one edit, once its state can be painted.
    void stepHistory(bool back);
    // The canvas viewed whole at 100 % again: a new measurement, or Reset.
    void resetView();
    // The profile window shows the lane of the last band click, or of the list entry chosen.
    void followLastBandClick();

    toolkit::Interaction& ui_;
    QString userDataDir_;
    std::unique_ptr<MainLayout> layout_;
    MeasurementDocument doc_;
    const MeasurementState& st_ = doc_.state();
    MarkerFile& markerFile_ = doc_.markerFile();
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<Form3> form3_;
    std::unique_ptr<calibration::Recompute> recompute_;
    std::unique_ptr<calibration::ResultLists> lists_;
    std::unique_ptr<calibration::ResultListEvents> listEvents_;
    std::unique_ptr<canvas::CanvasClicks> clicks_;
    std::unique_ptr<canvas::Detection> detection_;
    std::unique_ptr<canvas::DetectionWindow> detectionWindow_;
    std::unique_ptr<canvas::LaneEditing> laneEditing_;
    std::unique_ptr<canvas::MeasurementSteps> steps_;
    std::vector<Command> commands_;
    QMenu* recentMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::vector<QAction*> recentItems_;
    QAction* removeLane_ = nullptr;
    std::unique_ptr<datafile::DataFileCommands> dataFiles_;
    std::unique_ptr<image::PictureOpener> pictures_;
    std::unique_ptr<output::OutputCommands> outputs_;
    QPointer<HelpWindow> helpWindow_;  // the help shown by the program itself, while open
    QPointer<CurveWindow> curveWindow_;
    QPointer<ProfileWindow> profileWindow_;
    QPointer<QuantityWindow> quantityWindow_;
    QPointer<ViewPanel> viewPanel_;
    std::optional<QPointF> lastBandClick_;  // canvas position of the last marker or sample click
    QString statusNotice_;
    QString pendingFile_;  // named on the command line, to open once the window is up
};
