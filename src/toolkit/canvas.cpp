// The picture box: a persistent image at the canvas's pixel size, the drawing operations
// on it, and its mouse events in canvas pixels, through a view that zooms and scrolls.
#include "toolkit/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>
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

// The zoom steps of Ctrl++ and Ctrl+-: whole or simple fractions, so that a click keeps a
// short position text.
constexpr std::array<double, 14> kZoomSteps{0.125, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 1, 1.5, 2, 3, 4, 6, 8, 12, 16};

// A level of the picture through the view's black and white points.
std::array<quint8, 256> levelTable(const Canvas::Levels& levels)
{
    std::array<quint8, 256> table{};
    const int black = std::clamp(levels.black, 0, 254);
    const int white = std::clamp(levels.white, black + 1, 255);
    for (int v = 0; v < 256; ++v) {
        const int level = std::clamp(static_cast<int>(std::lround((v - black) * 255.0 / (white - black))), 0, 255);
        table[v] = static_cast<quint8>(levels.invert ? 255 - level : level);
    }
    return table;
}

QRgb throughTable(QRgb pixel, const std::array<quint8, 256>& table)
{
    return qRgb(table[qRed(pixel)], table[qGreen(pixel)], table[qBlue(pixel)]);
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
    drawn_.assign(1, 0);
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->hide();
        bar->setCursor(Qt::ArrowCursor);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            scroll_ = QPoint(horizontal_->value(), vertical_->value());
            update();
        });
    }
}

void Canvas::setInnerSize(int width, int height)
{
    setOuterSize(width + 2 * frameWidthPixels(), height + 2 * frameWidthPixels());
}

void Canvas::setOuterSize(int width, int height)
{
    const int smallest = 2 * frameWidthPixels() + 1;
    logical_ = QSize(std::max(width, smallest), std::max(height, smallest)) -
               2 * QSize(frameWidthPixels(), frameWidthPixels());
    applyWidgetSize();
    syncImageToSize();  // a hidden widget gets its resize event only when shown
}

void Canvas::setRoom(QSize outer)
{
    room_ = outer;
    applyWidgetSize();
}

void Canvas::applyWidgetSize()
{
    const int smallest = 2 * frameWidthPixels() + 1;
    QSize widget = logical_ + 2 * QSize(frameWidthPixels(), frameWidthPixels());
    if (room_.isValid() && !room_.isEmpty())
        widget = widget.boundedTo(room_.expandedTo(QSize(smallest, smallest)));
    asked_ = widget;
    resize(widget);
    placeScrollBars();
}

void Canvas::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Resized from outside (not by its own size): the canvas is what the widget shows.
    if (size() != asked_) {
        asked_ = size();
        logical_ = contentsRect().size().expandedTo(QSize(1, 1));
    }
    syncImageToSize();
    placeScrollBars();
}

QSize Canvas::innerSize() const { return logical_; }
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
    std::vector<quint8> drawn(std::size_t(needed.width()) * needed.height(), 0);
    for (int y = 0; y < image_.height(); ++y)
        std::copy_n(drawn_.begin() + std::size_t(y) * image_.width(), image_.width(),
                    drawn.begin() + std::size_t(y) * needed.width());
    image_ = grown;
    drawn_ = std::move(drawn);
    placeScrollBars();
}

void Canvas::Cls()
{
    dropPainter();
    if (image_.size() != innerSize())
        image_ = QImage(innerSize(), QImage::Format_RGB32);
    image_.fill(kBackground);
    drawn_.assign(std::size_t(image_.width()) * image_.height(), 0);
    placeScrollBars();
    update();
}

void Canvas::restore(const Snapshot& snapshot)
{
    dropPainter();
    image_ = snapshot.image;
    drawn_ = snapshot.drawn;
    if (drawn_.size() != std::size_t(image_.width()) * image_.height())
        drawn_.assign(std::size_t(image_.width()) * image_.height(), 0);
    syncImageToSize();
    update();
}

void Canvas::markDrawn(int x, int y, bool inverted)
{
    quint8& mark = drawn_[std::size_t(y) * image_.width() + x];
    mark = inverted ? quint8(mark ^ 2) : quint8(1);
}

