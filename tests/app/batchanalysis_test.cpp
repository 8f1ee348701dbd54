// Gel pictures measured without a window (--analyze): the two real DNA gels end to end, the
// range found, and the command's answers to pictures and options it cannot use.
#include "app/batchanalysis.h"
#include "app/batchcommand.h"
#include "app/commandline.h"
#include "datafile/datafileformat.h"
#include "output/resulttables.h"
#include "toolkit/numbertext.h"

#include "../calibration/pcrgel.h"

#include <QCommandLineParser>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

const QString kData = QStringLiteral(MOBIRUN_TEST_DATA);
const QString kLadders = QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders");

// The 1 kb gel's ladder as lane 1 shows it (the 517 and 500 bp bands as one, 508.5).
constexpr std::array<double, 15> kOneKbSizes{10002, 8001, 6001, 5001, 4001, 3001, 2017, 1517,
                                             1200,  1000, 508.5, 400, 300, 200, 100};
constexpr std::array<double, 15> kOneKbLane1{186.5, 198.0, 214.2, 226.3, 243.6, 271.4, 315.9, 351.3,
                                             381.4, 405.3, 484.7, 510.4, 534.5, 564.8, 591.1};

// A program folder of the test's own with the shipped ladders, and a data folder.
struct Folders {
    Folders()
    {
        QDir(dir.path()).mkpath(QStringLiteral("ladders"));
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        for (const QString& name : QDir(kLadders).entryList(QDir::Files))
            QFile::copy(kLadders + QLatin1Char('/') + name, dir.filePath(QStringLiteral("ladders/") + name));
        places.appDir = dir.path();
        places.dataDir = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    batch::Places places;
};

struct Column {
    static QString of(const QString& row, int column) { return row.split(QLatin1Char('\t')).value(column); }
    static double number(const QString& row, int column) { return numbertext::toDouble(of(row, column)).value_or(-1); }
};

// The range as the data file keeps it, in picture rows at a picture column.
struct SavedRange {
    std::unique_ptr<resulttables::Measurement> m;
    analysis::PixelMapping mapping() const { return {commandline::paintedCanvasPixels(m->state.fwide2, m->state.fheigh2), m->picture->size()}; }
    double startAt(double pictureX) const
    {
        const double x = mapping().toCanvasX(pictureX);
        return mapping().toPictureY(m->state.startslope * x + m->state.startconst);
    }
    double endAt(double pictureX) const
    {
        const double x = mapping().toCanvasX(pictureX);
        return mapping().toPictureY(m->state.endslope * x + m->state.endconst);
    }
};

SavedRange readBack(const QString& dataFile)
{
    QString why;
    SavedRange range{resulttables::readMeasurement(dataFile, commandline::paintedCanvasPixels, &why)};
    EXPECT_TRUE(range.m) << why.toStdString();
    return range;
}

int run(const QStringList& arguments, const Folders& folders, QString* out, QString* err)
{
    QCommandLineParser parser;
    commandline::setUp(parser, QString());
    EXPECT_TRUE(parser.parse(QStringList{QStringLiteral("mobirun")} + arguments)) << parser.errorText().toStdString();
    QTextStream o(out), e(err);
    return batchcommand::run(parser, folders.places.appDir, folders.path(QStringLiteral("user")), o, e);
}

}  // namespace

