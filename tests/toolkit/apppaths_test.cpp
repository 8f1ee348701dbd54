// The data folder's place and the help text's, in a build folder and installed.
#include "toolkit/apppaths.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

enum class Where { Beside, User };

}  // namespace

TEST(DataFolder, BesideTheExecutableWhenItCanBeThereElseInTheUsersDataLocation)
{
    struct Case {
        const char* what;
        const char* app;   // the executable's folder, under the temporary folder
        const char* user;  // the user's data location
        std::function<void(const QString& root)> prepare;
        Where where;
    };
    const std::vector<Case> cases = {
        {"a writable folder, no data folder yet", "bin", "user", [](const QString&) {}, Where::Beside},
        {"the data folder already there", "bin", "user",
         [](const QString& root) { QDir(root).mkpath("bin/MOBIRUN_DATA"); }, Where::Beside},
        {"only another letter case there", "bin", "user",
         [](const QString& root) { QDir(root).mkpath("bin/mobirun_data"); }, Where::Beside},
        {"a folder that cannot hold folders", "file/bin", "deep/user/location",
         [](const QString& root) { writeBytes(root + "/file", "a file"); }, Where::User},
        {"a file of the data folder's name", "bin", "user",
         [](const QString& root) { writeBytes(root + "/bin/MOBIRUN_DATA", "a file"); }, Where::User},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString root = dir.path();
        QDir(root).mkpath("bin");
        c.prepare(root);
        const QString app = root + "/" + c.app;
        const QString user = root + "/" + c.user;

        const apppaths::DataFolder chosen = apppaths::chooseDataFolder(app, user);
        const QString expected = (c.where == Where::Beside ? app : user) + "/MOBIRUN_DATA/";
        EXPECT_EQ(chosen.path, expected);
        EXPECT_TRUE(chosen.ready);
        EXPECT_EQ(chosen.error, QString());
        EXPECT_TRUE(QFileInfo(expected).isDir());
        // The other place is left alone.
        if (c.where == Where::Beside) {
            EXPECT_FALSE(QFileInfo::exists(user));
        }
    }
}

TEST(DataFolder, NeitherPlaceCanTakeIt)
{
    QTemporaryDir dir;
    writeBytes(dir.path() + "/file", "a file");
    const apppaths::DataFolder chosen =
        apppaths::chooseDataFolder(dir.path() + "/file/bin", dir.path() + "/file/user");
    EXPECT_EQ(chosen.path, dir.path() + "/file/user/MOBIRUN_DATA/");
    EXPECT_FALSE(chosen.ready);
    EXPECT_EQ(chosen.error, QStringLiteral("Not a directory"));

    // Without a user's data location, the place beside the executable is the one named.
    const apppaths::DataFolder besideOnly = apppaths::chooseDataFolder(dir.path() + "/file/bin", "");
    EXPECT_EQ(besideOnly.path, dir.path() + "/file/bin/MOBIRUN_DATA/");
    EXPECT_FALSE(besideOnly.ready);
    EXPECT_EQ(besideOnly.error, QStringLiteral("Not a directory"));
}

TEST(HelpFile, BesideTheExecutableOrWhereTheInstallPutsIt)
{
    struct Case {
        const char* what;
        bool beside;     // bin/help.txt
        bool installed;  // share/mobirun/help.txt
        const char* expected;
    };
    const Case cases[] = {
        {"a build folder", true, false, "bin/help.txt"},
        {"installed", false, true, "share/mobirun/help.txt"},
        {"both: the one beside wins", true, true, "bin/help.txt"},
        {"neither: named beside", false, false, "bin/help.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("bin");
        QDir(dir.path()).mkpath("share/mobirun");
        if (c.beside)
            writeBytes(dir.path() + "/bin/help.txt", "help");
        if (c.installed)
            writeBytes(dir.path() + "/share/mobirun/help.txt", "help");
        EXPECT_EQ(apppaths::helpFile(dir.path() + "/bin"), dir.path() + "/" + c.expected);
        EXPECT_EQ(apppaths::helpFile(dir.path() + "/bin/"), dir.path() + "/" + c.expected);
    }
}
