// Opening the picture of a new measurement, from the Open window or the command line.
#include "app/form1.h"

#include "image/imagemessages.h"
#include "toolkit/canvas.h"
#include "toolkit/numbertext.h"

bool Form1::openGelPicture(const QString& path)
{
    // A failed open leaves the measurement in progress as it was: its picture on the
    // canvas and the window size its positions belong to.
    const QImage previousCanvas = Picture1->image();
    const std::int16_t previousWidth = st_.fwide2, previousHeight = st_.fheigh2;
    const auto fail = [&] {
        Picture1->paintPicture(previousCanvas, 0, 0, previousCanvas.width(), previousCanvas.height());
        st_.fwide2 = previousWidth;
        st_.fheigh2 = previousHeight;
        return false;
    };

    Picture1->Cls();
    const std::optional<std::int16_t> width = numbertext::toInteger(outerWidthTwips());
    const std::optional<std::int16_t> height = numbertext::toInteger(outerHeightTwips());
    if (!width || !height)
        return fail();
    st_.fwide2 = *width;
    st_.fheigh2 = *height;
    if (!PaintGelPicture(path))
        return fail();
    for (int index : {btnOpenIndex, btnSettingIndex, btnResetIndex, btnPrintIndex, btnFileOpenIndex,
                      btnHelpIndex})
        setButtonEnabled(index, true);
    for (int index : {btnAnalyzeIndex, btnOutputIndex, btnSaveIndex})
        setButtonEnabled(index, false);
    st_.flag = kPicturePainted;
    st_.fpath = path;
    syokika();
    return true;
}

void Form1::openPictureFile(const QString& path)
{
    if (!openGelPicture(path))
        ui_.msgBox(imagemessages::kCannotOpen);
}
