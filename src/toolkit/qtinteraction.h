// The modal interactions of the running program, with Qt's boxes and dialogs.
#pragma once

#include "toolkit/interaction.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <map>

namespace toolkit {

class QtInteraction : public QObject, public Interaction {
    Q_OBJECT
public:
    QtInteraction() = default;

    int msgBox(const QString& text, int style) override;
    bool instructionBox(const QString& text) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> showOpen(CommonDialog& dialog) override;
    std::optional<QString> showSave(CommonDialog& dialog) override;
    bool showPrinter(QPrinter& printer, bool* curvePage = nullptr) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& windowTitle, QString* error) override;
    bool activateWindow(const QString& title) override;

private:
    // Programs started by us that are still running, by the title of their window.
    std::map<QString, QPointer<QProcess>> started_;
};

// The path a file dialog proposes: the last chosen path, or the initial folder with the
// initial name; and the filter in Qt's "description (pattern)" form.
QString proposedPath(const CommonDialog& dialog);
QString qtFilter(const QString& filter);
// The chosen path with the default extension added when it has none.
QString withDefaultExtension(const QString& path, const QString& defaultExt);

}  // namespace toolkit
