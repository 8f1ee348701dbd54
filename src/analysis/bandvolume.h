// How much light a band holds: its volume above the gel's own background, summed between its
// limits or split from its neighbours by a Gaussian fit of the lane, and its clipped pixels.
#pragma once

#include "analysis/gelpicture.h"
#include "analysis/profile.h"

#include <vector>

namespace analysis {

struct Lane;
struct GelLanes;

enum class VolumeMethod {
    Borders,    // summed between the limits where the band meets its neighbour or the background
    Gaussians,  // each band of the lane fitted as a Gaussian, so that close bands and shoulders split
};

// The level a picture clips its bands at, on the side its bands lie: the brightest level for light
// bands (the darkest for dark bands), widened to five levels short of it in an 8-bit picture that
// was a JPEG, whose ringing spreads a clipped band's top over the levels just below.
struct Clipping {
    bool darkBands = false;
    int level = 255;  // on the picture's own scale: 255 or 65535 (0 for dark bands)
};
Clipping clippingOf(const GelPicture& picture, bool darkBands, bool wasJpeg);
// Whether a pixel's level (a colour picture's brightest channel, or darkest for dark bands) is clipped.
bool isClipped(const GelPicture& picture, const Clipping& clipping, int x, int y);

struct BandVolume {
    double centre = 0;           // picture row on the lane's centre line: as asked (borders) or fitted
    double top = 0, bottom = 0;  // the rows its light was taken from (a Gaussian: centre ± 2.5 widths)
    double sigma = 0;            // the fitted Gaussian's width in rows; 0 for borders
    double height = 0;           // the fitted Gaussian's height on the profile's scale; 0 for borders
    double volume = 0;           // light above the gel's background: 16-bit levels times pixels
    int saturatedPixels = 0;     // the band's pixels in the lane at the clipping level
    // Gaussians only: the fit could not hold the band (its Gaussian's light gone while the profile
    // stands there), so its light was summed between its limits, as the borders take it.
    bool fromLimits = false;
};

struct LaneVolumes {
    Profile profile;                // the lane's amountProfile the volumes were taken from
    std::vector<BandVolume> bands;  // one per row asked, in the order asked
    // Gaussians only: the shoulders and faint bands fitted beside the bands asked, whose light
    // is theirs and no band's asked.
    std::vector<BandVolume> others;
};

// The volumes of the bands at the given picture rows (on the lane's centre line) of a lane
// between rows y0 and y1. Dark bands (a stained gel on light) are measured turned over.
LaneVolumes measureVolumes(const GelPicture& picture, const Lane& lane, int y0, int y1,
                           const std::vector<double>& centres, VolumeMethod method, bool darkBands,
                           const Clipping& clipping, const GelLanes* context = nullptr);

// The Gaussians fitted to a profile, least squares: every component's centre (a picture row),
// width and height. Each component starts at its row and keeps within `reach` rows of it, its
// width within [leastWidth, mostWidth].
struct GaussianStart {
    double row = 0;
    double reach = 2;
    double leastWidth = 0.7;
    double mostWidth = 10;
    double expectedWidth = 0;  // where above 0: the width the component is drawn towards
};
struct GaussianComponent {
    double centre = 0;
    double sigma = 0;
    double height = 0;
};
// With a width weight above 0 (and every start's expected width given), each component's width
// is drawn towards its expected width: the log of their ratio, times the weight, is one more
// residual of the fit, so that the profile decides a width where it can and the expected width
// where it cannot (two close bands that could trade their widths).
std::vector<GaussianComponent> fitGaussians(const Profile& profile, const std::vector<GaussianStart>& starts,
                                            double widthWeight = 0);

}  // namespace analysis
