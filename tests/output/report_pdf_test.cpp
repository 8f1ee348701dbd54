// The report printed into real PDF files, checked from outside with poppler-utils: its
// lines and their places, its font, the picture's place and size, its pages.
#include "output/curvepage.h"
#include "output/quantitypage.h"
#include "output/report.h"

#include "pdftools.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <gtest/gtest.h>

namespace {

// A4 with half an inch of margin all round: the printable area starts 36 points in.
constexpr double kMargin = 36.0;
// Points of the page from twips of the printable area.
double points(double twips) { return kMargin + twips / 20.0; }
constexpr double kLinePoints = report::kLineTwips / 20.0;

// Prints a report into a PDF file of the folder, at the printer resolution given.
QString printPdf(const QTemporaryDir& dir, const report::Content& content, double lineHeightTwips,
                 int resolution = 1200, const QString& name = QStringLiteral("report.pdf"))
{
    const QString path = QDir(dir.path()).filePath(name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(resolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point);
    QString error;
    EXPECT_TRUE(report::paint(printer, content, lineHeightTwips, &error)) << error.toStdString();
    return path;
}

// Two markers, one sample, a comment of two Japanese lines, on a picture of four colours.
report::Content smallMeasurement()
{
    return {{"97.4", "66.2"}, {"45.03"}, quadrantPicture(400, 300),
            QStringLiteral("SDS-PAGE 12% ゲル、100 V\n染める時間は ＣＢＢ で 30 分")};
}

// The words of a PDF whose text is the given one, in their order.
QList<pdftools::Word> wordsNamed(const QList<pdftools::Word>& words, const QString& text)
{
    QList<pdftools::Word> found;
    for (const pdftools::Word& word : words)
        if (word.text == text)
            found << word;
    return found;
}

}  // namespace

TEST(ReportPdf, SmallMeasurementPrintsItsLinesInOrder)
{
    QTemporaryDir dir;
    const QString pdf = printPdf(dir, smallMeasurement(), 210);
    EXPECT_EQ(pdftools::pageCount(pdf), 1);

    // The ideographic spaces come out as blanks; their width shows below.
    QStringList texts;
    for (const QString& line : pdftools::textLines(pdf))
        texts << line.trimmed();
    EXPECT_EQ(texts, QStringList({"--------------- MOBI-RUN DATA ---------------", "Marker M.Mass", "97.4",
                                  "66.2", "Sample M.Mass", "45.03", "--------------- Comment ---------------",
                                  "SDS-PAGE 12% ゲル、100 V", "染める時間は ＣＢＢ で 30 分"}));

    // Every text, Japanese included, is in the Japanese face: no character falls back to
    // a face that would print it as a box.
    const QStringList fonts = pdftools::fontNames(pdf);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains("NotoSansCJKjp")) << font.toStdString();
}

TEST(ReportPdf, LinesStartAtTheirPrintPositionsOneLineApart)
{
    QTemporaryDir dir;
    const QList<pdftools::Word> words = pdftools::words(printPdf(dir, smallMeasurement(), 210));
    // The first word of each line, and the line (counted from 0) it is on.
    const struct {
        QString word;
        int line;
        bool heading;
        bool mass;
    } lines[] = {
        {"MOBI-RUN", 2, true, false}, {"Marker", 4, false, false}, {"97.4", 5, false, true},
        {"66.2", 6, false, true},     {"Sample", 8, false, false}, {"45.03", 9, false, true},
    };
    const QList<pdftools::Word> dashes = wordsNamed(words, "---------------");
    ASSERT_EQ(dashes.size(), 4);
    // Position 2 is one cell in; position 5 four cells in.
    const double cell = dashes.at(0).box.left() - kMargin;
    EXPECT_GT(cell, 3.0);
    for (const auto& line : lines) {
        const QList<pdftools::Word> found = wordsNamed(words, line.word);
        ASSERT_EQ(found.size(), 1) << line.word.toStdString();
        const QRectF box = found.at(0).box;
        EXPECT_NEAR(box.top(), points(line.line * report::kLineTwips), 0.05) << line.word.toStdString();
        if (line.heading)
            continue;
        // A mass stands one ideographic space (one em of 14 points) in from its heading.
        EXPECT_NEAR(box.left(), kMargin + 4 * cell + (line.mass ? 14.0 : 0.0), 0.05) << line.word.toStdString();
    }
    EXPECT_NEAR(dashes.at(0).box.top(), points(2 * report::kLineTwips), 0.05);

    // The comment: its heading at 45 of the line heights given, at position 2, then an
    // empty line and the comment's lines at position 5.
    const QList<pdftools::Word> comment = wordsNamed(words, "Comment");
    ASSERT_EQ(comment.size(), 1);
    EXPECT_NEAR(comment.at(0).box.top(), points(45 * 210), 0.05);
    EXPECT_NEAR(dashes.at(2).box.left(), kMargin + cell, 0.05);
    const QList<pdftools::Word> first = wordsNamed(words, "SDS-PAGE");
    const QList<pdftools::Word> second = wordsNamed(words, "染める時間は");
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_NEAR(first.at(0).box.top(), points(45 * 210) + 2 * kLinePoints, 0.05);
    EXPECT_NEAR(second.at(0).box.top(), points(45 * 210) + 3 * kLinePoints, 0.05);
    EXPECT_NEAR(first.at(0).box.left(), kMargin + 4 * cell, 0.05);
    EXPECT_NEAR(second.at(0).box.left(), kMargin + 4 * cell, 0.05);
}

