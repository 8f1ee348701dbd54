// The standard curve window on a measurement made by mouse: the Curve button along the
// workflow, the figures following every change, a click on a point, Copy and Save.
#include "canvas/measurementfixture.h"

#include "calibration/bandmass.h"
#include "calibration/curveplot.h"
#include "calibration/curvewindow.h"
#include "calibration/modelmasses.h"
#include "image/form2.h"
#include "toolkit/numbertext.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QMimeData>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace scenario;

// Texts in a failure message as they read.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The one line shown in place of the plot after a Reset, when the marker list is empty.
const QString kTooFew = "分子量マーカーが２点以上ないため、検量線を引けません。";

struct CurveWindowTest : MeasurementFixture {
    // The fixture's picture is a texture of diagonal stripes, no gel: its stripes would read
    // as lanes, which are none of these tests' business. The user has removed them.
    void SetUp() override
    {
        MeasurementFixture::SetUp();
        st().lanes = QString();
    }

    // Asked separately because the row text does not cover this button: in the steps below the row
    // stays the same while Curve goes from on to off.
    bool curveOn() { return form().buttonEnabled(btnCurveIndex); }

    CurveWindow& openCurve()
    {
        // Goes through the toolbar, as a user does. The checks below are EXPECT because ASSERT
        // returns without a value, which a function with a return type does not allow.
        form().Toolbar1_ButtonClick("btnCurve");
        CurveWindow* window = form().curveWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window && window->isVisible());
        return *window;
    }

    // What the window shows once the step that changed the measurement has ended.
    static void settle() { QCoreApplication::processEvents(); }

    // Reads the marker table as shown: flag, mass, Rf, value from the curve and error in percent.
    // The loop takes an item in each cell for granted.
    static QList<QStringList> table(const CurveWindow& window)
    {
        QList<QStringList> rows;
        for (int row = 0; row < window.markerTable->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < window.markerTable->columnCount(); ++column)
                texts << window.markerTable->item(row, column)->text();
            rows << texts;
        }
        return rows;
    }

    // Every cell of a table, row by row.
    static QList<QStringList> cells(const QTableWidget* table)
    {
        QList<QStringList> rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < table->columnCount(); ++column)
                texts << table->item(row, column)->text();
            rows << texts;
        }
        return rows;
    }
    static QStringList header(const QTableWidget* table)
    {
        QStringList texts;
        for (int column = 0; column < table->columnCount(); ++column)
            texts << table->horizontalHeaderItem(column)->text();
        return texts;
    }

    // A fifth marker at Rf 0.5 through the settings window's "add markers".
    void addMarkerAtHalf(const QString& mass)
    {
        // Needs the lines of setUpMarkers at y 20 and 220, so that y 120 is Rf (120 - 20)/200 =
        // 0.5. The settings window has to be gone before the picture is clicked, hence
        // deleteDeferred before the marker.
        rightClick(390, 340);
        form().settingsWindow()->Command2_Click();
        deleteDeferred();
        marker(120, 120, mass);
    }

    // The user opens the model selector and clicks one of its entries.
    static void chooseModel(CurveWindow& window, int row)
    {
        // A real click on the popup's entry is needed: setting the index from code does not emit
        // the combo box's activated signal, which Qt keeps for a choice by the user. The popup
        // must be shown first, or the entry has no rectangle to click.
        QComboBox* combo = window.modelSelector;
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        settle();
    }

    // Markers and samples are both numbered from 0, so an index identifies a point only together
    // with its kind. Empty when the plot holds no such point.
    static std::optional<curveplot::PlotPoint> point(const CurveWindow& window, bool sample, int index)
    {
        for (const curveplot::PlotPoint& p : window.plot->points())
            if (p.sample == sample && p.index == index)
                return p;
        return std::nullopt;
    }
};

}  // namespace

