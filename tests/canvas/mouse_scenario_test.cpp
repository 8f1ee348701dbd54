// The measurement driven by the mouse as a hand drives it: presses, moves and double
// clicks go through the window to the canvas, and clicks on the lists' viewports.
#include "measurementfixture.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace scenario;

namespace {

struct ByMouse : MeasurementFixture {
    QWindow* window() { return form().windowHandle(); }

    // Window position of a canvas pixel: the canvas draws inside its frame.
    QPoint at(float x, float y)
    {
        return canvas().mapTo(&form(), QPoint(static_cast<int>(x), static_cast<int>(y)) +
                                           canvas().contentsRect().topLeft());
    }
    void press(float x, float y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(window(), button, {}, at(x, y));
    }
    void doubleClick(float x, float y) { QTest::mouseDClick(window(), Qt::LeftButton, {}, at(x, y)); }
    void moveTo(float x, float y) { QTest::mouseMove(window(), at(x, y)); }

    void lineByMouse(float x1, float y1, float x2, float y2)
    {
        press(x1, y1);
        moveTo((x1 + x2) / 2, (y1 + y2) / 2 + 7);
        moveTo(x2, y2);
        press(x2, y2);
    }

    // Setting, lines at y 20 and 220, markers 100 at (40, 60) and 25 at (60, 140),
    // Analyze: sample picking, everything by mouse.
    void measureByMouse()
    {
        form().Toolbar1_ButtonClick("btnSetting");
        lineByMouse(10, 20, 310, 20);
        lineByMouse(10, 220, 310, 220);
        ui().inputAnswers = {QString("100"), QString("25")};
        press(40, 60);
        press(60, 140);
        form().Toolbar1_ButtonClick("btnAnalyze");
        ui().clearCalls();
    }

    QColor crossColour(int x, int y) { return pixel(x - 5, y); }

    void clickEntry(QListView* view, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        ASSERT_TRUE(cell.isValid()) << row;
        QTest::mouseClick(view->viewport(), button, {}, cell.center());
    }
};

}  // namespace

TEST_F(ByMouse, ClicksAreStoredAtThePixelUnderThePointer)
{
    measureByMouse();
    EXPECT_EQ(st().List8.items(), (QStringList{"10", "20", "310", "20", "0", "20"}));
    EXPECT_EQ(st().List9.items(), (QStringList{"10", "220", "310", "220", "0", "220"}));
    EXPECT_EQ(st().List7.items(), (QStringList{"40", "60"}));
    EXPECT_EQ(st().List6.items(), (QStringList{"60", "140"}));
    EXPECT_EQ(st().List11.items(), (QStringList{"40", "120"}));

    press(200, 100);
    EXPECT_EQ(st().List2.items(), QStringList{"200"});
    EXPECT_EQ(st().List3.items(), QStringList{"100"});
    EXPECT_EQ(st().List1.items(), QStringList{"50"});
    // The cross is centred on the clicked pixel.
    for (const QPoint p : {QPoint(195, 100), QPoint(205, 100), QPoint(200, 95), QPoint(200, 105)})
        EXPECT_EQ(pixel(p.x(), p.y()), toolkit::kGreen) << p.x() << ", " << p.y();
    EXPECT_EQ(pixel(194, 100), picturePixel(194, 100));
}

TEST_F(ByMouse, RubberBandFollowsThePointerAndLeavesOnlyTheLine)
{
    form().Toolbar1_ButtonClick("btnSetting");
    moveTo(50, 50);  // before the first point nothing follows the pointer
    EXPECT_TRUE(canvasAsExpected());

    press(10, 20);
    for (const QPoint p : {QPoint(100, 60), QPoint(200, 30), QPoint(250, 25)})
        moveTo(p.x(), p.y());
    expected().invertLine(10, 20, 250, 25);
    EXPECT_TRUE(canvasAsExpected());

    press(310, 20);
    resetExpected();
    expected().line(10, 20, 310, 20, toolkit::kRed);
    EXPECT_TRUE(canvasAsExpected());
    EXPECT_EQ(st().flag, kEndLine);
}

