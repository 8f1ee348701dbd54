// The band quantities' settings as the measurement keeps them in one text.
#include "measurement/measurementstate.h"
#include "measurement/quantitytext.h"

#include <gtest/gtest.h>

namespace {

using quantitytext::BandPlace;
using quantitytext::Settings;

TEST(QuantityText, EverySettingIsWrittenAndReadBack)
{
    Settings settings;
    settings.method = quantitytext::kBorders;
    settings.ladder = quantitytext::LadderAmounts{QStringLiteral("1 kb Plus; 日本"), 1, {{"3001", 120}, {"517+500", 124.5}}};
    settings.load = 0.5;
    settings.reference = BandPlace{true, QStringLiteral("120,5"), QStringLiteral("300")};
    settings.standards = {{BandPlace{false, QStringLiteral("60"), QStringLiteral("101.25")}, 40},
                          {BandPlace{true, QStringLiteral("200"), QStringLiteral("88")}, 12.5}};
    const QString text = quantitytext::text(settings);
    EXPECT_EQ(text, QStringLiteral("method=borders;ladder=1%20kb%20Plus%3B%20%E6%97%A5%E6%9C%AC;ladderload=1;ladderband=3001:120;"
                              "ladderband=517+500:124.5;load=0.5;reference=s:120,5:300;standard=m:60:101.25:40;standard=s:200:88:12.5"));
    EXPECT_EQ(quantitytext::parse(text), settings);
    EXPECT_EQ(quantitytext::text(Settings{}), QStringLiteral("method=gaussians"));
    EXPECT_EQ(quantitytext::parse(QStringLiteral("method=gaussians")), Settings{});
}

TEST(QuantityText, ATextThatIsNoSettingsGivesNone)
{
    for (const char* text : {"method=rolling", "load=0", "load=x", "reference=m:1", "reference=q:1:2",
                             "standard=m:1:2", "standard=m:1:2:-3", "method", "ladderload=1", "ladderband=3001:1",
                             "ladder=A;ladderband=3001", "ladder=A;ladderload=0"}) {
        EXPECT_FALSE(quantitytext::parse(QString::fromUtf8(text))) << text;
    }
    // An item of a later version is left out.
    EXPECT_EQ(quantitytext::parse(QStringLiteral("method=borders;colour=red"))->method, quantitytext::kBorders);
}

// Each ladder lane's own load and the choice to pool them; a text without them is read as before.
TEST(QuantityText, LadderLanesLoadsAndPooling)
{
    Settings settings;
    settings.load = 1;
    settings.laneLoads = {{1, 1}, {12, 0.5}};
    settings.pooled = true;
    const QString text = quantitytext::text(settings);
    EXPECT_EQ(text, QStringLiteral("method=gaussians;load=1;laneload=1:1;laneload=12:0.5;pool=1"));
    EXPECT_EQ(quantitytext::parse(text), settings);
    for (const char* bad : {"laneload=0:1", "laneload=x:1", "laneload=2", "laneload=2:0", "pool=2"})
        EXPECT_FALSE(quantitytext::parse(QString::fromUtf8(bad))) << bad;
}

// A new picture, Reset and Data open empty the lists: the settings that name their bands go too.
TEST(QuantityText, EmptyingTheListsEmptiesTheSettings)
{
    MeasurementState state;
    state.List5.AddItem(QStringLiteral("100"));
    state.quantity = QStringLiteral("method=borders;reference=m:1:2");
    state.lanes = QStringLiteral("1:2");
    state.clearLists();
    EXPECT_FALSE(state.quantity);
    EXPECT_EQ(state.lanes, QStringLiteral("1:2"));
}

}  // namespace
