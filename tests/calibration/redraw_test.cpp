// The canvas redraw: picture, red lines, marker labels and crosses, buttons and mode.
#include "app/form1.h"
#include "toolkit/layout.h"
#include "support/scriptedinteraction.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"
#include "toolkit/canvasview.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kRedPixel = qRgb(255, 0, 0);
constexpr QRgb kBluePixel = qRgb(0, 0, 255);
constexpr QRgb kBlackPixel = qRgb(0, 0, 0);
constexpr QRgb kWhitePixel = qRgb(255, 255, 255);

// A measurement on a plain grey picture painted at the design size: a horizontal start
// line, a tilted end line and one marker at (100, 80) of mass 66.2.
class Redraw : public ::testing::Test {
protected:
    Redraw()
    {
        QImage grey(64, 48, QImage::Format_RGB32);
        grey.fill(kGrey);
        picture = savePicture(grey, folder.path(), "gel.bmp", "BMP");
        MeasurementState& st = state();
        st.fpath = picture;
        st.fwide2 = 9510;
        st.fheigh2 = 7995;
        st.List8.setItems({"10", "20", "300", "20", "0", "20"});
        st.List9.setItems({"10", "300", "300", "320", "0.0689655172413793", "299.310344827586"});
        st.List5.setItems({"66.2"});
        st.List6.setItems({"80"});
        st.List7.setItems({"100"});
        st.List11.setItems({"60"});
        st.flag = kSamplePicking;
    }

    Form1& form() { return *fixture.form; }
    MeasurementState& state() { return form().state(); }
    const toolkit::CanvasView& canvas() { return *form().Picture1; }
    QRgb at(int x, int y) { return canvas().image().pixel(x, y); }

    Form1Fixture fixture;
    QTemporaryDir folder;
    QString picture;
};

}  // namespace

TEST_F(Redraw, MarkerGetsItsBlackLabelWhiteTextAndBlueCross)
{
    ASSERT_TRUE(form().calculate());
    EXPECT_TRUE(fixture.ui->calls.empty());

    // The label box from (101, 69) to (128, 79): black, with the text in white in it.
    int white = 0, firstWhiteX = 1000;
    for (int y = 69; y <= 79; ++y)
        for (int x = 101; x <= 128; ++x) {
            const QRgb p = at(x, y);
            ASSERT_TRUE(p == kBlackPixel || p == kWhitePixel) << x << "," << y;
            if (p == kWhitePixel) {
                ++white;
                firstWhiteX = std::min(firstWhiteX, x);
            }
        }
    EXPECT_GT(white, 20);
    EXPECT_GE(firstWhiteX, 103);  // no ink left of where the text is written
    // Exactly the text written at (103, 69) in white over that black box.
    toolkit::CanvasImage reference;
    reference.setInnerSize(canvas().ScaleWidth(), canvas().ScaleHeight());
    reference.box(101, 69, 128, 79, toolkit::kBlack);
    reference.print(103, 69, QStringLiteral("66.2"), toolkit::kWhite);
    for (int y = 69; y <= 79; ++y)
        for (int x = 101; x <= 128; ++x)
            EXPECT_EQ(at(x, y), reference.pixel(x, y)) << x << "," << y;
    for (const QPoint outside : {QPoint(100, 69), QPoint(129, 69), QPoint(101, 68), QPoint(128, 68),
                                 QPoint(129, 79), QPoint(101, 80 + 6), QPoint(128, 80)})
        EXPECT_EQ(at(outside.x(), outside.y()), kGrey) << outside.x() << "," << outside.y();

    // The cross: (95, 80)-(105, 80) and (100, 75)-(100, 85), both ends included.
    for (int x = 95; x <= 105; ++x)
        EXPECT_EQ(at(x, 80), kBluePixel) << x;
    for (int y = 75; y <= 85; ++y)
        EXPECT_EQ(at(100, y), kBluePixel) << y;
    EXPECT_EQ(at(94, 80), kGrey);
    EXPECT_EQ(at(106, 80), kGrey);
    EXPECT_EQ(at(100, 74), kGrey);
    EXPECT_EQ(at(100, 86), kGrey);
    EXPECT_EQ(at(99, 79), kGrey);
}

