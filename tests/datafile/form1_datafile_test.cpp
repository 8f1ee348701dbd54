// Save and Data open through the toolbar: dialogs, questions, files, and the reopened
// measurement's lists, window and canvas.
#include "app/form1.h"
#include "calibration/recompute.h"
#include "datafile/datafileformat.h"
#include "datafile/savefiles.h"
#include "datafile/workinprogress.h"
#include "support/scriptedinteraction.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"
#include "toolkit/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kOverwrite = QStringLiteral("同じ名前のファイルがあります。上書きしますか");
const QString kSaveFailed = QStringLiteral("何らかの原因で、データすべてを書き込むことができませんでした。");
const QString kOpenFailed = QStringLiteral("何らかの原因で、ファイルを完全に開くことができませんでした。");
const QString kFolderTakesNoNewFile = QStringLiteral(
    "このフォルダーには新しいファイルを作ることができないため、何も書き込みませんでした。"
    "書き込めるフォルダーを選んで保存してください。");
// The box after the two of a failed save: the file, the reason, and what is on the disk.
QString saveFailure(const QString& file, const QString& reason, const QString& dataFile, bool replacing)
{
    return QDir::toNativeSeparators(file) + "\n" + reason + "\n" + QDir::toNativeSeparators(dataFile) +
           (replacing ? QStringLiteral(" とその画像のコピーは、保存する前のままです。") : QStringLiteral(" は書き込まれていません。"));
}
// The box after the open message when the picture copy is missing.
QString copyMissing(const QString& copy)
{
    return QStringLiteral("画像のコピー %1 がありません。\n"
                          "データファイルは、同じ名前の .gim ファイルと同じフォルダーに置いて開いてください。")
        .arg(QDir::toNativeSeparators(copy));
}
const QString kCommentLocked = QStringLiteral("画像を開かないと、コメントの記入はできません。");

constexpr int kAllButtons[] = {btnOpenIndex,  btnSettingIndex, btnAnalyzeIndex,
                               btnResetIndex, btnPrintIndex,   btnOutputIndex,
                               btnFileOpenIndex, btnSaveIndex, btnHelpIndex};

struct Snapshot {
    std::array<QStringList, 11> lists;
    double fitconst, fitslope;
    QString comment;
    QImage canvas;
    int width, height;
};

struct DataFileCommands : ::testing::Test {
    Form1Fixture f;
    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }
    ScriptedInteraction& ui() { return *f.ui; }
    QString picture;

    QString dataPath(const QString& name) { return st().datapath + name; }

    std::array<TextList*, 11> lists()
    {
        MeasurementState& s = st();
        return {&s.List1, &s.List2, &s.List3, &s.List4, &s.List5, &s.List6,
                &s.List7, &s.List8, &s.List9, &s.List10, &s.List11};
    }

    // A measurement in sample picking, as the clicks leave it: lines at y = 20 and 220,
    // markers 100 at (100, 60) and 25 at (120, 140), samples at (150, 100) and (160.5, 180.25),
    // redrawn and computed by the program's own redraw and mass calculation.
    void makeMeasurement()
    {
        picture = savePicture(quadrantPicture(320, 240), f.appDir(), "gel.bmp", "BMP");
        st().fpath = picture;
        form().syokika();
        st().fwide2 = st().fwide;
        st().fheigh2 = st().fheigh;
        ASSERT_TRUE(form().PaintGelPicture(picture));
        st().List8.setItems({"10", "20", "300", "20", "0", "20"});
        st().List9.setItems({"10", "220", "300", "220", "0", "220"});
        st().startconst = 20;
        st().endconst = 220;
        st().List5.setItems({"100", "25"});
        st().List6.setItems({"60", "140"});
        st().List7.setItems({"100", "120"});
        st().List11.setItems({"40", "120"});
        st().List2.setItems({"150", "160.5"});
        st().List3.setItems({"100", "180.25"});
        form().calculate();
        form().FitLine();
        form().band();
        st().flag = kSamplePicking;
        for (int index : kAllButtons)
            form().setButtonEnabled(index, index != btnSettingIndex);
        form().setCommentText("first line\nsecond line");
        ui().clearCalls();
    }

    Snapshot snapshot()
    {
        Snapshot s;
        for (int i = 0; i < 11; ++i)
            s.lists[i] = lists()[i]->items();
        s.fitconst = st().fitconst;
        s.fitslope = st().fitslope;
        s.comment = form().commentText();
        s.canvas = form().Picture1->image().pixels();
        s.width = form().outerWidthTwips();
        s.height = form().outerHeightTwips();
        return s;
    }

    void save(const QString& path, std::initializer_list<int> answers = {})
    {
        ui().fileAnswers.push_back(path);
        for (int answer : answers)
            ui().msgBoxAnswers.push_back(answer);
        form().Toolbar1_ButtonClick("btnSave");
    }

    void open(const QString& path)
    {
        ui().fileAnswers.push_back(path);
        form().Toolbar1_ButtonClick("btnFileOpen");
    }

    std::vector<bool> buttons()
    {
        std::vector<bool> enabled;
        for (int index : kAllButtons)
            enabled.push_back(form().buttonEnabled(index));
        return enabled;
    }

    // Nothing of a measurement is left, and nothing the user does can touch one.
    void expectCleanStart()
    {
        EXPECT_EQ(st().flag, kNoPicture);
        EXPECT_TRUE(st().fpath.isEmpty());
        for (TextList* list : lists())
            EXPECT_EQ(list->ListCount(), 0);
        EXPECT_EQ(st().fitconst, 0);
        EXPECT_EQ(st().fitslope, 0);
        EXPECT_EQ(form().commentText(), kCommentLocked);
        EXPECT_TRUE(form().Text1->isReadOnly());
        EXPECT_EQ(buttons(), std::vector<bool>({true, false, false, false, false, false, true, false, true}));
        const QImage canvas = form().Picture1->image().pixels();
        QImage blank(canvas.size(), canvas.format());
        blank.fill(toolkit::CanvasImage::kBackground);
        EXPECT_EQ(canvas, blank);
    }
};

