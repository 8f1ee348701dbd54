// A picture named on the command line: opened as the Open window opens it.
#include "app/form1.h"
#include "support/scriptedinteraction.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"
#include "toolkit/canvasview.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(CommandLinePicture, OpensAsTheOpenWindowDoes)
{
    Form1Fixture f;
    Form1& form = *f.form;
    const QString path = savePicture(quadrantPicture(64, 48), f.appDir(), "gel.BMP", "BMP");
    form.openFile(path);

    EXPECT_TRUE(f.ui->calls.empty());
    EXPECT_EQ(form.state().flag, kPicturePainted);
    EXPECT_EQ(form.state().fpath, path);
    EXPECT_EQ(form.state().fwide2, form.outerWidthTwips());
    EXPECT_FALSE(form.Text1->isReadOnly());
    EXPECT_EQ(form.commentText(), QString());
    for (int index : {btnOpenIndex, btnSettingIndex, btnResetIndex, btnPrintIndex, btnFileOpenIndex,
                      btnHelpIndex})
        EXPECT_TRUE(form.buttonEnabled(index)) << index;
    for (int index : {btnAnalyzeIndex, btnOutputIndex, btnSaveIndex})
        EXPECT_FALSE(form.buttonEnabled(index)) << index;
    // Stretched over the whole canvas.
    const int w = form.Picture1->ScaleWidth(), h = form.Picture1->ScaleHeight();
    EXPECT_EQ(form.Picture1->image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(form.Picture1->image().pixel(w - 1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(form.Picture1->image().pixel(0, h - 1), qRgb(0, 0, 255));
    EXPECT_EQ(form.Picture1->image().pixel(w - 1, h - 1), qRgb(255, 255, 0));
}

TEST(CommandLinePicture, AFileThatIsNoPictureGivesTheMessageAndKeepsTheStart)
{
    Form1Fixture f;
    Form1& form = *f.form;
    writeBytes(f.appDir() + "/notes.bmp", "not a picture");
    for (const char* name : {"notes.bmp", "missing.gif", ""}) {
        SCOPED_TRACE(name);
        f.ui->clearCalls();
        form.openFile(f.appDir() + "/" + name);
        EXPECT_EQ(f.ui->messages(), QStringList{QStringLiteral("このファイルは、開くことができません。")});
        EXPECT_EQ(form.state().flag, kNoPicture);
        EXPECT_TRUE(form.state().fpath.isEmpty());
        EXPECT_TRUE(form.Text1->isReadOnly());
        EXPECT_FALSE(form.buttonEnabled(btnSettingIndex));
        const QImage canvas = form.Picture1->image().pixels();
        QImage blank(canvas.size(), canvas.format());
        blank.fill(toolkit::CanvasImage::kBackground);
        EXPECT_EQ(canvas, blank);
    }
}

TEST(CommandLinePicture, OpensOnceTheWindowIsUp)
{
    Form1Fixture f;
    Form1& form = *f.form;
    const QString path = savePicture(quadrantPicture(64, 48), f.appDir(), "gel.bmp", "BMP");
    form.openFileOnceShown(path);
    EXPECT_EQ(form.state().flag, kNoPicture);  // not yet
    // Without a window manager no frame comes; the picture opens all the same.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.state().flag == kPicturePainted; }, 3000));
    EXPECT_EQ(form.state().fpath, path);
    EXPECT_TRUE(f.ui->calls.empty());
}
