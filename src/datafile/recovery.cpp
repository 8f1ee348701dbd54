// The recovered measurements: an unsaved measurement that is replaced or left behind is
// written, with its picture copy, into a folder of its own first.
#include "datafile/recovery.h"

#include "datafile/datafileformat.h"
#include "datafile/savefiles.h"
#include "measurement/measurementdocument.h"
#include "measurement/measurementstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace recovery {

QString keep(const MeasurementState& st, const QString& comment, const QString& folder,
             const QDateTime& now)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return {};
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = dir.filePath(stamp + datafile::kExtension);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2%3").arg(stamp).arg(n).arg(datafile::kExtension));

    const QString copy = datafile::copyPath(path);
    const QByteArray bytes = datafile::dataFileBytes(st, copy, comment);
    if (!datafile::writeMeasurementFiles(datafile::PictureCopy{st.fpath, copy}, path, bytes, nullptr))
        return {};

    // The names sort by time: the oldest come first.
    const QStringList kept =
        dir.entryList({QStringLiteral("*") + datafile::kExtension}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i + kKept < kept.size(); ++i) {
        const QString old = dir.filePath(kept.at(i));
        QFile::remove(datafile::copyPath(old));
        QFile::remove(old);
    }
    return path;
}

QString folder(const MeasurementState& st) { return st.datapath + QStringLiteral("recovered/"); }

bool hasUnsavedWork(const MeasurementDocument& document, const QString& typedComment)
{
    return document.hasUnsavedChanges() || typedComment != document.comment();
}

bool worthKeeping(const MeasurementDocument& document, const QString& typedComment)
{
    const MeasurementState& st = document.state();
    if (!hasUnsavedWork(document, typedComment) || st.flag == kNoPicture || st.fpath.isEmpty())
        return false;
    bool anything = !typedComment.isEmpty();
    for (int number = 1; number <= 11 && !anything; ++number)
        anything = st.list(number).ListCount() > 0;
    return anything;
}

void keepUnsavedWork(const MeasurementDocument& document, const QString& typedComment, const QDateTime& now)
{
    if (worthKeeping(document, typedComment))
        keep(document.state(), typedComment, folder(document.state()), now);
}

}  // namespace recovery
