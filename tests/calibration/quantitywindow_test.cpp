// The band quantity window on the real ladder gel, used as a user uses it: the ladder's load
// typed, a band chosen as the reference, a band given an amount, the method changed, the table
// copied; each by the real mouse and key events.
#include "app/form1.h"
#include "calibration/quantitywindow.h"
#include "calibration/recompute.h"
#include "canvas/profilewindow.h"
#include "app/commandline.h"
#include "output/resulttables.h"
#include "measurement/measurementdocument.h"
#include "measurement/quantitytext.h"
#include "datafile/datafileformat.h"
#include "ladder/ladderchoice.h"
#include "measurement/measurementstate.h"
#include "measurement/toolbarbuttons.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include "realgel.h"
#include "realgelrange.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

const QString kGel = QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif");
const QString kLadders = QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders");
// ng per band for 1 ug of the 1 kb Plus ladder, in the order of realgel::kSizes.
constexpr std::array<double, 15> kAmounts{40, 40, 48, 40, 32, 120, 40, 57, 45, 122, 124, 49, 37, 32, 61};

struct QuantityWindowTest : ::testing::Test {
    Form1Fixture f;
    std::unique_ptr<QuantityWindow> window;

    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }
    double sx() { return form().Picture1->ScaleWidth() / 1360.0; }
    double sy() { return form().Picture1->ScaleHeight() / 1024.0; }

    // The ladder in lane 1 as markers (as Detect leaves it, the doublet at its mean), and the
    // bands of lanes 2 to 4 as samples, opened as a data file.
    void SetUp() override
    {
        MeasurementState m;
        const double start = 150 * sy(), end = 650 * sy();
        QStringList masses, ys, xs, distances, sampleXs, sampleYs;
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const double x = (realgel::kLanes[lane][0] + realgel::kLanes[lane][1]) / 2.0 * sx();
            for (std::size_t band = 0; band < realgel::kSizes.size(); ++band) {
                const float y = static_cast<float>(realgel::kCentres[lane][band] * sy());
                if (lane == 0) {
                    masses << numbertext::doubleText(realgel::kSizes[band]);
                    ys << numbertext::singleText(y);
                    xs << numbertext::singleText(static_cast<float>(x));
                    distances << numbertext::doubleText(static_cast<double>(y) - start);
                } else {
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
        realgel::setLevelRange(m, start, end, form().Picture1->ScaleWidth());
        m.fwide2 = static_cast<std::int16_t>(form().outerWidthTwips());
        m.fheigh2 = static_cast<std::int16_t>(form().outerHeightTwips());
        const QString path = QDir(f.appDir()).filePath("ladder.mrd");
        writeBytes(path, datafile::dataFileBytes(m, kGel, QString()));
        form().openDataFileAt(path);
        ASSERT_EQ(st().List5.ListCount(), 15);
        ladder::rememberChosenLadder(QStringLiteral("1 kb Plus DNA Ladder"));
        QSettings().remove(QStringLiteral("quantity/method"));
        window = std::make_unique<QuantityWindow>(form().document(), form().Picture1->image(),
                                                  [this]() -> const gellanes::Lanes& { return form().recompute().lanes(); },
                                                  ladder::LadderFolders{kLadders, QDir(f.appDir()).filePath("ladders")});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QString cell(int row, int column) { return window->bandTable->item(row, column)->text(); }
    // A real click on a cell of the table, on its viewport.
    void clickCell(int row, int column, bool twice = false)
    {
        QTableWidget* table = window->bandTable;
        table->scrollToItem(table->item(row, column));
        const QPoint at = table->visualItemRect(table->item(row, column)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        // A double click: the second press of the pair comes as the double click itself.
        if (twice) {
            QTest::mousePress(table->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        }
    }
};

// The lead's measure: the window open, the load typed in its field and Enter (one click and
// two keys), and every sample band shows its amount with its range.
TEST_F(QuantityWindowTest, TheLadderLoadTypedGivesEveryBandItsAmountWithItsRange)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("バンド定量"));
    EXPECT_EQ(window->ladderLabel->text(), QStringLiteral("ラダー: 1 kb Plus DNA Ladder（量は 1 µg あたり）"));
    EXPECT_TRUE(window->gaussianButton->isChecked());
    EXPECT_FALSE(st().quantity);
    QTest::mouseClick(window->loadEdit, Qt::LeftButton);
    QTest::keyClicks(window->loadEdit, QStringLiteral("1"));
    QTest::keyClick(window->loadEdit, Qt::Key_Return);
    EXPECT_EQ(st().quantity,
              QStringLiteral("method=gaussians;ladder=1%20kb%20Plus%20DNA%20Ladder;ladderload=1;ladderband=10002:40;"
                             "ladderband=8001:40;ladderband=6001:48;ladderband=5001:40;ladderband=4001:32;"
                             "ladderband=3001:120;ladderband=2017:40;ladderband=1517:57;ladderband=1200:45;"
                             "ladderband=1000:122;ladderband=900:34;ladderband=800:31;ladderband=700:27;"
                             "ladderband=600:23;ladderband=517+500:124;ladderband=400:49;ladderband=300:37;"
                             "ladderband=200:32;ladderband=100:61;load=1"));

    const calibration::QuantityTable& table = window->table();
    ASSERT_EQ(table.bands.size(), 60u);
    ASSERT_TRUE(table.curve.fit);
    EXPECT_EQ(table.standards.size(), 15u);
    double error = 0;
    for (int row = 0; row < 60; ++row) {
        const calibration::QuantityBand& band = table.bands[std::size_t(row)];
        const std::size_t size = std::size_t(row) % 15;
        if (row < 15) {
            // The ladder's bands: their amounts for 1 ug, marked as the ladder's.
            EXPECT_EQ(cell(row, QuantityWindow::KindColumn), QStringLiteral("マーカー"));
            EXPECT_EQ(cell(row, QuantityWindow::AmountColumn), QLocale().toString(kAmounts[size], 'f', 1)) << row;
            EXPECT_EQ(cell(row, QuantityWindow::NotesColumn), QStringLiteral("ラダー"));
            EXPECT_FALSE(cell(row, QuantityWindow::ErrorColumn).isEmpty());
            continue;
        }
        ASSERT_TRUE(band.amount) << row;
        ASSERT_TRUE(band.amount->low && band.amount->high) << row;
        EXPECT_LT(*band.amount->low, band.amount->amount);
        EXPECT_GT(*band.amount->high, band.amount->amount);
        EXPECT_EQ(cell(row, QuantityWindow::AmountColumn), calibration::amountText(band.amount->amount));
        EXPECT_EQ(cell(row, QuantityWindow::RangeColumn),
                  calibration::amountText(*band.amount->low) + QStringLiteral("–") + calibration::amountText(*band.amount->high));
        EXPECT_EQ(cell(row, QuantityWindow::LaneColumn), QString::number(row / 15 + 1));
        error += std::abs(band.amount->amount - kAmounts[size]) / kAmounts[size] * 100 / 45;
    }
    // The other lanes' bands from lane 1's curve: the lanes ran alike, so their amounts are the
    // ladder's within what the curve's own error allows.
    std::printf("lanes 2 to 4 from lane 1's curve: mean error %.1f %%\n", error);
    EXPECT_LE(error, 15);
    // Undone, the measurement asks for no quantities again.
    form().document().history().undo();
    EXPECT_FALSE(st().quantity);
    EXPECT_EQ(window->loadEdit->text(), QString());
}

// The ladder lane's own load is typed after choosing the lane in the box beside the field, and
// pooling the ladder lanes is a box the user ticks.
TEST_F(QuantityWindowTest, ALadderLanesOwnLoadAndPoolingAreTheUsersChoice)
{
    ASSERT_EQ(window->loadLaneBox->count(), 2);
    EXPECT_EQ(window->loadLaneBox->itemText(0), QStringLiteral("すべてのラダーレーン"));
    EXPECT_EQ(window->loadLaneBox->itemText(1), QStringLiteral("レーン 1"));
    EXPECT_FALSE(window->poolBox->isChecked());
    EXPECT_TRUE(window->curveLabel->text().startsWith(QStringLiteral("標準曲線: "))) << window->curveLabel->text().toStdString();
    window->loadLaneBox->setFocus();
    QTest::keyClick(window->loadLaneBox, Qt::Key_Down);
    EXPECT_EQ(window->loadLaneBox->currentIndex(), 1);
    EXPECT_EQ(window->loadEdit->placeholderText(), QStringLiteral("1"));
    QTest::mouseClick(window->loadEdit, Qt::LeftButton);
    QTest::keyClicks(window->loadEdit, QStringLiteral("0.5"));
    QTest::keyClick(window->loadEdit, Qt::Key_Return);
    ASSERT_TRUE(st().quantity);
    const quantitytext::Settings settings = *quantitytext::parse(*st().quantity);
    EXPECT_EQ(settings.laneLoads, (std::vector<std::pair<int, double>>{{1, 0.5}}));
    EXPECT_FALSE(settings.load);
    EXPECT_EQ(cell(0, QuantityWindow::AmountColumn), QLocale().toString(kAmounts[0] / 2, 'f', 1));
    EXPECT_EQ(window->loadLaneBox->currentIndex(), 1);
    EXPECT_EQ(window->loadEdit->text(), QLocale().toString(0.5));

    QTest::mouseClick(window->poolBox, Qt::LeftButton);
    EXPECT_TRUE(quantitytext::parse(*st().quantity)->pooled);
    EXPECT_TRUE(window->curveLabel->text().startsWith(QStringLiteral("ラダーレーンをまとめた標準曲線: "))) << window->curveLabel->text().toStdString();
    form().document().history().undo();
    EXPECT_FALSE(window->poolBox->isChecked());
    form().document().history().undo();
    EXPECT_FALSE(st().quantity);
    // Back at the ladder file's own load.
    EXPECT_EQ(cell(0, QuantityWindow::AmountColumn), QLocale().toString(kAmounts[0], 'f', 1));
}

// A band chosen with the mouse becomes the reference; a band given an amount in its cell becomes a
// standard; the method's buttons change how volumes are taken and are remembered.
TEST_F(QuantityWindowTest, TheReferenceAStandardAndTheMethodAreSetWithTheMouse)
{
    clickCell(20, QuantityWindow::MassColumn);
    EXPECT_EQ(window->bandTable->currentRow(), 20);
    QTest::mouseClick(window->referenceButton, Qt::LeftButton);
    ASSERT_TRUE(st().quantity);
    const quantitytext::Settings settings = *quantitytext::parse(*st().quantity);
    ASSERT_TRUE(settings.reference);
    EXPECT_EQ(*settings.reference, (quantitytext::BandPlace{true, st().List2.List(5), st().List3.List(5)}));
    EXPECT_EQ(cell(20, QuantityWindow::RatioColumn), calibration::ratioText(1));
    EXPECT_TRUE(cell(20, QuantityWindow::NotesColumn).startsWith(QStringLiteral("参照"))) << cell(20, QuantityWindow::NotesColumn).toStdString();
    // Lane 2's 3001 bp band against its 4001 bp band: about 120 ng against 32.
    const double ratio = numbertext::toDouble(cell(20, QuantityWindow::RatioColumn)).value_or(0);
    EXPECT_EQ(ratio, 1);
    const double brighter = window->table().bands[19].ratioToReference.value_or(0);
    EXPECT_GT(brighter, 0.15);
    EXPECT_LT(brighter, 0.4);

    // A sample given 50 ng in its amount cell.
    clickCell(16, QuantityWindow::AmountColumn, true);
    QCoreApplication::processEvents();
    auto* editor = window->bandTable->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("50"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(16, QuantityWindow::AmountColumn), calibration::amountText(50));
    EXPECT_EQ(cell(16, QuantityWindow::NotesColumn), QStringLiteral("標準"));
    EXPECT_EQ(window->table().standards.size(), 16u);
    EXPECT_EQ(quantitytext::parse(*st().quantity)->standards.size(), 1u);
    // An amount no band holds (above 10⁶ ng) is not taken: the data file would not read it back.
    clickCell(17, QuantityWindow::AmountColumn, true);
    QCoreApplication::processEvents();
    auto* tooMuch = window->bandTable->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(tooMuch);
    tooMuch->selectAll();
    QTest::keyClicks(tooMuch, QStringLiteral("2000000"));
    QTest::keyClick(tooMuch, Qt::Key_Return);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(quantitytext::parse(*st().quantity)->standards.size(), 1u);

    // The border method, by its button; remembered for the next measurement.
    const double gaussian = window->table().bands[30].volume->volume;
    QTest::mouseClick(window->borderButton, Qt::LeftButton);
    EXPECT_EQ(quantitytext::parse(*st().quantity)->method, quantitytext::kBorders);
    EXPECT_EQ(QuantityWindow::rememberedMethod(), quantitytext::kBorders);
    EXPECT_NE(window->table().bands[30].volume->volume, gaussian);
    // Every step is undone on its own, the method's first, each under its own name.
    EXPECT_EQ(form().document().history().undoText(), QStringLiteral("定量の方法"));
    form().document().history().undo();
    EXPECT_EQ(form().document().history().undoText(), QStringLiteral("標準の量"));
    EXPECT_EQ(quantitytext::parse(*st().quantity)->method, quantitytext::kGaussians);
    EXPECT_EQ(window->table().bands[30].volume->volume, gaussian);
    EXPECT_TRUE(window->gaussianButton->isChecked());
    form().document().history().undo();
    EXPECT_TRUE(quantitytext::parse(*st().quantity)->standards.empty());
    EXPECT_EQ(cell(16, QuantityWindow::NotesColumn), QString());
}

// "コピー" and Ctrl+C copy the table as tab-separated text, a heading line first.
TEST_F(QuantityWindowTest, TheTableIsCopiedAsTabSeparatedText)
{
    QApplication::clipboard()->clear();
    QTest::mouseClick(window->copyButton, Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, window->tableText());
    const QStringList lines = copied.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 62);  // the heading, 60 bands, the empty end
    EXPECT_EQ(lines[0], QStringLiteral("レーン\t種類\t質量\t体積\tレーン中%\t対参照比\t量(ng)\t95%範囲\t標準の誤差%\t備考"));
    EXPECT_EQ(lines[1].split(QLatin1Char('\t')).size(), 10);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1\tマーカー\t10002\t")));

    QApplication::clipboard()->clear();
    clickCell(3, QuantityWindow::MassColumn);
    QTest::keyClick(window->bandTable, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), window->tableText());
}

}  // namespace

