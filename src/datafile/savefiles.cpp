// Writing the picture copy and the data file of a Save so that a failure at any point
// leaves every file that existed before exactly as it was.
#include "datafile/savefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace datafile {
namespace {

class Writer {
public:
    Writer(QString* error, SaveFailure* failure, const StepCheck& mayRun)
        : error_(error), failure_(failure), mayRun_(mayRun)
    {
    }

    bool allowed(SaveStep step) const { return !mayRun_ || mayRun_(step); }

    bool fail(const QString& reason, SaveFailure kind = SaveFailure::Other)
    {
        if (error_)
            *error_ = reason;
        if (failure_)
            *failure_ = kind;
        return false;
    }

    // Opens the temporary file that will take the target's name. When it cannot be
    // created, tells a folder that takes no new file (a read-only one), whose path then
    // is the error, from other causes.
    bool create(QSaveFile& file, SaveStep step)
    {
        const QString folder = QFileInfo(file.fileName()).absolutePath();
        // Unbuffered, so that a write the disk refuses fails the save: a failure while a
        // buffer is flushed at commit would otherwise go unseen, and a cut file take the name.
        if (allowed(step) && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return true;
        if (QFileInfo(folder).isDir() && (!allowed(step) || !folderTakesNewFile(folder)))
            return fail(QDir::toNativeSeparators(folder), SaveFailure::FolderTakesNoNewFile);
        return fail(file.fileName() + QLatin1String(": ") + file.errorString());
    }

    // Streams the picture into the copy's temporary file.
    bool fillCopy(const QString& from, QSaveFile& target)
    {
        QFile source(from);
        if (QFileInfo(from).isDir() || !source.open(QIODevice::ReadOnly))
            return fail(from + QLatin1String(": ") + source.errorString());
        constexpr qint64 kChunk = 1 << 16;
        while (!source.atEnd()) {
            const QByteArray chunk = source.read(kChunk);
            if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
                return fail(from + QLatin1String(": ") + source.errorString());
            if (target.write(chunk) != chunk.size())
                return fail(target.fileName() + QLatin1String(": ") + target.errorString());
        }
        if (!allowed(SaveStep::WriteCopy))
            return fail(target.fileName() + QLatin1String(": refused"));
        return true;
    }

    // Puts the temporary file in the target's place; a refused step leaves it uncommitted,
    // and QSaveFile then removes it.
    bool commit(QSaveFile& file, SaveStep step)
    {
        if (!allowed(step))
            file.cancelWriting();
        if (file.commit())
            return true;
        return fail(file.fileName() + QLatin1String(": ") + file.errorString());
    }

private:
    static bool folderTakesNewFile(const QString& folder)
    {
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".mobirun-XXXXXX")));
        return probe.open();
    }

    QString* error_;
    SaveFailure* failure_;
    const StepCheck& mayRun_;
};

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Moves a file onto a name, replacing any file of that name in one step.
bool moveOnto(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    return !error;
}

// The copy of the last save, kept under a name of its own beside it while the new copy
// and data file take their names.
class PreviousCopy {
public:
    // The copy's name as QSaveFile resolves it: the file a symbolic link leads to.
    explicit PreviousCopy(const QString& copyPath) : copyPath_(copyPath)
    {
        QFileInfo info(copyPath);
        for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
            info.setFile(info.symLinkTarget());
        if (!info.isSymLink())
            copyPath_ = info.filePath();
    }
    PreviousCopy(const PreviousCopy&) = delete;
    PreviousCopy& operator=(const PreviousCopy&) = delete;

    // True when there was no previous copy or it is now aside.
    bool setAside()
    {
        if (!QFileInfo::exists(copyPath_))
            return true;
        QTemporaryFile name(copyPath_ + QLatin1String(".previous-XXXXXX"));
        name.setAutoRemove(false);
        if (!name.open())
            return false;
        asidePath_ = name.fileName();
        name.close();
        if (!moveOnto(copyPath_, asidePath_)) {
            QFile::remove(asidePath_);
            asidePath_.clear();
            return false;
        }
        return true;
    }

    // Brings back what stood at the copy's name before: the previous copy, or nothing.
    bool putBack()
    {
        if (asidePath_.isEmpty())
            return !QFileInfo::exists(copyPath_) || QFile::remove(copyPath_);
        if (!moveOnto(asidePath_, copyPath_))
            return false;
        asidePath_.clear();
        return true;
    }

    // The new pair is in place: the previous copy is no longer needed.
    void forget()
    {
        if (!asidePath_.isEmpty())
            QFile::remove(asidePath_);
        asidePath_.clear();
    }

    const QString& asidePath() const { return asidePath_; }

private:
    QString copyPath_;
    QString asidePath_;
};

}  // namespace

bool writeMeasurementFiles(const std::optional<PictureCopy>& copy, const QString& dataFilePath,
                           const QByteArray& dataBytes, QString* error, SaveFailure* failure,
                           const StepCheck& mayRun)
{
    if (failure)
        *failure = SaveFailure::None;
    Writer writer(error, failure, mayRun);

    // An uncommitted QSaveFile removes its temporary file when it goes out of scope.
    std::optional<QSaveFile> copyFile;
    if (copy) {
        if (QFileInfo(copy->to).absoluteFilePath() == QFileInfo(dataFilePath).absoluteFilePath())
            return writer.fail(copy->to + QLatin1String(": the picture copy would replace the data file"));
        copyFile.emplace(copy->to);
        if (!writer.create(*copyFile, SaveStep::CreateCopy) || !writer.fillCopy(copy->from, *copyFile))
            return false;
    }

    QSaveFile dataFile(dataFilePath);
    if (!writer.create(dataFile, SaveStep::CreateDataFile))
        return false;
    if (dataFile.write(dataBytes) != dataBytes.size())
        return writer.fail(dataFilePath + QLatin1String(": ") + dataFile.errorString());
    if (!writer.allowed(SaveStep::WriteDataFile))
        return writer.fail(dataFilePath + QLatin1String(": refused"));

    if (!copyFile) {
        return writer.commit(dataFile, SaveStep::CommitDataFile);
    }

    // The data file names its copy, so the previous copy must come back whenever the new
    // data file does not take its name: the previous pair then stays as it was.
    PreviousCopy previous(copy->to);
    if (!writer.allowed(SaveStep::SetPreviousCopyAside) || !previous.setAside())
        return writer.fail(copy->to + QLatin1String(": the previous copy cannot be set aside"));
    const auto undo = [&] {
        if (!previous.putBack() && error)
            *error += QLatin1String("; the previous copy is kept as ") + previous.asidePath();
        return false;
    };
    if (!writer.commit(*copyFile, SaveStep::CommitCopy))
        return undo();
    if (!writer.commit(dataFile, SaveStep::CommitDataFile))
        return undo();
    previous.forget();
    return true;
}

}  // namespace datafile
