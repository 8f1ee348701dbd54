// Opening the picture of a new measurement, from the Open window or the command line.
#include "image/pictureopener.h"

#include "calibration/recompute.h"
#include "measurement/measurementdocument.h"
#include "toolkit/interaction.h"
#include "image/imagemessages.h"
#include "toolkit/canvasimage.h"
#include "toolkit/numbertext.h"
#include "toolkit/picture.h"

#include <QImageReader>

namespace image {

PictureOpener::PictureOpener(MeasurementDocument& document, toolkit::Interaction& ui,
                             toolkit::CanvasImage& canvas, calibration::Recompute& recompute, Hooks hooks)
    : document_(document), st_(document.state()), ui_(ui), canvas_(canvas), recompute_(recompute),
      hooks_(std::move(hooks))
{
}

PictureOpening PictureOpener::openGelPicture(const QString& path, QString* reason)
{
    // An unsaved measurement is kept before anything of it changes.
    hooks_.keepUnsavedWork();
    // A failed open leaves the measurement in progress as it was: its picture on the
    // canvas and the window size its positions belong to.
    const toolkit::CanvasImage::Snapshot previousCanvas = canvas_.snapshot();
    const std::int16_t previousWidth = st_.fwide2, previousHeight = st_.fheigh2;
    const auto fail = [&](PictureOpening result = PictureOpening::Failed) {
        canvas_.restore(previousCanvas);
        document_.setPaintedSize(previousWidth, previousHeight);
        return result;
    };

    canvas_.Cls();
    const QSize outer = hooks_.outerSizeTwips();
    const std::optional<std::int16_t> width = numbertext::toInteger(outer.width());
    const std::optional<std::int16_t> height = numbertext::toInteger(outer.height());
    if (!width || !height)
        return fail();
    document_.setPaintedSize(*width, *height);
    QString error;
    bool incomplete = false;
    // Stamped before reading: a file that changes while it is read is read again later.
    const std::optional<toolkit::PictureStamp> stamp = toolkit::StampPicture(path);
    QImage picture = toolkit::LoadPicture(path, &error, &incomplete);
    if (picture.isNull()) {
        // Only a refusal for the picture's size says more than that it cannot be opened.
        QImageReader header(path);
        header.setDecideFormatFromContent(true);
        const QSize size = header.size();
        if (reason && qint64(size.width()) * size.height() > toolkit::kLargestPicturePixels)
            *reason = error;
        return fail();
    }
    if (incomplete && ui_.msgBox(imagemessages::kIncomplete, toolkit::vbOKCancel) != toolkit::vbOK)
        return fail(PictureOpening::GivenUp);
    // Moved on: the decoded picture becomes the kept one, never held twice.
    recompute_.PaintGelPicture(std::move(picture), path, stamp);
    document_.showButtonsAfter(toolbarset::Step::PicturePainted);
    document_.setMode(kPicturePainted);
    document_.setPicture(path);
    hooks_.syokika();
    // A new picture starts a history of its own.
    document_.startFreshHistory();
    return PictureOpening::Opened;
}

void PictureOpener::openPictureFile(const QString& path)
{
    QString reason;
    if (openGelPicture(path, &reason) == PictureOpening::Failed)
        ui_.msgBox(reason.isEmpty() ? imagemessages::kCannotOpen
                                    : imagemessages::kCannotOpen + QLatin1Char('\n') + reason);
}

}  // namespace image