namespace {

// The data file saved with the window's settings gives the command line's band table the same
// figures as the window shows.
TEST_F(QuantityWindowTest, TheCommandLinesColumnsAreTheWindows)
{
    QTest::mouseClick(window->loadEdit, Qt::LeftButton);
    QTest::keyClicks(window->loadEdit, QStringLiteral("0.8"));
    QTest::keyClick(window->loadEdit, Qt::Key_Return);
    clickCell(40, QuantityWindow::MassColumn);
    QTest::mouseClick(window->referenceButton, Qt::LeftButton);
    const QString path = QDir(f.appDir()).filePath("saved.mrd");
    writeBytes(path, datafile::dataFileBytes(st(), kGel, QString()));
    QString why;
    const std::unique_ptr<resulttables::Measurement> measurement =
        resulttables::readMeasurement(path, commandline::paintedCanvasPixels, &why);
    ASSERT_TRUE(measurement) << why.toStdString();
    ASSERT_TRUE(resulttables::asksForQuantities(*measurement));
    const QStringList rows = resulttables::bandRows("saved.mrd", *measurement, true);
    ASSERT_EQ(rows.size(), 60);
    const QLocale c = QLocale::c();
    for (int row = 0; row < 60; ++row) {
        const QStringList columns = rows[row].split(QLatin1Char('\t'));
        ASSERT_EQ(columns.size(), 19);
        const auto windowNumber = [&](int column) {
            return cell(row, column).isEmpty() ? QString()
                                               : c.toString(QLocale().toDouble(cell(row, column)), 'f', column == QuantityWindow::VolumeColumn ? 0 : 1);
        };
        EXPECT_EQ(columns[12], windowNumber(QuantityWindow::VolumeColumn)) << row;
        EXPECT_EQ(columns[13], windowNumber(QuantityWindow::PercentColumn)) << row;
        EXPECT_EQ(columns[14], windowNumber(QuantityWindow::AmountColumn)) << row;
        EXPECT_EQ(columns[15], windowNumber(QuantityWindow::ErrorColumn)) << row;
        const QString range = columns[16].isEmpty() ? QString() : calibration::amountText(c.toDouble(columns[16])) +
                                                                      QStringLiteral("–") + calibration::amountText(c.toDouble(columns[17]));
        EXPECT_EQ(range, cell(row, QuantityWindow::RangeColumn)) << row;
        EXPECT_EQ(columns[18], cell(row, QuantityWindow::NotesColumn).contains(QStringLiteral("飽和")) ? "1" : "0") << row;
    }
    // The ladder's amounts scaled to the load typed: 0.8 of 120 ng for the 3001 bp band.
    EXPECT_EQ(rows[5].split(QLatin1Char('\t'))[14], "96.0");
}

}  // namespace