TEST_F(Redraw, LinesRunInRedFromPointToPoint)
{
    ASSERT_TRUE(form().calculate());
    for (int x = 10; x <= 300; ++x)
        EXPECT_EQ(at(x, 20), kRedPixel) << x;
    EXPECT_EQ(at(9, 20), kGrey);
    EXPECT_EQ(at(301, 20), kGrey);

    // The tilted end line: both clicked points, one pixel in every column between, and
    // nothing beyond its ends.
    EXPECT_EQ(at(10, 300), kRedPixel);
    EXPECT_EQ(at(300, 320), kRedPixel);
    for (int x = 10; x <= 300; ++x) {
        int red = 0;
        for (int y = 295; y <= 325; ++y)
            red += at(x, y) == kRedPixel;
        EXPECT_EQ(red, 1) << x;
    }
    EXPECT_EQ(at(9, 300), kGrey);
    EXPECT_EQ(at(301, 320), kGrey);
}

TEST_F(Redraw, RepaintsThePictureAndLeavesNothingHighlighted)
{
    toolkit::CanvasImage& drawn = form().Picture1->image();
    drawn.line(195, 200, 205, 200, toolkit::kRed);  // a highlighted band
    drawn.box(250, 250, 260, 260, toolkit::kGreen);
    state().mselx = 200;
    state().msely = 200;
    state().sselx = 12;
    state().ssely = 34;

    ASSERT_TRUE(form().calculate());
    EXPECT_EQ(at(200, 200), kGrey);
    EXPECT_EQ(at(255, 255), kGrey);
    EXPECT_EQ(at(0, 0), kGrey);
    EXPECT_EQ(at(canvas().ScaleWidth() - 1, canvas().ScaleHeight() - 1), kGrey);
    EXPECT_EQ(state().flag, kMarkerEntry);
    EXPECT_EQ(state().mselx, 0);
    EXPECT_EQ(state().msely, 0);
    EXPECT_EQ(state().sselx, 0);
    EXPECT_EQ(state().ssely, 0);
    // The lists are read, never changed.
    EXPECT_EQ(state().List5.items(), QStringList({"66.2"}));
    EXPECT_EQ(state().List8.ListCount(), 6);
}

TEST_F(Redraw, AnalyzeAndSaveFollowTheCounts)
{
    const struct {
        int markers, samples;
        bool analyzeBefore, saveBefore;
        bool analyzeAfter, saveAfter;
    } cases[] = {
        {1, 1, false, false, false, false},  // one marker: Analyze keeps its state
        {1, 1, true, true, true, true},      // nothing is disabled here
        {2, 1, false, false, true, false},
        {3, 2, false, false, true, true},
        {0, 2, false, false, false, true},
    };
    for (const auto& c : cases) {
        QStringList masses, ys, xs, samples;
        for (int i = 0; i < c.markers; ++i) {
            masses << QString::number(90 - 10 * i);
            ys << QString::number(80 + 40 * i);
            xs << "100";
        }
        for (int i = 0; i < c.samples; ++i)
            samples << "50.12";
        state().List5.setItems(masses);
        state().List6.setItems(ys);
        state().List7.setItems(xs);
        state().List1.setItems(samples);
        form().setButtonEnabled(btnAnalyzeIndex, c.analyzeBefore);
        form().setButtonEnabled(btnSaveIndex, c.saveBefore);
        ASSERT_TRUE(form().calculate());
        EXPECT_EQ(form().buttonEnabled(btnAnalyzeIndex), c.analyzeAfter) << c.markers << " " << c.samples;
        EXPECT_EQ(form().buttonEnabled(btnSaveIndex), c.saveAfter) << c.markers << " " << c.samples;
    }
}

TEST_F(Redraw, RestoresTheWindowSizeThePictureWasPaintedAt)
{
    form().setOuterSizeTwips(10500, 8400);
    ASSERT_EQ(form().outerWidthTwips(), 10500);
    ASSERT_TRUE(form().calculate());
    EXPECT_EQ(form().outerWidthTwips(), 9510);
    EXPECT_EQ(form().outerHeightTwips(), 7995);
    EXPECT_EQ(form().Picture1->width(), layout::pixels(6040));
    EXPECT_EQ(form().Picture1->height(), layout::pixels(5330));
    EXPECT_EQ(at(canvas().ScaleWidth() - 1, canvas().ScaleHeight() - 1), kGrey);
}

TEST_F(Redraw, MaximizedKeepsTheCanvasAtThePaintedSize)
{
    form().showMaximized();
    QCoreApplication::processEvents();
    if (!form().isMaximizedWindow())
        GTEST_SKIP() << "the platform does not maximize windows";
    form().setCanvasSizeTwips(3000, 3000);
    ASSERT_TRUE(form().calculate());
    EXPECT_EQ(form().Picture1->width(), layout::pixels(6040));
    EXPECT_EQ(form().Picture1->height(), layout::pixels(5330));
    EXPECT_TRUE(form().isMaximizedWindow());
    EXPECT_EQ(at(canvas().ScaleWidth() - 1, canvas().ScaleHeight() - 1), kGrey);
}

