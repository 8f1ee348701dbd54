// Twips and pixels, and the layout rule of the main window's controls.
#pragma once

#include <cstdint>

namespace layout {

constexpr int kTwipsPerPixel = 15;

// Design size of the main window, and the smallest size it may take (twips).
constexpr int kDesignWidth = 9510;
constexpr int kDesignHeight = 7995;
constexpr int kMinimumWidth = 8500;
constexpr int kMinimumHeight = 7500;
constexpr int kToolbarHeight = 615;
constexpr int kListTop = 1200;

// Twips to whole pixels, halves to even.
int pixels(double twips);

// Where the controls go for a window of W x H twips.
struct Layout {
    int list1Left, list1Width, list1Height;
    int list5Left, list5Width, list5Height;
    int pictureWidth, pictureHeight;
    int label4Top, label4Left;
    int text1Top, text1Width, text1Height;
    int label2Left, label3Left, label1Left;
};

Layout compute(int W, int H);

// The canvas size (twips) for a picture painted in a window of fwide2 x fheigh2, as the
// maximized window keeps it.
struct CanvasSize {
    int width, height;
};
CanvasSize paintedCanvas(int fwide2, int fheigh2);

}  // namespace layout
