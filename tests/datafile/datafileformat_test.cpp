// The data file's bytes, its reading rules and the picture copy path.
#include "datafile/datafileformat.h"
#include "measurement/measurementstate.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using datafile::Contents;
using datafile::copyPath;
using datafile::dataFileBytes;
using datafile::readDataFile;

// Start line y = 20, end line y = 220, markers 97.4 at (100, 60) and 66.2 at (120, 140).
void fillTwoMarkers(MeasurementState& st)
{
    // The lists run in parallel, one entry per marker: List5 holds the mass, List6 the y and List7
    // the x. List11 is the distance below the start line and List10 its share of the whole run.
    // For the first marker y = 60 gives 60 - 20 = 40 and 40 / 200 = 0.2; for the second 140 gives
    // 120 and 0.6. A change to one list needs the matching change in the others and in
    // kTwoMarkersFile.
    st.List5.setItems({"97.4", "66.2"});
    st.List10.setItems({"0.2", "0.6"});
    st.List11.setItems({"40", "120"});
    st.List6.setItems({"60", "140"});
    st.List7.setItems({"100", "120"});
    // The two lines are stored flat as x, y pairs, three points each: (10, 20), (300, 20), (0, 20)
    // for the start line and the same x values at y = 220 for the end line.
    st.List8.setItems({"10", "20", "300", "20", "0", "20"});
    st.List9.setItems({"10", "220", "300", "220", "0", "220"});
    // Both coefficients have 15 significant digits, so the byte comparison also checks that the
    // writer neither rounds nor pads them.
    st.fitconst = 5.29831736654804;
    st.fitslope = -3.46573590279974;
    st.fheigh2 = 7995;
    st.fwide2 = 9510;
}

// The expected file for fillTwoMarkers with an empty comment. A section is its entries followed by
// its own end line, so an empty section is the end line alone. Sections stand in the order 1 to 5,
// 10, 11, then 6 to 9. Texts are quoted, one to a line; the two number lines are unquoted with a
// comma between the values; line ends are CR LF. Many tests below append to this constant or cut
// it, so a change here reaches them too.
const QByteArray kTwoMarkersFile =
    "\"/data/gels/run1.gim\"\r\n"
    "\"1----------\"\r\n"
    "\"2----------\"\r\n"
    "\"3----------\"\r\n"
    "\"4----------\"\r\n"
    "\"97.4\"\r\n\"66.2\"\r\n\"5----------\"\r\n"
    "\"0.2\"\r\n\"0.6\"\r\n\"10----------\"\r\n"
    "\"40\"\r\n\"120\"\r\n\"11----------\"\r\n"
    "\"60\"\r\n\"140\"\r\n\"6----------\"\r\n"
    "\"100\"\r\n\"120\"\r\n\"7----------\"\r\n"
    "\"10\"\r\n\"20\"\r\n\"300\"\r\n\"20\"\r\n\"0\"\r\n\"20\"\r\n\"8----------\"\r\n"
    "\"10\"\r\n\"220\"\r\n\"300\"\r\n\"220\"\r\n\"0\"\r\n\"220\"\r\n\"9----------\"\r\n"
    "5.29831736654804,-3.46573590279974\r\n"
    "7995,9510\r\n"
    "\"\"\r\n";

// The bytes from the copy path up to the last section, with the given tail appended.
QByteArray withTail(const QByteArray& tail)
{
    // The cut falls just before the first coefficient, after the end line of section 9. The tail
    // therefore has to supply the coefficients, the window size and the comment itself, unless the
    // test wants them to be absent.
    const qsizetype end = kTwoMarkersFile.indexOf("5.29831736654804");
    return kTwoMarkersFile.left(end) + tail;
}

// Sections 1 to 4 are left empty here, which pins down that an empty list still writes its end
// line.
TEST(DataFileWriter, TwoMarkersAndNoSamplesByteForByte)
{
    MeasurementState st;
    fillTwoMarkers(st);
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""), kTwoMarkersFile);
}

TEST(DataFileWriter, ExampleLinesAsBytes)
{
    MeasurementState st;
    fillTwoMarkers(st);
    const QByteArray bytes = dataFileBytes(st, "/data/gels/run1.gim", "");
    // Spelling the expected bytes in hex keeps this check independent of the string escapes used
    // in kTwoMarkersFile, so a wrong line end or quote could not slip into both.
    const QByteArray firstEnd = QByteArray::fromHex("22312D2D2D2D2D2D2D2D2D2D220D0A");
    const QByteArray windowSize = QByteArray::fromHex("373939352C393531300D0A");
    const QByteArray emptyComment = QByteArray::fromHex("22220D0A");
    const QByteArray copyLine = "\"/data/gels/run1.gim\"\r\n";
    // List1 is empty, so the end line of section 1 comes directly after the copy path line, and
    // the offset is just that line's length.
    EXPECT_EQ(bytes.mid(copyLine.size(), firstEnd.size()), firstEnd);
    EXPECT_TRUE(bytes.endsWith(windowSize + emptyComment));
}

// The counterpart of the two-marker file: lists 1 to 4 are filled and 5 to 11 are empty, so the
// two tests together cover an entry in each section.
TEST(DataFileWriter, SamplesAndEveryListInTheTableOrder)
{
    MeasurementState st;
    st.List1.setItems({"50"});
    st.List2.setItems({"150"});
    st.List3.setItems({"100"});
    st.List4.setItems({"0.4"});
    st.fitconst = 0.5;
    // A small value checks the exponent form: capital E, a sign and two digits, as in -1.25E-20,
    // while 0.5 keeps its leading zero.
    st.fitslope = -1.25E-20;
    // Height and width differ so that a swap would show: the expected line is 7500,12000, height
    // first.
    st.fheigh2 = 7500;
    st.fwide2 = 12000;
    EXPECT_EQ(dataFileBytes(st, "C:/x.gim", "note"),
              QByteArray("\"C:/x.gim\"\r\n"
                         "\"50\"\r\n\"1----------\"\r\n"
                         "\"150\"\r\n\"2----------\"\r\n"
                         "\"100\"\r\n\"3----------\"\r\n"
                         "\"0.4\"\r\n\"4----------\"\r\n"
                         "\"5----------\"\r\n\"10----------\"\r\n\"11----------\"\r\n"
                         "\"6----------\"\r\n\"7----------\"\r\n\"8----------\"\r\n"
                         "\"9----------\"\r\n"
                         "0.5,-1.25E-20\r\n"
                         "7500,12000\r\n"
                         "\"note\"\r\n"));
}

