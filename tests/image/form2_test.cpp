// The image open window: opening a picture, the failures, the lists, and its life.
#include "image/form2.h"

#include "app/form1.h"
#include "toolkit/layout.h"
#include "image/drivelist.h"
#include "image/filelist.h"
#include "image/folderlist.h"
#include "image/picturefolder.h"
#include "support/scriptedinteraction.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"
#include "toolkit/canvasview.h"
#include "toolkit/picture.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kCannotOpen = QStringLiteral("このファイルは、開くことができません。");
const QString kDriveNotReady = QStringLiteral("ドライブの準備ができていません。");

constexpr QRgb kRedPixel = qRgb(255, 0, 0);
constexpr QRgb kGreenPixel = qRgb(0, 255, 0);
constexpr QRgb kBluePixel = qRgb(0, 0, 255);
constexpr QRgb kYellowPixel = qRgb(255, 255, 0);

// Which buttons are enabled, by index 1 to 12; the separators 5, 8 and 11 read as "-".
QString buttonRow(const Form1& form)
{
    QString row;
    for (int index = 1; index <= 12; ++index) {
        if (index == 5 || index == 8 || index == 11)
            row += QLatin1Char('-');
        else
            row += form.buttonEnabled(index) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return row;
}

// What a measurement holds, to tell whether anything changed.
struct Snapshot {
    explicit Snapshot(Form1& form)
    {
        const MeasurementState& st = form.state();
        for (const TextList* list : {&st.List1, &st.List2, &st.List3, &st.List4, &st.List5, &st.List6,
                                     &st.List7, &st.List8, &st.List9, &st.List10, &st.List11})
            lists << list->items();
        flag = st.flag;
        fpath = st.fpath;
        fwide2 = st.fwide2;
        fheigh2 = st.fheigh2;
        comment = form.commentText();
        commentEditable = !form.Text1->isReadOnly();
        buttons = buttonRow(form);
        canvas = form.Picture1->image().pixels().copy();
    }
    bool operator==(const Snapshot&) const = default;

    QList<QStringList> lists;
    int flag = 0;
    QString fpath;
    int fwide2 = 0, fheigh2 = 0;
    QString comment;
    bool commentEditable = false;
    QString buttons;
    QImage canvas;
};

class ImageOpen : public ::testing::Test {
protected:
    ImageOpen()
    {
        savePicture(quadrantPicture(640, 480), folder.path(), "gel.bmp", "BMP");
        writeBytes(folder.filePath("notes.bmp"), "these are no pixels\r\n");
    }

    Form1& form() { return *fixture.form; }
    ScriptedInteraction& ui() { return *fixture.ui; }
    Form2& window() { return *form().imageOpenWindow(); }

    // The Open command, then the window moved to the picture folder.
    Form2& openWindowAt(const QString& path)
    {
        form().Toolbar1_ButtonClick("btnOpen");
        EXPECT_NE(form().imageOpenWindow(), nullptr);
        EXPECT_TRUE(window().setFolder(path));
        return window();
    }

    // A measurement in progress on gel.bmp: two markers, lines, a mark on the canvas.
    void measurementInProgress()
    {
        Form2& w = openWindowAt(folder.path());
        ASSERT_TRUE(w.selectFile("gel.bmp"));
        w.Command1_Click();
        MeasurementState& st = form().state();
        st.List5.setItems({"66.2", "45"});
        st.List6.setItems({"80", "120"});
        st.List7.setItems({"100", "110"});
        st.List11.setItems({"60", "100"});
        st.List8.setItems({"10", "20", "300", "20", "0", "20"});
        st.List9.setItems({"10", "300", "300", "300", "0", "300"});
        st.flag = kMarkerEntry;
        form().setCommentText("lane 3: lysate");
        form().Picture1->image().line(5, 5, 50, 5, toolkit::kRed);
        ui().clearCalls();
    }

    Form1Fixture fixture;
    QTemporaryDir folder;
};

}  // namespace

