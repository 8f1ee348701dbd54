// The lane table on the real ladder gel, used as a user uses it: the lanes' names pasted from a
// spreadsheet's cells in one action, one typed, and the names then shown wherever a lane is
// named, kept in the data file and given to the command line's table.
#include "app/commandline.h"
#include "app/form1.h"
#include "calibration/curvewindow.h"
#include "calibration/lanenames.h"
#include "calibration/lanenameswindow.h"
#include "calibration/quantitywindow.h"
#include "calibration/recompute.h"
#include "datafile/datafileformat.h"
#include "measurement/measurementdocument.h"
#include "measurement/measurementstate.h"
#include "output/lanenamecolumns.h"
#include "output/resulttables.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include "realgel.h"
#include "realgelrange.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kGel = QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif");
const QString kNames = QStringLiteral("2=CD%201:CD;3=CD%202:CD;4=KO%201:KO");

struct LaneNamesWindowTest : ::testing::Test {
    Form1Fixture f;

    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }

    // Lane 1's ladder as markers and one band in each of lanes 2 to 4 as samples, opened as a data file.
    void SetUp() override
    {
        const double sx = form().Picture1->ScaleWidth() / 1360.0, sy = form().Picture1->ScaleHeight() / 1024.0;
        MeasurementState m;
        const double start = 150 * sy, end = 650 * sy;
        QStringList masses, ys, xs, distances, sampleXs, sampleYs;
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const double x = (realgel::kLanes[lane][0] + realgel::kLanes[lane][1]) / 2.0 * sx;
            for (std::size_t band = 0; band < realgel::kSizes.size(); ++band) {
                const float y = static_cast<float>(realgel::kCentres[lane][band] * sy);
                if (lane == 0) {
                    masses << numbertext::doubleText(realgel::kSizes[band]);
                    ys << numbertext::singleText(y);
                    xs << numbertext::singleText(static_cast<float>(x));
                    distances << numbertext::doubleText(static_cast<double>(y) - start);
                } else if (band == 5) {
                    sampleXs << numbertext::singleText(static_cast<float>(x));
                    sampleYs << numbertext::singleText(y);
                }
            }
        }
        m.List5.setItems(masses);
        m.List6.setItems(ys);
        m.List7.setItems(xs);
        m.List11.setItems(distances);
        m.List2.setItems(sampleXs);
        m.List3.setItems(sampleYs);
        m.List1.setItems({"3000", "3000", "3000"});
        m.List4.setItems({"0.4", "0.4", "0.4"});
        realgel::setLevelRange(m, start, end, form().Picture1->ScaleWidth());
        m.fwide2 = static_cast<std::int16_t>(form().outerWidthTwips());
        m.fheigh2 = static_cast<std::int16_t>(form().outerHeightTwips());
        const QString path = QDir(f.appDir()).filePath("ladder.mrd");
        writeBytes(path, datafile::dataFileBytes(m, kGel, QString()));
        form().openDataFileAt(path);
        ASSERT_EQ(st().List2.ListCount(), 3);
    }

    LaneNamesWindow& openTable()
    {
        form().showLaneNamesWindow();
        LaneNamesWindow* window = form().laneNamesWindow();
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
        return *window;
    }

    void clickCell(LaneNamesWindow& window, int row, int column)
    {
        QTableWidget* table = window.laneTable;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, column)).center());
    }
};