namespace {

// The toolbar icon: a dark lane with three bands, white, light and mid grey from the top, and
// blue bars of their amounts beside them, longest at the top.
TEST(QuantityIcon, ThreeBandsAndTheirAmounts)
{
    for (const int size : {16, 32}) {
        const QImage icon = quantityIconImage(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        const int u = size / 16;
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        EXPECT_EQ(icon.pixelColor(4 * u, 3 * u + u / 2), QColor(255, 255, 255)) << size;
        EXPECT_EQ(icon.pixelColor(4 * u, 7 * u + u / 2), QColor(190, 190, 190)) << size;
        EXPECT_EQ(icon.pixelColor(4 * u, 11 * u + u / 2), QColor(120, 120, 120)) << size;
        EXPECT_EQ(icon.pixelColor(4 * u, 6 * u), QColor(40, 40, 40)) << size;
        EXPECT_EQ(icon.pixelColor(14 * u, 3 * u + u / 2), QColor(0, 0, 255)) << size;
        EXPECT_EQ(qAlpha(icon.pixel(14 * u, 7 * u + u / 2)), 0) << size;
        EXPECT_EQ(icon.pixelColor(10 * u, 11 * u + u / 2), QColor(0, 0, 255)) << size;
    }
}

}  // namespace

// From the main window, as a user who has the ladder in lane 1 does: Ctrl+Shift+A opens
// "バンド定量", a click into the load, "1" and Enter give every band its amount and range:
// four clicks and keys.
TEST_F(QuantityWindowTest, TheMainWindowOpensItByItsKeyAndTheLoadGivesEveryAmount)
{
    window.reset();
    // The shipped ladders beside the program, as an installed program has them.
    const QString shipped = QDir(f.appDir()).filePath("ladders");
    ASSERT_TRUE(QDir().mkpath(shipped));
    for (const QString& name : QDir(kLadders).entryList({"*.txt"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(kLadders).filePath(name), QDir(shipped).filePath(name)));
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    ASSERT_TRUE(form().buttonEnabled(btnQuantityIndex));
    QTest::keyClick(&form(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QuantityWindow* shown = form().quantityWindow();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("バンド定量"));
    QTest::mouseClick(shown->loadEdit, Qt::LeftButton);
    QTest::keyClicks(shown->loadEdit, QStringLiteral("1"));
    QTest::keyClick(shown->loadEdit, Qt::Key_Return);
    const calibration::QuantityTable& table = shown->table();
    ASSERT_EQ(table.bands.size(), 60u);
    for (int row = 0; row < 60; ++row) {
        const QTableWidgetItem* amount = shown->bandTable->item(row, QuantityWindow::AmountColumn);
        const QTableWidgetItem* range = shown->bandTable->item(row, QuantityWindow::RangeColumn);
        ASSERT_TRUE(amount && range) << row;
        EXPECT_FALSE(amount->text().isEmpty()) << row;
        // The samples of lanes 2 to 4: each has its 95 % range.
        EXPECT_EQ(range->text().isEmpty(), row < 15) << row;
    }
    // The notes fill the table's width after each refresh; the window opened clear of the
    // main window's canvas where the screen has room for it.
    const QHeaderView* header = shown->bandTable->horizontalHeader();
    const int last = QuantityWindow::ColumnCount - 1;
    EXPECT_EQ(header->sectionViewportPosition(last) + header->sectionSize(last), shown->bandTable->viewport()->width());
    // Undo takes the load back as one edit, and the window follows.
    form().Toolbar1_ButtonClick("btnUndo");
    EXPECT_FALSE(st().quantity);
}

// The lane profile draws the bands' light as the quantity window measures it while that window
// is open, before any setting is made; closed, and with nothing kept, the profile is as before.
TEST_F(QuantityWindowTest, TheProfileShowsTheBandsLightWhileTheQuantityWindowIsOpen)
{
    window.reset();
    form().selectListEntry(false, 0);  // the ladder's top band, in lane 1
    form().Toolbar1_ButtonClick("btnProfile");
    ProfileWindow* profile = form().profileWindow();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(profile->laneX());
    EXPECT_FALSE(profile->quantityOverlay());

    form().Toolbar1_ButtonClick("btnQuantity");
    ASSERT_NE(form().quantityWindow(), nullptr);
    EXPECT_FALSE(st().quantity);
    ASSERT_TRUE(profile->quantityOverlay());
    EXPECT_EQ(profile->quantityOverlay()->method, analysis::VolumeMethod::Gaussians);
    EXPECT_GE(profile->quantityOverlay()->bands.size(), 15u);

    form().quantityWindow()->close();
    EXPECT_FALSE(profile->quantityOverlay());
}
