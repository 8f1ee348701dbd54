// The program's command line.
#include "app/commandline.h"

#include "app/batchcommand.h"
#include "toolkit/layout.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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
        QStringLiteral("model"),
        QStringLiteral("With --bands, the calibration model that gives the masses instead of each file's "
                       "own: line, point-to-point, monotone-cubic or southern."),
        QStringLiteral("name")));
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

// The main window's canvas has a frame of this many pixels on each side.
constexpr int kCanvasFramePixels = 2;

// Standard error silenced while it lives: the picture decoders' own warnings (unknown TIFF
// tags, say) would mix with the program's one line for each file that cannot be read.
class QuietStandardError {
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = saved_ >= 0 ? ::open("/dev/null", O_WRONLY) : -1;
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStandardError()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

bool asksForTextOnly(const QStringList& arguments)
{
    return hasOption(arguments, {QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("-?"),
                                 QStringLiteral("--help-all"), QStringLiteral("-v"), QStringLiteral("--version")});
}

bool asksForTables(const QStringList& arguments)
{
    return hasOption(arguments, {QStringLiteral("--bands"), QStringLiteral("--models")});
}

QSize paintedCanvasPixels(int fwide2, int fheigh2)
{
    if (fwide2 <= 0 || fheigh2 <= 0)
        return {};
    const layout::Layout l = layout::compute(fwide2, fheigh2);
    return QSize(layout::pixels(l.pictureWidth), layout::pixels(l.pictureHeight)) -
           2 * QSize(kCanvasFramePixels, kCanvasFramePixels);
}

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
    const bool bands = parser.isSet(QStringLiteral("bands"));
    const bool models = parser.isSet(QStringLiteral("models"));
    QStringList bandLines{resulttables::bandsHeader()}, modelLines{resulttables::modelsHeader()};
    // The quantities' columns only where a file asks for them: the table of files that do not is
    // as it always was.
    const QStringList files = parser.positionalArguments();
    const bool quantities = bands && std::any_of(files.begin(), files.end(), resulttables::fileAsksForQuantities);
    if (quantities)
        bandLines.front() += QLatin1Char('\t') + resulttables::quantityHeader();
    int status = 0;
    for (const QString& file : parser.positionalArguments()) {
        QString why;
        err.flush();
        std::unique_ptr<resulttables::Measurement> measurement;
        {
            const QuietStandardError quiet;
            measurement = resulttables::readMeasurement(file, paintedCanvasPixels, &why);
        }
        if (!measurement) {
            err << QStringLiteral("mobirun: %1: %2\n").arg(file, why);
            status = 2;
            continue;
        }
        if (model)
            resulttables::useModel(*measurement, *model);
        if (bands)
            bandLines << resulttables::bandRows(file, *measurement, quantities);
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
