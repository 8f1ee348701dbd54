// The picture box: shows a canvas image through a view that zooms, scrolls and adjusts
// contrast for the eye without changing the image, and gives its mouse events in canvas pixels.
#pragma once

#include "toolkit/canvasimage.h"
#include "toolkit/labelplaces.h"
#include "toolkit/viewmapping.h"

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <optional>

class QPainter;
class QScrollBar;

namespace toolkit {

class CanvasView : public QFrame {
    Q_OBJECT
public:
    // A view of an image of its own.
    explicit CanvasView(QWidget* parent = nullptr);
    // A view of the image, which outlives the view.
    explicit CanvasView(CanvasImage& image, QWidget* parent = nullptr);
    ~CanvasView() override;

    // The image shown: what the drawings go into.
    CanvasImage& image() { return *image_; }
    const CanvasImage& image() const { return *image_; }

    // Inner size in canvas pixels: the image's.
    int ScaleWidth() const { return image_->ScaleWidth(); }
    int ScaleHeight() const { return image_->ScaleHeight(); }

    // Sets the inner size in pixels; the image keeps what it holds.
    void setInnerSize(int width, int height);
    // Outer size in pixels (border included), as the window's layout gives it.
    void setOuterSize(int width, int height);
    static int frameWidthPixels() { return 2; }
    // The most room the widget may take on the window (outer pixels): a canvas larger than
    // that keeps its size and scrolls. An empty size lifts the limit.
    void setRoom(QSize outer);

    // The view. Zoom 1 shows the canvas pixel for pixel; zoomed in, the picture's own
    // pixels come from the full-resolution picture and the drawings are shown over them.
    static constexpr double kLargestZoom = ViewMapping::kLargestZoom;
    double zoom() const { return mapping_.zoom(); }
    void setZoom(double zoom);
    // The next step up or down from the zoom, about the point of the view (or its middle).
    void zoomIn(std::optional<QPointF> anchor = std::nullopt);
    void zoomOut(std::optional<QPointF> anchor = std::nullopt);
    // The whole painted canvas in the view (below 1 when it is larger than the view).
    void zoomToFit();
    // Where the view shows the canvas from: the virtual view's pixel at the view's top left.
    QPoint scrollPosition() const { return mapping_.scroll(); }
    void setScrollPosition(QPoint position);
    // The view's own size in screen pixels (the inner area less the scroll bars).
    QSize viewSize() const;
    // The canvas position a screen pixel of the view (its top left at (0, 0)) stands for:
    // canvas pixels by their centres, to the precision the zoom gives.
    QPointF canvasPosition(QPoint viewPixel) const { return mapping_.canvasPosition(viewPixel); }
    // Where a canvas position (canvas pixels by their centres) lies on the widget.
    QPointF widgetPosition(QPointF canvasPosition) const;

    // Black and white points of the view and whether it is inverted, for the picture's own
    // pixels; the drawings keep their colours.
    struct Levels {
        int black = 0;
        int white = 255;
        bool invert = false;
        bool operator==(const Levels&) const = default;
    };
    Levels levels() const { return levels_; }
    void setLevels(Levels levels);
    // Black and white points from the picture as painted: its darkest and lightest 0.5 %.
    Levels automaticLevels() const;

    // Whether the image's lane outlines are always shown (the user's setting), and whether the
    // user works on the lanes now, which shows them too.
    void setLanesShown(bool shown);
    bool lanesShown() const { return lanesShown_; }
    void setLanesInUse(bool inUse);
    bool lanesInUse() const { return lanesInUse_; }
    bool outlinesShown() const { return lanesShown_ || lanesInUse_; }

    // Where the guides' labels stand on the view, by guide (a guide without a label gets an
    // empty box): right of the guide's end, or moved with a leader where labels of close guides
    // would cover each other or a guide.
    std::vector<labelplaces::Place> guideLabels() const;

    // What the view shows, as an image of the view's size.
    QImage viewImage() const;

signals:
    // button 1 left, 2 right (0 for none, moves only); x, y in canvas pixels.
    void mouseDown(int button, float x, float y);
    void mouseMove(int button, float x, float y);
    void mouseUp(int button, float x, float y);
    // The zoom or the levels of the view changed.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void init();
    void follow();
    // The image's inner size set by the view itself, which then sizes the widget.
    void setImageSize(QSize inner);
    void applyWidgetSize();
    void placeScrollBars();
    QPointF eventPosition(const QPointF& widgetPosition) const;
    void zoomAbout(double zoom, std::optional<QPointF> anchor);
    // The widget's area that shows the canvas pixels of the area.
    void repaintArea(const QRect& area);
    // The picture's own pixels of the visible part at a zoom above 1, from the full picture.
    const QImage& zoomedPicture() const;
    QImage levelledCanvas() const;
    void paintView(QPainter& painter);

    CanvasImage* image_ = nullptr;
    bool sizing_ = false;  // the view is setting the image's size
    QSize asked_;          // the widget size the canvas gave itself last
    QSize room_;           // the most the widget may take; empty for no limit
    ViewMapping mapping_;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    std::optional<QPoint> panFrom_;  // middle-button drag
    QPointF lastPress_;              // where the last press was, on the widget
    // Screen pixels a double click's second press may stray from its first and stay one gesture.
    static constexpr double kDoubleClickSlack = 2;
    Levels levels_;
    bool lanesShown_ = false;
    bool lanesInUse_ = false;
    mutable QImage zoomedPicture_;
    mutable QString zoomedKey_;
};

}  // namespace toolkit
