// A Western blot read as a lab reports it: in each lane the target band divided by its loading
// control (a band of the same lane, a band of another tier of lanes matched by order, or the
// lane's whole signal), and relative to the control group's mean the fold change; per group the
// mean, SD, n and CV. A clipped band, at the picture's limit or flat-topped, is marked and its
// lane kept out of the control mean and the groups' figures; a group whose every lane is clipped
// is given from them all, marked as doubtful.
#pragma once

#include "calibration/quantities.h"
#include "measurement/loadingtext.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct MeasurementState;

namespace calibration {

// A band whose top is flat: the rows about its peak within the profile's noise (or 3 % of the
// peak, the larger) of the peak's level make a plateau of at least 5 rows and more than 0.4 of
// the band's width at half its height. A smooth band's top (a Gaussian's, 0.21 of that width)
// never is; a band clipped by the camera or flattened by a tone curve that left no pixel at
// the picture's limit is.
bool flatTopped(const analysis::Profile& profile, double centreRow);
// The same of a band of a lane of the picture, read down the middle 40 % of the lane, where a
// clipped band is clipped across; the lane's edges, where the band thins, would round its top.
bool flatTopped(const analysis::GelPicture& picture, const analysis::Lane& lane, double centreRow, bool darkBands);

struct LoadingLane {
    int order = 0;                  // the pair's place from the left, 0 first
    QString laneNumber;             // the target band's lane as the lists number lanes; empty without
    QString name, group;            // the lane's name and group, where it has them
    std::optional<std::size_t> target, control;  // the bands (in the quantity table's order)
    std::optional<double> targetVolume, controlVolume;
    bool targetClipped = false, controlClipped = false;
    bool controlOwnLane = false;        // the control of another tier, measured in a lane of its own
    std::optional<double> ratio;        // target ÷ control; none where either is missing
    std::optional<double> foldChange;   // ratio ÷ the control group's mean ratio
    bool inControls = false;            // one of the lanes the fold change is taken against
    bool clipped() const { return targetClipped || controlClipped; }
};

struct GroupFigures {
    QString group;      // the lanes' group, or the lane's own number where there are no groups
    int n = 0;          // lanes with a fold change
    double mean = 0;    // of their fold changes
    std::optional<double> sd;  // sample standard deviation, with n ≥ 2
    std::optional<double> cv;  // SD ÷ mean, %
    bool doubtful = false;     // from clipped lanes: the group had no other
    bool operator==(const GroupFigures&) const = default;
};

struct LoadingTable {
    loadingtext::Settings settings;
    std::vector<LoadingLane> lanes;
    QString controlGroup;                // what the fold change is relative to, as shown
    std::optional<double> controlMean;   // the control group's mean ratio
    bool controlDoubtful = false;        // from clipped lanes: the control group had no other
    std::vector<GroupFigures> groups;    // in lane order of their first lane
    QStringList notices;                 // lines the window shows under the table
};

// The settings the measurement keeps, or none set.
loadingtext::Settings loadingSettings(const MeasurementState& state);

// The table of the target ÷ control and fold change of every lane, from the band quantities.
// picture: the one the volumes were taken from, where the flat tops are looked for; none: only
// the bands the quantities call saturated are clipped. lanes: the gel's; with them and the
// picture, a control band outside the range lines (another tier of lanes, a second membrane
// below the first, whose lanes need not sit under these) is measured in a lane of its own, of
// the lanes' usual width centred on it, with the membrane beside it as background.
LoadingTable computeLoading(const QuantityTable& quantities, const MeasurementState& state,
                            const analysis::GelPicture* picture = nullptr, const gellanes::Lanes* lanes = nullptr);

// Mean, SD, n and CV of a group's values.
GroupFigures groupFigures(const QString& group, const std::vector<double>& values);

// The bands a target or control chosen in one lane stands for in every lane with bands: in each
// other lane the band nearest the chosen band's Rf (the range lines' slant followed), within a
// third of the gap to the chosen band's neighbours in its own lane; *missing, the lanes' numbers
// where none was near enough.
std::vector<quantitytext::BandPlace> inEveryLane(const QuantityTable& quantities, const MeasurementState& state,
                                                 const quantitytext::BandPlace& chosen, QStringList* missing);

// The table as tab-separated text, a heading line first: "レーン 名前 グループ 対象 コントロール
// 対象/コントロール 倍率 備考", then the groups: "グループ n 平均 SD CV%".
QStringList loadingTableLines(const LoadingTable& table);
QString loadingNotes(const LoadingLane& lane);

}  // namespace calibration
