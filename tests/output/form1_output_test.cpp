// The Output command of the main window: into the spreadsheet application, and the CSV file
// it saves when none can be reached.
#include "app/form1.h"
#include "fakespreadsheet.h"
#include "support/scriptedinteraction.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"

#include <QDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

const QString kOverwriteQuestion = QStringLiteral("同じ名前のファイルがあります。上書きしますか");
const QString kCsvFailed = QStringLiteral("何らかの原因で、ファイルの保存を中断しました。");

// The measurement of the example: two markers and one sample.
const QByteArray kExampleNew = "\"Marker M.Mass\",\"Rf Value\"\r\n"
                               "\"97.4\",\"0.25\"\r\n"
                               "\"66.2\",\"0.4125\"\r\n"
                               "\"\",\"\"\r\n"
                               "\"Sample M.Mass\",\"Rf Value\"\r\n"
                               "\"71.53\",\"0.38\"\r\n";


struct OutputCommand : testing::Test {
    Form1Fixture f;
    Form1& form() { return *f.form; }
    ScriptedInteraction& ui() { return *f.ui; }
    MeasurementState& st() { return f.form->state(); }

    void SetUp() override
    {
        st().List5.setItems({"97.4", "66.2"});
        st().List10.setItems({"0.25", "0.4125"});
        st().List1.setItems({"71.53"});
        st().List4.setItems({"0.38"});
    }
    QString csvPath(const QString& name = QStringLiteral("results.csv")) const
    {
        return QDir(f.appDir()).filePath(name);
    }
    // Output where no spreadsheet application is installed.
    void outputWithoutSpreadsheet()
    {
        auto office = std::make_shared<fake::Office>();
        office->installed = false;
        form().setSpreadsheet(std::make_unique<fake::Automation>(office));
        form().Toolbar1_ButtonClick(QStringLiteral("btnOutput"));
    }
    QList<RecordedCall::Kind> callKinds() const
    {
        QList<RecordedCall::Kind> kinds;
        for (const RecordedCall& call : f.ui->calls)
            kinds << call.kind;
        return kinds;
    }
};

}  // namespace

TEST_F(OutputCommand, WithoutASpreadsheetTheCsvDialogOpensAndCancelEndsSilently)
{
    st().mfopen = true;
    outputWithoutSpreadsheet();
    ASSERT_EQ(callKinds(), QList<RecordedCall::Kind>({RecordedCall::ShowSave}));
    const toolkit::CommonDialog& dialog = ui().calls[0].dialog;
    EXPECT_EQ(dialog.initDir, st().datapath);
    EXPECT_EQ(dialog.fileName, QStringLiteral("MRCSVData"));
    EXPECT_EQ(dialog.defaultExt, QStringLiteral(".csv"));
    EXPECT_EQ(dialog.filter, QStringLiteral("*.csv|*.csv"));
    EXPECT_EQ(dialog.dialogTitle, QString());
    EXPECT_FALSE(st().mfopen);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QDir(st().datapath).entryList({"*.csv"}).isEmpty());
}

// The program's own build has no spreadsheet module beside the tests' folders.
TEST_F(OutputCommand, TheSystemsSpreadsheetIsFoundBesideTheProgramOnly)
{
    form().Toolbar1_ButtonClick(QStringLiteral("btnOutput"));
    EXPECT_EQ(callKinds(), QList<RecordedCall::Kind>({RecordedCall::ShowSave}));
}

TEST_F(OutputCommand, CsvOfTheExampleNewThenOverwritten)
{
    ui().fileAnswers = {csvPath()};
    outputWithoutSpreadsheet();
    EXPECT_EQ(readBytes(csvPath()), kExampleNew);
    EXPECT_TRUE(ui().messages().isEmpty());

    // The dialog offers the path chosen last; Yes overwrites, the heading with a blank.
    ui().clearCalls();
    ui().fileAnswers = {csvPath()};
    ui().msgBoxAnswers = {toolkit::vbYes};
    outputWithoutSpreadsheet();
    ASSERT_EQ(callKinds(), QList<RecordedCall::Kind>({RecordedCall::ShowSave, RecordedCall::MsgBox}));
    EXPECT_EQ(ui().calls[0].dialog.fileName, csvPath());
    EXPECT_EQ(ui().calls[1].text, kOverwriteQuestion);
    EXPECT_EQ(ui().calls[1].style, toolkit::vbYesNoCancelQuestion);
    EXPECT_EQ(readBytes(csvPath()), QByteArray(kExampleNew).replace("\",\"Rf Value\"\r\n\"97.4\"",
                                                                     "\",\" Rf Value\"\r\n\"97.4\""));
}