TEST(DataFileWriter, TwoLineCommentIsOneItemWithCrLf)
{
    MeasurementState st;
    fillTwoMarkers(st);
    // The comment comes in with a bare LF. The writer turns it into CR LF inside the quotes, so
    // the break belongs to the text and does not end the item.
    const QByteArray bytes = dataFileBytes(st, "/data/gels/run1.gim", "first line\nsecond line");
    EXPECT_EQ(bytes, withTail("5.29831736654804,-3.46573590279974\r\n7995,9510\r\n"
                              "\"first line\r\nsecond line\"\r\n"));

    // Reading undoes the conversion, so the text in memory has LF again and does not gather extra
    // CRs over repeated saves.
    const auto contents = readDataFile(bytes);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->comment, "first line\nsecond line");
}

TEST(DataFileWriter, MassWithACommaIsOneQuotedItem)
{
    MeasurementState st;
    fillTwoMarkers(st);
    // A comma separates values on the number lines, but inside quotes it is part of the text.
    st.List5.setItems({"97,4", "66.2"});
    const QByteArray bytes = dataFileBytes(st, "/data/gels/run1.gim", "");
    EXPECT_TRUE(bytes.contains("\"4----------\"\r\n\"97,4\"\r\n\"66.2\"\r\n\"5----------\"\r\n"));

    const auto contents = readDataFile(bytes);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->list(5), QStringList({"97,4", "66.2"}));
    // Section 10 follows section 5 in the file. Had the comma split the mass into two items, List5
    // would have three entries; checking the next section as well shows that reading went on from
    // the right place.
    EXPECT_EQ(contents->list(10), QStringList({"0.2", "0.6"}));
}

TEST(DataFileWriter, JapaneseCommentInCodePage932)
{
    MeasurementState st;
    fillTwoMarkers(st);
    const QByteArray bytes = dataFileBytes(st, "/data/gels/run1.gim", QString::fromUtf8("泳動テスト"));
    // The expected comment is ten bytes, two for each of the five characters. Written as UTF-8 it
    // would be longer and the comparison would fail.
    EXPECT_TRUE(bytes.endsWith("7995,9510\r\n\"" + QByteArray::fromHex("896A93AE836583588367")
                               + "\"\r\n"));
    const auto contents = readDataFile(bytes);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->comment, QString::fromUtf8("泳動テスト"));
}

TEST(DataFileReader, ReadsBackWhatWasWritten)
{
    MeasurementState st;
    fillTwoMarkers(st);
    // Fills the four lists that fillTwoMarkers leaves empty, so the loop below compares no empty
    // list with another and a mix-up between sections would show.
    st.List1.setItems({"50", "12.34"});
    st.List2.setItems({"150", "160.5"});
    st.List3.setItems({"100", "120"});
    st.List4.setItems({"0.4", "0.5"});
    const auto contents = readDataFile(dataFileBytes(st, "/data/gels/run1.gim", "a\nb"));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->fpath, "/data/gels/run1.gim");
    // The array is in numeric order, so section number n pairs with lists[n - 1]. This differs
    // from the order in the file, where 10 and 11 come before 6.
    const std::array<const TextList*, 11> lists{&st.List1, &st.List2, &st.List3, &st.List4,
                                                &st.List5, &st.List6, &st.List7, &st.List8,
                                                &st.List9, &st.List10, &st.List11};
    for (int number = 1; number <= 11; ++number)
        EXPECT_EQ(contents->list(number), lists[number - 1]->items()) << "List" << number;
    // Exact comparison is meant here: the 15 digits written must parse back to the very same
    // double, not just to one nearby.
    EXPECT_EQ(contents->fitconst, 5.29831736654804);
    EXPECT_EQ(contents->fitslope, -3.46573590279974);
    EXPECT_EQ(contents->height, 7995.0f);
    EXPECT_EQ(contents->width, 9510.0f);
    EXPECT_EQ(contents->comment, "a\nb");
}

TEST(DataFileReader, SectionsInNumericOrderDoNotRead)
{
    QByteArray bytes = "\"/g/run1.gim\"\r\n";
    for (int number = 1; number <= 11; ++number)
        bytes += "\"" + datafile::endLine(number).toLatin1() + "\"\r\n";
    bytes += "0,0\r\n7995,9510\r\n\"\"\r\n";
    EXPECT_FALSE(readDataFile(bytes));
}

TEST(DataFileReader, EndLineOfAnotherSectionIsAnOrdinaryEntry)
{
    // Section 1 is closed by its own end line and by nothing else. The leading 5---------- is thus
    // a plain entry of List1, and the same text met later, when section 5 is being read, closes
    // that section.
    const QByteArray bytes = "\"/g/run1.gim\"\r\n"
                             "\"5----------\"\r\n\"1----------\"\r\n"
                             "\"2----------\"\r\n\"3----------\"\r\n\"4----------\"\r\n"
                             "\"5----------\"\r\n\"10----------\"\r\n\"11----------\"\r\n"
                             "\"6----------\"\r\n\"7----------\"\r\n\"8----------\"\r\n"
                             "\"9----------\"\r\n0,0\r\n0,0\r\n\"\"\r\n";
    const auto contents = readDataFile(bytes);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->list(1), QStringList({"5----------"}));
    EXPECT_TRUE(contents->list(5).isEmpty());
}