TEST_F(CurveWindowTest, CurveFollowsTheMarkersAndTheToolbarsDisabledPhases)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        QString row;
        bool curve;
    };
    // The steps build on one another and cannot be reordered. Curve is on only with both lines
    // drawn, two markers present and no settings or image window open. Setting the range anew
    // keeps the markers, so Curve returns as soon as the new end line is drawn, with no marker
    // typed again.
    const Step steps[] = {
        {"picture opened", [] {}, kRowOpened, false},
        {"Setting", [&] { form().Toolbar1_ButtonClick("btnSetting"); }, kRowAllOff, false},
        {"start line", [&] { line(10, 20, 310, 20); }, kRowAllOff, false},
        {"end line", [&] { line(10, 220, 310, 220); }, kRowMarkerEntry, false},
        {"one marker", [&] { marker(40, 60, "100"); }, "+1 -2 -3 +4 +6 -7 +9 -10 +12", false},
        {"two markers", [&] { marker(60, 140, "25"); }, "+1 -2 +3 +4 +6 +7 +9 -10 +12", true},
        {"Analyze", [&] { form().Toolbar1_ButtonClick("btnAnalyze"); }, "+1 -2 +3 +4 +6 +7 +9 -10 +12", true},
        {"settings window", [&] { rightClick(390, 340); }, "+1 -2 +3 +4 +6 +7 +9 -10 +12", false},
        {"its range re-set", [&] { form().settingsWindow()->Command1_Click(); deleteDeferred(); },
         kRowAllOff, false},
        {"new start line", [&] { line(10, 30, 310, 30); }, kRowAllOff, false},
        {"new end line", [&] { line(10, 230, 310, 230); }, "+1 -2 +3 +4 +6 +7 +9 +10 +12", true},
        {"settings window again", [&] { rightClick(390, 340); }, "+1 -2 +3 +4 +6 +7 +9 +10 +12", false},
        {"adding markers", [&] { form().settingsWindow()->Command2_Click(); deleteDeferred(); },
         "+1 -2 +3 +4 +6 -7 +9 -10 +12", true},
        {"image open window", [&] { form().Toolbar1_ButtonClick("btnOpen"); },
         "+1 -2 +3 +4 +6 -7 +9 -10 +12", false},
        {"left without a picture", [&] { form().imageOpenWindow()->Command2_Click(); },
         "+1 -2 +3 +4 +6 -7 +9 -10 +12", true},
        {"Reset", [&] { form().Toolbar1_ButtonClick("btnReset"); }, kRowOpened, false},
    };
    for (const Step& step : steps) {
        step.act();
        // The step's name goes into the message, as the loop runs on after a failure and later
        // steps may then fail as a consequence.
        EXPECT_EQ(row(form()), step.row) << step.what;
        EXPECT_EQ(curveOn(), step.curve) << step.what;
    }
}

TEST_F(CurveWindowTest, ShowsTheFiguresAndFollowsEveryChange)
{
    // This gives markers 100, 25, 50 and 12.5 at Rf 0.2, 0.6, 0.4 and 0.8, in that order of entry,
    // and the next call three samples.
    setUpMarkers();
    pickSamples();
    CurveWindow& window = openCurve();
    EXPECT_EQ(window.windowTitle(), "検量線");
    EXPECT_FALSE(window.notDrawnLabel->isVisible());
    EXPECT_TRUE(window.plot->isVisible());
    // Four markers on one line: the least squares leave the slope's last digit to rounding,
    // the same in the window as in the measurement.
    EXPECT_EQ(window.summaryLabel->text().toStdString(),
              "ln(分子量) = 切片 + 傾き × Rf\n傾き -3.46573590279972　　切片 5.29831736654804　　R² 1");
    // The window may not fit a line of its own that differs even in the last bit from the one
    // stored in the measurement.
    EXPECT_EQ(window.figures().calibration.slope, st().fitslope);
    EXPECT_EQ(window.figures().calibration.constant, st().fitconst);
    // An error that rounds to zero is shown without a sign, others with one, as in the table
    // further down.
    EXPECT_EQ(table(window), (QList<QStringList>{{"", "100", "0.200", "100", "0.0"},
                                                 {"", "25", "0.600", "25", "0.0"},
                                                 {"", "50", "0.400", "50", "0.0"},
                                                 {"", "12.5", "0.800", "12.5", "0.0"}}));
    EXPECT_EQ(window.figures().samples.size(), 3u);

    // A marker added at Rf 0.5 with 45 typed where the line says 35.36: it alone is off.
    rightClick(390, 340);
    form().settingsWindow()->Command2_Click();
    deleteDeferred();
    marker(120, 120, "45");
    settle();
    // Rf 0.5 is the mean of the other four, so the new marker moves the line without tilting it.
    // The intercept rises by a fifth of ln(45/35.355) = 0.2412, that is 0.0482, and the masses
    // from the line grow by exp(0.0482) = 1.049: hence +4.9 % on four markers and 37.1 for the 45.
    EXPECT_EQ(window.summaryLabel->text().toStdString(),
              "ln(分子量) = 切片 + 傾き × Rf\n傾き -3.46573590279973　　切片 5.34655998147247　　R² 0.980992008936512");
    EXPECT_EQ(table(window), (QList<QStringList>{{"", "100", "0.200", "104.94", "+4.9"},
                                                 {"", "25", "0.600", "26.23", "+4.9"},
                                                 {"", "50", "0.400", "52.47", "+4.9"},
                                                 {"", "12.5", "0.800", "13.11", "+4.9"},
                                                 {"!", "45", "0.500", "37.1", "-17.5"}}));
    // Column 1 holds the mass, so the colour marks the marker's figures and not just its "!" cell.
    EXPECT_EQ(window.markerTable->item(4, 1)->foreground().color(), curveplot::kSuspectColour);

    // Deleting it brings the line back.
    select(form().List5View, 4);
    // The argument 2 stands for the right button, which deletes the entry selected just before.
    form().List5_MouseDown(2);
    settle();
    EXPECT_EQ(window.markerTable->rowCount(), 4);
    // Only R² is checked, since the slope's last digit depends on rounding in the sums.
    EXPECT_TRUE(window.summaryLabel->text().endsWith("R² 1"));

    // A sample deleted leaves the plot.
    select(form().List1View, 1);
    // Entry 1 of the sample list goes, and the open window must drop it without being opened
    // again.
    form().List1_MouseDown(2);
    settle();
    EXPECT_EQ(window.figures().samples.size(), 2u);

    // Reset: no markers, one line instead of a plot.
    form().Toolbar1_ButtonClick("btnReset");
    settle();
    // The window stays open through a Reset. Copy and Save are switched off with the plot, since
    // there is no picture to give.
    EXPECT_TRUE(window.notDrawnLabel->isVisible());
    EXPECT_EQ(window.notDrawnLabel->text(), kTooFew);
    EXPECT_FALSE(window.plot->isVisible());
    EXPECT_FALSE(window.markerTable->isVisible());
    EXPECT_FALSE(window.copyButton->isEnabled());
    EXPECT_FALSE(window.saveButton->isEnabled());
}

