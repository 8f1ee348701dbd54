// The main window's commands: their table, the actions and the toolbar made from it, and the
// one way a command runs, from its button, its key or Toolbar1_ButtonClick.
#include "app/mainactions.h"

#include "app/icons.h"
#include "app/viewpanel.h"
#include "calibration/quantitywindow.h"
#include "canvas/laneediting.h"
#include "measurement/toolbarbuttons.h"
#include "toolkit/canvasview.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// Builds the window's commands and runs them. commandTable() describes each command as a row, and
// createActions() turns the rows into actions, on the toolbar or on the window itself, after
// storing them in commands_, which the other methods search. A trigger or Toolbar1_ButtonClick()
// ends in runCommand(), which wraps a step of the measurement in its preparations and calls the
// row's handler directly for anything else. The row order is also the toolbar order, and the
// numbers that button() takes depend on it.
QIcon themed(const char* name, const QIcon& fallback)
{
    // The fallback is used only where the theme lacks the name. Rows that pass {} for it, such as
    // the zoom keys, then keep a null icon.
    return QIcon::fromTheme(QString::fromLatin1(name), fallback);
}

}  // namespace

// Each key must be unique, as it becomes the action's object name and the handle for every lookup.
// Fields left out at the end of a row take the struct's defaults: a plain toolbar button, not
// checkable. A new toolbar row or separator placed before existing ones shifts the positions
// button() counts, so it belongs after them unless the index constants change too.
std::vector<Form1::Command> Form1::commandTable()
{
    using Place = Command::Place;
    // Asks the window's current style for its picture, so these fallbacks exist even on a desktop
    // without an icon theme.
    const auto standard = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | key); };
    const auto ctrlShift = [](int key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); };
    std::vector<Command> table = {
        {"btnOpen", "Open", QStringLiteral("画像ファイルを開く"),
         themed("document-open", standard(QStyle::SP_DialogOpenButton)), {QKeySequence::Open},
         [this] { openImage(); }},
        {"btnSetting", "Setting", QStringLiteral("泳動範囲、マーカーの設定"),
         themed("document-properties", standard(QStyle::SP_FileDialogDetailedView)), {ctrl(Qt::Key_L)},
         [this] { startSetting(); }},
        {"btnAnalyze", "Analyze", QStringLiteral("分子量測定"),
         themed("edit-find", standard(QStyle::SP_FileDialogContentsView)), {ctrl(Qt::Key_M)},
         [this] { analyze(); }},
        // Its own icon: the undo arrow belongs to Undo.
        {"btnReset", "Reset", QStringLiteral("元に戻す"),
         themed("edit-clear", standard(QStyle::SP_DialogResetButton)), {ctrl(Qt::Key_R)},
         [this] { reset(); }},
        {"btnPrint", "Print", QStringLiteral("データをプリンターに出力"),
         themed("document-print", standard(QStyle::SP_DriveFDIcon)), {QKeySequence::Print},
         [this] { printReport(); }, Place::ToolbarGroup},
        {"btnOutput", "Output", QStringLiteral("Excel or CSVファイルに出力"),
         themed("go-next", standard(QStyle::SP_ArrowForward)), {ctrl(Qt::Key_E)},
         [this] { output(); }},
        {"btnFileOpen", "Data open", QStringLiteral("データファイルを開く"),
         themed("edit-copy", standard(QStyle::SP_DirOpenIcon)), {ctrlShift(Qt::Key_O)},
         [this] { OpenDataFile(); }, Place::ToolbarGroup},
        {"btnSave", "Save", QStringLiteral("現在の状態をファイルに保存"),
         themed("document-save", standard(QStyle::SP_DialogSaveButton)), {QKeySequence::Save},
         [this] { SaveDataFile(); }},
        {"btnHelp", "Help", QStringLiteral("ﾍﾙﾌﾟ"), themed("help-contents", standard(QStyle::SP_DialogHelpButton)),
         {QKeySequence::HelpContents}, [this] { help(); }, Place::ToolbarGroup},
        {"btnCurve", "Curve", QStringLiteral("検量線"), themed("office-chart-line", icons::curveIcon()),
         {ctrl(Qt::Key_K)}, [this] { showCurveWindow(); }, Place::ToolbarGroup},
        {"btnUndo", "Undo", QStringLiteral("取り消し"), themed("edit-undo", icons::historyIcon(true)),
         {QKeySequence::Undo}, [this] { undo(); }, Place::GroupIconOnly},
        {"btnRedo", "Redo", QStringLiteral("やり直し"), themed("edit-redo", icons::historyIcon(false)),
         {ctrlShift(Qt::Key_Z), ctrl(Qt::Key_Y)}, [this] { redo(); }, Place::ToolbarIconOnly},
        {"btnSnap", "Snap", QStringLiteral("バンドの中心に合わせる"),
         themed("snap-bounding-box-center", icons::snapIcon()), {ctrl(Qt::Key_B)},
         [this] { setSnapOn(!snapOn()); }, Place::GroupIconOnly, true},
        {"btnProfile", "Profile", QStringLiteral("レーンプロファイル"), icons::profileIcon(), {ctrl(Qt::Key_J)},
         [this] { showProfileWindow(); }, Place::ToolbarIconOnly},
        {"btnDetect", "Detect", QStringLiteral("バンド検出"), icons::detectIcon(), {ctrl(Qt::Key_D)},
         [this] { armDetection(); }, Place::ToolbarIconOnly, true},
        {"btnView", "View", QStringLiteral("表示の調整"), icons::viewIcon(), {},
         [this] { showViewPanel(); }, Place::ToolbarIconOnly},
        {"btnLanes", "Lanes", QStringLiteral("レーンの編集"), icons::lanesIcon(), {ctrlShift(Qt::Key_L)},
         [this] { setLaneModeOn(!laneEditing_->on()); }, Place::ToolbarIconOnly, true},
        {"btnQuantity", "Quantity", QStringLiteral("バンド定量"), quantityIcon(), {ctrlShift(Qt::Key_A)},
         [this] { showQuantityWindow(); }, Place::ToolbarIconOnly},
        // The commands of the menus only.
        {"saveCsv", {}, QStringLiteral("CSVファイルに出力"), {}, {}, [this] { SaveCsv(); }, Place::Menu},
        {"exportFigure", {}, QStringLiteral("図を書き出す"), {}, {}, [this] { exportFigure(); }, Place::Menu},
        {"saveRecipe", {}, QStringLiteral("この設定を保存"), {}, {}, [this] { saveRecipe(); }, Place::Window},
        {"quit", {}, QStringLiteral("終了"), themed("application-exit", {}), {QKeySequence::Quit},
         [this] { close(); }, Place::Window},
        {"laneOutlines", {}, QStringLiteral("レーンの輪郭を表示"), {}, {},
         [this] { ViewPanel::showLanes(*Picture1, !Picture1->lanesShown()); }, Place::Window, true},
        {"turnLeft", {}, QStringLiteral("左に90°回転"), {}, {}, [this] { turnPicture(false); }, Place::Window},
        {"turnRight", {}, QStringLiteral("右に90°回転"), {}, {}, [this] { turnPicture(true); }, Place::Window},
        {"turnAngle", {}, QStringLiteral("角度を指定して回転…"), {}, {}, [this] { turnPictureByAngle(); }, Place::Window},
        {"flipLeftRight", {}, QStringLiteral("左右反転"), {}, {}, [this] { flipPicture(true); }, Place::Window},
        {"flipTopBottom", {}, QStringLiteral("上下反転"), {}, {}, [this] { flipPicture(false); }, Place::Window},
        {"cropDrag", {}, QStringLiteral("ドラッグで切り抜く"), {}, {}, [this] { armPictureDrag(true); }, Place::Window},
        {"wellsDrag", {}, QStringLiteral("ウェルに沿って回転"), {}, {}, [this] { armPictureDrag(false); }, Place::Window},
        {"cropToGel", {}, QStringLiteral("ゲルに合わせる"), {}, {}, [this] { cropPictureToGel(); }, Place::Window},
        {"pictureAsFile", {}, QStringLiteral("画像を元の向きに戻す"), {}, {}, [this] { showPictureAsFile(); },
         Place::Window},
        {"keepAspect", {}, QStringLiteral("縦横比を保つ"), {}, {}, [this] { setKeepAspect(!rememberedKeepAspect()); },
         Place::Window, true},
        {"labelsApart", {}, QStringLiteral("ラベルを重ねない"), {}, {},
         [this] { setLabelsApart(!Picture1->image().labelsApart()); }, Place::Window, true},
        {"ladders", {}, QStringLiteral("ラダーの編集"), {}, {}, [this] { showLadderWindow(); }, Place::Window},
        {"laneNames", {}, QStringLiteral("レーン名とグループ"), {}, {}, [this] { showLaneNamesWindow(); }, Place::Window},
        {"comparison", {}, QStringLiteral("比較"), {}, {}, [this] { showComparisonWindow(); }, Place::Window},
        {"showAllInstructions", {}, QStringLiteral("案内メッセージをすべて表示する"), {}, {},
         [] { toolkit::Interaction::showAllInstructions(); }, Place::Window},
        {"keys", {}, QStringLiteral("キーの一覧"), {}, {}, [this] { showKeys(); }, Place::Window},
        {"version", {}, QStringLiteral("バージョン情報"), {}, {}, [this] { showVersion(); }, Place::Window},
        // The view's zoom keys.
        {"zoomIn", {}, QStringLiteral("拡大"), themed("zoom-in", {}), {QKeySequence::ZoomIn, ctrl(Qt::Key_Equal)},
         [this] { Picture1->zoomIn(); }, Place::Window},
        {"zoomOut", {}, QStringLiteral("縮小"), themed("zoom-out", {}), {QKeySequence::ZoomOut},
         [this] { Picture1->zoomOut(); }, Place::Window},
        {"zoomToFit", {}, QStringLiteral("全体を表示"), themed("zoom-fit-best", {}), {ctrl(Qt::Key_0)},
         [this] { Picture1->zoomToFit(); }, Place::Window},
        {"zoomActual", {}, QStringLiteral("100 %"), themed("zoom-original", {}), {ctrl(Qt::Key_1)},
         [this] { Picture1->setZoom(1.0); }, Place::Window},
        // Esc gives up the migration range being entered, or a detection awaiting its lane.
        {"cancelRangeEntry", {}, {}, {}, {QKeySequence(Qt::Key_Escape)},
         [this] {
             // Esc runs all four calls without asking which mode is active, so it also drops an
             // armed picture drag and leaves lane mode. Each call has to cope with having nothing
             // to cancel.
             cancelDetection();
             cancelPictureDrag();
             setLaneModeOn(false);
             cancelRangeEntry();
         },
         Place::Window},
        // Delete removes the lane picked in lane mode; only then, so that the lists keep the key.
        {"removeLane", {}, {}, {}, {QKeySequence(QKeySequence::Delete)},
         [this] { laneEditing_->removeSelected(); }, Place::Window},
    };
    // These two flags are worked out from the key instead of being written in the rows, so
    // renaming a key here means renaming it in the comparisons below as well. A key missing from
    // them gets no rewind and has the comment committed.
    for (Command& command : table) {
        command.commitsComment = command.key != QLatin1String("btnUndo") && command.key != QLatin1String("btnRedo");
        // Made once and kept between calls. Analyze, for example, gets true below, while Open
        // keeps false.
        static const QStringList rewinding = {QStringLiteral("btnAnalyze"), QStringLiteral("btnReset"),
                                              QStringLiteral("btnPrint"),   QStringLiteral("btnOutput"),
                                              QStringLiteral("btnSave"),    QStringLiteral("btnFileOpen"),
                                              QStringLiteral("saveCsv")};
        command.rewindsMarkerFile = rewinding.contains(command.key);
    }
    return table;
}

