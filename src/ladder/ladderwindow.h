// The editor of the user's own ladders: name, unit and sizes, saved to and removed from the
// user's ladder folder; the shipped ladders shown read-only, to copy under a new name.
#pragma once

#include "ladder/ladder.h"
#include "ladder/ladderchoice.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
namespace toolkit { class Interaction; }

namespace ladder {

class LadderWindow : public QDialog {
    Q_OBJECT
public:
    LadderWindow(const LadderFolders& folders, toolkit::Interaction& ui, QWidget* parent = nullptr);

    QListWidget* ladderList() const { return list_; }
    QLineEdit* nameField() const { return name_; }
    QComboBox* unitBox() const { return unit_; }
    QPlainTextEdit* sizesField() const { return sizes_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* removeButton() const { return remove_; }

signals:
    // A user's ladder was saved or removed: the library reads differently now.
    void laddersChanged();

private:
    void reload(const QString& select);
    void showLadder(int row);
    void saveLadder();
    void removeLadder();

    LadderFolders folders_;
    toolkit::Interaction& ui_;
    LadderLibrary library_;
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* unit_ = nullptr;
    QPlainTextEdit* sizes_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* remove_ = nullptr;
};

}  // namespace ladder