void Canvas::clearDrawn(const QRect& area)
{
    const QRect clipped = area & image_.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        std::fill_n(drawn_.begin() + std::size_t(y) * image_.width() + clipped.left(), clipped.width(), quint8(0));
}

bool Canvas::isDrawn(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return false;
    return drawn_[std::size_t(y) * image_.width() + x] != 0;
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
    plotSegment(x1, y1, x2, y2, [&](int x, int y) {
        image_.setPixel(x, y, rgb);
        markDrawn(x, y, false);
    });
}

void Canvas::invertLine(double x1, double y1, double x2, double y2)
{
    plotSegment(x1, y1, x2, y2, [&](int x, int y) {
        image_.setPixel(x, y, (~image_.pixel(x, y) & 0x00FFFFFF) | 0xFF000000);
        markDrawn(x, y, true);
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
    for (int y = top; y <= bottom; ++y)
        std::fill_n(drawn_.begin() + std::size_t(y) * image_.width() + left, right - left + 1, quint8(1));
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
    // The pixels the text covers, which the zoomed view shows over the picture.
    std::vector<QPoint> covered;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            if (qAlpha(label.pixel(x, y)) != 0)
                covered.emplace_back(x, y);
    if (labelPixels_.size() >= kMostLabels)
        labelPixels_.clear();
    labelPixels_.insert(key, std::move(covered));
    return *labels_.insert(key, label);
}

void Canvas::print(double x, double y, const QString& text, const QColor& colour)
{
    // The text without antialiasing covers whole pixels in its colour and leaves every
    // other one alone: putting its image over the canvas writes the same pixels as
    // drawing it there.
    const QImage& label = labelImage(text, colour.rgb());
    const QPoint at(toPixel(x) - kLabelMargin, toPixel(y) - kLabelMargin);
    for (const QPoint& offset : labelPixels_.value(qMakePair(text, colour.rgb()))) {
        const QPoint p = at + offset;
        if (p.x() >= 0 && p.y() >= 0 && p.x() < image_.width() && p.y() < image_.height())
            markDrawn(p.x(), p.y(), false);
    }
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
    clearDrawn(QRectF(x, y, width, height).toAlignedRect());
    update();
}

void Canvas::copyPicture(const QImage& stretched)
{
    dropPainter();
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), stretched);
    painter.end();
    clearDrawn(stretched.rect());
    update();
}

void Canvas::setFullPicture(std::shared_ptr<const toolkit::FullPicture> picture, QSize paintedSize)
{
    full_ = std::move(picture);
    paintedSize_ = paintedSize;
    zoomedKey_.clear();
    update();
}

QSize Canvas::virtualSize() const
{
    return QSize(static_cast<int>(std::ceil(logical_.width() * zoom_ - 1e-9)),
                 static_cast<int>(std::ceil(logical_.height() * zoom_ - 1e-9)));
}

QSize Canvas::viewSize() const
{
    // isHidden, not isVisible: a canvas not shown yet has its bars all the same.
    QSize view = contentsRect().size();
    if (!horizontal_->isHidden())
        view.rheight() -= horizontal_->height();
    if (!vertical_->isHidden())
        view.rwidth() -= vertical_->width();
    return view.expandedTo(QSize(1, 1));
}

void Canvas::placeScrollBars()
{
    if (!horizontal_)
        return;
    const QRect inner = contentsRect();
    const QSize full = virtualSize();
    const int barWidth = vertical_->sizeHint().width();
    const int barHeight = horizontal_->sizeHint().height();
    bool across = full.width() > inner.width();
    bool down = full.height() > inner.height();
    // One bar takes room from the other direction.
    if (across && !down)
        down = full.height() > inner.height() - barHeight;
    if (down && !across)
        across = full.width() > inner.width() - barWidth;
    const QSize view(inner.width() - (down ? barWidth : 0), inner.height() - (across ? barHeight : 0));
    horizontal_->setVisible(across);
    vertical_->setVisible(down);
    horizontal_->setGeometry(inner.left(), inner.bottom() - barHeight + 1, view.width(), barHeight);
    vertical_->setGeometry(inner.right() - barWidth + 1, inner.top(), barWidth, view.height());
    const QSignalBlocker quietAcross(horizontal_), quietDown(vertical_);
    horizontal_->setRange(0, std::max(0, full.width() - view.width()));
    horizontal_->setPageStep(std::max(1, view.width()));
    horizontal_->setSingleStep(std::max(1, static_cast<int>(zoom_ * 8)));
    vertical_->setRange(0, std::max(0, full.height() - view.height()));
    vertical_->setPageStep(std::max(1, view.height()));
    vertical_->setSingleStep(std::max(1, static_cast<int>(zoom_ * 8)));
    horizontal_->setValue(std::clamp(scroll_.x(), 0, horizontal_->maximum()));
    vertical_->setValue(std::clamp(scroll_.y(), 0, vertical_->maximum()));
    scroll_ = QPoint(across ? horizontal_->value() : 0, down ? vertical_->value() : 0);
}