// Has to run before MainControllers::create(), which dereferences removeLane_, and only once,
// since the actions hold references into commands_.
void Form1::createActions()
{
    Toolbar1 = new QToolBar(QStringLiteral("Toolbar1"), this);
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    // The default for the whole toolbar; rows marked icon-only override it on their own button
    // further down.
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(16, 16));
    // Qt's main window would otherwise offer its own right-click menu for hiding toolbars, and
    // with it a way to lose this one.
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    setContextMenuPolicy(Qt::NoContextMenu);

    // From here on the vector must not grow, shrink or be reassigned: each action's lambda keeps a
    // reference to its element, which a reallocation would leave dangling.
    commands_ = commandTable();
    for (const Command& command : commands_) {
        // Rows of the menus and the window have an empty caption, so their action starts without a
        // text; menuText() supplies the wording from the tool tip instead.
        auto* action = new QAction(command.icon, command.caption, this);
        // action() finds the action again by this name.
        action->setObjectName(command.key);
        action->setData(command.key);
        action->setShortcuts(command.keys);
        // The keys work while focus is anywhere in a window that holds the action, which is what
        // lets sharedKeyActions() lend them to another window.
        action->setShortcutContext(Qt::WindowShortcut);
        if (!command.toolTip.isEmpty())
            action->setToolTip(command.toolTip);
        action->setCheckable(command.checkable);
        // The check matters for triggers that arrive while the window is disabled, for instance
        // through another window sharing the action. Toolbar1_ButtonClick() does not pass through
        // here and so skips it.
        connect(action, &QAction::triggered, this, [this, &command] {
            if (isEnabled())
                runCommand(command);
        });
        if (command.onToolbar()) {
            // The separator goes in before its button and becomes an action of the toolbar too, so
            // it takes up a position of its own.
            if (command.afterSeparator())
                Toolbar1->addSeparator();
            Toolbar1->addAction(action);
            if (command.iconOnly()) {
                // The button exists only once the action has been added, so this has to follow
                // addAction(). The cast yields null if the toolbar made some other widget.
                if (auto* tool = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(action)))
                    tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
            }
        } else {
            // Qt ignores the shortcut of an action that belongs to no widget, so commands without
            // a button are attached to the window.
            addAction(action);
        }
    }
    // The lookup works only after the loop has made the action, and needs the same key as its row.
    removeLane_ = action(QStringLiteral("removeLane"));
    // While disabled, the action leaves Delete to the focused list. The canvas mouse's hook
    // enables it when a lane is selected.
    removeLane_->setEnabled(false);
}

