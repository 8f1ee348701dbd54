// Writing the picture copy and the data file: nothing that existed is lost on failure.
#include "datafile/savefiles.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using datafile::PictureCopy;
using datafile::SaveFailure;
using datafile::SaveStep;
using datafile::writeMeasurementFiles;

struct SaveFilesTest : ::testing::Test {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

TEST_F(SaveFilesTest, CopiesThePictureAndWritesTheDataFile)
{
    writeBytes(path("gel.bmp"), "picture bytes");
    QString error;
    ASSERT_TRUE(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")},
                                      path("run1.mrd"), "data bytes", &error))
        << error.toStdString();
    EXPECT_EQ(readBytes(path("run1.gim")), "picture bytes");
    EXPECT_EQ(readBytes(path("run1.mrd")), "data bytes");
    EXPECT_EQ(readBytes(path("gel.bmp")), "picture bytes");
    EXPECT_EQ(entries(), QStringList({"gel.bmp", "run1.gim", "run1.mrd"}));
}

TEST_F(SaveFilesTest, ReplacesBothFiles)
{
    writeBytes(path("gel.bmp"), QByteArray(200000, 'p'));
    writeBytes(path("run1.gim"), "old picture");
    writeBytes(path("run1.mrd"), "old data");
    ASSERT_TRUE(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")},
                                      path("run1.mrd"), "new data", nullptr));
    EXPECT_EQ(readBytes(path("run1.gim")), QByteArray(200000, 'p'));
    EXPECT_EQ(readBytes(path("run1.mrd")), "new data");
}

TEST_F(SaveFilesTest, WithoutACopyOnlyTheDataFileIsWritten)
{
    writeBytes(path("run1.gim"), "the copy");
    ASSERT_TRUE(writeMeasurementFiles(std::nullopt, path("run1.mrd"), "data", nullptr));
    EXPECT_EQ(readBytes(path("run1.gim")), "the copy");
    EXPECT_EQ(readBytes(path("run1.mrd")), "data");
}

TEST_F(SaveFilesTest, VanishedPictureLeavesBothOldFiles)
{
    writeBytes(path("run1.gim"), "old picture");
    writeBytes(path("run1.mrd"), "old data");
    QString error;
    EXPECT_FALSE(writeMeasurementFiles(PictureCopy{path("gone.bmp"), path("run1.gim")},
                                       path("run1.mrd"), "new data", &error));
    EXPECT_TRUE(error.contains("gone.bmp"));
    EXPECT_EQ(readBytes(path("run1.gim")), "old picture");
    EXPECT_EQ(readBytes(path("run1.mrd")), "old data");
    EXPECT_EQ(entries(), QStringList({"run1.gim", "run1.mrd"}));
}

TEST_F(SaveFilesTest, PictureThatIsAFolderFails)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("gel.bmp"));
    EXPECT_FALSE(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")},
                                       path("run1.mrd"), "new data", nullptr));
    EXPECT_EQ(entries(), QStringList({"gel.bmp"}));
}

TEST_F(SaveFilesTest, DataFileThatCannotBeWrittenKeepsTheOldCopy)
{
    // A folder stands where the data file should go.
    writeBytes(path("gel.bmp"), "new picture");
    writeBytes(path("run1.gim"), "old picture");
    ASSERT_TRUE(QDir(dir.path()).mkdir("run1.mrd"));
    EXPECT_FALSE(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")},
                                       path("run1.mrd"), "new data", nullptr));
    EXPECT_EQ(readBytes(path("run1.gim")), "old picture");
    EXPECT_EQ(entries(), QStringList({"gel.bmp", "run1.gim", "run1.mrd"}));
}

// The disk fills while the copy or the data file is written (a file size limit stands in for
// it): the previous pair stays as it was, and no cut file takes a name.
TEST_F(SaveFilesTest, ADiskThatFillsLeavesThePreviousPair)
{
    struct Case {
        qsizetype pictureSize, dataSize;
    };
    for (const Case& c : {Case{200000, 10}, Case{1000, 10000}, Case{10000, 10}}) {
        SCOPED_TRACE(c.pictureSize);
        for (const QString& name : entries())
            QFile::remove(path(name));
        writeBytes(path("gel.bmp"), QByteArray(c.pictureSize, 'p'));
        writeBytes(path("run1.gim"), "old picture");
        writeBytes(path("run1.mrd"), "old data");
        QString error;
        bool written = true;
        {
            const FileSizeLimit limit(4000);
            written = writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")},
                                            path("run1.mrd"), QByteArray(c.dataSize, 'd'), &error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(readBytes(path("run1.gim")), "old picture");
        EXPECT_EQ(readBytes(path("run1.mrd")), "old data");
        EXPECT_EQ(entries(), QStringList({"gel.bmp", "run1.gim", "run1.mrd"}));
    }
}

TEST_F(SaveFilesTest, CopyOntoTheDataFileItselfIsRefused)
{
    writeBytes(path("gel.bmp"), "picture");
    writeBytes(path("run1.gim"), "old data");
    EXPECT_FALSE(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")},
                                       path("run1.gim"), "new data", nullptr));
    EXPECT_EQ(readBytes(path("run1.gim")), "old data");
}

