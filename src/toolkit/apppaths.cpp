// Where the program keeps its data folder and finds its help text.
#include "toolkit/apppaths.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifndef MOBIRUN_INSTALLED_HELP_DIR
#define MOBIRUN_INSTALLED_HELP_DIR "../share/mobirun"
#endif

namespace apppaths {

bool holdsDataFolder(const QString& parent, QString* error)
{
    // The data folder counts only under its exact name.
    const QFileInfoList entries =
        QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && entry.fileName() == kDataFolder) {
            // One made by another account (say, the administrator trying the installed
            // program) is of no use to this user.
            if (entry.isWritable())
                return true;
            if (error)
                *error = QStringLiteral("Permission denied");
            return false;
        }
    }
    std::error_code failure;
    const std::filesystem::path folder = QDir(parent).filePath(kDataFolder).toStdString();
    if (std::filesystem::create_directory(folder, failure))
        return true;
    if (error)
        *error = failure ? QString::fromLocal8Bit(failure.message()) : QStringLiteral("File exists");
    return false;
}

DataFolder chooseDataFolder(const QString& appDir, const QString& userDataDir)
{
    const auto inside = [](const QString& parent) {
        return QDir(parent).absolutePath() + QLatin1Char('/') + kDataFolder + QLatin1Char('/');
    };
    DataFolder beside{inside(appDir), false, {}};
    beside.ready = holdsDataFolder(appDir, &beside.error);
    if (beside.ready || userDataDir.isEmpty())
        return beside;
    // The user's data location may not exist yet on a fresh account.
    QDir().mkpath(userDataDir);
    DataFolder user{inside(userDataDir), false, {}};
    user.ready = holdsDataFolder(userDataDir, &user.error);
    return user;
}

QString helpFile(const QString& appDir)
{
    const QDir app(appDir);
    const QString beside = app.absoluteFilePath(QStringLiteral("help.txt"));
    if (QFileInfo(beside).isFile())
        return beside;
    const QString installed = QDir::cleanPath(
        app.absoluteFilePath(QStringLiteral(MOBIRUN_INSTALLED_HELP_DIR "/help.txt")));
    return QFileInfo(installed).isFile() ? installed : beside;
}

}  // namespace apppaths