TEST(ReportPdf, PictureStretchedToEightThousandBySixThousandTwipsAtItsPlace)
{
    QTemporaryDir dir;
    // A canvas of other proportions than the picture's place: it is stretched all the same.
    report::Content content = smallMeasurement();
    content.canvas = quadrantPicture(300, 300);
    const QImage page = pdftools::renderPage(printPdf(dir, content, 210), 144);
    ASSERT_EQ(page.size(), QSize(1190, 1684));

    // At 144 dots an inch: 72 + 3000/10 = 372, 72 + 1500/10 = 222, 800 by 600.
    const QRect box = pdftools::colouredBox(page);
    EXPECT_NEAR(box.left(), 372, 2);
    EXPECT_NEAR(box.top(), 222, 2);
    EXPECT_NEAR(box.width(), 800, 2);
    EXPECT_NEAR(box.height(), 600, 2);
    // Red, green, blue and yellow quadrants, the right way round (the PDF may keep the
    // picture compressed with a loss of a step or two).
    const struct {
        QPoint at;
        QRgb colour;
    } quadrants[] = {{{572, 372}, qRgb(255, 0, 0)},
                     {{972, 372}, qRgb(0, 255, 0)},
                     {{572, 672}, qRgb(0, 0, 255)},
                     {{972, 672}, qRgb(255, 255, 0)}};
    for (const auto& q : quadrants) {
        const QRgb shown = page.pixel(q.at);
        EXPECT_LE(std::abs(qRed(shown) - qRed(q.colour)) + std::abs(qGreen(shown) - qGreen(q.colour)) +
                      std::abs(qBlue(shown) - qBlue(q.colour)),
                  6)
            << q.at.x() << ", " << q.at.y();
    }
}

TEST(ReportPdf, SameReportAtEveryPrinterResolution)
{
    QTemporaryDir dir;
    const QString reference = printPdf(dir, smallMeasurement(), 210, 1200, "1200.pdf");
    const QList<pdftools::Word> expected = pdftools::words(reference);
    const QRect expectedBox = pdftools::colouredBox(pdftools::renderPage(reference, 72));
    for (const int resolution : {300, 600}) {
        SCOPED_TRACE(resolution);
        const QString pdf = printPdf(dir, smallMeasurement(), 210, resolution, QString("%1.pdf").arg(resolution));
        const QList<pdftools::Word> words = pdftools::words(pdf);
        ASSERT_EQ(words.size(), expected.size());
        for (qsizetype i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words.at(i).text, expected.at(i).text);
            EXPECT_NEAR(words.at(i).box.left(), expected.at(i).box.left(), 0.05) << i;
            EXPECT_NEAR(words.at(i).box.top(), expected.at(i).box.top(), 0.05) << i;
            EXPECT_NEAR(words.at(i).box.right(), expected.at(i).box.right(), 0.05) << i;
        }
        EXPECT_EQ(pdftools::colouredBox(pdftools::renderPage(pdf, 72)), expectedBox);
    }
}

