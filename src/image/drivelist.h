// The drive list of the image open window: the roots of the file system and its volumes.
#pragma once

#include <QComboBox>

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // The root of the chosen volume.
    QString drive() const;
    // Shows the volume that holds the path, without raising a change.
    void showDriveOf(const QString& path);
    // Reads the mounted volumes again, keeping the chosen one.
    void refresh();

signals:
    // The user chose another volume.
    void driveChanged();

protected:
    // Volumes come and go: the list is read again each time it opens.
    void showPopup() override;
};