TEST_F(OutputCommand, CsvOfAnEmptyMeasurementHoldsThreeRecords)
{
    st().clearLists();
    writeBytes(csvPath(), "old");
    ui().fileAnswers = {csvPath()};
    ui().msgBoxAnswers = {toolkit::vbYes};
    outputWithoutSpreadsheet();
    EXPECT_EQ(readBytes(csvPath()), QByteArray("\"Marker M.Mass\",\" Rf Value\"\r\n"
                                               "\"\",\"\"\r\n"
                                               "\"Sample M.Mass\",\"Rf Value\"\r\n"));
}

TEST_F(OutputCommand, NoAsksForAnotherNameAndCancelLeavesTheFile)
{
    writeBytes(csvPath(), "old");
    // No, then a new name: written with the new-file heading.
    ui().fileAnswers = {csvPath(), csvPath("other.csv")};
    ui().msgBoxAnswers = {toolkit::vbNo};
    outputWithoutSpreadsheet();
    EXPECT_EQ(callKinds(), QList<RecordedCall::Kind>({RecordedCall::ShowSave, RecordedCall::MsgBox,
                                                      RecordedCall::ShowSave}));
    EXPECT_EQ(readBytes(csvPath()), QByteArray("old"));
    EXPECT_EQ(readBytes(csvPath("other.csv")), kExampleNew);

    // No, then Cancel in the dialog; Cancel to the question: nothing written, nothing said.
    for (const std::deque<std::optional<QString>>& answers :
         {std::deque<std::optional<QString>>{csvPath(), std::nullopt},
          std::deque<std::optional<QString>>{csvPath()}}) {
        ui().clearCalls();
        ui().fileAnswers = answers;
        ui().msgBoxAnswers = {answers.size() == 2 ? toolkit::vbNo : toolkit::vbCancel};
        outputWithoutSpreadsheet();
        EXPECT_EQ(ui().messages(), QStringList({kOverwriteQuestion}));
        EXPECT_EQ(readBytes(csvPath()), QByteArray("old"));
    }
}

TEST_F(OutputCommand, FieldsAreWrittenAsTheListsHoldThem)
{
    st().List5.setItems({"1,5", " 66.2 ", "９７．４"});
    st().List10.setItems({"0,25", "0.4125", "0.1"});
    ui().fileAnswers = {csvPath()};
    outputWithoutSpreadsheet();
    EXPECT_EQ(readBytes(csvPath()), QByteArray("\"Marker M.Mass\",\"Rf Value\"\r\n"
                                               "\"1,5\",\"0,25\"\r\n"
                                               "\" 66.2 \",\"0.4125\"\r\n"
                                               "\"\x82\x58\x82\x56\x81\x44\x82\x53\",\"0.1\"\r\n"
                                               "\"\",\"\"\r\n"
                                               "\"Sample M.Mass\",\"Rf Value\"\r\n"
                                               "\"71.53\",\"0.38\"\r\n"));
}

