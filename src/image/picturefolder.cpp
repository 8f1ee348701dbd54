// The folders, files and volumes the image open window offers, without any widget.
#include "image/picturefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>

namespace picturefolder {
namespace {

void sortByName(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

QStringList entryNames(const QString& folder, QDir::Filters filters)
{
    // Without QDir::Hidden and QDir::System, hidden entries, sockets, pipes and devices
    // stay out of the lists.
    return QDir(folder).entryList(filters | QDir::NoDotAndDotDot, QDir::Unsorted);
}

}  // namespace

bool matchesPattern(const QString& name, const QString& pattern)
{
    const QStringList parts = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(), [&](const QString& part) {
        return QRegularExpression::fromWildcard(part.trimmed(), Qt::CaseInsensitive).match(name).hasMatch();
    });
}

QStringList pictureFileNames(const QString& folder, const QString& pattern)
{
    QStringList names;
    for (const QString& name : entryNames(folder, QDir::Files))
        if (matchesPattern(name, pattern))
            names << name;
    sortByName(names);
    return names;
}

QStringList subfolderNames(const QString& folder)
{
    QStringList names = entryNames(folder, QDir::Dirs);
    sortByName(names);
    return names;
}

QString normalFolder(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

QStringList folderChain(const QString& folder)
{
    // By the path's text alone: a folder that is gone still has its ancestors.
    QStringList chain{normalFolder(folder)};
    while (!QDir(chain.constFirst()).isRoot()) {
        const QString parent = QFileInfo(chain.constFirst()).path();
        if (parent == chain.constFirst())
            break;
        chain.prepend(parent);
    }
    return chain;
}

QString chosenPath(const QString& folder, const QString& fileName)
{
    return folder + QLatin1Char('/') + fileName;
}

bool isReadableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QStringList volumeRoots()
{
    QStringList roots{QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (!roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

QString volumeRootOf(const QString& path)
{
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.rootPath() : QDir::rootPath();
}

bool volumeReady(const QString& root)
{
    const QStorageInfo volume(root);
    return volume.isValid() && volume.isReady() && isReadableFolder(root);
}

}  // namespace picturefolder
