// The measurement being worked on, kept in the recovered folder as it changes, so that the
// next start after the program died offers it.
#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class MeasurementDocument;
struct MeasurementState;

namespace recovery {

// The folder of the measurements being worked on: "recovered/unsaved/" in the data folder.
QString unsavedFolder(const MeasurementState& st);

// Keeps the document's measurement, when it holds unsaved work, as a data file with its
// picture copy in the folder, under a name of this program's own; removes them when there
// is nothing unsaved. The writes run on a thread of their own, in the order asked for; the
// user-interface thread only makes the data file's bytes. A file lock tells a running
// program's file from one left behind.
class WorkInProgress {
public:
    // At most one write in this time after a change.
    static constexpr int kIntervalMs = 2000;

    WorkInProgress(const MeasurementDocument& document, std::function<QString()> typedComment,
                   std::function<QString()> folder);
    // An orderly end: waits for a write under way and removes the files (only a program that
    // dies leaves them).
    ~WorkInProgress();
    WorkInProgress(const WorkInProgress&) = delete;
    WorkInProgress& operator=(const WorkInProgress&) = delete;

    // The measurement changed: it is written within kIntervalMs, once for all changes till then.
    void changed();
    // Written, or removed when nothing is unsaved, at once (the files on their thread).
    void update();
    // Every write asked for is on the disk.
    void waitForWrites();
    // The program ends normally, its unsaved work kept elsewhere: nothing is left to offer.
    void finish();
    // The data file kept now; empty when none.
    QString dataFile() const;
    // For tests: leaves the files behind as a program that dies does.
    void abandon();

private:
    void remove();

    const MeasurementDocument& document_;
    std::function<QString()> typedComment_;
    std::function<QString()> folder_;
    QTimer timer_;
    QThreadPool writer_;
    std::unique_ptr<QLockFile> lock_;
    QString base_;          // the files' path without extension, while they are kept
    QString copiedFrom_;    // the picture the copy was made from
    bool written_ = false;
};

// A measurement whose program died while working on it.
struct LeftWork {
    QString dataFile;
    QString pictureName;  // the file name of the picture it was made on
    QDateTime written;    // when it was last kept
};

// The measurements in the folder whose program is no longer running, oldest first.
std::vector<LeftWork> workLeftBehind(const QString& folder);

// Moves one among the recovered measurements of the recovered folder, named by the time it
// was last kept, as recovery::keep names them; the data file's path there, or empty.
QString keepLeftWork(const LeftWork& work, const QString& recoveredFolder);

// The question of the next start: "前回の作業が保存されずに終了しました。" and a line that
// names it and asks whether to open it.
QString leftWorkQuestion(const LeftWork& work, const QString& keptAs);

}  // namespace recovery
