// The drive list of the image open window: the roots of the file system and its volumes.
#include "image/drivelist.h"

#include "image/picturefolder.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    refresh();
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::driveChanged);
}

QString DriveList::drive() const { return currentData().toString(); }

void DriveList::refresh()
{
    const QSignalBlocker blocker(this);
    const QString chosen = drive();
    clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QString& root : picturefolder::volumeRoots()) {
        const QString name = QStorageInfo(root).displayName();
        const QString shown = QDir::toNativeSeparators(root);
        addItem(icon, name.isEmpty() || name == root ? shown : QStringLiteral("%1 [%2]").arg(shown, name),
                root);
    }
    const int index = findData(chosen);
    setCurrentIndex(index >= 0 ? index : 0);
}

void DriveList::showDriveOf(const QString& path)
{
    const QSignalBlocker blocker(this);
    const QString root = picturefolder::volumeRootOf(path);
    if (findData(root) < 0)
        refresh();
    const int index = findData(root);
    if (index >= 0)
        setCurrentIndex(index);
}

void DriveList::showPopup()
{
    refresh();
    QComboBox::showPopup();
}
