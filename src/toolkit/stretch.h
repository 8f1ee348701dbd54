// Bringing a picture of any size and depth onto the canvas: shrunk by area, stretched by
// nearest pixels, 16-bit pictures brought to 8 bits from their own range.
#pragma once

#include <QImage>
#include <QSize>

namespace toolkit {

// The range of a 16-bit picture shown from black to white: the 0.1 % and 99.9 % points of
// the histogram of its luminance (0..65535, qGray's weights). A picture of one value has
// darkest == brightest.
struct DisplayRange {
    int darkest = 0;
    int brightest = 65535;
};
DisplayRange DisplayRangeOf(const QImage& deepPicture);

// The whole picture over a canvas of the size, in 32-bit RGB, as the canvas paints it.
// Across and down separately: where the picture has more pixels than the canvas, a canvas
// pixel is the average of the picture area it covers (the picture pixels at its edges
// counted by the fraction covered), so that a band one picture row thick still shows;
// where it has as many or fewer, a canvas pixel is the nearest picture pixel, exactly as
// QPainter paints without smoothing. A 16-bit picture (grey or RGB) is averaged in 16 bits,
// then its DisplayRange is mapped linearly onto 0..255, clipped.
QImage StretchPicture(const QImage& picture, QSize size);

}  // namespace toolkit
