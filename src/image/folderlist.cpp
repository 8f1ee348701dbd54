// The folder list of the image open window: the open folder with its ancestors above it
// and its subfolders below it.
#include "image/folderlist.h"

#include "image/picturefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

namespace {
constexpr int kPathRole = Qt::UserRole;
}

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(10);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item)
            emit folderChosen(item->data(0, kPathRole).toString());
    });
}

bool FolderList::setPath(const QString& folder)
{
    const QString normal = picturefolder::normalFolder(folder);
    if (!picturefolder::isReadableFolder(normal))
        return false;
    path_ = normal;
    fill();
    return true;
}

void FolderList::refresh()
{
    if (!path_.isEmpty())
        fill();
}

void FolderList::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* parentItem = nullptr;
    for (const QString& folder : picturefolder::folderChain(path_)) {
        const QString name = QDir(folder).isRoot() ? QDir::toNativeSeparators(folder)
                                                   : QFileInfo(folder).fileName();
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
        item->setText(0, name);
        item->setIcon(0, open);
        item->setData(0, kPathRole, folder);
        parentItem = item;
    }
    for (const QString& name : picturefolder::subfolderNames(path_)) {
        auto* item = new QTreeWidgetItem(parentItem);
        item->setText(0, name);
        item->setIcon(0, closed);
        item->setData(0, kPathRole, QDir(path_).filePath(name));
    }
    expandAll();
    setCurrentItem(parentItem);
    scrollToItem(parentItem, QAbstractItemView::PositionAtTop);
}