TEST(DataFileReader, IncompleteFilesDoNotRead)
{
    // The cases stop the file at successive points: before any section, before the last end line,
    // and before the coefficients, the second coefficient or the comment. An empty comment still
    // needs its pair of quotes, so leaving that line out is a failure and not an empty text. The
    // misspelt end line leaves section 8 open to the end of the file.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", ""},
        {"copy path only", "\"/g/run1.gim\"\r\n"},
        {"last end line missing", withTail("").replace("\"9----------\"\r\n", "")},
        {"end line misspelt", withTail("0,0\r\n0,0\r\n\"\"\r\n").replace("8-----", "8_____")},
        {"no numbers", withTail("")},
        {"one number", withTail("0.5\r\n")},
        {"no comment", withTail("0.5,1\r\n7995,9510\r\n")},
        {"coefficient not a number", withTail("abc,1\r\n7995,9510\r\n\"\"\r\n")},
        {"window size not a number", withTail("0.5,1\r\n7995,wide\r\n\"\"\r\n")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(readDataFile(c.bytes)) << c.what;
}

TEST(DataFileReader, DoubleQuoteInsideATextCutsIt)
{
    // Rebuilds the file around one altered entry: everything before 97.4, the new line, then
    // everything from 66.2 on. The replacement of the empty quotes touches only the comment, since
    // no other line holds two quotes followed by a line end.
    const QByteArray bytes = kTwoMarkersFile.left(kTwoMarkersFile.indexOf("\"97.4\""))
                             + "\"97\"4\"\r\n"
                             + kTwoMarkersFile.mid(kTwoMarkersFile.indexOf("\"66.2\""))
                                   .replace("\"\"\r\n", "\"say \"hi\" there\"\r\n");
    const auto contents = readDataFile(bytes);
    ASSERT_TRUE(contents);
    // A text ends at the second double quote and the rest of that line is dropped, so "97"4" gives
    // 97. The next line is still read as the next entry, which is why 66.2 is intact.
    EXPECT_EQ(contents->list(5), QStringList({"97", "66.2"}));
    EXPECT_EQ(contents->comment, "say ");
}

TEST(DataFileReader, LinesAfterTheCommentAreIgnored)
{
    // The added lines include an unpaired quote and a last line without a line end. Neither makes
    // the read fail, because the required part of the file is complete once the comment has been
    // read.
    const auto contents = readDataFile(kTwoMarkersFile + "\"more\"\r\n1,2\r\ngarbage \" here");
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->comment, "");
    EXPECT_EQ(contents->list(5), QStringList({"97.4", "66.2"}));
}

TEST(DataFileReader, NumberItemsInEveryWrittenForm)
{
    // The forms accepted are a missing zero before the point, E or e, an exponent with or without
    // a sign, and blanks around a value.
    const struct {
        QByteArray line;
        double fitconst, fitslope;
    } cases[] = {
        {"1.5E-03,-.25", 0.0015, -0.25},
        {".5,-1E+20", 0.5, -1e20},
        {" 2 , 3e2", 2, 300},
        {"-0.0000001,5", -1e-7, 5},
    };
    for (const auto& c : cases) {
        // The height is given in exponent form in each case, so the same leniency is checked on
        // the window size line: 7.995E+03 must come out as 7995.
        const auto contents = readDataFile(withTail(c.line + "\r\n7.995E+03,9510\r\n\"\"\r\n"));
        ASSERT_TRUE(contents) << c.line.constData();
        EXPECT_DOUBLE_EQ(contents->fitconst, c.fitconst) << c.line.constData();
        EXPECT_DOUBLE_EQ(contents->fitslope, c.fitslope) << c.line.constData();
        EXPECT_EQ(contents->height, 7995.0f) << c.line.constData();
    }
}

TEST(DataFileReader, UnusualCoefficientsReadBack)
{
    MeasurementState st;
    fillTwoMarkers(st);
    // Whatever text the writer uses for infinity and NaN, the reader has to accept it; a file with
    // such coefficients must still open.
    st.fitconst = std::numeric_limits<double>::infinity();
    st.fitslope = std::nan("");
    auto contents = readDataFile(dataFileBytes(st, "/g/r.gim", ""));
    ASSERT_TRUE(contents);
    EXPECT_TRUE(std::isinf(contents->fitconst) && contents->fitconst > 0);
    // NaN is unequal to itself, so equality with the written value could not be tested; isnan is
    // the only usable check.
    EXPECT_TRUE(std::isnan(contents->fitslope));

    st.fitconst = -std::numeric_limits<double>::infinity();
    // A value far below the range of float shows that the coefficients stay doubles on the way
    // through the file.
    st.fitslope = 1.23456789012345E-300;
    contents = readDataFile(dataFileBytes(st, "/g/r.gim", ""));
    ASSERT_TRUE(contents);
    EXPECT_TRUE(std::isinf(contents->fitconst) && contents->fitconst < 0);
    EXPECT_EQ(contents->fitslope, 1.23456789012345E-300);
}

TEST(DataFileReader, NegativeWindowSizeDigits)
{
    MeasurementState st;
    // Reading accepts a negative or zero size as a plain number. Whether a window can take the
    // size is decided separately by storedWindowSize, so readDataFile must not reject these
    // values.
    st.fheigh2 = -15;
    st.fwide2 = 0;
    const QByteArray bytes = dataFileBytes(st, "", "");
    EXPECT_TRUE(bytes.contains("\r\n-15,0\r\n"));
    const auto contents = readDataFile(bytes);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->height, -15.0f);
    EXPECT_EQ(contents->width, 0.0f);
}

TEST(DataFileReader, FileMadeOnAJapaneseSystem)
{
    // The bytes come from a stored file and not from dataFileBytes, so this checks the reader
    // without relying on the writer agreeing with it.
    const QByteArray bytes = readBytes(fixturePath("japanese_comment.mrd"));
    const auto contents = readDataFile(bytes);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->fpath, QStringLiteral("C:\\Program Files\\MOBIRUN\\MOBIRUN_DATA\\泳動１.gim"));
    // The text mixes full-width and ASCII characters, a comma and a line break, so it passes
    // through the code page, the quoting and the line-end rules at once.
    EXPECT_EQ(contents->comment,
              QStringLiteral("ＳＤＳ－ＰＡＧＥ　１２％ゲル\n泳動時間：９０分, 染色：CBB（ソフト表示）"));
    EXPECT_EQ(contents->list(8), QStringList({"10", "20", "300", "20", "0", "20"}));
    EXPECT_EQ(contents->list(10), QStringList({"0.1", "0.3", "0.5"}));
    EXPECT_EQ(contents->height, 7995.0f);
    EXPECT_EQ(contents->width, 9510.0f);
}

