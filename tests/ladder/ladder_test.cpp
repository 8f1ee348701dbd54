// Ladder files, the ladder library and the size the marker mass prompt offers.
#include "ladder/ladder.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ladder::Ladder;
using testing::ElementsAre;

const QString kShippedFolder = QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders");

QList<double> sizesOf(const Ladder& ladder)
{
    QList<double> sizes;
    for (const ladder::LadderBand& band : ladder.bands)
        sizes.append(band.size);
    return sizes;
}

QStringList namesOf(const QList<Ladder>& ladders)
{
    QStringList names;
    for (const Ladder& ladder : ladders)
        names.append(ladder.name);
    return names;
}

Ladder ladderOf(const QString& text)
{
    const ladder::LadderRead read = ladder::parseLadder(text);
    EXPECT_TRUE(read.ladder) << "line " << read.errorLine;
    return read.ladder.value_or(Ladder{});
}

TEST(LadderFile, ShippedLaddersAreReadWithTheirNamesUnitsAndSizes)
{
    const ladder::LadderLibrary library = ladder::readLadderLibrary(kShippedFolder, QString());
    EXPECT_TRUE(library.messages.isEmpty()) << library.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(library.firstUsers, 8);
    EXPECT_THAT(namesOf(library.ladders),
                ElementsAre(QStringLiteral("1 kb Plus DNA Ladder"), QStringLiteral("100 bp DNA Ladder"),
                            QStringLiteral("GeneRuler 1 kb DNA Ladder"), QStringLiteral("Invitrogen 1 Kb Plus DNA Ladder"),
                            QStringLiteral("PageRuler Plus Prestained Protein Ladder"),
                            QStringLiteral("PageRuler Prestained Protein Ladder"),
                            QStringLiteral("PageRuler Unstained Protein Ladder"),
                            QStringLiteral("Precision Plus Protein Standards")));

    const Ladder& plus = library.ladders[0];
    EXPECT_EQ(plus.unit, QStringLiteral("bp"));
    EXPECT_THAT(sizesOf(plus), ElementsAre(10002, 8001, 6001, 5001, 4001, 3001, 2017, 1517, 1200, 1000, 900,
                                           800, 700, 600, 508.5, 400, 300, 200, 100));
    EXPECT_EQ(plus.bands[14].text, QStringLiteral("517+500"));
    EXPECT_THAT(plus.bands[14].components, ElementsAre(517, 500));
    EXPECT_EQ(library.ladders[1].bands.size(), 12);
    EXPECT_EQ(library.ladders[2].bands.size(), 14);

    const Ladder& invitrogen = library.ladders[3];
    EXPECT_EQ(invitrogen.unit, QStringLiteral("bp"));
    EXPECT_THAT(sizesOf(invitrogen), ElementsAre(15000, 10000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1500, 1000,
                                                 850, 650, 500, 400, 300, 200, 100));

    const Ladder& unstained = library.ladders[6];
    EXPECT_EQ(unstained.unit, QStringLiteral("kDa"));
    EXPECT_THAT(sizesOf(unstained), ElementsAre(200, 150, 120, 100, 85, 70, 60, 50, 40, 30, 25, 20, 15, 10));
    EXPECT_THAT(sizesOf(library.ladders[4]), ElementsAre(250, 130, 100, 70, 55, 35, 25, 15, 10));
    EXPECT_THAT(sizesOf(library.ladders[5]), ElementsAre(180, 130, 100, 70, 55, 40, 35, 25, 15, 10));
    EXPECT_THAT(sizesOf(library.ladders[7]), ElementsAre(250, 150, 100, 75, 50, 37, 25, 20, 15, 10));
}

QStringList referencesOf(const Ladder& ladder)
{
    QStringList texts;
    for (const ladder::LadderBand& band : ladder.bands)
        if (band.reference)
            texts.append(band.text);
    return texts;
}

