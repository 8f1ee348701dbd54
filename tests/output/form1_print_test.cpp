// The Print command of the main window: the printer dialog, the report of the current
// measurement into a PDF file, cancel and failure.
#include "canvas/measurementfixture.h"

#include "output/report.h"
#include "pdftools.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPrinter>
#include <QSettings>
#include <gtest/gtest.h>

using namespace scenario;

namespace {

const QString kPrintFailed = QStringLiteral("何らかの原因で印刷ができませんでした。");
const QString kCurvePageKey = QStringLiteral("report/curvePage");

struct PrintCommand : MeasurementFixture {
    // A measurement of four markers and three samples with a comment, the marker file
    // open as marker entry leaves it.
    void SetUp() override
    {
        MeasurementFixture::SetUp();
        // The fixture's picture is a texture of diagonal stripes, no gel: its stripes would
        // read as lanes. The user has removed them.
        st().lanes = QString();
        setUpMarkers();
        pickSamples();
        form().setCommentText(QStringLiteral("泳動条件: 12% ゲル\n染める時間は 30 分"));
        st().mfopen = true;
        ui().clearCalls();
        // Every test starts from the choice of a first run: no curve page.
        QSettings().remove(kCurvePageKey);
    }

    void TearDown() override
    {
        QSettings().remove(kCurvePageKey);
        MeasurementFixture::TearDown();
    }

    // Print, accepting the printer dialog with the curve page choice given, if any.
    void print(std::optional<bool> curvePage)
    {
        ui().printerAnswers = {true};
        ui().curvePageAnswers.clear();
        if (curvePage)
            ui().curvePageAnswers = {*curvePage};
        ui().printerOutputFile = pdfPath();
        form().Toolbar1_ButtonClick("btnPrint");
    }

    // The text lines of one page, blanks between words made one. The Japanese face draws
    // 日 and 子 with the glyphs of the Kangxi radicals ⽇ and ⼦, and the en dash with that of
    // the figure dash, and Qt's PDF writer names a shared glyph by its lowest code point:
    // the text read back holds those where the page shows the others. NFKC gives back the
    // ideographs; the figure dash is turned back by hand.
    QStringList pageLines(int page)
    {
        QStringList lines;
        const QString number = QString::number(page);
        const QString text = QString::fromUtf8(
            pdftools::run("pdftotext", {"-layout", "-enc", "UTF-8", "-f", number, "-l", number, pdfPath(), "-"}));
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!line.simplified().isEmpty())
                lines << line.simplified().normalized(QString::NormalizationForm_KC).replace(u'\u2012', u'\u2013');
        return lines;
    }

    QString pdfPath() const { return QDir(f.appDir()).filePath("report.pdf"); }

    // The lists and the comment, which printing leaves as they are.
    QList<QStringList> measurement()
    {
        return {st().List1.items(), st().List5.items(), st().List10.items(), {form().commentText()}};
    }
};

}  // namespace

TEST_F(PrintCommand, PrintsTheMeasurementIntoThePdfFileChosen)
{
    const QList<QStringList> before = measurement();
    const QImage canvasBefore = canvas().image().pixels();
    ui().printerAnswers = {true};
    ui().printerOutputFile = pdfPath();
    form().Toolbar1_ButtonClick("btnPrint");

    ASSERT_EQ(ui().calls.size(), 1u);
    EXPECT_EQ(ui().calls[0].kind, RecordedCall::ShowPrinter);
    EXPECT_EQ(pdftools::pageCount(pdfPath()), 1);
    QStringList texts;
    for (const QString& line : pdftools::textLines(pdfPath()))
        texts << line.trimmed();
    EXPECT_EQ(texts, QStringList({"--------------- MOBI-RUN DATA ---------------", "Marker M.Mass", "100", "25",
                                  "50", "12.5", "Sample M.Mass", "50", "141.42", "8.83",
                                  "--------------- Comment ---------------", "泳動条件: 12% ゲル",
                                  "染める時間は 30 分"}));

    // The comment is placed 45 of the window's line heights down the printable area.
    const double lineHeight = QFontMetrics(form().font()).height() * 15.0;
    const QMarginsF margins = QPrinter(QPrinter::HighResolution).pageLayout().margins(QPageLayout::Point);
    QList<double> commentTops;
    for (const pdftools::Word& word : pdftools::words(pdfPath()))
        if (word.text == "Comment")
            commentTops << word.box.top();
    ASSERT_EQ(commentTops.size(), 1);
    EXPECT_NEAR(commentTops.at(0), margins.top() + 45 * lineHeight / 20, 0.05);

    // Nothing of the measurement changes; the marker file was closed.
    EXPECT_EQ(measurement(), before);
    EXPECT_TRUE(canvas().image().pixels() == canvasBefore);
    EXPECT_FALSE(st().mfopen);
    EXPECT_FALSE(st().mfeof);
    EXPECT_EQ(st().flag, kSamplePicking);
}

TEST_F(PrintCommand, CancelPrintsNothingAndSaysNothing)
{
    ui().printerAnswers = {false};
    ui().printerOutputFile = pdfPath();
    form().Toolbar1_ButtonClick("btnPrint");
    ASSERT_EQ(ui().calls.size(), 1u);
    EXPECT_EQ(ui().calls[0].kind, RecordedCall::ShowPrinter);
    EXPECT_FALSE(QFileInfo::exists(pdfPath()));
    EXPECT_FALSE(st().mfopen);
}

