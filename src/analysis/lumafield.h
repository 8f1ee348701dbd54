// A part of the picture's luminance read once, for sampling anywhere in it: every row at full
// height, columns averaged in groups on wide pictures so that a large scan stays quick to read
// (bands run across the picture, so their rows keep their full precision).
#pragma once

#include "analysis/gelpicture.h"

#include <vector>

namespace analysis {

// The colour the bands of a picture are read by. A grey picture's bands are its luminance; in a
// colour photograph of a gel (a phone through an amber filter, a blue-light table, a stained gel
// on a light box) the gel and its bands lie along one line through the colours, from the ground's
// colour to the bands', and the signal is the place along that line, whatever its hue.
struct BandColour {
    bool luminance = true;          // the luminance, as for a grey picture
    double mean[3] = {0, 0, 0};     // a point of the line, channels 0..1
    double axis[3] = {0, 0, 0};     // the line's direction, unit length, brighter along it
    double weights[3] = {0, 0, 0};  // the signal of a colour: weights . colour + offset, 0..1
    double offset = 0;

    // How far a colour (channels 0..1) lies off the line: a printed label, a ruler or a mark in
    // a colour of its own lies far off it, the gel and its bands on it.
    double apart(const double colour[3]) const;
};

// The picture's band colour, from a sample of its pixels.
BandColour bandColourOf(const GelPicture& picture);

// The band signal of picture pixels x0..x1-1 of row y on a 0..65535 scale, added into
// sums[0..x1-x0): the luminance (as GelPicture::addLuminanceRow) where the colour says so.
void addBandSignalRow(const GelPicture& picture, const BandColour& colour, int y, int x0, int x1, double* sums);

class LuminanceField {
public:
    // Columns grouped `step` at a time (from column 0 of the picture, so that every field of one
    // picture agrees), over picture columns [x0, x1) and rows [y0, y1), clipped to the picture.
    // With darkBands the field is turned so that bands are higher than the gel.
    LuminanceField(const GelPicture& picture, int x0, int x1, int y0, int y1, int step, bool darkBands);

    // The column step the picture calls for: its columns grouped to at most 1600 across.
    static int stepFor(const GelPicture& picture);

    bool isEmpty() const { return values_.empty(); }
    int step() const { return step_; }
    int top() const { return y0_; }
    int bottom() const { return y1_; }
    // The picture columns covered.
    int left() const { return firstGroup_ * step_; }
    int right() const { return (firstGroup_ + groups_) * step_; }

    int groups() const { return groups_; }
    // The column groups of picture row y (top() <= y < bottom()).
    const float* row(int y) const { return values_.data() + std::size_t(y - y0_) * std::size_t(groups_); }

    // The value at picture point (x, y), pixel centres on whole numbers, linear between the
    // centres of the column groups and rows; points outside are taken from the nearest edge.
    double sample(double x, double y) const;

private:
    int step_ = 1;
    int firstGroup_ = 0;
    int groups_ = 0;
    int y0_ = 0, y1_ = 0;
    std::vector<float> values_;  // row by row, groups_ a row
};

}  // namespace analysis
