// The settings window on a measurement made by mouse: its look, Cancel and the close box,
// re-setting the range against the markers, and adding markers.
#include "measurementfixture.h"

#include "toolkit/numbertext.h"

#include <QPointer>
#include <QPushButton>
#include <cmath>
#include <functional>

using namespace scenario;

namespace {

struct SettingsWindow : MeasurementFixture {
    void SetUp() override
    {
        MeasurementFixture::SetUp();
        setUpMarkers();
        pickSamples();
        ui().clearCalls();
    }

    Form3& open()
    {
        rightClick(390, 340);
        Form3* window = form().settingsWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window && window->isVisible());
        EXPECT_FALSE(form().isEnabled());
        return *window;
    }
};

using SettingsWindowOneMarker = MeasurementFixture;

// Masses by the least-squares line of ln(mass) on Rf, cut to hundredths.
QStringList massesByCalibration(const std::vector<std::pair<double, double>>& markers,
                                const std::vector<double>& sampleRfs)
{
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [rf, mass] : markers) {
        const double l = std::log(mass);
        n += 1;
        sx += rf;
        sy += l;
        sxx += rf * rf;
        sxy += rf * l;
    }
    const double b = (sxy - sx * sy / n) / (sxx - sx * sx / n);
    const double a = sy / n - b * sx / n;
    QStringList texts;
    for (const double rf : sampleRfs)
        texts << numbertext::doubleText(std::floor(std::exp(a + b * rf) * 100 + 0.05) / 100);
    return texts;
}

}  // namespace

TEST_F(SettingsWindow, LooksAndCancelOrTheCloseBoxChangeNothing)
{
    Form3& shown = open();
    const Form3& window = shown;
    EXPECT_EQ(window.windowTitle(), "設定変更");
    EXPECT_EQ(window.size(), QSize(220, 182));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    struct Button {
        QPushButton* button;
        QString caption;
        QRect geometry;
    };
    for (const Button& b : {Button{window.Command1, "　泳動範囲の再設定", {24, 16, 169, 41}},
                            Button{window.Command2, "　マーカーの追加", {24, 72, 169, 41}},
                            Button{window.Command3, "Cancel", {72, 136, 89, 33}}}) {
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->geometry(), b.geometry);
    }
    // A right click while it is open only shows it again.
    rightClick(390, 340);
    EXPECT_EQ(form().settingsWindow(), &shown);

    const auto lists = std::vector<QStringList>{st().List1.items(), st().List5.items(),
                                                st().List8.items(), st().List9.items()};
    const std::function<void(Form3&)> closings[] = {
        [](Form3& w) { w.Command3->click(); },
        [](Form3& w) { w.close(); },
    };
    for (const auto& closeIt : closings) {
        QPointer<Form3> closing = &open();
        closeIt(*closing);
        EXPECT_EQ(form().settingsWindow(), nullptr);
        EXPECT_TRUE(form().isEnabled());
        EXPECT_FALSE(closing->isVisible());
        deleteDeferred();
        EXPECT_TRUE(closing.isNull());
        EXPECT_EQ(st().flag, kSamplePicking);
        EXPECT_EQ(st().flag2, 0);
        EXPECT_EQ(row(form()), kRowSampling);
        EXPECT_EQ((std::vector<QStringList>{st().List1.items(), st().List5.items(),
                                            st().List8.items(), st().List9.items()}),
                  lists);
    }
    EXPECT_TRUE(ui().calls.empty());
}