TEST(LadderFile, ShippedLaddersMarkTheMakersReferenceBands)
{
    const ladder::LadderLibrary library = ladder::readLadderLibrary(kShippedFolder, QString());
    ASSERT_EQ(library.ladders.size(), 8);
    const QStringList expected[] = {
        {"3001", "1000", "517+500"},  // 1 kb Plus (NEB)
        {"1000", "517+500"},          // 100 bp
        {"6000", "3000", "1000"},     // GeneRuler 1 kb
        {"1500"},                     // 1 Kb Plus (Invitrogen)
        {"70", "25"},                 // PageRuler Plus Prestained
        {"70"},                       // PageRuler Prestained
        {},                           // PageRuler Unstained
        {"75", "50", "25"},           // Precision Plus
    };
    for (qsizetype i = 0; i < library.ladders.size(); ++i)
        EXPECT_EQ(referencesOf(library.ladders[i]), expected[i]) << library.ladders[i].name.toStdString();

    // The amounts, where the file gives them: for 1 ug of the NEB ladder, 0.5 ug of the other.
    QList<double> amounts;
    for (const ladder::LadderBand& band : library.ladders[3].bands)
        amounts.append(band.amount.value_or(0));
    EXPECT_THAT(amounts, ElementsAre(20, 20, 20, 20, 20, 20, 20, 20, 20, 70, 30, 30, 30, 30, 30, 30, 30, 40));
    EXPECT_EQ(library.ladders[0].bands[14].amount, 124);
    // The makers' amounts of the 100 bp and the GeneRuler ladders, for 0.5 ug.
    EXPECT_EQ(library.ladders[1].bands[0].amount, 45);
    EXPECT_EQ(library.ladders[1].bands[7].amount, 97);
    EXPECT_EQ(library.ladders[2].bands[2].amount, 70);
    // The load each ladder's amounts are for; the protein ladders give none.
    const std::optional<double> loads[] = {1, 0.5, 0.5, 0.5, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    for (qsizetype i = 0; i < library.ladders.size(); ++i)
        EXPECT_EQ(library.ladders[i].load, loads[i]) << library.ladders[i].name.toStdString();
    // Every band of a ladder with a load has its amount, and they add up to the load.
    for (const Ladder& ladder : library.ladders) {
        if (!ladder.load)
            continue;
        double total = 0;
        for (const ladder::LadderBand& band : ladder.bands) {
            EXPECT_TRUE(band.amount) << ladder.name.toStdString() << " " << band.text.toStdString();
            total += band.amount.value_or(0);
        }
        EXPECT_NEAR(total, *ladder.load * 1000, 0.01 * *ladder.load * 1000) << ladder.name.toStdString();
    }
}

TEST(LadderFile, ALoadLineIsReadInItsUnitAndWrittenBackInMicrograms)
{
    struct Case {
        QString line;
        std::optional<double> load;
    };
    const Case cases[] = {
        {"load 1 ug", 1},
        {"LOAD 0.5 ug", 0.5},
        {"load 250 ng", 0.25},
        {"load 2 \u00b5g", 2},
        {"load 2 \u03bcg", 2},
    };
    for (const Case& c : cases) {
        const Ladder ladder = ladderOf(QStringLiteral("Loaded\nbp\n") + c.line + QStringLiteral("\n3001 120\n2017 40\n"));
        EXPECT_EQ(ladder.load, c.load) << c.line.toStdString();
        EXPECT_EQ(ladder::ladderFileText(ladder),
                  QStringLiteral("Loaded\nbp\nload %1 ug\n3001 120\n2017 40\n").arg(*c.load))
            << c.line.toStdString();
        EXPECT_EQ(ladderOf(ladder::ladderFileText(ladder)).load, c.load);
    }
    EXPECT_FALSE(ladderOf(QStringLiteral("Plain\nbp\n3001\n2017\n")).load);
    // A load that is no load, or a second one, makes the file unusable at its line.
    for (const QString& text : {QStringLiteral("A\nbp\nload 1\n3001\n2017\n"), QStringLiteral("A\nbp\nload 1 kg\n3001\n2017\n"),
                                QStringLiteral("A\nbp\nload -1 ug\n3001\n2017\n")})
        EXPECT_EQ(ladder::parseLadder(text).errorLine, 3) << text.toStdString();
    EXPECT_EQ(ladder::parseLadder(QStringLiteral("A\nbp\nload 1 ug\n3001\nload 1 ug\n2017\n")).errorLine, 5);
}

TEST(LadderFile, AReferenceMarkAndAnAmountAreReadAndWrittenBack)
{
    const Ladder ladder = ladderOf(QStringLiteral("Marked\nbp\n3001 120 *\n2017\t40\n1000*\n517 + 500 124  *  # bright\n"
                                                  "400 49.5\n"));
    ASSERT_EQ(ladder.bands.size(), 5);
    struct Expected {
        QString text;
        bool reference;
        std::optional<double> amount;
        QString line;
    };
    const Expected expected[] = {
        {"3001", true, 120, "3001 120 *"},
        {"2017", false, 40, "2017 40"},
        {"1000", true, std::nullopt, "1000 *"},
        {"517+500", true, 124, "517+500 124 *"},
        {"400", false, 49.5, "400 49.5"},
    };
    for (qsizetype i = 0; i < ladder.bands.size(); ++i) {
        EXPECT_EQ(ladder.bands[i].text, expected[i].text) << i;
        EXPECT_EQ(ladder.bands[i].reference, expected[i].reference) << i;
        EXPECT_EQ(ladder.bands[i].amount, expected[i].amount) << i;
        EXPECT_EQ(ladder::bandLine(ladder.bands[i]), expected[i].line) << i;
    }
    EXPECT_EQ(ladder.bands[3].size, 508.5);
    EXPECT_EQ(ladder::ladderFileText(ladder),
              QStringLiteral("Marked\nbp\n3001 120 *\n2017 40\n1000 *\n517+500 124 *\n400 49.5\n"));
    const Ladder again = ladderOf(ladder::ladderFileText(ladder));
    for (qsizetype i = 0; i < ladder.bands.size(); ++i) {
        EXPECT_EQ(again.bands[i].text, ladder.bands[i].text);
        EXPECT_EQ(again.bands[i].reference, ladder.bands[i].reference);
        EXPECT_EQ(again.bands[i].amount, ladder.bands[i].amount);
        EXPECT_EQ(again.bands[i].size, ladder.bands[i].size);
    }
}

TEST(LadderFile, CommentsBlankLinesSpacesAndAByteOrderMarkAreLeftOut)
{
    const Ladder ladder = ladderOf(QStringLiteral("\uFEFF# made by hand\n\n  My ladder  # for agarose\r\n"
                                                  "#\nBP\n3000\n 2000 + 1500 \n\n1000.5 # faint\n"));
    EXPECT_EQ(ladder.name, QStringLiteral("My ladder"));
    EXPECT_EQ(ladder.unit, QStringLiteral("bp"));
    ASSERT_EQ(ladder.bands.size(), 3);
    EXPECT_EQ(ladder.bands[1].text, QStringLiteral("2000+1500"));
    EXPECT_EQ(ladder.bands[1].size, 1750);
    EXPECT_EQ(ladder.bands[2].size, 1000.5);
    EXPECT_EQ(ladder::parseLadder(ladder::ladderFileText(ladder)).ladder->bands[1].text,
              QStringLiteral("2000+1500"));
}

TEST(LadderFile, AnUnusableFileGivesTheLineAtFault)
{
    struct Case {
        const char* what;
        QString text;
        int line;
    };
    const Case cases[] = {
        {"empty", QString(), 1},
        {"comments only", QStringLiteral("# nothing\n\n"), 3},
        {"missing unit", QStringLiteral("Name\n"), 2},
        {"bad unit", QStringLiteral("Name\n# unit\nkb\n10\n5\n"), 3},
        {"non-number", QStringLiteral("Name\nkDa\n250\n15O\n"), 4},
        {"half a doublet", QStringLiteral("Name\nbp\n1000\n517+\n"), 4},
        {"negative", QStringLiteral("Name\nkDa\n250\n-15\n"), 4},
        {"zero", QStringLiteral("Name\nkDa\n250\n0\n"), 4},
        {"not a finite number", QStringLiteral("Name\nkDa\ninf\n10\n"), 3},
        {"sizes not descending", QStringLiteral("Name\nkDa\n250\n100\n150\n"), 5},
        {"a size repeated", QStringLiteral("Name\nkDa\n250\n250\n"), 4},
        {"doublet overlapping the band above", QStringLiteral("Name\nbp\n600\n617+500\n"), 4},
        {"no sizes", QStringLiteral("Name\nbp\n"), 3},
        {"one size", QStringLiteral("Name\nbp\n100"), 4},
        {"an amount that is no number", QStringLiteral("Name\nbp\n200 x\n100\n"), 3},
        {"a negative amount", QStringLiteral("Name\nbp\n200 -5\n100\n"), 3},
        {"three numbers", QStringLiteral("Name\nbp\n200 20 30\n100\n"), 3},
        {"a star alone", QStringLiteral("Name\nbp\n200\n*\n"), 4},
        {"a star before the amount", QStringLiteral("Name\nbp\n200 * 20\n100\n"), 3},
    };
    for (const Case& c : cases) {
        const ladder::LadderRead read = ladder::parseLadder(c.text);
        EXPECT_FALSE(read.ladder) << c.what;
        EXPECT_EQ(read.errorLine, c.line) << c.what;
    }
}

// What is wrong is said with the line: zeros, negatives, sizes twice, too many for any ladder.
TEST(LadderFile, AnUnusableFileSaysWhatIsWrongOnItsLine)
{
    QString tenThousand = QStringLiteral("Many\nbp\n");
    for (int size = 10000; size > 0; --size)
        tenThousand += QString::number(size) + QLatin1Char('\n');
    QString most = QStringLiteral("Most\nbp\n");
    for (int size = ladder::kMostBands; size > 0; --size)
        most += QString::number(size) + QLatin1Char('\n');
    struct Case {
        const char* what;
        QString text;
        int line;
        QString why;
    };
    const Case cases[] = {
        {"bad unit", QStringLiteral("Name\nkb\n10\n5\n"), 2, QStringLiteral("単位は kDa か bp です")},
        {"zero", QStringLiteral("Name\nkDa\n250\n0\n"), 4, QStringLiteral("サイズ（と量）は正の数で書きます")},
        {"negative", QStringLiteral("Name\nkDa\n250\n-15\n"), 4, QStringLiteral("サイズ（と量）は正の数で書きます")},
        {"a size twice", QStringLiteral("Name\nkDa\n250\n100\n100\n"), 5, QStringLiteral("サイズ 100 が前のバンドと同じです")},
        {"rising", QStringLiteral("Name\nkDa\n250\n100\n150\n"), 5,
         QStringLiteral("サイズはゲルの上から下へ小さくなる順に書きます")},
        {"two loads", QStringLiteral("Name\nbp\nload 1 ug\n200\nload 1 ug\n100\n"), 5, QStringLiteral("ロード量の行が2つあります")},
        {"a load without its unit", QStringLiteral("Name\nbp\nload 1\n200\n100\n"), 3,
         QStringLiteral("ロード量は「load 1 ug」のように書きます")},
        {"one band", QStringLiteral("Name\nbp\n100\n"), 4, QStringLiteral("バンドが2本以上要ります")},
        {"a load no lane takes", QStringLiteral("Name\nbp\nload 2 mg\n200\n100\n"), 3,
         QStringLiteral("ロード量は「load 1 ug」のように書きます")},
        {"a load above 1000 µg", QStringLiteral("Name\nbp\nload 5000 ug\n200\n100\n"), 3,
         QStringLiteral("ロード量が多すぎます（1000 µg までです）")},
        {"an amount no band holds", QStringLiteral("Name\nbp\n200 2e6\n100\n"), 3,
         QStringLiteral("バンドの量が多すぎます（1000000 ng までです）")},
        {"ten thousand sizes", tenThousand, 3 + ladder::kMostBands, QStringLiteral("バンドが多すぎます（300 本までです）")},
    };
    for (const Case& c : cases) {
        const ladder::LadderRead read = ladder::parseLadder(c.text);
        EXPECT_FALSE(read.ladder) << c.what;
        EXPECT_EQ(read.errorLine, c.line) << c.what;
        EXPECT_EQ(read.why, c.why) << c.what;
    }
    const ladder::LadderRead read = ladder::parseLadder(most);
    ASSERT_TRUE(read.ladder);
    EXPECT_EQ(read.ladder->bands.size(), ladder::kMostBands);
    EXPECT_EQ(ladder::unreadableLadderMessage(QStringLiteral("many.txt"), 303, QStringLiteral("バンドが多すぎます（300 本までです）")),
              QStringLiteral("ラダーファイル「many.txt」を読めないため、使いません（303行目: バンドが多すぎます（300 本までです））"));
}

TEST(LadderFile, TheUnreadableMessageNamesTheFileAndTheLine)
{
    EXPECT_EQ(ladder::unreadableLadderMessage(QStringLiteral("mine.txt"), 4),
              QStringLiteral("ラダーファイル「mine.txt」を読めないため、使いません（4行目）"));
    const ladder::LadderRead missing = ladder::readLadderFile(QStringLiteral("/nonexistent/mine.txt"));
    EXPECT_FALSE(missing.ladder);
    EXPECT_EQ(missing.errorLine, 1);
}

class LadderLibraryTest : public testing::Test {
protected:
    QString shipped() const { return root_.filePath(QStringLiteral("shipped")); }
    QString users() const { return root_.filePath(QStringLiteral("user")); }
    void write(const QString& folder, const QString& name, const QByteArray& text)
    {
        QDir().mkpath(folder);
        writeBytes(QDir(folder).filePath(name), text);
    }
    QTemporaryDir root_;
};

TEST_F(LadderLibraryTest, UsersLaddersFollowTheShippedOnesAndReplaceOnesOfTheSameName)
{
    write(shipped(), QStringLiteral("b.txt"), "Beta\nbp\n200\n100\n");
    write(shipped(), QStringLiteral("a.txt"), "Alpha\nbp\n200\n100\n");
    write(shipped(), QStringLiteral("broken.txt"), "Broken\nbp\n100\n200\n");
    write(shipped(), QStringLiteral("notes.md"), "not a ladder");
    write(users(), QStringLiteral("z.txt"), "Beta\nkDa\n50\n10\n");
    write(users(), QStringLiteral("mine.txt"), "Aardvark\nkDa\n50\n10\n");

    const ladder::LadderLibrary library = ladder::readLadderLibrary(shipped(), users());
    EXPECT_THAT(namesOf(library.ladders), ElementsAre(QStringLiteral("Alpha"), QStringLiteral("Aardvark"),
                                                      QStringLiteral("Beta")));
    EXPECT_EQ(library.firstUsers, 1);
    EXPECT_EQ(library.ladders[2].unit, QStringLiteral("kDa"));
    EXPECT_THAT(library.messages,
                ElementsAre(QStringLiteral(
                    "ラダーファイル「broken.txt」を読めないため、使いません（4行目: サイズはゲルの上から下へ小さくなる順に書きます）")));
}

TEST_F(LadderLibraryTest, AUsersLadderIsAddedChangedAndRemoved)
{
    Ladder ladder = ladderOf(QStringLiteral("Mine\nbp\n300\n200\n"));
    QString error;
    ASSERT_TRUE(ladder::writeUserLadder(users(), ladder, &error)) << error.toStdString();
    ladder.bands.removeLast();
    ladder.bands.append(ladderOf(QStringLiteral("x\nbp\n150\n100\n")).bands);
    ASSERT_TRUE(ladder::writeUserLadder(users(), ladder, &error)) << error.toStdString();

    ladder::LadderLibrary library = ladder::readLadderLibrary(shipped(), users());
    ASSERT_EQ(library.ladders.size(), 1);
    EXPECT_THAT(sizesOf(library.ladders[0]), ElementsAre(300, 150, 100));
    EXPECT_EQ(QFileInfo(library.ladders[0].path).fileName(), QStringLiteral("Mine.txt"));

    ASSERT_TRUE(ladder::removeUserLadder(users(), library.ladders[0], &error)) << error.toStdString();
    EXPECT_TRUE(ladder::readLadderLibrary(shipped(), users()).ladders.isEmpty());
}

TEST_F(LadderLibraryTest, ALaddersNameNeverLeadsOutOfTheFolder)
{
    const QString names[] = {QStringLiteral("../../evil"), QStringLiteral(".."), QStringLiteral("/etc/passwd"),
                             QStringLiteral("a\\..\\b"), QStringLiteral("..."), QStringLiteral("a/b"),
                             QStringLiteral("a_b")};
    for (const QString& name : names) {
        Ladder ladder = ladderOf(QStringLiteral("x\nbp\n300\n200\n"));
        ladder.name = name;
        QString error;
        ASSERT_TRUE(ladder::writeUserLadder(users(), ladder, &error)) << error.toStdString();
    }
    const QStringList files = QDir(users()).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 7);
    EXPECT_THAT(QDir(root_.path()).entryList(QDir::Files), testing::IsEmpty());
    const ladder::LadderLibrary library = ladder::readLadderLibrary(shipped(), users());
    EXPECT_EQ(library.ladders.size(), 7);
}