TEST_F(ImageOpen, OpeningAPicturePaintsItAndStartsANewMeasurement)
{
    form().state().List5.setItems({"66.2"});
    form().state().flag = kNoPicture;
    Form2& w = openWindowAt(folder.path());
    EXPECT_FALSE(form().isEnabled());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.File1->names(), QStringList({"gel.bmp", "notes.bmp"}));

    ASSERT_TRUE(w.selectFile("gel.bmp"));
    EXPECT_EQ(w.chosenpath(), folder.path() + "/gel.bmp");  // the click previews it
    form().Picture1->setInnerSize(420, 300);
    w.Command1_Click();

    EXPECT_TRUE(ui().calls.empty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(form().isEnabled());
    const MeasurementState& st = form().state();
    EXPECT_EQ(st.flag, kPicturePainted);
    EXPECT_EQ(st.fpath, folder.path() + "/gel.bmp");
    EXPECT_EQ(st.fwide2, 9510);
    EXPECT_EQ(st.fheigh2, 7995);
    EXPECT_EQ(st.List5.ListCount(), 0);
    EXPECT_EQ(form().commentText(), QString());
    EXPECT_FALSE(form().Text1->isReadOnly());
    EXPECT_EQ(buttonRow(form()), "1101-10-10-1");

    // The 640 x 480 picture covered the 420 x 300 canvas exactly; the canvas then took
    // its standard size and kept those pixels where they were.
    const toolkit::CanvasImage& canvas = form().Picture1->image();
    EXPECT_EQ(canvas.ScaleWidth(), layout::pixels(6040) - 4);
    EXPECT_EQ(canvas.ScaleHeight(), layout::pixels(5330) - 4);
    EXPECT_EQ(canvas.pixel(0, 0), kRedPixel);
    EXPECT_EQ(canvas.pixel(209, 149), kRedPixel);
    EXPECT_EQ(canvas.pixel(210, 149), kGreenPixel);
    EXPECT_EQ(canvas.pixel(209, 150), kBluePixel);
    EXPECT_EQ(canvas.pixel(210, 150), kYellowPixel);
    EXPECT_EQ(canvas.pixel(398, 299), kYellowPixel);
    EXPECT_EQ(canvas.pixel(0, 300), toolkit::CanvasImage::kBackground.rgb());
}

TEST_F(ImageOpen, APictureIsDecodedOnceFromItsPreviewToTheCanvas)
{
    Form2& w = openWindowAt(folder.path());
    const int decodes = toolkit::FullDecodeCount();
    ASSERT_TRUE(w.selectFile("gel.bmp"));
    // The preview, read at its own size, shows the picture.
    EXPECT_EQ(w.Picture1->image().pixel(0, 0), kRedPixel);
    EXPECT_EQ(w.Picture1->image().pixel(w.Picture1->ScaleWidth() - 1, w.Picture1->ScaleHeight() - 1), kYellowPixel);
    EXPECT_EQ(toolkit::FullDecodeCount(), decodes);
    w.Command1_Click();
    ASSERT_EQ(form().state().flag, kPicturePainted);
    EXPECT_EQ(toolkit::FullDecodeCount(), decodes + 1);
    // Painted again at another canvas size: from the picture kept, not from the file.
    ASSERT_TRUE(form().calculate());
    EXPECT_EQ(toolkit::FullDecodeCount(), decodes + 1);
}