TEST(ReportPdf, CommentHeadingAtMarkersPlusSamplesPlusThirtyLinesAtLeastFortyFive)
{
    const struct {
        const char* what;
        int markers, samples;
        double lineHeight;
        double commentTop;  // twips
    } cases[] = {
        {"no bands: 45 lines", 0, 0, 210, 45 * 210},
        {"10 markers and 20 samples: 60 lines", 10, 20, 210, 60 * 210},
        // The last sample, on the 37th report line, reaches further than 60 short lines:
        // the comment follows it rather than printing over the last samples.
        {"lists reaching below 60 lines", 10, 20, 150, 37 * report::kLineTwips},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        report::Content content = smallMeasurement();
        content.markers.clear();
        content.samples.clear();
        for (int i = 0; i < c.markers; ++i)
            content.markers << QString::number(200 - 10 * i);
        for (int i = 0; i < c.samples; ++i)
            content.samples << QString::number(150 - 5 * i) + ".5";
        content.comment = QStringLiteral("コメント");
        const QString pdf = printPdf(dir, content, c.lineHeight);
        EXPECT_EQ(pdftools::pageCount(pdf), 1);
        const QList<pdftools::Word> words = pdftools::words(pdf);
        const QList<pdftools::Word> heading = wordsNamed(words, "Comment");
        ASSERT_EQ(heading.size(), 1);
        EXPECT_NEAR(heading.at(0).box.top(), points(c.commentTop), 0.05);
        const QList<pdftools::Word> text = wordsNamed(words, "コメント");
        ASSERT_EQ(text.size(), 1);
        EXPECT_NEAR(text.at(0).box.top(), points(c.commentTop) + 2 * kLinePoints, 0.05);

        // Every mass is listed, each on its own line, the lists above the comment.
        QStringList lines;
        for (const QString& line : pdftools::textLines(pdf))
            lines << line.trimmed();
        QStringList expected{"--------------- MOBI-RUN DATA ---------------", "Marker M.Mass"};
        expected << content.markers << "Sample M.Mass" << content.samples
                 << "--------------- Comment ---------------" << "コメント";
        EXPECT_EQ(lines, expected);
    }
}

TEST(ReportPdf, LinesBeyondThePageGoOnTheNextPage)
{
    QTemporaryDir dir;
    report::Content content = smallMeasurement();
    QStringList commentLines;
    for (int i = 1; i <= 40; ++i)
        commentLines << QStringLiteral("行 %1").arg(i);
    content.comment = commentLines.join('\n');
    const QString pdf = printPdf(dir, content, 210);
    EXPECT_EQ(pdftools::pageCount(pdf), 2);
    const QList<pdftools::Word> words = pdftools::words(pdf);
    // The printable area holds 770 points: lines whose top is at most 770 - 16.8 down.
    const int firstOnPage = 1 + static_cast<int>((770.0 - kLinePoints - (45 * 210 / 20.0 + 2 * kLinePoints)) /
                                                  kLinePoints) + 1;
    for (int i = 1; i <= 40; ++i) {
        const QList<pdftools::Word> number = wordsNamed(words, QString::number(i));
        ASSERT_EQ(number.size(), 1) << i;
        const bool second = i >= firstOnPage;
        EXPECT_EQ(number.at(0).page, second ? 2 : 1) << i;
        const double top = second ? points((i - firstOnPage) * report::kLineTwips)
                                  : points(45 * 210 + (i + 1) * report::kLineTwips);
        EXPECT_NEAR(number.at(0).box.top(), top, 0.05) << i;
    }
}