QString Form1::Command::menuText() const
{
    // Save gives "現在の状態をファイルに保存 (Save)", while quit, having no caption, gives just "終了". Both
    // values go into one arg() call, so a percent sign in the first is not taken for a
    // placeholder.
    return caption.isEmpty() ? toolTip : QStringLiteral("%1 (%2)").arg(toolTip, caption);
}

void Form1::runCommand(const Command& command)
{
    // Window commands such as zooming or quitting leave the notice and the typed comment alone,
    // and open no step on the document.
    if (!command.isStep()) {
        command.handler();
        return;
    }
    // Lives until this function returns, by either path below, so the comment's edit and the
    // handler's changes fall within the same step.
    const MeasurementDocument::Step step(doc_);
    showStatusNotice(QString());
    // Taken by Undo and Redo alone: committing here would record an edit before they have looked
    // at the history.
    if (!command.commitsComment) {
        command.handler();
        return;
    }
    // A command works on the comment as typed, which is an edit of its own before it.
    commitComment();
    // Must come before the handler, which would otherwise start reading the shared file wherever
    // the last command stopped.
    if (command.rewindsMarkerFile)
        doc_.rewindMarkerFile();
    command.handler();
    updateCurveButton();
}

// As a click on the button would, whether the button takes clicks now or not: the step
// itself decides what it can do.
void Form1::Toolbar1_ButtonClick(const QString& key)
{
    // A key that matches no row does nothing. The whole row is passed on, so a click made from
    // code gets the same preparations as a real one.
    for (const Command& command : commands_) {
        if (command.key == key)
            return runCommand(command);
    }
}

