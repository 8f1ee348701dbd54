// The modal interactions of the running program, with Qt's boxes and dialogs.
#include "toolkit/qtinteraction.h"

#include "toolkit/windowraise.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QVBoxLayout>

namespace toolkit {

int QtInteraction::msgBox(const QString& text, int style)
{
    QMessageBox box(parent_);
    box.setWindowTitle(kAppTitle);
    box.setText(text);
    if (style == vbYesNoCancelQuestion) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (style == vbYesNoQuestion) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else if (style == vbOKCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return style == vbOKOnly ? vbOK : style == vbYesNoQuestion ? vbNo : vbCancel;
    }
}

bool QtInteraction::instructionBox(const QString& text)
{
    QMessageBox box(parent_);
    box.setWindowTitle(kAppTitle);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    auto* dontShowAgain = new QCheckBox(kDontShowAgain, &box);
    box.setCheckBox(dontShowAgain);
    box.exec();
    return dontShowAgain->isChecked();
}

QString QtInteraction::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

QString proposedPath(const CommonDialog& dialog)
{
    if (QFileInfo(dialog.fileName).isAbsolute())
        return dialog.fileName;
    return QDir(dialog.initDir).filePath(dialog.fileName);
}

QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return filter;
    return QStringLiteral("%1 (%2)").arg(parts.at(0), parts.at(1));
}

QString withDefaultExtension(const QString& path, const QString& defaultExt)
{
    if (defaultExt.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + defaultExt;
}

std::optional<QString> QtInteraction::showOpen(CommonDialog& dialog)
{
    QFileDialog box(parent_, dialog.dialogTitle, QString(), qtFilter(dialog.filter));
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::ExistingFile);
    // A name typed without an extension is one of the dialog's own files.
    if (dialog.defaultExt.size() > 1)
        box.setDefaultSuffix(dialog.defaultExt.mid(1));
    box.setDirectory(QFileInfo(proposedPath(dialog)).absolutePath());
    box.selectFile(QFileInfo(proposedPath(dialog)).fileName());
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    dialog.fileName = box.selectedFiles().constFirst();
    return dialog.fileName;
}

std::optional<QString> QtInteraction::showSave(CommonDialog& dialog)
{
    QFileDialog box(parent_, dialog.dialogTitle, QString(), qtFilter(dialog.filter));
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    // The command asks about overwriting itself.
    box.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.defaultExt.size() > 1)
        box.setDefaultSuffix(dialog.defaultExt.mid(1));
    box.setDirectory(QFileInfo(proposedPath(dialog)).absolutePath());
    box.selectFile(QFileInfo(proposedPath(dialog)).fileName());
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    dialog.fileName = withDefaultExtension(box.selectedFiles().constFirst(), dialog.defaultExt);
    return dialog.fileName;
}

bool QtInteraction::showPrinter(QPrinter& printer, bool* curvePage)
{
    QPrintDialog box(&printer, parent_);
    QCheckBox* curveBox = nullptr;
    if (curvePage) {
        // The report's own choices, on a tab of their own.
        auto* options = new QWidget;
        options->setWindowTitle(QStringLiteral("レポート"));
        curveBox = new QCheckBox(kCurvePageOption, options);
        curveBox->setChecked(*curvePage);
        auto* layout = new QVBoxLayout(options);
        layout->addWidget(curveBox);
        layout->addStretch();
        box.setOptionTabs({options});
    }
    if (box.exec() != QDialog::Accepted)
        return false;
    if (curveBox)
        *curvePage = curveBox->isChecked();
    return true;
}

bool QtInteraction::startProgram(const QString& program, const QStringList& arguments,
                                 const QString& windowTitle, QString* error)
{
    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    process->start();
    if (!process->waitForStarted(5000)) {
        if (error)
            *error = process->errorString();
        process->deleteLater();
        return false;
    }
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    started_[windowTitle] = process;
    return true;
}

bool QtInteraction::activateWindow(const QString& title)
{
    // While the program we started for this title still runs, its window still shows the
    // file: it is brought to the front where the desktop allows it.
    for (auto it = started_.begin(); it != started_.end();) {
        if (!it->second || it->second->state() == QProcess::NotRunning) {
            it = started_.erase(it);
            continue;
        }
        if (it->first.startsWith(title, Qt::CaseInsensitive) ||
            title.startsWith(it->first, Qt::CaseInsensitive)) {
            raiseWindowOfProcess(it->second->processId());
            return true;
        }
        ++it;
    }
    return false;
}

}  // namespace toolkit
