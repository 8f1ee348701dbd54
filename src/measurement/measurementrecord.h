// A copy of everything a user edit can change in the measurement: what the history keeps
// before and after each edit. The lists are implicitly shared, so a copy costs little.
#pragma once

#include "measurement/measurementstate.h"
#include "toolkit/textfile.h"

#include <QFlags>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>


// Which parts of the measurement a step changed.
enum class MeasurementPart : unsigned {
    Samples = 1 << 0,      // List1 to List4
    Markers = 1 << 1,      // List5, List6, List7, List10, List11
    Range = 1 << 2,        // List8, List9 and the lines' slopes and constants
    Calibration = 1 << 3,  // fitslope, fitconst, the calibration model
    Mode = 1 << 4,         // flag, flag2
    Picture = 1 << 5,      // fpath, the window size it was painted at, and how it is turned and cropped
    Comment = 1 << 6,
    Buttons = 1 << 7,      // the toolbar's enabled set
    MarkerFile = 1 << 8,   // where the next marker mass is offered from
    Lanes = 1 << 9,        // the lanes as the user set them
    Quantity = 1 << 10,    // the band quantities' method, load, reference and standards
    LaneNames = 1 << 11,   // the lanes' names and groups
    Loading = 1 << 12,     // the target, the loading control and the control group
};
Q_DECLARE_FLAGS(MeasurementParts, MeasurementPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(MeasurementParts)

struct MeasurementRecord {
    std::array<QStringList, 11> lists;  // List1 to List11
    double startslope = 0, startconst = 0, endslope = 0, endconst = 0;
    double fitslope = 0, fitconst = 0;
    std::uint8_t model = 0;
    std::optional<QString> lanes;
    std::optional<QString> quantity;
    std::optional<QString> doubtfulMarkers;
    std::map<OptionalItem, QByteArray> unreadItems;
    std::optional<QString> pictureTransform;
    std::optional<QString> laneNames;
    std::optional<QString> loading;
    std::uint8_t flag = 0, flag2 = 0;
    QString fpath;
    std::int16_t fwide2 = 0, fheigh2 = 0;
    QString comment;
    bool commentEditable = false;
    std::uint32_t buttons = 0;  // bit n set: toolbar button n is enabled
    bool mfopen = false, mfeof = false;
    std::optional<textfile::ItemReader> markerReader;

    bool operator==(const MeasurementRecord& other) const = default;

    const QStringList& list(int number) const { return lists.at(number - 1); }

    // The fields and lists of a live measurement (the rest is filled by the document).
    static MeasurementRecord of(const MeasurementState& st);
    // Puts the fields and lists back into a live measurement.
    void applyTo(MeasurementState& st) const;
};

// The parts in which two records differ.
MeasurementParts differences(const MeasurementRecord& a, const MeasurementRecord& b);
