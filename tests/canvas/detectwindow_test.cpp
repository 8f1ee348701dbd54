// The detection window by real events: sizes the user sets in the rows' editors, in any order,
// are held whatever else the window aligns, and the other rows follow them.
#include "ladder/detectwindow.h"
#include "ladder/ladderchoice.h"

#include "support/scriptedinteraction.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <type_traits>
#include <cmath>
#include <cstdlib>

namespace {

const QString kPlus = QStringLiteral("PageRuler Plus Prestained Protein Ladder");

// A clipped protein lane: the nine bands of the ladder, unevenly run (each band's apparent size
// off by 7 % alternately up and down), every band alike; rows 80 to 580.
std::vector<ladder::DetectedBand> clippedLane()
{
    const std::array<double, 9> sizes{250, 130, 100, 70, 55, 35, 25, 15, 10};
    std::vector<ladder::DetectedBand> bands;
    for (std::size_t j = 0; j < sizes.size(); ++j) {
        const double apparent = std::log(sizes[j]) + (j % 2 ? -0.07 : 0.07);
        const double u = (std::log(250.0) - apparent) / (std::log(250.0) - std::log(10.0));
        const double y = 330 + 250 * std::tanh(2.0 * (u - 0.5)) / std::tanh(1.0);
        bands.push_back({y / 2, y, 1.0, 6});
    }
    return bands;
}

// The size picked from the keyboard in the row's editor, as a user does it: End for the last
// size, Home and Down for the first, else its first letter until the size is shown (each key
// takes effect at once and the row's editor is made anew).
void choose(ladder::DetectWindow& window, int row, const QString& size)
{
    const auto press = [&](auto key) {
        QComboBox* box = window.sizeBox(row);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        if constexpr (std::is_same_v<decltype(key), Qt::Key>)
            QTest::keyClick(box, key);
        else
            QTest::keyClicks(box, key);
    };
    QComboBox* box = window.sizeBox(row);
    ASSERT_NE(box, nullptr);
    int target = -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == size || box->itemText(i) == size + QStringLiteral("？"))
            target = i;
    ASSERT_GT(target, 0) << size.toStdString();
    // The size shown already is taken by choosing it anew: away to "—" and back.
    if (box->currentIndex() == target)
        press(Qt::Key_Home);
    if (target == box->count() - 1) {
        press(Qt::Key_End);
    } else if (target == 1) {
        if (window.sizeBox(row)->currentIndex() != 0)
            press(Qt::Key_Home);
        press(Qt::Key_Down);
    } else {
        for (int tries = 0; tries < 4 && window.sizeBox(row)->currentIndex() != target; ++tries)
            press(size.left(1));
    }
    ASSERT_EQ(window.sizeBox(row)->currentIndex(), target) << window.sizeBox(row)->currentText().toStdString();
}

}  // namespace

TEST(DetectWindow, SizesSetInAnyOrderAreHeldAndTheOtherRowsFollow)
{
    QTemporaryDir user;
    const ladder::LadderFolders folders{QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders"), user.path()};
    const QStringList truth{"250", "130", "100", "70", "55", "35", "25", "15", "10"};
    const std::array<std::array<int, 3>, 3> orders{{{4, 0, 8}, {8, 4, 0}, {0, 8, 4}}};
    for (const std::array<int, 3>& order : orders) {
        SCOPED_TRACE(std::to_string(order[0]) + " " + std::to_string(order[1]) + " " + std::to_string(order[2]));
        ScriptedInteraction ui;
        ladder::DetectWindow window(clippedLane(), true, folders, kPlus, ui);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(window.ladder()->name, kPlus);
        std::vector<int> held;
        for (const int row : order) {
            choose(window, row, truth[row]);
            held.push_back(row);
            const std::vector<ladder::ProposedBand>& proposal = window.proposal();
            ASSERT_EQ(proposal.size(), 9u);
            // Every size set stands, and no other row is sized wrong without a mark.
            for (int r = 0; r < 9; ++r) {
                const bool isHeld = std::find(held.begin(), held.end(), r) != held.end();
                EXPECT_EQ(proposal[std::size_t(r)].held, isHeld) << r;
                if (isHeld) {
                    EXPECT_EQ(proposal[std::size_t(r)].ladderIndex, r) << r;
                    EXPECT_FALSE(proposal[std::size_t(r)].doubtful) << r;
                    EXPECT_EQ(window.sizeBox(r)->currentText(), truth[r]) << r;
                } else if (proposal[std::size_t(r)].ladderIndex && !proposal[std::size_t(r)].doubtful) {
                    EXPECT_EQ(proposal[std::size_t(r)].ladderIndex, r) << r;
                }
            }
        }
        // With three sizes held the rest follow them: every row its own size, none doubtful.
        for (int r = 0; r < 9; ++r) {
            EXPECT_EQ(window.proposal()[std::size_t(r)].ladderIndex, r) << r;
            EXPECT_FALSE(window.proposal()[std::size_t(r)].doubtful) << r;
        }
        EXPECT_FALSE(window.doubtNote()->isVisible());
    }
}

// The window on a clipped lane without its two top bands: every size marked "？", and the one
// line under the table says why.
TEST(DetectWindow, AClippedLaneMissingItsTopBandsIsMarkedAndTheWindowSaysWhy)
{
    QTemporaryDir user;
    const ladder::LadderFolders folders{QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders"), user.path()};
    std::vector<ladder::DetectedBand> bands = clippedLane();
    bands.erase(bands.begin(), bands.begin() + 2);
    ScriptedInteraction ui;
    ladder::DetectWindow window(bands, true, folders, kPlus, ui);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int row = 0; row < 7; ++row)
        if (window.proposal()[std::size_t(row)].ladderIndex) {
            EXPECT_TRUE(window.sizeBox(row)->currentText().endsWith("？")) << row;
        }
    EXPECT_TRUE(window.doubtNote()->isVisible());
    EXPECT_EQ(window.doubtNote()->text(),
              "？: 目印のバンドが周りより明るく見えず、ラダーのバンドもそろっていないため、大きさはバンドの間隔だけによります。");
    // The top and bottom sizes held anchor the lane: the rest follow them and the line goes.
    choose(window, 0, "100");
    choose(window, 6, "10");
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(window.proposal()[std::size_t(row)].ladderIndex, row + 2) << row;
    EXPECT_FALSE(window.doubtNote()->isVisible());
    if (std::getenv("MOBIRUN_SCREENSHOT")) {
        // Run by hand for the README's picture, before the size is held.
        ladder::DetectWindow shown(bands, true, folders, kPlus, ui);
        shown.resize(460, 420);
        shown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        shown.grab().save(QString::fromLocal8Bit(std::getenv("MOBIRUN_SCREENSHOT")));
    }
}
