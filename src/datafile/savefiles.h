// Writing the picture copy and the data file of a Save so that a failure at any point
// leaves every file that existed before exactly as it was.
#pragma once

#include <QByteArray>
#include <QString>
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
    CreateCopy,            // the new copy's temporary file, beside the copy
    WriteCopy,             // the picture's bytes into it
    CreateDataFile,        // the new data file's temporary file, beside the data file
    WriteDataFile,         // the data file's bytes into it
    SetPreviousCopyAside,  // the copy of the last save moves to a name of its own
    CommitCopy,            // the new copy takes the copy's name
    CommitDataFile,        // the new data file takes the data file's name
};

// Lets a test make a step fail: a step for which it answers false fails as if the file
// system had refused it, before it changes anything.
using StepCheck = std::function<bool(SaveStep)>;

// Why writing failed.
enum class SaveFailure {
    None,
    FolderTakesNoNewFile,  // the folder exists but no file can be created in it (read-only);
                           // the error is that folder's path
    Other,
};

// Copies the picture byte for byte (when a copy is asked for) and writes the data file.
// Both are written to temporary files beside their targets and put in place only when
// everything is on disk. The previous copy is kept aside until the new data file has its
// name and is put back when that fails, so that on any failure the previous data file and
// its copy stay as they were and no temporary file is left. A copy that would land on the
// data file itself is refused. On failure returns false with the reason in *error and its
// kind in *failure.
bool writeMeasurementFiles(const std::optional<PictureCopy>& copy, const QString& dataFilePath,
                           const QByteArray& dataBytes, QString* error,
                           SaveFailure* failure = nullptr, const StepCheck& mayRun = {});

}  // namespace datafile
