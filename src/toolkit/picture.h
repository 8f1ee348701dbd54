// Loading a picture file, its format recognised from the contents whatever its name.
#pragma once

#include <QImage>
#include <QString>

namespace toolkit {

// The picture at the path, or a null image with the reason in *error.
QImage LoadPicture(const QString& path, QString* error = nullptr);

}  // namespace toolkit
