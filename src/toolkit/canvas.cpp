// The picture box: a persistent image at the canvas's pixel size, the drawing operations
// on it, and its mouse events in canvas pixels.
#include "toolkit/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace toolkit {
namespace {
// Canvas positions come from list texts; one far off the canvas is still off the canvas.
int toPixel(double v)
{
    constexpr double kFar = 1e6;
    if (std::isnan(v))
        return static_cast<int>(-kFar);
    return static_cast<int>(std::nearbyint(std::clamp(v, -kFar, kFar)));
}

int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}
}  // namespace

Canvas::~Canvas() = default;

Canvas::Batch::Batch(Canvas& canvas) : canvas_(canvas) { ++canvas_.batches_; }

Canvas::Batch::~Batch()
{
    if (--canvas_.batches_ > 0)
        return;
    canvas_.dropPainter();
    if (canvas_.repaintDue_)
        canvas_.update();
    canvas_.repaintDue_ = false;
}

QPainter& Canvas::painter()
{
    if (!shared_)
        shared_ = std::make_unique<QPainter>(&image_);
    return *shared_;
}

void Canvas::dropPainter() { shared_.reset(); }

void Canvas::changed()
{
    if (batches_ > 0)
        repaintDue_ = true;
    else
        update();
}

Canvas::Canvas(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(frameWidthPixels());
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(kBackground);
}

void Canvas::setInnerSize(int width, int height)
{
    setOuterSize(width + 2 * frameWidthPixels(), height + 2 * frameWidthPixels());
}

void Canvas::setOuterSize(int width, int height)
{
    resize(std::max(width, 2 * frameWidthPixels() + 1), std::max(height, 2 * frameWidthPixels() + 1));
    syncImageToSize();  // a hidden widget gets its resize event only when shown
}

void Canvas::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    syncImageToSize();
}

QSize Canvas::innerSize() const { return contentsRect().size().expandedTo(QSize(1, 1)); }
int Canvas::ScaleWidth() const { return innerSize().width(); }
int Canvas::ScaleHeight() const { return innerSize().height(); }

void Canvas::syncImageToSize()
{
    dropPainter();
    // The image only ever grows: what a smaller window hid is still there when it grows.
    const QSize needed = image_.size().expandedTo(innerSize());
    if (needed == image_.size())
        return;
    QImage grown(needed, QImage::Format_RGB32);
    grown.fill(kBackground);
    QPainter painter(&grown);
    painter.drawImage(0, 0, image_);
    painter.end();
    image_ = grown;
}

void Canvas::Cls()
{
    dropPainter();
    if (image_.size() != innerSize())
        image_ = QImage(innerSize(), QImage::Format_RGB32);
    image_.fill(kBackground);
    update();
}

template <typename Plot>
void Canvas::plotSegment(double x1, double y1, double x2, double y2, Plot plot)
{
    // Bresenham: every pixel of the segment once, both ends included.
    int x = toPixel(x1), y = toPixel(y1);
    const int xe = toPixel(x2), ye = toPixel(y2);
    const int dx = std::abs(xe - x), sx = x < xe ? 1 : -1;
    const int dy = -std::abs(ye - y), sy = y < ye ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
            plot(x, y);
        if (x == xe && y == ye)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    changed();
}

void Canvas::line(double x1, double y1, double x2, double y2, const QColor& colour)
{
    const QRgb rgb = colour.rgb();
    plotSegment(x1, y1, x2, y2, [&](int x, int y) { image_.setPixel(x, y, rgb); });
}

void Canvas::invertLine(double x1, double y1, double x2, double y2)
{
    plotSegment(x1, y1, x2, y2, [&](int x, int y) {
        image_.setPixel(x, y, (~image_.pixel(x, y) & 0x00FFFFFF) | 0xFF000000);
    });
}

void Canvas::box(double x1, double y1, double x2, double y2, const QColor& colour)
{
    const int left = std::max(0, std::min(toPixel(x1), toPixel(x2)));
    const int right = std::min(image_.width() - 1, std::max(toPixel(x1), toPixel(x2)));
    const int top = std::max(0, std::min(toPixel(y1), toPixel(y2)));
    const int bottom = std::min(image_.height() - 1, std::max(toPixel(y1), toPixel(y2)));
    if (left > right || top > bottom)
        return;
    if (batches_ > 0) {
        painter().fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), colour);
    } else {
        QPainter own(&image_);
        own.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), colour);
    }
    changed();
}

QFont Canvas::labelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

const QImage& Canvas::labelImage(const QString& text, QRgb colour)
{
    const QPair<QString, QRgb> key(text, colour);
    const auto found = labels_.constFind(key);
    if (found != labels_.constEnd())
        return *found;
    // Masses repeat from one recompute to the next; a measurement of thousands of bands
    // keeps its labels, and anything beyond that starts the store afresh.
    constexpr qsizetype kMostLabels = 20000;
    if (labels_.size() >= kMostLabels)
        labels_.clear();

    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    QImage label(metrics.horizontalAdvance(text) + 2 * kLabelMargin + metrics.maxWidth(),
                 metrics.height() + 2 * kLabelMargin, QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    QPainter writer(&label);
    writer.setFont(font);
    writer.setPen(QColor::fromRgb(colour));
    writer.setRenderHint(QPainter::TextAntialiasing, false);
    writer.drawText(QPoint(kLabelMargin, kLabelMargin + metrics.ascent()), text);
    writer.end();
    return *labels_.insert(key, label);
}

void Canvas::print(double x, double y, const QString& text, const QColor& colour)
{
    // The text without antialiasing covers whole pixels in its colour and leaves every
    // other one alone: putting its image over the canvas writes the same pixels as
    // drawing it there.
    const QImage& label = labelImage(text, colour.rgb());
    const QPoint at(toPixel(x) - kLabelMargin, toPixel(y) - kLabelMargin);
    if (batches_ > 0) {
        painter().drawImage(at, label);
    } else {
        QPainter own(&image_);
        own.drawImage(at, label);
    }
    changed();
}

void Canvas::paintPicture(const QImage& picture, double x, double y, double width, double height)
{
    dropPainter();
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(x, y, width, height), picture.convertToFormat(QImage::Format_RGB32));
    painter.end();
    update();
}

void Canvas::copyPicture(const QImage& stretched)
{
    dropPainter();
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), stretched);
    painter.end();
    update();
}

void Canvas::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    painter.drawImage(inner.topLeft(), image_, QRect(QPoint(0, 0), inner.size()));
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position() - contentsRect().topLeft();
    emit mouseDown(buttonNumber(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void Canvas::mouseDoubleClickEvent(QMouseEvent*)
{
    // A double click is one gesture: its first press has done what a click does, and Qt
    // would otherwise hand the second press on as another click.
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position() - contentsRect().topLeft();
    int button = 0;
    if (event->buttons() & Qt::LeftButton)
        button |= 1;
    if (event->buttons() & Qt::RightButton)
        button |= 2;
    emit mouseMove(button, static_cast<float>(p.x()), static_cast<float>(p.y()));
}

}  // namespace toolkit