// Only the window's direct children are searched, which is enough because createActions() makes
// the window their parent. An unknown key gives null.
QAction* Form1::action(const QString& key) const { return findChild<QAction*>(key, Qt::FindDirectChildrenOnly); }

// Lists the actions with keys for use in other windows. Esc and Delete are left out, so that such
// a window keeps its own use of them; View is left out because it has no key.
QList<QAction*> Form1::sharedKeyActions() const
{
    QList<QAction*> shared;
    for (const Command& command : commands_) {
        if (command.keys.isEmpty() || command.key == QLatin1String("cancelRangeEntry") ||
            command.key == QLatin1String("removeLane"))
            continue;
        if (QAction* each = action(command.key))
            shared << each;
    }
    return shared;
}

// Positions count from 1 and include separators. Open to Reset are 1 to 4, the separator before
// Print is 5, and Print itself is 6; Help comes out at 12 and Curve, after one more separator, at
// 14.
QAction* Form1::button(int index) const
{
    const QList<QAction*> actions = Toolbar1->actions();
    // Zero, negative and too large positions give null, which both callers below check.
    if (index < 1 || index > actions.size())
        return nullptr;
    return actions.at(index - 1);
}

// In the first range only the document is told, not the action. Elsewhere the action is set
// directly, and a position outside the toolbar is ignored.
void Form1::setButtonEnabled(int index, bool enabled)
{
    // The twelve buttons' set belongs to the measurement, which the toolbar shows; Curve,
    // Undo and Redo follow it.
    if (index >= btnOpenIndex && index <= btnHelpIndex)
        doc_.setButtonEnabled(index, enabled);
    else if (QAction* action = button(index))
        action->setEnabled(enabled);
}

bool Form1::buttonEnabled(int index) const
{
    // Reads the action, not the document, so for the measurement's buttons the answer is right
    // once the toolbar has caught up with the document. A position outside the toolbar counts as
    // disabled.
    const QAction* action = button(index);
    return action && action->isEnabled();
}