TEST_F(SettingsWindow, ResettingTheRangeChecksEveryMarkerAndRecomputes)
{
    QPointer<Form3> window = &open();
    window->Command1->click();
    EXPECT_EQ(form().settingsWindow(), nullptr);
    EXPECT_TRUE(form().isEnabled());
    deleteDeferred();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(st().flag, kStartLine);
    EXPECT_EQ(st().flag2, 1);
    EXPECT_EQ(st().List8.ListCount() + st().List9.ListCount(), 0);
    EXPECT_EQ(row(form()), kRowAllOff);
    EXPECT_EQ(ui().messages(), QStringList{kStartLinePrompt});
    // The old lines stay drawn until the new end line is in.
    EXPECT_EQ(pixel(150, 20), toolkit::kRed);
    ui().clearCalls();

    // While the lines are entered the lists show but do nothing, and a right click on the
    // canvas opens nothing.
    const QImage before = canvas().image().pixels();
    select(form().List1View, 1);
    select(form().List5View, 1);
    form().List1_LostFocus();
    form().List5_LostFocus();
    form().List1_MouseDown(2);
    form().List5_MouseDown(2);
    rightClick(390, 340);
    EXPECT_EQ(ui().messages(), (QStringList{kListBusy, kListBusy}));
    EXPECT_EQ(st().List1.ListCount(), 3);
    EXPECT_EQ(st().List5.ListCount(), 4);
    EXPECT_EQ(st().sselx + st().mselx, 0);
    EXPECT_EQ(form().settingsWindow(), nullptr);
    EXPECT_TRUE(canvas().image().pixels() == before);
    ui().clearCalls();

    // Markers at y 60, 140, 100, 180 (x 40 to 100). A refused line leaves the canvas
    // exactly as it was and is asked for again from its first point.
    struct LineStep {
        const char* what;
        QPointF from, to;
        Mode after;
        QString message;
        int list8, list9;
        bool refused;
    };
    const LineStep steps[] = {
        {"start below the first marker", {10, 70}, {310, 70}, kStartLine,
         markersOutside(kStartLinePrompt), 0, 0, true},
        {"tilted start passing below the marker at (80, 100)", {0, 0}, {100, 150}, kStartLine,
         markersOutside(kStartLinePrompt), 0, 0, true},
        {"start above all", {10, 40}, {310, 40}, kEndLine, kEndLinePrompt, 6, 0, false},
        {"end above the lowest marker", {10, 170}, {310, 170}, kEndLine,
         markersOutside(kEndLinePrompt), 6, 0, true},
        {"end below all", {10, 200}, {310, 200}, kSamplePicking, QString(), 6, 6, false},
    };
    for (const LineStep& step : steps) {
        SCOPED_TRACE(step.what);
        const QImage shown = canvas().image().pixels();
        line(step.from.x(), step.from.y(), step.to.x(), step.to.y());
        EXPECT_EQ(ui().messages(), step.message.isEmpty() ? QStringList() : QStringList{step.message});
        EXPECT_EQ(st().flag, step.after);
        EXPECT_FALSE(st().markmode);
        EXPECT_EQ(st().List8.ListCount(), step.list8);
        EXPECT_EQ(st().List9.ListCount(), step.list9);
        if (step.refused) {
            EXPECT_TRUE(canvas().image().pixels() == shown);
        }
        ui().clearCalls();
    }

    // New range 40 to 200: the markers are measured again from the new start line, so
    // that markers and samples share one range and the masses of bands that did not move
    // stay what they were (a sample that ran further than the 100 marker stays below 100).
    EXPECT_EQ(st().flag2, 0);
    EXPECT_EQ(row(form()), kRowSampling);
    EXPECT_EQ(st().List8.items(), (QStringList{"10", "40", "310", "40", "0", "40"}));
    EXPECT_EQ(st().List9.items(), (QStringList{"10", "200", "310", "200", "0", "200"}));
    EXPECT_EQ(st().List11.items(), (QStringList{"20", "100", "60", "140"}));
    EXPECT_EQ(st().List10.items(), (QStringList{"0.125", "0.625", "0.375", "0.875"}));
    EXPECT_EQ(st().List4.items(), (QStringList{"0.375", "0", "1"}));
    EXPECT_EQ(st().List1.items(), (QStringList{"50", "141.42", "8.83"}));
    EXPECT_EQ(pixel(150, 20), picturePixel(150, 20));
    EXPECT_EQ(pixel(150, 40), toolkit::kRed);
    EXPECT_EQ(pixel(150, 200), toolkit::kRed);
}

TEST_F(SettingsWindow, AddingMarkersOffersNoDefaultsAndRecomputesTheSamples)
{
    open().Command2->click();
    EXPECT_EQ(form().settingsWindow(), nullptr);
    EXPECT_TRUE(form().isEnabled());
    EXPECT_EQ(st().flag, kMarkerEntry);
    EXPECT_EQ(st().flag2, 1);
    EXPECT_EQ(row(form()), "+1 -2 +3 +4 +6 -7 +9 -10 +12");
    EXPECT_EQ(ui().messages(), QStringList{kMarkerPrompt});
    ui().clearCalls();

    // The marker file holds the four masses of the Analyze, unread.
    ASSERT_FALSE(st().mfopen);
    marker(120, 150, "30");
    marker(140, 210, "15");
    ASSERT_EQ(ui().calls.size(), 2u);
    EXPECT_EQ(ui().calls[0].defaultText, "");
    EXPECT_EQ(ui().calls[1].defaultText, "");
    EXPECT_FALSE(st().mfopen);
    EXPECT_EQ(st().List5.items(), (QStringList{"100", "25", "50", "12.5", "30", "15"}));
    EXPECT_EQ(st().List11.items(), (QStringList{"40", "120", "80", "160", "130", "190"}));
    EXPECT_EQ(st().flag, kMarkerEntry);
    EXPECT_EQ(st().List1.items(),
              massesByCalibration({{0.2, 100}, {0.6, 25}, {0.4, 50}, {0.8, 12.5}, {0.65, 30}, {0.95, 15}},
                                  {0.4, 0.1, 0.9}));
    EXPECT_NE(st().List1.items(), (QStringList{"50", "141.42", "8.83"}));
}

TEST_F(SettingsWindowOneMarker, AddingMarkersLeavesAnalyzeOff)
{
    writeMarkerFile("\"100\"\r\n");
    form().Toolbar1_ButtonClick("btnSetting");
    line(10, 20, 310, 20);
    line(10, 220, 310, 220);
    marker(40, 60);
    rightClick(200, 200);
    ASSERT_NE(form().settingsWindow(), nullptr);
    form().settingsWindow()->Command2->click();
    EXPECT_EQ(row(form()), kRowMarkerEntry);
    EXPECT_EQ(st().flag, kMarkerEntry);
    EXPECT_EQ(st().flag2, 1);
    deleteDeferred();
}

TEST_F(SettingsWindow, RangeIsNotResetWhenThePictureCannotBeRead)
{
    ASSERT_TRUE(QFile::remove(st().fpath));
    const QList<QStringList> lines{st().List8.items(), st().List9.items()};
    QPointer<Form3> window = &open();
    window->Command1->click();
    deleteDeferred();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(form().isEnabled());
    const QStringList messages = ui().messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).endsWith("\n" + kRangeNotReset)) << messages.at(0).toStdString();
    EXPECT_EQ(st().flag, kSamplePicking);
    EXPECT_EQ(st().flag2, 0);
    EXPECT_EQ((QList<QStringList>{st().List8.items(), st().List9.items()}), lines);
    EXPECT_EQ(row(form()), kRowSampling);
}
