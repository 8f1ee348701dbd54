// The marks a reopened measurement draws from its stored texts, and the lists it refuses.
#include "datafile/storeddrawing.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using datafile::Contents;
using datafile::storedDrawing;

Contents twoMarkersOneSample()
{
    Contents c;
    c.list(1) = QStringList{"50"};
    c.list(2) = QStringList{"150"};
    c.list(3) = QStringList{"100"};
    c.list(4) = QStringList{"0.4"};
    c.list(5) = QStringList{"97.4", "66.2"};
    c.list(6) = QStringList{"60", "140.5"};
    c.list(7) = QStringList{"100", "120.25"};
    c.list(8) = QStringList{"12.5", "20", "300", "13.5", "-0.0240963855421687", "20.3012048192771"};
    c.list(9) = QStringList{"10", "220", "300", "220", "0", "220"};
    c.list(10) = QStringList{"0.2", "0.6"};
    c.list(11) = QStringList{"40", "120"};
    return c;
}

TEST(StoredDrawing, LinesAsIntegersHalvesToEvenAndBandsAsStored)
{
    const auto drawing = storedDrawing(twoMarkersOneSample());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->start.x1, 12);
    EXPECT_EQ(drawing->start.y1, 20);
    EXPECT_EQ(drawing->start.x2, 300);
    EXPECT_EQ(drawing->start.y2, 14);
    EXPECT_EQ(drawing->start.slope, -0.0240963855421687);
    EXPECT_EQ(drawing->start.constant, 20.3012048192771);
    EXPECT_EQ(drawing->end.y1, 220);
    EXPECT_EQ(drawing->end.constant, 220);

    ASSERT_EQ(drawing->markers.size(), 2u);
    EXPECT_EQ(drawing->markers[1].x, 120.25);
    EXPECT_EQ(drawing->markers[1].y, 140.5);
    EXPECT_EQ(drawing->markers[1].mass, "66.2");
    ASSERT_EQ(drawing->samples.size(), 1u);
    EXPECT_EQ(drawing->samples[0].x, 150);
    EXPECT_EQ(drawing->samples[0].y, 100);
    EXPECT_EQ(drawing->samples[0].mass, "50");
}

TEST(StoredDrawing, ResultListsShorterThanTheirBandsAreAccepted)
{
    Contents c = twoMarkersOneSample();
    c.list(2) << "160";
    c.list(3) << "120";
    c.list(10).removeLast();
    const auto drawing = storedDrawing(c);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->samples.size(), 1u);  // only bands with a listed mass are drawn
}

TEST(StoredDrawing, ListsThatCannotBeWorkedOnAreRefused)
{
    const struct {
        const char* what;
        std::function<void(Contents&)> spoil;
    } cases[] = {
        {"start line with five entries", [](Contents& c) { c.list(8).removeLast(); }},
        {"end line with seven entries", [](Contents& c) { c.list(9) << "1"; }},
        {"end line without entries", [](Contents& c) { c.list(9).clear(); }},
        {"start line end not a number", [](Contents& c) { c.list(8)[2] = "x"; }},
        {"end line slope not a number", [](Contents& c) { c.list(9)[4] = ""; }},
        {"line end outside the Integer range", [](Contents& c) { c.list(8)[0] = "32767.5"; }},
        {"marker y missing", [](Contents& c) { c.list(6).removeLast(); }},
        {"marker x missing", [](Contents& c) { c.list(7).removeLast(); }},
        {"marker distance missing", [](Contents& c) { c.list(11).removeLast(); }},
        {"marker distance extra", [](Contents& c) { c.list(11) << "5"; }},
        {"marker Rf extra", [](Contents& c) { c.list(10) << "0.9"; }},
        {"marker x not a number", [](Contents& c) { c.list(7)[0] = "1,0"; }},
        {"marker y huge", [](Contents& c) { c.list(6)[1] = "1E+300"; }},
        {"marker distance not a number", [](Contents& c) { c.list(11)[0] = "abc"; }},
        {"sample y missing", [](Contents& c) { c.list(3).clear(); }},
        {"sample mass extra", [](Contents& c) { c.list(1) << "20"; }},
        {"sample Rf extra", [](Contents& c) { c.list(4) << "0.7"; }},
        {"sample x not a number", [](Contents& c) { c.list(2)[0] = "-"; }},
        {"unlisted sample y not a number", [](Contents& c) {
             c.list(2) << "160";
             c.list(3) << "y";
         }},
    };
    for (const auto& c : cases) {
        Contents contents = twoMarkersOneSample();
        c.spoil(contents);
        EXPECT_FALSE(storedDrawing(contents)) << c.what;
    }
}

}  // namespace
