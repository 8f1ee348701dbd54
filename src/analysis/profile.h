// A lane's intensity profile down the picture, and the bands in it: the centre a click snaps
// to, and every band of a lane for detection. All positions are picture pixels.
#pragma once

#include "analysis/gelpicture.h"

#include <optional>
#include <vector>

namespace analysis {

// Columns [x0, x1) of the picture.
struct Strip {
    int x0 = 0;
    int x1 = 0;
};

// The strip a profile is taken over: 10 picture pixels either side of the clicked column,
// or the central 60 % of the lane once the lane is known; clipped to the picture.
Strip clickStrip(const GelPicture& picture, double pictureX, std::optional<Strip> lane = std::nullopt);

// Whether the bands of the picture are darker than the gel around them (a stained gel on
// white light) or lighter (a fluorescent gel on a dark ground).
bool bandsAreDark(const GelPicture& picture);

struct Profile {
    int top = 0;                  // the picture row of values[0]
    std::vector<double> values;   // per row: band signal on the 16-bit scale, background removed, bands upwards
    double noise = 0;             // the median absolute first difference of values
};

// The row means of the strip over rows [y0, y1) (clipped to the picture), turned so that
// bands point up, with the background (a rolling minimum about 60 picture rows wide) removed.
Profile laneProfile(const GelPicture& picture, Strip strip, int y0, int y1, bool darkBands);

struct Peak {
    double centre = 0;      // picture row, refined by a parabola through the maximum and its neighbours
    double height = 0;      // the profile's value at the maximum
    double prominence = 0;  // height above the higher of the two minima that flank it
};

// Every local maximum whose prominence is at least three times the profile's noise, top down.
std::vector<Peak> findPeaks(const Profile& profile);

// The centre of the band nearest the row, within `window` picture rows of it; none when no
// peak there stands out of the noise.
std::optional<double> snapCentre(const Profile& profile, double pictureY, double window);

// The whole snap of a click: the profile of the click's strip, its nearest band's centre.
std::optional<double> snapToBand(const GelPicture& picture, double pictureX, double pictureY, double window,
                                 std::optional<Strip> lane = std::nullopt);

// The bands of a lane between rows y0 and y1, for detection: the peaks of its profile, with
// shoulders and merged smears (peaks that do not stand out as bands) left out.
std::vector<Peak> detectBands(const GelPicture& picture, Strip lane, int y0, int y1);

}  // namespace analysis