TEST_F(ImageOpen, CancelChangesNothing)
{
    measurementInProgress();
    const Snapshot before(form());
    const std::uint8_t flag = form().state().flag;

    Form2& w = openWindowAt(folder.path());
    EXPECT_EQ(form().state().temp, flag);
    EXPECT_FALSE(form().isEnabled());
    w.Command2_Click();

    EXPECT_TRUE(ui().calls.empty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(form().isEnabled());
    EXPECT_TRUE(Snapshot(form()) == before);
}

TEST_F(ImageOpen, NoPictureOrNoFileKeepsThePreviousMeasurement)
{
    measurementInProgress();
    const Snapshot before(form());
    Form2& w = openWindowAt(folder.path());

    ASSERT_TRUE(w.selectFile("notes.bmp"));
    w.Command1_Click();  // a file that is no picture
    w.File1->clearSelection();
    w.Command1_Click();  // no file selected: the path names the folder
    writeBytes(folder.filePath("later.gif"), "GIF89a");
    ASSERT_TRUE(w.setFolder(folder.path()));
    ASSERT_TRUE(w.selectFile("later.gif"));
    QFile::remove(folder.filePath("later.gif"));
    w.File1_DblClick();  // a file removed since the list was filled

    EXPECT_EQ(ui().messages(), QStringList({kCannotOpen, kCannotOpen, kCannotOpen}));
    for (const RecordedCall& call : ui().calls)
        EXPECT_EQ(call.style, toolkit::vbOKOnly);
    EXPECT_TRUE(Snapshot(form()) == before);
    // The window stays for another choice, the main window still waits for it.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(form().isEnabled());

    ASSERT_TRUE(w.selectFile("gel.bmp"));
    w.Command1_Click();
    EXPECT_EQ(ui().messages().size(), 3);
    EXPECT_EQ(form().state().flag, kPicturePainted);
    EXPECT_TRUE(form().isEnabled());
}

TEST_F(ImageOpen, EveryPictureFormatByItsContents)
{
    // The fixtures hold 64 x 48 quadrant pictures; one is a JPEG named .bmp.
    for (const char* name : {"quadrants.bmp", "quadrants.gif", "quadrants.jpg", "jpeg-inside.bmp"}) {
        Form2& w = openWindowAt(QFileInfo(fixturePath(name)).absolutePath());
        ASSERT_TRUE(w.selectFile(QString::fromLatin1(name))) << name;
        w.Command1_Click();
        EXPECT_TRUE(ui().calls.empty()) << name;
        EXPECT_EQ(form().state().flag, kPicturePainted) << name;
        const toolkit::CanvasImage& canvas = form().Picture1->image();
        const int w2 = canvas.ScaleWidth(), h2 = canvas.ScaleHeight();
        const QPoint inside[] = {{w2 / 4, h2 / 4}, {3 * w2 / 4, h2 / 4}, {w2 / 4, 3 * h2 / 4},
                                 {3 * w2 / 4, 3 * h2 / 4}};
        const QRgb expected[] = {kRedPixel, kGreenPixel, kBluePixel, kYellowPixel};
        for (int q = 0; q < 4; ++q) {
            const QRgb p = canvas.pixel(inside[q].x(), inside[q].y());
            // JPEG is lossy: a few steps off in a channel are its own.
            EXPECT_LE(std::abs(qRed(p) - qRed(expected[q])), 8) << name << q;
            EXPECT_LE(std::abs(qGreen(p) - qGreen(expected[q])), 8) << name << q;
            EXPECT_LE(std::abs(qBlue(p) - qBlue(expected[q])), 8) << name << q;
        }
    }
}

TEST_F(ImageOpen, DoubleClickPreviewsThenOpens)
{
    Form2& w = openWindowAt(folder.path());
    const toolkit::CanvasImage& preview = w.Picture1->image();
    EXPECT_EQ(preview.ScaleWidth(), layout::pixels(3200) - 4);
    EXPECT_EQ(preview.ScaleHeight(), layout::pixels(2400) - 4);

    ASSERT_TRUE(w.selectFile("gel.bmp"));  // the first click of the double click
    EXPECT_EQ(preview.pixel(0, 0), kRedPixel);
    EXPECT_EQ(preview.pixel(preview.ScaleWidth() - 1, preview.ScaleHeight() - 1), kYellowPixel);
    w.File1_DblClick();

    EXPECT_TRUE(ui().calls.empty());
    EXPECT_EQ(form().state().flag, kPicturePainted);
    EXPECT_EQ(form().state().fpath, folder.path() + "/gel.bmp");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(form().isEnabled());
}

TEST_F(ImageOpen, APreviewThatFailsIsClearedSilently)
{
    Form2& w = openWindowAt(folder.path());
    ASSERT_TRUE(w.selectFile("gel.bmp"));
    ASSERT_EQ(w.Picture1->image().pixel(0, 0), kRedPixel);
    ASSERT_TRUE(w.selectFile("notes.bmp"));
    EXPECT_EQ(w.chosenpath(), folder.path() + "/notes.bmp");
    const QImage& image = w.Picture1->image().pixels();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), toolkit::CanvasImage::kBackground.rgb()) << x << "," << y;
    EXPECT_TRUE(ui().calls.empty());
}

