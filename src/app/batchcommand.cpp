// --analyze: the options read, the pictures measured on every core, the table and the progress.
#include "app/batchcommand.h"

#include "app/batchanalysis.h"
#include "app/recipe.h"
#include "datafile/datafileformat.h"
#include "ladder/ladder.h"
#include "ladder/ladderchoice.h"
#include "toolkit/apppaths.h"
#include "toolkit/numbertext.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace batchcommand {

namespace {

// Turns the parsed --analyze options into one batch::Settings, gives each picture a Job with its
// output paths, and measures the jobs on worker threads. Options are checked first, so an unusable
// one ends the run before a thread starts. Workers take jobs by a shared counter and store each
// result under one mutex; the calling thread sleeps on a condition variable and is the only one to
// write to the two streams. Progress goes out in the order pictures finish, table rows in the
// order they were given.
const QString kAnalyze = QStringLiteral("analyze");

// A Qt warning of a picture decoder (an unknown TIFF tag, say) would mix with the program's
// own lines on standard error: while pictures are measured, only critical messages pass.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Debug, info and warning messages fall through and are dropped. Workers may log at the same
    // time, so the handler keeps no state and prints each message with a single call. After a
    // fatal message Qt ends the program once the handler returns.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// "Y" (a level line) or "X1,Y1,X2,Y2", picture pixels.
std::optional<QLineF> lineOption(const QString& text)
{
    // The comma separates numbers here, so a decimal needs a point: 12.5 is one level line, 12,5
    // is two values and is refused.
    const QStringList parts = text.split(QLatin1Char(','));
    std::vector<double> values;
    for (const QString& part : parts) {
        bool ok = false;
        const double value = part.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        values.push_back(value);
    }
    // A single Y becomes a level line one pixel long: 120 gives (0,120) to (1,120).
    if (values.size() == 1)
        return QLineF(0, values[0], 1, values[0]);
    // Two points with the same X are refused, since a vertical line has no single height at a
    // given X: 10,50,10,80 gives nothing, 10,50,400,80 is taken.
    if (values.size() == 4 && values[0] != values[2])
        return QLineF(values[0], values[1], values[2], values[3]);
    return std::nullopt;
}

// One picture's work and its result. The paths and refused are set before the threads start and
// only read afterwards, so they need no lock; outcome, seconds and done are written by a worker
// and read by the calling thread, both under the mutex.
struct Job {
    QString picture;
    QString dataFile;
    QString tableFile;  // with --out
    std::optional<QString> refused;  // why it is not measured at all
    batch::Outcome outcome;
    double seconds = 0;
    // Set in the same locked section as outcome and seconds, so whoever sees it true under the
    // lock sees the finished result too.
    bool done = false;
};

// Writes through QSaveFile, which fills a temporary file and puts it in place only at commit;
// after a failure a table already at the path is still whole.
bool writeTable(const QString& path, const QString& text, QString* error)
{
    QSaveFile file(path);
    // The steps stop at the first that fails, so errorString tells of that one. It is copied out
    // here because the file object ends with the function.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

// Must run before the parser reads the arguments. The names are spelled again in run, so a renamed
// option has to change in both places. An option declared with a value name takes a value; analyze
// and force have none and are plain switches.
void addOptions(QCommandLineParser& parser)
{
    parser.addOption(QCommandLineOption(
        kAnalyze, QStringLiteral("Measure the gel pictures given, without a window, as Detect measures them: the "
                                 "lanes, the range from the wells to below the ladder, the ladder lanes' bands as "
                                 "markers, every other lane's bands as samples. Each is saved as NAME.mrd with its "
                                 "copy NAME.gim, and every band printed as one table (the columns of --bands, then "
                                 "picture, picture_x, picture_y in the picture's pixels, and doubtful).")));
    parser.addOption(QCommandLineOption(QStringLiteral("ladder"),
                                        QStringLiteral("With --analyze, the ladder's name in the library."),
                                        QStringLiteral("name")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("ladder-lanes"),
        QStringLiteral("With --analyze, the ladder lanes by their numbers across the gel (1,12), or auto: the "
                       "lanes whose bands align to the ladder with no doubt."),
        QStringLiteral("lanes")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("start"),
        QStringLiteral("With --analyze, the start line in picture pixels: Y, or X1,Y1,X2,Y2; found at the wells "
                       "without it."),
        QStringLiteral("line")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("end"),
        QStringLiteral("With --analyze, the end line in picture pixels: Y, or X1,Y1,X2,Y2; below the ladder's "
                       "lowest band without it."),
        QStringLiteral("line")));
    // This option is read with values(), which keeps each occurrence. The others are read with
    // value(), where the last one given wins.
    parser.addOption(QCommandLineOption(
        QStringLiteral("quantity"),
        QStringLiteral("With --analyze, band quantities with the ladder's amounts as standards: load=UG (the µg "
                       "of ladder loaded), method=gaussians or borders; repeatable, or joined with ;."),
        QStringLiteral("setting")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("out"),
        QStringLiteral("With --analyze, the folder the data files and each picture's table (NAME.tsv) go "
                       "into; without it the data files go beside the pictures."),
        QStringLiteral("folder")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("jobs"),
        QStringLiteral("With --analyze, how many pictures are measured at once (all cores without it)."),
        QStringLiteral("n")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("force"), QStringLiteral("With --analyze, files already there are replaced.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("recipe"),
        QStringLiteral("With --analyze, the settings of a recipe file (saved from the window with この設定を保存): "
                       "ladder, ladder-lanes, model and quantity; an option given as well takes the place of its "
                       "recipe line."),
        QStringLiteral("file")));
}

// Works on the raw argument list, so it can be asked before anything is parsed. The first argument
// is the program's name and is skipped; after "--" the text --analyze would be a file name.
bool asksForAnalysis(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--analyze"))
            return true;
    }
    return false;
}

// Needs a parser that has already parsed the arguments. The checks run in a fixed order and the
// first that fails gives the one message and status 1, before the table's header is printed.
// Trouble with a single picture does not stop the run: it is kept in that picture's job and turns
// the status into 2.
int run(const QCommandLineParser& parser, const QString& appDir, const QString& userDataDir, QTextStream& out,
        QTextStream& err)
{
    // Returns the exit status, so that a check can report and leave in one statement.
    const auto refuse = [&err](const QString& why) {
        err << QStringLiteral("mobirun: %1\n").arg(why);
        err.flush();
        return 1;
    };

    // The recipe's settings, where the options do not give them.
    recipe::Recipe fromFile;
    if (parser.isSet(QStringLiteral("recipe"))) {
        QString why;
        // A recipe that cannot be read ends the run; going on would measure with other settings
        // than the user asked for.
        const std::optional<recipe::Recipe> read = recipe::read(parser.value(QStringLiteral("recipe")), &why);
        if (!read)
            return refuse(QStringLiteral("--recipe %1: %2").arg(parser.value(QStringLiteral("recipe")), why));
        fromFile = *read;
    }
    // The option wins over the recipe's line, and nothing at all comes back when neither has a
    // value. The callers tell from that whether a required setting is absent.
    const auto given = [&](const QString& name, const QString& inRecipe) -> std::optional<QString> {
        if (parser.isSet(name))
            return parser.value(name);
        if (!inRecipe.isEmpty())
            return inRecipe;
        return std::nullopt;
    };
    const std::optional<QString> ladderName = given(QStringLiteral("ladder"), fromFile.ladder);
    const std::optional<QString> laneNumbers = given(QStringLiteral("ladder-lanes"), fromFile.ladderLanes);
    // The model option is not among those added in addOptions; it is the one the program's own
    // setup declares for --bands, so the parser has to carry both sets.
    const std::optional<QString> modelName = given(QStringLiteral("model"), fromFile.model);
    QStringList quantityItems = parser.values(QStringLiteral("quantity"));
    // Quantity settings are not merged: with --quantity load=2 on the command line, a method in
    // the recipe is dropped as well.
    if (quantityItems.isEmpty() && !fromFile.quantity.isEmpty())
        quantityItems << fromFile.quantity;

    batch::Settings settings;
    batch::Places places;
    places.appDir = appDir;
    places.dataDir = apppaths::chooseDataFolder(appDir, userDataDir).path;

    // The ladder, from the library.
    if (!ladderName)
        return refuse(QStringLiteral("--analyze needs --ladder NAME (a ladder of the library)"));
    settings.ladder = *ladderName;
    const ladder::LadderFolders folders = ladder::ladderFolders(places.appDir, places.dataDir);
    const ladder::LadderLibrary library = ladder::readLadderLibrary(folders.shipped, folders.user);
    // Looked up once here, so that a mistyped name gives one message with the names to choose from
    // instead of a failure for each picture.
    if (!ladder::ladderNamed(library, settings.ladder)) {
        QStringList names;
        for (const ladder::Ladder& each : library.ladders)
            names << QLatin1Char('"') + each.name + QLatin1Char('"');
        return refuse(QStringLiteral("unknown ladder \"%1\" (the library has %2)")
                          .arg(settings.ladder, names.join(QStringLiteral(", "))));
    }
    // The ladder lanes.
    if (!laneNumbers)
        return refuse(QStringLiteral("--analyze needs --ladder-lanes (lane numbers such as 1,12, or auto)"));
    const QString lanes = laneNumbers->trimmed();
    if (lanes.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
        settings.autoLanes = true;
    } else {
        // Empty parts are kept by the split and fail as numbers, so 1,,12 is refused while "1, 12"
        // passes after trimming. Whether a gel has that many lanes cannot be told yet, as no
        // picture has been read.
        for (const QString& part : lanes.split(QLatin1Char(','))) {
            bool ok = false;
            const int number = part.trimmed().toInt(&ok);
            if (!ok || number < 1)
                return refuse(QStringLiteral("--ladder-lanes \"%1\": lane numbers from 1, such as 1,12, or auto").arg(lanes));
            // A lane named twice is kept once, at its first place: 1,12,1 gives 1,12.
            if (std::find(settings.ladderLanes.begin(), settings.ladderLanes.end(), number) == settings.ladderLanes.end())
                settings.ladderLanes.push_back(number);
        }
    }
    // The model.
    if (modelName) {
        const QString name = *modelName;
        settings.model = calibration::modelFromKey(name);
        // An empty model in the settings means the recommended one, so an unknown name must stop
        // here or it would silently be measured with another model than the one named.
        if (!settings.model)
            return refuse(
                QStringLiteral("unknown model \"%1\" (line, point-to-point, monotone-cubic or southern)").arg(name));
    }
    // The range lines.
    for (const QString& name : {QStringLiteral("start"), QStringLiteral("end")}) {
        // Without the option the line stays unset in the settings, which leaves it to be found in
        // each picture.
        if (!parser.isSet(name))
            continue;
        const std::optional<QLineF> line = lineOption(parser.value(name));
        if (!line)
            return refuse(QStringLiteral("--%1 \"%2\": Y, or X1,Y1,X2,Y2 in picture pixels").arg(name, parser.value(name)));
        (name == QLatin1String("start") ? settings.start : settings.end) = line;
    }
    // The quantities.
    for (const QString& value : quantityItems) {
        // Set before the items are looked at: a value such as ";" holds no item and still asks for
        // quantities, with neither load nor method given.
        settings.quantities = true;
        // load=2;method=borders is read as two items, the same as two --quantity options. When a
        // key comes twice the later one stands.
        for (const QString& item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString key = item.section(QLatin1Char('='), 0, 0).trimmed();
            const QString text = item.section(QLatin1Char('='), 1).trimmed();
            if (key == QLatin1String("load")) {
                const std::optional<double> load = numbertext::toDouble(text);
                // Written as not above 0 rather than as 0 or below, so that a NaN is refused too.
                if (!load || !(*load > 0))
                    return refuse(QStringLiteral("--quantity \"%1\": the load is a number of µg above 0").arg(item));
                settings.load = load;
            } else if (key == QLatin1String("method") && (text == QLatin1String("gaussians") || text == QLatin1String("borders"))) {
                settings.method = text;
            } else {
                return refuse(QStringLiteral("--quantity \"%1\": load=UG or method=gaussians|borders").arg(item));
            }
        }
    }
    // How many at once.
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    if (parser.isSet(QStringLiteral("jobs"))) {
        bool ok = false;
        jobs = parser.value(QStringLiteral("jobs")).toInt(&ok);
        if (!ok || jobs < 1)
            return refuse(QStringLiteral("--jobs \"%1\": a number of pictures at once, 1 or more")
                              .arg(parser.value(QStringLiteral("jobs"))));
    }
    const bool replace = parser.isSet(QStringLiteral("force"));
    QString outDir;
    if (parser.isSet(QStringLiteral("out"))) {
        outDir = parser.value(QStringLiteral("out"));
        // mkpath also succeeds when the folder is there already, so a second run into the same
        // folder passes.
        if (!QDir().mkpath(outDir))
            return refuse(QStringLiteral("--out \"%1\": the folder cannot be made").arg(outDir));
    }
    const QStringList pictures = parser.positionalArguments();
    if (pictures.isEmpty())
        return refuse(QStringLiteral("--analyze needs the pictures to measure"));

    // Each picture's files; two pictures of one name would write the same files.
    std::vector<Job> list(std::size_t(pictures.size()));
    QHash<QString, QString> taken;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Job& job = list[i];
        job.picture = pictures.at(qsizetype(i));
        const QFileInfo info(job.picture);
        const QDir folder = outDir.isEmpty() ? info.absoluteDir() : QDir(outDir);
        // Only the last suffix is dropped: gel.1.tif gives gel.1.mrd. The cleaned absolute path is
        // also the key in taken, so that two spellings of one folder, such as a/../b and b, meet
        // as the same file.
        job.dataFile = QDir::cleanPath(folder.absoluteFilePath(info.completeBaseName() + QStringLiteral(".mrd")));
        if (!outDir.isEmpty())
            job.tableFile = QDir::cleanPath(folder.absoluteFilePath(info.completeBaseName() + QStringLiteral(".tsv")));
        // The checks go from the picture to its outputs, and the first that applies is the reason
        // shown. With gel.png and gel.tif in one folder, the second would write gel.mrd again and
        // is refused. An existing table is found here, before time is spent measuring; an existing
        // data file is left to analyzePicture, which gets replace.
        if (!info.isFile())
            job.refused = QStringLiteral("no such file");
        else if (taken.contains(job.dataFile))
            job.refused = QStringLiteral("its data file %1 is that of %2 too").arg(job.dataFile, taken.value(job.dataFile));
        else if (!replace && !job.tableFile.isEmpty() && QFileInfo::exists(job.tableFile))
            job.refused = QStringLiteral("%1 is there already (--force replaces it)").arg(job.tableFile);
        taken.insert(job.dataFile, job.picture);
    }

    // The handler holds for the whole process, so it is put in before the first worker starts.
    const QtMessageHandler previous = qInstallMessageHandler(quietMessages);
    std::mutex lock;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each index to one worker only. A worker that gets an index
        // past the end stops, so slow pictures do not hold up the others.
        for (std::size_t i = next++; i < list.size(); i = next++) {
            Job& job = list[i];
            QElapsedTimer clock;
            clock.start();
            batch::Outcome outcome;
            if (job.refused) {
                outcome.why = *job.refused;
            } else {
                // Runs outside the lock, so pictures really are measured side by side. The
                // settings and places are shared by the workers and only read.
                outcome = batch::analyzePicture(job.picture, job.dataFile, settings, places, replace);
                QString error;
                // The table file holds the header, the rows and a closing line break: two bands
                // make three lines. No two workers write the same one, as shared names were
                // refused before.
                if (outcome.measured && !job.tableFile.isEmpty() &&
                    !writeTable(job.tableFile, (QStringList{batch::tableHeader(settings.quantities)} + outcome.rows)
                                                       .join(QLatin1Char('\n')) + QLatin1Char('\n'),
                                &error)) {
                    // Nothing of a picture whose table cannot be written is left.
                    QFile::remove(job.dataFile);
                    QFile::remove(datafile::copyPath(job.dataFile));
                    // Marks the picture as failed for the calling thread, which then prints the
                    // reason, leaves its rows out and ends with status 2.
                    outcome.measured = false;
                    outcome.why = QStringLiteral("%1: %2").arg(job.tableFile, error);
                }
            }
            const std::lock_guard<std::mutex> guard(lock);
            job.outcome = std::move(outcome);
            job.seconds = double(clock.nsecsElapsed()) / 1e9;
            job.done = true;
            finished.notify_all();
        }
    };
    std::vector<std::thread> threads;
    // No more threads than pictures: with 8 jobs and 3 pictures, 3 are started.
    for (int t = 0; t < std::min<int>(jobs, int(list.size())); ++t)
        threads.emplace_back(work);