TEST_F(DataFileCommands, SaveUnderANewNameWritesCopyAndFileWithoutAQuestion)
{
    makeMeasurement();
    save(dataPath("run1.mrd"));

    ASSERT_EQ(ui().calls.size(), 1u);
    const RecordedCall& call = ui().calls[0];
    EXPECT_EQ(call.kind, RecordedCall::ShowSave);
    EXPECT_EQ(call.dialog.dialogTitle, "Save");
    EXPECT_EQ(call.dialog.defaultExt, ".mrd");
    EXPECT_EQ(call.dialog.filter, "*.mrd|*.mrd");
    EXPECT_EQ(call.dialog.fileName, "MRData");
    EXPECT_EQ(call.dialog.initDir, st().datapath);

    EXPECT_EQ(readBytes(dataPath("run1.gim")), readBytes(picture));
    EXPECT_EQ(readBytes(dataPath("run1.mrd")),
              datafile::dataFileBytes(st(), dataPath("run1.gim"), "first line\nsecond line"));
    EXPECT_TRUE(readBytes(dataPath("run1.mrd"))
                    .startsWith("\"" + textfile::encode(dataPath("run1.gim")) + "\"\r\n\"50\"\r\n"));
    // Saving changes nothing of the measurement.
    EXPECT_EQ(st().fpath, picture);
    EXPECT_EQ(st().flag, kSamplePicking);
}

TEST_F(DataFileCommands, SaveThenOpenGivesBackTheMeasurement)
{
    makeMeasurement();
    const Snapshot saved = snapshot();
    save(dataPath("run1.mrd"));
    ASSERT_TRUE(ui().messages().isEmpty());

    // Another measurement, with more samples, in a window of another size.
    st().List1.setItems({"1", "2", "3"});
    st().List2.setItems({"1", "2", "3"});
    st().List3.setItems({"1", "2", "3"});
    st().List4.setItems({"0.1", "0.2", "0.3"});
    st().List10.setItems({"0.9"});
    st().fitconst = 9;
    st().sselx = 150;
    st().ssely = 100;
    form().setCommentText("other");
    form().setOuterSizeTwips(11000, 9000);
    form().Picture1->image().Cls();
    ui().clearCalls();

    open(dataPath("run1.mrd"));
    EXPECT_TRUE(ui().messages().isEmpty());
    ASSERT_EQ(ui().calls.size(), 1u);
    const RecordedCall& call = ui().calls[0];
    EXPECT_EQ(call.kind, RecordedCall::ShowOpen);
    EXPECT_EQ(call.dialog.dialogTitle, "MOBIRUN Data Open");
    EXPECT_EQ(call.dialog.defaultExt, ".mrd");
    EXPECT_EQ(call.dialog.filter, "*.mrd|*.mrd");
    EXPECT_EQ(call.dialog.fileName, "MRData");
    EXPECT_EQ(call.dialog.initDir, st().datapath);

    const Snapshot reopened = snapshot();
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(reopened.lists[i], saved.lists[i]) << "List" << i + 1;
    EXPECT_EQ(numbertext::doubleTextC(reopened.fitconst), numbertext::doubleTextC(saved.fitconst));
    EXPECT_EQ(numbertext::doubleTextC(reopened.fitslope), numbertext::doubleTextC(saved.fitslope));
    EXPECT_EQ(reopened.comment, "first line\nsecond line");
    EXPECT_FALSE(form().Text1->isReadOnly());
    EXPECT_EQ(reopened.width, saved.width);
    EXPECT_EQ(reopened.height, saved.height);
    EXPECT_EQ(st().fwide2, saved.width);
    EXPECT_EQ(st().fheigh2, saved.height);
    EXPECT_EQ(reopened.canvas.size(), saved.canvas.size());
    EXPECT_TRUE(reopened.canvas == saved.canvas);

    EXPECT_EQ(st().fpath, dataPath("run1.gim"));
    EXPECT_EQ(st().flag, kSamplePicking);
    EXPECT_EQ(st().startconst, 20);
    EXPECT_EQ(st().endconst, 220);
    EXPECT_EQ(st().sselx, 0);
    EXPECT_EQ(st().ssely, 0);
    EXPECT_EQ(buttons(), std::vector<bool>({true, false, true, true, true, true, true, true, true}));
}

// What the user set for band quantities comes back with Data open, and is saved again as it
// was read; undo after Data open has nothing to take back.
TEST_F(DataFileCommands, TheQuantitySettingsComeBackWithDataOpen)
{
    makeMeasurement();
    const QString quantity = QStringLiteral("method=borders;load=0.5;reference=m:40:60");
    form().document().setQuantity(quantity);
    save(dataPath("run1.mrd"));
    const QByteArray saved = readBytes(dataPath("run1.mrd"));
    ASSERT_TRUE(saved.contains("mobirun-quantity=" + quantity.toUtf8())) << saved.toStdString();

    form().document().setQuantity(std::nullopt);
    open(dataPath("run1.mrd"));
    EXPECT_EQ(st().quantity, std::optional<QString>(quantity));
    save(dataPath("run2.mrd"));
    QByteArray again = readBytes(dataPath("run2.mrd"));
    again.replace("run2.gim", "run1.gim");
    EXPECT_EQ(again, saved);
}

// A picture shown turned and cropped comes back so with Data open: the same analysed picture
// and canvas, and saved again, the same bytes.
TEST_F(DataFileCommands, ThePictureTurnedAndCroppedComesBackWithDataOpen)
{
    makeMeasurement();
    const QString transform = QStringLiteral("turn=1;flip=lr;crop=10,20,200,250");
    form().document().setPictureTransform(transform);
    ASSERT_TRUE(form().PaintGelPicture(picture));
    form().calculate();
    form().band();
    st().flag = kSamplePicking;
    const QImage analysed = form().recompute().fullPicture()->image();
    EXPECT_EQ(analysed.size(), QSize(200, 250));  // the crop of the turned picture, 240 x 320
    const QImage canvas = form().Picture1->image().pixels();
    save(dataPath("run1.mrd"));
    const QByteArray saved = readBytes(dataPath("run1.mrd"));
    ASSERT_TRUE(saved.endsWith("\"mobirun-picture=" + transform.toUtf8() + "\"\r\n")) << saved.toStdString();

    form().document().setPictureTransform(std::nullopt);
    open(dataPath("run1.mrd"));
    EXPECT_EQ(st().pictureTransform, std::optional<QString>(transform));
    EXPECT_EQ(form().recompute().fullPicture()->image(), analysed);
    EXPECT_EQ(form().Picture1->image().pixels(), canvas);
    save(dataPath("run2.mrd"));
    QByteArray again = readBytes(dataPath("run2.mrd"));
    again.replace("run2.gim", "run1.gim");
    EXPECT_EQ(again, saved);
}

