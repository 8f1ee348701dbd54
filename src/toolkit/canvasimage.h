// The canvas's persistent image at its inner size and the drawing operations on it, the
// full-resolution picture painted over it, and what is shown over it on the view only.
#pragma once

#include "toolkit/fullpicture.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QObject>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <memory>
#include <vector>

class QPainter;

namespace toolkit {

// Colours of the drawings.
inline const QColor kRed(255, 0, 0);
inline const QColor kGreen(0, 255, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kBlack(0, 0, 0);
inline const QColor kWhite(255, 255, 255);

class CanvasImage : public QObject {
    Q_OBJECT
public:
    // The colour the image takes on Cls.
    static inline const QColor kBackground{255, 255, 255};

    explicit CanvasImage(QObject* parent = nullptr);
    ~CanvasImage() override;

    // While one lives, the drawings share one painter and the image tells its views once, at
    // its end: a recompute draws thousands of marks.
    class Batch {
    public:
        explicit Batch(CanvasImage& image);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CanvasImage& image_;
    };

    // Inner size in canvas pixels: what the canvas shows and what a picture is stretched to.
    int ScaleWidth() const { return inner_.width(); }
    int ScaleHeight() const { return inner_.height(); }
    QSize innerSize() const { return inner_; }
    // Sets the inner size in pixels (at least one). The image keeps everything it holds at
    // its place: a smaller canvas shows only its top left part, and growing again shows the rest.
    void setInnerSize(int width, int height);

    // Snapshot of the image with what is drawn on it, to put back when a step gives up.
    struct Snapshot {
        QImage image;
        std::vector<quint8> drawn;
    };
    Snapshot snapshot() const { return {image_, drawn_}; }
    void restore(const Snapshot& snapshot);

    // The picture at full resolution and the canvas size it was painted over, for the
    // zoomed view and the analysis.
    void setFullPicture(std::shared_ptr<const toolkit::FullPicture> picture, QSize paintedSize);
    const std::shared_ptr<const toolkit::FullPicture>& fullPicture() const { return full_; }
    QSize paintedSize() const { return paintedSize_; }

    // Whether the labels of close bands are set apart (the user's setting; off, every label
    // stands at its own place), and where each label set apart stands now: moved by `by` from
    // its own place, with a leader from its band. Cls forgets the places.
    struct LabelShift {
        QPointF mark;
        bool marker = false;
        QPointF by;
        QLineF leader;
    };
    void setLabelsApart(bool apart) { labelsApart_ = apart; }
    bool labelsApart() const { return labelsApart_; }
    void setLabelShifts(std::vector<LabelShift> shifts) { labelShifts_ = std::move(shifts); }
    // The shift of the label of the marker's or sample's band at mark; none when it is at its place.
    const LabelShift* labelShift(QPointF mark, bool marker) const;

    // The lanes found on the gel, outlined faintly over the view (never in the image), in
    // canvas pixels; a view shows them unless it hides them.
    void setLaneOutlines(std::vector<QPolygonF> outlines);
    const std::vector<QPolygonF>& laneOutlines() const { return laneOutlines_; }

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
    // Row y of the drawn mask: nonzero where a pixel holds a drawing.
    const quint8* drawnRow(int y) const { return drawn_.data() + std::size_t(y) * image_.width(); }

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
    const QImage& pixels() const { return image_; }
    QRgb pixel(int x, int y) const { return image_.pixel(x, y); }

    // The font of the labels.
    static QFont labelFont();

signals:
    // The image's pixels changed within the area (canvas pixels); an empty area: anywhere.
    void changed(const QRect& area);
    // The inner size changed.
    void resized();
    // The full picture, the lane outlines or the guides changed.
    void pictureChanged();
    void overlayChanged();

private:
    void markDrawn(int x, int y, bool inverted);
    void clearDrawn(const QRect& area);
    void growToInnerSize();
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
    // Tells the views of a change in the area (empty: anywhere), once at a batch's end.
    void touched(const QRect& area);

    std::unique_ptr<QPainter> shared_;
    int batches_ = 0;
    bool changeDue_ = false;
    QRect dueArea_;         // the area changed within the batch
    bool dueAnywhere_ = false;
    QImage image_;
    // Per canvas pixel: 1 drawn over with the copy pen, 2 inverted an odd number of times.
    std::vector<quint8> drawn_;
    QHash<QPair<QString, QRgb>, QImage> labels_;
    QHash<QPair<QString, QRgb>, std::vector<QPoint>> labelPixels_;

    QSize inner_{1, 1};  // the canvas's inner size, whatever room a view has
    std::shared_ptr<const toolkit::FullPicture> full_;
    QSize paintedSize_;
    std::vector<QPolygonF> laneOutlines_;
    std::vector<Guide> guides_;
    bool labelsApart_ = false;
    std::vector<LabelShift> labelShifts_;
};

}  // namespace toolkit
