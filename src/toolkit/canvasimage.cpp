// The canvas's persistent image and its drawing operations: segments with both ends, filled
// boxes, texts, stretched pictures, the inverting pen, and the mask of what is drawn.
#include "toolkit/canvasimage.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace toolkit {
namespace {
// Canvas positions come from list texts; one far off the canvas is still off the canvas.
int toPixel(double v)
{
    constexpr double kFar = 1e6;
    // NaN is caught first because it would pass through the clamp unchanged, and casting it, or a
    // value too big for int, is undefined. Here it becomes -1000000, and 3e9 becomes 1000000.
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    if (std::isnan(v))
        return static_cast<int>(-kFar);
    return static_cast<int>(std::nearbyint(std::clamp(v, -kFar, kFar)));
}
}  // namespace

CanvasImage::CanvasImage(QObject* parent) : QObject(parent)
{
    // Starts at one pixel rather than null, with one mask entry to match: drawn_ holds
    // image_.width() * image_.height() entries, row by row, and the two must be replaced together.
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(kBackground);
    drawn_.assign(1, 0);
}

CanvasImage::~CanvasImage() = default;

CanvasImage::Batch::Batch(CanvasImage& image) : image_(image) { ++image_.batches_; }

CanvasImage::Batch::~Batch()
{
    // Batches nest by count, so an inner one ending leaves the painter open and the signal waiting
    // for the outermost.
    if (--image_.batches_ > 0)
        return;
    image_.dropPainter();
    if (image_.changeDue_) {
        image_.changeDue_ = false;
        // The flag and the area are reset before the slots run, so a slot that draws in a batch of
        // its own starts collecting afresh.
        emit image_.changed(std::exchange(image_.dueArea_, QRect()));
    }
}

// Opened on first use and kept until dropPainter. Outside a batch nothing would close it when the
// drawing ends, so box and print then use a painter of their own.
QPainter& CanvasImage::painter()
{
    if (!shared_)
        shared_ = std::make_unique<QPainter>(&image_);
    return *shared_;
}

void CanvasImage::dropPainter() { shared_.reset(); }

void CanvasImage::touched(const QRect& area)
{
    // Within a batch the areas are merged into one bounding rectangle and a single signal follows
    // at its end; otherwise each call signals at once.
    if (batches_ > 0) {
        changeDue_ = true;
        dueArea_ |= area;
        return;
    }
    emit changed(area);
}

void CanvasImage::setInnerSize(int width, int height)
{
    const QSize inner = QSize(width, height).expandedTo(QSize(1, 1));
    const bool resizing = inner != inner_;
    inner_ = inner;
    // Done before resized is emitted, so its receivers find an image at least as large as the new
    // inner size.
    growToInnerSize();
    if (resizing)
        emit resized();
}

void CanvasImage::growToInnerSize()
{
    // The shared painter draws on image_, which is replaced below, so it has to be closed first.
    dropPainter();
    // The image only ever grows: what a smaller window hid is still there when it grows.
    const QSize needed = image_.size().expandedTo(inner_);
    // Width and height grow separately: an 800 by 600 image with an inner size of 500 by 700
    // becomes 800 by 700.
    if (needed == image_.size())
        return;
    QImage grown(needed, QImage::Format_RGB32);
    grown.fill(kBackground);
    QPainter painter(&grown);
    painter.drawImage(0, 0, image_);
    painter.end();
    std::vector<quint8> drawn(std::size_t(needed.width()) * needed.height(), 0);
    // The mask is copied row by row because its stride is the image width: pixel (5, 2) is entry
    // 205 at width 100 but 305 at width 150.
    for (int y = 0; y < image_.height(); ++y)
        std::copy_n(drawn_.begin() + std::size_t(y) * image_.width(), image_.width(),
                    drawn.begin() + std::size_t(y) * needed.width());
    image_ = grown;
    drawn_ = std::move(drawn);
    touched(image_.rect());
}

void CanvasImage::Cls()
{
    dropPainter();
    // Kept so that the signal also covers what disappears when the image shrinks to the inner size
    // here.
    const QRect before = image_.rect();
    if (image_.size() != inner_)
        image_ = QImage(inner_, QImage::Format_RGB32);
    image_.fill(kBackground);
    drawn_.assign(std::size_t(image_.width()) * image_.height(), 0);
    labelShifts_.clear();
    touched(before | image_.rect());
}