TEST_F(ImageOpen, ResetRepaintsTheOpenedPicture)
{
    measurementInProgress();
    ASSERT_EQ(form().Picture1->image().pixel(20, 5), kRedPixel);
    form().Picture1->image().line(300, 300, 350, 300, toolkit::kGreen);  // over the yellow quadrant
    form().Toolbar1_ButtonClick("btnReset");

    EXPECT_TRUE(ui().calls.empty());
    EXPECT_EQ(form().state().flag, kPicturePainted);
    EXPECT_EQ(form().state().List5.ListCount(), 0);
    const toolkit::CanvasImage& canvas = form().Picture1->image();
    EXPECT_EQ(canvas.pixel(320, 300), kYellowPixel);
    EXPECT_EQ(canvas.pixel(0, 0), kRedPixel);
    EXPECT_EQ(canvas.pixel(canvas.ScaleWidth() - 1, canvas.ScaleHeight() - 1), kYellowPixel);
    EXPECT_EQ(buttonRow(form()), "1101-10-10-1");
}

TEST_F(ImageOpen, CancelKeepsTheWindowAndItsPlace)
{
    QDir(folder.path()).mkdir("scans");
    savePicture(quadrantPicture(8, 6), folder.filePath("scans"), "blot.gif", "BMP");
    Form2& w = openWindowAt(folder.filePath("scans"));
    ASSERT_TRUE(w.selectFile("blot.gif"));
    w.Command2_Click();

    form().Toolbar1_ButtonClick("btnOpen");
    EXPECT_EQ(form().imageOpenWindow(), &w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Dir1->path(), folder.filePath("scans"));
    EXPECT_EQ(w.File1->path(), folder.filePath("scans"));
    EXPECT_EQ(w.File1->fileName(), "blot.gif");
    EXPECT_EQ(w.Picture1->image().pixel(0, 0), kRedPixel);

    // After a successful open the window is hidden and kept as well.
    w.Command1_Click();
    form().Toolbar1_ButtonClick("btnOpen");
    EXPECT_EQ(form().imageOpenWindow(), &w);
    EXPECT_EQ(w.Dir1->path(), folder.filePath("scans"));
}

TEST_F(ImageOpen, TheCloseBoxDestroysTheWindow)
{
    measurementInProgress();
    const Snapshot before(form());
    openWindowAt(folder.path());
    ASSERT_TRUE(window().selectFile("gel.bmp"));
    window().close();

    EXPECT_TRUE(form().isEnabled());
    EXPECT_TRUE(Snapshot(form()) == before);
    QCoreApplication::processEvents();
    EXPECT_EQ(form().imageOpenWindow(), nullptr);

    // The next Open makes a new window at the process's current folder.
    form().Toolbar1_ButtonClick("btnOpen");
    ASSERT_NE(form().imageOpenWindow(), nullptr);
    EXPECT_EQ(window().Dir1->path(), QDir::currentPath());
    EXPECT_EQ(window().File1->fileName(), QString());
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(form().isEnabled());
    EXPECT_TRUE(ui().calls.empty());
}

TEST_F(ImageOpen, OpenRightAfterTheCloseBoxGetsAWindowThatStays)
{
    openWindowAt(folder.path());
    window().close();
    form().Toolbar1_ButtonClick("btnOpen");  // before the closed window is let go
    Form2* fresh = form().imageOpenWindow();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->unloaded());
    QCoreApplication::processEvents();
    EXPECT_EQ(form().imageOpenWindow(), fresh);
    EXPECT_TRUE(fresh->isVisible());
}

TEST_F(ImageOpen, FileListShowsOnlyMatchingOrdinaryFiles)
{
    for (const char* name : {"gel.JPG", "gel.jpeg", "gel.png", "scan.TIF", "scan.tiff", "gel.pgm",
                             ".hidden.bmp", "Blot.Gif"})
        writeBytes(folder.filePath(QString::fromLatin1(name)), "x");
    QDir(folder.path()).mkdir("lanes.bmp");
    Form2& w = openWindowAt(folder.path());
    EXPECT_EQ(w.File1->names(), QStringList({"Blot.Gif", "gel.bmp", "gel.jpeg", "gel.JPG", "gel.png",
                                             "notes.bmp", "scan.TIF", "scan.tiff"}));
    EXPECT_EQ(w.File1->fileName(), QString());
}

