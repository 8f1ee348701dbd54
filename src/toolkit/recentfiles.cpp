// The files a user opened or saved last, newest first, remembered between starts.
#include "toolkit/recentfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace toolkit {

namespace {
// One file is one entry however its path was written.
QString canonical(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
}  // namespace

RecentFiles::RecentFiles(QString settingsKey) : key_(std::move(settingsKey)) {}

QStringList RecentFiles::paths() const
{
    QStringList paths = QSettings().value(key_).toStringList();
    paths.removeAll(QString());
    return paths.mid(0, kKept);
}

void RecentFiles::add(const QString& path)
{
    const QString file = canonical(path);
    QStringList paths = this->paths();
    paths.removeAll(file);
    paths.prepend(file);
    store(paths.mid(0, kKept));
}

void RecentFiles::remove(const QString& path)
{
    QStringList paths = this->paths();
    paths.removeAll(canonical(path));
    paths.removeAll(path);
    store(paths);
}

void RecentFiles::store(const QStringList& paths) { QSettings().setValue(key_, paths); }

}  // namespace toolkit