TEST(ReportPdf, ADeviceThatCannotBeOpenedIsAFailure)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QDir(dir.path()).filePath("no such folder/report.pdf");
    printer.setOutputFileName(path);
    QString error;
    EXPECT_FALSE(report::paint(printer, smallMeasurement(), 210, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

namespace {

// A text line of a PDF page: its words left to right.
struct PageLine {
    int page = 0;
    double top = 0;
    QList<pdftools::Word> words;
    QString first() const { return words.isEmpty() ? QString() : words.first().text; }
};

QList<PageLine> pageLines(QList<pdftools::Word> words)
{
    // Words of one line: the same page, tops within a few points (Japanese and Latin glyphs
    // have boxes of their own heights), lines being 16.8 points apart.
    std::sort(words.begin(), words.end(), [](const pdftools::Word& a, const pdftools::Word& b) {
        return a.page != b.page ? a.page < b.page : a.box.top() < b.box.top();
    });
    QList<PageLine> lines;
    for (const pdftools::Word& word : words) {
        if (lines.isEmpty() || lines.last().page != word.page || word.box.top() - lines.last().top > 5)
            lines.append(PageLine{word.page, word.box.top(), {}});
        lines.last().words << word;
    }
    for (PageLine& line : lines)
        std::sort(line.words.begin(), line.words.end(),
                  [](const pdftools::Word& a, const pdftools::Word& b) { return a.box.left() < b.box.left(); });
    return lines;
}

bool isHeading(const PageLine& line)
{
    // The reader may give 子 as the radical it is drawn from (U+2F26).
    static const QStringList firsts{"---------------", "Marker", "Sample", "マーカー", "試料"};
    return std::any_of(firsts.begin(), firsts.end(), [&](const QString& f) { return line.first().startsWith(f); });
}

}  // namespace

TEST(ReportPdf, NoHeadingEndsAPageAboveItsFirstLineAndNoColumnHeadingsOverlap)
{
    // 45 and 200 bands, split between markers and samples in several ways, so that some heading
    // falls on the last line of a page.
    for (const auto& [bands, markers] : {std::pair{45, 35}, {45, 36}, {45, 37}, {45, 38}, {45, 39}, {200, 63},
                                         {200, 64}, {200, 65}, {200, 66}, {200, 67}}) {
        for (const QString& comment : {QString(), QStringLiteral("コメント")}) {
            SCOPED_TRACE(std::to_string(bands) + " bands, " + std::to_string(markers) + " markers, comment \"" +
                         comment.toStdString() + "\"");
            QTemporaryDir dir;
            report::Content content = smallMeasurement();
            content.markers.clear();
            content.samples.clear();
            content.comment = comment;
            for (int i = 0; i < markers; ++i)
                content.markers << QString::number(10000 - 40 * i);
            for (int i = markers; i < bands; ++i)
                content.samples << QString::number(9000 - 40 * i) + ".25";
            // The curve page of the same bands, with lanes shown.
            report::CurvePage page;
            page.above = {{{report::kHeadingPosition, report::kCurvePageHeading}}, {}};
            page.plot = quadrantPicture(80, 60);
            page.below.append(report::Row{});
            page.belowHeadings << static_cast<int>(page.below.size());
            page.below.append(report::markerTableHeading(true));
            for (const QString& mass : content.markers)
                page.below.append({{report::kFirstColumn, mass}, {report::kRfColumn, "0.500"},
                                   {report::kErrorColumn, "+1.2"}, {report::kLastColumn, "-3.4 外挿"},
                                   {report::kLaneColumn, "12"}});
            page.below.append(report::Row{});
            page.belowHeadings << static_cast<int>(page.below.size());
            page.below.append(report::sampleTableHeading(true, true));
            for (const QString& mass : content.samples)
                page.below.append({{report::kFirstColumn, mass}, {report::kRfColumn, "0.600"},
                                   {report::kErrorColumn, "1234.56 – 2345.67"}, {report::kLaneColumn, "3"}});

            const QString path = QDir(dir.path()).filePath("long.pdf");
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setResolution(1200);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point);
            ASSERT_TRUE(report::paint(printer, content, 210, &page));

            const QList<PageLine> lines = pageLines(pdftools::words(path));
            ASSERT_FALSE(lines.isEmpty());
            std::map<int, int> textLines, headingLines;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const PageLine& line = lines.at(i);
                ++textLines[line.page];
                if (!isHeading(line))
                    continue;
                ++headingLines[line.page];
                // The first line it heads is on its page.
                if (i + 1 < lines.size() && !isHeading(lines.at(i + 1)) && lines.at(i).first() != "---------------") {
                    EXPECT_EQ(lines.at(i + 1).page, line.page) << line.first().toStdString() << " on page " << line.page;
                }
                // Its words one after the other, none over the next.
                for (qsizetype w = 1; w < line.words.size(); ++w)
                    EXPECT_LE(line.words.at(w - 1).box.right(), line.words.at(w).box.left())
                        << line.words.at(w - 1).text.toStdString() << " / " << line.words.at(w).text.toStdString();
            }
            for (const auto& [number, count] : textLines)
                EXPECT_LT(headingLines[number], count) << "page " << number << " holds headings alone";
            // The comment's heading follows the lists, with the comment on its page.
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                if (lines.at(i).words.size() == 3 && lines.at(i).words.at(1).text == "Comment" &&
                    !comment.isEmpty()) {
                    EXPECT_EQ(lines.at(i + 1).first(), comment);
                    EXPECT_EQ(lines.at(i + 1).page, lines.at(i).page);
                }
        }
    }
}

