// Loading a picture file, its format recognised from the contents whatever its name.
#include "toolkit/picture.h"

#include <QImageReader>
#include <QLocale>
#include <QtGlobal>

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

QImage LoadPicture(const QString& path, QString* error, bool* incomplete)
{
    // Qt refuses pictures above its allocation limit; the limit follows the largest
    // picture the program opens, counted at up to 8 bytes a pixel (16 bits a channel).
    QImageReader::setAllocationLimit(static_cast<int>(kLargestPicturePixels * 8 / (1024 * 1024)) + 1);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestPicturePixels) {
        if (error)
            *error = QStringLiteral("画像が大きすぎます（%1 × %2 ピクセル）。%3 万ピクセルまでの画像を開けます。")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(QLocale::c().toString(kLargestPicturePixels / 10000));
        return {};
    }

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

}  // namespace toolkit