TEST_F(CurveWindowTest, FollowsADataFileOpened)
{
    setUpMarkers();
    pickSamples();
    const QString path = f.appDir() + "/gel.mrd";
    // The answer has to be queued before the button is clicked, because the file dialog asks for
    // it during the click. A dialog uses up one answer, so opening the file later needs its own.
    ui().fileAnswers.push_back(path);
    form().Toolbar1_ButtonClick("btnSave");
    CurveWindow& window = openCurve();
    form().Toolbar1_ButtonClick("btnReset");
    settle();
    // Proves that the window was empty in between, so the figures seen afterwards must come from
    // the file.
    ASSERT_TRUE(window.figures().notDrawn);

    ui().fileAnswers.push_back(path);
    form().Toolbar1_ButtonClick("btnFileOpen");
    settle();
    EXPECT_FALSE(window.figures().notDrawn);
    // The file keeps the coefficients to 15 digits, as the window shows them.
    EXPECT_EQ(numbertext::doubleText(window.figures().calibration.slope),
              numbertext::doubleText(st().fitslope));
    EXPECT_EQ(numbertext::doubleText(window.figures().calibration.constant),
              numbertext::doubleText(st().fitconst));
    // Markers and samples come back from the file too, and with them the Curve button is on.
    EXPECT_EQ(window.markerTable->rowCount(), 4);
    EXPECT_EQ(window.figures().samples.size(), 3u);
    EXPECT_TRUE(curveOn());
}

TEST_F(CurveWindowTest, ClickOnAPointHighlightsItsBandAsTheListDoes)
{
    setUpMarkers();
    pickSamples();
    CurveWindow& window = openCurve();
    window.resize(560, 680);
    settle();
    // Places the points for the new size now, as the clicks below aim at their positions and
    // should not depend on a repaint having happened.
    window.plot->layoutPoints();

    // Marker 1 at (60, 140), then sample 2 at (300, 200), then marker 1 again; then
    // sample 0, which lies under marker 2 (Rf 0.4, mass 50): the marker drawn on top wins.
    struct Step {
        // Tells which of the two kinds is clicked; the view beside it is the list expected to
        // react.
        bool sample;
        int index;     // the point clicked
        QListView* view;
        int selected;  // the entry selected then
        QPoint red;
        std::optional<QPoint> blue, green;
    };
    // Red is the band selected now. The one selected before goes back to its own colour, blue for
    // a marker and green for a sample, and is named in the last two columns. In the last step a
    // sample is clicked but the marker list answers.
    const Step steps[] = {
        {false, 1, form().List5View, 1, {60, 140}, std::nullopt, std::nullopt},
        {true, 2, form().List1View, 2, {300, 200}, QPoint(60, 140), std::nullopt},
        {false, 1, form().List5View, 1, {60, 140}, std::nullopt, QPoint(300, 200)},
        {true, 0, form().List5View, 2, {80, 100}, QPoint(60, 140), std::nullopt},
    };
    for (const Step& step : steps) {
        // Looked up anew in each round, so the click uses the point's current position.
        const auto p = point(window, step.sample, step.index);
        ASSERT_TRUE(p);
        QTest::mouseClick(window.plot, Qt::LeftButton, {}, p->at.toPoint());
        EXPECT_EQ(Form1::listIndex(step.view), step.selected);
        // Five pixels left of the centre is on the outline of the band's mark, where its colour
        // can be read.
        EXPECT_EQ(pixel(step.red.x() - 5, step.red.y()), QColor(255, 0, 0));
        if (step.blue) {
            EXPECT_EQ(pixel(step.blue->x() - 5, step.blue->y()), QColor(0, 0, 255));
        }
        if (step.green) {
            EXPECT_EQ(pixel(step.green->x() - 5, step.green->y()), QColor(0, 255, 0));
        }
    }
    // The state keeps the position of the marker selected last, here marker 2 at (80, 100).
    EXPECT_EQ(st().mselx, 80);
    EXPECT_EQ(st().msely, 100);
}

