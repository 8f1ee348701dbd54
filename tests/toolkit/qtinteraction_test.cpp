// The program's own dialogs, driven as a user types into them.
#include "toolkit/qtinteraction.h"

#include "support/testfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

// Each test opens a real modal dialog and plays the user from a zero-delay timer. The show call
// blocks in the dialog's own event loop, so the timer has to be set before it; its lambda then
// runs with the dialog as the active modal widget, works the controls and closes it. Only after
// that does the call return, and the test compares its result and any value written back. The
// printer tests share one helper that finds and clicks the report's check box.
TEST(QtInteraction, OpenDialogAddsTheDefaultExtensionToATypedName)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("run1.mrd"), "\"gim\"\r\n");
    toolkit::QtInteraction ui;
    toolkit::CommonDialog dialog{dir.path(), "MOBIRUN Data Open", ".mrd", "MRData",
                                 "MOBIRUN Data (*.mrd)|*.mrd"};
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The object name Qt gives the name field in its own widget file dialog.
        auto* name = box->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("run1");
        // QFileDialog declares accept as protected, so it is invoked by name through the
        // meta-object.
        QMetaObject::invokeMethod(box, "accept");
    });
    EXPECT_EQ(ui.showOpen(dialog), std::optional<QString>(dir.filePath("run1.mrd")));
}

namespace {

// In the printer dialog shown: the tab of the report's choices and its check box
// clicked as the user does; whether the box was checked before the click.
std::optional<bool> clickCurvePage()
{
    // Each early return gives an empty optional, which equals neither true nor false, so the
    // caller's comparison fails too.
    auto* box = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!box)
        return std::nullopt;
    QCheckBox* check = nullptr;
    // Found by its label, since the dialog has check boxes of its own.
    for (QCheckBox* candidate : box->findChildren<QCheckBox*>())
        if (candidate->text() == toolkit::kCurvePageOption)
            check = candidate;
    if (!check)
        return std::nullopt;
    // Read before any click, as this is the state the dialog was opened with.
    const bool before = check->isChecked();
    QTabWidget* tabs = nullptr;
    // QTabWidget holds its pages in an inner stack, so the tabs are not the page's direct parent;
    // the walk stops at the nearest QTabWidget above.
    for (QWidget* w = check->parentWidget(); w && !tabs; w = w->parentWidget())
        tabs = qobject_cast<QTabWidget*>(w);
    if (!tabs)
        return std::nullopt;
    // The dialog keeps its tabs folded away until "Options >>" is pressed.
    if (!tabs->isVisible())
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral("Options")))
                QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(tabs->isVisible());
    // indexOf knows only whole pages, so this relies on the check box sitting directly on its
    // page.
    const int index = tabs->indexOf(check->parentWidget());
    EXPECT_EQ(tabs->tabText(index), QStringLiteral("レポート"));
    // tabRect is in the tab bar's coordinates, so the click goes to the bar and not to the tab
    // widget.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    EXPECT_TRUE(check->isVisible());
    // Laid out as shown before the click lands on it.
    QCoreApplication::processEvents();
    // On its box: the check box is as wide as the tab, its text and box at the left.
    QStyleOptionButton option;
    // The style needs the widget's real size and state to work out where the indicator lies.
    option.initFrom(check);
    const QRect indicator = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    QTest::mouseClick(check, Qt::LeftButton, {}, indicator.center());
    // Proves that the click reached the box and was not lost beside it.
    EXPECT_NE(check->isChecked(), before);
    return before;
}

}  // namespace

TEST(QtInteraction, PrinterDialogOffersTheCurvePageOnItsOwnTab)
{
    QTemporaryDir dir;
    toolkit::QtInteraction ui;
    // Offered as the last report left it; the user's click turns it over.
    for (const bool offered : {false, true}) {
        SCOPED_TRACE(offered);
        QPrinter printer(QPrinter::HighResolution);
        // Output to a PDF file makes the test independent of any installed printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("report.pdf"));
        // Goes in as the box's first state and comes back as the user's choice: offered false,
        // clicked once, it ends true.
        bool curvePage = offered;
        QTimer::singleShot(0, [offered] {
            EXPECT_EQ(clickCurvePage(), std::optional<bool>(offered));
            QMetaObject::invokeMethod(QApplication::activeModalWidget(), "accept");
        });
        EXPECT_TRUE(ui.showPrinter(printer, &curvePage));
        EXPECT_EQ(curvePage, !offered);
    }
}

TEST(QtInteraction, CancelledPrinterDialogLeavesTheCurvePageChoice)
{
    toolkit::QtInteraction ui;
    QPrinter printer(QPrinter::HighResolution);
    bool curvePage = true;
    // The click unticks the box before the dialog is rejected, so a choice written back despite
    // the cancel would show as false.
    QTimer::singleShot(0, [] {
        EXPECT_EQ(clickCurvePage(), std::optional<bool>(true));
        QMetaObject::invokeMethod(QApplication::activeModalWidget(), "reject");
    });
    EXPECT_FALSE(ui.showPrinter(printer, &curvePage));
    EXPECT_TRUE(curvePage);
}

TEST(QtInteraction, AnInstructionBoxOffersToBeTurnedOff)
{
    toolkit::QtInteraction ui;
    for (const bool check : {false, true}) {
        // Filled by the lambda while instructionBox is still running, and compared once the box is
        // closed.
        QString shownText, boxText;
        QTimer::singleShot(0, [&shownText, &boxText, check] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            ASSERT_NE(box->checkBox(), nullptr);
            boxText = box->checkBox()->text();
            EXPECT_FALSE(box->checkBox()->isChecked());
            // Clicked 5 pixels from the left edge at half height, where the indicator is, as the
            // widget's centre may lie past its text.
            if (check)
                QTest::mouseClick(box->checkBox(), Qt::LeftButton, {}, QPoint(5, box->checkBox()->height() / 2));
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        // The result is whether the user ticked the box, so OK alone gives false.
        EXPECT_EQ(ui.instructionBox(QStringLiteral("目的のバンドをクリックしてください。")), check);
        EXPECT_EQ(shownText, QStringLiteral("目的のバンドをクリックしてください。"));
        EXPECT_EQ(boxText, QStringLiteral("次回から表示しない"));
    }
}