TEST_F(DataFileCommands, SampleClickAfterReopeningRecomputes)
{
    makeMeasurement();
    save(dataPath("run1.mrd"));
    // The stored masses are shown as stored until a click recomputes them.
    QByteArray bytes = readBytes(dataPath("run1.mrd"));
    ASSERT_EQ(bytes.count("\"50\"\r\n"), 1);
    bytes.replace("\"50\"\r\n", "\"49.99\"\r\n");
    writeBytes(dataPath("run1.mrd"), bytes);
    open(dataPath("run1.mrd"));
    ASSERT_EQ(st().flag, kSamplePicking);
    const QStringList stored = st().List1.items();
    EXPECT_EQ(stored.first(), "49.99");

    form().Picture1_MouseDown(1, 0, 200, 120);
    EXPECT_EQ(st().List2.items(), QStringList({"150", "160.5", "200"}));
    EXPECT_EQ(st().List3.items(), QStringList({"100", "180.25", "120"}));
    ASSERT_EQ(st().List1.ListCount(), 3);
    EXPECT_EQ(st().List1.List(0), "50");
    EXPECT_EQ(st().List1.List(1), stored.at(1));
    EXPECT_EQ(st().List1.List(2), "35.35");
    EXPECT_EQ(st().List4.items(), QStringList({"0.4", "0.80125", "0.5"}));
}

TEST_F(DataFileCommands, FileWithMarkersOnlyEndsInSamplePicking)
{
    makeMeasurement();
    for (TextList* list : {&st().List1, &st().List2, &st().List3, &st().List4})
        list->Clear();
    save(dataPath("markers.mrd"));
    const QByteArray bytes = readBytes(dataPath("markers.mrd"));
    EXPECT_TRUE(bytes.contains("\"1----------\"\r\n\"2----------\"\r\n\"3----------\"\r\n"
                               "\"4----------\"\r\n\"100\"\r\n\"25\"\r\n\"5----------\"\r\n"));

    open(dataPath("markers.mrd"));
    EXPECT_EQ(st().flag, kSamplePicking);
    EXPECT_EQ(st().List5.items(), QStringList({"100", "25"}));
    const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0);
    EXPECT_EQ(form().Picture1->image().pixel(95, 60), blue);    // marker cross
    EXPECT_EQ(form().Picture1->image().pixel(120, 145), blue);
    EXPECT_EQ(form().Picture1->image().pixel(200, 20), red);    // start line
    EXPECT_EQ(form().Picture1->image().pixel(10, 220), red);    // end line

    form().Picture1_MouseDown(1, 0, 150, 100);
    EXPECT_EQ(st().List1.items(), QStringList({"50"}));
    EXPECT_EQ(form().Picture1->image().pixel(145, 100), qRgb(0, 255, 0));
}

TEST_F(DataFileCommands, OverwriteNoShowsTheDialogAgain)
{
    makeMeasurement();
    writeBytes(dataPath("run1.mrd"), "old data");
    ui().fileAnswers.push_back(dataPath("run1.mrd"));
    save(dataPath("run1.mrd"), {toolkit::vbNo, toolkit::vbYes});

    ASSERT_EQ(ui().calls.size(), 4u);
    EXPECT_EQ(ui().calls[0].kind, RecordedCall::ShowSave);
    EXPECT_EQ(ui().calls[1].kind, RecordedCall::MsgBox);
    EXPECT_EQ(ui().calls[1].text, kOverwrite);
    EXPECT_EQ(ui().calls[1].style, 35);
    EXPECT_EQ(ui().calls[1].title, "MOBIRUN");
    EXPECT_EQ(ui().calls[2].kind, RecordedCall::ShowSave);
    EXPECT_EQ(ui().calls[2].dialog.fileName, dataPath("run1.mrd"));  // proposed again
    EXPECT_EQ(ui().calls[2].dialog.initDir, st().datapath);
    EXPECT_EQ(ui().calls[3].text, kOverwrite);
    EXPECT_TRUE(readBytes(dataPath("run1.mrd")).startsWith("\"" + textfile::encode(dataPath("run1.gim"))));
}

TEST_F(DataFileCommands, OverwriteAnswers)
{
    makeMeasurement();
    const struct {
        const char* what;
        std::vector<int> answers;
        bool written;
    } cases[] = {
        {"Cancel", {toolkit::vbCancel}, false},
        {"closed question", {0}, false},
        {"No then cancelled dialog", {toolkit::vbNo}, false},
        {"Yes", {toolkit::vbYes}, true},
    };
    for (const auto& c : cases) {
        writeBytes(dataPath("run1.mrd"), "old data");
        writeBytes(dataPath("run1.gim"), "old picture");
        ui().clearCalls();
        ui().fileAnswers.push_back(dataPath("run1.mrd"));
        ui().msgBoxAnswers.assign(c.answers.begin(), c.answers.end());
        form().Toolbar1_ButtonClick("btnSave");
        EXPECT_EQ(ui().messages(), QStringList(c.answers.size(), kOverwrite)) << c.what;
        if (c.written) {
            EXPECT_EQ(readBytes(dataPath("run1.gim")), readBytes(picture)) << c.what;
            EXPECT_TRUE(readBytes(dataPath("run1.mrd")).startsWith("\"" + textfile::encode(dataPath("run1.gim"))))
                << c.what;
        } else {
            EXPECT_EQ(readBytes(dataPath("run1.gim")), "old picture") << c.what;
            EXPECT_EQ(readBytes(dataPath("run1.mrd")), "old data") << c.what;
        }
    }
}

TEST_F(DataFileCommands, CancelledSaveDialogShowsNothingAndWritesNothing)
{
    makeMeasurement();
    form().Toolbar1_ButtonClick("btnSave");
    ASSERT_EQ(ui().calls.size(), 1u);
    EXPECT_EQ(ui().calls[0].kind, RecordedCall::ShowSave);
    EXPECT_FALSE(QFile::exists(dataPath("MRData.mrd")));
    EXPECT_EQ(QDir(st().datapath).entryList(QDir::Files), QStringList({"markerfile"}));
}