TEST_F(CurveWindowTest, PlotShowsMarkersSamplesAndTheOddMarkerInTheirColours)
{
    setUpMarkers();
    pickSamples();
    rightClick(390, 340);
    form().settingsWindow()->Command2_Click();
    deleteDeferred();
    marker(120, 120, "45");
    CurveWindow& window = openCurve();

    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    // Painting returns where the points landed, so the test can look up pixels without knowing the
    // plot's margins or scales.
    const std::vector<curveplot::PlotPoint> points =
        curveplot::paint(painter, QRectF(0, 0, 400, 300), window.figures(), window.font());
    // The painter has to be finished before the image is read.
    painter.end();
    // Marker 2 and sample 0 are left out: both sit at Rf 0.4, with masses 50 and 52.47, and lie
    // close enough to cover one another. Marker 4 is the 45 that the line gives back as 37.1,
    // hence the suspect colour.
    std::vector<std::tuple<bool, int, QColor>> expected = {
        {false, 0, curveplot::kMarkerColour}, {false, 3, curveplot::kMarkerColour},
        {false, 4, curveplot::kSuspectColour}, {true, 1, curveplot::kSampleColour},
        {true, 2, curveplot::kSampleColour}};
    for (const auto& [sample, index, colour] : expected) {
        const auto p = std::find_if(points.begin(), points.end(), [&](const curveplot::PlotPoint& q) {
            return q.sample == sample && q.index == index;
        });
        // Ends the test before p is dereferenced when the point was not painted.
        ASSERT_NE(p, points.end());
        EXPECT_EQ(QColor(image.pixel(p->at.toPoint())), colour) << sample << index;
    }
}

TEST_F(CurveWindowTest, CopyAndSaveThePlot)
{
    setUpMarkers();
    CurveWindow& window = openCurve();
    window.resize(560, 680);

    window.copyButton->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), window.plotImage().size());
    // Both sides are brought to one pixel format first, since images in different formats need not
    // compare equal.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), window.plotImage());

    const QString png = f.appDir() + "/curve.png";
    const QString svg = f.appDir() + "/curve.svg";
    // One answer for each of the next three clicks on Save: a PNG, an SVG, then a folder.
    ui().fileAnswers = {png, svg, f.appDir()};
    window.saveButton->click();
    // A reference into the recorded calls, so it is checked before the next click adds to them.
    const RecordedCall& call = ui().calls.back();
    EXPECT_EQ(call.kind, RecordedCall::ShowSave);
    EXPECT_EQ(call.dialog.dialogTitle, "検量線の保存");
    EXPECT_EQ(call.dialog.filter, "PNG, SVG|*.png *.svg");
    const QImage saved(png);
    // The PNG is written at twice the size of the plot on screen.
    EXPECT_EQ(saved.size(), window.plot->size() * 2);

    window.saveButton->click();
    // The same button writes both formats; the name's ending decides between them.
    const QByteArray bytes = readBytes(svg);
    EXPECT_TRUE(bytes.contains("<svg")) << bytes.left(200).toStdString();
    EXPECT_TRUE(bytes.contains("<title>検量線</title>"));

    // A folder cannot be written as an image.
    ui().clearCalls();
    window.saveButton->click();
    ASSERT_EQ(ui().messages().size(), 1);
    // The message gives the path in the platform's own notation, followed by a line break and more
    // text, so only its start is compared.
    EXPECT_TRUE(ui().messages().front().startsWith("検量線の画像を保存できませんでした。\n" +
                                                  QDir::toNativeSeparators(f.appDir()) + "\n"));

    // A picture saved before is replaced only after the question; and when the disk fills
    // while it is, the one saved before stays.
    const QString overwrite = QStringLiteral("同じ名前のファイルがあります。上書きしますか");
    for (const QString& path : {png, svg}) {
        // The bytes are taken before either attempt, so the comparison at the end covers the
        // cancelled save as well as the failed one.
        const QByteArray before = readBytes(path);
        ui().clearCalls();
        ui().fileAnswers = {path};
        ui().msgBoxAnswers = {toolkit::vbCancel};
        window.saveButton->click();
        // Cancel leaves just the question: no file is written and no failure is reported.
        EXPECT_EQ(ui().messages(), QStringList({overwrite})) << path.toStdString();

        ui().clearCalls();
        ui().fileAnswers = {path};
        ui().msgBoxAnswers = {toolkit::vbYes};
        {
            // Makes writing fail past 1000 bytes, which both files exceed. The block ends the
            // limit right after the click, before the files are read and the next round begins.
            const FileSizeLimit limit(1000);
            window.saveButton->click();
        }
        // First the question, answered with yes, then the failure.
        ASSERT_EQ(ui().messages().size(), 2) << path.toStdString();
        EXPECT_EQ(ui().messages().at(0), overwrite);
        EXPECT_TRUE(ui().messages().at(1).startsWith("検量線の画像を保存できませんでした。\n"));
        EXPECT_EQ(readBytes(path), before) << path.toStdString();
    }
    // Hidden files are listed too, so a half-written file left under a similar name would be
    // found.
    EXPECT_EQ(QDir(f.appDir()).entryList({"curve*"}, QDir::Files | QDir::Hidden),
              QStringList({"curve.png", "curve.svg"}));
}

