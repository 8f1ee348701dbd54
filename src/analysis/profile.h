// A lane's intensity profile down the picture, and the bands in it: the centre a click snaps
// to, and every band of a lane for detection. All positions are picture pixels.
#pragma once

#include "analysis/gelpicture.h"

#include <optional>
#include <vector>

namespace analysis {

struct Lane;
struct GelLanes;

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
    double noise = 0;             // the median absolute first difference of the row means
};

// The row means of the strip over rows [y0, y1) (clipped to the picture), turned so that
// bands point up, with the background (the rolling maximum of a rolling minimum, both 61
// picture rows wide) removed, smoothed by [1 2 1] / 4. The noise is measured on the row
// means before the background is removed and before smoothing, which would both hide it.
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

// The bands of a lane between rows y0 and y1, for detection, top down: the peaks of the
// profile of the lane's central 60 %, with shoulders and the bumps of merged smears left out:
// a band rises above its flanks by at least a tenth of the tallest peak between y0 and y1
// within 61 rows of it.
std::vector<Peak> detectBands(const GelPicture& picture, Strip lane, int y0, int y1);

// The profile down the lane between rows y0 and y1, measured across the lane's own direction,
// with the gel's own background beside the lane removed (context gives the other lanes and the
// gel; without it the background is taken from just outside the lane's own edges). Profile::top
// is y0 clipped; values[i] belongs to row top + i on the lane's centre line.
Profile laneProfile(const GelPicture& picture, const Lane& lane, int y0, int y1, bool darkBands,
                    const GelLanes* context = nullptr);
// The lane's signal for a band's amount, rows [y0, y1): per row, the light above the gel beside
// the lane summed across the lane's whole width (following the lane), nothing else taken off,
// smoothed as laneProfile is (which keeps every sum).
Profile amountProfile(const GelPicture& picture, const Lane& lane, int y0, int y1, bool darkBands,
                      const GelLanes* context = nullptr);
// The bands of the lane between rows y0 and y1 (the range lines where they cross the lane), top down.
std::vector<Peak> detectBands(const GelPicture& picture, const Lane& lane, int y0, int y1,
                              const GelLanes* context = nullptr);
class LuminanceField;
// As above, the picture read from `field` (its luminance as read, not turned) where it holds the
// rows and columns the lane needs: the lanes of one gel read the picture once. A band spans most
// of its lane's width, a speck does not; with `specks` the peaks narrower than the lane are kept
// too (the wells' row is told by every lane's topmost peak, a narrow well's included), and where
// `spanning` is given it says of each peak returned whether it spans the lane.
std::vector<Peak> detectBands(const GelPicture& picture, const Lane& lane, int y0, int y1, const GelLanes* context,
                              const LuminanceField* field, bool specks = false, std::vector<bool>* spanning = nullptr);
// The rows above and below [y0, y1) a lane's bands are read from, for the lane's own ground.
int bandReadingMargin(const GelPicture& picture);
// Snap within `window` picture rows of the click in the lane under the click (none: a strip
// 21 columns wide about the click).
std::optional<double> snapToBand(const GelPicture& picture, double pictureX, double pictureY, double window,
                                 const Lane* lane, const GelLanes* context = nullptr);

}  // namespace analysis
