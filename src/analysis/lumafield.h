// A part of the picture's luminance read once, for sampling anywhere in it: every row at full
// height, columns averaged in groups on wide pictures so that a large scan stays quick to read
// (bands run across the picture, so their rows keep their full precision).
#pragma once

#include "analysis/gelpicture.h"

#include <vector>

namespace analysis {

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
