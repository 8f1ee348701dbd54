// Save and Data open on canvas images, without a window: a measurement saved and opened on
// another canvas gives the same lists and pixels; a file that is no data file leaves a clean
// start.
#include "datafile/datafilecommands.h"

#include "measurement/measurementstate.h"
#include "support/canvasbench.h"
#include "toolkit/interaction.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct DataFiles : CanvasBench {
    int kept = 0;      // the measurement replaced kept first
    int restarted = 0; // a clean start after a file that cannot be opened
    toolkit::CommonDialog saveDialog, openDialog;
    QStringList notices;  // the status line's notices, in order
    datafile::DataFileCommands files{
        document, ui, image, recompute, saveDialog, openDialog,
        datafile::DataFileCommands::Hooks{[this] { ++kept; }, [this] { ++restarted; }, {},
                                          [this](const QString& text) { notices << text; }}};
};

// Two markers and a sample measured on the grey picture.
void measure(CanvasBench& bench) { bench.measureTwoMarkersAndASample(); }

}  // namespace

TEST(DataFileCommands, AMeasurementSavedAndOpenedOnAnotherCanvasHasTheSameListsAndPixels)
{
    DataFiles saved;
    measure(saved);
    ASSERT_EQ(saved.state.List1.ListCount(), 1);
    const QString path = QDir(saved.folder.path()).filePath("run.mrd");
    saved.ui.fileAnswers.push_back(path);
    saved.files.SaveDataFile([](datafile::SaveStep) { return true; });
    ASSERT_EQ(saved.files.lastPath(), path);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(saved.ui.messages().isEmpty());

    DataFiles opened;
    opened.image.line(0, 0, 398, 350, toolkit::kBlue);
    opened.files.openDataFileAt(path);
    EXPECT_TRUE(opened.ui.messages().isEmpty());
    EXPECT_EQ(opened.kept, 1);
    EXPECT_EQ(opened.restarted, 0);
    for (int number = 1; number <= 11; ++number)
        EXPECT_EQ(opened.state.list(number).items(), saved.state.list(number).items()) << number;
    EXPECT_EQ(opened.state.flag, kSamplePicking);
    EXPECT_EQ(opened.paintedSizes, (std::vector<std::pair<std::int16_t, std::int16_t>>{{9510, 7995}}));
    // Drawn from the stored texts: the same pixels as the steps that drew them.
    EXPECT_EQ(opened.image.pixels(), saved.image.pixels());
    EXPECT_EQ(opened.files.lastPath(), path);
}

TEST(DataFileCommands, AFileThatIsNoDataFileLeavesACleanStart)
{
    DataFiles bench;
    measure(bench);
    const QString path = QDir(bench.folder.path()).filePath("notes.mrd");
    writeBytes(path, QByteArray("not a measurement\r\n"));
    bench.files.openDataFileAt(path);
    EXPECT_EQ(bench.ui.messages(),
              QStringList({QStringLiteral("何らかの原因で、ファイルを完全に開くことができませんでした。")}));
    EXPECT_EQ(bench.kept, 1);
    EXPECT_EQ(bench.restarted, 1);
    EXPECT_EQ(bench.state.List5.ListCount(), 0);
    EXPECT_EQ(bench.image.pixel(10, 20), qRgb(255, 255, 255));  // emptied
    EXPECT_TRUE(bench.files.lastPath().isEmpty());
}

namespace {

// A measurement saved, its file then given the items after its comment as another program
// might have left them.
QString savedWithTail(DataFiles& bench, const QByteArray& tail, QByteArray* saved)
{
    measure(bench);
    const QString path = QDir(bench.folder.path()).filePath("run.mrd");
    bench.ui.fileAnswers.push_back(path);
    bench.files.SaveDataFile([](datafile::SaveStep) { return true; });
    *saved = readBytes(path);
    writeBytes(path, *saved + tail);
    return path;
}

}  // namespace