TEST_F(DataFileCommands, VanishedPictureKeepsTheOldFiles)
{
    makeMeasurement();
    writeBytes(dataPath("run1.mrd"), "old data");
    writeBytes(dataPath("run1.gim"), "old picture");
    ASSERT_TRUE(QFile::remove(picture));
    save(dataPath("run1.mrd"), {toolkit::vbYes});

    EXPECT_EQ(ui().messages(),
              QStringList({kOverwrite, picture, kSaveFailed,
                           saveFailure(picture, "ファイルまたはフォルダーがありません。", dataPath("run1.mrd"), true)}));
    EXPECT_EQ(ui().calls[2].style, 0);
    EXPECT_EQ(ui().calls[3].style, 0);
    EXPECT_EQ(ui().calls[4].style, 0);
    EXPECT_EQ(readBytes(dataPath("run1.mrd")), "old data");
    EXPECT_EQ(readBytes(dataPath("run1.gim")), "old picture");
    EXPECT_EQ(st().fpath, picture);
    EXPECT_EQ(st().flag, kSamplePicking);
}

TEST_F(DataFileCommands, SaveThatFailsLateKeepsThePreviousPair)
{
    // The data file cannot take its name once the copy has taken its own; or the folder
    // (read-only) takes no new file, so that no temporary file can be made beside the
    // data file, which itself could still be written.
    struct Case {
        datafile::SaveStep failing;
        bool folderTakesNoNewFile;
    };
    for (const Case c : {Case{datafile::SaveStep::CommitDataFile, false},
                         Case{datafile::SaveStep::CommitCopy, false},
                         Case{datafile::SaveStep::CreateDataFile, true}}) {
        SCOPED_TRACE(static_cast<int>(c.failing));
        makeMeasurement();
        writeBytes(dataPath("run1.mrd"), "old data");
        writeBytes(dataPath("run1.gim"), "old picture");
        const QStringList before = QDir(st().datapath).entryList(QDir::Files | QDir::Hidden);
        form().saveStepCheck = [&](datafile::SaveStep step) { return step != c.failing; };
        save(dataPath("run1.mrd"), {toolkit::vbYes});

        QStringList expected{kOverwrite, picture, kSaveFailed};
        if (c.folderTakesNoNewFile)
            expected << QDir::toNativeSeparators(QFileInfo(dataPath("run1.mrd")).absolutePath())
                            + "\n" + kFolderTakesNoNewFile;
        else
            expected << saveFailure(dataPath(c.failing == datafile::SaveStep::CommitCopy ? "run1.gim" : "run1.mrd"),
                                    "ディスクの読み書きに失敗しました。", dataPath("run1.mrd"), true);
        EXPECT_EQ(ui().messages(), expected);
        for (const RecordedCall& call : ui().calls) {
            if (call.kind == RecordedCall::MsgBox && call.text != kOverwrite) {
                EXPECT_EQ(call.style, 0);
            }
        }
        EXPECT_EQ(readBytes(dataPath("run1.mrd")), "old data");
        EXPECT_EQ(readBytes(dataPath("run1.gim")), "old picture");
        EXPECT_EQ(QDir(st().datapath).entryList(QDir::Files | QDir::Hidden), before);
        EXPECT_EQ(st().fpath, picture);
        form().saveStepCheck = nullptr;
    }
}

TEST_F(DataFileCommands, SaveIntoAMissingFolderFails)
{
    makeMeasurement();
    save(f.appDir() + "/missing/run1.mrd");
    EXPECT_EQ(ui().messages(),
              QStringList({picture, kSaveFailed,
                           saveFailure(f.appDir() + "/missing/run1.gim", "ファイルまたはフォルダーがありません。",
                                       f.appDir() + "/missing/run1.mrd", false)}));
    EXPECT_FALSE(QFile::exists(f.appDir() + "/missing"));
}

TEST_F(DataFileCommands, SaveOntoTheOpenedFileMakesNoCopy)
{
    makeMeasurement();
    save(dataPath("run1.mrd"));
    open(dataPath("run1.mrd"));
    ASSERT_EQ(st().fpath, dataPath("run1.gim"));
    // Without a copy to make, the copy's absence cannot stop the save.
    ASSERT_TRUE(QFile::remove(dataPath("run1.gim")));
    form().setCommentText("changed");
    ui().clearCalls();
    save(dataPath("run1.mrd"), {toolkit::vbYes});
    EXPECT_EQ(ui().messages(), QStringList({kOverwrite}));
    EXPECT_FALSE(QFile::exists(dataPath("run1.gim")));
    EXPECT_TRUE(readBytes(dataPath("run1.mrd")).endsWith("\"changed\"\r\n"));
}

TEST_F(DataFileCommands, SaveOfAReopenedMeasurementUnderANewNameCopiesItsCopy)
{
    makeMeasurement();
    save(dataPath("run1.mrd"));
    open(dataPath("run1.mrd"));
    ASSERT_TRUE(QFile::remove(picture));  // the original picture is no longer needed
    ui().clearCalls();
    save(f.appDir() + "/run2.txt");
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(readBytes(f.appDir() + "/run2.gim"), readBytes(dataPath("run1.gim")));
    EXPECT_TRUE(readBytes(f.appDir() + "/run2.txt")
                    .startsWith("\"" + textfile::encode(f.appDir() + "/run2.gim") + "\"\r\n"));
    EXPECT_EQ(st().fpath, dataPath("run1.gim"));
}

TEST_F(DataFileCommands, CancelledOpenDialogChangesNothing)
{
    makeMeasurement();
    const Snapshot before = snapshot();
    const std::vector<bool> buttonsBefore = buttons();
    form().Toolbar1_ButtonClick("btnFileOpen");
    ASSERT_EQ(ui().calls.size(), 1u);
    EXPECT_EQ(ui().calls[0].kind, RecordedCall::ShowOpen);
    const Snapshot after = snapshot();
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(after.lists[i], before.lists[i]);
    EXPECT_EQ(after.comment, before.comment);
    EXPECT_TRUE(after.canvas == before.canvas);
    EXPECT_EQ(st().flag, kSamplePicking);
    EXPECT_EQ(buttons(), buttonsBefore);
}

