// Loading a picture file, its format recognised from the contents whatever its name.
#pragma once

#include <QImage>
#include <QString>

namespace toolkit {

// Gel scanners write pictures of tens of megapixels; a picture up to this many pixels is
// opened, and a larger one (or a header that claims one) is refused before decoding.
constexpr qint64 kLargestPicturePixels = 120'000'000;

// The picture at the path, or a null image with the reason in *error (in the user's
// words when the picture is refused for its size). *incomplete is set when the file
// ends before the picture does (a truncated JPEG decodes with a grey lower part).
QImage LoadPicture(const QString& path, QString* error = nullptr, bool* incomplete = nullptr);

}  // namespace toolkit
