// Writing the picture copy and the data file: nothing that existed is lost on failure.
#include "datafile/savefiles.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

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

namespace {

// The program dies after each step of a save over the pair of the last one, with a picture
// of a real scan's size: the data file always finds a copy beside it, and the next start
// leaves the previous pair or the new one, nothing else, and says so when the save did not
// finish.
struct DyingSave {
    SaveStep lastDone;
    bool finished;  // the new pair has its names
};

class SaveDiesAfterStep : public SaveFilesTest, public ::testing::WithParamInterface<DyingSave> {};

TEST_P(SaveDiesAfterStep, TheNextStartFindsAPairThatOpens)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const DyingSave p = GetParam();
    const QByteArray newPicture(36 << 20, 'n');
    writeBytes(path("gel.bmp"), newPicture);
    writeBytes(path("run1.gim"), "old picture");
    writeBytes(path("run1.mrd"), "old data");
    const QString notes = path("recovered");
    EXPECT_EXIT(
        {
            writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")}, path("run1.mrd"), "new data",
                                  nullptr, nullptr, {}, notes, [&](SaveStep step) {
                                      if (step == p.lastDone)
                                          std::_Exit(3);
                                  });
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "");

    // Whatever moment it died at, the data file has a copy to open.
    const QByteArray data = readBytes(path("run1.mrd"));
    EXPECT_EQ(data, p.finished ? "new data" : "old data");
    const QByteArray copy = readBytes(path("run1.gim"));
    EXPECT_TRUE(copy == "old picture" || copy == newPicture);

