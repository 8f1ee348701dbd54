// The benchmark of what large gel scans cost the user: it makes its own inputs in a temporary
// folder (a 24-megapixel colour gel JPEG with grain, data files with none and with 10,000
// sample bands) and prints, for each goal, the figure and its ratio to one decode of that
// JPEG measured in the same run, so that a busy machine shifts both alike.
#include "analysis/gelpicture.h"
#include "analysis/lanes.h"
#include "analysis/profile.h"
#include "app/batchcommand.h"
#include "app/commandline.h"
#include "app/form1.h"
#include "app/splash.h"
#include "datafile/datafileformat.h"
#include "ladder/ladder.h"
#include "measurement/measurementstate.h"
#include "output/resulttables.h"
#include "datafile/workinprogress.h"
#include "toolkit/canvasview.h"
#include "toolkit/interaction.h"
#include "toolkit/picture.h"

#include <QAbstractItemModel>
#include <QCommandLineParser>
#include <QDir>
#include <QApplication>
#include <QListView>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Answers every dialog of the program without a user: the open dialog gives the queued path.
class BenchInteraction : public toolkit::Interaction {
public:
    QString nextOpen;
    int msgBox(const QString& text, int) override
    {
        if (qEnvironmentVariableIsSet("MOBIRUN_BENCHMARK_VERBOSE"))
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return toolkit::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString& defaultText) override { return defaultText; }
    std::optional<QString> showOpen(toolkit::CommonDialog& dialog) override
    {
        dialog.fileName = nextOpen;
        return nextOpen;
    }
    std::optional<QString> showSave(toolkit::CommonDialog&) override { return std::nullopt; }
    bool showPrinter(QPrinter&, bool*) override { return false; }
    bool startProgram(const QString&, const QStringList&, const QString&, QString*) override { return false; }
    bool activateWindow(const QString&) override { return false; }
};

// CPU seconds of the whole process (every thread), and wall seconds.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Cost {
    double cpu = 0;
    double wall = 0;
};

// The median cost of a step over some runs; prepare runs untimed before each.
Cost median(int runs, const std::function<void()>& step, const std::function<void()>& prepare = {})
{
    std::vector<double> cpu, wall;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        const double start = cpuSeconds();
        timer.start();
        step();
        wall.push_back(double(timer.nsecsElapsed()) * 1e-9);
        cpu.push_back(cpuSeconds() - start);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    return {cpu[cpu.size() / 2], wall[wall.size() / 2]};
}

// A gel scan: dark lanes with bright bands over a background with grain, which keeps the
// JPEG as large as a scanner's (about 18 MB at this size).
QImage gelScan(int width, int height)
{
    QImage scan(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(scan.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 24) - 128;
            const int lane = (x / 500) % 2 == 1 ? 60 : 0;
            const int band = lane && (y / 150) % 4 == 1 ? 120 : 0;
            auto clamp = [](int v) { return std::clamp(v, 0, 255); };
            line[x] = qRgb(clamp(40 + lane + band + grain), clamp(50 + lane + band + grain / 2),
                           clamp(70 + lane / 2 + band + grain));
        }
    }
    return scan;
}

qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Counts the paint events of some widgets and the resets of the Sample list's model.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(std::vector<QWidget*> widgets) : widgets_(std::move(widgets)), paints_(widgets_.size(), 0)
    {
        for (QWidget* widget : widgets_)
            widget->installEventFilter(this);
    }
    void watchResets(QAbstractItemModel* model)
    {
        connect(model, &QAbstractItemModel::modelReset, this, [this] { ++resets; });
    }
    void reset()
    {
        std::fill(paints_.begin(), paints_.end(), 0);
        resets = 0;
    }
    int paints(std::size_t widget) const { return paints_.at(widget); }
    int resets = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (std::size_t i = 0; i < widgets_.size(); ++i)
                if (widgets_[i] == watched)
                    ++paints_[i];
        return false;
    }

private:
    std::vector<QWidget*> widgets_;
    std::vector<int> paints_;
};

// The program's main window on a folder of its own, shown at its design size.
struct Window {
    explicit Window(const QString& appDir) : form(ui, appDir)
    {
        form.show();
        QApplication::processEvents();
    }
    BenchInteraction ui;
    Form1 form;
};

