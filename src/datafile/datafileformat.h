// The measurement data file (".mrd"): its bytes from a measurement, its reading back,
// and the path of the picture copy that travels with it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

struct MeasurementState;

namespace datafile {

inline const QString kExtension = QStringLiteral(".mrd");
inline const QString kDefaultName = QStringLiteral("MRData");
// The item after the comment that names the calibration model.
inline const QString kModelItemPrefix = QStringLiteral("mobirun-calibration=");
// The item after those that keeps the lanes as the user set them.
inline const QString kLanesItemPrefix = QStringLiteral("mobirun-lanes=");
// The item after those that keeps what the user set for band quantities.
inline const QString kQuantityItemPrefix = QStringLiteral("mobirun-quantity=");
// The lanes' names and groups: "mobirun-lanenames=" and the text of measurement/lanenamestext.h.
inline const QString kLaneNamesItemPrefix = QStringLiteral("mobirun-lanenames=");
// The target, the loading control and the control group: "mobirun-loading=" and the text of
// measurement/loadingtext.h.
inline const QString kLoadingItemPrefix = QStringLiteral("mobirun-loading=");

// The lists by number, in the order their sections stand in the file.
inline constexpr std::array<int, 11> kSectionOrder{1, 2, 3, 4, 5, 10, 11, 6, 7, 8, 9};

// The text item that closes the section of list `number`: "5----------".
QString endLine(int number);

// The data file's path up to and including its last "." (wherever it stands), then "gim";
// a path without any "." gives "gim".
QString copyPath(const QString& dataFilePath);

// The whole file: the copy path, the eleven sections, fitconst and fitslope, fheigh2 and
// fwide2, and the comment. The comment's line breaks are stored as CR LF. A calibration
// model other than the line follows as one more item, "mobirun-calibration=southern", which
// a reader that stops after the comment never sees. Lanes the user set follow last, as
// "mobirun-lanes=12.5:40;60:90" (canvas pixels, left to right), then, where quantities were
// asked for, "mobirun-quantity=method=gaussians;load=0.5;..." (measurement/quantitytext.h).
QByteArray dataFileBytes(const MeasurementState& st, const QString& copyPath,
                         const QString& comment);

// What the file cannot keep as it stands among the comment and the list texts, told to
// the user before a save: the double quotes (stored as full-width ones) and the characters
// the code page cannot hold (stored as "?"). Empty when everything is kept.
QString storageNotice(const MeasurementState& st, const QString& comment);

// What a data file holds, as read back.
struct Contents {
    QString fpath;                     // the copy path stored in the first item
    std::array<QStringList, 11> lists; // lists[n - 1] is Listn
    double fitconst = 0;
    double fitslope = 0;
    float height = 0;                  // fheigh2 when saved, twips
    float width = 0;                   // fwide2 when saved, twips
    QString comment;                   // line breaks as "\n"
    std::uint8_t model = 0;            // the calibration model (calibration::Model); 0 the line
    std::optional<QString> unknownModel;  // a model item naming no model this program has
    std::optional<QString> lanes;      // the lanes the user set, "x0:x1;..."; none: as found
    std::optional<QString> quantity;   // the band quantities' settings; none: not asked for
    std::optional<QString> laneNames;  // the lanes' names and groups; none: no lane named
    std::optional<QString> loading;    // the target, the loading control, the control group; none: not set

    QStringList& list(int number) { return lists.at(number - 1); }
    const QStringList& list(int number) const { return lists.at(number - 1); }
};

// Reads the items of a data file. nullopt when reading runs past the end of the bytes
// (a section without its own end line, too few items) or a number item is no number.
// After the comment only the calibration model's item, the lanes' item and the quantities'
// item are read, in that order, and only when they are the file's last items; lanes that are
// no list of lanes, and quantity settings that are none, are left out.
std::optional<Contents> readDataFile(const QByteArray& bytes);

// Puts what the file keeps of the measurement into a state: the picture path, the lists, the
// fit, the model, the lanes and the quantities' settings (not the window's size, nor the comment, which go elsewhere).
void applyContents(const Contents& contents, MeasurementState& st);

}  // namespace datafile
