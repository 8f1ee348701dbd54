// Writing the picture copy and the data file of a Save so that a failure at any point
// leaves every file that existed before exactly as it was, and a program that dies in the
// middle of it leaves a pair that opens.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace datafile {

// The picture file of the measurement and where its copy goes.
struct PictureCopy {
    QString from;
    QString to;
};

// The steps of writing the two files, in their order; each of them can fail.
enum class SaveStep {
    NoteSave,              // a note of the save's files, for the next start should it die
    CreateCopy,            // the new copy's temporary file, beside the copy
    WriteCopy,             // the picture's bytes into it, on the disk
    CreateDataFile,        // the new data file's temporary file, beside the data file
    WriteDataFile,         // the data file's bytes into it, on the disk
    SetPreviousCopyAside,  // the copy of the last save gets a second name of its own
    CommitCopy,            // the new copy takes the copy's name, in one step
    CommitDataFile,        // the new data file takes the data file's name, in one step
    ForgetPreviousCopy,    // the second name of the last copy, and the note, go
};

// Lets a test make a step fail: a step for which it answers false fails as if the file
// system had refused it, before it changes anything.
using StepCheck = std::function<bool(SaveStep)>;
// Told after each step is done: a test stops the process there, as a power cut would.
using StepDone = std::function<void(SaveStep)>;

// Why writing failed.
enum class SaveFailure {
    None,
    FolderTakesNoNewFile,  // the folder exists but no file can be created in it (read-only);
                           // the error is that folder's path
    Other,
    PreviousCopyKeptAside,  // the new copy had its name and the previous one could not get
                            // it back: the error names where it is
};

// Copies the picture byte for byte (when a copy is asked for) and writes the data file.
// Both are written to temporary files beside their targets and synced; then the new copy
// takes its name, then the new data file takes its own. The previous copy keeps a second
// name until the new data file has its name, so that the previous data file always finds
// its own copy: on any failure the previous pair is put back as it was and no temporary file
// is left. When notesFolder is given, the save's files are noted there while it runs, so
// that a start after the program died in it sets them right (finishInterruptedSaves). A
// copy that would land on the data file itself is refused. On failure returns false with
// "file\nreason" (or the folder's path alone for a folder that takes no new file) in *error
// and its kind in *failure.
bool writeMeasurementFiles(const std::optional<PictureCopy>& copy, const QString& dataFilePath,
                           const QByteArray& dataBytes, QString* error,
                           SaveFailure* failure = nullptr, const StepCheck& mayRun = {},
                           const QString& notesFolder = {}, const StepDone& afterStep = {});

// What the system's error number means for a file being written or read, in the user's words:
// "ディスクがいっぱいです。" for a full disk, and so on.
QString systemReason(int errorNumber);

// Sets right the saves noted in the folder whose program died in them: a save that did not
// finish gives the previous data file its previous copy back and removes its temporary files;
// one that finished only loses its note. Copies left aside beside a data file in
// alsoLookIn ("run1.gim.previous-…", with no "run1.gim") take their name back. Saves of
// another program still running are left alone. One text for the user for each file set
// right, naming it; none when there was nothing to tell.
QStringList finishInterruptedSaves(const QString& notesFolder, const QStringList& alsoLookIn = {});

// A copy a save that did not finish left under a name of its own beside the copy's name
// ("run1.gim.previous-…"), the newest; empty when there is none.
QString copySetAside(const QString& copyPath);

}  // namespace datafile