TEST(CopyPath, LastPeriodOfTheWholePathThenGim)
{
    // The result is everything up to and including the last period, followed by gim. The period is
    // sought in the whole path, so /data/gel.old/run1 is cut inside the directory name and gives
    // /data/gel.gim. With no period nothing is kept and the result is gim alone, also for an empty
    // path.
    const struct {
        QString data, copy;
    } cases[] = {
        {"/data/gels/run1.mrd", "/data/gels/run1.gim"},
        {"/data/gel.old/run1", "/data/gel.gim"},
        {"run1.txt", "run1.gim"},
        {"/data/gels/run1.tar.mrd", "/data/gels/run1.tar.gim"},
        {"/data/gels/run1.", "/data/gels/run1.gim"},
        {"/data/gels/run1", "gim"},
        {"", "gim"},
        {QString::fromUtf8("/データ/泳動.mrd"), QString::fromUtf8("/データ/泳動.gim")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(copyPath(c.data), c.copy) << c.data.toStdString();
}

}  // namespace

// A model other than the line is one more item after the comment; the line writes none.
TEST(DataFileModel, WrittenAfterTheCommentOnlyWhenNotTheLine)
{
    MeasurementState st;
    fillTwoMarkers(st);
    st.model = 3;  // Southern
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""),
              kTwoMarkersFile + "\"mobirun-calibration=southern\"\r\n");
    // Model 2 is written as monotone-cubic and comes straight after the empty comment, which is
    // the last item of a file for model 0.
    st.model = 2;
    EXPECT_TRUE(dataFileBytes(st, "/data/gels/run1.gim", "").endsWith("\"\"\r\n\"mobirun-calibration=monotone-cubic\"\r\n"));
    st.model = 0;
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""), kTwoMarkersFile);
}

// The item counts wherever it stands after the comment, and only when it matches exactly.
TEST(DataFileModel, ReadAfterTheCommentAndExactly)
{
    // The field unknown holds the name found when it matches no model. It is separate from model
    // because 0 alone could mean that the item is absent, that it names the line, or that its name
    // is not known.
    struct Case {
        const char* what;
        QByteArray tail;
        int model;
        std::optional<QString> unknown;
    };
    // Names are compared with their case, so Southern is unknown while southern is 3. The key has
    // to match in full as well: calibration=southern is some other item and leaves no trace. The
    // item for the line is accepted on reading although the writer leaves it out.
    const Case cases[] = {
        {"none", "", 0, std::nullopt},
        {"point to point", "\"mobirun-calibration=point-to-point\"\r\n", 1, std::nullopt},
        {"without a line end", "\"mobirun-calibration=southern\"", 3, std::nullopt},
        {"the line named", "\"mobirun-calibration=line\"\r\n", 0, std::nullopt},
        {"unknown", "\"mobirun-calibration=spline\"\r\n", 0, QString("spline")},
        {"other case", "\"mobirun-calibration=Southern\"\r\n", 0, QString("Southern")},
        {"not last", "\"mobirun-calibration=southern\"\r\n\"more\"\r\n", 3, std::nullopt},
        {"another item", "\"calibration=southern\"\r\n", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contents = readDataFile(kTwoMarkersFile + c.tail);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->model, c.model);
        EXPECT_EQ(contents->unknownModel, c.unknown);
        EXPECT_EQ(contents->comment, "");
    }
}

// A comment cannot hide or fake the model's item: its double quotes are stored as full-width
// ones, so it stays one item, and the model's item follows it.
TEST(DataFileModel, ACommentWithQuotesAndCommasNeitherHidesNorFakesIt)
{
    MeasurementState st;
    fillTwoMarkers(st);
    // Written raw, the first inner quote would end the comment after "lane 2, " and leave
    // mobirun-calibration=southern standing outside it, where it could be taken for an item.
    const QString comment = "lane 2, \"mobirun-calibration=southern\",\r\n\"x\"";
    const auto plain = readDataFile(dataFileBytes(st, "/g.gim", comment));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->model, 0);
    EXPECT_EQ(plain->unknownModel, std::nullopt);
    st.model = 2;
    const auto modelled = readDataFile(dataFileBytes(st, "/g.gim", comment));
    ASSERT_TRUE(modelled);
    EXPECT_EQ(modelled->model, 2);
    // The exchange is one way: the comment comes back with the full-width quotes (U+FF02), not the
    // ones typed, and with CR LF turned into LF.
    EXPECT_EQ(modelled->comment, QString(comment).replace('"', QChar(0xFF02)).replace("\r\n", "\n"));
}

// Lanes the user set are the last item, after the model's when there is one; without them
// the file is as it was.
TEST(DataFileLanes, WrittenLastOnlyWhenSet)
{
    MeasurementState st;
    fillTwoMarkers(st);
    st.lanes = QString("12.5:40;60.125:91");
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""), kTwoMarkersFile + "\"mobirun-lanes=12.5:40;60.125:91\"\r\n");
    st.model = 3;
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""),
              kTwoMarkersFile + "\"mobirun-calibration=southern\"\r\n\"mobirun-lanes=12.5:40;60.125:91\"\r\n");
    // Every lane removed is kept too: the found ones do not come back on opening.
    st.lanes = QString();
    // An engaged optional with an empty string writes the item with nothing after the equals sign;
    // a reset optional writes no item. Code that tests for an empty string instead of has_value
    // would lose this difference.
    EXPECT_TRUE(dataFileBytes(st, "/data/gels/run1.gim", "").endsWith("\"mobirun-lanes=\"\r\n"));
    st.lanes.reset();
    st.model = 0;
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""), kTwoMarkersFile);
}

