// The picture box: a persistent image at the canvas's pixel size, the drawing operations
// on it, and its mouse events in canvas pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <memory>

class QPainter;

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSize innerSize() const;
    void syncImageToSize();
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
    QHash<QPair<QString, QRgb>, QImage> labels_;
};

}  // namespace toolkit