// A spreadsheet's block of names and groups, with its heading row, pasted at lane 2 in one
// action (a click and Ctrl+V), one more name typed; each is one step of the history.
TEST_F(LaneNamesWindowTest, NamesPastedFromASpreadsheetInOneActionAndTyped)
{
    LaneNamesWindow& window = openTable();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("レーン名"));
    ASSERT_EQ(window.laneTable->rowCount(), 4);
    EXPECT_EQ(window.laneTable->item(3, LaneNamesWindow::LaneColumn)->text(), "4");
    QApplication::clipboard()->setText(QStringLiteral("名前\tグループ\r\nCD 1\tCD\r\nCD 2\tCD\r\nKO 1\tKO\r\n"));
    clickCell(window, 1, LaneNamesWindow::NameColumn);
    QTest::keyClick(window.laneTable, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(st().laneNames, kNames);
    EXPECT_EQ(form().document().history().undoText(), QStringLiteral("レーン名の貼り付け"));
    EXPECT_EQ(window.laneTable->item(3, LaneNamesWindow::NameColumn)->text(), "KO 1");
    EXPECT_EQ(window.laneTable->item(3, LaneNamesWindow::GroupColumn)->text(), "KO");

    // The ladder's lane named by typing in its cell.
    QTableWidget* table = window.laneTable;
    const QPoint at = table->visualItemRect(table->item(0, LaneNamesWindow::NameColumn)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("Ladder"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit is made once the cell's editor has closed.
    EXPECT_TRUE(QTest::qWaitFor([this] { return st().laneNames != kNames; }));
    EXPECT_EQ(st().laneNames, "1=Ladder:;" + kNames);
    EXPECT_EQ(form().document().history().undoText(), QStringLiteral("レーン名"));
    EXPECT_EQ(window.tableText(), QStringLiteral("レーン\t名前\tグループ\n1\tLadder\t\n2\tCD 1\tCD\n3\tCD 2\tCD\n4\tKO 1\tKO\n"));

    // Delete empties the cells chosen: lane 4's name and group.
    clickCell(window, 3, LaneNamesWindow::NameColumn);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      table->visualItemRect(table->item(3, LaneNamesWindow::GroupColumn)).center());
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(st().laneNames, "1=Ladder:;2=CD%201:CD;3=CD%202:CD");
    EXPECT_EQ(form().document().history().undoText(), QStringLiteral("レーン名の消去"));
    form().document().history().undo();

    // Each undone on its own; the table follows.
    form().document().history().undo();
    EXPECT_EQ(st().laneNames, kNames);
    EXPECT_EQ(window.laneTable->item(0, LaneNamesWindow::NameColumn)->text(), QString());
    form().document().history().undo();
    EXPECT_FALSE(st().laneNames);
    EXPECT_EQ(window.laneTable->item(1, LaneNamesWindow::NameColumn)->text(), QString());
}

// The names where the lanes are named: the lists' tool tips, the quantity window, the curve
// window; the data file keeps them and the command line's table gives them.
TEST_F(LaneNamesWindowTest, NamesShownWhereverALaneIsNamedKeptAndExported)
{
    form().document().setLaneNames("1=Ladder:;" + kNames);
    const gellanes::Lanes& lanes = form().recompute().lanes();
    EXPECT_EQ(calibration::bandToolTip(lanes, st(), true, 0), QStringLiteral("レーン 2: CD 1（CD）"));
    EXPECT_EQ(calibration::bandToolTip(lanes, st(), true, 2), QStringLiteral("レーン 4: KO 1（KO）"));
    EXPECT_EQ(calibration::bandToolTip(lanes, st(), false, 3), QStringLiteral("レーン 1: Ladder"));
    EXPECT_EQ(calibration::namedLane(lanes, 2, st().laneNames), QStringLiteral("レーン 3（CD 2）"));

    form().showQuantityWindow();
    QuantityWindow* quantities = form().quantityWindow();
    ASSERT_TRUE(quantities);
    quantities->refresh();
    ASSERT_EQ(quantities->bandTable->rowCount(), 18);
    EXPECT_EQ(quantities->bandTable->item(0, QuantityWindow::LaneColumn)->text(), QStringLiteral("1 Ladder"));
    EXPECT_EQ(quantities->bandTable->item(16, QuantityWindow::LaneColumn)->text(), QStringLiteral("3 CD 2（CD）"));
    const QStringList lines = quantities->tableText().split('\n');
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("\t備考\t名前\tグループ"))) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(16).startsWith("2\t")) << lines.at(16).toStdString();
    EXPECT_TRUE(lines.at(16).endsWith("\tCD 1\tCD")) << lines.at(16).toStdString();

    form().showCurveWindow();
    CurveWindow* curve = form().curveWindow();
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->sampleTable->rowCount(), 3);
    EXPECT_EQ(curve->sampleTable->item(2, 3)->text(), QStringLiteral("4 KO 1（KO）"));

    const QString path = QDir(f.appDir()).filePath("named.mrd");
    writeBytes(path, datafile::dataFileBytes(st(), kGel, QString()));
    QString why;
    const std::unique_ptr<resulttables::Measurement> measurement =
        resulttables::readMeasurement(path, commandline::paintedCanvasPixels, &why);
    ASSERT_TRUE(measurement) << why.toStdString();
    EXPECT_EQ(measurement->state.laneNames, "1=Ladder:;" + kNames);
    ASSERT_TRUE(resulttables::fileNamesLanes(path));
    const QStringList rows = resulttables::withLaneNameColumns(resulttables::bandRows("named.mrd", *measurement), *measurement);
    ASSERT_EQ(rows.size(), 18);
    EXPECT_TRUE(rows.at(0).startsWith("named.mrd\tmarker\t1\t")) << rows.at(0).toStdString();
    EXPECT_TRUE(rows.at(0).endsWith("\tLadder\t"));
    EXPECT_TRUE(rows.at(16).startsWith("named.mrd\tsample\t3\t")) << rows.at(16).toStdString();
    EXPECT_TRUE(rows.at(16).endsWith("\tCD 2\tCD"));
}

}  // namespace
