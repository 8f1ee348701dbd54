// Twips and pixels, and the layout rule of the main window's controls.
#include "toolkit/layout.h"

#include <cmath>

namespace layout {
namespace {
int rounded(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

int pixels(double twips) { return rounded(twips / kTwipsPerPixel); }

// Works from right to left: list1 is placed first, list5 from its rounded edge, the picture from
// list5, and the labels last, as label1 is centred between the other two. For 9510 x 7995, a sixth
// is 1585, so list1Left is 7925, list5Left 6340 and the picture 6040 x 5330.
Layout compute(int W, int H)
{
    const double sixth = W * (1.0 / 6.0);
    const double fourSixths = H * (4.0 / 6.0);
    Layout l{};
    l.list1Left = rounded(W - sixth);
    l.list1Width = rounded(sixth - 250);
    l.list1Height = rounded(fourSixths);
    l.list5Left = rounded(l.list1Left - sixth);
    l.list5Width = rounded(sixth - 250);
    l.list5Height = rounded(fourSixths);
    l.pictureWidth = l.list5Left - 300;
    l.pictureHeight = rounded(fourSixths);
    l.label4Top = l.pictureHeight + 1300;
    l.label4Left = 200;
    l.text1Top = l.pictureHeight + 1550;
    l.text1Width = W - 350;
    l.text1Height = rounded(H - l.pictureHeight - 2300.0);
    l.label2Left = rounded(l.list5Width / 2.0 + (l.list5Left - 270));
    l.label3Left = rounded(l.list1Width / 2.0 + (l.list1Left - 270));
    l.label1Left = rounded((l.label3Left - l.label2Left) / 2.0 + (l.label2Left - 450));
    return l;
}

// Repeats the picture's size rule from compute(), inner rounding included; change both together.
// 9510 x 7995 gives 6040 x 5330 here too.
CanvasSize paintedCanvas(int fwide2, int fheigh2)
{
    const double sixth = fwide2 * (1.0 / 6.0);
    return {rounded(rounded(fwide2 - sixth) - sixth - 300), rounded(fheigh2 * (4.0 / 6.0))};
}

}  // namespace layout