TEST(DataFileLanes, ReadInAnyOrderAfterTheComment)
{
    struct Case {
        const char* what;
        QByteArray tail;
        int model;
        std::optional<QString> lanes;
    };
    // One bad part refuses the whole list: 1:2;3 gives no lanes at all, not the lane 1:2. The left
    // edge must be less than the right, so 40:12.5 is refused too. An empty list is valid and
    // differs from a missing item. An unknown model does not stop the lanes from being read.
    const Case cases[] = {
        {"lanes alone", "\"mobirun-lanes=12.5:40;60:91\"\r\n", 0, QString("12.5:40;60:91")},
        {"after the model", "\"mobirun-calibration=southern\"\r\n\"mobirun-lanes=1:2\"\r\n", 3, QString("1:2")},
        {"none left", "\"mobirun-lanes=\"\r\n", 0, QString("")},
        {"before the model", "\"mobirun-lanes=1:2\"\r\n\"mobirun-calibration=southern\"\r\n", 3, QString("1:2")},
        {"not last", "\"mobirun-lanes=1:2\"\r\n\"more\"\r\n", 0, QString("1:2")},
        {"no lanes", "\"mobirun-lanes=1:2;3\"\r\n", 0, std::nullopt},
        {"edges reversed", "\"mobirun-lanes=40:12.5\"\r\n", 0, std::nullopt},
        {"no number", "\"mobirun-lanes=a:b\"\r\n", 0, std::nullopt},
        {"model unknown, lanes kept", "\"mobirun-calibration=spline\"\r\n\"mobirun-lanes=1:2\"\r\n", 0, QString("1:2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contents = readDataFile(kTwoMarkersFile + c.tail);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->model, c.model);
        EXPECT_EQ(contents->lanes, c.lanes);
        EXPECT_EQ(contents->comment, "");
    }
}

// What the user set for band quantities is the last item, after the lanes' when there are
// any; a file without it is written and read as before, byte for byte.
TEST(DataFileQuantity, WrittenLastOnlyWhenAskedFor)
{
    MeasurementState st;
    fillTwoMarkers(st);
    // The value itself contains equals signs, semicolons, colons and a comma. Inside the quotes
    // none of them ends the item, so the text goes into the file unchanged.
    const QString settings("method=gaussians;load=0.5;reference=m:60:100;standard=s:12,5:200.25:40");
    st.quantity = settings;
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""), kTwoMarkersFile + "\"mobirun-quantity=" + settings.toUtf8() + "\"\r\n");
    st.lanes = QString("12.5:40");
    st.model = 3;
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""),
              kTwoMarkersFile + "\"mobirun-calibration=southern\"\r\n\"mobirun-lanes=12.5:40\"\r\n\"mobirun-quantity=" +
                  settings.toUtf8() + "\"\r\n");
    st.quantity.reset();
    st.lanes.reset();
    st.model = 0;
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""), kTwoMarkersFile);
}

TEST(DataFileQuantity, ReadInAnyOrderAndWrittenBackInTheirs)
{
    struct Case {
        const char* what;
        QByteArray tail;
        std::optional<QString> lanes;
        std::optional<QString> quantity;
        QByteArray written;  // the items after the comment as Save writes them back
    };
    // Items come back in the writer's order whatever order they were read in. The foreign item
    // "more" is dropped on writing, whereas an item with a known key and an unusable value is
    // kept, so quantity is nullopt there while written is not empty.
    const Case cases[] = {
        {"none", "", std::nullopt, std::nullopt, ""},
        {"alone", "\"mobirun-quantity=method=borders\"\r\n", std::nullopt, QString("method=borders"),
         "\"mobirun-quantity=method=borders\"\r\n"},
        {"after the lanes", "\"mobirun-lanes=1:2\"\r\n\"mobirun-quantity=method=gaussians;load=1\"\r\n", QString("1:2"),
         QString("method=gaussians;load=1"), "\"mobirun-lanes=1:2\"\r\n\"mobirun-quantity=method=gaussians;load=1\"\r\n"},
        {"after the model", "\"mobirun-calibration=southern\"\r\n\"mobirun-quantity=method=borders\"\r\n", std::nullopt,
         QString("method=borders"), "\"mobirun-calibration=southern\"\r\n\"mobirun-quantity=method=borders\"\r\n"},
        {"before the lanes", "\"mobirun-quantity=method=borders\"\r\n\"mobirun-lanes=1:2\"\r\n", QString("1:2"),
         QString("method=borders"), "\"mobirun-lanes=1:2\"\r\n\"mobirun-quantity=method=borders\"\r\n"},
        {"not last", "\"mobirun-quantity=method=borders\"\r\n\"more\"\r\n", std::nullopt, QString("method=borders"),
         "\"mobirun-quantity=method=borders\"\r\n"},
        // Settings that cannot be used are kept as the file held them.
        {"no settings", "\"mobirun-quantity=method=rolling\"\r\n", std::nullopt, std::nullopt,
         "\"mobirun-quantity=method=rolling\"\r\n"},
        {"no load", "\"mobirun-lanes=1:2\"\r\n\"mobirun-quantity=load=-1\"\r\n", QString("1:2"), std::nullopt,
         "\"mobirun-lanes=1:2\"\r\n\"mobirun-quantity=load=-1\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contents = readDataFile(kTwoMarkersFile + c.tail);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->lanes, c.lanes);
        EXPECT_EQ(contents->quantity, c.quantity);
        MeasurementState st;
        datafile::applyContents(*contents, st);
        st.fheigh2 = std::int16_t(contents->height);
        st.fwide2 = std::int16_t(contents->width);
        EXPECT_EQ(st.quantity, c.quantity);
        // The copy path and the comment are not taken from the state; they are handed to
        // dataFileBytes separately, straight from what was read.
        EXPECT_EQ(dataFileBytes(st, contents->fpath, contents->comment), kTwoMarkersFile + c.written);
    }
}

// The markers Detect sized with doubt are written last, after the quantities', and read wherever
// they stand; a file without them is written and read as before.
TEST(DataFileDoubtfulMarkers, WrittenLastAndReadInAnyOrder)
{
    MeasurementState st;
    fillTwoMarkers(st);
    // A marker is named by its position as x:y, so 100:60 is the 97.4 marker of fillTwoMarkers and
    // 120:140 the 66.2 one.
    st.doubtfulMarkers = QString("100:60");
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""), kTwoMarkersFile + "\"mobirun-doubtful=100:60\"\r\n");
    st.quantity = QString("method=gaussians");
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""),
              kTwoMarkersFile + "\"mobirun-quantity=method=gaussians\"\r\n\"mobirun-doubtful=100:60\"\r\n");
    struct Case {
        const char* what;
        QByteArray tail;
        std::optional<QString> doubtful;
    };
    // A marker with just one coordinate makes the item unusable, and the file still opens.
    const Case cases[] = {
        {"alone", "\"mobirun-doubtful=100:60;120:140\"\r\n", QString("100:60;120:140")},
        {"after the lanes", "\"mobirun-lanes=1:2\"\r\n\"mobirun-doubtful=100:60\"\r\n", QString("100:60")},
        {"before the lanes", "\"mobirun-doubtful=100:60\"\r\n\"mobirun-lanes=1:2\"\r\n", QString("100:60")},
        {"no marker", "\"mobirun-doubtful=100\"\r\n", std::nullopt},
        {"none", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contents = readDataFile(kTwoMarkersFile + c.tail);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->doubtfulMarkers, c.doubtful);
    }
}
namespace {

// These hold the items exactly as Save writes them, line end included, so the tests can use them
// both as input and as the expected output.
const QByteArray kModelItem = "\"mobirun-calibration=southern\"\r\n";
const QByteArray kLanesItem = "\"mobirun-lanes=12.5:40;60:91\"\r\n";
const QByteArray kQuantityItem = "\"mobirun-quantity=method=borders;load=0.5\"\r\n";

// What Save writes of a file read: the state Data open makes of it, written again.
QByteArray savedAgain(const Contents& contents)
{
    MeasurementState st;
    datafile::applyContents(contents, st);
    // The casts need a size that fits 16 bits; callers pass contents made from kTwoMarkersFile,
    // whose size line is 7995,9510.
    st.fheigh2 = std::int16_t(contents.height);
    st.fwide2 = std::int16_t(contents.width);
    return dataFileBytes(st, contents.fpath, contents.comment);
}

}  // namespace