TEST_F(ByMouse, RightButtonOpensTheSettingsWindowOnlyWhileMeasuring)
{
    press(100, 100, Qt::RightButton);  // picture painted, no range yet
    EXPECT_EQ(form().settingsWindow(), nullptr);
    measureByMouse();
    press(100, 100, Qt::RightButton);
    ASSERT_NE(form().settingsWindow(), nullptr);
    EXPECT_FALSE(form().isEnabled());
    EXPECT_EQ(st().List2.ListCount(), 0);  // a right press adds no band
    form().settingsWindow()->Command3->click();
    deleteDeferred();
}

TEST_F(ByMouse, DoubleClickIsOneClick)
{
    // First line point, marker and sample, each by one double click.
    form().Toolbar1_ButtonClick("btnSetting");
    ui().clearCalls();
    doubleClick(10, 20);
    EXPECT_TRUE(st().markmode);
    EXPECT_EQ(st().flag, kStartLine);
    EXPECT_EQ(st().lx1, 10);
    EXPECT_TRUE(ui().messages().isEmpty());  // no "same x" refusal
    press(310, 20);
    lineByMouse(10, 220, 310, 220);

    ui().inputAnswers = {QString("100"), QString("25")};
    ui().clearCalls();
    doubleClick(40, 60);
    EXPECT_EQ(st().List5.items(), QStringList{"100"});
    EXPECT_EQ(ui().calls.size(), 1u);  // one mass prompt
    press(60, 140);
    form().Toolbar1_ButtonClick("btnAnalyze");

    doubleClick(200, 100);
    EXPECT_EQ(st().List2.items(), QStringList{"200"});
    // Two separate clicks at one place are two bands.
    press(250, 100);
    press(250, 100);
    EXPECT_EQ(st().List2.items(), (QStringList{"200", "250", "250"}));
}

