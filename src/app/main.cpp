// The program: the splash window first, then the main window.
#include "app/form1.h"
#include "app/splash.h"
#include "toolkit/qtinteraction.h"
#include "toolkit/translations.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MOBI-RUN"));
    QApplication::setApplicationVersion(QStringLiteral("2.2"));
    toolkit::installQtTranslations(app);

    toolkit::QtInteraction interaction;
    std::unique_ptr<Form1> form1;
    // The splash window is not the last window while it hands over to the main window.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* splash = new frmSplash([&] {
        form1 = std::make_unique<Form1>(interaction, QApplication::applicationDirPath());
        form1->show();
        QApplication::setQuitOnLastWindowClosed(true);
    });
    splash->show();
    const int result = app.exec();
    form1.reset();
    return result;
}
