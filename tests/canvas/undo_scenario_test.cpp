// Undo and redo of the measurement's edits: each edit undone gives back the record, the
// canvas and the toolbar exactly, redone gives them again; a long random day of edits
// unwinds and rewinds the same way; Esc leaves a range entry; a marker's mass is typed anew.
#include "measurementfixture.h"

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <set>

using namespace scenario;

namespace {

const QString kRedrawFailed = QStringLiteral("画像ファイルを読み込めないため、画面を描き直せませんでした。");
const QString kNothingUndone = QStringLiteral(
    "元に戻していません。画像ファイルを元の場所に戻してから、もう一度操作してください。");

struct Shown {
    MeasurementRecord record;
    QImage canvas;
    QString row;
    bool operator==(const Shown& other) const
    {
        return record == other.record && canvas == other.canvas && row == other.row;
    }
};

std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    out << "mode " << int(shown.record.flag) << ", row " << shown.row.toStdString() << ", markers "
        << shown.record.list(5).join(' ').toStdString() << ", samples "
        << shown.record.list(1).join(' ').toStdString();
    return out;
}

struct Undo : MeasurementFixture {
    QUndoStack& history() { return form().document().history(); }
    Shown shown() { return {form().document().record(), canvas().image().pixels(), row(form())}; }
    void undo() { form().Toolbar1_ButtonClick("btnUndo"); }
    void redo() { form().Toolbar1_ButtonClick("btnRedo"); }

    // Setting, lines at y 20 and 220, markers 100, 25, 50 at Rf 0.2, 0.6, 0.4, Analyze,
    // and two samples: a measurement in sample picking.
    void sampling()
    {
        form().Toolbar1_ButtonClick("btnSetting");
        line(10, 20, 310, 20);
        line(10, 220, 310, 220);
        marker(40, 60, "100");
        marker(60, 140, "25");
        marker(80, 100, "50");
        form().Toolbar1_ButtonClick("btnAnalyze");
        click(200, 100);
        click(250, 40);
        ui().clearCalls();
    }

    // Re-sets the range from the settings window with lines at y 30 and 230.
    void resetRange()
    {
        rightClick(390, 340);
        form().settingsWindow()->Command1_Click();
        deleteDeferred();
        line(10, 30, 310, 30);
        line(10, 230, 310, 230);
    }
};

struct Edit {
    const char* name;
    std::function<void(Undo&)> prepare;
    std::function<void(Undo&)> edit;
    QString text;
};

struct EachEdit : Undo, ::testing::WithParamInterface<Edit> {};

const Edit kEdits[] = {
    {"RangeSet", [](Undo&) {},
     [](Undo& t) {
         t.form().Toolbar1_ButtonClick("btnSetting");
         t.line(10, 20, 310, 20);
         t.line(10, 220, 310, 220);
     },
     "泳動範囲の設定"},
    {"RangeReset", [](Undo& t) { t.sampling(); }, [](Undo& t) { t.resetRange(); }, "泳動範囲の再設定"},
    {"MarkerAdded", [](Undo& t) { t.sampling(); t.rightClick(390, 340); t.form().settingsWindow()->Command2_Click(); t.deleteDeferred(); },
     [](Undo& t) { t.marker(120, 120, "45"); }, "マーカー 45 の追加"},
    {"SampleAdded", [](Undo& t) { t.sampling(); }, [](Undo& t) { t.click(300, 200); }, "サンプルの追加"},
    {"MarkerDeleted", [](Undo& t) { t.sampling(); },
     [](Undo& t) {
         t.select(t.form().List5View, 2);
         t.ui().msgBoxAnswers.push_back(toolkit::vbOK);
         t.form().List5_MouseDown(2);
     },
     "マーカー 50 の削除"},
    {"SampleDeleted", [](Undo& t) { t.sampling(); },
     [](Undo& t) {
         t.select(t.form().List1View, 0);
         t.ui().msgBoxAnswers.push_back(toolkit::vbOK);
         t.form().List1_MouseDown(2);
     },
     "サンプル 50 の削除"},
    {"MarkerMassEdited", [](Undo& t) { t.sampling(); },
     [](Undo& t) {
         t.ui().inputAnswers.push_back(QString("54"));
         t.form().editMarkerMass(2);
     },
     "マーカー 50 → 54"},
    {"CommentChanged", [](Undo& t) { t.sampling(); },
     [](Undo& t) {
         t.form().Text1->setPlainText("lane 3: lysate");
         t.form().commitComment();
     },
     "コメントの変更"},
    {"Reset", [](Undo& t) { t.sampling(); }, [](Undo& t) { t.form().Toolbar1_ButtonClick("btnReset"); },
     "リセット"},
};

}  // namespace