TEST_F(LadderLibraryTest, OnlyAUsersOwnFileIsRemoved)
{
    write(shipped(), QStringLiteral("a.txt"), "Alpha\nbp\n200\n100\n");
    const ladder::LadderLibrary library = ladder::readLadderLibrary(shipped(), users());
    QString error;
    EXPECT_FALSE(ladder::removeUserLadder(users(), library.ladders[0], &error));
    EXPECT_TRUE(QFile::exists(library.ladders[0].path));
}

TEST(LadderFile, ANameThatCannotBeOneLineIsRefused)
{
    QTemporaryDir folder;
    Ladder ladder = ladderOf(QStringLiteral("x\nbp\n300\n200\n"));
    for (const QString& name : {QStringLiteral("#1"), QStringLiteral("two\nlines"), QStringLiteral(" ")}) {
        ladder.name = name;
        QString error;
        EXPECT_FALSE(ladder::writeUserLadder(folder.path(), ladder, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(OfferedSize, FollowsTheNearestMarkerAboveTheClickInTheLane)
{
    const Ladder ladder = ladderOf(QStringLiteral("L\nbp\n1000\n900\n800\n517+500\n400\n"));
    using Markers = QList<ladder::PlacedMarker>;
    struct Case {
        const char* what;
        Markers markers;
        double clickY;
        QString offered;
    };
    const Case cases[] = {
        {"no marker yet", {}, 50, QStringLiteral("1000")},
        {"only markers below", {{QStringLiteral("900"), 80}}, 50, QStringLiteral("1000")},
        {"next after the one above", {{QStringLiteral("1000"), 10}}, 50, QStringLiteral("900")},
        {"a skipped band does not shift the rest",
         {{QStringLiteral("1000"), 10}, {QStringLiteral("800"), 40}},
         60,
         QStringLiteral("517+500")},
        {"the nearest above, not the last placed",
         {{QStringLiteral("800"), 40}, {QStringLiteral("1000"), 10}, {QStringLiteral("400"), 90}},
         60,
         QStringLiteral("517+500")},
        {"an undone marker leaves the one above it to count",
         {{QStringLiteral("1000"), 10}},
         60,
         QStringLiteral("900")},
        {"a click between markers", {{QStringLiteral("1000"), 10}, {QStringLiteral("800"), 40}}, 30,
         QStringLiteral("900")},
        {"a doublet by its text", {{QStringLiteral("517 + 500"), 70}}, 80, QStringLiteral("400")},
        {"a doublet by its mean", {{QStringLiteral("508.5"), 70}}, 80, QStringLiteral("400")},
        {"a doublet by a component", {{QStringLiteral("517"), 70}}, 80, QStringLiteral("400")},
        {"the last band", {{QStringLiteral("400"), 70}}, 80, QString()},
        {"not a band of the ladder", {{QStringLiteral("750"), 70}}, 80, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ladder::offeredSize(ladder, c.markers, c.clickY), c.offered) << c.what;
}

}  // namespace
