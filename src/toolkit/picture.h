// Loading a picture file, its format recognised from the contents whatever its name.
#pragma once

#include "toolkit/fullpicture.h"
#include "toolkit/stretch.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace toolkit {

// Gel scanners write pictures of tens of megapixels; a picture up to this many pixels is
// opened, and a larger one (or a header that claims one) is refused before decoding.
constexpr qint64 kLargestPicturePixels = 120'000'000;

// The picture at the path, or a null image with the reason in *error (in the user's
// words when the picture is refused for its size). *incomplete is set when the file
// ends before the picture does (a truncated JPEG decodes with a grey lower part).
QImage LoadPicture(const QString& path, QString* error = nullptr, bool* incomplete = nullptr);

// The picture at the path read at a reduced size, as a preview shows it over the whole of
// the size: the JPEG decoder then decodes at 1/2, 1/4 or 1/8 of the size, and the full
// picture is never held. Refused and failing as LoadPicture.
QImage LoadPreview(const QString& path, QSize size);

// How many pictures LoadPicture has decoded in this process, so that the way of a picture
// from the open window to the canvas can be checked to decode it once.
int FullDecodeCount();

// What tells whether a picture file still holds what was read from it, without decoding
// it: the file itself (device and inode), its size, its modification and status change
// times to the nanosecond, and a hash of its first and last 64 KiB. Rewriting the file,
// replacing it by another one or touching it back to an old time all change the stamp.
struct PictureStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    size_t edgesHash = 0;
    bool operator==(const PictureStamp&) const = default;
};

// The stamp of the file as it is now; nothing for a file that is gone or unreadable.
std::optional<PictureStamp> StampPicture(const QString& path);

// The picture of a measurement, kept once at full resolution in its own depth and stretched
// to the canvas, so that a redraw copies it and another canvas size stretches it again,
// neither decoding the file (a 24-megapixel scan takes half a second to decode). The file
// is still what counts: every paint checks its stamp, and a file changed, replaced or gone
// since is read again as LoadPicture reads it, with the same failure.
class PictureCache {
public:
    // The picture at the path stretched to the size: the kept one when it is of that file
    // and the file's stamp is unchanged (stretched again from the full picture for another
    // size), else the file read and stretched again (and kept). A null image, with the
    // loader's reason in *error, when the file cannot be read.
    // The picture is shown as the transform text says (toolkit/picturetransform.h; empty: as
    // the file holds it): the full picture kept is the picture so shown.
    QImage stretched(const QString& path, QSize size, QString* error = nullptr, const QString& transform = {});

    // Keeps a picture just read from the path, converted to its own depth in place where it
    // can be (given by value: move it in so that a large picture is never held twice), and
    // stretched to the size; the stamp is the file's as it was before reading, so that a
    // file changed meanwhile is read again.
    QImage keep(const QString& path, const std::optional<PictureStamp>& stamp, QImage picture, QSize size,
                const QString& transform = {});

    // The part of the last picture given back that the picture covers, from its top left: all
    // of it unless the transform keeps the picture's proportions.
    QSize shownSize() const { return shown_; }

    // The full-resolution picture of the file kept; null when none is.
    std::shared_ptr<const toolkit::FullPicture> full() const;

    void clear() { kept_.reset(); }

private:
    // The full picture over a canvas of the size, as the transform shows it.
    QImage shownOver(const QImage& full, QSize size, const QString& transform);

    struct Kept {
        QString path;
        PictureStamp stamp;
        std::shared_ptr<const toolkit::FullPicture> full;
        QImage stretched;
        QString transform;
    };
    std::optional<Kept> kept_;
    QSize shown_;
};

}  // namespace toolkit
