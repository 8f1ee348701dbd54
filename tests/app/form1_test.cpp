// The main window: start state, toolbar, data folder, Reset, Analyze, Help, resizing.
#include "app/form1.h"
#include "app/helpwindow.h"
#include "toolkit/layout.h"
#include "toolkit/canvasview.h"

#include "support/scriptedinteraction.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"

#include <QAction>
#include <QDir>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString kCommentLocked = QStringLiteral("画像を開かないと、コメントの記入はできません。");

// Enabled state of buttons 1, 2, 3, 4, 6, 7, 9, 10, 12 as a string of 0 and 1.
std::string toolbarRow(const Form1& form)
{
    std::string row;
    for (int index : {1, 2, 3, 4, 6, 7, 9, 10, 12})
        row += form.buttonEnabled(index) ? '1' : '0';
    return row;
}

// Paints a picture into the form as a successful open leaves it.
QString openPicture(Form1& form, const QString& folder)
{
    const QString path = savePicture(quadrantPicture(64, 48), folder, "gel.bmp", "BMP");
    MeasurementState& st = form.state();
    st.fpath = path;
    st.fwide2 = static_cast<std::int16_t>(form.outerWidthTwips());
    st.fheigh2 = static_cast<std::int16_t>(form.outerHeightTwips());
    EXPECT_TRUE(form.PaintGelPicture(path));
    form.syokika();
    st.flag = kPicturePainted;
    for (int index : {1, 2, 4, 6, 9, 12})
        form.setButtonEnabled(index, true);
    return path;
}

void addMarker(MeasurementState& st, const QString& mass, const QString& x, const QString& y)
{
    st.List5.AddItem(mass);
    st.List6.AddItem(y);
    st.List7.AddItem(x);
    st.List11.AddItem("40");
}

}  // namespace