QPoint Canvas::scrollPosition() const { return scroll_; }

void Canvas::setScrollPosition(QPoint position)
{
    scroll_ = position;
    placeScrollBars();
    update();
}

void Canvas::setZoom(double zoom)
{
    const QSize view = viewSize();
    zoom = std::clamp(zoom, 0.01, kLargestZoom);
    if (zoom == zoom_)
        return;
    // The middle of the view stays where it is.
    const QPointF middle((scroll_.x() + view.width() / 2.0) / zoom_, (scroll_.y() + view.height() / 2.0) / zoom_);
    zoom_ = zoom;
    scroll_ = QPoint(static_cast<int>(std::lround(middle.x() * zoom_ - view.width() / 2.0)),
                     static_cast<int>(std::lround(middle.y() * zoom_ - view.height() / 2.0)));
    placeScrollBars();
    update();
    emit viewChanged();
}

namespace {
double nextStep(double zoom, bool up)
{
    if (up) {
        for (const double step : kZoomSteps)
            if (step > zoom * 1.0001)
                return step;
        return kZoomSteps.back();
    }
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step)
        if (*step < zoom / 1.0001)
            return *step;
    return std::min(zoom, kZoomSteps.front());
}
}  // namespace

void Canvas::zoomAbout(double zoom, std::optional<QPointF> anchor)
{
    if (!anchor) {
        setZoom(zoom);
        return;
    }
    // The canvas point under the pointer stays under it.
    const QPointF at((scroll_.x() + anchor->x()) / zoom_, (scroll_.y() + anchor->y()) / zoom_);
    setZoom(zoom);
    setScrollPosition(QPoint(static_cast<int>(std::lround(at.x() * zoom_ - anchor->x())),
                             static_cast<int>(std::lround(at.y() * zoom_ - anchor->y()))));
}

void Canvas::zoomIn(std::optional<QPointF> anchor) { zoomAbout(nextStep(zoom_, true), anchor); }
void Canvas::zoomOut(std::optional<QPointF> anchor) { zoomAbout(nextStep(zoom_, false), anchor); }

void Canvas::zoomToFit()
{
    const QSize content = paintedSize_.isValid() && !paintedSize_.isEmpty() ? paintedSize_ : logical_;
    const QSize inner = contentsRect().size();
    const double fit = std::min(double(inner.width()) / content.width(), double(inner.height()) / content.height());
    setZoom(std::min(fit, kLargestZoom));
    setScrollPosition(QPoint(0, 0));
}

QPointF Canvas::canvasPosition(QPoint viewPixel) const
{
    const double x = (viewPixel.x() + scroll_.x() + 0.5) / zoom_ - 0.5;
    const double y = (viewPixel.y() + scroll_.y() + 0.5) / zoom_ - 0.5;
    if (zoom_ == 1.0)
        return QPointF(viewPixel.x() + scroll_.x(), viewPixel.y() + scroll_.y());
    // Shown smaller than its pixels, a click is good to a whole canvas pixel; zoomed in, to
    // the part of a pixel a screen pixel covers.
    if (zoom_ < 1.0)
        return QPointF(std::round(x), std::round(y));
    return QPointF(std::round(x * 1000) / 1000, std::round(y * 1000) / 1000);
}

void Canvas::setLevels(Levels levels)
{
    if (levels == levels_)
        return;
    levels_ = levels;
    zoomedKey_.clear();
    update();
    emit viewChanged();
}

