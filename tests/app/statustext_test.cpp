// The status line's calibration part: the model used, the markers, the mean leave-one-out
// error with four or more, why the chosen model is not used and the markers out of order.
#include "analysis/lanes.h"
#include "app/statustext.h"
#include "calibration/models.h"
#include "measurement/measurementstate.h"

#include <gtest/gtest.h>

using calibration::Model;

TEST(StatusText, CalibrationPart)
{
    const struct {
        Model chosen;
        QStringList masses, rfs;
        QString expected;
    } cases[] = {
        {Model::Line, {}, {}, ""},
        {Model::Line, {"100", "50", "25"}, {"0.2", "0.4", "0.6"}, "直線 · マーカー 3"},
        // Left out, 60 comes back as √(100 · 25) = 50 and 25 as √(60 · 12.5) = 27.39.
        {Model::PointToPoint, {"100", "60", "25", "12.5"}, {"0.2", "0.4", "0.6", "0.8"},
         "折れ線 · マーカー 4 · LOO 平均 13.1 %"},
        // The masses of one exponential, in any order: the line gives them back.
        {Model::Line, {"12.5", "100", "25", "50"}, {"0.8", "0.2", "0.6", "0.4"},
         "直線 · マーカー 4 · LOO 平均 0.0 %"},
        // A mass that is no number: the line over the markers before it, with no figure.
        {Model::MonotoneCubic, {"100", "abc", "25", "12.5"}, {"0.2", "0.4", "0.6", "0.8"},
         "直線 · マーカー 4 · Rf か分子量のないマーカーがあるため、直線で計算しています"},
        // Named as typed, the upper one first, whatever their order in the list.
        {Model::Line, {"６６．２", "45", "29"}, {"0.4", "0.2", "0.6"},
         "直線 · マーカー 3 · マーカーの順序: 45 が ６６．２ より上にあります"},
    };
    for (const auto& c : cases) {
        MeasurementState st;
        st.model = static_cast<std::uint8_t>(c.chosen);
        st.List5.setItems(c.masses);
        st.List10.setItems(c.rfs);
        EXPECT_EQ(statustext::calibrationText(st), c.expected) << c.masses.join(' ').toStdString();
    }
}

TEST(StatusText, MarkerOrderIsCheckedWithinEachLadder)
{
    // Two ladder lanes on a picture painted at its own size; the right one ran a little less far.
    gellanes::Lanes lanes;
    lanes.lanes = {analysis::straightLane(10, 20), analysis::straightLane(70, 80)};
    lanes.bottom = 100;
    lanes.paintedSize = lanes.pictureSize = QSize(100, 100);
    const struct {
        QStringList masses, rfs, xs;
        QString expected;
    } cases[] = {
        {{"15000", "10000", "5000", "15000", "10000", "5000"},
         {"0.2", "0.5", "0.8", "0.18", "0.45", "0.75"},
         {"15", "15", "15", "75", "75", "75"},
         "直線 · マーカー 6 · LOO 平均 9.8 %"},
        // One ladder's 10000 typed where its 5000 is.
        {{"15000", "10000", "5000", "15000", "5000", "10000"},
         {"0.2", "0.5", "0.8", "0.18", "0.45", "0.75"},
         {"15", "15", "15", "75", "75", "75"},
         "直線 · マーカー 6 · LOO 平均 50.1 % · マーカーの順序: 5000 が 10000 より上にあります"},
        // A marker between the lanes: the markers are one ladder, as without lanes.
        {{"15000", "10000", "5000", "15000", "10000", "5000"},
         {"0.2", "0.5", "0.8", "0.18", "0.45", "0.75"},
         {"15", "15", "15", "75", "75", "50"},
         "直線 · マーカー 6 · LOO 平均 9.8 % · マーカーの順序: 15000 が 15000 より上にあります · "
         "マーカーの順序: 10000 が 10000 より上にあります · マーカーの順序: 5000 が 5000 より上にあります"},
    };
    for (const auto& c : cases) {
        MeasurementState st;
        st.List5.setItems(c.masses);
        st.List10.setItems(c.rfs);
        st.List7.setItems(c.xs);
        EXPECT_EQ(statustext::calibrationText(st, lanes).toStdString(),
                  c.expected.toStdString())
            << c.masses.join(' ').toStdString();
    }
}
