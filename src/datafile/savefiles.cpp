// Writing the picture copy and the data file of a Save so that a failure at any point
// leaves every file that existed before exactly as it was, and a program that dies in the
// middle of it leaves a pair that opens.
#include "datafile/savefiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datafile {
namespace {

QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

void removeFile(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

// The file a name leads to, through any symbolic links: the file a save replaces.
QString resolvedTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// Makes the names given or taken in a folder last through a power cut. Some file systems
// cannot: what they keep is what they keep.
void syncFolder(const QString& path)
{
    const int fd = ::open(nativeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// A file of our own being written; closed, not removed, when it goes.
struct OpenFile {
    QString path;
    int fd = -1;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Syncs and closes it: false, with errno, when the disk did not take all of it.
    bool finish()
    {
        const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
        const int syncError = errno;
        const bool closed = ::close(fd) == 0;
        fd = -1;
        if (!synced)
            errno = syncError;
        return synced && closed;
    }
};

QString randomSuffix()
{
    return QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36);
}

QByteArray digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

std::optional<QByteArray> fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result().toHex();
}

// The note a save leaves while it runs: its files, and what the data file's bytes will be.
struct SaveNote {
    qint64 pid = 0;
    QString data, dataTemp, copy, copyTemp, previous;
    bool dataExisted = false;
    bool copyExisted = false;
    QByteArray dataDigest;

    QByteArray bytes() const
    {
        QByteArray text;
        const auto line = [&text](const char* key, const QString& value) {
            text += key;
            text += '=';
            text += value.toUtf8();
            text += '\n';
        };
        line("pid", QString::number(pid));
        line("data", data);
        line("data-temporary", dataTemp);
        line("data-existed", dataExisted ? QStringLiteral("1") : QStringLiteral("0"));
        line("data-sha256", QString::fromLatin1(dataDigest));
        line("copy", copy);
        line("copy-temporary", copyTemp);
        line("copy-existed", copyExisted ? QStringLiteral("1") : QStringLiteral("0"));
        line("previous-copy", previous);
        return text;
    }

    static std::optional<SaveNote> read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        SaveNote note;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const qsizetype equals = raw.indexOf('=');
            if (equals < 0)
                continue;
            const QByteArray key = raw.left(equals);
            const QString value = QString::fromUtf8(raw.mid(equals + 1));
            if (key == "pid")
                note.pid = value.toLongLong();
            else if (key == "data")
                note.data = value;
            else if (key == "data-temporary")
                note.dataTemp = value;
            else if (key == "data-existed")
                note.dataExisted = value == QLatin1String("1");
            else if (key == "data-sha256")
                note.dataDigest = value.toLatin1();
            else if (key == "copy")
                note.copy = value;
            else if (key == "copy-temporary")
                note.copyTemp = value;
            else if (key == "copy-existed")
                note.copyExisted = value == QLatin1String("1");
            else if (key == "previous-copy")
                note.previous = value;
        }
        if (note.data.isEmpty() || note.dataTemp.isEmpty())
            return std::nullopt;
        return note;
    }
};

const QString kNotePattern = QStringLiteral("saving-*.txt");

class Writer {
public:
    Writer(QString* error, SaveFailure* failure, const StepCheck& mayRun, const StepDone& afterStep)
        : error_(error), failure_(failure), mayRun_(mayRun), afterStep_(afterStep)
    {
    }

    bool allowed(SaveStep step) const { return !mayRun_ || mayRun_(step); }
    void done(SaveStep step) const
    {
        if (afterStep_)
            afterStep_(step);
    }

    bool fail(const QString& reason, SaveFailure kind = SaveFailure::Other)
    {
        if (error_)
            *error_ = reason;
        if (failure_)
            *failure_ = kind;
        return false;
    }
    bool failOn(const QString& path, int errorNumber) { return fail(shown(path) + QLatin1Char('\n') + systemReason(errorNumber)); }
    // A step the test refused, as the file system would have refused it.
    bool refused(const QString& path) { return failOn(path, EIO); }