TEST_F(ByMouse, ListClicksHighlightTheClickedBandAndRightClickDeletesIt)
{
    measureByMouse();
    press(200, 100);
    press(250, 40);
    press(300, 200);
    ASSERT_EQ(st().List2.items(), (QStringList{"200", "250", "300"}));

    struct Step {
        const char* what;
        QListView* view;
        int row;
        QPoint red;
        QList<std::pair<QPoint, QColor>> others;
    };
    const Step steps[] = {
        {"sample 0", form().List1View, 0, {200, 100}, {{{250, 40}, toolkit::kGreen}}},
        {"sample 1", form().List1View, 1, {250, 40}, {{{200, 100}, toolkit::kGreen}}},
        {"sample 0 again", form().List1View, 0, {200, 100}, {{{250, 40}, toolkit::kGreen}}},
        {"marker 1", form().List5View, 1, {60, 140},
         {{{200, 100}, toolkit::kGreen}, {{40, 60}, toolkit::kBlue}}},
        {"marker 0", form().List5View, 0, {40, 60}, {{{60, 140}, toolkit::kBlue}}},
        {"sample 2", form().List1View, 2, {300, 200},
         {{{40, 60}, toolkit::kBlue}, {{200, 100}, toolkit::kGreen}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clickEntry(step.view, step.row);
        EXPECT_EQ(Form1::listIndex(step.view), step.row);
        EXPECT_EQ(st().selno, step.row);
        EXPECT_EQ(crossColour(step.red.x(), step.red.y()), toolkit::kRed);
        for (const auto& [p, colour] : step.others)
            EXPECT_EQ(crossColour(p.x(), p.y()), colour) << p.x() << ", " << p.y();
    }

    // Sample 1 selected by mouse, red on the canvas: the right button deletes that one.
    clickEntry(form().List1View, 1);
    ASSERT_EQ(crossColour(250, 40), toolkit::kRed);
    ui().clearCalls();
    ui().msgBoxAnswers.push_back(toolkit::vbOK);
    clickEntry(form().List1View, 0, Qt::RightButton);  // a right press selects nothing
    EXPECT_EQ(ui().messages(), QStringList{kConfirmDelete});
    EXPECT_EQ(st().List2.items(), (QStringList{"200", "300"}));
    EXPECT_EQ(st().List3.items(), (QStringList{"100", "200"}));

    // The keyboard moves the highlight as the mouse does.
    clickEntry(form().List1View, 0);
    QTest::keyClick(form().List1View, Qt::Key_Down);
    EXPECT_EQ(crossColour(300, 200), toolkit::kRed);
    EXPECT_EQ(crossColour(200, 100), toolkit::kGreen);
}

TEST_F(ByMouse, DeleteKeyDeletesTheSelectedEntryAsTheRightButtonDoes)
{
    measureByMouse();
    press(200, 100);
    press(250, 40);
    ui().clearCalls();

    QTest::keyClick(form().List1View, Qt::Key_Delete);  // nothing selected yet
    EXPECT_EQ(ui().messages(), QStringList{kSelectFirst});
    clickEntry(form().List1View, 1);
    ui().clearCalls();
    ui().msgBoxAnswers.push_back(toolkit::vbOK);
    QTest::keyClick(form().List1View, Qt::Key_Delete);
    EXPECT_EQ(ui().messages(), QStringList{kConfirmDelete});
    EXPECT_EQ(st().List2.items(), QStringList{"200"});

    clickEntry(form().List5View, 0);
    ui().clearCalls();
    QTest::keyClick(form().List5View, Qt::Key_Delete);
    EXPECT_EQ(ui().messages(), QStringList{kTwoMarkersKept});
    EXPECT_EQ(st().List5.ListCount(), 2);
}

TEST_F(ByMouse, DeleteAndTheRightButtonTakeOnlyAnEntryTheUserSelected)
{
    measureByMouse();
    press(200, 100);
    press(250, 40);
    press(300, 200);
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    const MeasurementRecord measured = form().document().record();

    for (QListView* view : {form().List1View, form().List5View}) {
        SCOPED_TRACE(view == form().List1View ? "Sample list" : "Marker list");
        // An entry selected, then a click below the entries: the selection is gone.
        clickEntry(view, 1);
        const QRect last = view->visualRect(view->model()->index(view->model()->rowCount() - 1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
        ui().clearCalls();
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(last.center().x(), last.bottom() + 20));
        EXPECT_EQ(ui().messages(), (QStringList{kSelectFirst, kSelectFirst}));
        EXPECT_EQ(form().document().record().lists, measured.lists);

        // Tab into a list where nothing is selected: an entry becomes current, none selected.
        view->selectionModel()->clear();
        form().Text1->setFocus();
        view->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(view->hasFocus());
        ASSERT_TRUE(view->currentIndex().isValid());
        ui().clearCalls();
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(last.center().x(), last.bottom() + 20));
        EXPECT_EQ(ui().messages(), (QStringList{kSelectFirst, kSelectFirst}));
        EXPECT_EQ(form().document().record().lists, measured.lists);
    }
}

TEST_F(ByMouse, ASecondPressSoonAfterTheFirstButElsewhereIsAClickOfItsOwn)
{
    measureByMouse();
    const auto secondPressAt = [&](float x, float y) {
        const QPointF where = QPointF(QPoint(int(x), int(y)) + canvas().contentsRect().topLeft());
        QMouseEvent second(QEvent::MouseButtonDblClick, where, canvas().mapToGlobal(where), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &second);
        QMouseEvent release(QEvent::MouseButtonRelease, where, canvas().mapToGlobal(where), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &release);
    };
    press(150, 100);
    // The next band, 7 pixels lower, within the double-click time: a sample of its own.
    secondPressAt(150, 107);
    EXPECT_EQ(st().List3.items(), QStringList({"100", "107"}));
    // Where the first press was, or a pixel beside it, the gesture stays one click.
    press(200, 100);
    secondPressAt(201, 101);
    EXPECT_EQ(st().List3.items(), QStringList({"100", "107", "100"}));
}