TEST_F(ImageOpen, FolderListShowsTheChainAndTheSubfolders)
{
    QDir(folder.path()).mkdir("scans");
    QDir(folder.path()).mkdir(".cache");
    Form2& w = openWindowAt(folder.path());
    const QStringList chain = picturefolder::folderChain(folder.path());
    QTreeWidgetItem* item = w.Dir1->topLevelItem(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), "/");
    for (int depth = 1; depth < chain.size(); ++depth) {
        ASSERT_EQ(item->childCount(), 1) << depth;  // each ancestor holds the next one only
        item = item->child(0);
        EXPECT_EQ(item->text(0), QFileInfo(chain.at(depth)).fileName());
    }
    EXPECT_EQ(item->data(0, Qt::UserRole).toString(), folder.path());
    EXPECT_EQ(w.Dir1->currentItem(), item);
    ASSERT_EQ(item->childCount(), 1);
    EXPECT_EQ(item->child(0)->text(0), "scans");

    // Activating a folder opens it and lists its files.
    savePicture(quadrantPicture(8, 6), folder.filePath("scans"), "gel2.bmp", "BMP");
    emit w.Dir1->itemActivated(item->child(0), 0);
    EXPECT_EQ(w.Dir1->path(), folder.filePath("scans"));
    EXPECT_EQ(w.File1->names(), QStringList({"gel2.bmp"}));
    EXPECT_TRUE(ui().calls.empty());
}

TEST_F(ImageOpen, AFolderThatCannotBeReadChangesNothing)
{
    Form2& w = openWindowAt(folder.path());
    EXPECT_FALSE(w.setFolder(folder.filePath("gone")));
    EXPECT_EQ(ui().messages(), QStringList({kDriveNotReady}));
    EXPECT_EQ(w.Dir1->path(), folder.path());
    EXPECT_EQ(w.File1->path(), folder.path());
}

TEST_F(ImageOpen, DriveListOffersTheVolumes)
{
    Form2& w = openWindowAt(folder.path());
    ASSERT_GE(w.Drive1->count(), 1);
    EXPECT_EQ(w.Drive1->itemData(0).toString(), "/");
    EXPECT_EQ(w.Drive1->drive(), picturefolder::volumeRootOf(folder.path()));

    // A volume whose medium cannot be read: the message, and only the drive list moves.
    w.Drive1->addItem("offline", folder.filePath("no-medium"));
    w.Drive1->setCurrentIndex(w.Drive1->count() - 1);
    EXPECT_EQ(ui().messages(), QStringList({kDriveNotReady}));
    EXPECT_EQ(w.Drive1->drive(), folder.filePath("no-medium"));
    EXPECT_EQ(w.Dir1->path(), folder.path());
    EXPECT_EQ(w.File1->path(), folder.path());

    // Choosing the root opens it.
    w.Drive1->setCurrentIndex(0);
    EXPECT_EQ(w.Dir1->path(), "/");
    EXPECT_EQ(w.File1->path(), "/");
    EXPECT_EQ(ui().messages().size(), 1);
}

TEST_F(ImageOpen, WindowLayoutInTwips)
{
    Form2& w = openWindowAt(folder.path());
    EXPECT_EQ(w.windowTitle(), "Open");
    EXPECT_EQ(w.size(), QSize(layout::pixels(4965), layout::pixels(5880)));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    const auto twips = [](int left, int top, int width, int height) {
        return QRect(layout::pixels(left), layout::pixels(top), layout::pixels(width), layout::pixels(height));
    };
    EXPECT_EQ(w.Drive1->geometry(), twips(240, 240, 2055, 300));
    EXPECT_EQ(w.Dir1->geometry(), twips(240, 720, 2055, 2190));
    EXPECT_EQ(w.File1->geometry(), twips(2640, 240, 1815, 2790));
    EXPECT_EQ(w.Picture1->geometry(), twips(240, 3240, 3200, 2400));
    EXPECT_EQ(w.Command1->geometry(), twips(3720, 3240, 975, 495));
    EXPECT_EQ(w.Command2->geometry(), twips(3720, 3960, 975, 495));
    EXPECT_EQ(w.Command1->text(), "Open");
    EXPECT_EQ(w.Command2->text(), "Cancel");
}