const CanvasImage::LabelShift* CanvasImage::labelShift(QPointF mark, bool marker) const
{
    // A band is named by its list's texts, which the highlight rounds to whole pixels.
    const LabelShift* nearest = nullptr;
    // Distance is the larger of the x and y differences and must stay below 1: a mark 0.4 away
    // matches, one exactly 1 away does not. With equal distances the first entry wins, and null
    // means no match. The pointer refers into labelShifts_, which Cls empties.
    double best = 1;
    for (const LabelShift& shift : labelShifts_) {
        const double off = std::max(std::abs(shift.mark.x() - mark.x()), std::abs(shift.mark.y() - mark.y()));
        if (shift.marker == marker && off < best) {
            best = off;
            nearest = &shift;
        }
    }
    return nearest;
}

void CanvasImage::restore(const Snapshot& snapshot)
{
    dropPainter();
    const QRect before = image_.rect();
    image_ = snapshot.image;
    drawn_ = snapshot.drawn;
    // A mask that does not fit its image would be indexed out of range later, so it is replaced by
    // an empty one.
    if (drawn_.size() != std::size_t(image_.width()) * image_.height())
        drawn_.assign(std::size_t(image_.width()) * image_.height(), 0);
    // The snapshot may be smaller than the present inner size; the missing part is added in the
    // background colour.
    growToInnerSize();
    touched(before | image_.rect());
}

void CanvasImage::markDrawn(int x, int y, bool inverted)
{
    quint8& mark = drawn_[std::size_t(y) * image_.width() + x];
    // Inverting toggles bit 2 and keeps the copy mark: 0 goes to 2 and back to 0, 1 to 3 and back
    // to 1. The copy pen overwrites both. Coordinates are not checked here, so callers must stay
    // inside the image.
    mark = inverted ? quint8(mark ^ 2) : quint8(1);
}

void CanvasImage::clearDrawn(const QRect& area)
{
    const QRect clipped = area & image_.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        std::fill_n(drawn_.begin() + std::size_t(y) * image_.width() + clipped.left(), clipped.width(), quint8(0));
}

bool CanvasImage::isDrawn(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return false;
    return drawn_[std::size_t(y) * image_.width() + x] != 0;
}

