// The program's command line.
#include "app/commandline.h"

#include "datafile/datafileformat.h"
#include "datafile/savefiles.h"
#include "app/figurecommand.h"
#include "output/lanenamecolumns.h"
#include "output/replicatetables.h"
#include "app/batchcommand.h"
#include "toolkit/layout.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>

#include <QtGlobal>

#include <tiffio.h>

#include <algorithm>
#include <cstdio>

namespace commandline {

void setUp(QCommandLineParser& parser, const QString& helpPath)
{
    parser.setApplicationDescription(
        QStringLiteral("Measures the migration of the bands of an electrophoresis gel and "
                       "estimates their molecular mass.\n"
                       "Help: %1")
            .arg(helpPath));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("bands"),
        QStringLiteral("Print every band of the data files as one tab-separated table, without a window: "
                       "file, kind (marker or sample), lane, x, y (canvas pixels as stored), rf, mass "
                       "(typed for markers, computed for samples), model, loo_percent (markers), low and "
                       "high (a sample's 95 % range under the line), note (extrapolated or doubtful).")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("models"),
        QStringLiteral("Print the calibration models compared for each data file, without a window: file, "
                       "model, loo_mean, loo_max, cross_lane_mean (two ladder lanes sized from each other), "
                       "recommended (1 for the model recommended).")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("groups"),
        QStringLiteral("Combine the data files as replicate blots, without a window: per group of lanes (or lane "
                       "name) the fold change of target / loading control against each file's control group, as "
                       "group, n, mean, sd, cv_percent, clipped (lanes left out), doubtful (1: only clipped lanes); "
                       "then Welch's t-test of each group against the first: group_a, group_b, t, df, p.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("model"),
        QStringLiteral("With --bands, the calibration model that gives the masses instead of each file's "
                       "own: line, point-to-point, monotone-cubic or southern."),
        QStringLiteral("name")));
    addFigureOptions(parser);
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("A measurement data file (.mrd) to reopen, or a gel picture "
                       "(BMP, JPEG, GIF, PNG or TIFF) to measure; with --bands or --models, the data "
                       "files to print."),
        QStringLiteral("[file...]"));
    batchcommand::addOptions(parser);
}

namespace {

// Whether an option of the list stands before "--", after which every argument is a file.
bool hasOption(const QStringList& arguments, const QStringList& options)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            return false;
        if (options.contains(argument))
            return true;
    }
    return false;
}

}  // namespace

QuietDecoderWarnings::QuietDecoderWarnings() : tiffWarnings_(TIFFSetWarningHandler(nullptr))
{
    previous() = qInstallMessageHandler(&QuietDecoderWarnings::handle);
}

QuietDecoderWarnings::~QuietDecoderWarnings()
{
    qInstallMessageHandler(previous());
    TIFFSetWarningHandler(tiffWarnings_);
}

QtMessageHandler& QuietDecoderWarnings::previous()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void QuietDecoderWarnings::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    if (previous())
        previous()(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}


bool asksForTextOnly(const QStringList& arguments)
{
    return hasOption(arguments, {QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("-?"),
                                 QStringLiteral("--help-all"), QStringLiteral("-v"), QStringLiteral("--version")});
}

bool asksForTables(const QStringList& arguments)
{
    return hasOption(arguments, {QStringLiteral("--bands"), QStringLiteral("--models"), QStringLiteral("--groups")});
}

QSize paintedCanvasPixels(int fwide2, int fheigh2) { return datafile::paintedCanvasPixels(fwide2, fheigh2); }

namespace {

// What is wrong with the picture of a measurement read without it: its copy missing, or
// there but no picture; empty when it was read.
QString missingPicture(const QString& dataFile, const resulttables::Measurement& measurement)
{
    if (measurement.picture)
        return {};
    const QString stored = measurement.state.fpath;
    const QString beside = datafile::copyPath(dataFile);
    for (const QString& path : {stored, beside}) {
        if (!path.isEmpty() && QFileInfo(path).isFile() && QImageReader(path).canRead())
            return {};
    }
    for (const QString& path : {stored, beside}) {
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return QStringLiteral("the picture copy %1 cannot be read as a picture").arg(path);
    }
    const QString aside = datafile::copySetAside(beside);
    const QString found =
        aside.isEmpty() ? QString()
                        : QStringLiteral(" (a save that did not finish left it as %1; Data open puts it back)").arg(aside);
    if (stored.isEmpty() || QFileInfo(stored).absoluteFilePath() == QFileInfo(beside).absoluteFilePath())
        return QStringLiteral("the picture copy %1 is missing%2").arg(beside, found);
    return QStringLiteral("the picture copy is missing (neither %1 nor %2 is there)%3").arg(stored, beside, found);
}

}  // namespace