// The three items in each of their six orders, with blank lines, blanks and another writer's
// item between them, read the same; Save writes them back in the one order it writes.
TEST(DataFileItems, EveryOrderAmongBlankLinesReadsTheSameAndIsWrittenInOrder)
{
    std::vector<QByteArray> items{kModelItem, kLanesItem, kQuantityItem};
    // next_permutation stops after the last order in sorted sequence, so it visits all of them
    // only when it starts from the sorted one.
    std::sort(items.begin(), items.end());
    int orders = 0;
    do {
        SCOPED_TRACE(QByteArray(items[0] + items[1] + items[2]).toStdString());
        // The second item loses its CR LF through chopped(2), so that blanks and a tab stand
        // behind it on the same line. The other gaps are whole blank lines, and other=1 is an item
        // with a key the reader does not know.
        const QByteArray tail = "\r\n" + items[0] + "   \r\n\r\n" + items[1].chopped(2) + "  \t\r\n\"other=1\"\r\n" +
                                items[2] + "\r\n\r\n";
        const auto contents = readDataFile(kTwoMarkersFile + tail);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->model, 3);
        EXPECT_EQ(contents->lanes, QString("12.5:40;60:91"));
        EXPECT_EQ(contents->quantity, QString("method=borders;load=0.5"));
        // The unknown key is neither reported as unread nor written back; it is simply passed
        // over.
        EXPECT_TRUE(contents->unreadReasons.isEmpty());
        EXPECT_TRUE(contents->repeated.isEmpty());
        EXPECT_EQ(contents->comment, "");
        EXPECT_EQ(savedAgain(*contents), kTwoMarkersFile + kModelItem + kLanesItem + kQuantityItem);
        ++orders;
    } while (std::next_permutation(items.begin(), items.end()));
    // Three items have 3! = 6 orders. The count would be lower if the loop had started from an
    // unsorted sequence.
    EXPECT_EQ(orders, 6);
    // A file with none of them, blank lines after its comment or not, is written as it was.
    for (const QByteArray& tail : {QByteArray(), QByteArray("\r\n"), QByteArray("\r\n  \r\n")}) {
        const auto contents = readDataFile(kTwoMarkersFile + tail);
        ASSERT_TRUE(contents);
        EXPECT_EQ(savedAgain(*contents), kTwoMarkersFile);
        // Both texts are empty when there is nothing to tell, so a caller can use emptiness to
        // decide whether to show them.
        EXPECT_EQ(datafile::repeatedItemsNotice(*contents), "");
        EXPECT_EQ(datafile::unreadItemsMessage("/data/run1.mrd", *contents), "");
    }
}

// An item twice: the last one is used, and the status line says so once for each kind.
TEST(DataFileItems, TheLastOfAKindIsUsedAndTheRepeatedOnesNamed)
{
    // The lanes appear three times and the quantities twice, with other items in between, so the
    // repeats are not neighbours. The notice must still name mobirun-lanes once, and the model,
    // which stands once, must not appear in it.
    const auto contents = readDataFile(kTwoMarkersFile + "\"mobirun-lanes=1:2\"\r\n" + kQuantityItem +
                                       "\"mobirun-lanes=3:9\"\r\n\"mobirun-lanes=5:7\"\r\n" +
                                       "\"mobirun-quantity=method=gaussians\"\r\n" + kModelItem);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->lanes, QString("5:7"));
    EXPECT_EQ(contents->quantity, QString("method=gaussians"));
    EXPECT_EQ(contents->model, 3);
    EXPECT_EQ(datafile::repeatedItemsNotice(*contents),
              "同じ項目が2つ以上あるため、それぞれ最後のものを使いました（mobirun-lanes、mobirun-quantity）。");
    // Only the item used is written again. The earlier 1:2 and 3:9 are gone after a save.
    EXPECT_EQ(savedAgain(*contents), kTwoMarkersFile + kModelItem + "\"mobirun-lanes=5:7\"\r\n" +
                                         "\"mobirun-quantity=method=gaussians\"\r\n");
}