TEST_F(CurveWindowTest, ModelChosenInTheWindowGivesTheSampleMassesAndUndoTakesItBack)
{
    setUpMarkers();
    pickSamples();
    addMarkerAtHalf("45");
    CurveWindow& window = openCurve();
    // Found by its object name, so that name has to stay as it is.
    QComboBox* selector = window.findChild<QComboBox*>("modelSelector");
    ASSERT_EQ(selector, window.modelSelector);
    QStringList items;
    for (int i = 0; i < selector->count(); ++i)
        items << selector->itemText(i);
    // The order matters: the tests below choose a model by its row, and the same row is used to
    // index kModels.
    EXPECT_EQ(items, QStringList({"直線", "折れ線", "単調3次", "Southern"}));
    EXPECT_EQ(selector->currentText(), "直線");
    const QStringList lineMasses = st().List1.items();
    // The 45 has raised the line by 4.94 %, so the masses 50, 141.42 and 8.83 become 52.47, 148.41
    // and 9.27.
    EXPECT_EQ(lineMasses, QStringList({"52.47", "148.41", "9.27"}));
    EXPECT_EQ(header(window.sampleTable), QStringList({"分子量", "Rf", "95 % 予測区間"}));

    chooseModel(window, 3);
    // The state holds the model as a small integer, hence the cast.
    EXPECT_EQ(st().model, static_cast<std::uint8_t>(calibration::Model::Southern));
    // The sample at Rf 0.4 lies on the marker of 50; the others beyond the markers.
    EXPECT_EQ(st().List1.items(), QStringList({"50", "141.42", "8.83"}));
    EXPECT_EQ(selector->currentText(), "Southern");
    EXPECT_FALSE(window.whyLabel->isVisible());
    // Only the straight line has a prediction interval; for a curve the column is a guide taken
    // from the leave-one-out errors, and its heading says so.
    EXPECT_EQ(header(window.sampleTable), QStringList({"分子量", "Rf", "目安"}));
    // The larger leave-one-out error of the markers around: Rf 0.2 and 0.4 (-38.3, +28.3) for
    // the first two, 0.6 and 0.8 (+52.6, -38.3) for the last.
    EXPECT_EQ(cells(window.sampleTable), (QList<QStringList>{{"50", "0.400", "±38.3 %"},
                                                             {"141.42", "0.100", "±38.3 % 外挿"},
                                                             {"8.83", "0.900", "±52.6 % 外挿"}}));

    // A single Undo takes back the choice together with what followed from it: the masses, the
    // selector and the column heading.
    form().Toolbar1_ButtonClick("btnUndo");
    settle();
    EXPECT_EQ(st().model, static_cast<std::uint8_t>(calibration::Model::Line));
    EXPECT_EQ(st().List1.items(), lineMasses);
    EXPECT_EQ(selector->currentText(), "直線");
    EXPECT_EQ(header(window.sampleTable), QStringList({"分子量", "Rf", "95 % 予測区間"}));
}