Canvas::Levels Canvas::automaticLevels() const
{
    const QSize content = paintedSize_.isValid() && !paintedSize_.isEmpty() ? paintedSize_ : logical_;
    std::array<quint64, 256> histogram{};
    quint64 total = 0;
    for (int y = 0; y < std::min(content.height(), image_.height()); ++y)
        for (int x = 0; x < std::min(content.width(), image_.width()); ++x) {
            if (isDrawn(x, y))
                continue;
            ++histogram[qGray(image_.pixel(x, y))];
            ++total;
        }
    Levels levels = levels_;
    if (total == 0)
        return levels;
    const auto point = [&](double fraction) {
        quint64 seen = 0;
        for (int v = 0; v < 256; ++v) {
            seen += histogram[v];
            if (seen > fraction * total)
                return v;
        }
        return 255;
    };
    levels.black = point(0.005);
    levels.white = std::max(point(0.995), levels.black + 1);
    return levels;
}

QImage Canvas::levelledCanvas() const
{
    if (levels_ == Levels{})
        return image_;
    const std::array<quint8, 256> table = levelTable(levels_);
    QImage levelled = image_;
    for (int y = 0; y < levelled.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(levelled.scanLine(y));
        const quint8* drawn = drawn_.data() + std::size_t(y) * levelled.width();
        for (int x = 0; x < levelled.width(); ++x)
            if (!drawn[x])
                line[x] = throughTable(line[x], table);
    }
    return levelled;
}

const QImage& Canvas::zoomedPicture() const
{
    const QSize view = viewSize();
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                            .arg(zoom_)
                            .arg(scroll_.x())
                            .arg(scroll_.y())
                            .arg(view.width())
                            .arg(view.height())
                            .arg(paintedSize_.width())
                            .arg(paintedSize_.height())
                            .arg(levels_.black * 1000 + levels_.white)
                            .arg(levels_.invert);
    if (key == zoomedKey_ && !zoomedPicture_.isNull())
        return zoomedPicture_;
    zoomedKey_ = key;
    zoomedPicture_ = QImage(view, QImage::Format_ARGB32);
    zoomedPicture_.fill(Qt::transparent);
    const toolkit::FullPicture& picture = *full_;
    // Picture pixels per screen pixel; a screen pixel shows the mean of those it covers.
    const double perX = double(picture.width()) / (paintedSize_.width() * zoom_);
    const double perY = double(picture.height()) / (paintedSize_.height() * zoom_);
    const int contentWidth = static_cast<int>(std::ceil(paintedSize_.width() * zoom_ - 1e-9));
    const int contentHeight = static_cast<int>(std::ceil(paintedSize_.height() * zoom_ - 1e-9));
    const auto span = [](int screen, double per, int limit) {
        const int from = std::clamp(static_cast<int>(std::floor(screen * per + (per < 1 ? 0.5 * per : 0))), 0, limit - 1);
        const int to = per < 1 ? from + 1 : std::clamp(static_cast<int>(std::floor((screen + 1) * per)), from + 1, limit);
        return std::pair{from, to};
    };
    std::vector<std::pair<int, int>> columns(view.width());
    for (int vx = 0; vx < view.width(); ++vx)
        columns[vx] = span(vx + scroll_.x(), perX, picture.width());
    const std::array<quint8, 256> table = levelTable(levels_);
    int shownColumns = 0;
    while (shownColumns < view.width() && shownColumns + scroll_.x() < contentWidth)
        ++shownColumns;
    // Each picture row is summed into the view's columns once; the rows of a view row are
    // then added up: every picture pixel in view is read once, straight from its row.
    const QImage& pixels = picture.image();
    const bool grey = pixels.format() == QImage::Format_Grayscale8;
    const bool rgb = pixels.format() == QImage::Format_RGB888;
    std::vector<quint32> sums(3 * std::size_t(shownColumns));
    for (int vy = 0; vy < view.height(); ++vy) {
        const int sy = vy + scroll_.y();
        if (sy >= contentHeight)
            break;
        const auto [rowFrom, rowTo] = span(sy, perY, picture.height());
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = rowFrom; y < rowTo; ++y) {
            const uchar* row = pixels.constScanLine(y);
            for (int vx = 0; vx < shownColumns; ++vx) {
                const auto [from, to] = columns[vx];
                quint32 r = 0, g = 0, b = 0;
                if (grey) {
                    for (int x = from; x < to; ++x)
                        r += row[x];
                    g = b = r;
                } else if (rgb) {
                    for (const uchar* p = row + 3 * from; p < row + 3 * to; p += 3) {
                        r += p[0];
                        g += p[1];
                        b += p[2];
                    }
                } else {
                    for (int x = from; x < to; ++x) {
                        const QRgb p = picture.displayPixel(x, y);
                        r += qRed(p);
                        g += qGreen(p);
                        b += qBlue(p);
                    }
                }
                sums[3 * vx] += r;
                sums[3 * vx + 1] += g;
                sums[3 * vx + 2] += b;
            }
        }
        auto* line = reinterpret_cast<QRgb*>(zoomedPicture_.scanLine(vy));
        for (int vx = 0; vx < shownColumns; ++vx) {
            const auto [from, to] = columns[vx];
            const quint32 n = quint32(rowTo - rowFrom) * quint32(to - from);
            line[vx] = throughTable(qRgb(int((sums[3 * vx] + n / 2) / n), int((sums[3 * vx + 1] + n / 2) / n),
                                         int((sums[3 * vx + 2] + n / 2) / n)),
                                    table);
        }
    }
    return zoomedPicture_;
}