TEST_P(EachEdit, UndoGivesBackTheStateBeforeAndRedoTheStateAfter)
{
    const Edit& edit = GetParam();
    edit.prepare(*this);
    const int steps = history().count();
    const Shown before = shown();
    edit.edit(*this);
    const Shown after = shown();
    ASSERT_FALSE(after == before);
    ASSERT_EQ(history().count(), steps + 1);
    EXPECT_EQ(history().undoText(), edit.text);
    EXPECT_TRUE(form().buttonEnabled(btnUndoIndex));
    EXPECT_EQ(form().button(btnUndoIndex)->toolTip(), "取り消し: " + edit.text);

    ui().clearCalls();
    undo();
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(ui().calls.empty());
    EXPECT_EQ(form().button(btnRedoIndex)->toolTip(), "やり直し: " + edit.text);
    EXPECT_TRUE(form().buttonEnabled(btnRedoIndex));
    redo();
    EXPECT_EQ(shown(), after);
    undo();
    EXPECT_EQ(shown(), before);
    // The lists shown follow the record.
    EXPECT_EQ(form().List5View->model()->rowCount(), before.record.list(5).size());
    EXPECT_EQ(form().List1View->model()->rowCount(), before.record.list(1).size());
}

INSTANTIATE_TEST_SUITE_P(Undo, EachEdit, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) { return info.param.name; });

TEST_F(Undo, ARandomDayOfTwoHundredEditsUnwindsAndRewindsExactly)
{
    QRandomGenerator random(20261216);
    std::vector<Shown> before, after;
    const auto pick = [&](int n) { return static_cast<int>(random.bounded(n)); };

    while (history().count() < 200) {
        const int steps = history().count();
        const Shown now = shown();
        const std::uint8_t mode = st().flag;
        const int markers = st().List5.ListCount();
        const int samples = st().List1.ListCount();
        const int choice = pick(10);
        ui().inputAnswers.clear();
        ui().msgBoxAnswers.clear();
        if (mode == kPicturePainted) {
            form().Toolbar1_ButtonClick("btnSetting");
            line(10, static_cast<float>(15 + pick(10)), 310, static_cast<float>(15 + pick(10)));
            line(10, static_cast<float>(220 + pick(10)), 310, static_cast<float>(220 + pick(10)));
        } else if (mode == kMarkerEntry && (markers < 2 || choice < 5)) {
            marker(static_cast<float>(30 + pick(250)), static_cast<float>(40 + pick(170)),
                   QString::number(10 + pick(190)));
        } else if (mode == kMarkerEntry && choice < 7) {
            form().Toolbar1_ButtonClick("btnAnalyze");  // no edit: a mode change
        } else if (choice < 3 && mode == kSamplePicking) {
            click(static_cast<float>(20 + pick(300)), static_cast<float>(10 + pick(280)));
        } else if (choice == 3 && samples > 0) {
            select(form().List1View, pick(samples));
            ui().msgBoxAnswers.push_back(toolkit::vbOK);
            form().List1_MouseDown(2);
        } else if (choice == 4 && markers > 2) {
            select(form().List5View, pick(markers));
            ui().msgBoxAnswers.push_back(toolkit::vbOK);
            form().List5_MouseDown(2);
        } else if (choice == 5 && markers > 0) {
            ui().inputAnswers.push_back(QString::number(10 + pick(190)));
            form().editMarkerMass(pick(markers));
        } else if (choice == 6) {
            form().Text1->setPlainText(QStringLiteral("コメント %1").arg(pick(1000)));
            form().commitComment();
        } else if (choice == 7 && pick(4) == 0) {
            form().Toolbar1_ButtonClick("btnReset");
        } else if (choice == 8 && markers >= 2 && mode == kSamplePicking) {
            resetRange();
        } else if (mode == kSamplePicking && pick(3) == 0) {
            rightClick(390, 340);  // back to adding markers: a mode change
            form().settingsWindow()->Command2_Click();
            deleteDeferred();
        }
        if (history().count() == steps + 1) {
            before.push_back(now);
            after.push_back(shown());
        } else {
            ASSERT_EQ(history().count(), steps);
        }
    }
    ASSERT_EQ(before.size(), 200u);
    // What the history holds of two hundred edits, each shared list and text counted once.
    std::set<const void*> counted;
    std::size_t bytes = 0;
    const auto countList = [&](const QStringList& list) {
        if (!counted.insert(list.constData()).second)
            return;
        bytes += sizeof(QStringList) + static_cast<std::size_t>(list.size()) * sizeof(QString);
        for (const QString& text : list)
            if (counted.insert(text.constData()).second)
                bytes += 32 + static_cast<std::size_t>(text.size()) * sizeof(QChar);
    };
    for (int step = 0; step < history().count(); ++step) {
        const auto* command = dynamic_cast<const RecordCommand*>(history().command(step));
        ASSERT_NE(command, nullptr);
        bytes += sizeof(RecordCommand);
        for (const MeasurementRecord* record : {&command->before(), &command->after()}) {
            for (const QStringList& list : record->lists)
                countList(list);
            bytes += static_cast<std::size_t>(record->comment.size() + record->fpath.size()) * sizeof(QChar);
        }
    }
    EXPECT_LT(bytes, 50u * 1024 * 1024);
    RecordProperty("HistoryBytes", static_cast<int>(bytes));

    for (int step = 199; step >= 0; --step) {
        undo();
        ASSERT_EQ(shown(), before[step]) << "undoing edit " << step << ": " << history().text(step).toStdString();
    }
    EXPECT_FALSE(form().buttonEnabled(btnUndoIndex));
    for (int step = 0; step < 200; ++step) {
        redo();
        ASSERT_EQ(shown(), after[step]) << "redoing edit " << step << ": " << history().text(step).toStdString();
    }
    EXPECT_FALSE(form().buttonEnabled(btnRedoIndex));
}

