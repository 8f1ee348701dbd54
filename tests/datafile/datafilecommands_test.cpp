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
    datafile::DataFileCommands files{document, ui, image, recompute, saveDialog, openDialog,
                                     datafile::DataFileCommands::Hooks{[this] { ++kept; }, [this] { ++restarted; }}};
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
