// The folders, files and volumes the image open window offers, without any widget.
#pragma once

#include <QString>
#include <QStringList>

namespace picturefolder {

// The file list's pattern: the picture files a gel can be opened from.
inline const QString kPattern = QStringLiteral("*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff");

// True when the name matches one of the pattern's parts, whatever the letter case.
bool matchesPattern(const QString& name, const QString& pattern = kPattern);

// The ordinary, visible files of a folder whose names match the pattern, sorted by name
// without regard to case.
QStringList pictureFileNames(const QString& folder, const QString& pattern = kPattern);

// The visible subfolders of a folder, sorted the same way.
QStringList subfolderNames(const QString& folder);

// The folder and its ancestors, the root first: "/", "/home", "/home/lab".
QStringList folderChain(const QString& folder);

// The path of a file chosen in a folder: the folder, "/" and the name. The separator is
// always inserted, so a root folder gives two in a row ("//gel.bmp").
QString chosenPath(const QString& folder, const QString& fileName);

// A folder path in the form the folder list keeps: absolute and clean, no trailing "/"
// except for the root.
QString normalFolder(const QString& path);

// A folder that exists and whose entries can be listed.
bool isReadableFolder(const QString& folder);

// The roots of the file system and of the mounted volumes, "/" first, then by path.
QStringList volumeRoots();

// The root of the volume that holds a path.
QString volumeRootOf(const QString& path);

// A volume whose medium can be read now.
bool volumeReady(const QString& root);

}  // namespace picturefolder