TEST(Form1Start, CaptionToolbarAndStartState)
{
    Form1Fixture f;
    Form1& form = *f.form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("MOBI-RUN （ 移動度測定 )"));

    struct Button {
        int index;
        const char* key;
        const char* caption;
        QString toolTip;
        QKeySequence shortcut;
    };
    const Button buttons[] = {
        {1, "btnOpen", "Open", "画像ファイルを開く", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {2, "btnSetting", "Setting", "泳動範囲、マーカーの設定", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {3, "btnAnalyze", "Analyze", "分子量測定", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {4, "btnReset", "Reset", "元に戻す", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {6, "btnPrint", "Print", "データをプリンターに出力", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {7, "btnOutput", "Output", "Excel or CSVファイルに出力", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {9, "btnFileOpen", "Data open", "データファイルを開く", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {10, "btnSave", "Save", "現在の状態をファイルに保存", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {12, "btnHelp", "Help", "ﾍﾙﾌﾟ", QKeySequence(Qt::Key_F1)},
        {14, "btnCurve", "Curve", "検量線", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {16, "btnUndo", "Undo", "取り消し", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {17, "btnRedo", "Redo", "やり直し", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {19, "btnSnap", "Snap", "バンドの中心に合わせる", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {20, "btnProfile", "Profile", "レーンプロファイル", QKeySequence(Qt::CTRL | Qt::Key_J)},
        {21, "btnDetect", "Detect", "バンド検出", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {22, "btnView", "View", "表示の調整", QKeySequence()},
        {23, "btnLanes", "Lanes", "レーンの編集", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
        {24, "btnQuantity", "Quantity", "バンド定量", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
    };
    // The twelve, then a separator and Curve, then a separator, Undo and Redo, then a
    // separator, Snap, Profile, Detect, View, Lanes and Quantity.
    ASSERT_EQ(form.toolbar()->actions().size(), 24);
    for (int separator : {5, 8, 11, 13, 15, 18})
        EXPECT_TRUE(form.button(separator)->isSeparator()) << separator;
    for (const Button& b : buttons) {
        const QAction* action = form.button(b.index);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->data().toString(), QString::fromLatin1(b.key));
        EXPECT_EQ(action->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(action->toolTip(), b.toolTip);
        EXPECT_EQ(action->shortcut(), b.shortcut) << b.key;
        EXPECT_FALSE(action->icon().isNull()) << b.key;
    }

    EXPECT_EQ(toolbarRow(form), "100000101");
    EXPECT_FALSE(form.buttonEnabled(btnCurveIndex));
    EXPECT_FALSE(form.buttonEnabled(btnUndoIndex));
    EXPECT_FALSE(form.buttonEnabled(btnRedoIndex));
    for (const int index : {btnSnapIndex, btnProfileIndex, btnDetectIndex, btnViewIndex, btnLanesIndex})
        EXPECT_FALSE(form.buttonEnabled(index)) << index;
    // Snapping is off at the first start.
    EXPECT_TRUE(form.button(btnSnapIndex)->isCheckable());
    EXPECT_FALSE(form.button(btnSnapIndex)->isChecked());
    EXPECT_EQ(form.button(btnRedoIndex)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    // Undo and Redo show their icons alone; Reset has an icon of its own.
    for (const int index : {btnUndoIndex, btnRedoIndex, btnSnapIndex, btnProfileIndex, btnDetectIndex, btnViewIndex}) {
        const auto* tool = qobject_cast<QToolButton*>(form.toolbar()->widgetForAction(form.button(index)));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    EXPECT_NE(form.button(btnResetIndex)->icon().pixmap(16).toImage(),
              form.button(btnUndoIndex)->icon().pixmap(16).toImage());
    const MeasurementState& st = form.state();
    EXPECT_EQ(st.flag, 0);
    EXPECT_EQ(st.flag2, 0);
    EXPECT_FALSE(st.markmode);
    EXPECT_TRUE(st.fpath.isEmpty());
    EXPECT_EQ(st.List1.ListCount() + st.List5.ListCount() + st.List8.ListCount(), 0);
    EXPECT_TRUE(form.Text1->isReadOnly());
    EXPECT_EQ(form.commentText(), kCommentLocked);

    const QString app = QDir(f.appDir()).absolutePath();
    EXPECT_EQ(st.apppath, app + "/");
    EXPECT_EQ(st.datapath, app + "/MOBIRUN_DATA/");
    EXPECT_EQ(st.markerpath, app + "/MOBIRUN_DATA/markerfile");
    EXPECT_EQ(readBytes(st.markerpath), QByteArray("\"\"\r\n"));
}

TEST(Form1Start, LayoutAtTheDesignSize)
{
    Form1Fixture f;
    Form1& form = *f.form;
    EXPECT_EQ(form.state().fwide, 9510);
    EXPECT_EQ(form.state().fheigh, 7995);
    // Lists 1335 twips wide at 6340 and 7925, the canvas 6040 x 5330, in pixels.
    EXPECT_EQ(form.List5View->geometry().x(), 423);
    EXPECT_EQ(form.List1View->geometry().x(), 528);
    EXPECT_EQ(form.List5View->width(), 89);
    EXPECT_EQ(form.List1View->height(), 355);
    EXPECT_EQ(form.Picture1->size(), QSize(403, 355));
    EXPECT_EQ(form.Picture1->ScaleWidth(), 403 - 4);
    EXPECT_EQ(form.Text1->width(), 611);
}

TEST(Form1Start, ExistingDataFolderAndMarkerFileAreKept)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("mobirun_data");
    ScriptedInteraction ui;
    {
        Form1 form(ui, dir.path());
        EXPECT_TRUE(QFileInfo(dir.path() + "/MOBIRUN_DATA").isDir());
        writeBytes(form.state().markerpath, "\"97.4\"\r\n");
    }
    Form1 again(ui, dir.path());
    EXPECT_EQ(readBytes(again.state().markerpath), QByteArray("\"97.4\"\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"MOBIRUN_DATA", "mobirun_data"}));
    EXPECT_TRUE(QDir(dir.path() + "/mobirun_data").isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(Form1Start, AFolderThatCannotHoldTheDataFolderLeadsToTheUsersDataLocation)
{
    // As an installed program's folder is for its users; the place is chosen silently.
    QTemporaryDir dir;
    writeBytes(dir.path() + "/usr", "a file, so that no folder can be made under it");
    const QString user = dir.path() + "/home/.local/share/MOBI-RUN";
    ScriptedInteraction ui;
    Form1 form(ui, dir.path() + "/usr/bin", user);
    EXPECT_EQ(form.state().apppath, dir.path() + "/usr/bin/");
    EXPECT_EQ(form.state().datapath, user + "/MOBIRUN_DATA/");
    EXPECT_EQ(form.state().markerpath, user + "/MOBIRUN_DATA/markerfile");
    EXPECT_EQ(readBytes(form.state().markerpath), QByteArray("\"\"\r\n"));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(toolbarRow(form), "100000101");

    // The dialogs of Save and Data open start in it.
    form.Toolbar1_ButtonClick("btnFileOpen");
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].dialog.initDir, user + "/MOBIRUN_DATA/");
}

TEST(Form1Start, DataFolderThatCannotBeCreatedAnywhereIsReported)
{
    QTemporaryDir dir;
    writeBytes(dir.path() + "/MOBIRUN_DATA", "not a folder");
    writeBytes(dir.path() + "/home", "not a folder either");
    ScriptedInteraction ui;
    Form1 form(ui, dir.path(), dir.path() + "/home/data");
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().at(0),
              QStringLiteral("データフォルダーを作成できませんでした。\n%1/home/data/MOBIRUN_DATA/\nNot a directory\n"
                             "測定はできますが、マーカーの記憶とデータの保存先の既定はありません。")
                  .arg(QDir(dir.path()).absolutePath()));
    EXPECT_EQ(ui.calls.at(0).style, 0);
    // The program goes on in its start state.
    EXPECT_EQ(toolbarRow(form), "100000101");
}

TEST(Form1Reset, WithoutAPictureOnlyClears)
{
    Form1Fixture f;
    Form1& form = *f.form;
    addMarker(form.state(), "97.4", "10", "20");
    form.Toolbar1_ButtonClick("btnReset");
    EXPECT_EQ(form.state().List5.ListCount(), 0);
    EXPECT_EQ(form.state().List6.ListCount(), 0);
    EXPECT_EQ(form.commentText(), QString());
    EXPECT_FALSE(form.Text1->isReadOnly());
    EXPECT_EQ(form.state().flag, 0);
    EXPECT_EQ(toolbarRow(form), "100000101");
}

TEST(Form1Reset, KeepsThePictureAndEmptiesTheMeasurement)
{
    Form1Fixture f;
    Form1& form = *f.form;
    openPicture(form, f.appDir());
    MeasurementState& st = form.state();
    st.flag = kSamplePicking;
    st.flag2 = 1;
    addMarker(st, "97.4", "10", "20");
    st.List8.AddItem("1");
    form.setCommentText("note");
    form.Picture1->image().box(0, 0, 50, 50, toolkit::kBlack);
    for (int index : {1, 2, 3, 4, 6, 7, 9, 10, 12})
        form.setButtonEnabled(index, index != 2);

    form.Toolbar1_ButtonClick("btnReset");
    EXPECT_EQ(st.flag, kPicturePainted);
    EXPECT_EQ(st.flag2, 0);
    EXPECT_EQ(st.List5.ListCount() + st.List8.ListCount(), 0);
    EXPECT_EQ(form.commentText(), QString());
    EXPECT_EQ(toolbarRow(form), "110110101");
    EXPECT_EQ(form.Picture1->image().pixel(0, 0), qRgb(255, 0, 0));  // the picture again, no black box
    EXPECT_EQ(form.Picture1->image().pixel(form.Picture1->ScaleWidth() - 1, form.Picture1->ScaleHeight() - 1),
              qRgb(255, 255, 0));
    EXPECT_TRUE(f.ui->messages().isEmpty());
}

TEST(Form1Reset, PictureGoneIsReportedAndTheStartStateReturns)
{
    Form1Fixture f;
    Form1& form = *f.form;
    const QString path = openPicture(form, f.appDir());
    QFile::remove(path);
    form.Toolbar1_ButtonClick("btnReset");
    ASSERT_EQ(f.ui->messages().size(), 1);
    EXPECT_TRUE(f.ui->messages().at(0).startsWith(QStringLiteral("画像ファイルを開くことができませんでした。\n") + path));
    EXPECT_EQ(form.state().flag, 0);
    EXPECT_EQ(toolbarRow(form), "100000101");
    EXPECT_TRUE(form.Text1->isReadOnly());
    EXPECT_EQ(form.commentText(), kCommentLocked);
}

TEST(Form1Analyze, WritesTheMarkerFileAndMovesToSamplePicking)
{
    Form1Fixture f;
    Form1& form = *f.form;
    openPicture(form, f.appDir());
    MeasurementState& st = form.state();
    st.flag = kMarkerEntry;
    addMarker(st, "97.4", "10", "20");
    addMarker(st, "66.2", "10", "30");
    addMarker(st, "45", "10", "40");
    form.setButtonEnabled(btnAnalyzeIndex, true);
    st.mfopen = true;

    form.Toolbar1_ButtonClick("btnAnalyze");
    EXPECT_EQ(readBytes(st.markerpath), QByteArray("\"97.4\"\r\n\"66.2\"\r\n\"45\"\r\n"));
    EXPECT_EQ(f.ui->messages(), QStringList{QStringLiteral("目的のバンドをクリックしてください。")});
    EXPECT_EQ(st.flag, kSamplePicking);
    EXPECT_FALSE(st.mfopen);
    EXPECT_FALSE(form.buttonEnabled(btnSettingIndex));
    EXPECT_TRUE(form.buttonEnabled(btnAnalyzeIndex));
    // The next measurement is offered the three masses in order, then nothing.
    EXPECT_EQ(form.markerFile().nextDefault(st), QStringLiteral("97.4"));
    EXPECT_EQ(form.markerFile().nextDefault(st), QStringLiteral("66.2"));
    EXPECT_EQ(form.markerFile().nextDefault(st), QStringLiteral("45"));
    EXPECT_EQ(form.markerFile().nextDefault(st), QString());
}

TEST(Form1Analyze, OneMarkerIsTooFew)
{
    Form1Fixture f;
    Form1& form = *f.form;
    MeasurementState& st = form.state();
    st.flag = kSamplePicking;
    addMarker(st, "1.50", "10", "20");
    form.Toolbar1_ButtonClick("btnAnalyze");
    EXPECT_EQ(readBytes(st.markerpath), QByteArray("\"1.50\"\r\n"));
    EXPECT_EQ(f.ui->messages(),
              QStringList{QStringLiteral("マーカー不足です。少なくとも２点の分子量マーカーを設定してください。")});
    EXPECT_EQ(st.flag, kMarkerEntry);

    f.ui->clearCalls();
    st.List5.Clear();
    form.Toolbar1_ButtonClick("btnAnalyze");
    EXPECT_EQ(readBytes(st.markerpath), QByteArray());
}

TEST(Form1Help, StartsTheEditorOnceWithAnArgumentList)
{
    Form1Fixture f;
    Form1& form = *f.form;
    // A stand-in editor on the PATH.
    QTemporaryDir bin;
    const QString editor = bin.path() + "/gedit";
    writeBytes(editor, "#!/bin/sh\n");
    QFile::setPermissions(editor, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    writeBytes(form.state().apppath + "help.txt", "help");

    form.Toolbar1_ButtonClick("btnHelp");
    f.ui->activateAnswers.push_back(true);
    form.Toolbar1_ButtonClick("btnHelp");
    qputenv("PATH", oldPath);

    ASSERT_EQ(f.ui->calls.size(), 3u);
    EXPECT_EQ(f.ui->calls[0].kind, RecordedCall::ActivateWindow);
    EXPECT_EQ(f.ui->calls[0].text, QStringLiteral("Help.txt"));
    EXPECT_EQ(f.ui->calls[1].kind, RecordedCall::StartProgram);
    EXPECT_EQ(f.ui->calls[1].text, editor);
    EXPECT_EQ(f.ui->calls[1].arguments, QStringList{form.state().apppath + "help.txt"});
    EXPECT_EQ(f.ui->calls[1].title, QStringLiteral("Help.txt"));
    EXPECT_EQ(f.ui->calls[2].kind, RecordedCall::ActivateWindow);  // and no second editor
}

TEST(Form1Help, WithoutAnEditorTheProgramShowsTheHelpItself)
{
    Form1Fixture f;
    Form1& form = *f.form;
    const QString helpPath = form.state().apppath + "help.txt";
    form.Toolbar1_ButtonClick("btnHelp");
    EXPECT_EQ(f.ui->messages(), QStringList{QStringLiteral("ヘルプファイルが見つかりません。\n") + helpPath});

    const QString help = QStringLiteral("MOBI-RUN ヘルプ\nReset (Ctrl+R)\n分子量マーカー\n");
    writeBytes(helpPath, help.toUtf8());
    QTemporaryDir bin;
    const QString editor = bin.path() + "/mousepad";
    writeBytes(editor, "#!/bin/sh\n");
    QFile::setPermissions(editor, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    struct Case {
        const char* what;
        QByteArray path;
        bool starts;
    };
    for (const Case& c : {Case{"an editor that does not start", bin.path().toLocal8Bit(), false},
                          Case{"no editor at all", "/nonexistent", true}}) {
        SCOPED_TRACE(c.what);
        qputenv("PATH", c.path);
        f.ui->clearCalls();
        f.ui->startSucceeds = c.starts;
        form.Toolbar1_ButtonClick("btnHelp");
        EXPECT_TRUE(f.ui->messages().isEmpty());
        QPointer<HelpWindow> window = form.helpWindow();
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), "Help.txt - MOBI-RUN");
        EXPECT_EQ(window->text->toPlainText(), help);
        EXPECT_TRUE(window->text->isReadOnly());
        EXPECT_TRUE(window->findNext(QStringLiteral("マーカー")));
        EXPECT_EQ(window->text->textCursor().selectedText(), QStringLiteral("マーカー"));
        EXPECT_FALSE(window->findNext(QStringLiteral("Print")));

        // A second Help shows the same window and starts nothing.
        f.ui->clearCalls();
        form.Toolbar1_ButtonClick("btnHelp");
        EXPECT_TRUE(f.ui->calls.empty());
        EXPECT_EQ(form.helpWindow(), window.data());
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
    qputenv("PATH", oldPath);
}

TEST(Form1Toolbar, UnknownKeysDoNothingAndShortcutsFollowTheButtons)
{
    Form1Fixture f;
    Form1& form = *f.form;
    form.Toolbar1_ButtonClick("btnreset");
    form.Toolbar1_ButtonClick("btnSeparator");
    EXPECT_EQ(form.commentText(), kCommentLocked);

    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);  // Reset is disabled
    EXPECT_EQ(form.commentText(), kCommentLocked);
    form.setButtonEnabled(btnResetIndex, true);
    QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(form.commentText(), QString());
    EXPECT_FALSE(form.Text1->isReadOnly());
}

TEST(Form1Resize, MinimumSizeAndMaximizedCanvas)
{
    Form1Fixture f;
    Form1& form = *f.form;
    form.setOuterSizeTwips(6000, 9000);
    EXPECT_GE(form.state().fwide, layout::kMinimumWidth);
    form.setOuterSizeTwips(9000, 5000);
    EXPECT_GE(form.state().fheigh, layout::kMinimumHeight);
    EXPECT_EQ(form.state().fwide, 9000);

    form.setOuterSizeTwips(layout::kDesignWidth, layout::kDesignHeight);
    openPicture(form, f.appDir());
    const QSize painted = form.Picture1->size();
    form.showMaximized();
    QTest::qWait(50);
    ASSERT_TRUE(form.isMaximized());
    EXPECT_EQ(form.Picture1->size(), painted);
    EXPECT_EQ(form.List1View->x(), layout::pixels(layout::compute(form.state().fwide, form.state().fheigh).list1Left));
}

TEST(Form1Resize, MaximizedAfterAPictureOpenAndResetKeepTheCommentBoxBelowTheCanvas)
{
    Form1Fixture f;
    Form1& form = *f.form;
    const QString path = openPicture(form, f.appDir());
    form.showMaximized();
    QTest::qWait(50);
    ASSERT_TRUE(form.isMaximized());
    // The comment box's top is the canvas height + 1550 twips, below the toolbar.
    const auto commentBelowCanvas = [&form] {
        return form.Text1->y() ==
               layout::pixels(form.Picture1->height() * layout::kTwipsPerPixel + 1550 - layout::kToolbarHeight);
    };
    ASSERT_TRUE(commentBelowCanvas());
    ASSERT_EQ(form.openGelPicture(path), Form1::PictureOpening::Opened);
    EXPECT_TRUE(commentBelowCanvas()) << "Open";
    EXPECT_GE(form.Text1->y(), form.Picture1->geometry().bottom());
    form.Toolbar1_ButtonClick("btnReset");
    EXPECT_TRUE(commentBelowCanvas()) << "Reset";
    EXPECT_GE(form.Text1->y(), form.Picture1->geometry().bottom());
}

TEST(Form1Resize, ShrinkingAndGrowingKeepThePaintedCanvas)
{
    Form1Fixture f;
    Form1& form = *f.form;
    openPicture(form, f.appDir());
    toolkit::CanvasView& canvas = *form.Picture1;
    canvas.image().line(0, 0, 300, 200, toolkit::kRed);
    const auto shown = [&canvas] {
        return canvas.grab().toImage().copy(canvas.contentsRect()).convertToFormat(QImage::Format_RGB32);
    };
    const QImage painted = canvas.image().pixels();
    const QImage shownBefore = shown();
    const QSize canvasSize = canvas.size();
    ASSERT_TRUE(shownBefore == painted.copy(0, 0, canvas.ScaleWidth(), canvas.ScaleHeight()));

    form.setOuterSizeTwips(layout::kMinimumWidth, layout::kMinimumHeight);
    EXPECT_LT(canvas.ScaleWidth(), shownBefore.width());
    form.setOuterSizeTwips(layout::kDesignWidth, layout::kDesignHeight);
    EXPECT_EQ(canvas.size(), canvasSize);
    EXPECT_TRUE(canvas.image().pixels() == painted);
    EXPECT_TRUE(shown() == shownBefore);
}

TEST(Form1Resize, LargestWindowKeepsItsSizesInSixteenBitsAndEveryControlWhole)
{
    Form1Fixture f;
    Form1& form = *f.form;
    form.resize(3840, 2160);
    const MeasurementState& st = form.state();
    // The outer size, frame included and the menu bar left out, is what the 16-bit fields hold.
    EXPECT_EQ(st.fwide, 2184 * layout::kTwipsPerPixel);
    EXPECT_EQ(st.fheigh, (form.frameGeometry().height() - form.menuBarHeight()) * layout::kTwipsPerPixel);
    // A window a few pixels past the largest size for a moment (a frame that changes after
    // the size does) is held at the largest, not wrapped to nothing.
    form.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form.resize(2190, 2190 + form.menuBarHeight());
    EXPECT_EQ(st.fwide, 32767);
    EXPECT_EQ(st.fheigh, 32767);
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             form.Picture1, form.List5View, form.List1View, form.Text1}) {
        const QRect inWindow(control->mapTo(&form, QPoint(0, 0)), control->size());
        EXPECT_GT(control->width(), 0);
        EXPECT_GT(control->height(), 0);
        EXPECT_TRUE(form.rect().contains(inWindow)) << control->metaObject()->className();
    }
}

TEST(Form1Resize, CanvasImageIsThePaintedCanvasWhateverTheWindowShows)
{
    Form1Fixture f;
    Form1& form = *f.form;
    openPicture(form, f.appDir());
    form.Picture1->image().Cls();
    ASSERT_TRUE(form.PaintGelPicture(form.state().fpath));
    const QImage painted = form.Picture1->image().pixels();
    EXPECT_EQ(painted.size(), QSize(form.Picture1->ScaleWidth(), form.Picture1->ScaleHeight()));
    EXPECT_TRUE(form.canvasImage() == painted);
    form.setOuterSizeTwips(layout::kMinimumWidth, layout::kMinimumHeight);
    EXPECT_TRUE(form.canvasImage() == painted);
}

TEST(Form1Comment, TabMovesTheFocusOnInsteadOfTypingATab)
{
    Form1Fixture f;
    Form1& form = *f.form;
    openPicture(form, f.appDir());
    form.setCommentText("lane 3");
    QTest::keyClick(form.Text1, Qt::Key_Tab);
    EXPECT_EQ(form.commentText(), "lane 3");
    EXPECT_TRUE(form.Text1->tabChangesFocus());
}