QImage Canvas::viewImage() const
{
    const QSize view = viewSize();
    QImage shown(view, QImage::Format_RGB32);
    shown.fill(kBackground);
    const QImage canvas = levelledCanvas();
    if (zoom_ < 1.0) {
        // Smaller than the canvas: each screen pixel the mean of the canvas pixels it covers.
        const QImage small = canvas.scaled(QSize(std::max(1, static_cast<int>(std::lround(canvas.width() * zoom_))),
                                                 std::max(1, static_cast<int>(std::lround(canvas.height() * zoom_)))),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&shown);
        painter.drawImage(QPoint(0, 0), small, QRect(scroll_, view));
        return shown;
    }
    // Zoomed in: each screen pixel shows the canvas pixel under its centre, and the picture's
    // own pixels come from the full picture where there is one.
    const bool fromFull = zoom_ > 1.0 && full_ && !full_->isNull() && paintedSize_.isValid() && !paintedSize_.isEmpty();
    const QImage* picture = fromFull ? &zoomedPicture() : nullptr;
    std::vector<int> columns(view.width());
    for (int vx = 0; vx < view.width(); ++vx)
        columns[vx] = static_cast<int>(std::floor((vx + scroll_.x() + 0.5) / zoom_));
    for (int vy = 0; vy < view.height(); ++vy) {
        const int cy = static_cast<int>(std::floor((vy + scroll_.y() + 0.5) / zoom_));
        if (cy >= canvas.height())
            break;
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(vy));
        const auto* source = reinterpret_cast<const QRgb*>(canvas.constScanLine(cy));
        const quint8* drawn = drawn_.data() + std::size_t(cy) * canvas.width();
        const QRgb* fine = picture ? reinterpret_cast<const QRgb*>(picture->constScanLine(vy)) : nullptr;
        for (int vx = 0; vx < view.width(); ++vx) {
            const int cx = columns[vx];
            if (cx >= canvas.width())
                break;
            if (fine && !drawn[cx] && qAlpha(fine[vx]) != 0)
                line[vx] = fine[vx];
            else
                line[vx] = source[cx];
        }
    }
    return shown;
}

void Canvas::setLaneOutlines(std::vector<QPolygonF> outlines)
{
    if (outlines == laneOutlines_)
        return;
    laneOutlines_ = std::move(outlines);
    update();
}

void Canvas::setGuides(std::vector<Guide> guides)
{
    if (guides == guides_)
        return;
    guides_ = std::move(guides);
    update();
}

void Canvas::setLanesShown(bool shown)
{
    if (shown == lanesShown_)
        return;
    lanesShown_ = shown;
    update();
    emit viewChanged();
}

