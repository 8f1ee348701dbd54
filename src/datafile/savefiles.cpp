// Writing the picture copy and the data file of a Save so that a failure at any point
// leaves every file that existed before exactly as it was.
#include "datafile/savefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace datafile {
namespace {

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Streams the picture into its not yet committed copy.
bool fillCopy(const QString& from, QSaveFile& target, QString* error)
{
    QFile source(from);
    if (QFileInfo(from).isDir() || !source.open(QIODevice::ReadOnly))
        return fail(error, from + QLatin1String(": ") + source.errorString());
    if (!target.open(QIODevice::WriteOnly))
        return fail(error, target.fileName() + QLatin1String(": ") + target.errorString());
    constexpr qint64 kChunk = 1 << 16;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return fail(error, from + QLatin1String(": ") + source.errorString());
        if (target.write(chunk) != chunk.size())
            return fail(error, target.fileName() + QLatin1String(": ") + target.errorString());
    }
    return true;
}

}  // namespace

bool writeMeasurementFiles(const std::optional<PictureCopy>& copy, const QString& dataFilePath,
                           const QByteArray& dataBytes, QString* error)
{
    // An uncommitted QSaveFile removes its temporary file when it goes out of scope.
    std::optional<QSaveFile> copyFile;
    if (copy) {
        if (QFileInfo(copy->to).absoluteFilePath() == QFileInfo(dataFilePath).absoluteFilePath())
            return fail(error, copy->to + QLatin1String(": the picture copy would replace the data file"));
        copyFile.emplace(copy->to);
        if (!fillCopy(copy->from, *copyFile, error))
            return false;
    }

    QSaveFile dataFile(dataFilePath);
    if (!dataFile.open(QIODevice::WriteOnly) || dataFile.write(dataBytes) != dataBytes.size())
        return fail(error, dataFilePath + QLatin1String(": ") + dataFile.errorString());

    if (copyFile && !copyFile->commit())
        return fail(error, copy->to + QLatin1String(": ") + copyFile->errorString());
    if (!dataFile.commit())
        return fail(error, dataFilePath + QLatin1String(": ") + dataFile.errorString());
    return true;
}

}  // namespace datafile