TEST_F(DataFileCommands, FailedOpensLeaveACleanStart)
{
    makeMeasurement();
    save(dataPath("good.mrd"));
    const QByteArray good = readBytes(dataPath("good.mrd"));

    QByteArray numericOrder = "\"" + textfile::encode(dataPath("good.gim")) + "\"\r\n";
    for (int number = 1; number <= 11; ++number)
        numericOrder += "\"" + datafile::endLine(number).toLatin1() + "\"\r\n";
    numericOrder += "0,0\r\n7995,9510\r\n\"\"\r\n";
    writeBytes(dataPath("numeric.mrd"), numericOrder);
    writeBytes(dataPath("cut.mrd"), good.left(good.size() / 2));
    QByteArray shortLine = good;
    shortLine.replace("\"0\"\r\n\"220\"\r\n\"9----------\"", "\"0\"\r\n\"9----------\"");
    writeBytes(dataPath("shortline.mrd"), shortLine);
    QByteArray unequal = good;
    unequal.replace("\"60\"\r\n\"140\"\r\n\"6----------\"", "\"60\"\r\n\"6----------\"");
    writeBytes(dataPath("unequal.mrd"), unequal);
    QByteArray badX = good;
    badX.replace("\"100\"\r\n\"120\"\r\n\"7----------\"", "\"100\"\r\n\"x\"\r\n\"7----------\"");
    writeBytes(dataPath("badx.mrd"), badX);
    QDir(st().datapath).mkdir("folder.mrd");

    const QString cases[] = {"missing.mrd", "numeric.mrd", "cut.mrd", "shortline.mrd",
                             "unequal.mrd", "badx.mrd", "folder.mrd", "../gel.bmp"};
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        open(dataPath("good.mrd"));
        ASSERT_EQ(st().flag, kSamplePicking);
        ui().clearCalls();
        open(dataPath(name));
        EXPECT_EQ(ui().messages(), QStringList({kOpenFailed}));
        EXPECT_EQ(ui().calls.back().style, 0);
        expectCleanStart();

        // What the user may do next touches nothing.
        ui().clearCalls();
        form().Picture1_MouseDown(1, 0, 150, 100);
        form().Picture1_MouseDown(2, 0, 150, 100);
        EXPECT_TRUE(ui().calls.empty());
        EXPECT_EQ(st().List2.ListCount(), 0);
    }
}

TEST_F(DataFileCommands, OpenWithoutItsPictureCopyLeavesACleanStart)
{
    makeMeasurement();
    save(dataPath("run1.mrd"));
    ASSERT_TRUE(QFile::remove(dataPath("run1.gim")));
    open(dataPath("run1.mrd"));
    EXPECT_EQ(ui().messages(), QStringList({kOpenFailed, copyMissing(dataPath("run1.gim"))}));
    expectCleanStart();
}

// A copy an interrupted save of an earlier version left aside (and never put back) is put
// back when its data file is opened, and the user is told which.
TEST_F(DataFileCommands, OpenPutsBackACopyAnInterruptedSaveLeftAside)
{
    makeMeasurement();
    save(dataPath("run1.mrd"));
    const Snapshot saved = snapshot();
    ASSERT_TRUE(QFile::rename(dataPath("run1.gim"), dataPath("run1.gim.previous-Ab12Cd")));
    ui().clearCalls();
    open(dataPath("run1.mrd"));
    EXPECT_EQ(ui().messages(), QStringList{"画像のコピー " + QDir::toNativeSeparators(dataPath("run1.gim")) +
                                           " は、保存が途中で終わったときに " +
                                           QDir::toNativeSeparators(dataPath("run1.gim.previous-Ab12Cd")) +
                                           " という名前になっていたので、元の名前に戻しました。"});
    EXPECT_EQ(st().flag, kSamplePicking);
    EXPECT_EQ(snapshot().canvas, saved.canvas);
    EXPECT_FALSE(QFile::exists(dataPath("run1.gim.previous-Ab12Cd")));
}

TEST_F(DataFileCommands, OpenWhileMaximizedSizesTheCanvasAsSaved)
{
    makeMeasurement();
    const Snapshot saved = snapshot();
    save(dataPath("run1.mrd"));
    form().showMaximized();
    if (!form().isMaximizedWindow())
        GTEST_SKIP() << "this platform does not maximize windows";
    form().Picture1->image().Cls();
    const int maximizedWidth = form().outerWidthTwips();

    open(dataPath("run1.mrd"));
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_TRUE(form().isMaximizedWindow());
    EXPECT_EQ(form().outerWidthTwips(), maximizedWidth);
    EXPECT_EQ(st().fwide2, saved.width);
    EXPECT_EQ(st().fheigh2, saved.height);
    EXPECT_TRUE(form().Picture1->image().pixels() == saved.canvas);
}

TEST_F(DataFileCommands, JapaneseFileOpens)
{
    // The hand-made file names its copy by a Windows path; here the copy lies in the
    // data folder under a Japanese name.
    QByteArray bytes = readBytes(fixturePath("japanese_comment.mrd"));
    ASSERT_FALSE(bytes.isEmpty());
    const QString copy = dataPath(QStringLiteral("泳動１.gim"));
    const qsizetype firstLineEnd = bytes.indexOf("\r\n") + 2;
    bytes = "\"" + textfile::encode(copy) + "\"\r\n" + bytes.mid(firstLineEnd);
    const QString path = dataPath(QStringLiteral("泳動１.mrd"));
    writeBytes(path, bytes);
    savePicture(quadrantPicture(320, 240), st().datapath, QStringLiteral("泳動１.gim"), "BMP");

    open(path);
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(st().flag, kSamplePicking);
    EXPECT_EQ(st().fpath, copy);
    EXPECT_EQ(form().commentText(),
              QStringLiteral("ＳＤＳ－ＰＡＧＥ　１２％ゲル\n泳動時間：９０分, 染色：CBB（ソフト表示）"));
    EXPECT_EQ(st().List5.items(), QStringList({"97.4", "66.2", "45"}));
    EXPECT_EQ(st().List1.items(), QStringList({"54.58", "79.91"}));
    EXPECT_EQ(st().fitconst, 4.77184584511255);
    EXPECT_EQ(st().fitslope, -1.93040930219543);

    // Saved back onto itself, it is the same file byte for byte.
    save(path, {toolkit::vbYes});
    EXPECT_EQ(ui().messages(), QStringList({kOverwrite}));
    EXPECT_EQ(readBytes(path), bytes);
}

}  // namespace

