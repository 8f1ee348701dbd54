// FitLine and band on the main window: the lists, the drawn bands, the Output button and
// what the user is told.
#include "app/form1.h"
#include "calibration/fit.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include "support/scriptedinteraction.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QColor kGrey(128, 128, 128);
const QString kNotComputed = QStringLiteral("N/A");
const QString kHint = QStringLiteral("計算できなかった値は「N/A」と表示しています。");

// A measurement with horizontal lines at y 20 and 220 on a grey canvas, in marker entry.
struct BandFixture : ::testing::Test {
    void SetUp() override
    {
        MeasurementState& st = form().state();
        st.List8.setItems({"0", "20", "400", "20", "0", "20"});
        st.List9.setItems({"0", "220", "400", "220", "0", "220"});
        st.startslope = 0;
        st.startconst = 20;
        st.endslope = 0;
        st.endconst = 220;
        st.flag = kMarkerEntry;
        toolkit::CanvasView& canvas = *form().Picture1;
        ASSERT_GE(canvas.ScaleWidth(), 250);
        ASSERT_GE(canvas.ScaleHeight(), 240);
        QImage grey(8, 8, QImage::Format_RGB32);
        grey.fill(kGrey);
        canvas.image().paintPicture(grey, 0, 0, canvas.ScaleWidth(), canvas.ScaleHeight());
    }

    Form1& form() { return *f.form; }
    ScriptedInteraction& ui() { return *f.ui; }
    QColor pixel(int x, int y) { return QColor(form().Picture1->image().pixel(x, y)); }

    void addMarker(const QString& mass, float x, float y)
    {
        MeasurementState& st = form().state();
        st.List11.AddItem(numbertext::doubleText(static_cast<double>(y) - 20));
        st.List5.AddItem(mass);
        st.List6.AddItem(numbertext::singleText(y));
        st.List7.AddItem(numbertext::singleText(x));
    }
    void addSample(float x, float y)
    {
        form().state().List2.AddItem(numbertext::singleText(x));
        form().state().List3.AddItem(numbertext::singleText(y));
    }
    // What a sample click runs.
    void sampleClick(float x, float y)
    {
        addSample(x, y);
        form().FitLine();
        form().band();
    }

    Form1Fixture f;
};

}  // namespace

TEST_F(BandFixture, TheWorkedExampleIsListedAndDrawn)
{
    addMarker("100", 100, 60);
    addMarker("25", 100, 140);
    EXPECT_FALSE(form().buttonEnabled(btnOutputIndex));
    sampleClick(150, 100);

    const MeasurementState& st = form().state();
    EXPECT_EQ(st.List10.items(), (QStringList{"0.2", "0.6"}));
    EXPECT_EQ(numbertext::doubleText(st.fitslope), "-3.46573590279974");
    EXPECT_EQ(numbertext::doubleText(st.fitconst), "5.29831736654804");
    EXPECT_EQ(st.List1.items(), QStringList{"50"});
    EXPECT_EQ(st.List4.items(), QStringList{"0.4"});
    EXPECT_EQ(st.ystart, 20);
    EXPECT_EQ(st.yend, 220);
    EXPECT_EQ(st.yspan, 200);
    EXPECT_TRUE(form().buttonEnabled(btnOutputIndex));
    EXPECT_TRUE(ui().messages().isEmpty());

    // The white label box (151, 89)-(166, 99), blue text from (154, 89) inside it.
    int blue = 0;
    for (int y = 88; y <= 100; ++y) {
        for (int x = 150; x <= 167; ++x) {
            const bool inBox = x >= 151 && x <= 166 && y >= 89 && y <= 99;
            const QColor colour = pixel(x, y);
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const bool onCross = (x == 150 && y >= 95) || (y == 100 && x <= 155);
            if (!inBox && !onCross) {
                EXPECT_EQ(colour, kGrey);
            } else if (!inBox) {
                EXPECT_EQ(colour, toolkit::kGreen);
            } else if (colour == toolkit::kBlue) {
                ++blue;
                EXPECT_GE(x, 154);
            } else {
                EXPECT_EQ(colour, toolkit::kWhite);
            }
        }
    }
    EXPECT_GT(blue, 5);
    EXPECT_EQ(pixel(151, 89), toolkit::kWhite);
    EXPECT_EQ(pixel(166, 89), toolkit::kWhite);
    EXPECT_EQ(pixel(151, 99), toolkit::kWhite);
    EXPECT_EQ(pixel(166, 99), toolkit::kWhite);

    // The green cross, both ends included.
    for (int d = -5; d <= 5; ++d) {
        EXPECT_EQ(pixel(150 + d, 100), toolkit::kGreen);
        EXPECT_EQ(pixel(150, 100 + d), toolkit::kGreen);
    }
    EXPECT_EQ(pixel(144, 100), kGrey);
    EXPECT_EQ(pixel(156, 100), kGrey);
    EXPECT_EQ(pixel(150, 94), kGrey);
    EXPECT_EQ(pixel(150, 106), kGrey);
}

TEST_F(BandFixture, RunningAgainGivesTheSameTexts)
{
    addMarker("100", 100, 60);
    addMarker("50", 120, 100);
    addMarker("25", 100, 140);
    addSample(150, 100);
    addSample(60, 180);
    form().FitLine();
    form().band();
    const QStringList masses = form().state().List1.items();
    const QStringList rfs = form().state().List4.items();
    const QStringList markerRfs = form().state().List10.items();
    ASSERT_EQ(masses.size(), 2);
    form().band();
    EXPECT_EQ(form().state().List1.items(), masses);
    EXPECT_EQ(form().state().List4.items(), rfs);
    EXPECT_EQ(form().state().List10.items(), markerRfs);
    EXPECT_EQ(form().state().List10.items(), (QStringList{"0.2", "0.4", "0.6"}));
}

