// The folder list of the image open window: the open folder with its ancestors above it
// and its subfolders below it.
#pragma once

#include <QTreeWidget>

class FolderList : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // The open folder: absolute, no trailing "/" except for the root.
    QString path() const { return path_; }
    // Opens a folder; false (nothing changed) when it cannot be listed.
    bool setPath(const QString& folder);
    // Reads the subfolders of the open folder again.
    void refresh();

signals:
    // The user asked to open a folder of the list (double click or Enter).
    void folderChosen(const QString& folder);

private:
    void fill();

    QString path_;
};
