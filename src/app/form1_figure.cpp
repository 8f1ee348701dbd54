// "図を書き出す": the gel of the measurement on the screen as a figure (output/gelfigure.h).
#include "app/form1.h"

#include "analysis/lanes.h"
#include "app/maincontrollers.h"
#include "calibration/recompute.h"
#include "output/gelfigure.h"
#include "toolkit/canvasview.h"
#include "toolkit/interaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// How the figures are written, as the user last chose (masses, saturated pixels, dpi).
gelfigure::Options rememberedFigureOptions()
{
    // Each value has a default, so a first run with nothing stored gives no masses, no saturated
    // marks and 300 dpi.
    QSettings settings;
    gelfigure::Options options;
    options.masses = settings.value(QStringLiteral("figure/masses"), false).toBool();
    options.saturated = settings.value(QStringLiteral("figure/saturated"), false).toBool();
    // Only 600 is taken over as stored. A 450, or text that toInt() reads as 0, becomes 300, so
    // the options hold one of these two values.
    options.dpi = settings.value(QStringLiteral("figure/dpi"), 300).toInt() == 600 ? 600 : 300;
    return options;
}

}  // namespace

void Form1::exportFigure()
{
    const std::shared_ptr<const analysis::GelPicture> picture = controllers_->recompute->fullPicture();
    if (state().flag == kNoPicture || !picture || picture->isNull())
        return;
    figureDialog_.initDir = state().datapath;
    figureDialog_.defaultExt = QStringLiteral(".png");
    figureDialog_.dialogTitle = QStringLiteral("図を書き出す");
    figureDialog_.filter = QStringLiteral("PNG, TIFF, SVG, PDF|*.png *.tif *.tiff *.svg *.pdf");
    // A name is proposed only while the dialog holds none. completeBaseName() drops just the last
    // suffix: "gel.scan.tif" gives "gel.scan-figure".
    if (figureDialog_.fileName.isEmpty())
        figureDialog_.fileName = QFileInfo(state().fpath).completeBaseName() + QStringLiteral("-figure");
    const std::optional<toolkit::SaveChoice> choice = toolkit::chooseSavePath(ui_, figureDialog_);
    if (!choice)
        return;
    gelfigure::Options options = rememberedFigureOptions();
    // The format comes from the path chosen, not from the settings. An extension without a format
    // ends here, before anything is written.
    const std::optional<gelfigure::Format> format = gelfigure::formatOf(choice->path);
    if (!format) {
        ui_.msgBox(QStringLiteral("図は PNG、TIFF、SVG、PDF のどれかで書き出します。ファイル名の拡張子を"
                                  " .png、.tif、.svg、.pdf のどれかにしてください。"));
        return;
    }
    options.format = *format;
    // Before the range is set, the lanes found over the whole picture number the lanes.
    gellanes::Lanes lanes = controllers_->recompute->lanes();
    if (lanes.empty()) {
        // The search runs over the full height of the picture, and the result stays in this local
        // copy; the measurement is not changed by writing a figure.
        lanes.found = analysis::findGelLanes(*picture, 0, picture->height());
        lanes.lanes = lanes.found.lanes;
        lanes.top = lanes.found.gel.top();
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the row
        // after it: a gel with top 10 and height 100 has bottom() 109 and is stored as 110.
        lanes.bottom = lanes.found.gel.bottom() + 1;
        lanes.paintedSize = Picture1->image().paintedSize();
        lanes.pictureSize = picture->size();
    }
    const gelfigure::Figure figure =
        gelfigure::figureOf(state(), picture, Picture1->image().paintedSize(), lanes, options);
    QString why;
    if (!gelfigure::write(figure, choice->path, options, &why))
        ui_.msgBox(QStringLiteral("図を書き出せませんでした。\n%1\n%2").arg(QDir::toNativeSeparators(choice->path), why));
}