TEST_F(Redraw, AMissingPictureLeavesTheMeasurementAndIsToldByTheCaller)
{
    ASSERT_TRUE(form().calculate());
    state().flag = kSamplePicking;
    state().mselx = 100;
    state().msely = 80;
    form().setButtonEnabled(btnAnalyzeIndex, true);
    form().setButtonEnabled(btnSaveIndex, false);
    const QImage before = canvas().image().pixels().copy();
    ASSERT_TRUE(QFile::remove(picture));

    EXPECT_FALSE(form().calculate());
    EXPECT_TRUE(fixture.ui->calls.empty());
    form().tellRedrawFailed(QStringLiteral("何をしたか。"));
    const QStringList messages = fixture.ui->messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).startsWith(
        QStringLiteral("画像ファイルを読み込めないため、画面を描き直せませんでした。\n") +
        QDir::toNativeSeparators(picture) + QLatin1Char('\n')))
        << messages.at(0).toStdString();
    EXPECT_TRUE(messages.at(0).endsWith(QStringLiteral("\n何をしたか。")));
    EXPECT_EQ(fixture.ui->calls.at(0).style, toolkit::vbOKOnly);
    EXPECT_EQ(canvas().image().pixels(), before);
    EXPECT_EQ(state().flag, kSamplePicking);
    EXPECT_EQ(state().mselx, 100);
    EXPECT_EQ(state().msely, 80);
    EXPECT_EQ(state().List5.items(), QStringList({"66.2"}));
    EXPECT_EQ(state().List8.ListCount(), 6);
    EXPECT_EQ(state().fpath, picture);
    EXPECT_TRUE(form().buttonEnabled(btnAnalyzeIndex));
    EXPECT_FALSE(form().buttonEnabled(btnSaveIndex));

    // Once the picture is back, the redraw works again.
    QImage grey(64, 48, QImage::Format_RGB32);
    grey.fill(kGrey);
    savePicture(grey, folder.path(), "gel.bmp", "BMP");
    EXPECT_TRUE(form().calculate());
    EXPECT_EQ(state().flag, kMarkerEntry);
}

TEST_F(Redraw, APictureReplacedOrChangedSinceItWasPaintedIsPaintedAnew)
{
    struct Case {
        const char* name;
        bool inPlace;  // rewritten in place with its old time put back, else replaced
    };
    const Case cases[] = {{"replaced", false}, {"rewritten in place", true}};
    constexpr QRgb kOlive = qRgb(128, 128, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage grey(64, 48, QImage::Format_RGB32);
        grey.fill(kGrey);
        savePicture(grey, folder.path(), "gel.bmp", "BMP");
        ASSERT_TRUE(form().calculate());
        ASSERT_EQ(at(200, 200), kGrey);

        QImage olive(64, 48, QImage::Format_RGB32);
        olive.fill(kOlive);
        const QString next = savePicture(olive, folder.path(), "next.bmp", "BMP");
        QFile old(picture);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        const QDateTime time = old.fileTime(QFileDevice::FileModificationTime);
        old.close();
        if (c.inPlace) {
            writeBytes(picture, readBytes(next));
            QFile file(picture);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
        } else {
            ASSERT_TRUE(QFile::remove(picture));
            ASSERT_TRUE(QFile::copy(next, picture));
        }

        ASSERT_TRUE(form().calculate());
        EXPECT_EQ(at(200, 200), kOlive);
        EXPECT_EQ(at(0, 0), kOlive);
        EXPECT_EQ(at(101, 79), kBlackPixel);  // the marker's label over it
    }
}

TEST_F(Redraw, IncompleteListsDrawWhatTheyCan)
{
    state().List8.setItems({"10", "20", "300", "20"});  // not its six entries
    state().List9.Clear();
    state().List5.setItems({"66.2", "45", "30"});
    state().List6.setItems({"80", "x"});  // a marker whose y is no number, one with none
    state().List7.setItems({"100", "150", "200"});
    ASSERT_TRUE(form().calculate());
    EXPECT_TRUE(fixture.ui->calls.empty());
    const QImage& image = canvas().image().pixels();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixel(x, y), kRedPixel) << x << "," << y;
    EXPECT_EQ(at(100, 80), kBluePixel);
    EXPECT_EQ(at(150, 100), kGrey);
    EXPECT_EQ(state().flag, kMarkerEntry);
}