TEST_F(DataFileCommands, WhatTheFileCannotKeepIsToldBeforeSavingAndNothingElseIsLost)
{
    makeMeasurement();
    const QString comment = QStringLiteral("Lane \"A\", 5 µg\n〜 second line");
    form().setCommentText(comment);
    const QString notice = QStringLiteral(
        "コメントまたはデータに、ファイルにそのまま保存できない文字があります。\n"
        "「\"」は、全角の「＂」として保存します。\n"
        "「µ」は、「?」として保存します。\n"
        "このまま保存しますか？");

    // Cancel writes nothing.
    save(dataPath("quotes.mrd"), {toolkit::vbCancel});
    EXPECT_EQ(ui().messages(), QStringList{notice});
    EXPECT_EQ(ui().calls.back().style, toolkit::vbOKCancel);
    EXPECT_FALSE(QFile::exists(dataPath("quotes.mrd")));
    EXPECT_FALSE(QFile::exists(dataPath("quotes.gim")));

    ui().clearCalls();
    save(dataPath("quotes.mrd"), {toolkit::vbOK});
    EXPECT_EQ(ui().messages(), QStringList{notice});
    open(dataPath("quotes.mrd"));
    EXPECT_EQ(form().commentText(), QStringLiteral("Lane ＂A＂, 5 ?g\n～ second line"));
    EXPECT_EQ(st().List1.ListCount(), 2);

    // A measurement the file keeps as it stands is saved without a word.
    ui().clearCalls();
    form().setCommentText("plain");
    save(dataPath("plain.mrd"));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(DataFileCommands, AFileMovedWithItsPictureCopyFindsTheCopyBesideIt)
{
    makeMeasurement();
    save(dataPath("run1.mrd"));
    const Snapshot saved = snapshot();
    const QByteArray bytes = readBytes(dataPath("run1.mrd"));

    // Moved with its copy to a folder of another name: the stored path no longer exists.
    QTemporaryDir stick;
    for (const char* name : {"run1.mrd", "run1.gim"})
        ASSERT_TRUE(QFile::rename(dataPath(name), stick.filePath(name)));
    open(stick.filePath("run1.mrd"));
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(st().fpath, stick.filePath("run1.gim"));
    EXPECT_EQ(st().flag, kSamplePicking);
    EXPECT_EQ(form().Picture1->image().pixels(), saved.canvas);
    EXPECT_EQ(readBytes(stick.filePath("run1.mrd")), bytes);  // not rewritten

    // Without the copy beside it either, the file does not open.
    ASSERT_TRUE(QFile::remove(stick.filePath("run1.gim")));
    ui().clearCalls();
    open(stick.filePath("run1.mrd"));
    EXPECT_EQ(ui().messages(), QStringList({kOpenFailed, copyMissing(stick.filePath("run1.gim"))}));
}

TEST_F(DataFileCommands, OneFileReadsTheSameUnderEveryLocale)
{
    makeMeasurement();
    st().List2.setItems({"150", "10.125"});  // "10.125" groups thousands in German
    form().band();
    save(dataPath("locale.mrd"));

    struct Result {
        std::array<QStringList, 11> lists;
        QImage canvas;
        std::vector<double> masses;  // after one more sample click
    };
    std::vector<Result> results;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Japanese, QLocale::Japan),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        ui().clearCalls();
        open(dataPath("locale.mrd"));
        EXPECT_TRUE(ui().messages().isEmpty());
        Result result;
        for (int i = 0; i < 11; ++i)
            result.lists[i] = lists()[i]->items();
        result.canvas = form().Picture1->image().pixels();
        form().Picture1_MouseDown(1, 0, 200, 110.5f);
        for (const QString& mass : st().List1.items())
            result.masses.push_back(numbertext::toDouble(mass).value_or(-1));
        results.push_back(result);
    }
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].masses.size(), 3u);
    for (const Result& other : {results[1], results[2]}) {
        EXPECT_EQ(other.lists, results[0].lists);
        EXPECT_TRUE(other.canvas == results[0].canvas);
        EXPECT_EQ(other.masses, results[0].masses);
    }
}

TEST_F(DataFileCommands, UnsavedWorkIsKeptInTheRecoveredFolderBeforeItIsReplaced)
{
    const auto recovered = [this] {
        return QDir(form().recoveredFolder()).entryList({"*.mrd"}, QDir::Files, QDir::Name);
    };
    makeMeasurement();
    const Snapshot made = snapshot();

    // Reset throws the measurement away: it is written first, silently.
    form().Toolbar1_ButtonClick("btnReset");
    EXPECT_TRUE(ui().calls.empty());
    ASSERT_EQ(recovered().size(), 1);
    const QString kept = form().recoveredFolder() + recovered().first();
    EXPECT_TRUE(QFile::exists(datafile::copyPath(kept)));

    // It opens like any data file and gives the measurement back.
    open(kept);
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(snapshot().lists, made.lists);
    EXPECT_EQ(form().commentText(), made.comment);

    // Opened and unchanged, or saved and unchanged: nothing is written again.
    form().Toolbar1_ButtonClick("btnReset");
    EXPECT_EQ(recovered().size(), 1);
    makeMeasurement();
    save(dataPath("saved.mrd"));
    open(dataPath("saved.mrd"));
    EXPECT_EQ(recovered().size(), 1);

    // A change after opening (a sample click), then closing the window: written again.
    form().Picture1_MouseDown(1, 0, 200, 110);
    form().close();
    EXPECT_EQ(recovered().size(), 2);
}