TEST_F(SaveFilesTest, FolderThatDoesNotExistFails)
{
    writeBytes(path("gel.bmp"), "picture");
    EXPECT_FALSE(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("no/run1.gim")},
                                       path("no/run1.mrd"), "data", nullptr));
    EXPECT_EQ(entries(), QStringList({"gel.bmp"}));
}

// Every step of a save that fails, with and without a previous pair and with and without
// a copy to make: whatever stood there before keeps its bytes, and nothing else is left.
struct FailingStep {
    SaveStep step;
    bool withCopy;
    SaveFailure failure;
};

class SaveStepFails : public SaveFilesTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(SaveStepFails, LeavesThePreviousFilesAsTheyWere)
{
    const FailingStep p = GetParam();
    const auto refuse = [&](SaveStep step) { return step != p.step; };
    const std::optional<PictureCopy> copy =
        p.withCopy ? std::optional(PictureCopy{path("gel.bmp"), path("run1.gim")}) : std::nullopt;
    writeBytes(path("gel.bmp"), "new picture");

    // A first save, into an empty folder.
    QString error;
    SaveFailure failure = SaveFailure::None;
    EXPECT_FALSE(writeMeasurementFiles(copy, path("run1.mrd"), "new data", &error, &failure, refuse));
    EXPECT_EQ(failure, p.failure);
    EXPECT_EQ(entries(), QStringList({"gel.bmp"}));

    // A save over the pair of the last one.
    writeBytes(path("run1.gim"), "old picture");
    writeBytes(path("run1.mrd"), "old data");
    EXPECT_FALSE(writeMeasurementFiles(copy, path("run1.mrd"), "new data", &error, &failure, refuse));
    EXPECT_EQ(failure, p.failure);
    if (p.failure == SaveFailure::FolderTakesNoNewFile) {
        EXPECT_EQ(error, QDir::toNativeSeparators(dir.path()));
    }
    EXPECT_EQ(readBytes(path("run1.gim")), "old picture");
    EXPECT_EQ(readBytes(path("run1.mrd")), "old data");
    EXPECT_EQ(readBytes(path("gel.bmp")), "new picture");
    EXPECT_EQ(entries(), QStringList({"gel.bmp", "run1.gim", "run1.mrd"}));
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, SaveStepFails,
    ::testing::Values(FailingStep{SaveStep::CreateCopy, true, SaveFailure::FolderTakesNoNewFile},
                      FailingStep{SaveStep::WriteCopy, true, SaveFailure::Other},
                      FailingStep{SaveStep::CreateDataFile, true, SaveFailure::FolderTakesNoNewFile},
                      FailingStep{SaveStep::WriteDataFile, true, SaveFailure::Other},
                      FailingStep{SaveStep::SetPreviousCopyAside, true, SaveFailure::Other},
                      FailingStep{SaveStep::CommitCopy, true, SaveFailure::Other},
                      FailingStep{SaveStep::CommitDataFile, true, SaveFailure::Other},
                      FailingStep{SaveStep::CreateDataFile, false, SaveFailure::FolderTakesNoNewFile},
                      FailingStep{SaveStep::WriteDataFile, false, SaveFailure::Other},
                      FailingStep{SaveStep::CommitDataFile, false, SaveFailure::Other}));

TEST_F(SaveFilesTest, ReplacingBothFilesLeavesNothingAside)
{
    writeBytes(path("gel.bmp"), "new picture");
    writeBytes(path("run1.gim"), "old picture");
    writeBytes(path("run1.mrd"), "old data");
    QString error;
    SaveFailure failure = SaveFailure::Other;
    ASSERT_TRUE(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")},
                                      path("run1.mrd"), "new data", &error, &failure,
                                      [](SaveStep) { return true; }))
        << error.toStdString();
    EXPECT_EQ(failure, SaveFailure::None);
    EXPECT_EQ(readBytes(path("run1.gim")), "new picture");
    EXPECT_EQ(readBytes(path("run1.mrd")), "new data");
    EXPECT_EQ(entries(), QStringList({"gel.bmp", "run1.gim", "run1.mrd"}));
}

TEST_F(SaveFilesTest, ACopyReachedThroughALinkIsReplacedWhereItLies)
{
    // The copy's name is a link to the file in another folder: the new copy goes there,
    // and the link stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("pictures"));
    writeBytes(path("gel.bmp"), "new picture");
    writeBytes(path("pictures/run1.gim"), "old picture");
    ASSERT_TRUE(QFile::link(path("pictures/run1.gim"), path("run1.gim")));
    ASSERT_TRUE(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")},
                                      path("run1.mrd"), "new data", nullptr));
    EXPECT_TRUE(QFileInfo(path("run1.gim")).isSymLink());
    EXPECT_EQ(readBytes(path("pictures/run1.gim")), "new picture");
    EXPECT_EQ(QDir(path("pictures")).entryList(QDir::Files | QDir::Hidden), QStringList({"run1.gim"}));
}

}  // namespace
