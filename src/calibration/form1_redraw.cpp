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
        ui_.msgBox(QStringLiteral("画像ファイルを読み込めないため、画面を描き直せませんでした。\n%1\n%2\n"
                                  "測定の内容はそのまま残っています。画像ファイルを元の場所に戻してから、"
                                  "もう一度操作してください。")
                       .arg(QDir::toNativeSeparators(st_.fpath), error));
        return false;
    }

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