// The program dies with unsaved work (no quit, no close): the next start offers it, kept
// among the recovered measurements whatever the answer, and it opens as it was, with its own
// copy of the picture. A normal quit or a Save leaves nothing to offer.
TEST_F(DataFileCommands, WorkLeftByAProgramThatDiedIsOfferedAtTheNextStartAndOpensAsItWas)
{
    makeMeasurement();
    form().Text1->setPlainText("typed, not yet taken");
    const Snapshot made = snapshot();
    recovery::WorkInProgress& work = form().workInProgress();
    work.update();
    work.waitForWrites();
    const QString unsaved = form().recoveredFolder() + "unsaved";
    ASSERT_TRUE(QFile::exists(work.dataFile()));

    work.abandon();
    f.form.reset();
    ASSERT_TRUE(QFile::remove(picture));
    ui().clearCalls();
    ui().msgBoxAnswers = {toolkit::vbYes};
    f.form = std::make_unique<Form1>(ui(), f.appDir());
    form().show();
    form().setOuterSizeTwips(made.width, made.height);
    QTRY_VERIFY_WITH_TIMEOUT(!ui().messages().isEmpty(), 5000);

    const QStringList kept = QDir(form().recoveredFolder()).entryList({"*.mrd"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QDateTime when = QDateTime::fromString(kept.first().left(15), "yyyyMMdd-HHmmss");
    EXPECT_EQ(ui().messages(),
              QStringList{"前回の作業が保存されずに終了しました。\ngel.bmp の測定（" +
                          when.toString("yyyy/MM/dd HH:mm:ss") + " の状態）を開きますか？\n開かない場合も、" +
                          QDir::toNativeSeparators(form().recoveredFolder() + kept.first()) + " に残します。"});
    EXPECT_EQ(ui().calls.back().style, toolkit::vbYesNoQuestion);
    EXPECT_TRUE(QDir(unsaved).entryList(QDir::Files).isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(st().flag, kSamplePicking, 5000);
    const Snapshot opened = snapshot();
    EXPECT_EQ(opened.lists, made.lists);
    EXPECT_EQ(opened.comment, made.comment);
    EXPECT_EQ(opened.canvas, made.canvas);
    EXPECT_EQ(st().fpath, datafile::copyPath(form().recoveredFolder() + kept.first()));

    // A change, then Save: nothing is left to offer.
    form().Picture1_MouseDown(1, 0, 200, 110);
    form().workInProgress().update();
    form().workInProgress().waitForWrites();
    EXPECT_FALSE(QDir(unsaved).entryList({"*.mrd"}, QDir::Files).isEmpty());
    save(dataPath("run2.mrd"));
    form().workInProgress().waitForWrites();
    EXPECT_TRUE(QDir(unsaved).entryList({"*.mrd"}, QDir::Files).isEmpty());

    // A change, then a normal quit: kept among the recovered ones as before, nothing to offer.
    form().Picture1_MouseDown(1, 0, 210, 120);
    form().workInProgress().update();
    form().close();
    EXPECT_TRUE(QDir(unsaved).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(form().recoveredFolder()).entryList({"*.mrd"}, QDir::Files).size(), 2);
    f.form.reset();
    ui().clearCalls();
    f.form = std::make_unique<Form1>(ui(), f.appDir());
    QTest::qWait(50);
    EXPECT_TRUE(ui().messages().isEmpty());
}

// Keeping the work is cheap on the user-interface thread: the bytes of the data file alone;
// the files are written on a thread of their own.
TEST_F(DataFileCommands, WorkInProgressIsWrittenOffTheUserInterfaceThread)
{
    makeMeasurement();
    recovery::WorkInProgress& work = form().workInProgress();
    work.update();
    work.waitForWrites();
    const QString kept = work.dataFile();
    const QString copy = datafile::copyPath(kept);
    EXPECT_EQ(readBytes(kept), datafile::dataFileBytes(st(), copy, form().commentText()));
    EXPECT_EQ(readBytes(copy), readBytes(picture));
    // A change is written once for all changes within the interval, not at each.
    form().Picture1_MouseDown(1, 0, 200, 110);
    form().Picture1_MouseDown(1, 0, 210, 120);
    EXPECT_NE(readBytes(kept), datafile::dataFileBytes(st(), copy, form().commentText()));
    QTRY_COMPARE_WITH_TIMEOUT(readBytes(kept), datafile::dataFileBytes(st(), copy, form().commentText()),
                              recovery::WorkInProgress::kIntervalMs * 3);
}

// A Save over a pair dies once its new copy has the copy's name: the next start puts the
// previous copy back, says so naming both files, and the previous pair opens as it was.
TEST_F(DataFileCommands, ASaveThatDiedIsSetRightAtTheNextStart)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    makeMeasurement();
    save(dataPath("run1.mrd"));
    const Snapshot saved = snapshot();
    const QByteArray oldData = readBytes(dataPath("run1.mrd"));
    const QByteArray oldCopy = readBytes(dataPath("run1.gim"));
    const QString other = savePicture(quadrantPicture(64, 48), f.appDir(), "other.bmp", "BMP");
    const QString notes = form().recoveredFolder();
    EXPECT_EXIT(datafile::writeMeasurementFiles(datafile::PictureCopy{other, dataPath("run1.gim")},
                                                dataPath("run1.mrd"), "new data", nullptr, nullptr, {}, notes,
                                                [](datafile::SaveStep step) {
                                                    if (step == datafile::SaveStep::CommitCopy)
                                                        std::_Exit(3);
                                                }),
                ::testing::ExitedWithCode(3), "");
    ASSERT_EQ(readBytes(dataPath("run1.gim")), readBytes(other));

    f.form.reset();
    ui().clearCalls();
    f.form = std::make_unique<Form1>(ui(), f.appDir());
    form().show();
    form().setOuterSizeTwips(saved.width, saved.height);
    QTRY_VERIFY_WITH_TIMEOUT(!ui().messages().isEmpty(), 5000);
    EXPECT_EQ(ui().messages(), QStringList{"前回、" + QDir::toNativeSeparators(dataPath("run1.mrd")) +
                                           " の保存が終わる前にプログラムが終了しました。\n"
                                           "このファイルと画像のコピーは、保存する前のままです。\n"
                                           "画像のコピー " + QDir::toNativeSeparators(dataPath("run1.gim")) +
                                           " を、保存する前のものに戻しました。"});
    EXPECT_EQ(readBytes(dataPath("run1.mrd")), oldData);
    EXPECT_EQ(readBytes(dataPath("run1.gim")), oldCopy);
    ui().clearCalls();
    open(dataPath("run1.mrd"));
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(snapshot().lists, saved.lists);
    EXPECT_EQ(snapshot().canvas, saved.canvas);
}

// What the code page cannot hold is named before the Save, in one message: characters of
// the folder the copy's path names, and bytes of an opened file that were no character.
TEST_F(DataFileCommands, ThePathAndTheUnreadableBytesTheFileCannotKeepAreToldBeforeSaving)
{
    makeMeasurement();
    const QString folder = f.appDir() + QStringLiteral("/Gel Ü");
    ASSERT_TRUE(QDir().mkpath(folder));
    save(folder + "/run1.mrd", {toolkit::vbOK});
    const QString copy = QDir::toNativeSeparators(folder + "/run1.gim");
    EXPECT_EQ(ui().messages(),
              QStringList{QStringLiteral("コメントまたはデータに、ファイルにそのまま保存できない文字があります。\n"
                                         "画像のコピーの場所 %1 の「Ü」は、「?」として保存します"
                                         "（データファイルは、画像のコピーと同じフォルダーにあれば開けます）。\n"
                                         "このまま保存しますか？")
                              .arg(copy)});
    // The file finds its copy beside it.
    ui().clearCalls();
    open(folder + "/run1.mrd");
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join("|").toStdString();
    EXPECT_EQ(st().flag, kSamplePicking);

    // A comment with bytes that are no character of the code page (0x85 0x20).
    QByteArray bytes = readBytes(folder + "/run1.mrd");
    bytes.replace("\"first line\r\nsecond line\"", "\"first \x85\x20line\"");
    writeBytes(dataPath("bytes.mrd"), bytes);
    ASSERT_TRUE(QFile::copy(folder + "/run1.gim", dataPath("bytes.gim")));
    ui().clearCalls();
    open(dataPath("bytes.mrd"));
    ASSERT_TRUE(ui().messages().isEmpty()) << ui().messages().join("|").toStdString();
    save(dataPath("bytes.mrd"), {toolkit::vbYes, toolkit::vbOK});
    EXPECT_EQ(ui().messages(),
              QStringList({kOverwrite, "コメントまたはデータに、ファイルにそのまま保存できない文字があります。\n"
                                       "開いたファイルの中の、文字として読めなかったバイトは、元のとおりには保存できません（別の文字に置き換わります）。\n"
                                       "このまま保存しますか？"}));
}

TEST_F(DataFileCommands, ADataFileNamedOnTheCommandLineOpensAsFromTheDialog)
{
    makeMeasurement();
    save(dataPath("run1.mrd"));
    const Snapshot saved = snapshot();

    // A fresh start of the program with the file's name.
    f.form.reset();
    f.form = std::make_unique<Form1>(ui(), f.appDir());
    form().show();
    ui().clearCalls();
    form().openFile(dataPath("run1.mrd"));

    EXPECT_TRUE(ui().calls.empty());  // no dialog, no message
    EXPECT_EQ(st().flag, kSamplePicking);
    const Snapshot opened = snapshot();
    EXPECT_EQ(opened.lists, saved.lists);
    EXPECT_EQ(opened.comment, saved.comment);
    EXPECT_EQ(st().fpath, dataPath("run1.gim"));
    EXPECT_EQ(buttons(), std::vector<bool>({true, false, true, true, true, true, true, true, true}));
    EXPECT_EQ(form().Picture1->image().pixel(150, 95), qRgb(0, 255, 0));  // a sample's cross
}

TEST_F(DataFileCommands, ADataFileOnTheCommandLineThatCannotBeOpenedGivesTheMessageAndACleanStart)
{
    writeBytes(dataPath("broken.MRD"), "\"only a path\"\r\n");
    for (const QString& name : {QStringLiteral("missing.mrd"), QStringLiteral("broken.MRD")}) {
        SCOPED_TRACE(name.toStdString());
        ui().clearCalls();
        form().openFile(dataPath(name));
        EXPECT_EQ(ui().messages(), QStringList{kOpenFailed});
        EXPECT_EQ(ui().calls.size(), 1u);  // the message alone, no dialog
        expectCleanStart();
    }
}

namespace {

// Counts the paint events a widget gets.
struct PaintCount : QObject {
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

}  // namespace

TEST_F(DataFileCommands, ADataOpenLaysOutEachListOnceAndRepaintsEachViewOnce)
{
    makeMeasurement();
    save(dataPath("run1.mrd"));
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    QTest::qWait(100);

    std::vector<int> resets(11, 0);
    for (int number = 1; number <= 11; ++number)
        QObject::connect(st().list(number).model(), &QAbstractItemModel::modelReset, &form(),
                         [&resets, number] { ++resets[std::size_t(number - 1)]; });
    QSignalSpy changed(&form().document(), &MeasurementDocument::changed);
    PaintCount canvas(form().Picture1), samples(form().List1View->viewport()), markers(form().List5View->viewport());

    open(dataPath("run1.mrd"));
    // The lists lay themselves out a moment later, and paint then.
    QTest::qWait(100);
    EXPECT_EQ(resets, std::vector<int>(11, 1));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(canvas.paints, 1);
    EXPECT_EQ(samples.paints, 1);
    EXPECT_EQ(markers.paints, 1);
    EXPECT_EQ(st().List2.items(), QStringList({"150", "160.5"}));
}

// In the window: the items the file holds twice are named on the status line after Data open,
// and a file whose stored size the window cannot take leaves a clean start with why.
TEST_F(DataFileCommands, ItemsTwiceAreNamedOnTheStatusLineAndASizeNoWindowTakesIsRefused)
{
    makeMeasurement();
    const QString path = dataPath("twice.mrd");
    save(path);
    const QByteArray saved = readBytes(path);
    writeBytes(path, saved + "\"mobirun-lanes=10:60\"\r\n\r\n\"mobirun-lanes=20:80\"\r\n");
    ui().clearCalls();
    open(path);
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(st().lanes, QString("20:80"));
    EXPECT_TRUE(form().statusLineText().endsWith(
        "同じ項目が2つ以上あるため、それぞれ最後のものを使いました（mobirun-lanes）。"))
        << form().statusLineText().toStdString();

    QByteArray tiny = saved;
    const QByteArray size = QByteArray::number(st().fheigh2) + ',' + QByteArray::number(st().fwide2) + "\r\n";
    ASSERT_TRUE(tiny.contains("\r\n" + size));
    tiny.replace("\r\n" + size, "\r\n1,1\r\n");
    writeBytes(path, tiny);
    ui().clearCalls();
    open(path);
    EXPECT_EQ(ui().messages(),
              QStringList{"「" + QDir::toNativeSeparators(path) +
                          "」を開けません。保存されているウィンドウの大きさ（幅 1、高さ 1 twip）が、ウィンドウのとれる大きさ"
                          "（幅 8500～32767、高さ 7500～32767 twip）の外にあるため、印をバンドの位置に描けません。"});
    expectCleanStart();
    EXPECT_EQ(readBytes(path), tiny);
}
