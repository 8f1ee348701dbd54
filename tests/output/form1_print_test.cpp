// The Print command of the main window: the printer dialog, the report of the current
// measurement into a PDF file, cancel and failure.
#include "canvas/measurementfixture.h"

#include "output/report.h"
#include "pdftools.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace scenario;

namespace {

const QString kPrintFailed = QStringLiteral("何らかの原因で印刷ができませんでした。");

struct PrintCommand : MeasurementFixture {
    // A measurement of four markers and three samples with a comment, the marker file
    // open as marker entry leaves it.
    void SetUp() override
    {
        MeasurementFixture::SetUp();
        setUpMarkers();
        pickSamples();
        form().setCommentText(QStringLiteral("泳動条件: 12% ゲル\n染める時間は 30 分"));
        st().mfopen = true;
        ui().clearCalls();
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
    const QImage canvasBefore = canvas().image();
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
    EXPECT_TRUE(canvas().image() == canvasBefore);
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
