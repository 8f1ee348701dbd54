// The recompute chain on a canvas image, without a window: the redraw of picture, lines and
// markers, a picture that cannot be read again, and a record repainted as its steps drew it.
#include "calibration/recompute.h"

#include "measurement/measurementstate.h"
#include "measurement/toolbarbuttons.h"
#include "support/canvasbench.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kGrey = CanvasBench::kGrey;
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// A level range, one marker of mass 66.2 at (100, 80), its cross highlighted, in sample picking.
struct OneMarker : CanvasBench {
    OneMarker()
    {
        paintGreyPicture();
        setLevelRange();
        state.List5.setItems({"66.2"});
        state.List6.setItems({"80"});
        state.List7.setItems({"100"});
        state.List11.setItems({"60"});
        state.flag = kSamplePicking;
        state.mselx = 100;
        state.msely = 80;
    }
};

}  // namespace

TEST(Recompute, TheRedrawPaintsThePictureThenTheLinesThenTheMarkers)
{
    OneMarker bench;
    bench.image.box(0, 0, 50, 50, toolkit::kGreen);  // what the redraw leaves behind
    ASSERT_TRUE(bench.recompute.calculate());
    const toolkit::CanvasImage& image = bench.image;
    // The picture over the whole canvas, the green box gone.
    EXPECT_EQ(image.pixel(0, 0), kGrey);
    EXPECT_EQ(image.pixel(CanvasBench::kWidth - 1, CanvasBench::kHeight - 1), kGrey);
    // Both lines in red, both ends included.
    for (const int y : {20, 300}) {
        EXPECT_EQ(image.pixel(9, y), kGrey) << y;
        EXPECT_EQ(image.pixel(10, y), kRed) << y;
        EXPECT_EQ(image.pixel(300, y), kRed) << y;
        EXPECT_EQ(image.pixel(301, y), kGrey) << y;
    }
    // The marker's blue cross, and its black label with the mass in white.
    for (const QPoint p : {QPoint(95, 80), QPoint(105, 80), QPoint(100, 75), QPoint(100, 85)})
        EXPECT_EQ(image.pixel(p.x(), p.y()), kBlue) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixel(94, 80), kGrey);
    EXPECT_EQ(image.pixel(100, 86), kGrey);
    for (const QPoint p : {QPoint(101, 69), QPoint(101, 79), QPoint(102, 74)})
        EXPECT_EQ(image.pixel(p.x(), p.y()), kBlack) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixel(129, 74), kGrey);
    int white = 0;
    for (int y = 69; y <= 79; ++y)
        for (int x = 101; x <= 128; ++x)
            white += image.pixel(x, y) == kWhite;
    EXPECT_GT(white, 20);
    // The canvas at the size the picture was painted at, the full picture kept for the view.
    EXPECT_EQ(bench.paintedSizes, (std::vector<std::pair<std::int16_t, std::int16_t>>{{9510, 7995}}));
    ASSERT_TRUE(image.fullPicture());
    EXPECT_EQ(image.fullPicture()->size(), QSize(64, 48));
    EXPECT_EQ(image.paintedSize(), QSize(CanvasBench::kWidth, CanvasBench::kHeight));
    // Marker entry, nothing highlighted, and nothing said.
    EXPECT_EQ(bench.state.flag, kMarkerEntry);
    EXPECT_EQ(bench.state.mselx, 0);
    EXPECT_EQ(bench.state.msely, 0);
    EXPECT_TRUE(bench.ui.calls.empty());
}

TEST(Recompute, APictureThatCannotBeReadAgainLeavesTheImageAndTheMeasurementAsTheyWere)
{
    OneMarker bench;
    ASSERT_TRUE(bench.recompute.calculate());
    bench.state.flag = kSamplePicking;
    bench.state.mselx = 100;
    bench.state.msely = 80;
    bench.image.line(0, 200, 398, 200, toolkit::kGreen);
    const QImage before = bench.image.pixels().copy();
    ASSERT_TRUE(QFile::remove(bench.state.fpath));

    EXPECT_FALSE(bench.recompute.calculate());
    EXPECT_EQ(bench.image.pixels(), before);
    EXPECT_EQ(bench.state.flag, kSamplePicking);
    EXPECT_EQ(bench.state.mselx, 100);
    EXPECT_TRUE(bench.ui.calls.empty());  // the step that asked says so, with what it did
    bench.recompute.tellRedrawFailed(QStringLiteral("何をしたか。"));
    const QStringList messages = bench.ui.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("画像ファイルを読み込めないため、画面を描き直せませんでした。\n") +
                                          QDir::toNativeSeparators(bench.state.fpath) + QLatin1Char('\n')))
        << messages.at(0).toStdString();
    EXPECT_TRUE(messages.at(0).endsWith(QStringLiteral("\n何をしたか。")));
    EXPECT_EQ(bench.ui.calls.at(0).style, toolkit::vbOKOnly);
}

TEST(Recompute, ARecordIsRepaintedWithThePixelsItsStepsDrew)
{
    CanvasBench bench;
    bench.measureTwoMarkersAndASample();
    // The sample's green cross and its white label, its mass listed; nothing to say.
    ASSERT_EQ(bench.state.List1.ListCount(), 1);
    for (const QPoint p : {QPoint(195, 150), QPoint(205, 150), QPoint(200, 145), QPoint(200, 155)})
        EXPECT_EQ(bench.image.pixel(p.x(), p.y()), kGreen) << p.x() << "," << p.y();
    EXPECT_EQ(bench.image.pixel(201, 139), kWhite);
    EXPECT_EQ(bench.image.pixel(201, 149), kWhite);
    EXPECT_TRUE(bench.document.buttonEnabled(btnOutputIndex));
    EXPECT_TRUE(bench.ui.calls.empty());
    const QImage drawn = bench.image.pixels().copy();

    const MeasurementRecord record = bench.document.record();
    bench.image.Cls();
    bench.image.box(10, 10, 80, 80, toolkit::kBlack);
    bench.paintedSizes.clear();
    ASSERT_TRUE(bench.recompute.repaintFrom(record));
    EXPECT_EQ(bench.image.pixels(), drawn);
    EXPECT_EQ(bench.paintedSizes, (std::vector<std::pair<std::int16_t, std::int16_t>>{{9510, 7995}}));
    // A record without a picture is an empty canvas.
    MeasurementRecord empty = record;
    empty.flag = kNoPicture;
    ASSERT_TRUE(bench.recompute.repaintFrom(empty));
    EXPECT_EQ(bench.image.pixel(10, 20), qRgb(255, 255, 255));
    EXPECT_EQ(bench.image.pixel(200, 150), qRgb(255, 255, 255));
}