    // Creates the temporary file that will take the target's name, with the target's
    // permissions. When it cannot be created, tells a folder that takes no new file (a
    // read-only one), whose path then is the error, from other causes.
    bool create(OpenFile& file, const QString& target, SaveStep step)
    {
        const QString folder = QFileInfo(file.path).absolutePath();
        if (allowed(step))
            file.fd = ::open(nativeName(file.path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int openError = file.fd < 0 ? errno : 0;
        if (file.fd >= 0) {
            struct stat old {};
            if (::stat(nativeName(target).constData(), &old) == 0 && S_ISREG(old.st_mode))
                ::fchmod(file.fd, old.st_mode & 07777);
            done(step);
            return true;
        }
        if (QFileInfo(folder).isDir() && (!allowed(step) || !folderTakesNewFile(folder)))
            return fail(shown(folder), SaveFailure::FolderTakesNoNewFile);
        return failOn(target, openError);
    }

    bool fill(OpenFile& file, const QByteArray& bytes, const QString& target, SaveStep step)
    {
        if (!writeAll(file.fd, bytes.constData(), bytes.size()) || !file.finish())
            return failOn(target, errno);
        if (!allowed(step))
            return refused(target);
        done(step);
        return true;
    }

    // Streams the picture into the copy's temporary file.
    bool fillCopy(const QString& from, OpenFile& file, const QString& target)
    {
        const int source = QFileInfo(from).isDir() ? -1 : ::open(nativeName(from).constData(), O_RDONLY | O_CLOEXEC);
        if (source < 0)
            return failOn(from, QFileInfo(from).isDir() ? EISDIR : errno);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (;;) {
            const ssize_t got = ::read(source, chunk.data(), static_cast<size_t>(chunk.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                const int readError = errno;
                ::close(source);
                return failOn(from, readError);
            }
            if (got == 0)
                break;
            if (!writeAll(file.fd, chunk.constData(), got)) {
                const int writeError = errno;
                ::close(source);
                return failOn(target, writeError);
            }
        }
        ::close(source);
        if (!file.finish())
            return failOn(target, errno);
        if (!allowed(SaveStep::WriteCopy))
            return refused(target);
        done(SaveStep::WriteCopy);
        return true;
    }

    // Gives the temporary file the target's name in one step.
    bool commit(const QString& temporary, const QString& target, SaveStep step)
    {
        if (!allowed(step))
            return refused(target);
        if (::rename(nativeName(temporary).constData(), nativeName(target).constData()) != 0)
            return failOn(target, errno);
        syncFolder(target);
        done(step);
        return true;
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
    const StepDone& afterStep_;
};

// A second name for the copy of the last save, so that it outlives the new copy taking its
// name; a copy of its bytes where the file system keeps one name a file.
bool keepUnderSecondName(const QString& path, const QString& second)
{
    if (::link(nativeName(path).constData(), nativeName(second).constData()) == 0) {
        syncFolder(second);
        return true;
    }
    QFile::remove(second);
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    OpenFile target;
    target.path = second;
    target.fd = ::open(nativeName(second).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (target.fd < 0)
        return false;
    bool written = true;
    while (written && !source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        written = !chunk.isEmpty() && writeAll(target.fd, chunk.constData(), chunk.size());
    }
    if (!written || !target.finish()) {
        QFile::remove(second);
        return false;
    }
    syncFolder(second);
    return true;
}

bool processRunning(qint64 pid)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

QString systemReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("ディスクがいっぱいです。");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量が、使える上限に達しています。");
    case EFBIG:
        return QStringLiteral("ファイルが、このディスクに書ける大きさを超えています。");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("読み取り専用のディスクです。");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダーがありません。");
    case ENOTDIR:
        return QStringLiteral("フォルダーではないものが、途中の名前にあります。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります。");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます。");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました。");
    default:
        return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(errorNumber))).arg(errorNumber);
    }
}