// A double quote would end its field early, and the code page has no place for some
// characters: the user is told before anything is written.
TEST_F(OutputCommand, CharactersTheFileCannotHoldAreAnnounced)
{
    st().List5.setItems({"5\"", "66.2 ❤"});
    const QString notice = QStringLiteral(
        "コメントまたはデータに、ファイルにそのまま保存できない文字があります。\n"
        "「\"」は、全角の「＂」として保存します。\n「❤」は、「?」として保存します。\nこのまま保存しますか？");

    ui().fileAnswers = {csvPath()};
    ui().msgBoxAnswers = {toolkit::vbCancel};
    outputWithoutSpreadsheet();
    EXPECT_EQ(ui().messages(), QStringList({notice}));
    EXPECT_FALSE(QFileInfo::exists(csvPath()));

    ui().clearCalls();
    ui().fileAnswers = {csvPath()};
    ui().msgBoxAnswers = {toolkit::vbOK};
    outputWithoutSpreadsheet();
    EXPECT_EQ(ui().messages(), QStringList({notice}));
    EXPECT_TRUE(readBytes(csvPath()).startsWith("\"Marker M.Mass\",\"Rf Value\"\r\n"
                                                "\"5\xFA\x57\",\"0.25\"\r\n"
                                                "\"66.2 ?\",\"0.4125\"\r\n"));
}

TEST_F(OutputCommand, AFileThatCannotBeWrittenIsReported)
{
    // A folder of that name: not a file to overwrite, and not writable as one.
    QDir(f.appDir()).mkdir(QStringLiteral("folder.csv"));
    writeBytes(csvPath("plain"), "old");
    for (const QString& path : {csvPath("folder.csv"), csvPath("plain") + "/inside.csv"}) {
        ui().clearCalls();
        ui().fileAnswers = {path};
        outputWithoutSpreadsheet();
        EXPECT_EQ(ui().messages(), QStringList({kCsvFailed}));
        ASSERT_EQ(ui().calls.back().style, toolkit::vbOKOnly);
    }
    EXPECT_TRUE(QFileInfo(csvPath("folder.csv")).isDir());
    EXPECT_EQ(readBytes(csvPath("plain")), QByteArray("old"));
    EXPECT_EQ(QDir(f.appDir()).entryList(QDir::Files | QDir::Hidden), QStringList({"plain"}));
}

// The disk fills part-way (a file size limit stands in for it): the file written over keeps
// its old contents, and no half-written file is left beside it.
TEST_F(OutputCommand, AnOverwriteThatFailsPartWayLeavesTheOldFile)
{
    writeBytes(csvPath(), "old");
    ui().fileAnswers = {csvPath()};
    ui().msgBoxAnswers = {toolkit::vbYes};
    {
        const FileSizeLimit limit(64);
        outputWithoutSpreadsheet();
    }
    EXPECT_EQ(ui().messages(), QStringList({kOverwriteQuestion, kCsvFailed}));
    EXPECT_EQ(readBytes(csvPath()), QByteArray("old"));
    EXPECT_EQ(QDir(f.appDir()).entryList(QDir::Files | QDir::Hidden), QStringList({"results.csv"}));
}