TEST_F(CurveWindowTest, LeaveOneOutColumnFlagsAndTheModelsCompared)
{
    setUpMarkers();
    pickSamples();
    addMarkerAtHalf("45");
    CurveWindow& window = openCurve();
    EXPECT_EQ(header(window.leaveOneOutTable), QStringList({"1点抜き誤差 (%)"}));
    // The leave-one-out column is a table of its own beside the marker table, so the two must have
    // the same rows in the same order.
    EXPECT_EQ(window.leaveOneOutTable->rowCount(), window.markerTable->rowCount());

    struct Case {
        int row;  // in the selector
        QStringList flags, leftOut;
    };
    // Markers 100, 25, 50, 12.5 and 45 at Rf 0.2, 0.6, 0.4, 0.8 and 0.5. The line flags by its
    // own error (only the 45 is off by more than 10 %, as before); the curves by the marker left
    // out, never at the two ends, whose figures are extrapolations.
    const Case cases[] = {
        {0, {"", "", "", "", "!"}, {"+14.8 外挿", "+6.6", "+6.6", "+14.8 外挿", "-21.4"}},
        {1, {"", "!", "!", "", "!"}, {"-38.3 外挿", "+17.4", "+17.4", "-38.3 外挿", "-21.4"}},
        {2, {"", "!", "!", "", "!"}, {"-38.3 外挿", "+39.9", "+31.0", "-38.3 外挿", "-21.4"}},
        {3, {"", "!", "!", "", "!"}, {"-38.3 外挿", "+52.6", "+28.3", "-38.3 外挿", "-21.4"}},
    };
    for (const Case& c : cases) {
        // The loop ends on Southern, and the texts checked after it depend on that.
        chooseModel(window, c.row);
        SCOPED_TRACE(window.modelSelector->currentText().toStdString());
        QStringList flags, leftOut;
        for (int row = 0; row < window.markerTable->rowCount(); ++row) {
            flags << window.markerTable->item(row, 0)->text();
            leftOut << window.leaveOneOutTable->item(row, 0)->text();
        }
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(leftOut, c.leftOut);
        // The plot rings the same markers.
        for (int row = 0; row < window.markerTable->rowCount(); ++row)
            EXPECT_EQ(window.figures().markers.at(row).suspect, c.flags.at(row) == "!") << row;
    }
    EXPECT_EQ(header(window.modelTable), QStringList({"モデル", "平均 (%)", "最大 (%)", "比較値 (%)", ""}));
    // The sentence names the model in use, Southern after the loop, and its measure: the error
    // with the marker left out, not the distance from the line.
    EXPECT_EQ(window.noteLabel->text(),
              "1点抜き誤差は、そのマーカーを除いて当てはめたSouthernが与える分子量の誤差です。"
              "これが 10 % を超えるマーカーは赤で示します。");
    // Row 1 is the 25, which Southern misses by 52.6 % without it, so its cell turns red.
    EXPECT_EQ(window.leaveOneOutTable->item(1, 0)->foreground().color(), curveplot::kSuspectColour);
    // Over the three inner markers, whatever model is chosen. Leaving a marker out doubles the
    // gap a curve must bridge there: point to point is compared at a quarter of its mean, the
    // cubic and Southern at an eighth, and the lowest is recommended.
    EXPECT_EQ(header(window.modelTable), QStringList({"モデル", "平均 (%)", "最大 (%)", "比較値 (%)", ""}));
    // The line is compared at its plain mean. Point to point gives 18.8/4 = 4.69, the cubic 30.8/8
    // = 3.85 and Southern 34.1/8 = 4.26, so the cubic wins although its plain mean is far above
    // the line's 11.6.
    EXPECT_EQ(cells(window.modelTable), (QList<QStringList>{{"直線", "11.6", "21.4", "11.57", ""},
                                                            {"折れ線", "18.8", "21.4", "4.69", ""},
                                                            {"単調3次", "30.8", "39.9", "3.85", "推奨"},
                                                            {"Southern", "34.1", "52.6", "4.26", ""}}));
    EXPECT_EQ(window.recommendationLabel->text(),
              "単調3次 を推奨: 1点抜き誤差の平均を、抜いた点で間隔が2倍になる分だけ割った値"
              "（折れ線は ÷4、単調3次と Southern は ÷8）が 3.85 % で最も小さいため");
}

TEST_F(CurveWindowTest, MarkersOutOfOrderAreFlaggedAndTheWindowSaysWhyTheLineIsUsed)
{
    setUpMarkers();
    pickSamples();
    // 50 typed at Rf 0.5, as heavy as the 50 above it at Rf 0.4.
    addMarkerAtHalf("50");
    CurveWindow& window = openCurve();
    // With the line chosen the order of the masses does not matter, so there is nothing to explain
    // yet.
    EXPECT_FALSE(window.whyLabel->isVisible());
    const QStringList lineMasses = st().List1.items();

    // The curves need masses that fall strictly as Rf grows; two equal ones are enough to rule
    // them out. The selector keeps the user's choice while the masses come from the line.
    chooseModel(window, 3);
    EXPECT_EQ(window.modelSelector->currentText(), "Southern");
    EXPECT_TRUE(window.whyLabel->isVisible());
    // The window must show the very reason that modelUse gives, not a wording of its own.
    EXPECT_EQ(window.whyLabel->text(), calibration::modelUse(st()).why.value_or("(none)"));
    EXPECT_EQ(window.whyLabel->text(), "マーカーの分子量が Rf の順に減っていません。直線で計算しています");
    EXPECT_EQ(st().List1.items(), lineMasses);
    // The 50 at Rf 0.4 is off the line by 7.2 % only, but flagged with the one below it.
    EXPECT_EQ(table(window), (QList<QStringList>{{"", "100", "0.200", "107.17", "+7.2"},
                                                 {"", "25", "0.600", "26.79", "+7.2"},
                                                 {"!", "50", "0.400", "53.58", "+7.2"},
                                                 {"", "12.5", "0.800", "13.39", "+7.2"},
                                                 {"!", "50", "0.500", "37.89", "-24.2"}}));
    EXPECT_EQ(window.markerTable->item(2, 1)->foreground().color(), curveplot::kSuspectColour);
    // The note describes the line, because that is what computes, and adds a sentence on markers
    // out of order.
    EXPECT_EQ(window.noteLabel->text(),
              "検量線の値は、マーカーの Rf で検量線が与える分子量です。誤差が 10 % を超えるマーカーは"
              "赤で示します。分子量の順が Rf の順と合わないマーカーも赤で示します。");
}

