// Loading a picture file, its format recognised from the contents whatever its name.
#include "toolkit/picture.h"

#include "toolkit/picturetransform.h"

#include <QPainter>

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QLocale>
#include <QtGlobal>

#include <sys/stat.h>

namespace toolkit {
namespace {

// The JPEG decoder reports a file that ends too early only as a warning of its own.
bool truncatedWarning = false;
QtMessageHandler previousHandler = nullptr;

void watchDecoderWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // "Premature end of JPEG file", "Corrupt JPEG data: premature end of data segment".
    if (message.contains(QLatin1String("premature end"), Qt::CaseInsensitive))
        truncatedWarning = true;
    else if (previousHandler)
        previousHandler(type, context, message);
}

}  // namespace

namespace {

int fullDecodes = 0;

// Whether the reader's picture is one the program opens: false (with the reason in *error)
// when it is larger.
bool opensPictureOf(QImageReader& reader, QString* error)
{
    // Qt refuses pictures above its allocation limit; the limit follows the largest
    // picture the program opens, counted at up to 8 bytes a pixel (16 bits a channel).
    QImageReader::setAllocationLimit(static_cast<int>(kLargestPicturePixels * 8 / (1024 * 1024)) + 1);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestPicturePixels) {
        if (error)
            *error = QStringLiteral("画像が大きすぎます（%1 × %2 ピクセル）。%3 万ピクセルまでの画像を開けます。")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(QLocale::c().toString(kLargestPicturePixels / 10000));
        return false;
    }
    return true;
}

}  // namespace

QImage LoadPicture(const QString& path, QString* error, bool* incomplete)
{
    QImageReader reader(path);
    if (!opensPictureOf(reader, error))
        return {};

    ++fullDecodes;
    truncatedWarning = false;
    previousHandler = qInstallMessageHandler(watchDecoderWarnings);
    QImage picture = reader.read();
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    if (incomplete)
        *incomplete = !picture.isNull() && truncatedWarning;
    if (picture.isNull() && error)
        *error = reader.errorString();
    return picture;
}

QImage LoadPreview(const QString& path, QSize size)
{
    QImageReader reader(path);
    if (size.isEmpty() || !opensPictureOf(reader, nullptr))
        return {};
    const QSize full = reader.size();
    // Only ever shrunk by the decoder: a small picture is stretched as the canvas does.
    if (full.isValid() && (full.width() > size.width() || full.height() > size.height()))
        reader.setScaledSize(size.boundedTo(full));
    const QImage picture = reader.read();
    return picture.isNull() ? picture : StretchPicture(picture, size);
}

int FullDecodeCount() { return fullDecodes; }

std::optional<PictureStamp> StampPicture(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The head holds the header and the first rows, the tail the last rows: a picture
    // rewritten within the same clock tick at the same size still shows there.
    constexpr qint64 kEdge = 64 * 1024;
    QByteArray edges = file.read(kEdge);
    if (file.size() > kEdge) {
        file.seek(std::max(kEdge, file.size() - kEdge));
        edges += file.read(kEdge);
    }
    PictureStamp stamp;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changedNs = qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    stamp.edgesHash = qHash(edges, 0);
    return stamp;
}

QImage PictureCache::shownOver(const QImage& full, QSize size, const QString& transform)
{
    const bool keepAspect = !transform.isEmpty() && picturetransform::of(transform).keepAspect;
    shown_ = picturetransform::shownSize(size, full.size(), keepAspect);
    if (shown_ == size)
        return StretchPicture(full, size);
    // At its own proportions from the top left; the rest of the canvas as Cls leaves it.
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter(&canvas).drawImage(QPoint(0, 0), StretchPicture(full, shown_));
    return canvas;
}

QImage PictureCache::stretched(const QString& path, QSize size, QString* error, const QString& transform)
{
    const std::optional<PictureStamp> stamp = StampPicture(path);
    if (kept_ && stamp && kept_->path == path && kept_->stamp == *stamp && kept_->transform == transform) {
        if (kept_->stretched.size() != size)
            kept_->stretched = shownOver(kept_->full->image(), size, transform);
        return kept_->stretched;
    }
    // Stale or of another file: the old pixels are let go before decoding, so that a large
    // picture is never held twice.
    kept_.reset();
    QImage picture = LoadPicture(path, error);
    if (picture.isNull())
        return {};
    return keep(path, stamp, std::move(picture), size, transform);
}

QImage PictureCache::keep(const QString& path, const std::optional<PictureStamp>& stamp, QImage picture,
                          QSize size, const QString& transform)
{
    kept_.reset();
    if (!transform.isEmpty())
        picture = picturetransform::apply(picture, picturetransform::parse(transform).value_or(picturetransform::Transform{}));
    auto full = std::make_shared<const toolkit::FullPicture>(std::move(picture));
    QImage result = shownOver(full->image(), size, transform);
    if (stamp)
        kept_ = Kept{path, *stamp, std::move(full), result, transform};
    return result;
}

std::shared_ptr<const toolkit::FullPicture> PictureCache::full() const
{
    return kept_ ? kept_->full : nullptr;
}

}  // namespace toolkit
