// The main window's controls and where the layout rule puts them at any window size: the
// canvas at the size the picture was painted at, the lists, the comment box, the status line,
// and the window's size limits and outer size in twips.
#pragma once

#include "toolkit/layout.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class MeasurementDocument;
class QImage;
class QLabel;
class QListView;
class QMainWindow;
class QPlainTextEdit;
namespace toolkit { class CanvasView; }

// The controls of the window's client area.
struct MainControls {
    toolkit::CanvasView* Picture1 = nullptr;
    QListView* List1View = nullptr;
    QListView* List5View = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* StatusLine = nullptr;
};

class MainLayout {
public:
    // menuBarHeight: what the window's outer height is taken less (pixels).
    MainLayout(QMainWindow& window, MeasurementDocument& document, std::function<int()> menuBarHeight);

    // Makes the controls in the window's client area at their design places.
    const MainControls& createControls();
    const MainControls& controls() const { return controls_; }

    // The outer size (frame included, menu bar left out) in twips, held within the 16-bit fields.
    int outerWidthTwips() const;
    int outerHeightTwips() const;
    void setOuterSizeTwips(int width, int height);
    void setSizeLimits();
    // The window manager's frame, known once the window is shown; true when it changed.
    bool followFrame();
    // The resize step: the document's window size, then every control placed by the rule.
    void resize();
    void setCanvasSizeTwips(int width, int height);
    // The window back at fwide2 x fheigh2 (maximized, as it is) and the canvas at the size the
    // picture was painted at, so that stored positions fall on the same places of it.
    void restorePaintedSize(std::int16_t fwide2, std::int16_t fheigh2);
    // The canvas image at the size the picture was painted at, whatever the window shows of it.
    QImage canvasImage() const;
    // The status line's text, cut with an ellipsis where it does not fit; its tool tip whole.
    void showStatusText(const QString& text);
    const QString& statusText() const { return statusText_; }

private:
    std::optional<layout::CanvasSize> paintedCanvasTwips(std::int16_t fwide2, std::int16_t fheigh2) const;
    void placeLists(int W, int H);
    void placeLowerControls();
    void placeStatusLine();
    // The canvas never takes more room than the window gives it; a larger one scrolls.
    void limitCanvasToWindow();
    void storeWindowSize();

    QMainWindow& window_;
    MeasurementDocument& document_;
    std::function<int()> menuBarHeight_;
    MainControls controls_;
    QString statusText_;
    bool inResize_ = false;
    QSize frame_{0, 0};  // what the window manager's frame adds to the window's inner size
};
