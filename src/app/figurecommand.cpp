// The figure of a data file from the command line.
#include "app/figurecommand.h"

#include "app/commandline.h"
#include "output/gelfigure.h"
#include "output/resulttables.h"
#include "toolkit/picturetransform.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace commandline {

// Turns one data file into a gel figure on disk without opening a window. asksForFigure looks at
// the raw arguments, while writeFigure works from a parser that must already hold the options
// added here and have parsed the command line. writeFigure settles the options first, then reads
// the measurement, builds the figure in memory and writes it. Results go to out and reasons for
// failure to err, so the paths printed can be read by another program.
void addFigureOptions(QCommandLineParser& parser)
{
    parser.addOption(QCommandLineOption(
        QStringLiteral("figure"),
        QStringLiteral("Write the gel of the data file as a figure beside it, without a window: NAME-figure.png "
                       "(the picture 1:1, turned and cropped as set, lane numbers, the ladder's scale, the levels "
                       "in the caption), and NAME-figure-uncropped.png with the crop marked when it is cropped."),
        QStringLiteral("file")));
    parser.addOption(QCommandLineOption(QStringLiteral("figure-format"),
                                        QStringLiteral("With --figure: png (default), tiff, svg or pdf."),
                                        QStringLiteral("format")));
    parser.addOption(QCommandLineOption(QStringLiteral("figure-dpi"),
                                        QStringLiteral("With --figure: 300 (default) or 600 dots an inch."),
                                        QStringLiteral("dpi")));
    parser.addOption(QCommandLineOption(QStringLiteral("figure-masses"),
                                        QStringLiteral("With --figure: each sample's mass beside its band.")));
    parser.addOption(QCommandLineOption(QStringLiteral("figure-saturated"),
                                        QStringLiteral("With --figure: the saturated pixels in red.")));
}

// The equals sign is part of the prefix compared, so --figure-dpi=600 alone does not count as
// asking for a figure.
bool asksForFigure(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        // After a bare -- come file names, even ones that look like options.
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--figure") || argument.startsWith(QLatin1String("--figure=")))
            return true;
    }
    return false;
}

// Option values are checked before the file is touched: a wrong dpi gives 1 even when the file
// does not exist.
int writeFigure(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const QString file = parser.value(QStringLiteral("figure"));
    gelfigure::Options options;
    // Lower case here serves both the lookup and the file name: PNG ends as -figure.png.
    const QString format = parser.isSet(QStringLiteral("figure-format"))
                               ? parser.value(QStringLiteral("figure-format")).toLower()
                               : QStringLiteral("png");
    const std::optional<gelfigure::Format> chosen = gelfigure::formatOf(QStringLiteral("figure.") + format);
    if (!chosen) {
        err << QStringLiteral("mobirun: unknown figure format \"%1\" (png, tiff, svg or pdf)\n").arg(format);
        return 1;
    }
    options.format = *chosen;
    if (parser.isSet(QStringLiteral("figure-dpi"))) {
        // toInt gives 0 for text that is no number, so the range check below turns that away too.
        options.dpi = parser.value(QStringLiteral("figure-dpi")).toInt();
        if (options.dpi != 300 && options.dpi != 600) {
            err << QStringLiteral("mobirun: the figure's dpi is 300 or 600\n");
            return 1;
        }
    }
    options.masses = parser.isSet(QStringLiteral("figure-masses"));
    options.saturated = parser.isSet(QStringLiteral("figure-saturated"));

    QString why;
    const std::unique_ptr<resulttables::Measurement> measurement =
        resulttables::readMeasurement(file, paintedCanvasPixels, &why);
    // A null measurement leaves its reason in why; one read without its picture needs its own
    // message.
    if (!measurement || !measurement->picture) {
        err << QStringLiteral("mobirun: %1: %2\n").arg(file, measurement ? QStringLiteral("its picture cannot be read") : why);
        return 2;
    }
    const MeasurementState& st = measurement->state;
    // Stored positions are pixels of the canvas painted on, so the figure needs that size, fitted
    // to the picture's proportions when keepAspect is set.
    const QSize painted = picturetransform::shownSize(paintedCanvasPixels(st.fwide2, st.fheigh2),
                                                      measurement->picture->size(),
                                                      picturetransform::of(st.pictureTransform).keepAspect);
    const gelfigure::Figure figure = gelfigure::figureOf(st, measurement->picture, painted, measurement->lanes, options);
    const QFileInfo info(file);
    const QString extension = format == QLatin1String("tif") ? QStringLiteral("tiff") : format;
    // Only the last extension is dropped: gel.01.mrd gives gel.01-figure.png, in the data file's
    // folder whatever the working directory.
    const QString path = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-figure.") + extension);
    if (!gelfigure::write(figure, path, options, &why)) {
        err << QStringLiteral("mobirun: %1: %2\n").arg(path, why);
        return 2;
    }
    out << path << '\n';
    // Without a crop, uncropped is null and one path is printed.
    if (!figure.uncropped.isNull())
        out << gelfigure::uncroppedPath(path) << '\n';
    out.flush();
    return 0;
}

}  // namespace commandline