// Items in another order, twice, among blank lines, one of them unusable: the measurement opens
// with the usable ones, one message names the other with why, the status line says which came
// twice, and Save onto the same file writes the unusable one back as it was.
TEST(DataFileCommands, ItemsInAnyOrderAreUsedAndOneThatCannotBeIsNamedAndKeptOnSave)
{
    DataFiles bench;
    QByteArray saved;
    const QString path = savedWithTail(bench,
                                       "\r\n\"mobirun-quantity=method=rolling\"  \r\n\r\n\"mobirun-lanes=10:60\"\r\n"
                                       "\"mobirun-calibration=monotone-cubic\"\r\n\"mobirun-lanes=20:80;90:150\"\r\n",
                                       &saved);
    bench.ui.clearCalls();
    bench.files.openDataFileAt(path);
    EXPECT_EQ(bench.ui.messages(),
              QStringList{"「" + path + "」の次の項目は読めないため、使わずに開きました。保存するときは、ファイルにあったとおりに"
                          "書き戻します。\n・mobirun-quantity: バンド量の設定として読めません。"});
    EXPECT_EQ(bench.notices, QStringList{"同じ項目が2つ以上あるため、それぞれ最後のものを使いました（mobirun-lanes）。"});
    EXPECT_EQ(bench.state.flag, kSamplePicking);
    EXPECT_EQ(bench.state.model, 2);
    EXPECT_EQ(bench.state.lanes, QString("20:80;90:150"));
    EXPECT_EQ(bench.state.quantity, std::nullopt);

    bench.ui.clearCalls();
    bench.ui.fileAnswers.push_back(path);
    bench.ui.msgBoxAnswers.push_back(toolkit::vbYes);  // replace it
    bench.files.SaveDataFile([](datafile::SaveStep) { return true; });
    const QByteArray picture = QDir(bench.folder.path()).filePath("run.gim").toUtf8();
    EXPECT_EQ(readBytes(path), saved + "\"mobirun-calibration=monotone-cubic\"\r\n\"mobirun-lanes=20:80;90:150\"\r\n"
                                       "\"mobirun-quantity=method=rolling\"\r\n");
    EXPECT_TRUE(saved.startsWith("\"" + picture + "\"\r\n"));

    // Settings the user makes take the place of the ones that could not be read.
    bench.document.setQuantity(QString("method=borders"));
    bench.ui.fileAnswers.push_back(path);
    bench.ui.msgBoxAnswers.push_back(toolkit::vbYes);
    bench.files.SaveDataFile([](datafile::SaveStep) { return true; });
    EXPECT_EQ(readBytes(path), saved + "\"mobirun-calibration=monotone-cubic\"\r\n\"mobirun-lanes=20:80;90:150\"\r\n"
                                       "\"mobirun-quantity=method=borders\"\r\n");
}

// A stored window size the window cannot take would put every mark off its band: the file is
// not opened, one message names it and says why, and it stays as it was.
TEST(DataFileCommands, AStoredSizeTheWindowCannotTakeIsRefusedWithWhy)
{
    const struct {
        QByteArray line;
        QString width, height;
    } cases[] = {{"0,0", "0", "0"}, {"-7995,-9510", "-9510", "-7995"}, {"1,1", "1", "1"}, {"7995,40000", "40000", "7995"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        DataFiles bench;
        QByteArray saved;
        const QString path = savedWithTail(bench, "", &saved);
        QByteArray bytes = saved;
        bytes.replace("\r\n7995,9510\r\n", "\r\n" + c.line + "\r\n");
        ASSERT_NE(bytes, saved);
        writeBytes(path, bytes);
        bench.ui.clearCalls();
        bench.paintedSizes.clear();
        bench.files.openDataFileAt(path);
        EXPECT_EQ(bench.ui.messages(),
                  QStringList{"「" + path + "」を開けません。保存されているウィンドウの大きさ（幅 " + c.width + "、高さ " + c.height +
                              " twip）が、ウィンドウのとれる大きさ（幅 8500～32767、高さ 7500～32767 twip）の外にあるため、"
                              "印をバンドの位置に描けません。"});
        EXPECT_EQ(bench.restarted, 1);
        EXPECT_EQ(bench.state.List5.ListCount(), 0);
        EXPECT_TRUE(bench.paintedSizes.empty());
        EXPECT_EQ(readBytes(path), bytes);
    }
}
