// The measurement data file (".mrd"): its bytes from a measurement, its reading back,
// and the path of the picture copy that travels with it.
#pragma once

#include "measurement/measurementstate.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace datafile {

inline const QString kExtension = QStringLiteral(".mrd");
inline const QString kDefaultName = QStringLiteral("MRData");
// The item after the comment that names the calibration model.
inline const QString kModelItemPrefix = QStringLiteral("mobirun-calibration=");
// The item after those that keeps the lanes as the user set them.
inline const QString kLanesItemPrefix = QStringLiteral("mobirun-lanes=");
// The item after those that keeps what the user set for band quantities.
inline const QString kQuantityItemPrefix = QStringLiteral("mobirun-quantity=");
// The markers band detection sized with doubt and the user has not confirmed: the item after
// the quantities', "x:y;x:y;..." of the markers' texts.
inline const QString kDoubtfulItemPrefix = QStringLiteral("mobirun-doubtful=");

// The optional items by their names: "mobirun-calibration", "mobirun-lanes", "mobirun-quantity",
// "mobirun-doubtful", "mobirun-picture", "mobirun-lanenames", "mobirun-loading".
QString optionalItemName(OptionalItem item);

// The most lanes a lanes item may hold: more than any comb makes, fewer than would slow the
// tables down.
inline constexpr int kMostLanes = 200;
// The most bands marked as standards.
inline constexpr int kMostStandards = 1000;

// The item after those that keeps how the picture is shown, turned, flipped and cropped.
inline const QString kPictureItemPrefix = QStringLiteral("mobirun-picture=");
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
// asked for, "mobirun-quantity=method=gaussians;load=0.5;..." (measurement/quantitytext.h),
// then the doubtful sizes' item, then, for a picture shown turned, flipped or cropped,
// "mobirun-picture=turn=1;crop=..." (toolkit/picturetransform.h), then the lane names' and the
// loading settings' items. An optional item of the file
// opened that could not be used, and that the user has not set anew, is written back in its
// place with its bytes as the file held them.
QByteArray dataFileBytes(const MeasurementState& st, const QString& copyPath,
                         const QString& comment);

// What the file cannot keep as it stands among the comment and the list texts, told to
// the user before a save: the double quotes (stored as full-width ones) and the characters
// the code page cannot hold (stored as "?"), those of the copy's path among them. Empty when
// everything is kept.
QString storageNotice(const MeasurementState& st, const QString& comment, const QString& copyPath = {});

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
    std::optional<QString> doubtfulMarkers;  // the markers sized with doubt, "x:y;..."; none: none
    // The optional items that could not be used, with their bytes as the file holds them; and
    // for each, in the same order, "mobirun-lanes: why", for the message on opening.
    std::map<OptionalItem, QByteArray> unreadItems;
    QStringList unreadReasons;
    // The names of the optional items the file holds more than once (the last one is used).
    QStringList repeated;
    std::optional<QString> picture;    // how the picture is shown (toolkit/picturetransform.h); none: as its file holds it
    std::optional<QString> laneNames;  // the lanes' names and groups; none: no lane named
    std::optional<QString> loading;    // the target, the loading control, the control group; none: not set

    QStringList& list(int number) { return lists.at(number - 1); }
    const QStringList& list(int number) const { return lists.at(number - 1); }
};

// Reads the items of a data file. nullopt when reading runs past the end of the bytes
// (a section without its own end line, too few items) or a number item is no number.
// After the comment the optional items are read in any order, among blank lines and any other
// items (which are passed over); the last one of a kind is the one used. An optional item that
// cannot be used (no model the program has, no list of lanes, lanes beyond what the stored
// window's canvas holds, quantity settings that are none or beyond what a gel takes, doubtful
// markers that are no list of markers, a picture transform that is none) is left out of the
// measurement and kept in unreadItems with its reason.
std::optional<Contents> readDataFile(const QByteArray& bytes);

// The window sizes a data file may store, in twips: those the main window's own rule lets it
// take (layout::kMinimumWidth x layout::kMinimumHeight at the least), up to what an Integer holds.
inline constexpr int kLargestStoredSize = 32767;
// The stored window size, {width, height}, when the main window can take it.
std::optional<std::pair<std::int16_t, std::int16_t>> storedWindowSize(const Contents& contents);
// Why the stored window size cannot be used, said for the user; empty when it can.
QString storedSizeProblem(const Contents& contents);
// The canvas, in pixels without its frame, on which a picture is painted in a window of
// fwide2 x fheigh2 twips; empty for a size that is none.
QSize paintedCanvasPixels(int fwide2, int fheigh2);

// The one message about a data file that is not opened because of what it asks: "「path」を開けま
// せん。" and why. Data open shows it; the command line prints it.
QString refusalMessage(const QString& path, const QString& why);
// The one message about the optional items that could not be used; empty when there are none.
QString unreadItemsMessage(const QString& path, const Contents& contents);
// The status line's note about items the file holds more than once; empty when there are none.
QString repeatedItemsNotice(const Contents& contents);

// Puts what the file keeps of the measurement into a state: the picture path, the lists, the
// fit, the model, the lanes, the quantities' settings and the items that could not be used (not the window's size, nor the comment, which go elsewhere).
void applyContents(const Contents& contents, MeasurementState& st);

}  // namespace datafile
