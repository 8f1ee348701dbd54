// Writing the picture copy and the data file of a Save so that a failure at any point
// leaves every file that existed before exactly as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace datafile {

// The picture file of the measurement and where its copy goes.
struct PictureCopy {
    QString from;
    QString to;
};

// Copies the picture byte for byte (when a copy is asked for) and writes the data file.
// Both are written to temporary files beside their targets and put in place only when
// everything is on disk, the copy first. A copy that would land on the data file itself
// is refused. On failure returns false with the reason in *error.
bool writeMeasurementFiles(const std::optional<PictureCopy>& copy, const QString& dataFilePath,
                           const QByteArray& dataBytes, QString* error);

}  // namespace datafile