// The 1 kb gel with its ladder in lane 1: all 15 sizes at their bands, the three other lanes'
// bands as samples, sized from them; the range from the wells to below the 100 bp band.
TEST(BatchAnalysis, OneKbGelLadderInLaneOneEverySizeAtItsBand)
{
    Folders folders;
    batch::Settings settings;
    settings.ladder = QStringLiteral("1 kb Plus DNA Ladder");
    settings.ladderLanes = {1};
    const QString dataFile = folders.path(QStringLiteral("gel.mrd"));
    const batch::Outcome outcome =
        batch::analyzePicture(kData + QStringLiteral("/gels/ladder-1kb-plus-4-lanes.tif"), dataFile, settings, folders.places, false);
    ASSERT_TRUE(outcome.measured) << outcome.why.toStdString();
    EXPECT_TRUE(QFile::exists(datafile::copyPath(dataFile)));
    QStringList markers, samples;
    for (const QString& row : outcome.rows)
        (Column::of(row, 1) == QLatin1String("marker") ? markers : samples) << row;
    ASSERT_EQ(markers.size(), 15);
    for (std::size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(kOneKbSizes[i]);
        EXPECT_EQ(Column::number(markers.at(int(i)), 6), kOneKbSizes[i]);
        EXPECT_EQ(Column::of(markers.at(int(i)), 2), QStringLiteral("1"));
        EXPECT_NEAR(Column::number(markers.at(int(i)), 14), kOneKbLane1[i], 1.0);
    }
    // Every sample in lanes 2 to 4, which hold the same ladder: sized from lane 1's, they are off
    // by the lanes' own offsets, 5 to 7 % on average, the 100 bp band aside (below the ladder's foot).
    ASSERT_GE(samples.size(), 40);
    double sum = 0;
    int count = 0;
    for (const QString& row : samples) {
        SCOPED_TRACE(row.toStdString());
        EXPECT_TRUE(QStringList({"2", "3", "4"}).contains(Column::of(row, 2)));
        const double mass = Column::number(row, 6);
        double nearest = kOneKbSizes[0];
        for (const double size : kOneKbSizes)
            if (std::abs(std::log(size / mass)) < std::abs(std::log(nearest / mass)))
                nearest = size;
        if (nearest > 100) {
            sum += std::abs(mass / nearest - 1);
            ++count;
        }
    }
    EXPECT_LT(100 * sum / count, 10.0);
    // The columns of --bands, then the picture's own pixels and doubtful.
    EXPECT_EQ(batch::tableHeader(false),
              "file\tkind\tlane\tx\ty\trf\tmass\tmodel\tloo_percent\tlow\thigh\tnote\tpicture\tpicture_x\tpicture_y\tdoubtful");
    EXPECT_EQ(Column::of(markers.front(), 0), dataFile);
    EXPECT_EQ(Column::of(markers.front(), 7), QStringLiteral("southern"));  // recommended

    const SavedRange range = readBack(dataFile);
    ASSERT_TRUE(range.m);
    // The faint wells at rows 51 to 56 over the lanes; the end below the 100 bp band of lane 1.
    EXPECT_NEAR(range.startAt(388), 52, 3);
    EXPECT_GT(range.endAt(388), kOneKbLane1.back() + 5);
    EXPECT_LT(range.endAt(388), 1023);
}

// The PCR gel with its ladder in lanes 1 and 10: both ladders' 17 sizes, the start line on the
// tilted row of wells over the ladders and the end line between the ladders' foot and the gel's bottom edge.
TEST(BatchAnalysis, PcrGelTwoLadderLanesAndTheRangeFromTheWells)
{
    Folders folders;
    batch::Settings settings;
    settings.ladder = QStringLiteral("Invitrogen 1 Kb Plus DNA Ladder");
    settings.ladderLanes = {1, 10};
    const QString dataFile = folders.path(QStringLiteral("pcr.mrd"));
    const batch::Outcome outcome =
        batch::analyzePicture(kData + QString::fromLatin1(pcrgel::kFile), dataFile, settings, folders.places, false);
    ASSERT_TRUE(outcome.measured) << outcome.why.toStdString();
    QStringList markers;
    int samples = 0;
    for (const QString& row : outcome.rows) {
        if (Column::of(row, 1) == QLatin1String("marker"))
            markers << row;
        else
            ++samples;
    }
    ASSERT_EQ(markers.size(), 34);
    for (int i = 0; i < 34; ++i) {
        const std::size_t ladder = std::size_t(i / 17), band = std::size_t(i % 17);
        SCOPED_TRACE(markers.at(i).toStdString());
        EXPECT_EQ(Column::number(markers.at(i), 6), pcrgel::kLadderSizes[band]);
        EXPECT_EQ(Column::of(markers.at(i), 2), ladder ? QStringLiteral("10") : QStringLiteral("1"));
        EXPECT_NEAR(Column::number(markers.at(i), 14), pcrgel::kCentres[ladder][band], pcrgel::kPrecise[band] ? 2.0 : 4.0);
    }
    EXPECT_GT(samples, 16);

    const SavedRange range = readBack(dataFile);
    ASSERT_TRUE(range.m);
    const auto laneX = [](std::size_t lane) { return (pcrgel::kLanes[lane][0] + pcrgel::kLanes[lane][1] + 1) / 2.0; };
    EXPECT_NEAR(range.startAt(laneX(0)), pcrgel::kWellRowLane1, 2);
    EXPECT_NEAR(range.startAt(laneX(9)), pcrgel::kWellRowLane10, 2);
    for (const std::size_t lane : {std::size_t(0), std::size_t(9)}) {
        EXPECT_GT(range.endAt(laneX(lane)), pcrgel::kCentres[lane == 0 ? 0 : 1].back() + 3);
        EXPECT_LT(range.endAt(laneX(lane)), pcrgel::kBottomEdge);
    }
}