TEST_F(ImageOpen, EnterOpensAndEscapeCancels)
{
    Form2& w = openWindowAt(folder.path());
    ASSERT_TRUE(w.selectFile("gel.bmp"));
    QTest::keyClick(w.File1, Qt::Key_Return);
    EXPECT_EQ(form().state().flag, kPicturePainted);
    EXPECT_FALSE(w.isVisible());

    form().state().List5.setItems({"66.2"});
    form().Toolbar1_ButtonClick("btnOpen");
    w.activateWindow();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(form().isEnabled());
    EXPECT_EQ(form().state().List5.ListCount(), 1);
}

TEST_F(ImageOpen, EnterOpensTheEntryWithTheFocusEvenWhenNotSelected)
{
    savePicture(quadrantPicture(64, 48), folder.path(), "second.bmp", "BMP");
    Form2& w = openWindowAt(folder.path());
    // Moving the focus with Ctrl and an arrow key leaves the entry unselected.
    ASSERT_TRUE(w.selectFile("gel.bmp"));
    w.File1->setCurrentRow(w.File1->names().indexOf("second.bmp"), QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(w.File1->fileName() == "gel.bmp");
    w.File1->clearSelection();
    QTest::keyClick(w.File1, Qt::Key_Return);
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(form().state().flag, kPicturePainted);
    EXPECT_EQ(QFileInfo(form().state().fpath).fileName(), "second.bmp");
}

TEST_F(ImageOpen, APictureTooLargeIsRefusedWithItsSizeAndAnIncompleteOneIsAskedAbout)
{
    measurementInProgress();
    writeClaimingPng(folder.filePath("huge.png"), 100000, 100000);

    // A JPEG cut off in its middle.
    QImage grain(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x)
            grain.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    const QString whole = savePicture(grain, folder.path(), "whole.jpg", "JPG");
    writeBytes(folder.filePath("cut.jpg"), readBytes(whole).left(readBytes(whole).size() / 2));

    const Snapshot before(form());
    Form2& w = openWindowAt(folder.path());
    ASSERT_TRUE(w.selectFile("huge.png"));
    ui().clearCalls();
    w.Command1_Click();
    EXPECT_EQ(ui().messages(),
              QStringList{QStringLiteral("このファイルは、開くことができません。\n"
                                         "画像が大きすぎます（100000 × 100000 ピクセル）。"
                                         "12000 万ピクセルまでの画像を開けます。")});
    EXPECT_TRUE(Snapshot(form()) == before);

    const QString question = QStringLiteral(
        "画像ファイルが途中で終わっています。画像の下の部分は正しく表示されません。\n"
        "このまま開きますか？");
    ASSERT_TRUE(w.selectFile("cut.jpg"));
    ui().clearCalls();
    ui().msgBoxAnswers.push_back(toolkit::vbCancel);
    w.Command1_Click();
    EXPECT_EQ(ui().messages(), QStringList{question});
    EXPECT_TRUE(Snapshot(form()) == before);
    EXPECT_TRUE(w.isVisible());

    ui().clearCalls();
    ui().msgBoxAnswers.push_back(toolkit::vbOK);
    w.Command1_Click();
    EXPECT_EQ(ui().messages(), QStringList{question});
    EXPECT_EQ(form().state().flag, kPicturePainted);
    EXPECT_EQ(form().state().fpath, folder.filePath("cut.jpg"));

    // The whole picture opens without a word.
    Form2& again = openWindowAt(folder.path());
    ASSERT_TRUE(again.selectFile("whole.jpg"));
    ui().clearCalls();
    again.Command1_Click();
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(form().state().fpath, folder.filePath("whole.jpg"));
}