// An item that cannot be used is left out of the measurement, named with why, and written back
// as the file held it (bytes the code page cannot hold, a missing line end and blanks included),
// while the others are used.
TEST(DataFileItems, AnItemThatCannotBeUsedIsNamedAndWrittenBackAsItWas)
{
    struct Case {
        const char* what;
        QByteArray item;     // as the file holds it
        QByteArray written;  // as Save writes it back
        QString reason;
    };
    // Blanks and a comma around an item are not kept, a missing closing quote is added, and an
    // unquoted item stays unquoted. One lane outside the canvas refuses its whole list, so 20:40
    // is lost along with -50:-10. A left edge of 399 is already outside a canvas 399 wide. The
    // limits on load and amount are upper bounds, 1000 µg and 1000000 ng.
    const Case cases[] = {
        {"no model", "\"mobirun-calibration=spline\"\r\n", "\"mobirun-calibration=spline\"\r\n",
         "mobirun-calibration: 検量モデル「spline」はないため、直線で開きました"},
        {"no lanes", "  \"mobirun-lanes=1:2;3\"  ,", "\"mobirun-lanes=1:2;3\"\r\n",
         "mobirun-lanes: 「左端:右端」（左端 < 右端）を「;」で区切ったレーンの並びではありません"},
        {"the file ending inside its quotes", "\"mobirun-lanes=1:2;3", "\"mobirun-lanes=1:2;3\"\r\n",
         "mobirun-lanes: 「左端:右端」（左端 < 右端）を「;」で区切ったレーンの並びではありません"},
        {"unquoted, bytes kept", "mobirun-lanes=\x81\x40:9\r\n", "mobirun-lanes=\x81\x40:9\r\n",
         "mobirun-lanes: 「左端:右端」（左端 < 右端）を「;」で区切ったレーンの並びではありません"},
        {"lanes off the canvas's left", "\"mobirun-lanes=-50:-10;20:40\"", "\"mobirun-lanes=-50:-10;20:40\"\r\n",
         "mobirun-lanes: レーン「-50:-10」が、キャンバス（幅 399 ピクセル）の外にあります"},
        {"lanes off its right", "\"mobirun-lanes=20:40;399:420\"\r\n", "\"mobirun-lanes=20:40;399:420\"\r\n",
         "mobirun-lanes: レーン「399:420」が、キャンバス（幅 399 ピクセル）の外にあります"},
        {"no settings", "\"mobirun-quantity=method=rolling\"\r\n", "\"mobirun-quantity=method=rolling\"\r\n",
         "mobirun-quantity: バンド量の設定として読めません"},
        {"a load no lane takes", "\"mobirun-quantity=load=5000\"\r\n", "\"mobirun-quantity=load=5000\"\r\n",
         "mobirun-quantity: ロード量 5000 µg は、1 レーンには多すぎます（1000 µg までです）"},
        {"an amount no band holds", "\"mobirun-quantity=standard=s:1:2:1e9\"\r\n",
         "\"mobirun-quantity=standard=s:1:2:1e9\"\r\n",
         "mobirun-quantity: バンドの量 1000000000 ng は、1 バンドには多すぎます（1000000 ng までです）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A valid model item goes before the item under test, to show that one unusable item does
        // not affect the others.
        const auto contents = readDataFile(kTwoMarkersFile + kModelItem + c.item);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->unreadReasons, QStringList{c.reason});
        EXPECT_EQ(contents->lanes, std::nullopt);
        EXPECT_EQ(contents->quantity, std::nullopt);
        // In the first case the model stands twice and the last one counts even though its name is
        // unknown. The model therefore falls back to 0 instead of keeping the earlier southern,
        // and that earlier item is not written back either. The std::string is needed because
        // comparing two char pointers would compare addresses.
        EXPECT_EQ(contents->model, std::string(c.what) == "no model" ? 0 : 3);
        const QByteArray model = std::string(c.what) == "no model" ? QByteArray() : kModelItem;
        EXPECT_EQ(savedAgain(*contents), kTwoMarkersFile + model + c.written);
        EXPECT_EQ(datafile::unreadItemsMessage("/data/run1.mrd", *contents),
                  "「/data/run1.mrd」の次の項目は読めないため、使わずに開きました。保存するときは、ファイルにあったとおりに書き戻し"
                  "ます。\n・" + c.reason + "。");
    }
}

// Lanes are taken as far as a real comb and the canvas go: partly off the canvas is still a
// lane (measured where it lies on it), more than 200 is no gel's.
TEST(DataFileItems, LanesWithinTheCanvasAndNoMoreThanACombMakes)
{
    const auto read = [](const QString& lanes) {
        return readDataFile(kTwoMarkersFile + "\"mobirun-lanes=" + lanes.toLatin1() + "\"\r\n");
    };
    // Each lane overlaps the canvas, from 0 to 399, at least in part: the first runs in from far
    // left, the second begins one pixel before the right edge and the third fills it. The text is
    // kept as read, so 1e6 is not rewritten as 1000000.
    for (const QString& taken : {QString("-1e6:240"), QString("398:1e6"), QString("0:399")}) {
        const auto contents = read(taken);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->lanes, taken);
    }
    QStringList many;
    // Gives 0:0.5, 1:1.5 and so on up to 200:200.5. These are well formed and inside the canvas,
    // so their number, 201, is the only reason left to refuse them.
    for (int i = 0; i < 201; ++i)
        many << QString("%1:%2").arg(i).arg(i + 0.5);
    const auto tooMany = read(many.join(';'));
    ASSERT_TRUE(tooMany);
    EXPECT_EQ(tooMany->lanes, std::nullopt);
    EXPECT_EQ(tooMany->unreadReasons, QStringList{"mobirun-lanes: レーンが 201 本あります（200 本までです）"});
    // Dropping one lane leaves exactly 200, which is still allowed.
    many.removeLast();
    EXPECT_EQ(read(many.join(';'))->lanes, many.join(';'));
}

