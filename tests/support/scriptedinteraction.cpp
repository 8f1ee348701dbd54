// A scripted stand-in for the modal interactions.
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

QStringList ScriptedInteraction::messages() const
{
    QStringList texts;
    for (const RecordedCall& call : calls)
        if (call.kind == RecordedCall::MsgBox)
            texts << call.text;
    return texts;
}

int ScriptedInteraction::msgBox(const QString& text, int style)
{
    calls.push_back({RecordedCall::MsgBox, text, style, toolkit::kAppTitle, {}, {}, {}, {}});
    if (!msgBoxAnswers.empty()) {
        const int answer = msgBoxAnswers.front();
        msgBoxAnswers.pop_front();
        return answer;
    }
    if (style == toolkit::vbYesNoCancelQuestion)
        return toolkit::vbCancel;
    return style == toolkit::vbYesNoQuestion ? toolkit::vbNo : toolkit::vbOK;
}

bool ScriptedInteraction::instructionBox(const QString& text)
{
    msgBox(text, toolkit::vbOKOnly);
    if (dontShowAgainAnswers.empty())
        return false;
    const bool checked = dontShowAgainAnswers.front();
    dontShowAgainAnswers.pop_front();
    return checked;
}

QString ScriptedInteraction::inputBox(const QString& prompt, const QString& title,
                                      const QString& defaultText)
{
    calls.push_back({RecordedCall::InputBox, prompt, 0, title, defaultText, {}, {}, {}});
    if (!inputAnswers.empty()) {
        const std::optional<QString> answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer.value_or(defaultText);
    }
    return defaultText;
}

std::optional<QString> ScriptedInteraction::fileDialog(RecordedCall::Kind kind,
                                                       toolkit::CommonDialog& dialog)
{
    calls.push_back({kind, {}, 0, dialog.dialogTitle, {}, {}, dialog, {}});
    if (fileAnswers.empty())
        return std::nullopt;
    const std::optional<QString> answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (answer)
        dialog.fileName = *answer;
    return answer;
}

std::optional<QString> ScriptedInteraction::showOpen(toolkit::CommonDialog& dialog)
{
    return fileDialog(RecordedCall::ShowOpen, dialog);
}

std::optional<QString> ScriptedInteraction::showSave(toolkit::CommonDialog& dialog)
{
    return fileDialog(RecordedCall::ShowSave, dialog);
}

bool ScriptedInteraction::showPrinter(QPrinter& printer, bool* curvePage)
{
    calls.push_back({RecordedCall::ShowPrinter, {}, 0, {}, {}, {}, {}, {}});
    if (curvePage)
        calls.back().curvePage = *curvePage;
    if (printerAnswers.empty())
        return false;
    const bool answer = printerAnswers.front();
    printerAnswers.pop_front();
    if (answer && curvePage && !curvePageAnswers.empty()) {
        *curvePage = curvePageAnswers.front();
        curvePageAnswers.pop_front();
    }
    if (answer && !printerOutputFile.isEmpty()) {
        if (printToFile)
            printToFile(printer, printerOutputFile);
        else
            ADD_FAILURE() << "no printer to send " << printerOutputFile.toStdString() << " to";
    }
    return answer;
}

bool ScriptedInteraction::startProgram(const QString& program, const QStringList& arguments,
                                       const QString& windowTitle, QString* error)
{
    calls.push_back({RecordedCall::StartProgram, program, 0, windowTitle, {}, arguments, {}, {}});
    if (!startSucceeds && error)
        *error = startError;
    return startSucceeds;
}

bool ScriptedInteraction::activateWindow(const QString& title)
{
    calls.push_back({RecordedCall::ActivateWindow, title, 0, {}, {}, {}, {}, {}});
    if (activateAnswers.empty())
        return false;
    const bool answer = activateAnswers.front();
    activateAnswers.pop_front();
    return answer;
}
