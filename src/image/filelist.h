// The file list of the image open window: the picture files of one folder.
#pragma once

#include <QListWidget>

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    // The folder listed.
    QString path() const { return path_; }
    // Lists a folder's matching files, none selected; false (nothing changed) when the
    // folder cannot be listed.
    bool setPath(const QString& folder);
    // Reads the folder again, keeping the selected name when it is still there.
    void refresh();

    // The selected file's name, empty when none is selected.
    QString fileName() const;
    // Selects a listed file by name; false when it is not listed.
    bool selectFile(const QString& name);
    // All names listed, in order.
    QStringList names() const;

private:
    void fill(const QStringList& names);

    QString path_;
};
