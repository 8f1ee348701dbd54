// A picture at full resolution, kept once in its own depth, and the one mapping between canvas
// pixels and picture pixels that the view, snapping, the profile and band detection share.
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace toolkit {

// Canvas positions are canvas pixels of the size the picture was painted at; a canvas pixel
// and a picture pixel are mapped by their centres.
struct PixelMapping {
    QSize canvas;   // the painted canvas's inner size
    QSize picture;  // the picture's own size

    double toPictureX(double canvasX) const;
    double toPictureY(double canvasY) const;
    double toCanvasX(double pictureX) const;
    double toCanvasY(double pictureY) const;
    // Picture pixels per canvas pixel, across and down.
    double pictureXPerCanvas() const;
    double pictureYPerCanvas() const;
};

class FullPicture {
public:
    FullPicture() = default;
    // Kept in its own depth: grey pictures as 8- or 16-bit grey, colour ones as 24-bit RGB
    // (64-bit RGB where the file has 16 bits a channel). The picture given is let go.
    explicit FullPicture(QImage picture);

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QSize size() const { return image_.size(); }
    const QImage& image() const { return image_; }
    // Whether the picture holds 16 bits a channel.
    bool isDeep() const;

    // The luminance of picture pixels x0..x1-1 of row y on a 0..65535 scale (8-bit pictures
    // scaled by 257), added into sums[0..x1-x0). Luminance weights as qGray's.
    void addLuminanceRow(int y, int x0, int x1, double* sums) const;
    // The levels shown as black and white, on the 16-bit scale: the 0.1 % and 99.9 % points of
    // the luminance for a 16-bit picture (a dim scan fills the 8 bits shown), the whole scale
    // for an 8-bit one.
    quint16 displayBlack() const { return displayBlack_; }
    quint16 displayWhite() const { return displayWhite_; }
    // A pixel as it is shown, in 8 bits a channel.
    QRgb displayPixel(int x, int y) const;

    // The mean luminance of each row y0..y1-1 over columns x0..x1-1 (clipped to the picture;
    // rows outside it give 0).
    std::vector<double> rowMeans(int x0, int x1, int y0, int y1) const;

private:
    quint8 toDisplay(quint16 value) const;

    QImage image_;
    quint16 displayBlack_ = 0;
    quint16 displayWhite_ = 65535;
};

}  // namespace toolkit