// A measurement on the picture: both lines, three markers, the given number of samples.
void measure(Form1& form, const QString& picture, int samples)
{
    MeasurementState& st = form.state();
    st.fpath = picture;
    st.fwide2 = qint16(form.outerWidthTwips());
    st.fheigh2 = qint16(form.outerHeightTwips());
    form.restorePaintedSize();
    form.Picture1->image().Cls();
    if (!form.PaintGelPicture(picture))
        qFatal("the picture does not open");
    st.List8.setItems({"10", "20", "500", "20", "0", "20"});
    st.List9.setItems({"10", "420", "500", "420", "0", "420"});
    st.List5.setItems({"200", "66.2", "21.5"});
    st.List6.setItems({"80", "200", "330"});
    st.List7.setItems({"100", "250", "400"});
    st.List11.setItems({"60", "180", "310"});
    if (!form.calculate())
        qFatal("the redraw fails");
    form.FitLine();
    QStringList xs, ys;
    for (int i = 0; i < samples; ++i) {
        xs.append(QString::number(15 + (i * 37) % 480));
        ys.append(QString::number(25 + (i * 53) % 390));
    }
    st.List2.setItems(xs);
    st.List3.setItems(ys);
    form.band();
    st.flag = 5;
}

void printRow(QTextStream& out, const char* what, const QString& figure, double ratio, const char* goal, bool met)
{
    out << QStringLiteral("%1 %2  ratio %3  goal %4  %5\n")
               .arg(QString::fromLatin1(what), -44)
               .arg(figure, 12)
               .arg(ratio, 7, 'f', 4)
               .arg(QString::fromLatin1(goal), -26)
               .arg(met ? QStringLiteral("MET") : QStringLiteral("NOT MET"));
}

QString ms(double seconds) { return QStringLiteral("%1 ms").arg(seconds * 1000, 0, 'f', 2); }

// Run in a fresh process: the start of the main window once the splash has shown (fonts
// and styles loaded, as in the program), or the memory with a painted 24-megapixel scan.
int child(const QString& what, const QString& picture)
{
    QTemporaryDir dir;
    QTextStream out(stdout);
    if (what == QLatin1String("start")) {
        auto* splash = new frmSplash([] {});
        splash->show();
        QApplication::processEvents();
        BenchInteraction ui;
        QElapsedTimer timer;
        const double cpu = cpuSeconds();
        timer.start();
        splash->close();
        Form1 form(ui, dir.path());
        form.show();
        QApplication::processEvents();
        out << double(timer.nsecsElapsed()) * 1e-9 << ' ' << cpuSeconds() - cpu << '\n';
        return 0;
    }
    Window window(dir.path());
    MeasurementState& st = window.form.state();
    st.fpath = picture;
    st.fwide2 = qint16(window.form.outerWidthTwips());
    st.fheigh2 = qint16(window.form.outerHeightTwips());
    window.form.Picture1->image().Cls();
    if (!window.form.PaintGelPicture(picture))
        return 1;
    QApplication::processEvents();
    out << statusKb("VmRSS:") << ' ' << statusKb("VmHWM:") << '\n';
    return 0;
}