    const QStringList told = datafile::finishInterruptedSaves(notes, {dir.path()});
    EXPECT_EQ(readBytes(path("run1.mrd")), p.finished ? "new data" : "old data");
    EXPECT_TRUE(readBytes(path("run1.gim")) == (p.finished ? newPicture : QByteArray("old picture")));
    EXPECT_EQ(entries(), QStringList({"gel.bmp", "recovered", "run1.gim", "run1.mrd"}));
    EXPECT_TRUE(QDir(notes).isEmpty());
    const QString shownPath = QDir::toNativeSeparators(path("run1.mrd"));
    QStringList expected;
    if (!p.finished) {
        expected << "前回、" + shownPath + " の保存が終わる前にプログラムが終了しました。\n"
                        "このファイルと画像のコピーは、保存する前のままです。";
        if (p.lastDone == SaveStep::CommitCopy)
            expected.back() += "\n画像のコピー " + QDir::toNativeSeparators(path("run1.gim")) +
                               " を、保存する前のものに戻しました。";
    }
    EXPECT_EQ(told, expected);
    // A second start has nothing more to say.
    EXPECT_TRUE(datafile::finishInterruptedSaves(notes, {dir.path()}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, SaveDiesAfterStep,
    ::testing::Values(DyingSave{SaveStep::NoteSave, false}, DyingSave{SaveStep::CreateCopy, false},
                      DyingSave{SaveStep::WriteCopy, false}, DyingSave{SaveStep::CreateDataFile, false},
                      DyingSave{SaveStep::WriteDataFile, false}, DyingSave{SaveStep::SetPreviousCopyAside, false},
                      DyingSave{SaveStep::CommitCopy, false}, DyingSave{SaveStep::CommitDataFile, true},
                      DyingSave{SaveStep::ForgetPreviousCopy, true}));

// A first save under a name that dies before its data file has its name leaves no copy of
// nothing behind, and says that the file was not saved.
TEST_F(SaveFilesTest, AFirstSaveThatDiesLeavesNothingBehind)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    writeBytes(path("gel.bmp"), "new picture");
    const QString notes = path("recovered");
    EXPECT_EXIT(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")}, path("run1.mrd"), "new data",
                                      nullptr, nullptr, {}, notes,
                                      [](SaveStep step) {
                                          if (step == SaveStep::CommitCopy)
                                              std::_Exit(3);
                                      }),
                ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(datafile::finishInterruptedSaves(notes),
              QStringList{"前回、" + QDir::toNativeSeparators(path("run1.mrd")) +
                          " の保存が終わる前にプログラムが終了しました。\nこのファイルは保存されていません。"});
    EXPECT_EQ(entries(), QStringList({"gel.bmp", "recovered"}));
}

// A copy an earlier version of the program set aside and never put back takes its name
// again; one beside a copy of that name stays, named to the user.
TEST_F(SaveFilesTest, ACopyLeftAsideByAnEarlierSaveIsPutBack)
{
    writeBytes(path("run1.mrd"), "data");
    writeBytes(path("run1.gim.previous-a1B2c3"), "run1's picture");
    writeBytes(path("run2.gim"), "run2's new picture");
    writeBytes(path("run2.gim.previous-x9Y8z7"), "run2's old picture");
    const QStringList told = datafile::finishInterruptedSaves(path("recovered"), {dir.path()});
    EXPECT_EQ(readBytes(path("run1.gim")), "run1's picture");
    EXPECT_EQ(told, QStringList({"保存が途中で終わったときに別の名前になっていた画像のコピー " +
                                     QDir::toNativeSeparators(path("run1.gim.previous-a1B2c3")) + " を、" +
                                     QDir::toNativeSeparators(path("run1.gim")) + " に戻しました。",
                                 "保存が途中で終わったときの画像のコピー " +
                                     QDir::toNativeSeparators(path("run2.gim.previous-x9Y8z7")) + " が残っています。\n" +
                                     QDir::toNativeSeparators(path("run2.gim")) +
                                     " とは別のファイルです。要らなければ削除してください。"}));
    EXPECT_EQ(entries(), QStringList({"run1.gim", "run1.mrd", "run2.gim", "run2.gim.previous-x9Y8z7"}));
}

// The reasons the system gives, as the user reads them.
TEST(SaveFileReasons, SayWhatIsWrongInTheUsersWords)
{
    struct Case {
        int error;
        const char* text;
    };
    for (const Case c : {Case{ENOSPC, "ディスクがいっぱいです。"}, Case{EACCES, "書き込む権限がありません。"},
                         Case{EROFS, "読み取り専用のディスクです。"}, Case{ENOENT, "ファイルまたはフォルダーがありません。"},
                         Case{EFBIG, "ファイルが、このディスクに書ける大きさを超えています。"}})
        EXPECT_EQ(datafile::systemReason(c.error), QString::fromUtf8(c.text)) << c.error;
    EXPECT_TRUE(datafile::systemReason(ENOTSUP).endsWith(QStringLiteral(" (%1)").arg(ENOTSUP)));
}

// The disk that fills names the file and says why.
TEST_F(SaveFilesTest, ADiskThatFillsSaysWhy)
{
    writeBytes(path("gel.bmp"), QByteArray(20000, 'p'));
    QString error;
    {
        const FileSizeLimit limit(4000);
        EXPECT_FALSE(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("run1.gim")}, path("run1.mrd"),
                                           "data", &error));
    }
    EXPECT_EQ(error, QDir::toNativeSeparators(path("run1.gim")) + "\nファイルが、このディスクに書ける大きさを超えています。");
}

}  // namespace

namespace {

// A save that died on a disk taken out since is set right once the disk is back, not before.
TEST_F(SaveFilesTest, ASaveOnADiskNotThereIsSetRightWhenItIsBack)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(QDir(dir.path()).mkdir("stick"));
    writeBytes(path("gel.bmp"), "new picture");
    writeBytes(path("stick/run1.gim"), "old picture");
    writeBytes(path("stick/run1.mrd"), "old data");
    const QString notes = path("recovered");
    EXPECT_EXIT(writeMeasurementFiles(PictureCopy{path("gel.bmp"), path("stick/run1.gim")}, path("stick/run1.mrd"),
                                      "new data", nullptr, nullptr, {}, notes,
                                      [](SaveStep step) {
                                          if (step == SaveStep::CommitCopy)
                                              std::_Exit(3);
                                      }),
                ::testing::ExitedWithCode(3), "");
    ASSERT_TRUE(QDir(dir.path()).rename("stick", "away"));
    EXPECT_TRUE(datafile::finishInterruptedSaves(notes).isEmpty());
    ASSERT_TRUE(QDir(dir.path()).rename("away", "stick"));
    EXPECT_EQ(datafile::finishInterruptedSaves(notes).size(), 1);
    EXPECT_EQ(readBytes(path("stick/run1.gim")), "old picture");
    EXPECT_EQ(QDir(path("stick")).entryList(QDir::Files), QStringList({"run1.gim", "run1.mrd"}));
}

}  // namespace
