// The status line above the canvas through a measurement made by mouse: what each mode asks
// for, the mass the next marker click offers (peeked, not taken), the calibration with its
// warnings, and a place that leaves every other control where it was.
#include "measurementfixture.h"

#include "toolkit/layout.h"
#include "calibration/models.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace scenario;

namespace {

const QString kOpen = QStringLiteral("Open で画像を開いてください");
const QString kSetting = QStringLiteral("Setting で泳動範囲を設定してください");
const QString kStart = QStringLiteral("泳動開始線の両端をクリックしてください");
const QString kEnd = QStringLiteral("泳動終了線の両端をクリックしてください");
const QString kMarkers = QStringLiteral("マーカーのバンドをクリックしてください");
const QString kSamples = QStringLiteral("サンプルのバンドをクリックしてください");

QString nextMass(const QString& mass) { return kMarkers + QStringLiteral("（次の分子量: %1）").arg(mass); }

// A window that starts without a picture; the picture is opened as the Open window does.
struct StatusLine : MeasurementFixture {
    void SetUp() override {}

    // Opens the picture and gives the measurement the model (the model remembered for new
    // measurements, which other tests' windows start with, is left alone).
    void openWithModel(calibration::Model model)
    {
        picture = gelPicture(canvas().ScaleWidth(), canvas().ScaleHeight());
        const QString path = savePicture(picture, f.appDir(), "gel.bmp", "BMP");
        ASSERT_EQ(form().openGelPicture(path), Form1::PictureOpening::Opened);
        st().model = static_cast<std::uint8_t>(model);
    }

    // The whole text, in the tool tip too; shown whole where it fits, else its start with
    // an ellipsis, within the line's width.
    void expectLine(const QString& text, const char* step)
    {
        EXPECT_EQ(form().statusLineText(), text) << step;
        EXPECT_EQ(form().StatusLine->toolTip(), text) << step;
        const QLabel& line = *form().StatusLine;
        const QString shown = line.text();
        const int room = line.contentsRect().width();
        if (line.fontMetrics().horizontalAdvance(text) <= room) {
            EXPECT_EQ(shown, text) << step;
        } else {
            EXPECT_TRUE(shown.endsWith(QStringLiteral("…")) && text.startsWith(shown.chopped(1)))
                << step << ": " << shown.toStdString();
            EXPECT_LE(line.fontMetrics().horizontalAdvance(shown), room) << step;
        }
    }

    // The defaults the mass prompts offered, in order.
    QStringList offered() const
    {
        QStringList defaults;
        for (const RecordedCall& call : f.ui->calls)
            if (call.kind == RecordedCall::InputBox)
                defaults << call.defaultText;
        return defaults;
    }
};

}  // namespace

TEST_F(StatusLine, FollowsAWholeMeasurementWithTheMassesTheMarkerFileOffers)
{
    EXPECT_EQ(form().StatusLine->objectName(), QStringLiteral("statusLine"));
    expectLine(kOpen, "start");
    writeMarkerFile("\"100\"\r\n\"60\"\r\n\"25\"\r\n");
    openWithModel(calibration::Model::PointToPoint);
    expectLine(kSetting, "Open");
    form().Toolbar1_ButtonClick("btnSetting");
    expectLine(kStart, "Setting");
    click(10, 20);
    expectLine(kStart, "start line, one end");
    click(310, 20);
    expectLine(kEnd, "start line");
    line(10, 220, 310, 220);
    // Shown before the click that offers it, and offered all the same.
    expectLine(nextMass("100"), "end line");
    marker(40, 60);
    const QString tooFew = QStringLiteral("直線 · マーカー 1 · マーカーが２点未満です。直線で計算しています");
    expectLine(nextMass("60") + "  " + tooFew, "marker 100");
    form().undo();
    expectLine(nextMass("100"), "marker undone");
    form().redo();
    expectLine(nextMass("60") + "  " + tooFew, "marker redone");
    marker(60, 100);
    expectLine(nextMass("25") + "  " + QStringLiteral("折れ線 · マーカー 2"), "marker 60");
    // The last mass in the file: nothing more is offered.
    marker(80, 140);
    expectLine(kMarkers + "  " + QStringLiteral("折れ線 · マーカー 3"), "marker 25");
    marker(100, 180, "12.5");
    // Left out, 60 comes back as √(100 · 25) = 50 (−16.67 %), 25 as √(60 · 12.5) = 27.39
    // (+9.54 %): 13.1 % on average.
    const QString four = QStringLiteral("折れ線 · マーカー 4 · LOO 平均 13.1 %");
    expectLine(kMarkers + "  " + four, "marker 12.5");
    EXPECT_EQ(offered(), (QStringList{"100", "60", "25", ""}));

    form().Toolbar1_ButtonClick("btnAnalyze");
    expectLine(kSamples + "  " + four, "Analyze");
    click(200, 120);
    expectLine(kSamples + "  " + four, "sample");
    // Markers added from the settings window are offered nothing, though Analyze wrote the
    // file anew.
    rightClick(200, 200);
    ASSERT_NE(form().settingsWindow(), nullptr);
    form().settingsWindow()->Command2->click();
    deleteDeferred();
    ASSERT_EQ(st().flag2, 1);
    expectLine(kMarkers + "  " + four, "adding markers");
    EXPECT_EQ(readBytes(st().markerpath), QByteArray("\"100\"\r\n\"60\"\r\n\"25\"\r\n\"12.5\"\r\n"));

    form().Toolbar1_ButtonClick("btnReset");
    expectLine(kSetting, "Reset");
}

