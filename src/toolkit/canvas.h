// The picture box: a persistent image at the canvas's pixel size, the drawing operations
// on it, and its mouse events in canvas pixels; shown through a view that zooms, scrolls
// and adjusts contrast for the eye without changing the image.
#pragma once

#include "toolkit/fullpicture.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPolygonF>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QScrollBar;

namespace toolkit {

// Colours of the drawings.
inline const QColor kRed(255, 0, 0);
inline const QColor kGreen(0, 255, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kBlack(0, 0, 0);
inline const QColor kWhite(255, 255, 255);

class Canvas : public QFrame {
    Q_OBJECT
public:
    // The colour the image takes on Cls.
    static inline const QColor kBackground{255, 255, 255};

    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    // While one lives, the drawings share one painter and the widget repaints once, at
    // its end: a recompute draws thousands of marks.
    class Batch {
    public:
        explicit Batch(Canvas& canvas);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Canvas& canvas_;
    };

    // Inner size in canvas pixels: what the canvas shows and what a picture is stretched to.
    int ScaleWidth() const;
    int ScaleHeight() const;

    // Sets the inner size in pixels. The image keeps everything it holds at its place: a
    // smaller canvas shows only its top left part, and growing again shows the rest.
    void setInnerSize(int width, int height);
    // Outer size in pixels (border included), as the window's layout gives it.
    void setOuterSize(int width, int height);
    static int frameWidthPixels() { return 2; }
    // The most room the widget may take on the window (outer pixels): a canvas larger than
    // that keeps its size and scrolls. An empty size lifts the limit.
    void setRoom(QSize outer);

    // Snapshot of the image with what is drawn on it, to put back when a step gives up.
    struct Snapshot {
        QImage image;
        std::vector<quint8> drawn;
    };
    Snapshot snapshot() const { return {image_, drawn_}; }
    void restore(const Snapshot& snapshot);

    // The view. Zoom 1 shows the canvas pixel for pixel; zoomed in, the picture's own
    // pixels come from the full-resolution picture and the drawings are shown over them.
    static constexpr double kLargestZoom = 16.0;
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // The next step up or down from the zoom, about the point of the view (or its middle).
    void zoomIn(std::optional<QPointF> anchor = std::nullopt);
    void zoomOut(std::optional<QPointF> anchor = std::nullopt);
    // The whole painted canvas in the view (below 1 when it is larger than the view).
    void zoomToFit();
    // Where the view shows the canvas from: the virtual view's pixel at the view's top left.
    QPoint scrollPosition() const;
    void setScrollPosition(QPoint position);
    // The view's own size in screen pixels (the inner area less the scroll bars).
    QSize viewSize() const;
    // The canvas position a screen pixel of the view (its top left at (0, 0)) stands for:
    // canvas pixels by their centres, to the precision the zoom gives.
    QPointF canvasPosition(QPoint viewPixel) const;
    // Where a canvas position (canvas pixels by their centres) lies on the widget.
    QPointF widgetPosition(QPointF canvasPosition) const;

    // The picture at full resolution and the canvas size it was painted over, for the
    // zoomed view; nothing keeps the view on the canvas's own pixels.
    void setFullPicture(std::shared_ptr<const toolkit::FullPicture> picture, QSize paintedSize);
    const std::shared_ptr<const toolkit::FullPicture>& fullPicture() const { return full_; }
    QSize paintedSize() const { return paintedSize_; }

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

    // The lanes found on the gel, outlined faintly over the view (never in the image), in
    // canvas pixels; shown unless hidden.
    void setLaneOutlines(std::vector<QPolygonF> outlines);
    const std::vector<QPolygonF>& laneOutlines() const { return laneOutlines_; }
    void setLanesShown(bool shown);
    bool lanesShown() const { return lanesShown_; }

    // Marks drawn over the view only, whatever the lanes' setting: a lane being edited, the
    // bands proposed by detection. Shapes in canvas pixels; a label is written at the shape's
    // last point, to its right.
    struct Guide {
        QPolygonF shape;
        QColor colour;
        bool closed = false;
        QString label;
        bool operator==(const Guide&) const = default;
    };
    void setGuides(std::vector<Guide> guides);
    const std::vector<Guide>& guides() const { return guides_; }

    // Whether a canvas pixel holds a drawing (line, box, text) rather than the picture.
    bool isDrawn(int x, int y) const;
    // What the view shows, as an image of the view's size.
    QImage viewImage() const;

    // Empties the image, which then has the canvas's inner size.
    void Cls();

    // A one-pixel segment with both ends drawn, in the copy pen.
    void line(double x1, double y1, double x2, double y2, const QColor& colour);
    // The same segment with the inverting pen: drawing it twice restores every pixel.
    void invertLine(double x1, double y1, double x2, double y2);
    // A filled rectangle, both corners included.
    void box(double x1, double y1, double x2, double y2, const QColor& colour);
    // Text whose cell's top left is at (x, y), in the colour, transparent background.
    void print(double x, double y, const QString& text, const QColor& colour);
    // The whole picture stretched into the rectangle, with the copy operation.
    void paintPicture(const QImage& picture, double x, double y, double width, double height);
    // A picture already stretched to the canvas (StretchPicture) copied at (0, 0): the
    // same pixels as paintPicture over the whole inner area, without scaling again.
    void copyPicture(const QImage& stretched);

    // The persistent image: at least the canvas's inner size, larger after the canvas shrank.
    const QImage& image() const { return image_; }
    QRgb pixel(int x, int y) const { return image_.pixel(x, y); }

    // The font of the labels.
    static QFont labelFont();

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
    QSize innerSize() const;
    void syncImageToSize();
    void applyWidgetSize();
    void placeScrollBars();
    QPointF eventPosition(const QPointF& widgetPosition) const;
    void zoomAbout(double zoom, std::optional<QPointF> anchor);
    QSize virtualSize() const;
    void markDrawn(int x, int y, bool inverted);
    void clearDrawn(const QRect& area);
    // The picture's own pixels of the visible part at a zoom above 1, from the full picture.
    const QImage& zoomedPicture() const;
    QImage levelledCanvas() const;
    void paintView(QPainter& painter);
    template <typename Plot>
    void plotSegment(double x1, double y1, double x2, double y2, Plot plot);

    // A text as print writes it in a colour, on a transparent image whose top left is
    // at kLabelMargin pixels up and left of the text's cell: the labels' texts are drawn
    // again on every recompute, and shaping them each time is what costs.
    const QImage& labelImage(const QString& text, QRgb colour);
    static constexpr int kLabelMargin = 8;

    // The painter of the image, shared within a batch; the image must not be replaced
    // while it is open (dropPainter first).
    QPainter& painter();
    void dropPainter();
    void changed();

    std::unique_ptr<QPainter> shared_;
    int batches_ = 0;
    bool repaintDue_ = false;
    QImage image_;
    // Per canvas pixel: 1 drawn over with the copy pen, 2 inverted an odd number of times.
    std::vector<quint8> drawn_;
    QHash<QPair<QString, QRgb>, QImage> labels_;
    QHash<QPair<QString, QRgb>, std::vector<QPoint>> labelPixels_;

    QSize logical_{1, 1};  // the canvas's inner size, whatever room the widget has
    QSize asked_;          // the widget size the canvas gave itself last
    QSize room_;           // the most the widget may take; empty for no limit
    double zoom_ = 1.0;
    QPoint scroll_{0, 0};
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    std::optional<QPoint> panFrom_;  // middle-button drag
    std::shared_ptr<const toolkit::FullPicture> full_;
    QSize paintedSize_;
    Levels levels_;
    std::vector<QPolygonF> laneOutlines_;
    std::vector<Guide> guides_;
    bool lanesShown_ = true;
    mutable QImage zoomedPicture_;
    mutable QString zoomedKey_;
};

}  // namespace toolkit