QStringList runChild(const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(120000);
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments.at(1) == QLatin1String("--child"))
        return child(arguments.at(2), arguments.value(3));

    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("gel.jpg"));
    {
        out << "Making a 6000 x 4000 colour gel JPEG with grain..." << Qt::endl;
        if (!gelScan(6000, 4000).save(jpeg, "JPG", 90))
            qFatal("cannot write the JPEG");
    }
    out << QStringLiteral("JPEG: %1 MB\n").arg(double(QFileInfo(jpeg).size()) / 1e6, 0, 'f', 1);

    // The reference: one decode of the scan, by the program's loader.
    const Cost decode = median(3, [&] {
        if (toolkit::LoadPicture(jpeg).isNull())
            qFatal("the JPEG does not decode");
    });
    out << QStringLiteral("Reference: one decode of the 24-MP JPEG        %1 CPU (%2 wall), median of 3\n\n")
               .arg(ms(decode.cpu), ms(decode.wall));
    out.flush();

    int allMet = 0, goals = 0;
    auto row = [&](const char* what, const QString& figure, double ratio, const char* goal, bool met) {
        printRow(out, what, figure, ratio, goal, met);
        out.flush();
        ++goals;
        allMet += met ? 1 : 0;
    };

    {
        // The full picture as the program keeps it (24-bit RGB), stretched onto the canvas
        // by area: what another canvas size costs, and the part of an open past the decode.
        const analysis::GelPicture full(toolkit::LoadPicture(jpeg));
        const Cost stretch = median(11, [&] { toolkit::StretchPicture(full.image(), QSize(475, 355)); });
        row("Stretch of the 24-MP picture to 475 x 355, CPU", ms(stretch.cpu), stretch.cpu / decode.cpu,
            "< 0.1 of a decode", stretch.cpu < decode.cpu / 10);

        // A snap of a click to its band: the profile of the click's strip, its nearest band.
        int click = 0;
        const Cost snap = median(21, [&] {
            analysis::snapToBand(full, 1000 + 37 * click % 4000, 500 + 53 * click % 3000, 60);
            ++click;
        });
        row("Snap of a click to its band, 24-MP picture, CPU", ms(snap.cpu), snap.cpu / decode.cpu, "< 5 ms",
            snap.cpu < 0.005);

        // Detect: the bands of one lane (500 columns) down the whole 4000 rows.
        const Cost detect = median(11, [&] { analysis::detectBands(full, analysis::Strip{500, 1000}, 0, 4000); });
        row("Band detection in a lane of the 24-MP picture, CPU", ms(detect.cpu), detect.cpu / decode.cpu, "< 200 ms",
            detect.cpu < 0.2);

        // Detect over the whole gel: the lanes between the range lines, and the bands of each.
        std::size_t lanesFound = 0;
        const Cost gel = median(5, [&] {
            const analysis::GelLanes found = analysis::findGelLanes(full, 200, 3800);
            for (const analysis::Lane& lane : found.lanes)
                analysis::detectBands(full, lane, 200, 3800, &found);
            lanesFound = found.lanes.size();
        });
        out << QStringLiteral("(Lanes found on the 24-MP picture: %1)\n").arg(lanesFound);
        row("Lanes and every lane's bands, 24-MP picture, CPU", ms(gel.cpu), gel.cpu / decode.cpu, "< 500 ms",
            gel.cpu < 0.5);
        // The same gel as a grey picture: read by its luminance, where the colour one is read along
        // its own colours.
        const analysis::GelPicture grey(full.image().convertToFormat(QImage::Format_Grayscale8));
        const Cost greyGel = median(5, [&] {
            const analysis::GelLanes found = analysis::findGelLanes(grey, 200, 3800);
            for (const analysis::Lane& lane : found.lanes)
                analysis::detectBands(grey, lane, 200, 3800, &found);
        });
        row("Lanes and every lane's bands, 24-MP grey picture, CPU", ms(greyGel.cpu), greyGel.cpu / decode.cpu,
            "< 500 ms", greyGel.cpu < 0.5);

        // The canvas viewed at 400 % in a 1600 x 1200 view: a repaint after a drawing changed
        // (a click's cross, the rubber band), and one at a new place (scrolled), where the
        // picture's part in view is read again from the full picture.
        toolkit::CanvasView canvas;
        canvas.setInnerSize(475, 355);
        canvas.image().copyPicture(toolkit::StretchPicture(full.image(), QSize(475, 355)));
        canvas.image().setFullPicture(std::make_shared<const analysis::GelPicture>(full), QSize(475, 355));
        canvas.resize(1604 + 16, 1204 + 16);
        canvas.setZoom(4);
        canvas.setScrollPosition(QPoint(100, 100));
        canvas.viewImage();
        int drawn = 0;
        const Cost repaint = median(21, [&] {
            canvas.image().line(10 + drawn % 300, 200, 60 + drawn % 300, 200, toolkit::kBlue);
            ++drawn;
            if (canvas.viewImage().isNull())
                qFatal("no view");
        });
        row("Zoomed repaint (400 %, 1600 x 1200 view), CPU", ms(repaint.cpu), repaint.cpu / decode.cpu, "< 16 ms",
            repaint.cpu < 0.016);
        int place = 0;
        const Cost scrolled = median(11, [&] {
            canvas.setScrollPosition(QPoint(10 + 7 * place, 10 + 5 * place));
            ++place;
            if (canvas.viewImage().isNull())
                qFatal("no view");
        });
        out << QStringLiteral("(Zoomed repaint at a new place, the full picture read again: %1 CPU)\n").arg(ms(scrolled.cpu));
    }

    {
        // Redraw: picture, both lines and three markers, the picture file unchanged.
        QTemporaryDir appDir;
        Window window(appDir.path());
        measure(window.form, jpeg, 0);
        const Cost redraw = median(21, [&] {
            if (!window.form.calculate())
                qFatal("the redraw fails");
        });
        row("Redraw (calculate), CPU", ms(redraw.cpu), redraw.cpu / decode.cpu, "< 0.1 of a decode",
            redraw.cpu < decode.cpu / 10);

        // A sample click with 1,000 samples on the canvas: its cross, the refit, every
        // sample's mass listed and drawn again.
        measure(window.form, jpeg, 1000);
        int click = 0;
        const Cost sample = median(21, [&] {
            window.form.Picture1_MouseDown(1, 0, float(20 + click % 400), float(30 + click % 350));
            ++click;
        });
        row("Sample click with 1,000 samples, CPU", ms(sample.cpu), sample.cpu / decode.cpu, "< 5 ms",
            sample.cpu < 0.005);

        // The same click as the window shows it, with how often each view painted for it.
        PaintCounter counter({window.form.Picture1, window.form.List1View->viewport(),
                              window.form.List5View->viewport()});
        counter.watchResets(window.form.List1View->model());
        QApplication::processEvents();
        counter.reset();
        const Cost shownSample = median(21, [&] {
            window.form.Picture1_MouseDown(1, 0, float(20 + click % 400), float(30 + click % 350));
            ++click;
            QApplication::processEvents();
        });
        out << QStringLiteral("(Sample click shown, 1,000 samples: %1 CPU; per click: canvas painted %2, "
                              "Sample list %3, Marker list %4 times, Sample list reset %5 times)\n")
                   .arg(ms(shownSample.cpu))
                   .arg(double(counter.paints(0)) / 21)
                   .arg(double(counter.paints(1)) / 21)
                   .arg(double(counter.paints(2)) / 21)
                   .arg(double(counter.resets) / 21);
    }

    {
        // Data open: the same picture and lines, with no sample band and with 10,000.
        QTemporaryDir appDir;
        Window window(appDir.path());
        auto dataFile = [&](const char* name, int samples) {
            measure(window.form, jpeg, samples);
            const QString path = dir.filePath(QString::fromLatin1(name));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write the data file");
            file.write(datafile::dataFileBytes(window.form.state(), jpeg, QString()));
            return path;
        };
        const QString none = dataFile("none.mrd", 0);
        const QString many = dataFile("many.mrd", 10000);
        window.form.markUnchanged();
        auto open = [&](const QString& path) {
            return median(11, [&] {
                window.ui.nextOpen = path;
                window.form.Toolbar1_ButtonClick(QStringLiteral("btnFileOpen"));
                const MeasurementState& st = window.form.state();
                if (st.flag != 5 || st.List2.ListCount() != (path == many ? 10000 : 0))
                    qFatal("the data file does not open");
            });
        };
        open(none);  // the first open of the picture decodes it
        const Cost withNone = open(none);
        const Cost withMany = open(many);
        const double more = withMany.cpu - withNone.cpu;
        out << QStringLiteral("(Data open with no sample band: %1 CPU; with 10,000: %2 CPU)\n")
                   .arg(ms(withNone.cpu), ms(withMany.cpu));
        row("Data open, 10,000 sample bands more, CPU", ms(more), more / decode.cpu, "< 50 ms more",
            more < 0.050);

        // The same as the user meets it: the window shows the opened measurement, every view
        // (canvas, lists, status line) painted once the step is done; how often each view
        // painted and its lists were laid out counts too.
        PaintCounter counter({window.form.Picture1, window.form.List1View->viewport(),
                              window.form.List5View->viewport()});
        counter.watchResets(window.form.List1View->model());
        auto openShown = [&](const QString& path) {
            return median(11, [&] {
                window.ui.nextOpen = path;
                window.form.Toolbar1_ButtonClick(QStringLiteral("btnFileOpen"));
                QApplication::processEvents();
            });
        };
        openShown(none);
        const Cost shownNone = openShown(none);
        counter.reset();
        const Cost shownMany = openShown(many);
        const double shownMore = shownMany.cpu - shownNone.cpu;
        out << QStringLiteral("(Data open shown with no sample band: %1 CPU; with 10,000: %2 CPU; "
                              "per open: canvas painted %3, Sample list %4, Marker list %5 times, "
                              "Sample list reset %6 times)\n")
                   .arg(ms(shownNone.cpu), ms(shownMany.cpu))
                   .arg(double(counter.paints(0)) / 11)
                   .arg(double(counter.paints(1)) / 11)
                   .arg(double(counter.paints(2)) / 11)
                   .arg(double(counter.resets) / 11);
        row("Data open shown, 10,000 bands more, CPU", ms(shownMore), shownMore / decode.cpu, "< 50 ms more",
            shownMore < 0.050);
    }

    {
        // What a file may ask: a ladder file of 10,000 sizes, left out as Detect's library is
        // read; the command line's bands of a file whose lane runs a million pixels off the
        // canvas, with the 24-MP picture already decoded.
        QString huge = QStringLiteral("Huge\nbp\n");
        for (int size = 10000; size > 0; --size)
            huge += QString::number(size) + QLatin1Char('\n');
        const Cost ladder = median(11, [&] {
            if (ladder::parseLadder(huge).ladder)
                qFatal("a ladder of 10,000 sizes was taken");
        });
        row("A ladder file of 10,000 sizes refused, CPU", ms(ladder.cpu), ladder.cpu / decode.cpu, "< 50 ms",
            ladder.cpu < 0.050);

        MeasurementState st;
        st.List5.setItems({"100", "50", "25"});
        st.List6.setItems({"80", "160", "240"});
        st.List7.setItems({"120", "120", "120"});
        st.List10.setItems({"0.2", "0.467", "0.733"});
        st.List11.setItems({"60", "140", "220"});
        st.List2.setItems({"250"});
        st.List3.setItems({"200"});
        st.List8.setItems({"0", "20", "398", "20", "0", "20"});
        st.List9.setItems({"0", "320", "398", "320", "0", "320"});
        st.fwide2 = 9510;
        st.fheigh2 = 7995;
        st.lanes = QStringLiteral("-1e6:240;250:1e6");
        const QByteArray bytes = datafile::dataFileBytes(st, jpeg, QString());
        const QImage full = toolkit::LoadPicture(jpeg);
        const Cost lanes = median(5, [&] {
            QString why;
            const auto measurement = resulttables::measurementFromBytes(
                bytes, QStringLiteral("far.mrd"), datafile::paintedCanvasPixels, &why,
                [&](const QString&) { return full; });
            if (!measurement || measurement->lanes.count() != 2)
                qFatal("the far lanes were not read");
            (void)resulttables::bandRows(QStringLiteral("far.mrd"), *measurement, false);
        });
        row("Bands of a file, a lane 1e6 px off the canvas, CPU", ms(lanes.cpu), lanes.cpu / decode.cpu, "< 500 ms",
            lanes.cpu < 0.5);
        // The work kept for a crash after a change: the user-interface thread makes the data
        // file's bytes; the files are written on a thread of their own.
        QTemporaryDir appDir;
        Window window(appDir.path());
        measure(window.form, jpeg, 1000);
        recovery::WorkInProgress& work = window.form.workInProgress();
        work.update();
        work.waitForWrites();
        int click = 0;
        const Cost kept = median(21, [&] { work.update(); }, [&] {
            work.waitForWrites();
            window.form.setCommentText(QString::number(click++));
        });
        QElapsedTimer written;
        written.start();
        work.waitForWrites();
        out << QStringLiteral("(Work kept, 1,000 samples: %1 CPU on the user-interface thread; the last write "
                              "finished %2 after)\n")
                   .arg(ms(kept.cpu), ms(written.nsecsElapsed() / 1e9));
        row("Work kept after a change, 1,000 samples, user-interface thread, wall", ms(kept.wall),
            kept.wall / decode.wall, "< 5 ms", kept.wall < 0.005);
        // --analyze over 40 gel pictures of 24 MP (the real 1 kb gel enlarged to 6000 x 4000, with
        // grain, as a JPEG), on every core up to 8, and a few of them on one job.
        out << "Making 40 pictures of the real 1 kb gel at 6000 x 4000..." << Qt::endl;
        QImage real = toolkit::LoadPicture(QStringLiteral(MOBIRUN_BENCH_GEL))
                          .convertToFormat(QImage::Format_RGB32)
                          .scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        quint32 seed = 777;
        for (int y = 0; y < real.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(real.scanLine(y));
            for (int x = 0; x < real.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int grey = std::clamp(qGray(line[x]) + int(seed >> 28) - 8, 0, 255);
                line[x] = qRgb(grey, grey, grey);
            }
        }
        const QString folder = dir.filePath(QStringLiteral("batch"));
        QDir().mkpath(folder + QStringLiteral("/ladders"));
        for (const QString& name : QDir(QStringLiteral(MOBIRUN_BENCH_LADDERS)).entryList(QDir::Files))
            QFile::copy(QStringLiteral(MOBIRUN_BENCH_LADDERS "/") + name, folder + QStringLiteral("/ladders/") + name);
        const QString first = folder + QStringLiteral("/gel00.jpg");
        if (!real.save(first, "JPG", 90))
            qFatal("cannot write the batch's JPEG");
        QStringList pictures{first};
        for (int i = 1; i < 40; ++i) {
            pictures << folder + QStringLiteral("/gel%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            QFile::copy(first, pictures.back());
        }
        const int cores = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
        const auto analyze = [&](const QStringList& which, int jobs, const QString& into) {
            QCommandLineParser parser;
            commandline::setUp(parser, QString());
            const QStringList arguments = QStringList{QStringLiteral("mobirun"), QStringLiteral("--analyze"),
                                                      QStringLiteral("--ladder"), QStringLiteral("1 kb Plus DNA Ladder"),
                                                      QStringLiteral("--ladder-lanes"), QStringLiteral("1"),
                                                      QStringLiteral("--jobs"), QString::number(jobs),
                                                      QStringLiteral("--out"), folder + QLatin1Char('/') + into} +
                                          which;
            parser.parse(arguments);
            QString table, said;
            QTextStream tableOut(&table), saidOut(&said);
            QElapsedTimer timer;
            timer.start();
            const int status = batchcommand::run(parser, folder, folder + QStringLiteral("/user"), tableOut, saidOut);
            const double seconds = double(timer.nsecsElapsed()) * 1e-9;
            if (status != 0)
                qFatal("--analyze failed: %s", qPrintable(said));
            return seconds;
        };
        const int few = std::min<int>(8, int(pictures.size()));
        const double one = analyze(pictures.mid(0, few), 1, QStringLiteral("one")) / few;
        const double all = analyze(pictures, cores, QStringLiteral("all")) / double(pictures.size());
        out << QStringLiteral("(--analyze, wall a picture: %1 on one job (%2 pictures), %3 on %4 jobs (40 pictures))\n")
                   .arg(ms(one))
                   .arg(few)
                   .arg(ms(all))
                   .arg(cores);
        const double speedUp = one / all;
        row(qPrintable(QStringLiteral("Speed-up of %1 jobs over one, 40 pictures").arg(cores)),
            QStringLiteral("%1 x").arg(speedUp, 0, 'f', 2), speedUp / cores, "> 0.7 x the jobs", speedUp >= 0.7 * cores);
    }

    {
        const QStringList memory = runChild({QStringLiteral("--child"), QStringLiteral("memory"), jpeg});
        const double rss = memory.value(0).toDouble() / 1024, peak = memory.value(1).toDouble() / 1024;
        row("Peak resident, opening the 24-MP picture", QStringLiteral("%1 MB").arg(peak, 0, 'f', 1),
            peak / 96.0, "< 200 MB", peak > 0 && peak < 200);
        row("Resident with the 24-MP picture painted", QStringLiteral("%1 MB").arg(rss, 0, 'f', 1),
            rss / 96.0, "< 200 MB", rss > 0 && rss < 200);
        out << "  (ratios to the 96 MB of the decoded picture; the full picture is kept, 72 MB)\n";
    }

    {
        std::vector<double> wall, cpu;
        for (int i = 0; i < 5; ++i) {
            const QStringList start = runChild({QStringLiteral("--child"), QStringLiteral("start")});
            wall.push_back(start.value(0).toDouble());
            cpu.push_back(start.value(1).toDouble());
        }
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        const double w = wall[wall.size() / 2];
        out << QStringLiteral("(Start after the splash: %1 CPU, median of 5 fresh processes)\n")
                   .arg(ms(cpu[cpu.size() / 2]));
        row("Start: main window after the splash, wall", ms(w), w / decode.wall, "< 100 ms after 2 s", w < 0.100);
    }

    out << QStringLiteral("\n%1 of %2 goals met\n").arg(allMet).arg(goals);
    return allMet == goals ? 0 : 1;
}
