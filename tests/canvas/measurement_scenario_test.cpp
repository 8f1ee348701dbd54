// A whole measurement by mouse: Setting, the two lines with their rubber band, marker
// clicks with the marker file's defaults, Analyze and sample clicks; and the clicks the
// canvas refuses.
#include "measurementfixture.h"

#include <QFile>

using namespace scenario;

namespace {

QStringList inputDefaults(const ScriptedInteraction& ui)
{
    QStringList defaults;
    for (const RecordedCall& call : ui.calls) {
        if (call.kind != RecordedCall::InputBox)
            continue;
        EXPECT_EQ(call.text, kMassPrompt);
        EXPECT_EQ(call.title, kMassTitle);
        defaults << call.defaultText;
    }
    return defaults;
}

void expectCross(MeasurementFixture& t, int x, int y, const QColor& colour)
{
    for (const QPoint p : {QPoint(x - 5, y), QPoint(x + 5, y), QPoint(x, y - 5), QPoint(x, y + 5),
                           QPoint(x, y)})
        EXPECT_EQ(t.pixel(p.x(), p.y()), colour) << p.x() << ", " << p.y();
}

using WholeMeasurement = MeasurementFixture;
using Refusals = MeasurementFixture;

}  // namespace

TEST_F(WholeMeasurement, SettingLinesMarkersAnalyzeAndSamples)
{
    writeMarkerFile("\"100\"\r\n\"25\"\r\n\"50\"\r\n");
    EXPECT_EQ(row(form()), kRowOpened);

    form().Toolbar1_ButtonClick("btnSetting");
    EXPECT_EQ(st().flag, kStartLine);
    EXPECT_EQ(row(form()), kRowAllOff);
    EXPECT_EQ(ui().messages(), QStringList{kStartLinePrompt});

    // Before the first point nothing follows the pointer.
    move(100, 100);
    EXPECT_FALSE(st().markmode);
    EXPECT_TRUE(canvasAsExpected());

    // The first point starts a band one pixel long; each move leaves the picture as it
    // was everywhere but under the segment to the pointer.
    click(10, 20);
    EXPECT_TRUE(st().markmode);
    expected().invertLine(10, 20, 11, 20);
    EXPECT_TRUE(canvasAsExpected());
    const QPointF moves[] = {{150, 60}, {300, 25}, {5, 300}, {300, 25}};
    for (const QPointF m : moves) {
        move(m.x(), m.y());
        resetExpected();
        expected().invertLine(10, 20, m.x(), m.y());
        EXPECT_TRUE(canvasAsExpected()) << m.x() << ", " << m.y();
        EXPECT_EQ(st().rbx, m.x());
        EXPECT_EQ(st().rby, m.y());
    }

    // The second point, clicked where the pointer was not last reported: the band goes,
    // the red line stays.
    click(310, 20);
    resetExpected();
    expected().line(10, 20, 310, 20, toolkit::kRed);
    EXPECT_TRUE(canvasAsExpected());
    EXPECT_FALSE(st().markmode);
    EXPECT_EQ(st().flag, kEndLine);
    EXPECT_EQ(st().List8.items(), (QStringList{"10", "20", "310", "20", "0", "20"}));
    EXPECT_EQ(st().startslope, 0.0);
    EXPECT_EQ(st().startconst, 20.0);
    EXPECT_EQ(row(form()), kRowAllOff);

    // The end line, right end first; the redraw then shows the picture and both lines.
    line(310, 220, 10, 220);
    expected().line(310, 220, 10, 220, toolkit::kRed);
    EXPECT_TRUE(canvasAsExpected());
    EXPECT_EQ(st().List9.items(), (QStringList{"310", "220", "10", "220", "0", "220"}));
    EXPECT_EQ(st().flag, kMarkerEntry);
    EXPECT_EQ(row(form()), kRowMarkerEntry);
    EXPECT_FALSE(st().mfopen);
    EXPECT_EQ(ui().messages(), (QStringList{kStartLinePrompt, kEndLinePrompt, kMarkerPrompt}));
    ui().clearCalls();

    // Markers: the marker file's three masses in order, then an empty default.
    struct MarkerStep {
        float x, y;
        std::optional<QString> answer;
        QStringList masses;
        QString toolbar;
    };
    const MarkerStep markers[] = {
        {40, 60, std::nullopt, {"100"}, kRowMarkerEntry},
        {60, 140, std::nullopt, {"100", "25"}, "+1 -2 +3 +4 +6 +7 +9 -10 +12"},
        {80, 100, std::nullopt, {"100", "25", "50"}, "+1 -2 +3 +4 +6 +7 +9 -10 +12"},
        {100, 180, "12.5", {"100", "25", "50", "12.5"}, "+1 -2 +3 +4 +6 +7 +9 -10 +12"},
    };
    for (const MarkerStep& step : markers) {
        SCOPED_TRACE(step.masses.join(' ').toStdString());
        marker(step.x, step.y, step.answer);
        EXPECT_EQ(st().List5.items(), step.masses);
        EXPECT_EQ(st().flag, kMarkerEntry);
        EXPECT_EQ(row(form()), step.toolbar);
        expectCross(*this, static_cast<int>(step.x), static_cast<int>(step.y), toolkit::kBlue);
    }
    EXPECT_EQ(inputDefaults(ui()), (QStringList{"100", "25", "50", ""}));
    EXPECT_TRUE(st().mfeof);
    EXPECT_EQ(st().List6.items(), (QStringList{"60", "140", "100", "180"}));
    EXPECT_EQ(st().List7.items(), (QStringList{"40", "60", "80", "100"}));
    EXPECT_EQ(st().List11.items(), (QStringList{"40", "120", "80", "160"}));
    EXPECT_EQ(st().List10.items(), (QStringList{"0.2", "0.6", "0.4", "0.8"}));
    EXPECT_TRUE(ui().messages().isEmpty());

    // Outside the range: refused before any prompt.
    for (const QPointF p : {QPointF(120, 19), QPointF(120, 221), QPointF(390, 300)})
        click(p.x(), p.y());
    EXPECT_EQ(ui().messages(), (QStringList{kOutsideRange, kOutsideRange, kOutsideRange}));
    EXPECT_EQ(inputDefaults(ui()).size(), 4);
    EXPECT_EQ(st().List5.ListCount(), 4);
    EXPECT_EQ(pixel(120, 19), picturePixel(120, 19));
    ui().clearCalls();

    form().Toolbar1_ButtonClick("btnAnalyze");
    EXPECT_EQ(ui().messages(), QStringList{kClickBands});
    EXPECT_EQ(st().flag, kSamplePicking);
    EXPECT_EQ(readBytes(st().markerpath), QByteArray("\"100\"\r\n\"25\"\r\n\"50\"\r\n\"12.5\"\r\n"));
    ui().clearCalls();

    // Samples at Rf 0.4, 0.1 and 0.9 on the markers' calibration line.
    struct SampleStep {
        float x, y;
        QStringList masses, rfs;
    };
    const SampleStep samples[] = {
        {200, 100, {"50"}, {"0.4"}},
        {250, 40, {"50", "141.42"}, {"0.4", "0.1"}},
        {300, 200, {"50", "141.42", "8.83"}, {"0.4", "0.1", "0.9"}},
    };
    for (const SampleStep& step : samples) {
        SCOPED_TRACE(step.masses.join(' ').toStdString());
        click(step.x, step.y);
        EXPECT_EQ(st().List1.items(), step.masses);
        EXPECT_EQ(st().List4.items(), step.rfs);
        EXPECT_EQ(st().List2.ListCount(), step.masses.size());
        EXPECT_EQ(st().List3.ListCount(), step.masses.size());
        EXPECT_EQ(st().flag, kSamplePicking);
        EXPECT_EQ(row(form()), kRowSampling);
        expectCross(*this, static_cast<int>(step.x), static_cast<int>(step.y), toolkit::kGreen);
        // The corner of the label's white box.
        EXPECT_EQ(pixel(static_cast<int>(step.x) + 1, static_cast<int>(step.y) - 1), toolkit::kWhite);
    }
    EXPECT_EQ(st().List2.items(), (QStringList{"200", "250", "300"}));
    EXPECT_EQ(st().List3.items(), (QStringList{"100", "40", "200"}));
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_TRUE(ui().calls.empty());
}

