// The help text in a window of the program's own, for desktops without a text editor.
#pragma once

#include <QPointer>
#include <QWidget>

namespace toolkit { class Interaction; }

class QLineEdit;
class QPlainTextEdit;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

    // Help: the help text of the program's folder in the desktop's text editor, brought to
    // the front when it already shows it; without an editor that starts, in a window of the
    // program's own (`shown` while it is open).
    static void openHelp(toolkit::Interaction& ui, const QString& appPath, QPointer<HelpWindow>& shown,
                         QWidget* parent);

    // Selects the next place of the text after the selection, from the top again at the
    // end; false when the text holds it nowhere.
    bool findNext(const QString& what);

    QPlainTextEdit* text = nullptr;
    QLineEdit* search = nullptr;
};