TEST_F(BandFixture, TheFirstMarkerAloneIsNoCauseForAMessage)
{
    addMarker("100", 100, 60);
    form().FitLine();
    form().band();
    EXPECT_TRUE(ui().calls.empty());
    EXPECT_FALSE(form().buttonEnabled(btnOutputIndex));
    EXPECT_EQ(form().state().List10.items(), QStringList{"0.2"});
    EXPECT_EQ(form().state().fitslope, 0);
    EXPECT_EQ(form().state().fitconst, 0);
}

TEST_F(BandFixture, MarkersAtOneRfListTheBandsAsNotComputedAndTellOnce)
{
    addMarker("100", 100, 60);
    addMarker("25", 200, 60);
    sampleClick(150, 100);

    const MeasurementState& st = form().state();
    EXPECT_EQ(st.List1.items(), QStringList{kNotComputed});
    EXPECT_EQ(st.List4.items(), QStringList{"0.4"});
    EXPECT_EQ(st.List10.items(), (QStringList{"0.2", "0.2"}));
    EXPECT_EQ(st.fitslope, 0);
    EXPECT_EQ(st.fitconst, 0);
    EXPECT_EQ(ui().messages(),
              QStringList{QStringLiteral("すべての分子量マーカーが同じ Rf の位置にあるため、"
                                         "検量線を求められません。Rf の異なる分子量マーカーを"
                                         "設定してください。\n")
                          + kHint});
    ASSERT_EQ(ui().calls.size(), 1u);
    EXPECT_EQ(ui().calls[0].style, toolkit::vbOKOnly);
    EXPECT_TRUE(form().buttonEnabled(btnOutputIndex));

    // The band is drawn with its text in the label: box (151, 89)-(172, 99).
    EXPECT_EQ(pixel(150, 100), toolkit::kGreen);
    EXPECT_EQ(pixel(151, 89), toolkit::kWhite);
    EXPECT_EQ(pixel(172, 99), toolkit::kWhite);
    EXPECT_EQ(pixel(173, 99), kGrey);
}

TEST_F(BandFixture, OneMarkerWithBandsTellsWhyTheyHaveNoMass)
{
    addMarker("100", 100, 60);
    addSample(150, 100);
    addSample(150, 180);
    form().band();
    EXPECT_EQ(form().state().List1.items(), (QStringList{kNotComputed, kNotComputed}));
    EXPECT_EQ(form().state().List4.items(), (QStringList{"0.4", "0.8"}));
    EXPECT_EQ(ui().messages(),
              QStringList{QStringLiteral("分子量マーカーが２点未満のため、サンプルの分子量を計算"
                                         "できません。少なくとも２点の分子量マーカーを設定して"
                                         "ください。\n")
                          + kHint});
    EXPECT_FALSE(form().buttonEnabled(btnOutputIndex));
}

TEST_F(BandFixture, BadMassFromADataFileNeverGivesANumber)
{
    addMarker("100", 100, 60);
    addMarker("-25", 100, 140);
    sampleClick(150, 100);
    EXPECT_EQ(form().state().List1.items(), QStringList{kNotComputed});
    EXPECT_EQ(form().state().List10.items(), (QStringList{"0.2", "0.6"}));
    EXPECT_EQ(ui().messages(),
              QStringList{QStringLiteral("マーカー一覧の2番目（-25）の分子量が正の数ではないため、"
                                         "検量線を求められません。該当するマーカーを削除して"
                                         "設定し直してください。\n")
                          + kHint});
}

TEST_F(BandFixture, ABandBeyondTheCalibrationIsNotComputedRatherThanInfinite)
{
    // Markers one pixel apart with masses a thousandfold apart: a very steep line.
    addMarker("1000000", 100, 60);
    addMarker("1", 100, 61);
    sampleClick(150, 0);
    sampleClick(150, 100);
    const QStringList masses = form().state().List1.items();
    ASSERT_EQ(masses.size(), 2);
    EXPECT_EQ(masses[0], kNotComputed);
    EXPECT_EQ(masses[1], "0");
    for (const QString& text : form().state().List4.items() + form().state().List10.items()) {
        EXPECT_FALSE(text.contains("inf", Qt::CaseInsensitive));
        EXPECT_FALSE(text.contains("nan", Qt::CaseInsensitive));
    }
    const QString tooLarge = QStringLiteral("サンプル一覧の1番目は推定分子量が大きすぎるため、"
                                            "計算できません。検量線から大きく外れた位置です。\n")
                             + kHint;
    // Each click tells once, the second again about the first band.
    EXPECT_EQ(ui().messages(), (QStringList{tooLarge, tooLarge}));
}

TEST_F(BandFixture, NoMarkersLeaveTheCalibrationUntouched)
{
    MeasurementState& st = form().state();
    st.fitslope = -2;
    st.fitconst = 5;
    st.List10.AddItem("0.5");
    form().FitLine();
    form().band();
    EXPECT_EQ(st.fitslope, -2);
    EXPECT_EQ(st.fitconst, 5);
    EXPECT_EQ(st.List10.items(), QStringList{"0.5"});
    EXPECT_TRUE(st.List1.items().isEmpty());
    EXPECT_TRUE(ui().calls.empty());
}
