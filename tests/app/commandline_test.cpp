// The command line: what needs no window, which files are data files, and the tables of
// results printed by the built program without a display.
#include "app/commandline.h"
#include "app/figurecommand.h"
#include "calibration/bandmass.h"
#include "calibration/models.h"
#include "calibration/ranges.h"
#include "datafile/datafileformat.h"
#include "measurement/measurementstate.h"
#include "support/testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>

TEST(CommandLine, HelpAndVersionAloneNeedNoWindow)
{
    const struct {
        QStringList arguments;
        bool textOnly;
    } cases[] = {
        {{"mobirun"}, false},
        {{"mobirun", "gel.bmp"}, false},
        {{"mobirun", "--version"}, true},
        {{"mobirun", "-v"}, true},
        {{"mobirun", "--help"}, true},
        {{"mobirun", "-h"}, true},
        {{"mobirun", "--help-all"}, true},
        {{"mobirun", "run1.mrd", "--help"}, true},
        {{"mobirun", "--", "--help"}, false},  // a file of that name
        {{"--help"}, false},                   // the program's own name
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandline::asksForTextOnly(c.arguments), c.textOnly) << c.arguments.join(' ').toStdString();
}

TEST(CommandLine, DataFilesByTheirExtension)
{
    const struct {
        const char* path;
        bool dataFile;
    } cases[] = {
        {"/home/lab/MRData.mrd", true}, {"run.MRD", true},       {"/data/a.b/run.Mrd", true},
        {"gel.bmp", false},             {"gel.jpg", false},      {"mrd", false},
        {"/home/lab/mrd/gel", false},   {"run.mrd.bmp", false},  {"run.gim", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandline::isDataFile(c.path), c.dataFile) << c.path;
}

namespace {

// Runs the built program with no display at all, as over SSH or in a container.
struct Printed {
    int status = -1;
    QString out, err;
};
Printed runProgram(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(MOBIRUN_EXECUTABLE), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Markers 100, 50, 25 and 12.5 at Rf 0.2 to 0.8 (the range lines level at rows 20 and 220),
// one sample at Rf 0.5 listed with the line's mass; the picture is not there.
void writeMeasurement(const QString& path, calibration::Model model)
{
    MeasurementState m;
    m.List5.setItems({"100", "50", "25", "12.5"});
    m.List6.setItems({"60", "100", "140", "180"});
    m.List7.setItems({"100", "100", "100", "100"});
    m.List10.setItems({"0.2", "0.4", "0.6", "0.8"});
    m.List11.setItems({"40", "80", "120", "160"});
    m.List1.setItems({"35.35"});
    m.List2.setItems({"150"});
    m.List3.setItems({"120"});
    m.List4.setItems({"0.5"});
    m.List8.setItems({"0", "20", "299", "20", "0", "20"});
    m.List9.setItems({"0", "220", "299", "220", "0", "220"});
    m.fwide2 = 9510;
    m.fheigh2 = 7995;
    m.model = static_cast<std::uint8_t>(model);
    writeBytes(path, datafile::dataFileBytes(m, QStringLiteral("/nowhere/gel.bmp"), QString()));
}

// What standard error says of a file of writeMeasurement: its picture is not there.
QString noPicture(const QString& file)
{
    return "mobirun: " + file + ": the picture copy is missing (neither /nowhere/gel.bmp nor " +
           QString(file).replace(".mrd", ".gim") + " is there); its rows have no lanes\n";
}

const std::vector<calibration::MarkerPoint> kMarkers{{0.2, 100}, {0.4, 50}, {0.6, 25}, {0.8, 12.5}};

}  // namespace

TEST(CommandLine, TablesAreAskedForByBandsOrModelsBeforeTheFileNames)
{
    EXPECT_TRUE(commandline::asksForTables({"mobirun", "--bands", "a.mrd"}));
    EXPECT_TRUE(commandline::asksForTables({"mobirun", "a.mrd", "--models"}));
    EXPECT_FALSE(commandline::asksForTables({"mobirun", "a.mrd"}));
    EXPECT_FALSE(commandline::asksForTables({"mobirun", "--", "--bands"}));
}

TEST(CommandLine, BandsOfSeveralFilesWithoutADisplayAndABadFileToldOnItsOwnLine)
{
    QTemporaryDir dir;
    writeMeasurement(dir.filePath("a.mrd"), calibration::Model::Line);
    writeMeasurement(dir.filePath("b.mrd"), calibration::Model::PointToPoint);
    writeBytes(dir.filePath("bad.mrd"), "not a data file");
    const Printed run = runProgram({"--bands", "a.mrd", "bad.mrd", "b.mrd", "gone.mrd"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, noPicture("a.mrd") + "mobirun: bad.mrd: not a MOBI-RUN data file\n" + noPicture("b.mrd") +
                           "mobirun: gone.mrd: No such file or directory\n");
    const QStringList lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 1 + 5 + 5 + 1);  // the header, two files of five bands, the last newline
    EXPECT_EQ(lines.at(0), "file\tkind\tlane\tx\ty\trf\tmass\tmodel\tloo_percent\tlow\thigh\tnote");
    EXPECT_EQ(lines.last(), "");

    // The line's leave-one-out figure of each marker, its 95 % range of the sample.
    const std::vector<calibration::LeaveOneOut> out = calibration::leaveOneOut(calibration::Model::Line, kMarkers);
    const auto loo = [&](std::size_t i) { return QString::number(*out[i].errorPercent, 'f', 2); };
    EXPECT_EQ(lines.at(1), "a.mrd\tmarker\t\t100\t60\t0.2\t100\tline\t" + loo(0) + "\t\t\textrapolated");
    EXPECT_EQ(lines.at(2), "a.mrd\tmarker\t\t100\t100\t0.4\t50\tline\t" + loo(1) + "\t\t\t");
    const calibration::MassRange range = *calibration::linePredictionRange(kMarkers, 0.5);
    EXPECT_EQ(lines.at(5), "a.mrd\tsample\t\t150\t120\t0.5\t35.35\tline\t\t" + *calibration::massText(range.low) +
                               "\t" + *calibration::massText(range.high) + "\t");
    // Each file's own model, its masses as it lists them; a curve's sample has no 95 % range.
    EXPECT_EQ(lines.at(10), "b.mrd\tsample\t\t150\t120\t0.5\t35.35\tpoint-to-point\t\t\t\t");
}

TEST(CommandLine, AModelNamedGivesTheMassesAndTheModelsAreCompared)
{
    QTemporaryDir dir;
    writeMeasurement(dir.filePath("a.mrd"), calibration::Model::Line);
    Printed run = runProgram({"--bands", "--model", "southern", "a.mrd"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, noPicture("a.mrd"));
    QStringList lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 7);
    const QStringList sample = lines.at(5).split('\t');
    ASSERT_EQ(sample.size(), 12);
    EXPECT_EQ(sample.at(6), calibration::massText(calibration::ModelCurve(calibration::Model::Southern, kMarkers).at(0.5)->mass));
    EXPECT_EQ(sample.at(7), "southern");

    run = runProgram({"--models", "a.mrd"}, dir.path());
    EXPECT_EQ(run.status, 2);
    lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(0), "file\tmodel\tloo_mean\tloo_max\tcross_lane_mean\trecommended");
    const calibration::ModelComparison comparison = calibration::compareModels({kMarkers});
    for (int m = 0; m < 4; ++m) {
        const calibration::ModelFigures& figures = comparison.models[static_cast<std::size_t>(m)];
        EXPECT_EQ(lines.at(m + 1), QStringList({"a.mrd", calibration::modelKey(figures.model),
                                                QString::number(figures.pooled->meanPercent, 'f', 2),
                                                QString::number(figures.pooled->largestPercent, 'f', 2), "",
                                                comparison.recommended == figures.model ? "1" : "0"})
                                       .join('\t'));
    }

    run = runProgram({"--bands", "--model", "spline", "a.mrd"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("mobirun: unknown model \"spline\"")) << run.err.toStdString();

    run = runProgram({"--help"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains("--bands") && run.out.contains("--models") && run.out.contains("--model <name>"));
}

// A file that asks for band quantities adds their columns to the table, for every file; a file
// without them leaves those empty; without the picture there are no volumes to give.
TEST(CommandLine, BandsGainTheQuantityColumnsWhereAFileAsksForThem)
{
    QTemporaryDir dir;
    writeMeasurement(dir.filePath("a.mrd"), calibration::Model::Line);
    {
        MeasurementState m;
        QFile file(dir.filePath("a.mrd"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        datafile::applyContents(*datafile::readDataFile(file.readAll()), m);
        m.fwide2 = 9510;
        m.fheigh2 = 7995;
        m.quantity = QStringLiteral("method=borders;load=1");
        writeBytes(dir.filePath("q.mrd"), datafile::dataFileBytes(m, QStringLiteral("/nowhere/gel.bmp"), QString()));
    }
    const Printed run = runProgram({"--bands", "a.mrd", "q.mrd"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, noPicture("a.mrd") + noPicture("q.mrd"));
    const QStringList lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 1 + 5 + 5 + 1);
    EXPECT_EQ(lines.at(0), "file\tkind\tlane\tx\ty\trf\tmass\tmodel\tloo_percent\tlow\thigh\tnote\tvolume\tpercent_of_lane\t"
                           "amount\tamount_loo_percent\tamount_low\tamount_high\tsaturated");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(lines.at(i).split('\t').size(), 19) << i;
    EXPECT_TRUE(lines.at(2).endsWith("\t\t\t\t\t\t\t")) << lines.at(2).toStdString();
    // Only files without the item: the table as it always was.
    const Printed plain = runProgram({"--bands", "a.mrd"}, dir.path());
    EXPECT_EQ(plain.out.split('\n').at(0), "file\tkind\tlane\tx\ty\trf\tmass\tmodel\tloo_percent\tlow\thigh\tnote");
}

// A file that asks for what no window has is told with why, exits 2 and the next files are still
// printed; items that cannot be used are told and the file's rows printed as Data open shows it.
TEST(CommandLine, AFileAskingWhatNoWindowTakesIsToldAndTheNextFilesPrinted)
{
    QTemporaryDir dir;
    writeMeasurement(dir.filePath("a.mrd"), calibration::Model::Line);
    const QByteArray good = readBytes(dir.filePath("a.mrd"));
    ASSERT_TRUE(good.contains("\r\n7995,9510\r\n"));
    for (const auto& [name, size] : {std::pair{"wide.mrd", "7995,40000"}, std::pair{"none.mrd", "0,0"},
                                     std::pair{"tiny.mrd", "1,1"}, std::pair{"minus.mrd", "-7995,-9510"}})
        writeBytes(dir.filePath(name), QByteArray(good).replace("\r\n7995,9510\r\n", "\r\n" + QByteArray(size) + "\r\n"));
    writeBytes(dir.filePath("lanes.mrd"), good + "\"mobirun-lanes=-50:-10\"\r\n");
    writeBytes(dir.filePath("twice.mrd"), good + "\"mobirun-lanes=10:60\"\r\n\r\n\"mobirun-lanes=20:80\"\r\n");
    // Each with its picture copy, which is not what is wrong with them.
    for (const char* name : {"a", "wide", "none", "tiny", "minus", "lanes", "twice"})
        savePicture(quadrantPicture(320, 240), dir.path(), QString::fromLatin1(name) + ".gim", "BMP");

    const Printed twice = runProgram({"--bands", "twice.mrd"}, dir.path());
    EXPECT_EQ(twice.status, 0);
    EXPECT_EQ(twice.err, "mobirun: twice.mrd: 同じ項目が2つ以上あるため、それぞれ最後のものを使いました（mobirun-lanes）。\n");

    const Printed run =
        runProgram({"--bands", "wide.mrd", "none.mrd", "tiny.mrd", "minus.mrd", "lanes.mrd", "a.mrd"}, dir.path());
    EXPECT_EQ(run.status, 2);
    const QString why = "）が、ウィンドウのとれる大きさ（幅 8500～32767、高さ 7500～32767 twip）の外にあるため、"
                        "印をバンドの位置に描けません。\n";
    EXPECT_EQ(run.err, "mobirun: wide.mrd: 保存されているウィンドウの大きさ（幅 40000、高さ 7995 twip" + why +
                           "mobirun: none.mrd: 保存されているウィンドウの大きさ（幅 0、高さ 0 twip" + why +
                           "mobirun: tiny.mrd: 保存されているウィンドウの大きさ（幅 1、高さ 1 twip" + why +
                           "mobirun: minus.mrd: 保存されているウィンドウの大きさ（幅 -9510、高さ -7995 twip" + why +
                           "mobirun: lanes.mrd: 次の項目は読めないため、使わずに読みました: mobirun-lanes: レーン「-50:-10」が、"
                           "キャンバス（幅 399 ピクセル）の外にあります\n");
    const QStringList lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 1 + 5 + 5 + 1);  // the header, lanes.mrd's and a.mrd's bands, the last newline
    EXPECT_TRUE(lines.at(1).startsWith("lanes.mrd\tmarker\t")) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(6).startsWith("a.mrd\tmarker\t")) << lines.at(6).toStdString();
}


// The TIFF decoder's warnings about this scan's private tags stay out of standard error, which
// is otherwise left open while a file is read.
TEST(CommandLine, ThePictureDecodersWarningsStayOutOfStandardError)
{
    QTemporaryDir dir;
    writeMeasurement(dir.filePath("a.mrd"), calibration::Model::Line);
    ASSERT_TRUE(QFile::copy(QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif"), dir.filePath("a.gim")));
    const Printed run = runProgram({"--bands", "a.mrd"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.count('\n'), 1 + 5);
}

// The picture copy of a data file: missing, or there but no picture, is said on standard error
// for that file, which still gives its rows (the masses are the file's), and the status is 2;
// with its copy beside it, nothing is said and the status is 0.
TEST(CommandLine, APictureCopyMissingIsToldAndTheStatusIsTwo)
{
    QTemporaryDir dir;
    MeasurementState m;
    m.List8.setItems({"0", "20", "299", "20", "0", "20"});
    m.List9.setItems({"0", "220", "299", "220", "0", "220"});
    m.fwide2 = 9510;
    m.fheigh2 = 7995;
    const QByteArray bytes = datafile::dataFileBytes(m, dir.filePath("run1.gim"), QString());
    writeBytes(dir.filePath("run1.mrd"), bytes);
    writeBytes(dir.filePath("run2.mrd"), bytes);
    writeBytes(dir.filePath("run2.gim"), "no picture");
    writeBytes(dir.filePath("run3.mrd"), bytes);
    savePicture(quadrantPicture(320, 240), dir.path(), "run3.gim", "BMP");

    Printed run = runProgram({"--bands", "run1.mrd", "run2.mrd"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "mobirun: run1.mrd: the picture copy run1.gim is missing; its rows have no lanes\n"
                           "mobirun: run2.mrd: the picture copy run2.gim cannot be read as a picture; its rows have no lanes\n");
    EXPECT_EQ(run.out, "file\tkind\tlane\tx\ty\trf\tmass\tmodel\tloo_percent\tlow\thigh\tnote\n");

    // The copy a save that did not finish left aside is named.
    ASSERT_TRUE(QFile::copy(dir.filePath("run3.gim"), dir.filePath("run1.gim.previous-Ab12Cd")));
    run = runProgram({"--bands", "run1.mrd"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "mobirun: run1.mrd: the picture copy run1.gim is missing (a save that did not finish left it as " +
                           dir.filePath("run1.gim.previous-Ab12Cd") + "; Data open puts it back); its rows have no lanes\n");

    // Moved with its copy: the copy beside it is the picture.
    run = runProgram({"--bands", "run3.mrd"}, dir.path());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// mobirun --figure writes the figure of a data file beside it without a display: the picture
// turned and cropped as the file keeps it, 1:1, with the uncropped picture beside; a file whose
// picture cannot be read, or a format the program does not write, is told.
TEST(CommandLine, AFigureOfADataFileWithoutADisplay)
{
    EXPECT_TRUE(commandline::asksForFigure({"mobirun", "--figure", "a.mrd"}));
    EXPECT_FALSE(commandline::asksForFigure({"mobirun", "a.mrd"}));
    EXPECT_FALSE(commandline::asksForFigure({"mobirun", "--", "--figure"}));

    QTemporaryDir dir;
    QImage picture(300, 240, QImage::Format_Grayscale8);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 300; ++x)
            picture.scanLine(y)[x] = static_cast<uchar>((x * 3 + y) % 251);
    ASSERT_TRUE(picture.save(dir.filePath("gel.png")));
    MeasurementState m;
    m.List5.setItems({"100", "50"});
    m.List6.setItems({"60", "100"});
    m.List7.setItems({"100", "100"});
    m.List10.setItems({"0.2", "0.4"});
    m.List11.setItems({"40", "80"});
    m.List8.setItems({"0", "20", "299", "20", "0", "20"});
    m.List9.setItems({"0", "220", "299", "220", "0", "220"});
    m.fwide2 = 9510;
    m.fheigh2 = 7995;
    m.pictureTransform = QStringLiteral("turn=1;crop=10,20,200,150");
    writeBytes(dir.filePath("run.mrd"), datafile::dataFileBytes(m, dir.filePath("gel.png"), QString()));

    const Printed run = runProgram({"--figure", "run.mrd"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, dir.filePath("run-figure.png") + "\n" + dir.filePath("run-figure-uncropped.png") + "\n");
    const QImage figure(dir.filePath("run-figure.png"));
    ASSERT_FALSE(figure.isNull());
    // The crop of the turned picture is in the figure pixel for pixel.
    const QImage crop = picture.transformed(QTransform().rotate(90)).copy(10, 20, 200, 150);
    bool found = false;
    for (int top = 0; top + 150 <= figure.height() && !found; ++top)
        for (int left = 0; left + 200 <= figure.width() && !found; ++left)
            found = figure.copy(left, top, 200, 150).convertToFormat(QImage::Format_Grayscale8) == crop;
    EXPECT_TRUE(found);
    EXPECT_FALSE(QImage(dir.filePath("run-figure-uncropped.png")).isNull());

    const Printed pdf = runProgram({"--figure", "run.mrd", "--figure-format", "pdf", "--figure-dpi", "600"}, dir.path());
    EXPECT_EQ(pdf.status, 0) << pdf.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("run-figure.pdf")));
    const Printed badFormat = runProgram({"--figure", "run.mrd", "--figure-format", "gif"}, dir.path());
    EXPECT_EQ(badFormat.status, 1);
    // Qt may say something of its own first (where the session has no runtime folder).
    EXPECT_TRUE(badFormat.err.endsWith("mobirun: unknown figure format \"gif\" (png, tiff, svg or pdf)\n"))
        << badFormat.err.toStdString();
    writeBytes(dir.filePath("lost.mrd"), datafile::dataFileBytes(m, dir.filePath("gone.png"), QString()));
    const Printed lost = runProgram({"--figure", "lost.mrd"}, dir.path());
    EXPECT_EQ(lost.status, 2);
    EXPECT_TRUE(lost.err.endsWith("mobirun: lost.mrd: its picture cannot be read\n")) << lost.err.toStdString();
}

// A file that names its lanes adds the columns lane_name and group to the table, after the
// others, for every file; the table of files without names is as it always was.
TEST(CommandLine, BandsGainTheLaneNameColumnsWhereAFileNamesItsLanes)
{
    QTemporaryDir dir;
    writeMeasurement(dir.filePath("a.mrd"), calibration::Model::Line);
    {
        MeasurementState m;
        QFile file(dir.filePath("a.mrd"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        datafile::applyContents(*datafile::readDataFile(file.readAll()), m);
        m.fwide2 = 9510;
        m.fheigh2 = 7995;
        m.laneNames = QStringLiteral("1=CD%201:CD");
        writeBytes(dir.filePath("n.mrd"), datafile::dataFileBytes(m, QStringLiteral("/nowhere/gel.bmp"), QString()));
    }
    const Printed run = runProgram({"--bands", "a.mrd", "n.mrd"}, dir.path());
    // Neither has its picture copy beside it, which the status says; the rows are the lists'.
    EXPECT_EQ(run.status, 2);
    const QStringList lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 1 + 5 + 5 + 1);
    EXPECT_EQ(lines.at(0), "file\tkind\tlane\tx\ty\trf\tmass\tmodel\tloo_percent\tlow\thigh\tnote\tlane_name\tgroup");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(lines.at(i).split('\t').size(), 14) << i;
    const Printed plain = runProgram({"--bands", "a.mrd"}, dir.path());
    EXPECT_EQ(plain.out.split('\n').at(0), "file\tkind\tlane\tx\ty\trf\tmass\tmodel\tloo_percent\tlow\thigh\tnote");
}

// Replicate blots: a file without a target is said so on standard error, the table of the
// groups and the tests is printed all the same, and a file that cannot be read fails the run.
TEST(CommandLine, GroupsOfReplicateBlotsWithoutATargetSaySo)
{
    QTemporaryDir dir;
    writeMeasurement(dir.filePath("a.mrd"), calibration::Model::Line);
    const Printed run = runProgram({"--groups", "a.mrd"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "group\tn\tmean\tsd\tcv_percent\tclipped\tdoubtful\n\ngroup_a\tgroup_b\tt\tdf\tp\n");
    EXPECT_TRUE(run.err.contains(QStringLiteral("a.mrd: 対象が選ばれていません。"))) << run.err.toStdString();
    const Printed missing = runProgram({"--groups", "a.mrd", "none.mrd"}, dir.path());
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("none.mrd")) << missing.err.toStdString();
}