TEST_F(CurveWindowTest, SampleRangesOfTheLineAndWithTwoMarkers)
{
    setUpMarkers();
    pickSamples();
    addMarkerAtHalf("45");
    CurveWindow& window = openCurve();
    // ln(mass) on Rf by least squares, t = 3.182 on three degrees of freedom.
    EXPECT_EQ(cells(window.sampleTable), (QList<QStringList>{{"52.47", "0.400", "33.68 – 81.73"},
                                                             {"148.41", "0.100", "84.72 – 259.97 外挿"},
                                                             {"9.27", "0.900", "5.29 – 16.24 外挿"}}));

    // Two markers: a line, but nothing left to measure its scatter with.
    for (int i = 0; i < 3; ++i) {
        // Index 2 three times, because the entries below move up: the 50, the 12.5 and the 45 go,
        // the 100 and the 25 stay.
        select(form().List5View, 2);
        form().List5_MouseDown(2);
    }
    settle();
    ASSERT_EQ(window.markerTable->rowCount(), 2);
    // The masses are back on the line through 100 and 25. The mark for extrapolation does not need
    // the scatter: Rf 0.1 and 0.9 are outside 0.2 to 0.6, so it stays beside the dash.
    EXPECT_EQ(cells(window.sampleTable), (QList<QStringList>{{"50", "0.400", "—"},
                                                             {"141.42", "0.100", "— 外挿"},
                                                             {"8.83", "0.900", "— 外挿"}}));
    // With just two markers there is none between others, so no model has an error to compare and
    // nothing is recommended.
    EXPECT_EQ(cells(window.modelTable), (QList<QStringList>{{"直線", "—", "—", "—", ""},
                                                            {"折れ線", "—", "—", "—", ""},
                                                            {"単調3次", "—", "—", "—", ""},
                                                            {"Southern", "—", "—", "—", ""}}));
    // Asks whether the label itself was hidden; isVisible would also be false because of a hidden
    // parent.
    EXPECT_TRUE(window.recommendationLabel->isHidden());
}

TEST_F(CurveWindowTest, CopyPutsTheTablesBesideThePlot)
{
    setUpMarkers();
    pickSamples();
    addMarkerAtHalf("45");
    CurveWindow& window = openCurve();
    window.copyButton->click();
    // Picture and text travel in one clipboard entry, so a program that pastes picks the one it
    // can use. The clipboard owns the object.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(copied->imageData()).convertToFormat(QImage::Format_RGB32),
              window.plotImage());
    // Cells are parted by tabs and a blank line parts the two tables. Extrapolation gets a column
    // of its own here instead of following the number, so the numbers paste as plain cells; the
    // tab before it is written even when it is empty, which keeps the columns aligned.
    EXPECT_EQ(copied->text(),
              "分子量\tRf\t誤差 (%)\t1点抜き誤差 (%)\t外挿\n"
              "100\t0.200\t+4.9\t+14.8\t外挿\n"
              "25\t0.600\t+4.9\t+6.6\t\n"
              "50\t0.400\t+4.9\t+6.6\t\n"
              "12.5\t0.800\t+4.9\t+14.8\t外挿\n"
              "45\t0.500\t-17.5\t-21.4\t\n"
              "\n"
              "分子量\tRf\t95 % 予測区間\t外挿\n"
              "52.47\t0.400\t33.68 – 81.73\t\n"
              "148.41\t0.100\t84.72 – 259.97\t外挿\n"
              "9.27\t0.900\t5.29 – 16.24\t外挿\n");
}

// Whether a pixel within a row of (x, y) is the curve's dark grey.
bool curveNear(const QImage& image, int x, int y)
{
    // The three rows allow for the rounding of the computed height and for a thin line falling
    // between two rows.
    for (int dy = -1; dy <= 1; ++dy) {
        const QColor c = image.pixelColor(x, y + dy);
        // Grey means the three channels are nearly equal, which keeps out the coloured points, and
        // the limit on red keeps out a light background.
        if (c.red() < 160 && std::abs(c.red() - c.green()) < 20 && std::abs(c.green() - c.blue()) < 20)
            return true;
    }
    return false;
}

