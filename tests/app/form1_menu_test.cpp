// The main window's menu bar: every command with its key, the same enabled states as the
// toolbar, reached by the real mouse; the layout with the menu bar's height allowed for;
// instruction boxes a user turns off; the data files used last.
#include "app/form1.h"
#include "toolkit/canvasview.h"
#include "toolkit/interaction.h"
#include "toolkit/layout.h"
#include "toolkit/recentfiles.h"

#include "canvas/measurementfixture.h"
#include "support/scriptedinteraction.h"
#include "support/testfiles.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using scenario::MeasurementFixture;
using namespace workflowmessages;

// The title is compared whole, with its mnemonic, so a caller passes "編集(&E)" and not "編集". With
// no such title the result is null, which callers assert against before they use the menu.
QMenu* menuTitled(Form1& form, const QString& title)
{
    for (QAction* action : form.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// The menu's items as shown: their texts, "-" for a separator, hidden ones left out.
QStringList itemTexts(const QMenu& menu)
{
    // A text is taken as the action holds it, including the tab and the key after it. Hidden items
    // drop out but visible separators stay, so two "-" can stand in a row, as they do above "終了"
    // in the table below.
    QStringList texts;
    for (const QAction* item : menu.actions()) {
        if (item->isVisible())
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return texts;
}

// Native text differs between platforms. The expected table and the check of the buttons'
// shortcuts both go through this function, so the two sides agree wherever the test runs.
QString keyText(const QKeySequence& key) { return key.toString(QKeySequence::NativeText); }

// Opens the menu by a real click on its title, then clicks its item.
void clickMenuItem(Form1& form, const QString& title, const QString& itemName)
{
    QMenuBar* bar = form.menuBar();
    QMenu* menu = menuTitled(form, title);
    // A failed ASSERT in this helper returns from the helper alone. The test that called it goes
    // on with its next step, so the first failure in the log is the one to read.
    ASSERT_NE(menu, nullptr) << title.toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The popup has to be visible before the item's place in it is clicked, so the test runs the
    // event loop for up to two seconds.
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << title.toStdString();
    QAction* item = menu->findChild<QAction*>(itemName);
    ASSERT_NE(item, nullptr) << itemName.toStdString();
    // Read before the click, because the command itself can change whether its item is enabled.
    // The value then decides both what is expected and how long to wait: an enabled item must
    // close the menu within 2000 ms, a disabled one must leave it open for 200 ms.
    const bool takesClicks = item->isEnabled();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    // A disabled item leaves its menu open, as every menu does.
    EXPECT_EQ(QTest::qWaitFor([menu] { return !menu->isVisible(); }, takesClicks ? 2000 : 200), takesClicks);
    // Needed after a disabled item, whose menu is still open and would stand in the way of the
    // next click on the menu bar.
    menu->close();
}

// Every menu as it is when the user opens it.
void openEveryMenu(Form1& form)
{
    // The signal is emitted directly, with no popup shown. What the window brings up to date on
    // opening a menu is thereby done, and the items can be read without the mouse.
    for (QAction* title : form.menuBar()->actions())
        emit title->menu()->aboutToShow();
}

// The keys of every toolbar command and of each menu item that runs it, by the command's key.
void expectMenusFollowTheToolbar(Form1& form, const char* where)
{
    // The items are compared in the state a user would find on opening the menus, so this comes
    // before the first of them is read.
    openEveryMenu(form);
    for (QAction* button : form.toolbar()->actions()) {
        if (button->isSeparator())
            continue;
        const QString key = button->objectName();
        // Toolbar and menus are tied by object name: the item of the button "btnSnap" is
        // "menu_btnSnap". The search starts at the menu bar and goes down through its menus, so
        // the item may sit in any of them.
        const QAction* item = form.menuBar()->findChild<QAction*>(QStringLiteral("menu_") + key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        EXPECT_EQ(item->isEnabled(), button->isEnabled()) << where << " " << key.toStdString();
        EXPECT_EQ(item->isChecked(), button->isChecked()) << where << " " << key.toStdString();
    }
}

}  // namespace

// Texts, order and separators are compared exactly. A command added, moved or renamed in the menus
// has to be changed in this table as well.
TEST(MenuBar, HoldsEveryCommandWithItsCaptionTipAndKey)
{
    Form1Fixture f;
    Form1& form = *f.form;
    const auto ctrl = [](int key) { return keyText(QKeySequence(Qt::CTRL | key)); };
    const auto ctrlShift = [](int key) { return keyText(QKeySequence(Qt::CTRL | Qt::SHIFT | key)); };
    const std::vector<std::pair<QString, QStringList>> expected = {
        {"ファイル(&F)",
         {"画像ファイルを開く (Open)\t" + keyText(QKeySequence::Open),
          "データファイルを開く (Data open)\t" + ctrlShift(Qt::Key_O),
          "現在の状態をファイルに保存 (Save)\t" + keyText(QKeySequence::Save), "-",
          "データをプリンターに出力 (Print)\t" + keyText(QKeySequence::Print),
          "Excel or CSVファイルに出力 (Output)\t" + ctrl(Qt::Key_E), "CSVファイルに出力", "図を書き出す", "-", "この設定を保存", "-", "-",
          "終了\t" + keyText(QKeySequence::Quit)}},
        {"編集(&E)",
         {"取り消し (Undo)\t" + keyText(QKeySequence::Undo), "やり直し (Redo)\t" + ctrlShift(Qt::Key_Z), "-",
          "元に戻す (Reset)\t" + ctrl(Qt::Key_R), "-", "左に90°回転", "右に90°回転", "角度を指定して回転…",
          "ウェルに沿って回転", "左右反転", "上下反転", "ドラッグで切り抜く", "ゲルに合わせる", "画像を元の向きに戻す"}},
        {"表示(&V)",
         {"拡大\t" + keyText(QKeySequence::ZoomIn), "縮小\t" + keyText(QKeySequence::ZoomOut),
          "全体を表示\t" + ctrl(Qt::Key_0), "100 %\t" + ctrl(Qt::Key_1), "-", "表示の調整 (View)",
          "レーンの輪郭を表示", "ラベルを重ねない", "縦横比を保つ", "-", "検量線 (Curve)\t" + ctrl(Qt::Key_K),
          "レーンプロファイル (Profile)\t" + ctrl(Qt::Key_J), "バンド定量 (Quantity)\t" + ctrlShift(Qt::Key_A), "比較", "-",
          "案内メッセージをすべて表示する"}},
        {"解析(&A)",
         {"泳動範囲、マーカーの設定 (Setting)\t" + ctrl(Qt::Key_L), "分子量測定 (Analyze)\t" + ctrl(Qt::Key_M), "-",
          "バンドの中心に合わせる (Snap)\t" + ctrl(Qt::Key_B), "バンド検出 (Detect)\t" + ctrl(Qt::Key_D),
          "レーンの編集 (Lanes)\t" + ctrlShift(Qt::Key_L), "レーン名とグループ", "-", "ラダーの編集"}},
        {"ヘルプ(&H)", {"ﾍﾙﾌﾟ (Help)\t" + keyText(QKeySequence::HelpContents), "キーの一覧", "バージョン情報"}},
    };
    // Asserted before the loop, which indexes the window's menus and the table with the same i.
    ASSERT_EQ(form.menuBar()->actions().size(), qsizetype(expected.size()));
    for (qsizetype i = 0; i < qsizetype(expected.size()); ++i) {
        EXPECT_EQ(form.menuBar()->actions().at(i)->text(), expected[i].first);
        const QMenu* menu = menuTitled(form, expected[i].first);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(itemTexts(*menu), expected[i].second) << expected[i].first.toStdString();
    }
    // The key a menu shows is the key its action takes.
    for (QAction* button : form.toolbar()->actions()) {
        // Separators and buttons without a key have no key text to compare. For the rest the
        // item's text must end in a tab and the shortcut, which ties the written text to the key
        // that really works.
        if (button->isSeparator() || button->shortcut().isEmpty())
            continue;
        const QAction* item = form.menuBar()->findChild<QAction*>(QStringLiteral("menu_") + button->objectName());
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->text().endsWith(QLatin1Char('\t') + keyText(button->shortcut())))
            << button->objectName().toStdString();
    }
    expectMenusFollowTheToolbar(form, "at the start");
}

// Walks one measurement through its modes in the order the window takes them, comparing menus and
// toolbar after each step. The words passed along name the mode in a failure message.
TEST_F(MeasurementFixture, MenuItemsAreEnabledAsTheToolbarInEveryMode)
{
    expectMenusFollowTheToolbar(form(), "picture painted");
    form().Toolbar1_ButtonClick("btnSetting");
    expectMenusFollowTheToolbar(form(), "start line");
    line(10, 20, 310, 20);
    expectMenusFollowTheToolbar(form(), "end line");
    line(10, 220, 310, 220);
    expectMenusFollowTheToolbar(form(), "marker entry");
    // Two sizes for the two markers clicked next. The markers lie at y 60 and 140, between the
    // lines at y 20 and 220, which is one fifth and three fifths of the way down.
    writeMarkerFile("\"100\"\r\n\"25\"\r\n");
    marker(40, 60);
    marker(60, 140);
    form().Toolbar1_ButtonClick("btnAnalyze");
    expectMenusFollowTheToolbar(form(), "sample picking");
    form().Toolbar1_ButtonClick("btnSnap");
    expectMenusFollowTheToolbar(form(), "snap on");
    form().Toolbar1_ButtonClick("btnDetect");
    expectMenusFollowTheToolbar(form(), "detect armed");
    // Disabling the window stands in for a secondary window that holds it. Menus and toolbar must
    // still agree then, and the window is enabled again afterwards.
    form().setEnabled(false);
    expectMenusFollowTheToolbar(form(), "a secondary window holding the main window");
    form().setEnabled(true);
}

TEST_F(MeasurementFixture, AMeasurementIsMadeFromTheMenusByTheRealMouse)
{
    writeMarkerFile("\"100\"\r\n\"25\"\r\n");
    clickMenuItem(form(), "解析(&A)", "menu_btnSetting");
    EXPECT_EQ(st().flag, kStartLine);
    line(10, 20, 310, 20);
    line(10, 220, 310, 220);
    marker(40, 60);
    marker(60, 140);
    clickMenuItem(form(), "解析(&A)", "menu_btnAnalyze");
    EXPECT_EQ(st().flag, kSamplePicking);
    // The sample at y 100 lies between the markers at 60 and 140. It adds one row to List1, so
    // Undo must bring the count back to 0 and Redo to 1 again.
    click(200, 100);
    EXPECT_EQ(st().List1.ListCount(), 1);
    clickMenuItem(form(), "編集(&E)", "menu_btnUndo");
    EXPECT_EQ(st().List1.ListCount(), 0);
    clickMenuItem(form(), "編集(&E)", "menu_btnRedo");
    EXPECT_EQ(st().List1.ListCount(), 1);
    clickMenuItem(form(), "表示(&V)", "menu_zoomIn");
    EXPECT_EQ(canvas().zoom(), 1.5);
    clickMenuItem(form(), "表示(&V)", "menu_zoomActual");
    EXPECT_EQ(canvas().zoom(), 1.0);
    // A check item shows the command's state, whichever way it was set.
    clickMenuItem(form(), "解析(&A)", "menu_btnSnap");
    EXPECT_TRUE(form().snapOn());
    EXPECT_TRUE(form().menuBar()->findChild<QAction*>("menu_btnSnap")->isChecked());
    // Snap was turned on from the menu and is now turned off from the toolbar. The check mark is
    // read after the menus have been told they are opening, as they would be for a user.
    form().Toolbar1_ButtonClick("btnSnap");
    openEveryMenu(form());
    EXPECT_FALSE(form().menuBar()->findChild<QAction*>("menu_btnSnap")->isChecked());
    // The lanes' outlines are off until the user turns them on.
    EXPECT_FALSE(canvas().lanesShown());
    clickMenuItem(form(), "表示(&V)", "menu_laneOutlines");
    EXPECT_TRUE(canvas().lanesShown());
    clickMenuItem(form(), "表示(&V)", "menu_laneOutlines");
    EXPECT_FALSE(canvas().lanesShown());
    // The boxes shown during the measurement are still recorded. Without clearing them the
    // comparison below would find more than the version box.
    ui().clearCalls();
    clickMenuItem(form(), "ヘルプ(&H)", "menu_version");
    EXPECT_EQ(ui().messages(), QStringList{"MOBI-RUN （ 移動度測定 )\nバージョン " + QCoreApplication::applicationVersion()});
}

// Every item whose command takes clicks now runs it once when clicked by the real mouse, at
// the design size and maximized; the windows it opens are closed again.
TEST_F(MeasurementFixture, EveryCommandIsReachedFromTheMenusByTheRealMouse)
{
    setUpMarkers();
    pickSamples();
    for (const bool maximized : {false, true}) {
        if (maximized)
            form().showMaximized();
        // The toolbar's commands that take clicks in sample picking, each found in a menu.
        QStringList expected;
        // The expected keys are gathered before the first click of the round, because the commands
        // clicked below can change which buttons are enabled.
        for (const QAction* button : form().toolbar()->actions()) {
            if (!button->isSeparator() && button->isEnabled() && button->objectName() != "btnOpen" &&
                button->objectName() != "btnReset")
                expected << button->objectName();
        }
        QStringList reached;
        for (QAction* title : form().menuBar()->actions()) {
            for (QAction* item : title->menu()->actions()) {
                // Cuts off the five characters of "menu_", so "menu_zoomIn" gives "zoomIn". For
                // other names the rest means nothing ("recent_1" gives "t_1"), and the prefix test
                // below skips them.
                const QString key = item->objectName().mid(5);
                // Open, Reset and quit take the measurement or the window away.
                if (!item->objectName().startsWith("menu_") || key == "btnOpen" || key == "btnReset" || key == "quit")
                    continue;
                emit title->menu()->aboutToShow();
                if (!item->isEnabled())
                    continue;
                // The spy listens to the window's action for the key, not to the menu item. A
                // count of 1 therefore shows that the click arrived at the command, and that it
                // did not run twice.
                QSignalSpy triggered(form().action(key), &QAction::triggered);
                clickMenuItem(form(), title->text(), item->objectName());
                EXPECT_EQ(triggered.count(), 1) << key.toStdString();
                reached << key;
                // A window left open could cover the main window or hold it disabled, and the next
                // menu click would then miss. Menus are left alone here, since clickMenuItem
                // closes its own.
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (window != &form() && window->isVisible() && !qobject_cast<QMenu*>(window))
                        window->close();
                }
            }
        }
        for (const QString& key : expected)
            EXPECT_TRUE(reached.contains(key)) << key.toStdString() << (maximized ? " maximized" : "");
        // And the commands of the menus only.
        QStringList menuOnly;
        for (const QString& key : reached) {
            if (!key.startsWith("btn"))
                menuOnly << key;
        }
        // Compared in menu order and in both rounds. A command without the "btn" prefix that is
        // added, moved or disabled in this state changes the list.
        EXPECT_EQ(menuOnly, (QStringList{"saveCsv", "exportFigure", "saveRecipe", "turnLeft", "turnRight", "turnAngle", "wellsDrag",
                                         "flipLeftRight", "flipTopBottom", "cropDrag", "cropToGel", "pictureAsFile", "zoomIn", "zoomOut", "zoomToFit",
                                         "zoomActual", "laneOutlines", "labelsApart", "keepAspect", "comparison",
                                         "showAllInstructions", "laneNames", "ladders", "keys", "version"}));
    }
}

TEST_F(MeasurementFixture, AMenuItemOfADisabledCommandDoesNothing)
{
    // The test needs the command disabled to begin with. clickMenuItem then checks that the menu
    // stays open, and the flag and the empty message list show that nothing ran.
    ASSERT_FALSE(form().buttonEnabled(btnAnalyzeIndex));
    clickMenuItem(form(), "解析(&A)", "menu_btnAnalyze");
    EXPECT_EQ(st().flag, kPicturePainted);
    EXPECT_TRUE(ui().messages().isEmpty());
}

// The layout rule's table, with the menu bar's height allowed for and without a menu bar:
// the same places and sizes of every control in the window's client area, the same canvas
// and the same stored sizes.
TEST(MenuBar, TheLayoutIsTheSameWithTheMenuBarsHeightAllowedFor)
{
    struct Size {
        int width, height;
    };
    // Sets the window's size and writes the resulting layout as rows of text, so two windows can
    // be compared in one step. Places are taken relative to the central widget, which leaves the
    // menu bar's own height out of them; the check against form.rect() makes sure that no control
    // is pushed outside the window.
    const auto table = [](Form1& form, Size size) {
        form.setOuterSizeTwips(size.width, size.height);
        QStringList rows;
        const QWidget* client = form.centralWidget();
        for (const QWidget* control : std::initializer_list<const QWidget*>{
                 form.Picture1, form.List5View, form.List1View, form.Text1, form.Label1, form.Label2,
                 form.Label3, form.Label4, form.StatusLine}) {
            const QRect r(control->mapTo(client, QPoint(0, 0)), control->size());
            rows << QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            EXPECT_TRUE(form.rect().contains(QRect(control->mapTo(&form, QPoint(0, 0)), control->size())))
                << control->metaObject()->className();
        }
        rows << QStringLiteral("canvas %1 x %2").arg(form.Picture1->ScaleWidth()).arg(form.Picture1->ScaleHeight());
        rows << QStringLiteral("stored %1 x %2").arg(form.state().fwide).arg(form.state().fheigh);
        return rows;
    };
    // Sizes are in twips, 1440 to the inch, so the last one is 10 by 7.5 inches.
    for (const Size size : {Size{layout::kDesignWidth, layout::kDesignHeight},
                            Size{layout::kMinimumWidth, layout::kMinimumHeight}, Size{14400, 10800}}) {
        Form1Fixture withMenus;
        // With a menu bar of no height the two tables would agree without proving anything.
        ASSERT_GT(withMenus.form->menuBarHeight(), 0);
        const QStringList allowed = table(*withMenus.form, size);
        Form1Fixture without;
        without.form->menuBar()->hide();
        ASSERT_EQ(without.form->menuBarHeight(), 0);
        EXPECT_EQ(allowed, table(*without.form, size)) << size.width << " x " << size.height;
        // The window itself is taller by the menu bar.
        EXPECT_EQ(withMenus.form->height() - without.form->height(), withMenus.form->menuBarHeight());
    }
}

TEST_F(MeasurementFixture, AnInstructionBoxTurnedOffStaysOffUntilAllAreShownAgain)
{
    // The start line's box: its "次回から表示しない" checked.
    ui().dontShowAgainAnswers = {true};
    form().Toolbar1_ButtonClick("btnSetting");
    EXPECT_EQ(ui().messages(), QStringList{kStartLinePrompt});
    line(10, 20, 310, 20);
    line(10, 220, 310, 220);
    // The messages were not cleared, so the start line's box is still first in the list. Turning a
    // box off takes effect from the next time, not for the box just shown.
    EXPECT_EQ(ui().messages(), (QStringList{kStartLinePrompt, kEndLinePrompt, kMarkerPrompt}));
    EXPECT_FALSE(toolkit::Interaction::instructionShown("startLine"));
    EXPECT_TRUE(toolkit::Interaction::instructionShown("endLine"));

    // Set again, the start line is asked for on the status line only; errors are still boxes.
    form().Toolbar1_ButtonClick("btnReset");
    ui().clearCalls();
    form().Toolbar1_ButtonClick("btnSetting");
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(st().flag, kStartLine);
    EXPECT_TRUE(form().statusLineText().contains(QStringLiteral("開始線"))) << form().statusLineText().toStdString();
    click(10, 20);
    move(10, 30);
    click(10, 30);  // the same x as its start: refused in a box
    EXPECT_EQ(ui().messages(), QStringList{kSameXStart});

    // Back out of the start line entry, so that Setting can ask for the line afresh and the
    // returned box can be seen.
    form().Toolbar1_ButtonClick("btnReset");
    ui().clearCalls();
    form().action("showAllInstructions")->trigger();
    EXPECT_TRUE(toolkit::Interaction::instructionShown("startLine"));
    form().Toolbar1_ButtonClick("btnSetting");
    EXPECT_EQ(ui().messages(), QStringList{kStartLinePrompt});
}

TEST(RecentFiles, NewestFirstOnceEachAndEightAtMost)
{
    QTemporaryDir dir;
    toolkit::RecentFiles recent(QStringLiteral("test/recent"));
    EXPECT_TRUE(recent.paths().isEmpty());
    // Ten files for a list of eight: run10 down to run3 remain, and run1 and run2 fall off the
    // end.
    for (int i = 1; i <= 10; ++i)
        recent.add(dir.filePath(QStringLiteral("run%1.mrd").arg(i)));
    // Another spelling of run9.mrd. It must be recognized as the same file and move to the front
    // without a second entry, giving 9, 10, 8, 7, 6, 5, 4, 3.
    recent.add(dir.filePath("sub/../run9.mrd"));
    QStringList expected = {dir.filePath("run9.mrd"), dir.filePath("run10.mrd")};
    for (int i = 8; i >= 3; --i)
        expected << dir.filePath(QStringLiteral("run%1.mrd").arg(i));
    EXPECT_EQ(recent.paths(), expected);
    // Seven entries are left. A file that fell off earlier does not come back to fill the place.
    recent.remove(dir.filePath("run10.mrd"));
    expected.removeAt(1);
    EXPECT_EQ(recent.paths(), expected);
}

TEST_F(MeasurementFixture, TheDataFilesSavedAndOpenedAreListedAndOneGoneIsTakenOff)
{
    setUpMarkers();
    const QString first = QDir(f.appDir()).filePath("first.mrd");
    const QString second = QDir(f.appDir()).filePath("second.mrd");
    ui().fileAnswers = {first};
    form().Toolbar1_ButtonClick("btnSave");
    ui().fileAnswers = {second};
    form().Toolbar1_ButtonClick("btnSave");
    EXPECT_EQ(form().recentDataFiles(), (QStringList{second, first}));
    QMenu* file = menuTitled(form(), "ファイル(&F)");
    ASSERT_NE(file, nullptr);
    // The items are named by position, not by file: "recent_1" is whichever file is newest. Its
    // text starts with the same number as the mnemonic.
    QAction* newest = file->findChild<QAction*>("recent_1");
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->text(), "&1 " + QDir::toNativeSeparators(second));

    // Chosen from the menu, the first file opens as Data open opens it.
    form().Toolbar1_ButtonClick("btnReset");
    // The second item is the first file saved. Opening it moves it to the front, so from here on
    // "recent_2" means the second file.
    clickMenuItem(form(), "ファイル(&F)", "recent_2");
    EXPECT_EQ(st().List5.ListCount(), 4);
    EXPECT_EQ(form().recentDataFiles(), (QStringList{first, second}));

    ASSERT_TRUE(QFile::remove(second));
    ui().clearCalls();
    // The list still names the removed file at this point. Choosing it is what brings the message
    // and takes the entry off.
    clickMenuItem(form(), "ファイル(&F)", "recent_2");
    EXPECT_EQ(ui().messages(),
              QStringList{"データファイルが見つかりません。\n" + QDir::toNativeSeparators(second) +
                          "\n最近使ったファイルの一覧から外しました。"});
    EXPECT_EQ(form().recentDataFiles(), QStringList{first});
    EXPECT_EQ(st().List5.ListCount(), 4);  // the measurement open stays
}
