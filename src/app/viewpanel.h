// The small panel of the view's levels and zoom: black and white points with "自動",
// "反転", and the zoom steps. What it sets is the view's only: never the canvas's image, the
// report, the files or the history.
#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
namespace toolkit { class CanvasView; }

class ViewPanel : public QFrame {
    Q_OBJECT
public:
    ViewPanel(toolkit::CanvasView& canvas, QWidget* parent = nullptr);
    // Whether the lanes are outlined, as chosen last (on at the first start).
    static bool rememberedLanesShown();
    // The lanes outlined on the canvas or not, and remembered so.
    static void showLanes(toolkit::CanvasView& canvas, bool shown);

    QSlider* blackSlider() const { return black_; }
    QSlider* whiteSlider() const { return white_; }
    QPushButton* automaticButton() const { return automatic_; }
    QCheckBox* invertBox() const { return invert_; }
    QCheckBox* lanesBox() const { return lanes_; }
    QLabel* zoomLabel() const { return zoom_; }

private:
    // The controls show the canvas's view as it is now.
    void follow();
    void apply();

    toolkit::CanvasView& canvas_;
    QSlider* black_ = nullptr;
    QSlider* white_ = nullptr;
    QPushButton* automatic_ = nullptr;
    QCheckBox* invert_ = nullptr;
    QCheckBox* lanes_ = nullptr;
    QLabel* zoom_ = nullptr;
    bool following_ = false;
};
