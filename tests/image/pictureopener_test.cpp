// Opening a picture on a canvas image, without a window: painted over the whole canvas with
// the window's size kept, or refused with the measurement in progress left as it was.
#include "image/pictureopener.h"

#include "image/imagemessages.h"
#include "measurement/measurementstate.h"
#include "measurement/toolbarbuttons.h"
#include "support/canvasbench.h"

#include <QDir>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// Both tests build their own Opening, so the counters start at zero and show how far an opening
// got: the keeping hook runs even for a refused file, the emptying hook only in the test where the
// picture opens.
struct Opening : CanvasBench {
    int kept = 0;       // the unsaved measurement kept first
    int emptied = 0;    // syokika: the measurement emptied
    // The hooks capture this, so a copied or moved Opening would go on counting in the old object.
    // The fixed 9510 by 7995 stands in for the window's size.
    image::PictureOpener opener{document, ui, image, recompute,
                                image::PictureOpener::Hooks{[this] { ++kept; }, [] { return QSize(9510, 7995); },
                                                            [this] { ++emptied; }}};
};

}  // namespace

TEST(PictureOpener, APictureIsPaintedOverTheWholeCanvasAndStartsAMeasurement)
{
    Opening bench;
    const QString path = savePicture(quadrantPicture(640, 480), bench.folder.path(), "gel.bmp", "BMP");
    // Drawn before opening, so that (50, 50) can show whether the painting covers earlier drawing.
    bench.image.line(0, 0, 100, 100, toolkit::kBlue);
    ASSERT_EQ(bench.opener.openGelPicture(path), image::PictureOpening::Opened);
    const toolkit::CanvasImage& image = bench.image;
    const int w = image.ScaleWidth(), h = image.ScaleHeight();
    // Each corner lies in a differently coloured quadrant, so a mirrored or only partly painted
    // picture fails here.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(w - 1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(0, h - 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(w - 1, h - 1), qRgb(255, 255, 0));
    EXPECT_FALSE(image.isDrawn(50, 50));  // the blue line is gone
    ASSERT_TRUE(image.fullPicture());
    EXPECT_EQ(image.fullPicture()->size(), QSize(640, 480));
    EXPECT_EQ(image.paintedSize(), QSize(w, h));
    EXPECT_EQ(bench.state.flag, kPicturePainted);
    EXPECT_EQ(bench.state.fpath, path);
    // These come from the size hook, not from the 640 by 480 picture or the canvas.
    EXPECT_EQ(bench.state.fwide2, 9510);
    EXPECT_EQ(bench.state.fheigh2, 7995);
    EXPECT_EQ(bench.kept, 1);
    EXPECT_EQ(bench.emptied, 1);
    EXPECT_TRUE(bench.document.buttonEnabled(btnSettingIndex));
    EXPECT_FALSE(bench.document.buttonEnabled(btnSaveIndex));
    EXPECT_TRUE(bench.ui.calls.empty());
}

TEST(PictureOpener, AFileThatIsNoPictureLeavesTheMeasurementInProgress)
{
    Opening bench;
    const QString path = bench.paintGreyPicture();
    // Unlike the hook's 9510 by 7995, so a refused opening that stored the window's size would
    // show.
    bench.state.fwide2 = 8000;
    bench.state.fheigh2 = 6000;
    bench.image.line(0, 100, 398, 100, toolkit::kRed);
    // A deep copy, which later painting on the canvas cannot change.
    const QImage before = bench.image.pixels().copy();
    const QString broken = QDir(bench.folder.path()).filePath("broken.bmp");
    // The name and the leading BM suit a bitmap, but no valid header follows.
    writeBytes(broken, QByteArray("BM this is no picture"));

    bench.opener.openPictureFile(broken);
    EXPECT_EQ(bench.ui.messages(), QStringList({imagemessages::kCannotOpen}));
    EXPECT_EQ(bench.image.pixels(), before);
    EXPECT_TRUE(bench.image.isDrawn(200, 100));
    EXPECT_EQ(bench.state.fpath, path);
    EXPECT_EQ(bench.state.fwide2, 8000);
    EXPECT_EQ(bench.state.fheigh2, 6000);
    EXPECT_EQ(bench.state.flag, kPicturePainted);
    EXPECT_EQ(bench.kept, 1);
    EXPECT_EQ(bench.emptied, 0);
}
