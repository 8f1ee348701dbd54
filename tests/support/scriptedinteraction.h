// A scripted stand-in for the modal interactions: records each call with its exact texts
// and returns the answers a test queued.
#pragma once

#include "toolkit/interaction.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

struct RecordedCall {
    enum Kind { MsgBox, InputBox, ShowOpen, ShowSave, ShowPrinter, StartProgram, ActivateWindow };
    Kind kind;
    QString text;        // message text, prompt, program, or window title
    int style = 0;       // message box style
    QString title;       // input box title, dialog title, window title of a started program
    QString defaultText; // input box default
    QStringList arguments;
    toolkit::CommonDialog dialog;  // the dialog's settings as shown
    // The printer dialog's "検量線のページを付ける" as offered; nullopt when not offered.
    std::optional<bool> curvePage;
};

class ScriptedInteraction : public toolkit::Interaction {
public:
    // Answers, used in order. Without a queued answer: a message box answers OK (1), or
    // Cancel (2) for the Yes/No/Cancel question; the input box answers its default; file
    // dialogs and the printer dialog are cancelled; a program starts; no window activates.
    std::deque<int> msgBoxAnswers;
    // Whether the user checks "次回から表示しない" in the instruction boxes, in order;
    // without one it stays unchecked. An instruction box is recorded as the message box it is.
    std::deque<bool> dontShowAgainAnswers;
    std::deque<std::optional<QString>> inputAnswers;  // nullopt: take the default
    std::deque<std::optional<QString>> fileAnswers;   // nullopt: cancel
    std::deque<bool> printerAnswers;
    // What the user leaves "検量線のページを付ける" at, in order, for printer dialogs that
    // offer it and are accepted; without one it stays as offered.
    std::deque<bool> curvePageAnswers;
    // When set, an accepted printer dialog sends the output to this PDF file, as the user
    // who picks printing to a file does.
    QString printerOutputFile;
    std::deque<bool> activateAnswers;
    bool startSucceeds = true;
    QString startError = QStringLiteral("No such file or directory");

    std::vector<RecordedCall> calls;

    // Points an accepted printer dialog's printer at printerOutputFile. The printer belongs
    // to Qt Print Support, which the model's tests do not link: the windows' tests set it.
    static inline std::function<void(QPrinter& printer, const QString& path)> printToFile;

    // The texts of the message boxes shown, in order.
    QStringList messages() const;
    // Forgets what was recorded.
    void clearCalls() { calls.clear(); }

    int msgBox(const QString& text, int style) override;
    bool instructionBox(const QString& text) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> showOpen(toolkit::CommonDialog& dialog) override;
    std::optional<QString> showSave(toolkit::CommonDialog& dialog) override;
    bool showPrinter(QPrinter& printer, bool* curvePage = nullptr) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& windowTitle, QString* error) override;
    bool activateWindow(const QString& title) override;

private:
    std::optional<QString> fileDialog(RecordedCall::Kind kind, toolkit::CommonDialog& dialog);
};