    // Progress as each picture ends; the table in the pictures' order, each as soon as those
    // before it are in.
    out << batch::tableHeader(settings.quantities) << '\n';
    out.flush();
    int status = 0;
    std::size_t printed = 0, reported = 0;
    // told belongs to the calling thread: done says a result is in, told that its progress line is
    // out.
    std::vector<bool> told(list.size(), false);
    {
        std::unique_lock<std::mutex> guard(lock);
        while (printed < list.size()) {
            // The wait gives up the lock while it sleeps. The condition looks at the jobs
            // themselves, so a notice sent before the wait began is not lost and a stray wake-up
            // does no harm. While rows are still to be printed some job is untold, so there is
            // always a worker to wait for.
            finished.wait(guard, [&] {
                return std::any_of(list.begin(), list.end(), [&](const Job& j) { return j.done && !told[std::size_t(&j - list.data())]; });
            });
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!list[i].done || told[i])
                    continue;
                told[i] = true;
                // Failed pictures count too, though their line shows no number: if the second of
                // three to finish fails, the numbered lines read 1/3 and 3/3.
                ++reported;
                const Job& job = list[i];
                if (job.outcome.measured) {
                    err << QStringLiteral("%1/%2 %3 %4 s\n")
                               .arg(reported)
                               .arg(list.size())
                               .arg(QFileInfo(job.picture).fileName(), QString::number(job.seconds, 'f', 2));
                    for (const QString& note : job.outcome.notes)
                        err << QStringLiteral("mobirun: %1: %2\n").arg(job.picture, note);
                } else
                    err << QStringLiteral("mobirun: %1: %2\n").arg(job.picture, job.outcome.why);
                err.flush();
            }
            // If A, B and C finish as C, A, B, nothing is printed after C, then the rows of A,
            // then those of B and C together.
            while (printed < list.size() && list[printed].done) {
                const Job& job = list[printed];
                if (job.outcome.measured) {
                    for (const QString& row : job.outcome.rows)
                        out << row << '\n';
                } else {
                    status = 2;
                }
                // Moves on past a failed picture as well; otherwise the rows after it would never
                // come out and the loop would not end.
                ++printed;
            }
            out.flush();
        }
    }
    // The workers use this function's variables by reference, so each must have ended before it
    // returns.
    for (std::thread& thread : threads)
        thread.join();
    // Put back only after the joins, so that no worker logs through the earlier handler while
    // pictures are measured.
    qInstallMessageHandler(previous);
    return status;
}

}  // namespace batchcommand
