// The shared loading-control blot read as a lab reads it, by the real mouse in the quantity
// window: the lanes named by a paste, BiP made the target and beta-actin (the membrane below,
// its lanes not under the BiP lanes) the loading control in one lane each, both taken to every
// lane, and the fold change of the high-fat-diet group over the control diet with its SD.
#include "app/commandline.h"
#include "app/form1.h"
#include "calibration/lanenameswindow.h"
#include "calibration/loadingpanel.h"
#include "calibration/quantitywindow.h"
#include "calibration/recompute.h"
#include "datafile/datafileformat.h"
#include "measurement/measurementdocument.h"
#include "output/comparisonwindow.h"
#include "support/scriptedinteraction.h"
#include "output/lanenamecolumns.h"
#include "output/replicatetables.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include "realgelrange.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QClipboard>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

const QString kBlot = QStringLiteral(MOBIRUN_TEST_DATA "/gels/western-bip-actin.tif");
// tests/data/gels/README.md: the lanes and bands of both membranes, CD1-3 then HFD1-3.
constexpr double kBipX[6] = {619, 759.5, 896, 1034.5, 1170.5, 1314.5};
constexpr double kBipY[6] = {337.3, 338.4, 339.9, 338.9, 335.5, 331.5};
constexpr double kActinX[6] = {653, 783.5, 913.5, 1046, 1175, 1308.5};
constexpr double kActinY[6] = {1130.2, 1129.1, 1130.0, 1128.7, 1126.0, 1121.0};

struct WesternBlotTest : ::testing::Test {
    Form1Fixture f;

    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }

    // The right ladder's 80 and 60 kDa bands as markers, the range across the BiP membrane, and
    // the twelve bands as samples (BiP first), opened as a data file.
    void SetUp() override
    {
        const double sx = form().Picture1->ScaleWidth() / 3000.0, sy = form().Picture1->ScaleHeight() / 1625.0;
        const auto text = [](double v) { return numbertext::singleText(static_cast<float>(v)); };
        MeasurementState m;
        const double start = 240 * sy, end = 460 * sy;
        m.List5.setItems({"80", "60"});
        m.List6.setItems({text(286.5 * sy), text(362.9 * sy)});
        m.List7.setItems({text(1577 * sx), text(1577 * sx)});
        m.List11.setItems({numbertext::doubleText(286.5 * sy - start), numbertext::doubleText(362.9 * sy - start)});
        QStringList xs, ys;
        for (int k = 0; k < 6; ++k) {
            xs << text(kBipX[k] * sx);
            ys << text(kBipY[k] * sy);
        }
        for (int k = 0; k < 6; ++k) {
            xs << text(kActinX[k] * sx);
            ys << text(kActinY[k] * sy);
        }
        m.List2.setItems(xs);
        m.List3.setItems(ys);
        realgel::setLevelRange(m, start, end, form().Picture1->ScaleWidth());
        // The BiP membrane's lanes as the user sets them (Lanes): the found ones take the authors'
        // plot beside the membranes for lanes.
        const int lanes[8][2] = {{304, 401}, {565, 673}, {705, 814}, {844, 948}, {978, 1091}, {1118, 1223},
                                 {1258, 1371}, {1531, 1623}};
        QStringList edges;
        for (const auto& lane : lanes)
            edges << text(lane[0] * sx) + QLatin1Char(':') + text(lane[1] * sx);
        m.lanes = edges.join(QLatin1Char(';'));
        m.fwide2 = static_cast<std::int16_t>(form().outerWidthTwips());
        m.fheigh2 = static_cast<std::int16_t>(form().outerHeightTwips());
        const QString path = QDir(f.appDir()).filePath("blot.mrd");
        writeBytes(path, datafile::dataFileBytes(m, kBlot, QString()));
        form().openDataFileAt(path);
        ASSERT_EQ(st().List2.ListCount(), 12);
    }

    void clickCell(QTableWidget* table, int row, int column)
    {
        table->scrollToItem(table->item(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, column)).center());
    }
};

