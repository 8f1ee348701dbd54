// The real ladder gel on a canvas image without a window: opened at the window's design
// size, its shipped ladder chosen, and the range set by clicks across the gel from picture
// row 150 to 620, in marker entry.
#pragma once

#include "analysis/gelpicture.h"
#include "canvas/canvasclicks.h"
#include "ladder/ladderchoice.h"
#include "support/canvasbench.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

struct RealGelBench : CanvasBench {
    static inline const QString kGel = QStringLiteral(MOBIRUN_TEST_DATA "/gels/ladder-1kb-plus-4-lanes.tif");
    static inline const QString kLadderFile = QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders/neb-1kb-plus.txt");
    static inline const QString kLadder = QStringLiteral("1 kb Plus DNA Ladder");
    // The lanes of the gel, picture x inclusive.
    static constexpr std::array<std::array<int, 2>, 4> kLanes{{{341, 436}, {568, 663}, {794, 890}, {1023, 1119}}};

    // Call once in the test's SetUp (it asserts).
    void open()
    {
        ASSERT_TRUE(QDir(folder.path()).mkpath("ladders"));
        ASSERT_TRUE(QFile::copy(kLadderFile, QDir(folder.path()).filePath("ladders/neb-1kb-plus.txt")));
        ladder::rememberChosenLadder(kLadder);
        state.fpath = kGel;
        state.fwide2 = 9510;
        state.fheigh2 = 7995;
        ASSERT_TRUE(recompute.PaintGelPicture(kGel));
        state.flag = kPicturePainted;
        clicks.startSetting();
        for (const double row : {150.0, 620.0}) {
            clicks.mouseDown(1, 1, static_cast<float>(mapping().toCanvasY(row)));
            clicks.mouseDown(1, kWidth - 2, static_cast<float>(mapping().toCanvasY(row)));
        }
        ASSERT_EQ(state.flag, kMarkerEntry);
        ui.clearCalls();
    }

    analysis::PixelMapping mapping() const { return {image.paintedSize(), QSize(1360, 1024)}; }
    double laneX(std::size_t lane) const { return mapping().toCanvasX((kLanes[lane][0] + kLanes[lane][1]) / 2.0); }

    canvas::CanvasClicks clicks{document, ui, image, recompute};
};
