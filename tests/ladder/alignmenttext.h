// What the alignment tests share: a lane's sizes as text for a failure's message, and a ladder
// file as it ships.
#pragma once

#include "ladder/alignment.h"
#include "ladder/ladder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace alignmenttext {

// Each band's ladder index, "-" for none, "?" after a doubtful one.
inline std::string describe(const std::vector<ladder::BandSize>& sizes)
{
    std::string text;
    for (const ladder::BandSize& size : sizes)
        text += (size.ladderIndex ? std::to_string(*size.ladderIndex) : std::string("-")) +
                (size.doubtful ? "? " : " ");
    return text;
}

inline ladder::Ladder shippedLadder(const char* file)
{
    const ladder::LadderRead read = ladder::readLadderFile(QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders/") + file);
    EXPECT_TRUE(read.ladder) << file;
    return read.ladder.value_or(ladder::Ladder{});
}

}  // namespace alignmenttext
