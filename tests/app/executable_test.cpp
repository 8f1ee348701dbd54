// The real program started in a folder of its own: the data folder and the marker file.
#include "support/testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
