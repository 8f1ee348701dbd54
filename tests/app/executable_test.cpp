// The real program started in a folder of its own: the data folder and the marker file.
#include "support/testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Starts the copied program, waits until `ready` holds or the time runs out, and stops it.
bool runProgram(const QString& program, const std::function<bool()>& ready, int waitMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return false;
    QElapsedTimer clock;
    clock.start();
    bool seen = false;
    while (clock.elapsed() < waitMs && process.state() == QProcess::Running) {
        if (ready()) {
            seen = true;
            break;
        }
        QTest::qWait(50);
    }
    const bool stillRunning = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(5000);
    return seen && stillRunning;
}

}  // namespace

TEST(Executable, CreatesTheDataFolderAndMarkerFileOnceAfterTheSplash)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("mobirun");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MOBIRUN_EXECUTABLE), program));
    QDir(dir.path()).mkdir("mobirun_data");  // another name, not the data folder
    const QString marker = dir.filePath("MOBIRUN_DATA/markerfile");

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runProgram(program, [&] { return readBytes(marker) == QByteArray("\"\"\r\n"); }, 20000));
    EXPECT_GE(clock.elapsed(), 1900);  // the splash shows for two seconds first
    EXPECT_TRUE(QFileInfo(dir.filePath("MOBIRUN_DATA")).isDir());
    EXPECT_TRUE(QDir(dir.filePath("mobirun_data")).isEmpty());

    // A second start changes neither.
    writeBytes(marker, "\"97.4\"\r\n");
    const QDateTime modified = QFileInfo(marker).lastModified();
    EXPECT_FALSE(runProgram(program, [] { return false; }, 3500));  // runs until stopped
    EXPECT_EQ(readBytes(marker), QByteArray("\"97.4\"\r\n"));
    EXPECT_EQ(QFileInfo(marker).lastModified(), modified);
    EXPECT_EQ(QDir(dir.filePath("MOBIRUN_DATA")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"markerfile"});
}

namespace {

struct Finished {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end with the given arguments and environment changes.
Finished runToEnd(const QStringList& arguments, const QMap<QString, QString>& environment)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MOBIRUN_EXECUTABLE), arguments);
    process.waitForFinished(20000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace

TEST(Executable, VersionAndHelpPrintWithoutADisplay)
{
    // On the X11 platform without a display a window could not even be made.
    const QMap<QString, QString> noDisplay{{"QT_QPA_PLATFORM", "xcb"}};
    const Finished version = runToEnd({"--version"}, noDisplay);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QByteArray("MOBI-RUN 2.2\n"));
    EXPECT_EQ(version.err, QByteArray());

    const Finished help = runToEnd({"--help"}, noDisplay);
    EXPECT_EQ(help.exitCode, 0);
    const QString helpPath = QFileInfo(QStringLiteral(MOBIRUN_EXECUTABLE)).absolutePath() + "/help.txt";
    EXPECT_TRUE(help.out.startsWith("Usage: "));
    EXPECT_TRUE(help.out.contains("Help: " + helpPath.toLocal8Bit() + "\n")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("[file...]"));
    EXPECT_TRUE(help.out.contains("(BMP, JPEG, GIF, PNG or TIFF)")) << help.out.toStdString();
}

TEST(Executable, CommandLineMistakesEndTheProgramWithAReason)
{
    const QMap<QString, QString> offscreen{{"QT_QPA_PLATFORM", "offscreen"}};
    const Finished unknown = runToEnd({"--frobnicate"}, offscreen);
    EXPECT_EQ(unknown.exitCode, 1);
    // (The platform may say a word of its own before.)
    EXPECT_TRUE(unknown.err.endsWith("\nMOBI-RUN: Unknown option 'frobnicate'.\n") ||
                unknown.err == "MOBI-RUN: Unknown option 'frobnicate'.\n")
        << unknown.err.toStdString();

    const Finished two = runToEnd({"a.mrd", "b.mrd"}, offscreen);
    EXPECT_EQ(two.exitCode, 1);
    EXPECT_TRUE(two.err.endsWith("\nMOBI-RUN: Only one file can be opened at a time.\n") ||
                two.err == "MOBI-RUN: Only one file can be opened at a time.\n")
        << two.err.toStdString();
}

// --analyze without a display and without a platform named: the table on standard output, only
// the program's own progress on standard error (no decoder's warning about the TIFF's tags).
TEST(Executable, AnalyzeMeasuresWithoutADisplayAndSaysOnlyItsProgress)
{
    QTemporaryDir dir, runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MOBIRUN_EXECUTABLE),
                  {"--analyze", "--ladder", "1 kb Plus DNA Ladder", "--ladder-lanes", "1", "--out", dir.path(),
                   QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(QRegularExpression(R"(^1/1 ladder-1kb-plus-4-lanes\.tif \d+\.\d\d s\n$)").match(err).hasMatch())
        << err.toStdString();
    const QStringList rows = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.front().startsWith("file\tkind\tlane\t"));
    EXPECT_EQ(rows.filter("\tmarker\t").size(), 15);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"ladder-1kb-plus-4-lanes.gim", "ladder-1kb-plus-4-lanes.mrd", "ladder-1kb-plus-4-lanes.tsv"}));
}
