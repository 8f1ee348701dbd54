// The folders and files the image open window offers: pattern, listing, paths, volumes.
#include "image/picturefolder.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace picturefolder;

// Checks the picture folder functions against literal tables and against real files in temporary
// folders. Each test makes its own folder, which QTemporaryDir deletes at the end of the scope, so
// the tests share no state and need no order. Results are compared as exact strings, so sort
// order, letter case and every slash count.
TEST(PictureFolder, PatternMatchesThePictureExtensionsWhateverTheCase)
{
    const struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"gel.bmp", true},      {"gel.JPG", true},      {"GEL.Gif", true},
        {"a.b.bmp", true},      {"gel.jpg", true},      {"gel.jpeg", true},
        {"gel.png", true},      {"gel.bmp.txt", false}, {"gelbmp", false},
        {"gel.bm", false},      {"gel", false},         {"gel.tif", true},
        {"SCAN.TIFF", true},    {"gel.pgm", false},     {"gel.webp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesPattern(QString::fromLatin1(c.name)), c.listed) << c.name;
}

TEST(PictureFolder, ListsOrdinaryVisibleMatchingFilesSortedByName)
{
    QTemporaryDir dir;
    // The names are created out of order, and .hidden.bmp has a matching extension, so only its
    // leading dot can keep it out. The content "x" is no picture: listing goes by name alone.
    for (const char* name : {"gel.bmp", "gel.JPG", "b.GIF", "gel.jpeg", "gel.png", ".hidden.bmp", "A.gif"})
        writeBytes(dir.filePath(QString::fromLatin1(name)), "x");
    QDir(dir.path()).mkdir("folder.bmp");  // a folder is no file to open
    // The order ignores case: gel.jpeg precedes gel.JPG because e comes before g, whereas a plain
    // byte order would put gel.JPG ahead of gel.bmp.
    EXPECT_EQ(pictureFileNames(dir.path()),
              QStringList({"A.gif", "b.GIF", "gel.bmp", "gel.jpeg", "gel.JPG", "gel.png"}));
    EXPECT_EQ(subfolderNames(dir.path()), QStringList({"folder.bmp"}));
}

TEST(PictureFolder, SubfoldersLeaveOutHiddenOnes)
{
    QTemporaryDir dir;
    for (const char* name : {"scans", ".cache", "Blots", "archive"})
        QDir(dir.path()).mkdir(QString::fromLatin1(name));
    EXPECT_EQ(subfolderNames(dir.path()), QStringList({"archive", "Blots", "scans"}));
}

TEST(PictureFolder, ChosenPathAlwaysInsertsTheSeparator)
{
    const struct {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"/home/lab/scans", "gel.bmp", "/home/lab/scans/gel.bmp"},
        {"/", "gel.bmp", "//gel.bmp"},                     // a root gives two in a row
        {"/media/usb/", "gel.bmp", "/media/usb//gel.bmp"},
        {"/home/lab/scans", "", "/home/lab/scans/"},       // no file chosen: the folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(chosenPath(QString::fromLatin1(c.folder), QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.path));
}

TEST(PictureFolder, ADoubledSeparatorStillNamesTheFile)
{
    QTemporaryDir dir;
    savePicture(quadrantPicture(8, 6), dir.path(), "gel.bmp", "BMP");
    // The temporary path has no trailing slash, so the one added here and the one chosenPath
    // inserts make two, which the file system reads as one.
    EXPECT_TRUE(QFileInfo(chosenPath(dir.path() + "/", "gel.bmp")).isFile());
}

TEST(PictureFolder, FolderChainRunsFromTheRoot)
{
    EXPECT_EQ(folderChain("/home/lab/scans"), QStringList({"/", "/home", "/home/lab", "/home/lab/scans"}));
    EXPECT_EQ(folderChain("/"), QStringList({"/"}));
    // The dots and the trailing slash must go before the path is split, or they would appear as
    // extra links in the chain.
    EXPECT_EQ(folderChain("/home/lab/../lab/./scans/"),
              QStringList({"/", "/home", "/home/lab", "/home/lab/scans"}));
    EXPECT_EQ(normalFolder("/tmp/a/../b/"), "/tmp/b");
    EXPECT_EQ(normalFolder("/"), "/");
}

TEST(PictureFolder, ReadableFoldersAndVolumes)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("gel.bmp"), "x");
    EXPECT_TRUE(isReadableFolder(dir.path()));
    EXPECT_FALSE(isReadableFolder(dir.filePath("gel.bmp")));
    EXPECT_FALSE(isReadableFolder(dir.filePath("gone")));

    const QStringList roots = volumeRoots();
    // Stops the test here on an empty list, since constFirst() below needs an element.
    ASSERT_FALSE(roots.isEmpty());
    EXPECT_EQ(roots.constFirst(), "/");
    // removeDuplicates() edits the list in place and returns how many entries it removed, hence
    // the copy.
    QStringList unique = roots;
    EXPECT_EQ(unique.removeDuplicates(), 0);
    EXPECT_TRUE(volumeReady("/"));
    EXPECT_FALSE(volumeReady(dir.filePath("no-such-volume")));
    // The root must be spelled exactly as in the list for contains() to find it.
    EXPECT_TRUE(roots.contains(volumeRootOf(dir.path())));
}