// Output into a running application with a workbook open: each Output adds a sheet with
// the whole results, and nothing else is shown.
TEST_F(OutputCommand, TwiceIntoAnOpenWorkbookAddsTwoSheets)
{
    auto office = std::make_shared<fake::Office>();
    office->running = true;
    office->openBook();
    form().setSpreadsheet(std::make_unique<fake::Automation>(office));
    form().Toolbar1_ButtonClick(QStringLiteral("btnOutput"));
    EXPECT_EQ(office->pointerAtAttach, Qt::WaitCursor);
    form().Toolbar1_ButtonClick(QStringLiteral("btnOutput"));

    EXPECT_TRUE(ui().calls.empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(office->books.size(), 1u);
    const fake::Book& book = *office->books.front();
    ASSERT_EQ(book.sheets.size(), 3u);
    const QMap<QPair<int, int>, QString> results{
        {{1, 1}, "Marker M.Mass"}, {{1, 2}, "Rf Value"}, {{1, 4}, "Sample M.Mass"}, {{1, 5}, "Rf Value"},
        {{2, 1}, "97.4"},          {{2, 2}, "0.25"},     {{3, 1}, "66.2"},          {{3, 2}, "0.4125"},
        {{2, 4}, "71.53"},         {{2, 5}, "0.38"}};
    EXPECT_TRUE(book.sheets[0]->cells.isEmpty());
    EXPECT_EQ(book.sheets[1]->cells, results);
    EXPECT_EQ(book.sheets[2]->cells, results);
    EXPECT_EQ(book.active, book.sheets[2]);
}

// A measurement with named lanes: the results' sheet as always, then a sheet of the lanes' names;
// with a target set, then a sheet of the lanes' target ÷ loading control and fold changes.
TEST_F(OutputCommand, NamedLanesGoOnASheetOfTheirOwnAfterTheResults)
{
    auto office = std::make_shared<fake::Office>();
    office->running = true;
    office->openBook();
    form().setSpreadsheet(std::make_unique<fake::Automation>(office));
    form().document().setLaneNames(QStringLiteral("2=CD%201:CD;4=KO%201:KO"));
    form().Toolbar1_ButtonClick(QStringLiteral("btnOutput"));

    EXPECT_TRUE(ui().calls.empty());
    ASSERT_EQ(office->books.size(), 1u);
    const fake::Book& book = *office->books.front();
    ASSERT_EQ(book.sheets.size(), 3u);
    EXPECT_EQ(book.sheets[1]->cells.value({1, 1}), "Marker M.Mass");
    EXPECT_EQ(book.sheets[1]->cells.size(), 10);
    const QMap<QPair<int, int>, QString> names{
        {{1, 1}, QStringLiteral("レーン")}, {{1, 2}, QStringLiteral("名前")}, {{1, 3}, QStringLiteral("グループ")},
        {{2, 1}, "2"}, {{2, 2}, "CD 1"}, {{2, 3}, "CD"},
        {{3, 1}, "4"}, {{3, 2}, "KO 1"}, {{3, 3}, "KO"}};
    EXPECT_EQ(book.sheets[2]->cells, names);

    // A target set: one more sheet, of the lanes' target ÷ loading control and fold changes.
    form().document().setLoading(QStringLiteral("target=s:1:2"));
    form().Toolbar1_ButtonClick(QStringLiteral("btnOutput"));
    ASSERT_EQ(book.sheets.size(), 6u);
    EXPECT_EQ(book.sheets[5]->cells.value({1, 1}), QStringLiteral("レーン"));
    EXPECT_EQ(book.sheets[5]->cells.value({1, 7}), QStringLiteral("倍率"));
}

// A spreadsheet reached that refuses a cell has not got the results: the user is asked
// whether to save them as CSV; Yes opens its dialog and writes the file, No ends there.
TEST_F(OutputCommand, ASpreadsheetThatDidNotTakeTheResultsOffersTheCsvFile)
{
    const QString kNotFilled =
        QStringLiteral("表計算ソフトへの出力を完了できませんでした。CSV ファイルに保存しますか？");
    auto office = std::make_shared<fake::Office>();
    office->running = true;
    office->openBook();
    office->failCellAfter = 3;
    form().setSpreadsheet(std::make_unique<fake::Automation>(office));

    ui().msgBoxAnswers.push_back(toolkit::vbNo);
    form().Toolbar1_ButtonClick(QStringLiteral("btnOutput"));
    ASSERT_EQ(callKinds(), QList<RecordedCall::Kind>({RecordedCall::MsgBox}));
    EXPECT_EQ(ui().calls[0].text, kNotFilled);
    EXPECT_EQ(ui().calls[0].style, toolkit::vbYesNoQuestion);

    ui().clearCalls();
    ui().msgBoxAnswers.push_back(toolkit::vbYes);
    ui().fileAnswers.push_back(csvPath());
    form().Toolbar1_ButtonClick(QStringLiteral("btnOutput"));
    EXPECT_EQ(callKinds(), QList<RecordedCall::Kind>({RecordedCall::MsgBox, RecordedCall::ShowSave}));
    EXPECT_EQ(readBytes(csvPath()), kExampleNew);

    // Filled whole: nothing is asked.
    office->failCellAfter = -1;
    ui().clearCalls();
    form().Toolbar1_ButtonClick(QStringLiteral("btnOutput"));
    EXPECT_TRUE(ui().calls.empty());
}
