// The measurement being worked on, kept in the recovered folder as it changes, so that the
// next start after the program died offers it.
#include "datafile/workinprogress.h"

#include "datafile/datafileformat.h"
#include "datafile/recovery.h"
#include "measurement/measurementdocument.h"
#include "measurement/measurementstate.h"
#include "toolkit/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

#include <unistd.h>

namespace recovery {
namespace {

const QString kLockExtension = QStringLiteral(".lock");
// Beside the data file: the path of the picture the measurement was made on, as UTF-8.
const QString kPictureExtension = QStringLiteral(".picture");

bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The picture's bytes under the copy's name: a second name for the same file where the disk
// allows it (at once, whatever the picture's size), else a copy; the name is taken in one step.
bool placeCopy(const QString& picture, const QString& copy)
{
    const QString temporary = copy + QStringLiteral(".new");
    QFile::remove(temporary);
    if (::link(QFile::encodeName(picture).constData(), QFile::encodeName(temporary).constData()) != 0 &&
        !QFile::copy(picture, temporary))
        return false;
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(copy).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

void removeFiles(const QString& base)
{
    for (const QString& extension : {datafile::kExtension, kPictureExtension})
        QFile::remove(base + extension);
    QFile::remove(datafile::copyPath(base + datafile::kExtension));
    QFile::remove(datafile::copyPath(base + datafile::kExtension) + QStringLiteral(".new"));
}

}  // namespace

QString unsavedFolder(const MeasurementState& st) { return folder(st) + QStringLiteral("unsaved/"); }

WorkInProgress::WorkInProgress(const MeasurementDocument& document, std::function<QString()> typedComment,
                               std::function<QString()> folder)
    : document_(document), typedComment_(std::move(typedComment)), folder_(std::move(folder))
{
    writer_.setMaxThreadCount(1);
    timer_.setSingleShot(true);
    timer_.setInterval(kIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { update(); });
}

WorkInProgress::~WorkInProgress() { finish(); }

void WorkInProgress::changed()
{
    if (!timer_.isActive())
        timer_.start();
}

void WorkInProgress::update()
{
    timer_.stop();
    const QString comment = typedComment_();
    if (!worthKeeping(document_, comment)) {
        remove();
        return;
    }
    if (base_.isEmpty()) {
        const QString folder = folder_();
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return;
        const QString base = QDir(folder).filePath(
            QStringLiteral("work-%1-%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QString::number(QRandomGenerator::global()->generate(), 36)));
        auto lock = std::make_unique<QLockFile>(base + kLockExtension);
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            return;
        lock_ = std::move(lock);
        base_ = base;
        copiedFrom_.clear();
    }
    const MeasurementState& st = document_.state();
    const QString dataFile = base_ + datafile::kExtension;
    const QString copy = datafile::copyPath(dataFile);
    const QByteArray bytes = datafile::dataFileBytes(st, copy, comment);
    const QString picture = st.fpath;
    const bool newPicture = picture != copiedFrom_;
    copiedFrom_ = picture;
    const QString base = base_;
    written_ = true;
    writer_.start([=] {
        if (newPicture && !placeCopy(picture, copy))
            return;
        writeAtomically(base + kPictureExtension, picture.toUtf8());
        writeAtomically(dataFile, bytes);
    });
}

void WorkInProgress::waitForWrites() { writer_.waitForDone(); }

void WorkInProgress::remove()
{
    if (!written_)
        return;
    waitForWrites();
    removeFiles(base_);
    copiedFrom_.clear();
    written_ = false;
}

void WorkInProgress::finish()
{
    timer_.stop();
    waitForWrites();
    if (!base_.isEmpty())
        removeFiles(base_);
    written_ = false;
    if (lock_)
        lock_->unlock();
    lock_.reset();
    base_.clear();
}

void WorkInProgress::abandon()
{
    timer_.stop();
    waitForWrites();
    // The files stay; the lock goes (a dead program's stays, and the next start finds it stale).
    if (lock_)
        lock_->unlock();
    lock_.reset();
    base_.clear();
    written_ = false;
}

QString WorkInProgress::dataFile() const
{
    return written_ ? base_ + datafile::kExtension : QString();
}

std::vector<LeftWork> workLeftBehind(const QString& folder)
{
    std::vector<LeftWork> left;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return left;
    for (const QString& name : dir.entryList({QStringLiteral("work-*") + datafile::kExtension}, QDir::Files)) {
        const QString dataFile = dir.filePath(name);
        const QString base = dataFile.chopped(datafile::kExtension.size());
        QLockFile lock(base + kLockExtension);
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0)) {
            // A lock of this very process's number is one a program before it left behind,
            // where process numbers come round again (a container).
            qint64 pid = 0;
            QString host, application;
            if (!lock.getLockInfo(&pid, &host, &application) || pid != QCoreApplication::applicationPid() ||
                !lock.removeStaleLockFile() || !lock.tryLock(0))
                continue;
        }
        lock.unlock();
        QFile picture(base + kPictureExtension);
        const QString picturePath =
            picture.open(QIODevice::ReadOnly) ? QString::fromUtf8(picture.readAll()) : QString();
        left.push_back(LeftWork{dataFile, QFileInfo(picturePath.isEmpty() ? dataFile : picturePath).fileName(),
                                QFileInfo(dataFile).lastModified()});
    }
    std::sort(left.begin(), left.end(), [](const LeftWork& a, const LeftWork& b) { return a.written < b.written; });
    return left;
}

QString keepLeftWork(const LeftWork& work, const QString& recoveredFolder)
{
    const QDir dir(recoveredFolder);
    const QString stamp = work.written.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = dir.filePath(stamp + datafile::kExtension);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(datafile::copyPath(path)); ++n)
        path = dir.filePath(QStringLiteral("%1-%2%3").arg(stamp).arg(n).arg(datafile::kExtension));

    QFile file(work.dataFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    file.close();
    // The data file names its copy first: it names the copy under its new name.
    const QString oldCopy = datafile::copyPath(work.dataFile);
    const QString newCopy = datafile::copyPath(path);
    const QByteArray first = textfile::textItemLine(oldCopy);
    if (bytes.startsWith(first))
        bytes.replace(0, first.size(), textfile::textItemLine(newCopy));
    if (QFileInfo::exists(oldCopy) && !QFile::rename(oldCopy, newCopy))
        return {};
    if (!writeAtomically(path, bytes))
        return {};
    const QString base = work.dataFile.chopped(datafile::kExtension.size());
    removeFiles(base);
    QFile::remove(base + kLockExtension);
    return path;
}

QString leftWorkQuestion(const LeftWork& work, const QString& keptAs)
{
    return QStringLiteral("前回の作業が保存されずに終了しました。\n"
                          "%1 の測定（%2 の状態）を開きますか？\n"
                          "開かない場合も、%3 に残します。")
        .arg(work.pictureName, work.written.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
             QDir::toNativeSeparators(keptAs));
}

}  // namespace recovery
