// The one record of the measurement in progress: mode, picture, lines, calibration,
// highlight, marker-file bookkeeping and the eleven lists.
#pragma once

#include "measurement/textlist.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The workflow modes of `flag`.
enum Mode : std::uint8_t {
    kNoPicture = 0,
    kStartLine = 1,
    kEndLine = 2,
    kMarkerEntry = 3,
    kSamplePicking = 5,
    kPicturePainted = 100,
};

// The optional items a data file may hold after its comment.
enum class OptionalItem : std::uint8_t { Model, Lanes, Quantity, Doubtful, Picture, LaneNames, Loading };

struct MeasurementState {
    // Mode and workflow flags.
    std::uint8_t flag = kNoPicture;
    std::uint8_t flag2 = 0;
    std::uint8_t temp = 0;
    bool markmode = false;

    // Picture and window geometry (twips).
    QString fpath;
    std::int16_t fwide = 0, fheigh = 0;
    std::int16_t fwide2 = 0, fheigh2 = 0;

    // Migration lines: y = slope * x + const.
    double startslope = 0, startconst = 0;
    double endslope = 0, endconst = 0;
    float lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
    float rbx = 0, rby = 0;

    // Working values.
    double ystart = 0, yend = 0, yspan = 0;
    std::vector<double> markerrf;

    // Calibration: ln(mass) = fitconst + fitslope * Rf, the least-squares line.
    double fitslope = 0, fitconst = 0;
    // The calibration model that gives the sample masses (calibration::Model); 0 is the line.
    std::uint8_t model = 0;
    // The lanes as the user set them: "x0:x1;x0:x1;..." in canvas pixels, left to right; none
    // while the lanes found in the picture stand as they were found.
    std::optional<QString> lanes;
    // What the user set for band quantities (measurement/quantitytext.h); none while no
    // quantities were asked for.
    std::optional<QString> quantity;
    // The markers band detection sized with doubt, until the user confirms them
    // (measurement/doubtfulmarkers.h); none while there are none.
    std::optional<QString> doubtfulMarkers;
    // The optional items of the data file opened that could not be used, with their bytes as
    // the file held them (without the line end): Save writes them back until the user sets
    // that item anew.
    std::map<OptionalItem, QByteArray> unreadItems;
    // How the picture is shown, turned, flipped and cropped (toolkit/picturetransform.h); none
    // while it is shown as its file holds it.
    std::optional<QString> pictureTransform;
    // The lanes' names and groups (measurement/lanenamestext.h); none while no lane is named.
    std::optional<QString> laneNames;
    // The target, the loading control and the control group (measurement/loadingtext.h); none
    // while none is set.
    std::optional<QString> loading;

    // Highlight on the canvas; (0, 0) is nothing.
    std::int16_t selno = 0;
    std::int16_t mselx = 0, msely = 0;
    std::int16_t sselx = 0, ssely = 0;

    // Files ("/"-terminated folders).
    QString apppath, datapath, markerpath;
    bool mfopen = false;
    bool mfeof = false;

    // Samples: mass (shown), x, y, Rf.
    TextList List1, List2, List3, List4;
    // Markers: mass as typed (shown), y, x.
    TextList List5, List6, List7;
    // Start and end line: x1, y1, x2, y2, slope, const.
    TextList List8, List9;
    // Markers: Rf, distance below the start line.
    TextList List10, List11;

    // List1 to List11 by their number.
    TextList& list(int number);
    const TextList& list(int number) const;

    // Empties all eleven lists, and the band quantities' settings, which name their bands.
    void clearLists();
};