// The lanes' names pasted in one action, a target and a loading control chosen in one lane each
// and taken to every lane: six pairs, the two groups with their figures against the control
// diet, the ladder's lane said to hold no band at BiP's height, every flat-topped actin band and
// the HFD1 and HFD2 BiP bands marked as clipped, and the groups' figures therefore doubtful.
TEST_F(WesternBlotTest, TargetAndLoadingControlTakenToEveryLaneWithTheClippedBandsMarked)
{
    form().showQuantityWindow();
    QuantityWindow* window = form().quantityWindow();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    window->refresh();
    const calibration::QuantityTable& quantities = window->table();
    ASSERT_EQ(quantities.bands.size(), 14u);
    QStringList lanes;
    for (const calibration::QuantityBand& band : quantities.bands)
        lanes << band.laneNumber;
    // Numbered by their places across the blot: an empty place between each ladder and the samples.
    ASSERT_EQ(lanes, QStringList({"10", "10", "3", "4", "5", "6", "7", "8", "3", "4", "5", "6", "7", "8"}));

    // The names from a spreadsheet, pasted at lane 3's name (the first sample's) in one action.
    form().showLaneNamesWindow();
    LaneNamesWindow* names = form().laneNamesWindow();
    ASSERT_TRUE(names && QTest::qWaitForWindowExposed(names));
    QApplication::clipboard()->setText(QStringLiteral("CD1\tCD\nCD2\tCD\nCD3\tCD\nHFD1\tHFD\nHFD2\tHFD\nHFD3\tHFD\n"));
    clickCell(names->laneTable, 2, LaneNamesWindow::NameColumn);
    QTest::keyClick(names->laneTable, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(st().laneNames, "3=CD1:CD;4=CD2:CD;5=CD3:CD;6=HFD1:HFD;7=HFD2:HFD;8=HFD3:HFD");

    LoadingPanel* panel = window->loadingPanel;
    window->activateWindow();
    clickCell(window->bandTable, 2, QuantityWindow::MassColumn);
    QTest::mouseClick(panel->targetButton, Qt::LeftButton);
    clickCell(window->bandTable, 8, QuantityWindow::MassColumn);
    QTest::mouseClick(panel->controlButton, Qt::LeftButton);
    ASSERT_EQ(panel->table().lanes.size(), 1u);
    QTest::mouseClick(panel->everyLaneButton, Qt::LeftButton);
    EXPECT_EQ(form().document().history().undoText(), QStringLiteral("すべてのレーンで"));

    const calibration::LoadingTable& table = panel->table();
    std::printf("%s", qPrintable(panel->tableText()));
    ASSERT_EQ(table.lanes.size(), 6u);
    EXPECT_EQ(table.controlGroup, "CD");
    ASSERT_EQ(table.groups.size(), 2u);
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const calibration::LoadingLane& lane = table.lanes[k];
        EXPECT_EQ(lane.laneNumber, QString::number(k + 3));
        EXPECT_EQ(lane.target, k + 2);
        EXPECT_EQ(lane.control, k + 8);
        EXPECT_EQ(lane.group, k < 3 ? "CD" : "HFD");
        EXPECT_TRUE(lane.ratio && lane.foldChange);
        EXPECT_TRUE(lane.controlClipped);
        EXPECT_EQ(lane.inControls, k < 3);
        EXPECT_EQ(panel->laneTable->item(int(k), LoadingPanel::NotesColumn)->foreground().color(), QColor(200, 0, 0));
    }
    EXPECT_FALSE(table.lanes[0].targetClipped || table.lanes[1].targetClipped || table.lanes[2].targetClipped);
    EXPECT_TRUE(table.lanes[3].targetClipped && table.lanes[4].targetClipped);
    for (const calibration::GroupFigures& group : table.groups) {
        EXPECT_EQ(group.n, 3);
        EXPECT_TRUE(group.sd && group.doubtful);
    }
    EXPECT_NEAR(table.groups[0].mean, 1, 1e-12);
    EXPECT_TRUE(panel->summaryLabel->text().contains(QStringLiteral("レーン 10 には同じ高さのバンドがありません。")))
        << panel->summaryLabel->text().toStdString();
    EXPECT_TRUE(panel->summaryLabel->text().contains(QStringLiteral("HFD: "))) << panel->summaryLabel->text().toStdString();

    // The README's picture of the window, on request.
    if (const char* shot = std::getenv("MOBIRUN_SCREENSHOT")) {
        QApplication::processEvents();
        window->grab().save(QString::fromLocal8Bit(shot));
    }

    // The measurement saved twice as two replicate blots: the command line's table has each
    // group's lanes of both, with the window's mean.
    const QString path = QDir(f.appDir()).filePath("saved.mrd"), copy = QDir(f.appDir()).filePath("copy.mrd");
    writeBytes(path, datafile::dataFileBytes(st(), kBlot, QString()));
    writeBytes(copy, datafile::dataFileBytes(st(), kBlot, QString()));
    QStringList failed;
    const calibration::ReplicateTable replicates =
        resulttables::replicateTable({path, copy}, commandline::paintedCanvasPixels, &failed);
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_EQ(replicates.groups.size(), 2u);
    EXPECT_EQ(replicates.groups[1].figures.group, "HFD");
    EXPECT_EQ(replicates.groups[1].figures.n, 6);
    EXPECT_NEAR(replicates.groups[1].figures.mean, table.groups[1].mean, 1e-9);
    EXPECT_TRUE(replicates.groups[1].figures.doubtful);
    ASSERT_EQ(replicates.tests.size(), 1u);

    // The band table of the command line: the targets' rows with their lane's ratio and fold change.
    {
        QString why;
        const std::unique_ptr<resulttables::Measurement> measurement =
            resulttables::readMeasurement(path, commandline::paintedCanvasPixels, &why);
        ASSERT_TRUE(measurement && resulttables::fileSetsTarget(path));
        const QStringList rows = resulttables::withLoadingColumns(resulttables::bandRows("saved.mrd", *measurement),
                                                                  *measurement);
        ASSERT_EQ(rows.size(), 14);
        EXPECT_TRUE(rows[0].endsWith("\t\t\t")) << rows[0].toStdString();
        EXPECT_TRUE(rows[2].endsWith(QStringLiteral("\ttarget\t%1\t%2")
                                         .arg(QLocale::c().toString(*table.lanes[0].ratio, 'f', 4),
                                              QLocale::c().toString(*table.lanes[0].foldChange, 'f', 3))))
            << rows[2].toStdString();
        EXPECT_TRUE(rows[8].endsWith("\tcontrol\t\t")) << rows[8].toStdString();
    }

    // The window "比較" over the same files, one added by its open dialog: the same table, its
    // chart copied as a picture with the table, and saved as SVG.
    form().showComparisonWindow();
    ComparisonWindow* comparison = form().comparisonWindow();
    ASSERT_TRUE(comparison && QTest::qWaitForWindowExposed(comparison));
    EXPECT_EQ(comparison->windowTitle(), QStringLiteral("比較"));
    comparison->setFiles({path});
    f.ui->fileAnswers = {copy};
    QTest::mouseClick(comparison->addButton, Qt::LeftButton);
    EXPECT_EQ(comparison->files(), QStringList({path, copy}));
    EXPECT_EQ(comparison->tableText(), calibration::replicateTableLines(replicates).join('\n') + '\n');
    ASSERT_EQ(comparison->groupTable->rowCount(), 2);
    if (const char* shot = std::getenv("MOBIRUN_SCREENSHOT_COMPARISON")) {
        QApplication::processEvents();
        comparison->grab().save(QString::fromLocal8Bit(shot));
    }
    EXPECT_EQ(comparison->groupTable->item(1, 1)->text(), "6");
    EXPECT_TRUE(comparison->testLabel->text().contains(QStringLiteral("HFD 対 CD: Welch の t 検定")));
    QTest::mouseClick(comparison->copyButton, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), comparison->tableText());
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    const QString svg = QDir(f.appDir()).filePath("chart.svg");
    f.ui->fileAnswers = {svg};
    QTest::mouseClick(comparison->saveButton, Qt::LeftButton);
    EXPECT_TRUE(readBytes(svg).contains("<svg"));
    // Printed: the files, the table and the chart on one page.
    const QString pdf = QDir(f.appDir()).filePath("comparison.pdf");
    f.ui->printerAnswers = {true};
    f.ui->printerOutputFile = pdf;
    QTest::mouseClick(comparison->printButton, Qt::LeftButton);
    EXPECT_TRUE(readBytes(pdf).startsWith("%PDF"));
    QProcess text;
    text.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(printed.contains("saved.mrd") && printed.contains("copy.mrd") &&
                printed.contains("group n mean sd cv_percent clipped doubtful") && printed.contains("HFD 6 ") &&
                printed.contains("group_a group_b t df p HFD CD"))
        << printed.toStdString();
    comparison->close();

    // Kept with the measurement and undone as one step each.
    const std::optional<datafile::Contents> saved = datafile::readDataFile(datafile::dataFileBytes(st(), kBlot, QString()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->loading, st().loading);
    form().document().history().undo();
    EXPECT_EQ(panel->table().lanes.size(), 1u);
}

}  // namespace