// What cannot be measured is one line naming the picture and why, the others measured and
// printed in their order; options that cannot be used end the run before anything is written.
TEST(BatchCommand, BadPicturesAndBadOptions)
{
    Folders folders;
    QFile text(folders.path(QStringLiteral("notes.tif")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture\n");
    text.close();
    QImage grey(200, 150, QImage::Format_Grayscale8);
    grey.fill(90);
    ASSERT_TRUE(grey.save(folders.path(QStringLiteral("blank.png"))));
    QFile recipe(folders.path(QStringLiteral("later.txt")));
    ASSERT_TRUE(recipe.open(QIODevice::WriteOnly));
    recipe.write("ladder = 1 kb Plus DNA Ladder\ntransform = turn 3\n");
    recipe.close();
    const QString gel = kData + QString::fromLatin1(pcrgel::kFile);
    const QString out = folders.path(QStringLiteral("out"));
    const QStringList ladder{QStringLiteral("--analyze"), QStringLiteral("--ladder"),
                             QStringLiteral("Invitrogen 1 Kb Plus DNA Ladder"), QStringLiteral("--out"), out};

    struct Case {
        QStringList arguments;
        int status;
        QString error;  // the line on standard error, the folders' paths as <dir>
    };
    const QString dir = folders.dir.path() + QLatin1Char('/');
    const std::vector<Case> cases{
        {QStringList{"--ladder-lanes", "1", "--jobs", "0", gel}, 1,
         "mobirun: --jobs \"0\": a number of pictures at once, 1 or more\n"},
        {QStringList{"--ladder-lanes", "one", gel}, 1,
         "mobirun: --ladder-lanes \"one\": lane numbers from 1, such as 1,12, or auto\n"},
        {QStringList{"--ladder-lanes", "1", "--model", "cubic", gel}, 1,
         "mobirun: unknown model \"cubic\" (line, point-to-point, monotone-cubic or southern)\n"},
        {QStringList{"--ladder-lanes", "1", "--quantity", "load=-1", gel}, 1,
         "mobirun: --quantity \"load=-1\": the load is a number of µg above 0\n"},
        {QStringList{"--ladder-lanes", "1", "--recipe", folders.path("later.txt"), gel}, 1,
         "mobirun: --recipe <dir>later.txt: line 2: \"transform = turn 3\" is no setting of a recipe (ladder, "
         "ladder-lanes, model, quantity)\n"},
        {QStringList{"--ladder-lanes", "1", folders.path("notes.tif")}, 2,
         "mobirun: <dir>notes.tif: cannot be read as a picture\n"},
        {QStringList{"--ladder-lanes", "1", folders.path("blank.png")}, 2,
         "mobirun: <dir>blank.png: no row of wells was seen for the start line (give it with --start)\n"},
        {QStringList{"--ladder-lanes", "1", "--start", "100", folders.path("blank.png")}, 2,
         "mobirun: <dir>blank.png: no lane was found on the gel\n"},
        {QStringList{"--ladder-lanes", "1,19", gel}, 2,
         "mobirun: " + gel + ": no lane 19 among the lanes found (1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,18)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QString printed, said;
        EXPECT_EQ(run(ladder + c.arguments, folders, &printed, &said), c.status);
        EXPECT_EQ(said.replace(dir, "<dir>"), QString(c.error).replace(dir, "<dir>"));
        // Nothing half-written: no data file, copy or table of a picture not measured.
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty()) << QDir(out).entryList(QDir::Files).join(' ').toStdString();
    }

    QString printed, said;
    EXPECT_EQ(run(QStringList{"--analyze", "--ladder", "no such ladder", "--ladder-lanes", "1", gel}, folders, &printed, &said), 1);
    EXPECT_TRUE(said.startsWith("mobirun: unknown ladder \"no such ladder\" (the library has ")) << said.toStdString();
}

// Two pictures on two jobs: the table in the pictures' order whichever ends first; a second run
// leaves the files there alone without --force and replaces them with it.
TEST(BatchCommand, TheTableInThePicturesOrderAndNothingReplacedWithoutForce)
{
    Folders folders;
    const QString gel = kData + QString::fromLatin1(pcrgel::kFile);
    QFile::copy(gel, folders.path(QStringLiteral("b.tif")));
    QFile::copy(gel, folders.path(QStringLiteral("a.tif")));
    const QString out = folders.path(QStringLiteral("out"));
    const QStringList arguments{"--analyze", "--ladder", "Invitrogen 1 Kb Plus DNA Ladder", "--ladder-lanes", "1,10",
                                "--jobs", "2", "--out", out, folders.path("b.tif"), folders.path("a.tif")};
    QString printed, said;
    ASSERT_EQ(run(arguments, folders, &printed, &said), 0) << said.toStdString();
    QStringList files;
    for (const QString& row : printed.split('\n', Qt::SkipEmptyParts).mid(1))
        if (files.isEmpty() || files.back() != Column::of(row, 0))
            files << Column::of(row, 0);
    EXPECT_EQ(files, QStringList({QDir(out).filePath("b.mrd"), QDir(out).filePath("a.mrd")}));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({"a.gim", "a.mrd", "a.tsv", "b.gim", "b.mrd", "b.tsv"}));
    // Progress: "1/2 b.tif 0.31 s" as each ends.
    const QStringList progress = said.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(progress.size(), 2);
    for (const QString& line : progress)
        EXPECT_TRUE(QRegularExpression(R"(^[12]/2 [ab]\.tif \d+\.\d\d s$)").match(line).hasMatch()) << line.toStdString();
    // The table file of a picture holds the header and that picture's rows as printed.
    QFile table(QDir(out).filePath("a.tsv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QStringList tableRows = QString::fromUtf8(table.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(tableRows.front(), printed.section('\n', 0, 0));
    EXPECT_TRUE(printed.contains(tableRows.mid(1).join('\n')));

    QFile data(QDir(out).filePath("a.mrd"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray before = data.readAll();
    data.close();
    printed.clear();
    said.clear();
    EXPECT_EQ(run(arguments, folders, &printed, &said), 2);
    EXPECT_EQ(said.count("is there already (--force replaces it)"), 2) << said.toStdString();
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.readAll(), before);
    data.close();
    printed.clear();
    said.clear();
    EXPECT_EQ(run(arguments + QStringList{"--force"}, folders, &printed, &said), 0) << said.toStdString();
}

// --ladder-lanes auto: on the PCR gel the two lanes of the ladder, found by their bands alone;
// band quantities asked for: the ladder's amounts as the standards, every band's amount.
TEST(BatchAnalysis, LadderLanesFoundByTheirBandsAndQuantities)
{
    Folders folders;
    batch::Settings settings;
    settings.ladder = QStringLiteral("Invitrogen 1 Kb Plus DNA Ladder");
    settings.autoLanes = true;
    settings.quantities = true;
    settings.load = 0.5;
    const batch::Outcome outcome = batch::analyzePicture(kData + QString::fromLatin1(pcrgel::kFile),
                                                         folders.path(QStringLiteral("pcr.mrd")), settings, folders.places, false);
    ASSERT_TRUE(outcome.measured) << outcome.why.toStdString();
    QMap<QString, int> markersInLane;
    int samplesWithAmount = 0;
    const QStringList header = batch::tableHeader(true).split('\t');
    const int amount = int(header.indexOf("amount"));
    ASSERT_GT(amount, 0);
    for (const QString& row : outcome.rows) {
        ASSERT_EQ(row.split('\t').size(), header.size()) << row.toStdString();
        if (Column::of(row, 1) == QLatin1String("marker"))
            ++markersInLane[Column::of(row, 2)];
        else if (!Column::of(row, amount).isEmpty())
            ++samplesWithAmount;
    }
    EXPECT_EQ(markersInLane, (QMap<QString, int>{{"1", 17}, {"10", 17}}));
    EXPECT_GT(samplesWithAmount, 16);
    // The 1500 bp reference band of lane 1 keeps the ladder's 70 ng for 0.5 µg.
    for (const QString& row : outcome.rows) {
        if (Column::of(row, 1) == QLatin1String("marker") && Column::of(row, 6) == QLatin1String("1500")) {
            EXPECT_EQ(Column::number(row, amount), 70);
        }
    }
}