TEST_F(PrintCommand, APrinterThatCannotPrintIsReportedAndTheMeasurementStays)
{
    const QList<QStringList> before = measurement();
    const QString unwritable = QDir(f.appDir()).filePath("no such folder/report.pdf");
    ui().printerAnswers = {true};
    ui().printerOutputFile = unwritable;
    form().Toolbar1_ButtonClick("btnPrint");
    EXPECT_EQ(ui().messages(), QStringList{kPrintFailed});
    EXPECT_EQ(ui().calls.back().style, toolkit::vbOKOnly);
    EXPECT_FALSE(QFileInfo::exists(unwritable));
    EXPECT_EQ(measurement(), before);
    EXPECT_FALSE(st().mfopen);
    EXPECT_EQ(st().flag, kSamplePicking);
}

TEST_F(PrintCommand, TheCurvePageFollowsWhenTheUserAsksForIt)
{
    // Saved first: the page names the data file.
    const QString dataPath = QDir(f.appDir()).filePath("run1.mrd");
    ui().fileAnswers.push_back(dataPath);
    form().Toolbar1_ButtonClick("btnSave");
    ASSERT_TRUE(QFileInfo::exists(dataPath));
    ui().clearCalls();
    form().setReportClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); });

    print(true);
    ASSERT_EQ(ui().calls.size(), 1u);
    EXPECT_EQ(ui().calls[0].curvePage, std::optional<bool>(false));
    EXPECT_TRUE(ui().messages().isEmpty());
    ASSERT_EQ(pdftools::pageCount(pdfPath()), 2);
    EXPECT_EQ(pageLines(1), QStringList({"--------------- MOBI-RUN DATA ---------------", "Marker M.Mass", "100",
                                         "25", "50", "12.5", "Sample M.Mass", "50", "141.42", "8.83",
                                         "--------------- Comment ---------------", "泳動条件: 12% ゲル",
                                         "染める時間は 30 分"}));
    // The markers lie on one line: every error rounds to nothing, and so does the
    // prediction interval.
    EXPECT_EQ(pageLines(2), QStringList({"--------------- 検量線 ---------------", "印刷日時: 2026/03/14 09:26",
                                         "画像: gel.bmp", "データ: run1.mrd", "検量モデル: 直線",
                                         "マーカー分子量 Rf 誤差 (%) 1点抜き誤差 (%)", "100 0.200 0.0 0.0 外挿",
                                         "25 0.600 0.0 0.0", "50 0.400 0.0 0.0", "12.5 0.800 0.0 0.0 外挿",
                                         "試料分子量 Rf 95 % 予測区間 外挿", "50 0.400 50 – 50",
                                         "141.42 0.100 141.42 – 141.42 外挿", "8.83 0.900 8.83 – 8.83 外挿"}));
    // The plot is the one picture of the second page.
    const QStringList images =
        QString::fromUtf8(pdftools::run("pdfimages", {"-list", pdfPath()})).split('\n', Qt::SkipEmptyParts);
    QList<int> pages;
    for (qsizetype i = 2; i < images.size(); ++i)
        pages << images.at(i).simplified().section(' ', 0, 0).toInt();
    EXPECT_EQ(pages, QList<int>({1, 2}));
}

TEST_F(PrintCommand, TheCurvePageChoiceIsRememberedForTheNextReport)
{
    form().setReportClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); });
    const struct {
        std::optional<bool> answer;
        bool offered;
        int pages;
    } steps[] = {{true, false, 2}, {std::nullopt, true, 2}, {false, true, 1}, {std::nullopt, false, 1}};
    for (const auto& step : steps) {
        ui().clearCalls();
        QFile::remove(pdfPath());
        print(step.answer);
        ASSERT_EQ(ui().calls.size(), 1u);
        EXPECT_EQ(ui().calls[0].curvePage, std::optional<bool>(step.offered));
        EXPECT_EQ(pdftools::pageCount(pdfPath()), step.pages);
    }
    // Cancel keeps the choice as it was.
    print(true);
    ui().printerAnswers = {false};
    ui().curvePageAnswers = {false};
    form().Toolbar1_ButtonClick("btnPrint");
    EXPECT_TRUE(QSettings().value(kCurvePageKey).toBool());
}

// A measurement that asks for band quantities prints their table after the samples' on the
// curve page, a row a band.
TEST_F(PrintCommand, TheCurvePageGainsTheQuantityTableWhenQuantitiesWereAskedFor)
{
    st().quantity = QStringLiteral("method=borders");
    print(true);
    ASSERT_EQ(pdftools::pageCount(pdfPath()), 2);
    const QStringList lines = pageLines(2);
    const qsizetype heading = lines.indexOf(QStringLiteral("レーン 質量 体積 レーン中% 量(ng) 95%範囲 備考"));
    ASSERT_GT(heading, 0) << lines.join('\n').toStdString();
    // (read back in NFKC: the full-width brackets as ASCII ones)
    EXPECT_EQ(lines.at(heading - 1), QStringLiteral("バンド定量(境界)"));
    // The four markers and three samples, outside any lane (the user removed them), by their masses.
    ASSERT_EQ(lines.size(), heading + 1 + 7);
    const QStringList masses{"100", "25", "50", "12.5", "50", "141.42", "8.83"};
    for (qsizetype i = 0; i < masses.size(); ++i)
        EXPECT_TRUE(lines.at(heading + 1 + i).startsWith(QStringLiteral("— ") + masses[i] + ' ')) << lines.at(heading + 1 + i).toStdString();
}
