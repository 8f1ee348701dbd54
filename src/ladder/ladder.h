// Size ladders: their text files, the library of shipped and user's own ladders, and the
// size the marker mass prompt offers next.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ladder {

// One band of a ladder as it runs on the gel.
struct LadderBand {
    QString text;              // as written, without spaces: "1000", or "517+500" for a doublet
    QList<double> components;  // the sizes that run as this one band
    // The size the calibration fits: the mean of the components (508.5 for 517+500), since a
    // doublet's centre lies between where its two sizes would run apart.
    double size = 0;
    // A reference band: one the maker made brighter than its neighbours to be found by.
    bool reference = false;
    // The band's amount (ng) in the maker's usual load, where the file gives it.
    std::optional<double> amount;
};

// A band as its ladder file line writes it: the size ("517+500"), then the amount if any,
// then " *" for a reference band.
QString bandLine(const LadderBand& band);

// A ladder file is UTF-8 text: the ladder's name, its unit (kDa or bp), then one band a line
// from the top of the gel down, sizes falling: the size, optionally its amount in ng, and
// " *" at the end for a reference band ("1500 70 *", "3001 *", "517+500"). "#" starts a
// comment to the end of the line;
// lines left blank by comments are skipped, so the name and the unit are the first two lines
// with anything on them. A line "load 1 ug" after the unit gives the load the amounts are for
// (in ug, µg or ng).
struct Ladder {
    QString name;
    QString unit;  // "kDa" or "bp"
    QList<LadderBand> bands;
    std::optional<double> load;  // µg of ladder the bands' amounts are for, where the file says
    QString path;  // the file it was read from; empty for one not read from a file
};

// The most bands a ladder file may give: more than any ladder made has, few enough that
// finding the ladder in a lane answers at once.
inline constexpr int kMostBands = 300;
// The most ladder (µg) a lane is loaded with, and the most one band holds (ng), in a ladder
// file, the band quantities' settings and the data file that keeps them.
inline constexpr double kMostLoad = 1000;
inline constexpr double kMostAmount = 1e6;

// A ladder read from text, or the 1-based line that made it unusable (for something missing
// at the end, the line after the last) and what is wrong there, said for the user.
struct LadderRead {
    std::optional<Ladder> ladder;
    int errorLine = 0;
    QString why;
};

LadderRead parseLadder(const QString& text);
// A file that cannot be opened gives line 1.
LadderRead readLadderFile(const QString& path);

// The text of a ladder file for the ladder; read back it gives the same ladder.
QString ladderFileText(const Ladder& ladder);

// The one line the user sees about a ladder file that is not used: its name, the line and,
// where given, what is wrong there.
QString unreadableLadderMessage(const QString& fileName, int line, const QString& why = {});

// The ladders the program offers: the shipped ones by name, then the user's own by name.
// A user's ladder with the name of a shipped one takes its place (it is listed among the
// user's): the user's copy is the one they meant to keep.
struct LadderLibrary {
    QList<Ladder> ladders;
    qsizetype firstUsers = 0;  // the index of the first user's ladder
    QStringList messages;      // one unreadableLadderMessage per file left out
};

// Reads every *.txt file of the two folders; a folder that does not exist holds none.
LadderLibrary readLadderLibrary(const QString& shippedFolder, const QString& userFolder);

// Where the user's ladder of this name is kept in the folder: the file already holding a
// ladder of that name, or else a new file named after the ladder with only characters safe
// in a file name, never leaving the folder.
QString userLadderPath(const QString& userFolder, const Ladder& ladder);

// Adds the user's ladder, or replaces the one of the same name, making the folder if needed.
// On failure false, and why in *error.
bool writeUserLadder(const QString& userFolder, const Ladder& ladder, QString* error);
// Removes the file of a user's ladder; a path outside the folder is never removed.
bool removeUserLadder(const QString& userFolder, const Ladder& ladder, QString* error);

// A marker already set in a lane: its mass as the user's text, and its picture row.
struct PlacedMarker {
    QString massText;
    double y = 0;
};

// The size the marker mass prompt offers for a click at row clickY of a lane: the ladder band
// after the one of the nearest marker above the click, the first band when none is above, and
// nothing when that marker is the last band or not a band of the ladder. A marker matches a
// band by its text, or by its number equal to the band's size or one of its components.
QString offeredSize(const Ladder& ladder, const QList<PlacedMarker>& markersInLane, double clickY);

}  // namespace ladder
