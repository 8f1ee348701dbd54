// A gel picture measured without a window, as a user measures it with Detect: the gel and its
// lanes, the range from the wells to below the ladder, the ladder lanes sized from the chosen
// ladder, every other lane's bands as samples, the model and the band quantities; saved as
// Save writes it (the data file and its picture copy) and read back as a table of every band.
#pragma once

#include "calibration/models.h"

#include <QLineF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace batch {

// What every picture is measured with.
struct Settings {
    QString ladder;                          // the ladder's name in the library
    std::vector<int> ladderLanes;            // lane numbers across the gel; empty with autoLanes
    bool autoLanes = false;                  // the lanes whose bands align to the ladder with no doubt
    std::optional<calibration::Model> model; // none: the model recommended for the markers
    bool quantities = false;                 // band quantities asked for
    std::optional<double> load;              // µg of ladder loaded in its lane
    QString method;                          // the volume method; empty: the Gaussian fit
    std::optional<QLineF> start, end;        // given range lines, picture pixels
};

// Where the program's ladders and the user's data folder are.
struct Places {
    QString appDir;
    QString dataDir;  // with its closing slash, as the window keeps it
};

struct Outcome {
    bool measured = false;
    QString why;       // in one line, when not measured
    QStringList rows;  // the table's lines for the picture, without the header
    QStringList notes; // what the user should check of a picture measured, one line each
};

// The table's header: the columns of --bands (with the quantity columns when asked for), then
// picture, picture_x, picture_y and doubtful.
QString tableHeader(bool quantities);

// The picture measured and saved to dataFile (its copy beside it, as Save names it); a file
// there is replaced only with replace. Widget-free: runs in any thread, one picture a thread.
Outcome analyzePicture(const QString& picture, const QString& dataFile, const Settings& settings,
                       const Places& places, bool replace);

}  // namespace batch