bool writeMeasurementFiles(const std::optional<PictureCopy>& copy, const QString& dataFilePath,
                           const QByteArray& dataBytes, QString* error, SaveFailure* failure,
                           const StepCheck& mayRun, const QString& notesFolder, const StepDone& afterStep)
{
    if (failure)
        *failure = SaveFailure::None;
    Writer writer(error, failure, mayRun, afterStep);
    if (copy && QFileInfo(copy->to).absoluteFilePath() == QFileInfo(dataFilePath).absoluteFilePath())
        return writer.fail(shown(copy->to) + QStringLiteral("\n画像のコピーがデータファイルと同じ名前になります。"));

    // The files replaced are those the names lead to; the temporary ones stand beside them.
    const QString suffix = randomSuffix();
    SaveNote note;
    note.pid = ::getpid();
    note.data = QFileInfo(resolvedTarget(dataFilePath)).absoluteFilePath();
    note.dataTemp = note.data + QStringLiteral(".saving-") + suffix;
    note.dataExisted = QFileInfo(note.data).isFile();
    note.dataDigest = digest(dataBytes);
    if (copy) {
        note.copy = QFileInfo(resolvedTarget(copy->to)).absoluteFilePath();
        note.copyTemp = note.copy + QStringLiteral(".saving-") + suffix;
        note.copyExisted = QFileInfo(note.copy).isFile();
        if (note.copyExisted)
            note.previous = note.copy + QStringLiteral(".previous-") + suffix;
    }

    // The note goes first, so that whatever the save leaves behind is named in it. A save
    // whose note cannot be written still keeps the previous pair on every failure.
    QString notePath;
    if (!notesFolder.isEmpty() && writer.allowed(SaveStep::NoteSave) && QDir().mkpath(notesFolder)) {
        notePath = QDir(notesFolder).filePath(QStringLiteral("saving-%1.txt").arg(suffix));
        QSaveFile file(notePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(note.bytes()) < 0 || !file.commit())
            notePath.clear();
        else
            syncFolder(notePath);
    }
    writer.done(SaveStep::NoteSave);

    // Whatever stood there before comes back on any failure: the previous copy takes its
    // name back (or a new copy where there was none goes), and no temporary file is left.
    bool copyCommitted = false;
    const auto undo = [&] {
        removeFile(note.copyTemp);
        removeFile(note.dataTemp);
        bool putBack = true;
        if (copyCommitted) {
            if (!note.previous.isEmpty())
                putBack = ::rename(nativeName(note.previous).constData(), nativeName(note.copy).constData()) == 0;
            else
                removeFile(note.copy);
        } else if (!note.previous.isEmpty()) {
            removeFile(note.previous);
        }
        if (!putBack) {
            if (error)
                *error += QStringLiteral("\n前の画像のコピーは %1 に残っています。").arg(shown(note.previous));
            if (failure)
                *failure = SaveFailure::PreviousCopyKeptAside;
        }
        if (putBack && !notePath.isEmpty())
            removeFile(notePath);
        return false;
    };

    OpenFile copyFile;
    if (copy) {
        copyFile.path = note.copyTemp;
        if (!writer.create(copyFile, note.copy, SaveStep::CreateCopy))
            return undo();
        if (!writer.fillCopy(copy->from, copyFile, note.copy))
            return undo();
    }
    OpenFile dataFile;
    dataFile.path = note.dataTemp;
    if (!writer.create(dataFile, note.data, SaveStep::CreateDataFile))
        return undo();
    if (!writer.fill(dataFile, dataBytes, note.data, SaveStep::WriteDataFile))
        return undo();

    if (copy) {
        // The data file names its copy: until the new data file has its name, the previous
        // copy must be there to come back.
        if (!writer.allowed(SaveStep::SetPreviousCopyAside) ||
            (!note.previous.isEmpty() && !keepUnderSecondName(note.copy, note.previous))) {
            note.previous.clear();
            undo();
            return writer.fail(shown(note.copy) + QStringLiteral("\n前の画像のコピーを残しておくことができません。"));
        }
        writer.done(SaveStep::SetPreviousCopyAside);
        if (!writer.commit(note.copyTemp, note.copy, SaveStep::CommitCopy))
            return undo();
        copyCommitted = true;
    }
    if (!writer.commit(note.dataTemp, note.data, SaveStep::CommitDataFile))
        return undo();

    if (!note.previous.isEmpty())
        removeFile(note.previous);
    if (!notePath.isEmpty())
        removeFile(notePath);
    writer.done(SaveStep::ForgetPreviousCopy);
    return true;
}

