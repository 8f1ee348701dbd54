// The help text in a window of the program's own, for desktops without a text editor.
#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

    // Selects the next place of the text after the selection, from the top again at the
    // end; false when the text holds it nowhere.
    bool findNext(const QString& what);

    QPlainTextEdit* text = nullptr;
    QLineEdit* search = nullptr;
};