TEST_F(Undo, AMarkerUndoneOffersItsMassAgain)
{
    writeMarkerFile("\"100\"\r\n\"25\"\r\n");
    form().Toolbar1_ButtonClick("btnSetting");
    line(10, 20, 310, 20);
    line(10, 220, 310, 220);
    marker(40, 60);
    undo();
    ui().clearCalls();
    marker(40, 60);
    ASSERT_EQ(ui().calls.size(), 1u);
    EXPECT_EQ(ui().calls[0].defaultText, "100");
    EXPECT_EQ(st().List5.items(), QStringList{"100"});
}

TEST_F(Undo, WithThePictureGoneUndoTellsTheUserAndChangesNothing)
{
    sampling();
    const Shown now = shown();
    ASSERT_TRUE(QFile::remove(st().fpath));
    undo();
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().messages()[0].startsWith(kRedrawFailed + "\n"));
    EXPECT_TRUE(ui().messages()[0].endsWith("\n" + kNothingUndone));
    EXPECT_EQ(shown(), now);
    EXPECT_EQ(history().index(), history().count());
}

TEST_F(Undo, UndoAndRedoAreOffNeitherWhileALineIsEnteredNorWhileTheSettingsWindowIsOpen)
{
    sampling();
    EXPECT_TRUE(form().buttonEnabled(btnUndoIndex));
    rightClick(390, 340);
    EXPECT_FALSE(form().buttonEnabled(btnUndoIndex));
    form().settingsWindow()->Command1_Click();
    deleteDeferred();
    EXPECT_FALSE(form().buttonEnabled(btnUndoIndex));
    const Shown during = shown();
    undo();  // the key is ignored too
    EXPECT_EQ(shown(), during);
    line(10, 30, 310, 30);
    line(10, 230, 310, 230);
    EXPECT_TRUE(form().buttonEnabled(btnUndoIndex));
    EXPECT_FALSE(form().buttonEnabled(btnRedoIndex));
}

