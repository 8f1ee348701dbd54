// The image open window: drive, folder and file lists, a preview, Open and Cancel.
#pragma once

#include "image/pictureopener.h"

#include <QString>
#include <QWidget>
#include <functional>

class DriveList;
class FileList;
class FolderList;
class QPushButton;
namespace toolkit { class CanvasView; class Interaction; }

class Form2 : public QWidget {
    Q_OBJECT
public:
    // Opens the chosen picture as a new measurement, with the reason of a failure.
    using Opener = std::function<image::PictureOpening(const QString& path, QString* reason)>;

    // `main` is the window it opens for: its messages go back there afterwards.
    Form2(toolkit::Interaction& ui, QWidget& main, Opener open);
    ~Form2() override;

    // Controls.
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    toolkit::CanvasView* Picture1 = nullptr;  // the preview
    QPushButton* Command1 = nullptr;      // "Open"
    QPushButton* Command2 = nullptr;      // "Cancel"

    // Event handlers.
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void File1_DblClick();
    void Command1_Click();
    void Command2_Click();

    // Opens a folder in the folder list and lists its files, as a double click on the
    // folder does; false (with the message shown) when it cannot be read.
    bool setFolder(const QString& folder);
    // Selects a listed file, as a click on it does; false when it is not listed.
    bool selectFile(const QString& name);

    // The file last clicked or opened.
    const QString& chosenpath() const { return chosenpath_; }
    // Closed with its close box: it is gone once control is back in the event loop, and
    // the next Open command makes a new one.
    bool unloaded() const { return unloaded_; }

signals:
    // Opened or left: the main window takes input again.
    void done();
    // Closed with its close box: the main window lets it go once the event has returned.
    void unloading();

protected:
    void closeEvent(QCloseEvent* event) override;  // Form_Unload
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void createControls();
    image::PictureOpening openChosenFile(QString* reason);
    void leaveWithoutOpening();
    void giveBackMainWindow();

    toolkit::Interaction& ui_;
    QWidget& main_;
    Opener open_;
    QString chosenpath_;
    bool unloaded_ = false;
};
