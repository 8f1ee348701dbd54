// The one seam for every modal interaction: message box, input box, file and printer
// dialogs, starting a program and bringing its window to the front.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;
class QPrinter;

namespace toolkit {

inline const QString kAppTitle = QStringLiteral("MOBIRUN");
// The printer dialog's choice of the standard-curve page of the report.
inline const QString kCurvePageOption = QStringLiteral("検量線のページを付ける");

// Message box styles and answers.
enum MsgStyle : int { vbOKOnly = 0, vbOKCancel = 1, vbYesNoCancelQuestion = 35, vbYesNoQuestion = 36 };
// The check box of the instruction boxes.
inline const QString kDontShowAgain = QStringLiteral("次回から表示しない");

enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// The settings of one file dialog; it lives as long as its window, so the path chosen
// last (fileName) is offered again the next time.
struct CommonDialog {
    QString initDir;
    QString dialogTitle;
    QString defaultExt;  // with its period, ".mrd"
    QString fileName;
    QString filter;      // "description|pattern"
};

class Interaction {
public:
    virtual ~Interaction() = default;

    // Modal message box titled "MOBIRUN"; returns one of MsgAnswer.
    virtual int msgBox(const QString& text, int style = vbOKOnly) = 0;

    // A box that only says what to click next, as msgBox shows it, with a check box
    // kDontShowAgain: true when the user checked it. Without a check box of its own, the
    // message box.
    virtual bool instructionBox(const QString& text)
    {
        msgBox(text, vbOKOnly);
        return false;
    }
    // The instruction named by `key` (the same key for the same words wherever they are
    // shown): in its box unless the user turned that box off, which is remembered. The
    // status line says the same, so nothing is lost when it is off.
    void instruct(const QString& key, const QString& text);
    // Every instruction box shown again.
    static void showAllInstructions();
    static bool instructionShown(const QString& key);

    // Modal input box; the typed text, or an empty text on Cancel.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;

    // Open and save dialogs: the chosen full path (also left in dialog.fileName), or
    // nullopt when the user cancelled.
    virtual std::optional<QString> showOpen(CommonDialog& dialog) = 0;
    virtual std::optional<QString> showSave(CommonDialog& dialog) = 0;

    // Printer dialog: true when the user chose to print (printer set up), false on cancel.
    // With curvePage, the dialog's options tab offers "検量線のページを付ける", checked as
    // *curvePage is, and leaves the user's choice there when the user prints.
    virtual bool showPrinter(QPrinter& printer, bool* curvePage = nullptr) = 0;

    // Starts a program with an argument list (never through a shell) without waiting.
    // windowTitle names the window it will show, for activateWindow. On failure returns
    // false with the reason in *error.
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              const QString& windowTitle, QString* error) = 0;

    // Brings to the front a window whose title begins with the text (case-insensitively);
    // false when there is none.
    virtual bool activateWindow(const QString& title) = 0;

    // The window that modal boxes belong to.
    void setParentWindow(QWidget* parent) { parent_ = parent; }

protected:
    QWidget* parent_ = nullptr;
};

// A save dialog that asks before a file of the chosen name is replaced: Yes takes the name,
// No shows the dialog again (offering the same path), Cancel ends. The path chosen, and
// whether a file of that name is there, or nullopt when the user gave up.
struct SaveChoice {
    QString path;
    bool replacing = false;
};
std::optional<SaveChoice> chooseSavePath(Interaction& ui, CommonDialog& dialog);

}  // namespace toolkit