TEST_F(CurveWindowTest, EachModelIsDrawnAndTabulatedAsItGivesTheMasses)
{
    setUpMarkers();
    pickSamples();
    addMarkerAtHalf("45");
    CurveWindow& window = openCurve();
    // Markers 100, 25, 50, 12.5 and 45 at Rf 0.2, 0.6, 0.4, 0.8 and 0.5, as the models take them.
    const std::vector<calibration::MarkerPoint> markers = calibration::modelUse(st()).markers;
    // The lookups by index further down count on these five.
    ASSERT_EQ(markers.size(), 5u);
    struct Case {
        int row;
        QString valueHeader;
        QStringList values, errors;
        QString summary;
    };
    // Point to point without the 100, the line through 50 at Rf 0.4 and 45 at 0.5 is extended to
    // 0.2: 50 · (50/45)² = 61.728, cut to 61.72, which is 38.3 % too low. Only the first two
    // values are written out for each model.
    const Case cases[] = {
        {0, "検量線の値", {"104.94", "26.23"}, {"+4.9", "+4.9", "+4.9", "+4.9", "-17.5"}, ""},
        // A curve gives every marker back: the figures are those with the marker left out.
        {1, "1点抜きの値", {"61.72", "29.36"}, {"-38.3", "+17.4", "+17.4", "-38.3", "-21.4"},
         "折れ線: すべてのマーカーを通る曲線（式はありません）"},
        {3, "1点抜きの値", {"61.72", "38.15"}, {"-38.3", "+52.6", "+28.3", "-38.3", "-21.4"},
         "Southern: すべてのマーカーを通る曲線（式はありません）"},
    };
    for (const Case& c : cases) {
        chooseModel(window, c.row);
        const calibration::Model model = calibration::kModels[c.row];
        SCOPED_TRACE(calibration::modelKey(model).toStdString());
        EXPECT_EQ(window.figures().model, model);
        EXPECT_EQ(window.markerTable->horizontalHeaderItem(3)->text(), c.valueHeader);
        QStringList values, errors;
        for (int row = 0; row < window.markerTable->rowCount(); ++row) {
            values << window.markerTable->item(row, 3)->text();
            errors << window.markerTable->item(row, 4)->text();
        }
        EXPECT_EQ(errors, c.errors);
        if (model != calibration::Model::Line) {
            // The values are the leave-one-out masses, cut as the lists cut masses.
            const std::vector<calibration::LeaveOneOut> out = calibration::leaveOneOut(model, markers);
            for (std::size_t i = 0; i < out.size(); ++i)
                EXPECT_EQ(values.at(static_cast<qsizetype>(i)), calibration::massText(*out[i].mass)) << i;
            EXPECT_EQ(window.summaryLabel->text(), c.summary);
        } else {
            EXPECT_TRUE(window.summaryLabel->text().startsWith("ln(分子量) = 切片 + 傾き × Rf\n傾き "));
        }
        EXPECT_EQ(values.mid(0, 2), c.values.mid(0, 2));

        // The plotted curve passes where the model puts the masses between the markers, which
        // the line misses by many pixels.
        QImage image(640, 480, QImage::Format_RGB32);
        QPainter painter(&image);
        const std::vector<curveplot::PlotPoint> points =
            curveplot::paint(painter, QRectF(0, 0, 640, 480), window.figures(), window.font());
        painter.end();
        // The position of a marker's point. It assumes the marker was painted, as the result of
        // the search is used unchecked.
        const auto at = [&](int index) {
            return std::find_if(points.begin(), points.end(),
                                [&](const curveplot::PlotPoint& p) { return !p.sample && p.index == index; })
                ->at;
        };
        // Rf 0.2 (100) and 0.8 (12.5) fix the plot's scales.
        const QPointF p100 = at(0), p12 = at(3);
        // Rf runs linearly across the plot: 0.5 is halfway between the points of the 100 and the
        // 12.5.
        const auto toX = [&](double rf) { return p100.x() + (rf - 0.2) / 0.6 * (p12.x() - p100.x()); };
        // Masses run on a logarithmic scale: 35.36 has log10 1.5485, halfway between 2 and 1.0969,
        // so it lies halfway down. An empirical check of the axes, with no need for the plot's own
        // margins.
        const auto toY = [&](double mass) {
            return p100.y() + (std::log10(mass) - 2) / (std::log10(12.5) - 2) * (p12.y() - p100.y());
        };
        const calibration::ModelCurve curve(model, markers);
        // The straight line through the same markers serves as the contrast: a plot that ignored
        // the chosen model would follow it.
        const calibration::ModelCurve line(calibration::Model::Line, markers);
        int apart = 0;
        // These Rf values lie between the markers, where the points do not cover the curve.
        for (const double rf : {0.3, 0.45, 0.55, 0.7}) {
            const int x = static_cast<int>(std::lround(toX(rf)));
            EXPECT_TRUE(curveNear(image, x, static_cast<int>(std::lround(toY(curve.at(rf)->mass))))) << rf;
            // Where the two run within 4 pixels of each other the test cannot tell them apart,
            // because curveNear looks one row up and down and the curve has a width. Such places
            // are passed over.
            if (model != calibration::Model::Line && std::abs(toY(curve.at(rf)->mass) - toY(line.at(rf)->mass)) > 4) {
                EXPECT_FALSE(curveNear(image, x, static_cast<int>(std::lround(toY(line.at(rf)->mass))))) << rf;
                ++apart;
            }
        }
        if (model != calibration::Model::Line) {
            // Makes sure that at least one Rf was really compared; otherwise the check against the
            // line could pass without having looked anywhere.
            EXPECT_GT(apart, 0);
        }
    }
}