// The stored window size is taken as the window's own rule allows it, and only so.
TEST(DataFileItems, StoredWindowSizesTheWindowCannotTakeAreRefusedWithWhy)
{
    struct Case {
        QByteArray line;  // height,width as the file holds them
        bool taken;
    };
    // Heights run from 7500 to 32767 and widths from 8500 to 32767, bounds included, and the cases
    // 7499 and 8499 sit one below the lower ones. Fractions are accepted. Values such as 32768 and
    // 1e30 do not fit the 16-bit result, so the range has to be checked before any conversion.
    const Case cases[] = {
        {"7995,9510", true},     {"7500,8500", true},     {"32767,32767", true}, {"7995.4,9510.6", true},
        {"0,0", false},          {"-7995,-9510", false},  {"1,1", false},        {"7499,9510", false},
        {"7995,8499", false},    {"7995,40000", false},   {"40000,9510", false}, {"32768,9510", false},
        {"1e30,1e30", false},    {"-1e30,9510", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QByteArray bytes = kTwoMarkersFile;
        bytes.replace("7995,9510\r\n", c.line + "\r\n");
        const auto contents = readDataFile(bytes);
        // The read succeeds for refused sizes as well; it is the caller who has to ask
        // storedWindowSize before using them.
        ASSERT_TRUE(contents);
        EXPECT_EQ(datafile::storedWindowSize(*contents).has_value(), c.taken);
        // The two functions must agree: a size is returned exactly when there is no problem text,
        // so either one can be used as the test.
        EXPECT_EQ(datafile::storedSizeProblem(*contents).isEmpty(), c.taken);
    }
    QByteArray bytes = kTwoMarkersFile;
    bytes.replace("7995,9510\r\n", "7995,40000\r\n");
    EXPECT_EQ(datafile::refusalMessage("/data/run1.mrd", datafile::storedSizeProblem(*readDataFile(bytes))),
              "「/data/run1.mrd」を開けません。保存されているウィンドウの大きさ（幅 40000、高さ 7995 twip）が、"
              "ウィンドウのとれる大きさ（幅 8500～32767、高さ 7500～32767 twip）の外にあるため、印をバンドの位置に描けません。");
    // The pair is (width, height), the reverse of the order in the file. Both are 16-bit integers,
    // so the compiler would not notice a swap.
    EXPECT_EQ(datafile::storedWindowSize(*readDataFile(kTwoMarkersFile)), (std::pair<std::int16_t, std::int16_t>{9510, 7995}));
}


// How the picture is shown is written last, after the quantities' when there are any, and read
// wherever it stands; written again it is the same bytes, and a file without it is as before.
TEST(DataFilePicture, TheTransformIsWrittenLastAndReadWhereverItStands)
{
    struct Case {
        const char* what;
        QByteArray tail;
        std::optional<QString> picture;
        bool sameBytes;
    };
    // The flag sameBytes is off where writing is not expected to give the input again, as when the
    // items stood in another order or a foreign one followed, and for the unusable turn=5.
    const Case cases[] = {
        {"none", "", std::nullopt, true},
        {"alone", "\"mobirun-picture=turn=1;flip=lr\"\r\n", QString("turn=1;flip=lr"), true},
        {"after the quantities", "\"mobirun-quantity=method=borders\"\r\n\"mobirun-picture=angle=-2.5;crop=10,20,300,200\"\r\n",
         QString("angle=-2.5;crop=10,20,300,200"), true},
        {"before the quantities", "\"mobirun-picture=turn=2\"\r\n\"mobirun-quantity=method=borders\"\r\n", QString("turn=2"),
         false},
        {"no transform", "\"mobirun-picture=turn=5\"\r\n", std::nullopt, false},
        {"not last", "\"mobirun-picture=turn=3\"\r\n\"more\"\r\n", QString("turn=3"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contents = readDataFile(kTwoMarkersFile + c.tail);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->picture, c.picture);
        MeasurementState st;
        datafile::applyContents(*contents, st);
        st.fheigh2 = std::int16_t(contents->height);
        st.fwide2 = std::int16_t(contents->width);
        // The field is called picture in the contents and pictureTransform in the state;
        // applyContents carries the text from one to the other.
        EXPECT_EQ(st.pictureTransform, c.picture);
        if (c.sameBytes) {
            EXPECT_EQ(dataFileBytes(st, contents->fpath, contents->comment), kTwoMarkersFile + c.tail);
        }
    }
}

// The lanes' names are one more item after the others, read only in its place as the last one;
// a file without it is the bytes it always was.
TEST(DataFileLaneNames, WrittenLastAndReadWhereverTheyStand)
{
    MeasurementState st;
    fillTwoMarkers(st);
    const QString names("2=CD%201:CD;4=KO%201:KO");
    st.laneNames = names;
    st.quantity = QString("method=borders");
    // The names go into the file as they stand, %20 included; the writer adds just the key and the
    // quotes.
    const QByteArray tail = "\"mobirun-quantity=method=borders\"\r\n\"mobirun-lanenames=" + names.toUtf8() + "\"\r\n";
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""), kTwoMarkersFile + tail);
    struct Case {
        const char* what;
        QByteArray tail;
        std::optional<QString> laneNames;
        // True by default, so a case states it only when its items would come back in another
        // order or without a foreign one.
        bool asWritten = true;  // the items in the order Save writes them
    };
    const Case cases[] = {
        {"after the quantities", tail, names},
        {"alone", "\"mobirun-lanenames=1=M:\"\r\n", QString("1=M:")},
        {"before the quantities", "\"mobirun-lanenames=1=M:\"\r\n\"mobirun-quantity=method=borders\"\r\n", QString("1=M:"), false},
        {"not last", "\"mobirun-lanenames=1=M:\"\r\n\"more\"\r\n", QString("1=M:"), false},
        {"no names", "\"mobirun-lanenames=one\"\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contents = readDataFile(kTwoMarkersFile + c.tail);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->laneNames, c.laneNames);
        MeasurementState back;
        datafile::applyContents(*contents, back);
        back.fheigh2 = std::int16_t(contents->height);
        back.fwide2 = std::int16_t(contents->width);
        EXPECT_EQ(back.laneNames, c.laneNames);
        // The bytes are compared only for cases with usable names that were already in the order
        // of writing; the other cases end with the check on the state.
        if (c.laneNames && c.asWritten) {
            EXPECT_EQ(dataFileBytes(back, contents->fpath, contents->comment), kTwoMarkersFile + c.tail);
        }
    }
    // The target and loading control follow the names as the file's last item.
    st.loading = QString("target=s:1:2;total=1");
    // From here the state has quantities, names and loading together, so reading has to tell three
    // neighbouring items apart by their keys.
    const auto withLoading = readDataFile(dataFileBytes(st, "/data/gels/run1.gim", ""));
    ASSERT_TRUE(withLoading);
    EXPECT_EQ(withLoading->loading, st.loading);
    EXPECT_EQ(withLoading->laneNames, st.laneNames);
    EXPECT_TRUE(dataFileBytes(st, "/data/gels/run1.gim", "").endsWith(tail + "\"mobirun-loading=target=s:1:2;total=1\"\r\n"));
    // Clearing the optionals one after another must bring back the plain file, which shows that no
    // item leaves anything behind once it is unset.
    st.loading.reset();
    st.laneNames.reset();
    st.quantity.reset();
    EXPECT_EQ(dataFileBytes(st, "/data/gels/run1.gim", ""), kTwoMarkersFile);
}
