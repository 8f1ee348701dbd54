// Writing the picture copy and the data file: nothing that existed is lost on failure.
#include "datafile/savefiles.h"

#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using datafile::PictureCopy;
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

}  // namespace