namespace {

// The page's right edge: A4 is 595.28 points wide, less the margin.
constexpr double kRightEdge = 595.28 - kMargin;

QString printPdfWithCurvePage(const QTemporaryDir& dir, const report::Content& content, double lineHeightTwips,
                              const report::CurvePage& page)
{
    const QString path = QDir(dir.path()).filePath("curve.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(1200);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point);
    QString error;
    EXPECT_TRUE(report::paint(printer, content, lineHeightTwips, &page, &error)) << error.toStdString();
    return path;
}

}  // namespace

TEST(ReportPdf, AddedPagesBreakBetweenRowsKeepHeadingsWithTheirRowsAndFitThePageWidth)
{
    // 200 bands, a long comment, and the quantity table of every band with the longest notes.
    report::Content content = smallMeasurement();
    content.markers.clear();
    content.samples.clear();
    for (int i = 0; i < 60; ++i)
        content.markers << QString::number(10000 - 40 * i);
    for (int i = 60; i < 200; ++i)
        content.samples << QString::number(9000 - 40 * i) + ".25";
    QStringList comment;
    for (int i = 1; i <= 30; ++i)
        comment << QStringLiteral("泳動 %1 回目、100 V で 45 分、CBB 染色、脱色は一晩").arg(i);
    content.comment = comment.join('\n');

    report::CurvePage page;
    page.above = {{{report::kHeadingPosition, report::kCurvePageHeading}}, {}};
    page.plot = quadrantPicture(80, 60);
    calibration::QuantityTable table;
    table.settings.method = quantitytext::kBorders;
    for (int i = 0; i < 200; ++i) {
        calibration::QuantityBand band;
        band.laneNumber = QString::number(1 + i % 18);
        band.massText = QString::number(9000 - 40 * i);
        band.volume = analysis::BandVolume{};
        band.volume->volume = 52182349.0 + i;
        band.percentOfLane = 12.25;
        band.saturated = true;
        band.reference = true;
        band.amount = calibration::AmountEstimate{1234.5, 1000.0, 1500.0, true};
        table.bands.push_back(band);
    }
    report::appendQuantityTable(page, table);

    QTemporaryDir dir;
    const QString pdf = printPdfWithCurvePage(dir, content, 210, page);
    const QList<pdftools::Word> words = pdftools::words(pdf);
    // No text reaches past the page's edge: the notes are wrapped in their column.
    int notes = 0;
    for (const pdftools::Word& word : words) {
        EXPECT_LE(word.box.right(), kRightEdge + 0.05) << word.text.toStdString() << " on page " << word.page;
        notes += word.text.contains(QStringLiteral("標準の範囲外")) ? 1 : 0;
    }
    EXPECT_EQ(notes, 200);

    const QList<PageLine> lines = pageLines(words);
    std::map<int, int> textLines, headingLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const PageLine& line = lines.at(i);
        ++textLines[line.page];
        const bool heading = isHeading(line) || line.first().startsWith(QStringLiteral("バンド定量")) ||
                             (line.first() == QStringLiteral("レーン") && line.words.size() == 7);
        headingLines[line.page] += heading ? 1 : 0;
        // A band's row of two lines (its notes wrapped) is never broken: its second line is on
        // the page of its first, right under it.
        if (line.words.size() == 1 && line.first().startsWith(QStringLiteral("標準の範囲外"))) {
            ASSERT_GT(i, 0);
            EXPECT_EQ(lines.at(i - 1).page, line.page);
            EXPECT_NEAR(line.top - lines.at(i - 1).top, kLinePoints, 1.5);
        }
    }
    for (const auto& [number, count] : textLines)
        EXPECT_LT(headingLines[number], count) << "page " << number << " holds headings alone";
    // The table's title, its heading row and its first band on one page.
    for (qsizetype i = 0; i + 2 < lines.size(); ++i)
        if (lines.at(i).first().startsWith(QStringLiteral("バンド定量"))) {
            EXPECT_EQ(lines.at(i + 1).page, lines.at(i).page);
            EXPECT_EQ(lines.at(i + 2).page, lines.at(i).page);
            EXPECT_EQ(lines.at(i + 2).first(), "1");
        }
}

TEST(ReportPdf, ACommentHeadingRunOverAloneIsFollowedByTheCurvePage)
{
    // The main window's tall lines put the comment below the first page; with no comment its
    // heading would hold a page alone.
    report::Content content = smallMeasurement();
    content.markers.clear();
    content.samples.clear();
    for (int i = 0; i < 30; ++i)
        content.markers << QString::number(1000 - 10 * i);
    content.comment.clear();
    report::CurvePage page;
    page.above = {{{report::kHeadingPosition, report::kCurvePageHeading}}, {}};
    page.plot = quadrantPicture(80, 60);
    QTemporaryDir dir;
    const QString pdf = printPdfWithCurvePage(dir, content, 300, page);
    EXPECT_EQ(pdftools::pageCount(pdf), 2);
    const QList<PageLine> lines = pageLines(pdftools::words(pdf));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(lines.size() - 2).words.at(1).text, "Comment");
    EXPECT_EQ(lines.at(lines.size() - 2).page, 2);
    EXPECT_EQ(lines.last().page, 2);
    ASSERT_EQ(lines.last().words.size(), 3);
    EXPECT_EQ(lines.last().words.at(1).text, QStringLiteral("検量線"));
}
