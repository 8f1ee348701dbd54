// How much is in every band of the measurement: its volume, its share of its lane, its ratio to
// the reference band and its amount from the standard curve, from the picture, the lanes, the
// lists and what the user set for quantities.
#pragma once

#include "analysis/bandvolume.h"
#include "analysis/gelpicture.h"
#include "calibration/amountcurve.h"
#include "analysis/gellanes.h"
#include "ladder/ladder.h"
#include "measurement/quantitytext.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

struct MeasurementState;

namespace calibration {

// The method a settings text names.
analysis::VolumeMethod volumeMethod(const quantitytext::Settings& settings);
// The settings the measurement keeps, or the defaults where it keeps none: the method given.
quantitytext::Settings quantitySettings(const MeasurementState& state, const QString& defaultMethod);

struct QuantityBand {
    quantitytext::BandPlace place;   // the band as the settings name it
    int index = 0;                   // in its lists: List5 for a marker, List1 for a sample
    QString massText;                // as the lists show it
    std::optional<int> lane;         // the lane (0 for the leftmost) it lies in; none between lanes
    // Outside every lane: measured in a lane of the usual width about it, with the bands outside
    // every lane within half that width of it; its share is of that lane.
    bool outsideLanes = false;
    QString laneNumber;              // as the result lists number lanes; empty without
    std::optional<analysis::BandVolume> volume;  // none without a picture or where it cannot be read
    std::optional<double> percentOfLane;         // of the volumes of the measurement's bands in its lane
    std::optional<double> ratioToReference;
    bool reference = false;
    bool saturated = false;
    // A standard: its known amount (ng), from the ladder or as the user gave it.
    std::optional<double> standardAmount;
    bool standardFromLadder = false;
    bool usedAsStandard = false;                 // in the curve: a standard not saturated
    std::optional<double> leaveOneOutPercent;    // a standard in the curve: its amount from the others
    std::optional<AmountEstimate> amount;        // a band not in the curve, where there is a curve
    std::optional<std::size_t> curve;            // of the table's curves: its own, or the one it is sized by
};

// A standard curve: a ladder lane's (or a lane where the user gave bands amounts), or every
// ladder lane's pooled where the user chose so.
struct LaneCurve {
    std::optional<int> lane;      // as QuantityTable::MeasuredLane names lanes; none pooled
    QString laneNumber;           // as the result lists number lanes; empty pooled or without
    double middleX = 0;           // canvas x of the lane's middle, for the bands sized by it
    double load = 0;              // µg of ladder loaded in it, as used; 0 without a ladder load
    std::vector<AmountStandard> standards;
    ChosenAmountCurve curve;
};

struct QuantityTable {
    quantitytext::Settings settings;
    std::optional<ladder::Ladder> ladder;    // the ladder whose amounts the markers take: the settings' own, else the one chosen
    double ladderLoad = 0;                   // µg of it loaded, as used: the user's, else the file's
    std::vector<QuantityBand> bands;         // the markers in List5 order, then the samples in List1 order
    // Each ladder lane's curve, left to right (one pooled where the user chose so); a band not in
    // a curve is sized by its own lane's, else by the nearest lane's that has a fit.
    std::vector<LaneCurve> curves;
    ChosenAmountCurve curve;                 // the first of the curves; no fit with too few standards
    std::vector<AmountStandard> standards;   // the first curve's standards, in the bands' order
    bool ladderWithoutAmounts = false;       // a ladder whose bands carry no amount
    // Per lane that holds a band (by its index, -1 - k for the k-th band outside every lane),
    // the lane measured and what its profile showed.
    struct MeasuredLane {
        int lane = 0;
        analysis::Lane shape;
        analysis::LaneVolumes volumes;
    };
    std::vector<MeasuredLane> lanes;
};

// Lanes' volumes kept from one table to the next, so that an edit takes again only the lanes it
// changed: a lane's volumes are reused while the picture, the lane's shape and rows, its bands'
// rows and the method are the same. Only the last table's lanes are kept.
struct VolumeCache {
    std::map<QByteArray, analysis::LaneVolumes> lanes;
    int taken = 0;  // lanes measured by the last table, not reused
};

struct QuantityInputs {
    const MeasurementState& state;
    const gellanes::Lanes& lanes;
    const analysis::GelPicture* picture = nullptr;  // none: no volumes, only the bands
    QSize paintedSize;                               // the canvas, where the lanes give none
    std::optional<ladder::Ladder> ladder;            // where the settings keep none: the ladder chosen
    bool wasJpeg = false;                            // the picture was read from a JPEG file
    QString defaultMethod = quantitytext::kGaussians;
    // Where given, only the bands of this lane (0 for the leftmost) are measured: a view of one
    // lane need not fit the others.
    std::optional<int> onlyLane = std::nullopt;
    VolumeCache* cache = nullptr;  // where given, the volumes kept and reused
};

QuantityTable computeQuantities(const QuantityInputs& inputs);

// The ladder as the settings keep it, and back: its name, its load and its bands with amounts.
ladder::Ladder ladderOf(const quantitytext::LadderAmounts& amounts);
quantitytext::LadderAmounts amountsOf(const ladder::Ladder& ladder);

// The ladder of a measurement that keeps none of its own: the ladder its markers' masses came
// from. The ladder chosen where it holds every marker's mass (or there are no markers), else the
// ladder of the library that holds the most of them (the chosen one first on a tie, then the
// library's order); none where no ladder is chosen and none holds any.
std::optional<ladder::Ladder> ladderOfMarkers(const QList<ladder::Ladder>& library, const QStringList& markerMasses,
                                              const QString& chosenName);

// The band's amount in the ladder for a marker's mass text: the band whose text it is, or whose
// size or one component its number is; none where the ladder gives that band no amount.
std::optional<double> ladderAmount(const ladder::Ladder& ladder, const QString& massText);

// The table as tab-separated text, as the window shows it and copies it: a heading line, then
// one line a band: "レーン 種類 質量 体積 レーン中% 対参照比 量(ng) 95%範囲 標準の誤差% 備考".
QStringList quantityTableLines(const QuantityTable& table);
// A band's notes: "飽和", "境界で測定" (the Gaussians could not hold it), "レーン外" (measured in a lane
// of the usual width about it), "参照", "ラダー" or "標準", "標準の範囲外", joined by "、"; where
// the table has more than one curve, "レーン 3 の標準曲線" for a band sized by lane 3's.
QString quantityNotes(const QuantityBand& band);
QString quantityNotes(const QuantityTable& table, const QuantityBand& band);

// What the window says of the curves: per curve "標準曲線: 原点を通る直線、標準 5 本、…" (with
// "レーン 3（1 µg）: " before it where there are several) or why there is none, one line each.
QStringList curveLines(const QuantityTable& table);

// Texts of the figures, as the window, the report and the command line write them.
QString volumeText(double volume);
QString percentText(double percent);
QString ratioText(double ratio);
QString amountText(double amount);

}  // namespace calibration
