// The canvas redraw of the main window: picture, migration lines and markers again.
#include "app/form1.h"

#include "calibration/canvasredraw.h"
#include "toolkit/canvas.h"

#include <QDir>

bool Form1::calculate()
{
    // Kept to put back when the picture cannot be read again: the user keeps seeing the
    // measurement as it was.
    const QImage previousCanvas = Picture1->image();

    restorePaintedSize();
    Picture1->Cls();

    QString error;
    if (!PaintGelPicture(st_.fpath, &error)) {
        Picture1->paintPicture(previousCanvas, 0, 0, previousCanvas.width(), previousCanvas.height());
        redrawFailure_ = QDir::toNativeSeparators(st_.fpath) + QLatin1Char('\n') + error;
        return false;
    }
    redrawFailure_.clear();

    canvasredraw::drawRangeLine(*Picture1, st_.List8);
    canvasredraw::drawRangeLine(*Picture1, st_.List9);
    canvasredraw::drawMarkers(*Picture1, st_);

    if (st_.List5.ListCount() > 1)
        setButtonEnabled(btnAnalyzeIndex, true);
    if (st_.List1.ListCount() > 1)
        setButtonEnabled(btnSaveIndex, true);
    st_.flag = kMarkerEntry;
    st_.sselx = st_.ssely = st_.mselx = st_.msely = 0;
    return true;
}

void Form1::tellRedrawFailed(const QString& outcome)
{
    ui_.msgBox(QStringLiteral("画像ファイルを読み込めないため、画面を描き直せませんでした。\n%1\n%2")
                   .arg(redrawFailure_, outcome));
}
