// The program: the command line, the splash window, then the main window.
#include "toolkit/apppaths.h"
#include "app/batchcommand.h"
#include "app/commandline.h"
#include "app/figurecommand.h"
#include "app/form1.h"
#include "app/splash.h"
#include "toolkit/qtinteraction.h"
#include "toolkit/translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/socket.h>

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("MOBI-RUN"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MOBIRUN_VERSION));
}

// Parses the command line; --help and --version print and end the program here.
QStringList parsedFiles(const QCoreApplication& app)
{
    QCommandLineParser parser;
    commandline::setUp(parser, apppaths::helpFile(QCoreApplication::applicationDirPath()));
    parser.process(app);
    return parser.positionalArguments();
}

// A request to end (SIGTERM, SIGHUP: a logout, a shutdown, a kill without -9) reaches the
// event loop through a socket, as the signal handler may do nothing else.
int endRequests[2] = {-1, -1};

void requestEnd(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(endRequests[1], &byte, 1);
}

// Ends the program as closing the main window does, so that unsaved work is kept as then.
void endOnRequest(QApplication& app, const std::function<void()>& close)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, endRequests) != 0)
        return;
    auto* notifier = new QSocketNotifier(endRequests[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [close] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(endRequests[0], &byte, 1);
        close();
    });
    struct sigaction action {};
    action.sa_handler = requestEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (commandline::asksForTextOnly(arguments)) {
        // No window, so no display needed.
        QCoreApplication app(argc, argv);
        nameApplication();
        parsedFiles(app);
        return 0;
    }
    if (batchcommand::asksForAnalysis(arguments)) {
        // Pictures measured without a window: no display needed, the labels drawn offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        nameApplication();
        QCommandLineParser parser;
        commandline::setUp(parser, apppaths::helpFile(QCoreApplication::applicationDirPath()));
        parser.process(app);
        // The picture decoders' own warnings (unknown TIFF tags, say) would mix with the
        // progress and the lines naming the pictures that cannot be measured.
        const commandline::QuietDecoderWarnings quiet;
        QTextStream out(stdout), err(stderr);
        out.setEncoding(QStringConverter::Utf8);
        err.setEncoding(QStringConverter::Utf8);
        return batchcommand::run(parser, QCoreApplication::applicationDirPath(),
                                 QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), out, err);
    }
    // Results of data files written without a window: the command line parsed, its writer run
    // with standard output and error in UTF-8.
    using Writer = int (*)(const QCommandLineParser&, QTextStream&, QTextStream&);
    const auto written = [](const QCoreApplication& app, Writer writer) {
        QCommandLineParser parser;
        commandline::setUp(parser, apppaths::helpFile(QCoreApplication::applicationDirPath()));
        parser.process(app);
        QTextStream out(stdout), err(stderr);
        out.setEncoding(QStringConverter::Utf8);
        err.setEncoding(QStringConverter::Utf8);
        return writer(parser, out, err);
    };
    if (commandline::asksForTables(arguments)) {
        // The results of data files, printed: no window, no display, over SSH or in a container.
        QCoreApplication app(argc, argv);
        nameApplication();
        return written(app, commandline::writeTables);
    }
    if (commandline::asksForFigure(arguments)) {
        // The figure of a data file, written: no window, and no display needed for its text.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        nameApplication();
        return written(app, commandline::writeFigure);
    }

    QApplication app(argc, argv);
    nameApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("mobirun"));
    // The program's own icon, the same as the installed one: the theme's copy may be the
    // SVG alone, which Qt shows only with its SVG plugin.
    QIcon icon;
    for (const char* file : {":/icons/mobirun-48.png", ":/icons/mobirun-256.png"})
        icon.addFile(QString::fromLatin1(file));
    QApplication::setWindowIcon(icon);
    const QStringList files = parsedFiles(app);
    if (files.size() > 1) {
        std::fputs("MOBI-RUN: Only one file can be opened at a time.\n", stderr);
        return 1;
    }
    // Taken as the user meant it, from the folder the program was started in.
    const QString file = files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();
    toolkit::installQtTranslations(app);

    toolkit::QtInteraction interaction;
    std::unique_ptr<Form1> form1;
    // The splash window is not the last window while it hands over to the main window.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* splash = new frmSplash([&] {
        form1 = std::make_unique<Form1>(
            interaction, QApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        form1->show();
        QApplication::setQuitOnLastWindowClosed(true);
        if (!file.isEmpty())
            form1->openFileOnceShown(file);
    });
    splash->show();
    endOnRequest(app, [&form1] {
        if (form1)
            form1->close();
        else
            QApplication::quit();
    });
    const int result = app.exec();
    form1.reset();
    return result;
}