int writeTables(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    std::optional<calibration::Model> model;
    if (parser.isSet(QStringLiteral("model"))) {
        const QString name = parser.value(QStringLiteral("model"));
        model = calibration::modelFromKey(name);
        if (!model) {
            err << QStringLiteral("mobirun: unknown model \"%1\" (line, point-to-point, monotone-cubic or southern)\n")
                       .arg(name);
            return 1;
        }
    }
    // Replicate blots: their own table.
    if (parser.isSet(QStringLiteral("groups"))) {
        QStringList failed;
        const calibration::ReplicateTable table =
            resulttables::replicateTable(parser.positionalArguments(), paintedCanvasPixels, &failed);
        for (const QString& line : failed + table.notices)
            err << QStringLiteral("mobirun: %1\n").arg(line);
        out << calibration::replicateTableLines(table).join(QLatin1Char('\n')) << '\n';
        out.flush();
        err.flush();
        return failed.isEmpty() ? 0 : 2;
    }
    const bool bands = parser.isSet(QStringLiteral("bands"));
    const bool models = parser.isSet(QStringLiteral("models"));
    QStringList bandLines{resulttables::bandsHeader()}, modelLines{resulttables::modelsHeader()};
    // The quantities' columns only where a file asks for them: the table of files that do not is
    // as it always was.
    const QStringList files = parser.positionalArguments();
    const bool quantities = bands && std::any_of(files.begin(), files.end(), resulttables::fileAsksForQuantities);
    if (quantities)
        bandLines.front() += QLatin1Char('\t') + resulttables::quantityHeader();
    // The lanes' names, likewise, only where a file names its lanes.
    const bool laneNames = bands && std::any_of(files.begin(), files.end(), resulttables::fileNamesLanes);
    if (laneNames)
        bandLines.front() += QLatin1Char('\t') + resulttables::laneNamesHeader();
    const bool loading = bands && std::any_of(files.begin(), files.end(), resulttables::fileSetsTarget);
    if (loading)
        bandLines.front() += QLatin1Char('\t') + resulttables::loadingHeader();
    int status = 0;
    for (const QString& file : parser.positionalArguments()) {
        QString why;
        err.flush();
        std::unique_ptr<resulttables::Measurement> measurement;
        {
            const QuietDecoderWarnings quiet;
            measurement = resulttables::readMeasurement(file, paintedCanvasPixels, &why);
        }
        if (!measurement) {
            err << QStringLiteral("mobirun: %1: %2\n").arg(file, why);
            status = 2;
            continue;
        }
        // Items that could not be used are said, and the file counts as not wholly read; its
        // rows are those Data open shows.
        for (const QString& note : measurement->notes)
            err << QStringLiteral("mobirun: %1: %2\n").arg(file, note);
        if (measurement->unread > 0)
            status = 2;
        // The masses come from the file's lists; the lanes need the picture.
        const QString pictureProblem = missingPicture(file, *measurement);
        if (!pictureProblem.isEmpty()) {
            err << QStringLiteral("mobirun: %1: %2; its rows have no lanes\n").arg(file, pictureProblem);
            status = 2;
        }
        if (model)
            resulttables::useModel(*measurement, *model);
        if (bands) {
            QStringList rows = resulttables::bandRows(file, *measurement, quantities);
            if (laneNames)
                rows = resulttables::withLaneNameColumns(rows, *measurement);
            if (loading)
                rows = resulttables::withLoadingColumns(rows, *measurement);
            bandLines << rows;
        }
        if (models)
            modelLines << resulttables::modelRows(file, *measurement);
    }
    if (bands)
        out << bandLines.join(QLatin1Char('\n')) << '\n';
    if (bands && models)
        out << '\n';
    if (models)
        out << modelLines.join(QLatin1Char('\n')) << '\n';
    out.flush();
    err.flush();
    return status;
}

bool isDataFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("mrd"), Qt::CaseInsensitive) == 0;
}

}  // namespace commandline
