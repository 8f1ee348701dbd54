// The editor of the user's own ladders: a ladder typed in is saved into the user's folder and
// read back by the library; removed, it is gone; a shipped ladder is never removed.
#include "ladder/ladder.h"
#include "ladder/ladderchoice.h"
#include "ladder/ladderwindow.h"

#include "support/scriptedinteraction.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(LadderWindow, SavesAUsersLadderThatTheLibraryReadsAndRemovesIt)
{
    QTemporaryDir shipped, user;
    const ladder::LadderFolders folders{shipped.path(), QDir(user.path()).filePath("ladders")};
    ScriptedInteraction ui;
    ladder::LadderWindow window(folders, ui);
    EXPECT_EQ(window.windowTitle(), "ラダーの編集");

    window.nameField()->setText("My 50 bp ladder");
    window.unitBox()->setCurrentText("bp");
    window.sizesField()->setPlainText("500\n400\n300\n258+250\n200\n100\n50");
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    const ladder::LadderLibrary saved = ladder::readLadderLibrary(folders.shipped, folders.user);
    ASSERT_EQ(saved.ladders.size(), 1);
    const ladder::Ladder& mine = saved.ladders.first();
    EXPECT_EQ(mine.name, "My 50 bp ladder");
    EXPECT_EQ(mine.unit, "bp");
    QStringList texts;
    for (const ladder::LadderBand& band : mine.bands)
        texts << band.text;
    EXPECT_EQ(texts, (QStringList{"500", "400", "300", "258+250", "200", "100", "50"}));
    EXPECT_EQ(mine.bands.at(3).size, 254.0);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(window.ladderList()->count(), 1);

    // Removing asks first; No keeps the ladder, Yes removes it.
    window.ladderList()->setCurrentRow(0);
    ui.msgBoxAnswers = {toolkit::vbNo};
    QTest::mouseClick(window.removeButton(), Qt::LeftButton);
    EXPECT_EQ(ladder::readLadderLibrary(folders.shipped, folders.user).ladders.size(), 1);
    ui.msgBoxAnswers = {toolkit::vbYes};
    QTest::mouseClick(window.removeButton(), Qt::LeftButton);
    EXPECT_EQ(ui.messages().last(), "ラダー「My 50 bp ladder」を削除しますか？");
    EXPECT_TRUE(ladder::readLadderLibrary(folders.shipped, folders.user).ladders.isEmpty());
}

// Amounts are typed after the sizes, the load they are for on a line of its own; a ladder shown
// again shows both, so that saving it again or a copy of it keeps them.
TEST(LadderWindow, AmountsAndTheirLoadAreTypedAndKept)
{
    QTemporaryDir shipped, user;
    const ladder::LadderFolders folders{shipped.path(), QDir(user.path()).filePath("ladders")};
    ScriptedInteraction ui;
    ladder::LadderWindow window(folders, ui);
    window.nameField()->setText("Mine");
    window.unitBox()->setCurrentText("kDa");
    window.sizesField()->setPlainText("load 0.5 ug\n100 40\n50 25.5\n25");
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    const ladder::LadderLibrary saved = ladder::readLadderLibrary(folders.shipped, folders.user);
    ASSERT_EQ(saved.ladders.size(), 1);
    const ladder::Ladder& mine = saved.ladders.first();
    EXPECT_EQ(mine.load, 0.5);
    ASSERT_EQ(mine.bands.size(), 3);
    EXPECT_EQ(mine.bands[0].amount, 40);
    EXPECT_EQ(mine.bands[1].amount, 25.5);
    EXPECT_FALSE(mine.bands[2].amount);
    window.ladderList()->setCurrentRow(0);
    EXPECT_EQ(window.sizesField()->toPlainText(), "load 0.5 ug\n100 40\n50 25.5\n25");
    window.nameField()->setText("Mine too");
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    const ladder::LadderLibrary copied = ladder::readLadderLibrary(folders.shipped, folders.user);
    ASSERT_EQ(copied.ladders.size(), 2);
    for (const ladder::Ladder& ladder : copied.ladders) {
        EXPECT_EQ(ladder.load, 0.5) << ladder.name.toStdString();
        EXPECT_EQ(ladder.bands[0].amount, 40) << ladder.name.toStdString();
    }
}

// A size the editor cannot keep is named by its line with what is wrong there, and nothing is
// saved: a zero, a size twice, more than a ladder holds.
TEST(LadderWindow, ASizeThatCannotBeKeptIsNamedWithWhy)
{
    QTemporaryDir shipped, user;
    const ladder::LadderFolders folders{shipped.path(), QDir(user.path()).filePath("ladders")};
    ScriptedInteraction ui;
    ladder::LadderWindow window(folders, ui);
    QString many;
    for (int size = 400; size > 0; --size)
        many += QString::number(size) + '\n';
    const struct {
        QString sizes;
        QString message;
    } cases[] = {
        {"500\n0\n", "大きさの 2 行目を保存できません（サイズ（と量）は正の数で書きます）。"},
        {"500\n300\n300\n", "大きさの 3 行目を保存できません（サイズ 300 が前のバンドと同じです）。"},
        {many, "大きさの 301 行目を保存できません（バンドが多すぎます（300 本までです））。"},
    };
    window.nameField()->setText("Mine");
    for (const auto& c : cases) {
        ui.clearCalls();
        window.sizesField()->setPlainText(c.sizes);
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
        EXPECT_EQ(ui.messages(), QStringList{c.message});
    }
    EXPECT_TRUE(ladder::readLadderLibrary(folders.shipped, folders.user).ladders.isEmpty());
}