QString copySetAside(const QString& copyPath)
{
    const QFileInfo copy(copyPath);
    const QFileInfoList aside = copy.absoluteDir().entryInfoList({copy.fileName() + QStringLiteral(".previous-*")},
                                                                 QDir::Files, QDir::Time);
    return aside.isEmpty() ? QString() : aside.first().filePath();
}

QStringList finishInterruptedSaves(const QString& notesFolder, const QStringList& alsoLookIn)
{
    QStringList told;
    const auto rename = [](const QString& from, const QString& to) {
        const bool moved = ::rename(nativeName(from).constData(), nativeName(to).constData()) == 0;
        if (moved)
            syncFolder(to);
        return moved;
    };
    const QDir notes(notesFolder);
    const QStringList names = notesFolder.isEmpty() ? QStringList() : notes.entryList({kNotePattern}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString notePath = notes.filePath(name);
        const std::optional<SaveNote> note = SaveNote::read(notePath);
        if (note && processRunning(note->pid))
            continue;
        if (!note) {
            removeFile(notePath);
            continue;
        }
        // A disk that is not there now (a stick taken out) is seen to at a later start.
        if (!QFileInfo(QFileInfo(note->data).absolutePath()).isDir())
            continue;
        const bool copyTempLeft = !note->copyTemp.isEmpty() && QFileInfo::exists(note->copyTemp);
        const bool dataTempLeft = QFileInfo::exists(note->dataTemp);
        const bool finished = !dataTempLeft && fileDigest(note->data) == note->dataDigest;
        if (finished) {
            // The data file has the new bytes, with the copy that goes with them; the second
            // name of the last copy, and a copy that never took its name, go.
            removeFile(note->previous);
            removeFile(note->copyTemp);
            removeFile(notePath);
            continue;
        }
        // The data file is the previous one (or none): it gets its own copy back.
        bool putBack = false;
        bool keptAside = false;
        if (!note->copy.isEmpty() && !copyTempLeft && QFileInfo::exists(note->previous)) {
            putBack = rename(note->previous, note->copy);
            keptAside = !putBack;
        } else if (!note->copy.isEmpty() && !copyTempLeft && !note->copyExisted) {
            // A copy where there was none belongs to no data file.
            removeFile(note->copy);
        } else if (!note->previous.isEmpty()) {
            removeFile(note->previous);
        }
        if (!note->copyTemp.isEmpty())
            removeFile(note->copyTemp);
        removeFile(note->dataTemp);
        QString text = QStringLiteral("前回、%1 の保存が終わる前にプログラムが終了しました。\n").arg(shown(note->data));
        text += note->dataExisted ? QStringLiteral("このファイルと画像のコピーは、保存する前のままです。")
                                  : QStringLiteral("このファイルは保存されていません。");
        if (putBack)
            text += QStringLiteral("\n画像のコピー %1 を、保存する前のものに戻しました。").arg(shown(note->copy));
        if (keptAside)
            text += QStringLiteral("\n保存する前の画像のコピーは %1 に残っています。").arg(shown(note->previous));
        told << text;
        if (!keptAside)
            removeFile(notePath);
    }

    // Copies set aside by a save of an earlier version of the program, whose copy then never
    // took their name.
    for (const QString& folder : alsoLookIn) {
        const QDir dir(folder);
        if (folder.isEmpty() || !dir.exists())
            continue;
        for (const QString& name : dir.entryList({QStringLiteral("*.gim.previous-*")}, QDir::Files, QDir::Name)) {
            const QString aside = dir.filePath(name);
            const QString copy = dir.filePath(name.left(name.indexOf(QLatin1String(".previous-"))));
            if (QFileInfo::exists(copy)) {
                told << QStringLiteral("保存が途中で終わったときの画像のコピー %1 が残っています。\n"
                                       "%2 とは別のファイルです。要らなければ削除してください。")
                            .arg(shown(aside), shown(copy));
            } else if (rename(aside, copy)) {
                told << QStringLiteral("保存が途中で終わったときに別の名前になっていた画像のコピー %1 を、%2 に戻しました。")
                            .arg(shown(aside), shown(copy));
            }
        }
    }
    return told;
}

}  // namespace datafile