template <typename Plot>
void CanvasImage::plotSegment(double x1, double y1, double x2, double y2, Plot plot)
{
    // Bresenham: every pixel of the segment once, both ends included.
    int x = toPixel(x1), y = toPixel(y1);
    const int xe = toPixel(x2), ye = toPixel(y2);
    // Taken before the loop, which moves x and y.
    const QRect area = QRect(QPoint(std::min(x, xe), std::min(y, ye)), QPoint(std::max(x, xe), std::max(y, ye)));
    const int dx = std::abs(xe - x), sx = x < xe ? 1 : -1;
    const int dy = -std::abs(ye - y), sy = y < ye ? 1 : -1;
    // From (0, 0) to (3, 1), dx is 3, dy is -1 and err starts at 2; the pixels are (0, 0), (1, 0),
    // (2, 1), (3, 1).
    int err = dx + dy;
    for (;;) {
        // Pixels outside are skipped one by one instead of clipping the ends, which could change
        // the slope and so the visible pixels.
        if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
            plot(x, y);
        if (x == xe && y == ye)
            break;
        // Both tests use this value from before err changes; when both hold, the step is diagonal.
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
    touched(area & image_.rect());
}

void CanvasImage::line(double x1, double y1, double x2, double y2, const QColor& colour)
{
    const QRgb rgb = colour.rgb();
    plotSegment(x1, y1, x2, y2, [&](int x, int y) {
        image_.setPixel(x, y, rgb);
        markDrawn(x, y, false);
    });
}

void CanvasImage::invertLine(double x1, double y1, double x2, double y2)
{
    plotSegment(x1, y1, x2, y2, [&](int x, int y) {
        // Flips the three colour bytes and keeps alpha at 255, so a second pass gives the first
        // colour back.
        image_.setPixel(x, y, (~image_.pixel(x, y) & 0x00FFFFFF) | 0xFF000000);
        markDrawn(x, y, true);
    });
}

void CanvasImage::box(double x1, double y1, double x2, double y2, const QColor& colour)
{
    // Corners may come in either order. On a 100 pixel wide image, x from 10 to -5 fills 0 to 10,
    // while 120 to 130 gives left 120 and right 99, and nothing is drawn or signalled.
    const int left = std::max(0, std::min(toPixel(x1), toPixel(x2)));
    const int right = std::min(image_.width() - 1, std::max(toPixel(x1), toPixel(x2)));
    const int top = std::max(0, std::min(toPixel(y1), toPixel(y2)));
    const int bottom = std::min(image_.height() - 1, std::max(toPixel(y1), toPixel(y2)));
    if (left > right || top > bottom)
        return;
    for (int y = top; y <= bottom; ++y)
        std::fill_n(drawn_.begin() + std::size_t(y) * image_.width() + left, right - left + 1, quint8(1));
    const QRect area(QPoint(left, top), QPoint(right, bottom));
    if (batches_ > 0) {
        painter().fillRect(area, colour);
    } else {
        QPainter own(&image_);
        own.fillRect(area, colour);
    }
    touched(area);
}

QFont CanvasImage::labelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    // Without antialiasing a pixel is either text or untouched, which the drawn mask and print
    // rely on.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The reference points into labels_, so use it before the next call, which may insert or clear.
const QImage& CanvasImage::labelImage(const QString& text, QRgb colour)
{
    const QPair<QString, QRgb> key(text, colour);
    const auto found = labels_.constFind(key);
    if (found != labels_.constEnd())
        return *found;
    // Masses repeat from one recompute to the next; a measurement of thousands of bands
    // keeps its labels, and anything beyond that starts the store afresh.
    constexpr qsizetype kMostLabels = 20000;
    // Both stores get the same keys and have the same limit, so they are emptied in the same call
    // and a label found here also has its pixel list.
    if (labels_.size() >= kMostLabels)
        labels_.clear();

    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    // The margins and the extra maximum character width leave room for glyphs that reach beyond
    // their advance.
    QImage label(metrics.horizontalAdvance(text) + 2 * kLabelMargin + metrics.maxWidth(),
                 metrics.height() + 2 * kLabelMargin, QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    QPainter writer(&label);
    writer.setFont(font);
    writer.setPen(QColor::fromRgb(colour));
    writer.setRenderHint(QPainter::TextAntialiasing, false);
    // drawText takes the baseline, so adding the ascent puts the cell's top left at (8, 8) in the
    // label.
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

void CanvasImage::print(double x, double y, const QString& text, const QColor& colour)
{
    // The text without antialiasing covers whole pixels in its colour and leaves every
    // other one alone: putting its image over the canvas writes the same pixels as
    // drawing it there.
    const QImage& label = labelImage(text, colour.rgb());
    // Takes the label's margin off again: text at (100, 50) has its image placed at (92, 42).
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
    touched(QRect(at, label.size()) & image_.rect());
}

void CanvasImage::paintPicture(const QImage& picture, double x, double y, double width, double height)
{
    // Closes the batch's painter, since two cannot be active on one image; the next painter() call
    // opens another with default settings.
    dropPainter();
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(x, y, width, height), picture.convertToFormat(QImage::Format_RGB32));
    painter.end();
    // Rounds outwards, so partly covered edge pixels lose their marks too: x 0.5 with width 10
    // clears columns 0 to 10.
    const QRect area = QRectF(x, y, width, height).toAlignedRect();
    clearDrawn(area);
    touched(area & image_.rect());
}

void CanvasImage::copyPicture(const QImage& stretched)
{
    dropPainter();
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), stretched);
    painter.end();
    // The copied pixels are picture again, so earlier drawings under them no longer count as
    // drawn.
    clearDrawn(stretched.rect());
    touched(stretched.rect() & image_.rect());
}

void CanvasImage::setFullPicture(std::shared_ptr<const toolkit::FullPicture> picture, QSize paintedSize)
{
    full_ = std::move(picture);
    paintedSize_ = paintedSize;
    // Signals on each call, even with the same picture; image_ and its mask are not touched.
    emit pictureChanged();
}

void CanvasImage::setLaneOutlines(std::vector<QPolygonF> outlines)
{
    // Unchanged outlines cause no signal, and so no needless redraw. They are kept apart from
    // image_, so changed is not emitted either.
    if (outlines == laneOutlines_)
        return;
    laneOutlines_ = std::move(outlines);
    emit overlayChanged();
}

void CanvasImage::setGuides(std::vector<Guide> guides)
{
    // Compares shape, colour, closing and label of the guides in order, so the same guides in
    // another order count as a change.
    if (guides == guides_)
        return;
    guides_ = std::move(guides);
    emit overlayChanged();
}

}  // namespace toolkit