TEST_F(Refusals, SameXIsRefusedAndTheSecondPointAwaitedAgain)
{
    form().Toolbar1_ButtonClick("btnSetting");
    ui().clearCalls();
    struct Case {
        Mode mode;
        float x1, y1, x2sameX, y2, x2, y2good;
        QString message;
        TextList MeasurementState::*stored;
    };
    const Case cases[] = {
        {kStartLine, 50, 20, 50.4f, 200, 300, 30, kSameXStart, &MeasurementState::List8},
        {kEndLine, 100, 220, 100, 230, 10, 230, kSameXEnd, &MeasurementState::List9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        click(c.x1, c.y1);
        move(c.x2sameX, c.y2);
        click(c.x2sameX, c.y2);
        EXPECT_EQ(ui().messages(), QStringList{c.message});
        EXPECT_EQ(st().flag, c.mode);
        EXPECT_TRUE(st().markmode);
        EXPECT_EQ(st().lx1, c.x1);
        EXPECT_EQ(st().ly1, c.y1);
        EXPECT_EQ((st().*c.stored).ListCount(), 0);
        // The band still follows, and the next click ends the line.
        move(c.x2, c.y2good);
        click(c.x2, c.y2good);
        EXPECT_FALSE(st().markmode);
        EXPECT_EQ((st().*c.stored).ListCount(), 6);
        ui().clearCalls();
    }
    EXPECT_EQ(st().List8.items(), (QStringList{"50", "20", "300", "30", "0.04", "18"}));
    EXPECT_EQ(st().flag, kMarkerEntry);
}

TEST_F(Refusals, EndLineAboveTheStartLineIsAskedForAgain)
{
    form().Toolbar1_ButtonClick("btnSetting");
    line(10, 120, 310, 120);
    ui().clearCalls();
    const QImage shown = canvas().image().pixels();
    struct Case {
        const char* what;
        QPointF from, to;
    };
    const Case cases[] = {
        {"above all along", {10, 20}, {310, 20}},
        {"crossing the start line", {10, 100}, {310, 140}},
        {"on the start line", {310, 120}, {10, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line(c.from.x(), c.from.y(), c.to.x(), c.to.y());
        EXPECT_EQ(ui().messages(), QStringList{kEndAboveStart});
        EXPECT_EQ(st().flag, kEndLine);
        EXPECT_FALSE(st().markmode);
        EXPECT_EQ(st().List9.ListCount(), 0);
        EXPECT_TRUE(canvas().image().pixels() == shown);  // the rubber band is gone, nothing drawn
        ui().clearCalls();
    }
    line(10, 220, 310, 230);
    EXPECT_EQ(st().flag, kMarkerEntry);
    EXPECT_EQ(st().List9.items(), (QStringList{"10", "220", "310", "230", "0.0333333333333333", "219.666666666667"}));
}

TEST_F(Refusals, FullWidthMassesAreComputedAndKeptAsTyped)
{
    form().Toolbar1_ButtonClick("btnSetting");
    line(10, 20, 310, 20);
    line(10, 220, 310, 220);
    marker(40, 60, QStringLiteral("１００"));
    marker(60, 140, QStringLiteral("２５．０"));
    EXPECT_EQ(st().List5.items(), (QStringList{QStringLiteral("１００"), QStringLiteral("２５．０")}));
    form().Toolbar1_ButtonClick("btnAnalyze");
    EXPECT_EQ(readBytes(st().markerpath),
              QByteArray("\"\x82\x50\x82\x4f\x82\x4f\"\r\n\"\x82\x51\x82\x54\x81\x44\x82\x4f\"\r\n"));
    click(200, 100);
    EXPECT_EQ(st().List1.items(), QStringList{"50"});
}

TEST_F(Refusals, MassesThatAreNoPositiveNumberAndCancelAddNothing)
{
    writeMarkerFile("\"97.4\"\r\n\"66.2\"\r\n\"45\"\r\n");
    form().Toolbar1_ButtonClick("btnSetting");
    line(10, 20, 310, 20);
    line(10, 220, 310, 220);
    ui().clearCalls();

    struct Step {
        std::optional<QString> answer;
        QString offered;
        QStringList messages;
    };
    const Step steps[] = {
        {"abc", "97.4", {kMassNotPositive.arg("abc")}},
        {"", "66.2", {}},  // cancel: the offered mass stays used
        {"0", "45", {kMassNotPositive.arg("0")}},
        {"-3", "", {kMassNotPositive.arg("-3")}},
    };
    for (const Step& step : steps) {
        marker(40, 60, step.answer);
        ASSERT_FALSE(ui().calls.empty());
        EXPECT_EQ(ui().messages(), step.messages);
        EXPECT_EQ(st().List5.ListCount(), 0);
        EXPECT_EQ(st().List6.ListCount() + st().List7.ListCount() + st().List11.ListCount(), 0);
        ui().clearCalls();
    }
    EXPECT_EQ(pixel(40, 60), picturePixel(40, 60));
    // A mass is kept as typed.
    marker(40, 60, "1.50");
    EXPECT_EQ(st().List5.items(), QStringList{"1.50"});
}

TEST_F(Refusals, RightClickOpensNothingBeforeMarkerEntry)
{
    writeMarkerFile("\"\"\r\n");
    rightClick(50, 50);  // mode 100
    form().Toolbar1_ButtonClick("btnSetting");
    rightClick(50, 50);  // mode 1
    line(10, 20, 310, 20);
    rightClick(50, 50);  // mode 2
    click(10, 220);
    rightClick(50, 50);  // mode 2, between the two points
    EXPECT_EQ(form().settingsWindow(), nullptr);
    EXPECT_TRUE(form().isEnabled());
    EXPECT_EQ(st().flag, kEndLine);
}

TEST_F(Refusals, SampleClickWithOneMarkerGoesBackToMarkerEntry)
{
    writeMarkerFile("\"100\"\r\n");
    click(100, 100);  // mode 100: nothing
    EXPECT_TRUE(canvasAsExpected());
    EXPECT_TRUE(ui().calls.empty());

    form().Toolbar1_ButtonClick("btnSetting");
    line(10, 20, 310, 20);
    line(10, 220, 310, 220);
    marker(40, 60);
    form().Toolbar1_ButtonClick("btnAnalyze");
    EXPECT_EQ(st().flag, kMarkerEntry);
    ui().clearCalls();

    st().flag = kSamplePicking;
    click(200, 100);
    EXPECT_EQ(ui().messages(), QStringList{kShortOfMarkers});
    EXPECT_EQ(st().flag, kMarkerEntry);
    EXPECT_EQ(st().List2.ListCount(), 0);
    EXPECT_EQ(pixel(200, 100), picturePixel(200, 100));
}

TEST_F(Refusals, StepsWhoseRedrawCannotReadThePictureSayWhatTheyDid)
{
    writeMarkerFile("\"100\"\r\n\"25\"\r\n");
    form().Toolbar1_ButtonClick("btnSetting");
    line(10, 20, 310, 20);
    const QString picturePath = st().fpath;
    const QByteArray pictureBytes = readBytes(picturePath);
    ASSERT_TRUE(QFile::remove(picturePath));
    ui().clearCalls();

    // The end line is kept: the canvas as it stands shows it.
    line(10, 220, 310, 220);
    QStringList messages = ui().messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.at(0).endsWith("\n" + kEndLineSetWithoutRedraw)) << messages.at(0).toStdString();
    EXPECT_EQ(messages.at(1), kMarkerPrompt);
    EXPECT_EQ(st().flag, kMarkerEntry);
    EXPECT_EQ(st().List9.ListCount(), 6);
    EXPECT_EQ(pixel(150, 220), toolkit::kRed);
    ui().clearCalls();

    // A marker is not added, and the canvas is left as it was.
    const QImage shown = canvas().image().pixels();
    marker(40, 60);
    messages = ui().messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).endsWith("\n" + kMarkerNotAdded)) << messages.at(0).toStdString();
    for (const TextList* list : {&st().List5, &st().List6, &st().List7, &st().List11, &st().List10})
        EXPECT_EQ(list->ListCount(), 0);
    EXPECT_TRUE(canvas().image().pixels() == shown);

    // With the picture back, markers go in; then a deletion without it deletes nothing.
    writeBytes(picturePath, pictureBytes);
    marker(40, 60, "100");  // the refused click took 100 from the marker file
    marker(60, 140, "25");
    marker(80, 100, "50");
    ASSERT_EQ(st().List5.items(), (QStringList{"100", "25", "50"}));
    form().Toolbar1_ButtonClick("btnAnalyze");
    click(200, 100);
    click(250, 40);
    ASSERT_TRUE(QFile::remove(picturePath));
    const QList<QStringList> markers{st().List5.items(), st().List6.items(), st().List7.items(),
                                     st().List10.items(), st().List11.items()};
    const QList<QStringList> samples{st().List1.items(), st().List2.items(), st().List3.items(),
                                     st().List4.items()};
    for (QListView* view : {form().List5View, form().List1View}) {
        ui().clearCalls();
        select(view, 1);
        ui().msgBoxAnswers.push_back(toolkit::vbOK);
        view == form().List5View ? form().List5_MouseDown(2) : form().List1_MouseDown(2);
        messages = ui().messages();
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages.at(0), kConfirmDelete);
        EXPECT_TRUE(messages.at(1).endsWith("\n" + kNothingDeleted)) << messages.at(1).toStdString();
    }
    EXPECT_EQ((QList<QStringList>{st().List5.items(), st().List6.items(), st().List7.items(),
                                  st().List10.items(), st().List11.items()}),
              markers);
    EXPECT_EQ((QList<QStringList>{st().List1.items(), st().List2.items(), st().List3.items(),
                                  st().List4.items()}),
              samples);
    EXPECT_EQ(st().flag, kSamplePicking);
}
