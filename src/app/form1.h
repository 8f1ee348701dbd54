// The main window: its layout, its commands (one action each, the toolbar and the menus made
// from them), the secondary windows it opens, the status line, and the operations under the
// names a reader of the measurement looks for, forwarded to the classes that do the work.
#pragma once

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
class CurveWindow;
class Form2;
class Form3;
class HelpWindow;
class MainControllers;
class MainLayout;
class ProfileWindow;
class QuantityWindow;
class LaneNamesWindow;
class ComparisonWindow;
class ViewPanel;
namespace toolkit { class CanvasView; }
namespace calibration { class Recompute; }
namespace canvas { class Detection; class DetectionWindow; class LaneEditing; }
namespace datafile { enum class SaveStep; }
namespace recovery { class WorkInProgress; }
namespace spreadsheet { class Automation; class Workbook; class Worksheet; }

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // appDir: the executable's folder (help.txt, the shipped ladders, the data folder where it
    // can be); userDataDir: the user's own data location for the data folder otherwise.
    Form1(toolkit::Interaction& ui, const QString& appDir, const QString& userDataDir = QString(),
          QWidget* parent = nullptr);
    ~Form1() override;

    // The measurement writable field by field, for the tests that set one up so; the window
    // itself changes it only through the document's operations.
    MeasurementState& state() { return doc_.writableState(); }
    toolkit::Interaction& ui() { return ui_; }
    MarkerFile& markerFile() { return markerFile_; }
    MeasurementDocument& document() { return doc_; }
    calibration::Recompute& recompute();
    canvas::Detection& detection();
    canvas::DetectionWindow& detectionWindow();
    canvas::LaneEditing& laneEditing();

    // The measurement's steps (calibration/recompute, canvas/, datafile/, image/, output/).
    void syokika();
    void FitLine();
    bool calculate();  // false when the picture cannot be read; the measurement then as it was
    void tellRedrawFailed(const QString& outcome);
    void band();
    bool repaintFrom(const MeasurementRecord& record);
    void markerset(float& X, float& Y, std::uint8_t& flag, bool& markmode);
    [[nodiscard]] bool PaintGelPicture(const QString& path, QString* error = nullptr);
    void PaintGelPicture(const QImage& picture, const QString& path, const std::optional<toolkit::PictureStamp>& stamp);
    using PictureOpening = image::PictureOpening;
    PictureOpening openGelPicture(const QString& path, QString* reason = nullptr);
    void openPictureFile(const QString& path);
    void openDataFileAt(const QString& path);
    // A file named on the command line: a data file as Data open opens it, else a picture;
    // once shown, when the window manager's frame (which the canvas's size depends on) is in.
    void openFile(const QString& path);
    void openFileOnceShown(const QString& path);
    void returnToStart();
    void sebdData2Excel(spreadsheet::Workbook* xlsBook, spreadsheet::Worksheet* xlsSheet);
    void setSpreadsheet(std::unique_ptr<spreadsheet::Automation> automation);
    void setReportClock(std::function<QDateTime()> clock);
    // Undo and redo (the comment typed becomes an edit first); Esc during a line's entry.
    void undo();
    void redo();
    void cancelRangeEntry();
    void chooseCalibrationModel(calibration::Model model);
    static calibration::Model rememberedModel();
    void editMarkerMass(int index);
    // The recovered folder keeps a measurement changed since it was saved before it goes.
    void keepUnsavedWork();
    void markUnchanged() { doc_.markSaved(); }
    bool hasUnsavedWork() const;
    QString recoveredFolder() const;
    // The measurement being worked on, kept as it changes for the next start should the
    // program die.
    recovery::WorkInProgress& workInProgress() { return *work_; }

    // A command by its key, as its button, menu item or key runs it; its action; the
    // toolbar's buttons by index (measurement/toolbarbuttons.h).
    void Toolbar1_ButtonClick(const QString& key);
    QAction* action(const QString& key) const;
    // The commands whose keys work in the secondary windows that leave the window enabled
    // (the curve, profile, quantity and detection windows): every command with a key but Esc's
    // and Delete's, which belong to the window in front.
    QList<QAction*> sharedKeyActions() const;
    void setButtonEnabled(int index, bool enabled);
    bool buttonEnabled(int index) const;
    QAction* button(int index) const;
    QToolBar* toolbar() const { return Toolbar1; }
    void updateCurveButton();
    void updateHistoryButtons();
    void updateViewButtons();

    // The canvas's and the result lists' events.
    void Picture1_MouseDown(int button, int shift, float x, float y);
    void Picture1_MouseMove(int button, int shift, float x, float y);
    void Picture1_MouseUp(int button, int shift, float x, float y);
    void List1_Click();
    void List1_LostFocus();
    void List1_MouseDown(int button);
    void List5_Click();
    void List5_LostFocus();
    void List5_MouseDown(int button);
    static int listIndex(const QListView* view);  // the entry selected, -1 when none
    void selectListEntry(bool sample, int row);   // as a click on the entry selects it

    // The secondary windows, while they exist, and the commands that open them.
    CurveWindow* curveWindow() const;
    void showCurveWindow();
    ViewPanel* viewPanel() const;
    void showViewPanel();
    ProfileWindow* profileWindow() const;
    void showProfileWindow();
    QuantityWindow* quantityWindow() const;
    void showQuantityWindow();
    LaneNamesWindow* laneNamesWindow() const;
    void showLaneNamesWindow();
    ComparisonWindow* comparisonWindow() const;
    void showComparisonWindow();
    Form2* imageOpenWindow() const;
    Form3* settingsWindow() const;
    HelpWindow* helpWindow() const;
    void destroyImageOpenWindow();
    void destroySettingsWindow();
    // Snap (remembered), Detect (the next click names the lane), lane mode.
    void setSnapOn(bool on);
    bool snapOn() const;
    static bool rememberedSnap();
    void armDetection();
    void cancelDetection();
    void setLaneModeOn(bool on);
    // "ラベルを重ねない" (remembered, off at first): the labels of close bands on the canvas set
    // apart with leaders; the canvas is painted again when it changes.
    void setLabelsApart(bool on);
    static bool rememberedLabelsApart();
    // The picture as the gel lies (app/form1_picture.cpp): each an edit of the measurement.
    void turnPicture(bool clockwise);
    void flipPicture(bool leftRight);
    void turnPictureByAngle();  // the angle typed, the gel's slant offered
    void cropPictureToGel();    // "ゲルに合わせる": the gel's extent as found in the picture
    void showPictureAsFile();   // as the file holds it
    // The next drag on the canvas crops the picture, or, along the wells, turns it level.
    void armPictureDrag(bool crop);
    void cancelPictureDrag();
    void cropPicture(const QRect& shownRect);  // in pixels of the picture as shown
    void turnPictureAlong(const QLineF& wells);
    // "図を書き出す": the gel as a figure file (app/form1_figure.cpp).
    void exportFigure();
    // "縦横比を保つ" (remembered, off at first): a new picture shown at its own proportions; the
    // measurement on the screen follows (asked first once its range is set) and keeps it.
    void setKeepAspect(bool on);
    static bool rememberedKeepAspect();
    // The angle that makes the gel straight, as its lanes show it; none without a gel found.
    std::optional<double> offeredPictureAngle();

    // The status line: what the mode asks for and the calibration, or a notice until the next step.
    void showStatusNotice(const QString& text);
    void updateStatusLine();
    QString statusLineText() const;

    // The window's size in twips (frame included, the menu bar left out) and the layout
    // (app/mainlayout.h); the data files used last (the File menu).
    int outerWidthTwips() const;
    int outerHeightTwips() const;
    void setOuterSizeTwips(int width, int height);
    bool isMaximizedWindow() const;
    int menuBarHeight() const;
    void Form_Resize();
    void setCanvasSizeTwips(int width, int height);
    void restorePaintedSize();
    QImage canvasImage() const;  // at the size the picture was painted at: what the report takes
    QStringList recentDataFiles() const;
    void openRecentDataFile(const QString& path);

    // The comment box.
    QString commentText() const;
    void setCommentText(const QString& text);
    void setCommentEditable(bool editable);
    void commitComment();

    // Controls.
    toolkit::CanvasView* Picture1 = nullptr;
    QListView* List1View = nullptr;  // shows List1 (samples)
    QListView* List5View = nullptr;  // shows List5 (markers)
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* StatusLine = nullptr;  // between the toolbar and the canvas, left of Label1
    QToolBar* Toolbar1 = nullptr;
    // File dialogs: CSV save (3), data save (4), data open (5); the curve window's image.
    toolkit::CommonDialog CommonDialog3, CommonDialog4, CommonDialog5, CommonDialogCurve;
    toolkit::CommonDialog figureDialog_;  // "図を書き出す"
    toolkit::CommonDialog recipeDialog_;  // この設定を保存
    // For tests: makes steps of writing a Save's files fail (see datafile::StepCheck).
    std::function<bool(datafile::SaveStep)> saveStepCheck;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Wires the controllers to the window's own parts (the layout, Remove lane) and steps
    // (resetView, showRestored, rememberDataFile).
    friend class MainControllers;
    void Form_Load();
    // At start: saves the program died in set right, and work it left offered.
    void recoverFromLastRun();
    void createControls();
    // The commands (app/mainactions.cpp) and the menus (app/mainmenu.cpp).
    struct Command;
    std::vector<Command> commandTable();
    void createActions();
    void runCommand(const Command& command);
    void createMenus();
    void fillRecentItems();
    void rememberDataFile(const QString& path);
    void followFrame();
    // The commands' handlers.
    void openImage();
    void startSetting();
    void analyze();
    void reset();
    void printReport();
    void output();
    void SaveDataFile();
    void OpenDataFile();
    void help();
    void SaveCsv();
    void saveRecipe();
    void ExportToSpreadsheet();
    void DrawRubberLine(float x, float y);
    void showLadderWindow();
    void showKeys();
    void showVersion();
    void openPendingFile();
    // After undo, redo or Esc put a state back: the comment box, the toolbar and the lists.
    void showRestored();
    void showComment();
    void stepHistory(bool back);
    void resetView();             // 100 % again: a new measurement, or Reset

    toolkit::Interaction& ui_;
    QString userDataDir_;
    std::unique_ptr<MainLayout> layout_;
    MeasurementDocument doc_;
    const MeasurementState& st_ = doc_.state();
    MarkerFile& markerFile_ = doc_.markerFile();
    // The controllers (made once the controls are in); their lane editing under the name the
    // actions use.
    std::unique_ptr<MainControllers> controllers_;
    canvas::LaneEditing* laneEditing_ = nullptr;
    std::vector<Command> commands_;
    QMenu* recentMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::vector<QAction*> recentItems_;
    QAction* removeLane_ = nullptr;
    QString statusNotice_;
    QString pendingFile_;  // named on the command line, to open once the window is up
    std::unique_ptr<recovery::WorkInProgress> work_;
};
