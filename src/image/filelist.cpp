// The file list of the image open window: the picture files of one folder.
#include "image/filelist.h"

#include "image/picturefolder.h"

#include <QSignalBlocker>

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool FileList::setPath(const QString& folder)
{
    if (!picturefolder::isReadableFolder(folder))
        return false;
    path_ = folder;
    fill(picturefolder::pictureFileNames(folder));
    return true;
}

void FileList::refresh()
{
    if (path_.isEmpty() || !picturefolder::isReadableFolder(path_))
        return;
    const QString selected = fileName();
    const QSignalBlocker blocker(this);
    fill(picturefolder::pictureFileNames(path_));
    if (!selected.isEmpty())
        selectFile(selected);
}

void FileList::fill(const QStringList& names)
{
    clear();
    addItems(names);
    setCurrentRow(-1);
}

QString FileList::fileName() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

bool FileList::selectFile(const QString& name)
{
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return false;
    setCurrentItem(found.constFirst());
    return true;
}

QStringList FileList::names() const
{
    QStringList all;
    for (int row = 0; row < count(); ++row)
        all << item(row)->text();
    return all;
}