TEST_F(Undo, EscGivesUpTheRangeEntryAndLeavesNoEdit)
{
    // From Setting: back to the picture alone, with the toolbar of an opened picture.
    const Shown opened = shown();
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    form().Toolbar1_ButtonClick("btnSetting");
    line(10, 20, 310, 20);
    click(10, 220);
    move(200, 230);  // the rubber band is drawn
    QTest::keyClick(&form(), Qt::Key_Escape);
    EXPECT_EQ(shown(), opened);
    EXPECT_EQ(history().count(), 0);
    EXPECT_FALSE(st().markmode);

    // From the settings window's re-set: the measurement as it was, lines and all.
    sampling();
    const Shown measured = shown();
    const int steps = history().count();
    rightClick(390, 340);
    form().settingsWindow()->Command1_Click();
    deleteDeferred();
    line(10, 40, 310, 40);
    QTest::keyClick(&form(), Qt::Key_Escape);
    EXPECT_EQ(shown(), measured);
    EXPECT_EQ(history().count(), steps);
    EXPECT_EQ(st().flag, kSamplePicking);
}

TEST_F(Undo, CtrlZInTheCommentBoxUndoesTypingAndElsewhereWholeEdits)
{
    sampling();
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    const int steps = history().count();
    form().Text1->setFocus();
    QTest::keyClicks(form().Text1, "gel 1");
    QTest::keyClick(form().Text1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form().commentText(), "");  // the box's own undo
    EXPECT_EQ(history().count(), steps);
    QTest::keyClicks(form().Text1, "gel 2");

    // Leaving the box makes the typing one edit; Ctrl+Z elsewhere undoes it whole.
    form().List5View->setFocus();
    EXPECT_EQ(history().count(), steps + 1);
    EXPECT_EQ(history().undoText(), "コメントの変更");
    QTest::keyClick(form().List5View, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form().commentText(), "");
    QTest::keyClick(form().List5View, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form().commentText(), "gel 2");
    QTest::keyClick(form().List5View, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(form().List5View, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form().commentText(), "gel 2");

    // The last sample, undone by key.
    QTest::keyClick(form().List5View, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(form().List5View, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(st().List2.items(), QStringList{"200"});
}

TEST_F(Undo, SaveAndDataOpenMarkTheMeasurementUnchanged)
{
    sampling();
    EXPECT_TRUE(form().hasUnsavedWork());
    const QString path = f.appDir() + "/gel.mrd";
    ui().fileAnswers.push_back(path);
    form().Toolbar1_ButtonClick("btnSave");
    EXPECT_FALSE(form().hasUnsavedWork());
    click(300, 200);
    EXPECT_TRUE(form().hasUnsavedWork());
    undo();
    EXPECT_FALSE(form().hasUnsavedWork());  // back where it was saved

    ui().fileAnswers.push_back(path);
    form().Toolbar1_ButtonClick("btnFileOpen");
    EXPECT_FALSE(form().hasUnsavedWork());
    EXPECT_EQ(history().count(), 0);
    EXPECT_FALSE(form().buttonEnabled(btnUndoIndex));
}

TEST_F(Undo, AMarkersMassIsTypedAnewByDoubleClickOrF2AndSamplePickingGoesOn)
{
    sampling();
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    const QStringList samplesBefore = st().List1.items();
    QListView* markers = form().List5View;
    const QRect entry = markers->visualRect(markers->model()->index(1, 0));

    ui().inputAnswers.push_back(QString("30"));
    // A double click as the mouse makes it: a click, then the second press.
    QTest::mouseClick(markers->viewport(), Qt::LeftButton, {}, entry.center());
    QTest::mouseDClick(markers->viewport(), Qt::LeftButton, {}, entry.center());
    ASSERT_EQ(ui().calls.size(), 1u);
    EXPECT_EQ(ui().calls[0].kind, RecordedCall::InputBox);
    EXPECT_EQ(ui().calls[0].text, kMassPrompt);
    EXPECT_EQ(ui().calls[0].title, kMassTitle);
    EXPECT_EQ(ui().calls[0].defaultText, "25");
    EXPECT_EQ(st().List5.items(), (QStringList{"100", "30", "50"}));
    EXPECT_EQ(st().flag, kSamplePicking);
    EXPECT_NE(st().List1.items(), samplesBefore);  // the fit and the samples follow
    EXPECT_EQ(history().undoText(), "マーカー 25 → 30");

    // F2 on the selected entry; Cancel, the same mass, or a refused one change nothing.
    const int steps = history().count();
    QTest::mouseClick(markers->viewport(), Qt::LeftButton, {}, entry.center());
    const MeasurementRecord record = form().document().record();
    for (const std::optional<QString>& answer : {std::optional<QString>(QString()),
                                                  std::optional<QString>(QString("30")),
                                                  std::optional<QString>(QString("-4"))}) {
        ui().clearCalls();
        ui().inputAnswers.push_back(answer);
        QTest::keyClick(markers, Qt::Key_F2);
        EXPECT_EQ(ui().calls.at(0).defaultText, "30");
        EXPECT_EQ(history().count(), steps);
        EXPECT_EQ(form().document().record(), record);
    }
    EXPECT_EQ(ui().messages(), QStringList{kMassNotChanged.arg("-4")});

    // In marker entry it stays marker entry; with no range it does nothing.
    form().Toolbar1_ButtonClick("btnReset");
    ui().clearCalls();
    form().editMarkerMass(0);
    EXPECT_TRUE(ui().calls.empty());
}

TEST_F(Undo, ACommentBeingTypedIsItsOwnEditBeforeUndoOrRedoAndNeverLost)
{
    sampling();
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    const int steps = history().count();
    QWidget* undoButton = form().toolbar()->widgetForAction(form().button(btnUndoIndex));
    QWidget* redoButton = form().toolbar()->widgetForAction(form().button(btnRedoIndex));
    ASSERT_TRUE(undoButton && redoButton);

    // Undo pressed on the toolbar while the box keeps the focus: the typing is committed as
    // an edit of its own, and that edit is the one undone.
    form().Text1->setFocus();
    QTest::keyClicks(form().Text1, "gel 1");
    QTest::mouseClick(undoButton, Qt::LeftButton);
    EXPECT_TRUE(form().Text1->hasFocus());
    ASSERT_EQ(history().count(), steps + 1);
    EXPECT_EQ(history().index(), steps);
    EXPECT_EQ(history().text(steps), "コメントの変更");
    EXPECT_EQ(form().commentText(), "");
    EXPECT_EQ(form().document().comment(), "");
    QTest::mouseClick(redoButton, Qt::LeftButton);
    EXPECT_EQ(history().index(), steps + 1);
    EXPECT_EQ(form().commentText(), "gel 1");
    EXPECT_EQ(form().document().comment(), "gel 1");

    // Typing goes on and Redo is pressed: the new typing is committed first; a redo it replaces
    // is gone, the text stays.
    QTest::mouseClick(undoButton, Qt::LeftButton);
    ASSERT_TRUE(history().canRedo());
    form().Text1->setFocus();
    QTest::keyClicks(form().Text1, "gel 2");
    form().redo();
    ASSERT_EQ(history().count(), steps + 1);
    EXPECT_EQ(history().index(), steps + 1);
    EXPECT_FALSE(history().canRedo());
    EXPECT_EQ(form().commentText(), "gel 2");
    EXPECT_EQ(form().document().comment(), "gel 2");

    // The keys in the box undo and redo the box's own typing; the toolbar's Undo then makes
    // what the box shows an edit before it undoes it.
    QTest::keyClicks(form().Text1, " lysate");
    QTest::keyClick(form().Text1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(form().commentText(), "gel 2 lysate");
    EXPECT_EQ(history().count(), steps + 1);
    QTest::keyClick(form().Text1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form().commentText(), "gel 2 lysate");
    EXPECT_EQ(history().count(), steps + 1);
    QTest::mouseClick(undoButton, Qt::LeftButton);
    ASSERT_EQ(history().count(), steps + 2);
    EXPECT_EQ(history().index(), steps + 1);
    EXPECT_EQ(form().commentText(), "gel 2");
    // Redone by key from the list: the comment as it was typed.
    form().List5View->setFocus();
    QTest::keyClick(form().List5View, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(history().index(), steps + 2);
    EXPECT_EQ(form().commentText(), "gel 2 lysate");
    EXPECT_EQ(form().document().comment(), "gel 2 lysate");
}