TEST_F(StatusLine, NamesTheMarkersOutOfOrderAndWhyTheChosenModelIsNotUsed)
{
    // The marker file as first created: one empty item, so nothing is offered.
    writeMarkerFile("\"\"\r\n");
    openWithModel(calibration::Model::Line);
    form().Toolbar1_ButtonClick("btnSetting");
    line(10, 20, 310, 20);
    line(10, 220, 310, 220);
    expectLine(kMarkers, "range");
    // 45 at Rf 0.2 lies above 66.2 at Rf 0.4.
    marker(40, 60, "45");
    marker(60, 100, "66.2");
    marker(80, 140, "29");
    const QString order = QStringLiteral("マーカーの順序: 45 が 66.2 より上にあります");
    expectLine(kMarkers + QStringLiteral("  直線 · マーカー 3 · ") + order, "three markers");

    // A model through the markers needs the masses in order: the line gives the masses.
    st().model = static_cast<std::uint8_t>(calibration::Model::MonotoneCubic);
    ui().inputAnswers.push_back(QStringLiteral("97.4"));
    form().editMarkerMass(2);
    const QString notUsed = QStringLiteral("マーカーの分子量が Rf の順に減っていません。直線で計算しています");
    EXPECT_EQ(form().statusLineText(), kMarkers + QStringLiteral("  直線 · マーカー 3 · ") + notUsed +
                                           QStringLiteral(" · マーカーの順序: 45 が 66.2 より上にあります · "
                                                          "マーカーの順序: 66.2 が 97.4 より上にあります"));
    // Too long for the line: cut with an ellipsis, whole in the tool tip.
    EXPECT_TRUE(form().StatusLine->text().endsWith(QStringLiteral("…")));
    expectLine(form().statusLineText(), "model not used");

    ui().inputAnswers.push_back(QStringLiteral("29"));
    form().editMarkerMass(2);
    ui().inputAnswers.push_back(QStringLiteral("97.4"));
    form().editMarkerMass(0);
    expectLine(kMarkers + QStringLiteral("  単調3次 · マーカー 3"), "masses mended");
}

TEST_F(StatusLine, LeavesEveryOtherControlWhereItWasAndFollowsTheMolecularMassCaption)
{
    writeMarkerFile("\"97.4\"\r\n");
    openWithModel(calibration::Model::Line);
    form().Toolbar1_ButtonClick("btnSetting");
    line(10, 20, 310, 20);
    line(10, 220, 310, 220);
    ASSERT_EQ(form().statusLineText(), nextMass("97.4"));

    // The places of the controls without a status line, in pixels of the window's client
    // area below the toolbar, at the design size and at the smallest.
    struct Case {
        int width, height;
        QRect picture, list5, list1, text1;
        QPoint label4, label1;
    };
    const Case cases[] = {
        {layout::kDesignWidth, layout::kDesignHeight, QRect(8, 39, 403, 355), QRect(423, 39, 89, 355),
         QRect(528, 39, 89, 355), QRect(8, 417, 611, 25), QPoint(13, 401), QPoint(472, 7)},
        // The smallest whole number of pixels wide.
        {8505, layout::kMinimumHeight, QRect(8, 39, 358, 333), QRect(378, 39, 78, 333),
         QRect(473, 39, 78, 333), QRect(8, 395, 544, 14), QPoint(13, 379), QPoint(416, 7)},
    };
    for (const Case& c : cases) {
        form().setOuterSizeTwips(c.width, c.height);
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(st().fwide, c.width) << size;
        EXPECT_EQ(st().fheigh, c.height) << size;
        EXPECT_EQ(form().Picture1->geometry(), c.picture) << size;
        EXPECT_EQ(form().List5View->geometry(), c.list5) << size;
        EXPECT_EQ(form().List1View->geometry(), c.list1) << size;
        EXPECT_EQ(form().Text1->geometry(), c.text1) << size;
        EXPECT_EQ(form().Label4->pos(), c.label4) << size;
        EXPECT_EQ(form().Label1->pos(), c.label1) << size;

        // From 120 twips to 120 twips short of Molecular Mass, inside the band between the
        // toolbar and the canvas, clear of every other control.
        const QRect line = form().StatusLine->geometry();
        EXPECT_EQ(line.left(), 8) << size;
        EXPECT_EQ(line.right() + 1, c.label1.x() - 8) << size;
        EXPECT_GE(line.top(), 0) << size;
        EXPECT_LE(line.bottom(), c.picture.top()) << size;
        EXPECT_GE(line.height(), form().StatusLine->fontMetrics().height()) << size;
        for (const QWidget* other : std::initializer_list<const QWidget*>{
                 form().Picture1, form().List5View, form().List1View, form().Text1, form().Label1,
                 form().Label2, form().Label3, form().Label4})
            EXPECT_FALSE(line.intersects(other->geometry())) << size << " " << other->metaObject()->className();
        EXPECT_EQ(form().StatusLine->toolTip(), nextMass("97.4")) << size;
        if (c.width == layout::kDesignWidth) {
            EXPECT_EQ(form().StatusLine->text(), nextMass("97.4"));
        }
    }
}
