// Which text editor of the desktop shows a plain-text file.
#include "toolkit/texteditor.h"

#include <QStandardPaths>
#include <QStringList>

namespace toolkit {

QString findTextEditor()
{
    // Editors that stay running while their window is open, so that a second request for
    // the help can see the first one still showing it.
    static const QStringList editors = {
        QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),    QStringLiteral("kwrite"),
        QStringLiteral("kate"),              QStringLiteral("mousepad"), QStringLiteral("pluma"),
        QStringLiteral("xed"),               QStringLiteral("featherpad"), QStringLiteral("leafpad"),
        QStringLiteral("geany")};
    for (const QString& editor : editors) {
        const QString path = QStandardPaths::findExecutable(editor);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

}  // namespace toolkit
