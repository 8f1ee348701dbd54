// Loading a picture file, its format recognised from the contents whatever its name.
#include "toolkit/picture.h"

#include <QImageReader>

namespace toolkit {

QImage LoadPicture(const QString& path, QString* error)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull() && error)
        *error = reader.errorString();
    return picture;
}

}  // namespace toolkit