void Canvas::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    paintView(painter);
    // The corner between the two scroll bars.
    if (!horizontal_->isHidden() && !vertical_->isHidden())
        painter.fillRect(QRect(vertical_->x(), horizontal_->y(), vertical_->width(), horizontal_->height()),
                         palette().window());
    if ((!lanesShown_ || laneOutlines_.empty()) && guides_.empty())
        return;
    painter.setClipRect(QRect(inner.topLeft(), viewSize()));
    painter.setBrush(Qt::NoBrush);
    // Canvas pixel centres on the view.
    const auto onView = [&](const QPolygonF& shape) {
        QPolygonF shown;
        for (const QPointF& point : shape)
            shown << (point + QPointF(0.5, 0.5)) * zoom_ - QPointF(scroll_) + inner.topLeft();
        return shown;
    };
    if (lanesShown_) {
        // Faint and dashed: the lanes are a guide, not part of the canvas.
        painter.setPen(QPen(QColor(255, 200, 0, 150), 1, Qt::DashLine));
        for (const QPolygonF& lane : laneOutlines_)
            painter.drawPolygon(onView(lane));
    }
    for (const Guide& guide : guides_) {
        const QPolygonF shape = onView(guide.shape);
        painter.setPen(QPen(guide.colour, 1));
        if (guide.closed)
            painter.drawPolygon(shape);
        else
            painter.drawPolyline(shape);
        if (!guide.label.isEmpty() && !shape.isEmpty()) {
            const QFontMetrics metrics(painter.font());
            painter.drawText(shape.back() + QPointF(3, metrics.ascent() / 2.0 - 1), guide.label);
        }
    }
}

void Canvas::paintView(QPainter& painter)
{
    const QRect inner = contentsRect();
    if (zoom_ == 1.0 && levels_ == Levels{}) {
        const QSize view = viewSize();
        painter.drawImage(inner.topLeft(), image_, QRect(scroll_, view));
        // Beyond the image (never at the canvas's own size) the canvas's background.
        const QRect beyond = QRect(inner.topLeft(), view) & QRect(inner.topLeft() - scroll_, image_.size());
        if (beyond.size() != view)
            painter.fillRect(QRect(inner.topLeft() + QPoint(beyond.width(), 0),
                                   QSize(view.width() - beyond.width(), view.height())), kBackground);
        return;
    }
    painter.drawImage(inner.topLeft(), viewImage());
}

QPointF Canvas::widgetPosition(QPointF canvasPosition) const
{
    return (canvasPosition + QPointF(0.5, 0.5)) * zoom_ - QPointF(scroll_) + contentsRect().topLeft();
}

QPointF Canvas::eventPosition(const QPointF& widgetPosition) const
{
    const QPointF p = widgetPosition - contentsRect().topLeft();
    if (zoom_ == 1.0)
        return p + scroll_;
    return canvasPosition(QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))));
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        panFrom_ = event->position().toPoint() + scroll_;
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    const QPointF p = eventPosition(event->position());
    emit mouseDown(buttonNumber(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && panFrom_) {
        panFrom_.reset();
        setCursor(Qt::CrossCursor);
        return;
    }
    const QPointF p = eventPosition(event->position());
    emit mouseUp(buttonNumber(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void Canvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Without Ctrl the wheel scrolls a view larger than the window.
        if (vertical_->isVisible() || horizontal_->isVisible()) {
            QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) || !vertical_->isVisible() ? horizontal_ : vertical_;
            bar->setValue(bar->value() - event->angleDelta().y() / 120 * bar->singleStep() * 3);
            event->accept();
            return;
        }
        QFrame::wheelEvent(event);
        return;
    }
    const QPointF at = event->position() - contentsRect().topLeft();
    if (event->angleDelta().y() > 0)
        zoomIn(at);
    else if (event->angleDelta().y() < 0)
        zoomOut(at);
    event->accept();
}

void Canvas::mouseDoubleClickEvent(QMouseEvent*)
{
    // A double click is one gesture: its first press has done what a click does, and Qt
    // would otherwise hand the second press on as another click.
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    if (panFrom_) {
        setScrollPosition(*panFrom_ - event->position().toPoint());
        return;
    }
    const QPointF p = eventPosition(event->position());
    int button = 0;
    if (event->buttons() & Qt::LeftButton)
        button |= 1;
    if (event->buttons() & Qt::RightButton)
        button |= 2;
    emit mouseMove(button, static_cast<float>(p.x()), static_cast<float>(p.y()));
}

}  // namespace toolkit
