// The picture box: a view of the canvas image that zooms, scrolls and sets levels, and its
// mouse events in canvas pixels.
#include "toolkit/canvasview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

namespace toolkit {
namespace {
// The values are bits, so mouseMoveEvent can combine 1 and 2 for held buttons, while a press or
// release carries one value. Buttons outside these three give 0.
int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// A level of the picture through the view's black and white points.
std::array<quint8, 256> levelTable(const CanvasView::Levels& levels)
{
    std::array<quint8, 256> table{};
    // Black stops at 254 and white is at least one above it, so the division below never divides
    // by zero, even when both points were set equal or in the wrong order.
    const int black = std::clamp(levels.black, 0, 254);
    const int white = std::clamp(levels.white, black + 1, 255);
    for (int v = 0; v < 256; ++v) {
        // Linear between the two points and flat outside them. With black 50 and white 200, level
        // 125 gives 75 * 255 / 150 = 127.5, rounded to 128, or 127 when inverted; levels up to 50
        // give 0 and from 200 on give 255.
        const int level = std::clamp(static_cast<int>(std::lround((v - black) * 255.0 / (white - black))), 0, 255);
        table[v] = static_cast<quint8>(levels.invert ? 255 - level : level);
    }
    return table;
}

// The channels go through the table separately, so a coloured pixel can change hue when the points
// are narrowed. The result is opaque whatever alpha came in.
QRgb throughTable(QRgb pixel, const std::array<quint8, 256>& table)
{
    return qRgb(table[qRed(pixel)], table[qGreen(pixel)], table[qBlue(pixel)]);
}
}  // namespace

// The view makes its own image and, as its parent, deletes it. The widget keeps its size here
// until a size or a room is set or the image reports a resize.
CanvasView::CanvasView(QWidget* parent) : QFrame(parent), image_(new CanvasImage(this)) { init(); }

// A view on an image that belongs to someone else, which must outlive the view's use of it. The
// image already has a size, so the widget takes it at once.
CanvasView::CanvasView(CanvasImage& image, QWidget* parent) : QFrame(parent), image_(&image)
{
    init();
    applyWidgetSize();
}

// Run by both constructors after image_ is set, because the connections below need it.
void CanvasView::init()
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(frameWidthPixels());
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background before a paint, which avoids flicker, but a pixel that
    // paintEvent leaves out keeps its old content.
    setAttribute(Qt::WA_OpaquePaintEvent);
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->hide();
        // A child widget otherwise inherits the cross cursor of the canvas.
        bar->setCursor(Qt::ArrowCursor);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // Both values are read whichever bar moved, so one handler serves the two.
            // placeScrollBars blocks these signals while it sets the bars itself.
            mapping_.setScroll(QPoint(horizontal_->value(), vertical_->value()));
            update();
        });
    }
    connect(image_, &CanvasImage::changed, this, &CanvasView::repaintArea);
    connect(image_, &CanvasImage::resized, this, &CanvasView::follow);
    connect(image_, &CanvasImage::pictureChanged, this, [this] {
        // An empty key makes zoomedPicture build its result again. The key holds sizes, zoom,
        // scroll and levels but nothing about the picture's content, so a new picture of the same
        // size would otherwise show the old pixels.
        zoomedKey_.clear();
        update();
    });
    connect(image_, &CanvasImage::overlayChanged, this, qOverload<>(&QWidget::update));
}

CanvasView::~CanvasView() = default;

void CanvasView::follow()
{
    // Sized by another hand than the view's: the widget takes the image's size.
    if (!sizing_)
        applyWidgetSize();
}

void CanvasView::setImageSize(QSize inner)
{
    // setInnerSize can emit resized, which ends in follow. The flag keeps follow from resizing the
    // widget in the middle of the view's own sizing; the callers bring the widget into line
    // themselves.
    sizing_ = true;
    image_->setInnerSize(inner.width(), inner.height());
    sizing_ = false;
}

void CanvasView::setInnerSize(int width, int height)
{
    setOuterSize(width + 2 * frameWidthPixels(), height + 2 * frameWidthPixels());
}

void CanvasView::setOuterSize(int width, int height)
{
    // The frame on both sides and one pixel of canvas: the inner size stays at least 1 by 1
    // however small the request is.
    const int smallest = 2 * frameWidthPixels() + 1;
    setImageSize(QSize(std::max(width, smallest), std::max(height, smallest)) -
                 2 * QSize(frameWidthPixels(), frameWidthPixels()));
    applyWidgetSize();
}

// The room is the largest outer size the widget may take, frame included. It limits the widget and
// leaves the canvas at its size, with scroll bars for the rest; an empty or invalid room lifts the
// limit.
void CanvasView::setRoom(QSize outer)
{
    room_ = outer;
    applyWidgetSize();
}

void CanvasView::applyWidgetSize()
{
    const int smallest = 2 * frameWidthPixels() + 1;
    QSize widget = image_->innerSize() + 2 * QSize(frameWidthPixels(), frameWidthPixels());
    // With a frame of 2 pixels, a canvas of 800 by 600 asks for 804 by 604; a room of 500 by 700
    // makes the widget 500 by 604 and the canvas scrolls across.
    if (room_.isValid() && !room_.isEmpty())
        widget = widget.boundedTo(room_.expandedTo(QSize(smallest, smallest)));
    // Set before resize, since resizeEvent compares against it to tell the view's own resizing
    // from a layout's or a user's. Otherwise a widget held small by its room would cut the canvas
    // down to that room.
    asked_ = widget;
    resize(widget);
    // Needed besides the call in resizeEvent: when the widget already has this size no resize
    // event comes, yet the canvas inside may have changed.
    placeScrollBars();
}

void CanvasView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Resized from outside (not by its own size): the canvas is what the widget shows.
    if (size() != asked_) {
        // The new size counts as asked for from now on, so a further event at the same size leaves
        // the canvas alone.
        asked_ = size();
        setImageSize(contentsRect().size().expandedTo(QSize(1, 1)));
    }
    placeScrollBars();
}

void CanvasView::repaintArea(const QRect& area)
{
    if (area.isEmpty())
        return;
    // A screen pixel shows the canvas pixels under it, and smoothed below 100 % its
    // neighbours' too: the area's screen pixels and two more around them.
    const double zoom = mapping_.zoom();
    const QPoint scroll = mapping_.scroll();
    const QRect inner = contentsRect();
    // Canvas to screen is times the zoom, less the scroll. An area at (10, 20) of 5 by 5, at zoom
    // 2 and scroll (4, 0), covers (16, 40) of 10 by 10, and with the margin (14, 38) of 14 by 14.
    // Rounding goes outward so that partly covered pixels are included.
    const QRect shown = QRectF(area.x() * zoom - scroll.x(), area.y() * zoom - scroll.y(), area.width() * zoom,
                               area.height() * zoom)
                            .toAlignedRect()
                            .adjusted(-2, -2, 2, 2)
                            .translated(inner.topLeft());
    // Cut to the view, so that a drawing scrolled out of sight does not repaint the frame or the
    // scroll bars.
    update(shown & QRect(inner.topLeft(), viewSize()));
}

// The part of the contents left for the canvas beside the bars that are in use. It depends on the
// bars' present state, so it is right for a new zoom or size only after placeScrollBars has run.
// It is at least 1 by 1.
QSize CanvasView::viewSize() const
{
    // isHidden, not isVisible: a canvas not shown yet has its bars all the same.
    QSize view = contentsRect().size();
    if (!horizontal_->isHidden())
        view.rheight() -= horizontal_->height();
    if (!vertical_->isHidden())
        view.rwidth() -= vertical_->width();
    return view.expandedTo(QSize(1, 1));
}

void CanvasView::placeScrollBars()
{
    // A resize can arrive before init has made the bars.
    if (!horizontal_)
        return;
    const QRect inner = contentsRect();
    const QSize full = mapping_.virtualSize(image_->innerSize());
    const int barWidth = vertical_->sizeHint().width();
    const int barHeight = horizontal_->sizeHint().height();
    // With an inner area of 200 by 100, a canvas of 195 by 150 on screen and bars 15 thick, only
    // the height is too large at first; the vertical bar then leaves 185 across, less than 195, so
    // the horizontal bar is needed too.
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
    // Setting ranges and values one by one would fire valueChanged in between, and its handler
    // would copy the other bar's old value into the mapping before that bar is set. As the
    // handler's update is blocked too, callers repaint where needed.
    const QSignalBlocker quietAcross(horizontal_), quietDown(vertical_);
    // A step is about eight canvas pixels on screen, and at least one screen pixel at small zooms,
    // where the product would round down to 0.
    const int step = std::max(1, static_cast<int>(mapping_.zoom() * 8));
    horizontal_->setRange(0, std::max(0, full.width() - view.width()));
    horizontal_->setPageStep(std::max(1, view.width()));
    horizontal_->setSingleStep(step);
    vertical_->setRange(0, std::max(0, full.height() - view.height()));
    vertical_->setPageStep(std::max(1, view.height()));
    vertical_->setSingleStep(step);
    // The mapping holds the scroll and the bars follow it. It is clamped here, after the view's
    // size is known, so callers may set a position beyond the ends.
    mapping_.setScroll(mapping_.clampedScroll(image_->innerSize(), view));
    horizontal_->setValue(mapping_.scroll().x());
    vertical_->setValue(mapping_.scroll().y());
}

void CanvasView::setScrollPosition(QPoint position)
{
    // Takes any position: placeScrollBars brings it within the range.
    mapping_.setScroll(position);
    placeScrollBars();
    update();
}

void CanvasView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, ViewMapping::kSmallestZoom, kLargestZoom);
    // Compared after clamping, so zooming further at either limit does nothing and emits no
    // viewChanged.
    if (zoom == mapping_.zoom())
        return;
    // The middle of the view stays where it is.
    const QSize view = viewSize();
    mapping_.zoomAbout(zoom, QPointF(view.width() / 2.0, view.height() / 2.0));
    placeScrollBars();
    update();
    emit viewChanged();
}

void CanvasView::zoomAbout(double zoom, std::optional<QPointF> anchor)
{
    if (!anchor) {
        setZoom(zoom);
        return;
    }
    // The canvas point under the pointer stays under it.
    ViewMapping about = mapping_;
    // Worked out on a copy taken before setZoom, because setZoom moves the scroll to keep the
    // middle of the view fixed. The copy's scroll then replaces that one, and is clamped on the
    // way.
    about.zoomAbout(zoom, *anchor);
    setZoom(zoom);
    setScrollPosition(about.scroll());
}

void CanvasView::zoomIn(std::optional<QPointF> anchor) { zoomAbout(ViewMapping::nextStep(zoom(), true), anchor); }
void CanvasView::zoomOut(std::optional<QPointF> anchor) { zoomAbout(ViewMapping::nextStep(zoom(), false), anchor); }

void CanvasView::zoomToFit()
{
    // The area the picture was painted over is what should fit; the whole canvas stands in when no
    // picture has been painted.
    const QSize painted = image_->paintedSize();
    const QSize content = painted.isValid() && !painted.isEmpty() ? painted : image_->innerSize();
    // Fitted to the contents without regard to the bars now shown, as they may go once the content
    // fits.
    setZoom(ViewMapping::fitZoom(content, contentsRect().size()));
    setScrollPosition(QPoint(0, 0));
}

void CanvasView::setLevels(Levels levels)
{
    if (levels == levels_)
        return;
    levels_ = levels;
    zoomedKey_.clear();
    update();
    emit viewChanged();
}

void CanvasView::setLanesShown(bool shown)
{
    if (shown == lanesShown_)
        return;
    lanesShown_ = shown;
    update();
    emit viewChanged();
}

// Kept apart from the user's choice in setLanesShown: paintEvent draws the outlines when either is
// on, so ending the use leaves the user's setting as it was. No viewChanged is emitted here.
void CanvasView::setLanesInUse(bool inUse)
{
    if (inUse == lanesInUse_)
        return;
    lanesInUse_ = inUse;
    update();
}

// Proposes levels from the picture's grey values and leaves it to the caller to apply them. Lines
// and labels are skipped, since their pure colours would pull the points towards the ends.
CanvasView::Levels CanvasView::automaticLevels() const
{
    const QSize painted = image_->paintedSize();
    const QSize content = painted.isValid() && !painted.isEmpty() ? painted : image_->innerSize();
    const QImage& pixels = image_->pixels();
    std::array<quint64, 256> histogram{};
    quint64 total = 0;
    for (int y = 0; y < std::min(content.height(), pixels.height()); ++y)
        for (int x = 0; x < std::min(content.width(), pixels.width()); ++x) {
            if (image_->isDrawn(x, y))
                continue;
            ++histogram[qGray(pixels.pixel(x, y))];
            ++total;
        }
    // Starts from the present levels, so the inversion is kept, and with no picture pixel to count
    // they come back unchanged.
    Levels levels = levels_;
    if (total == 0)
        return levels;
    // The lowest level at which the running count passes the fraction. Of 10,000 pixels, about 50
    // may lie below the black point and about 50 above the white one, so a few specks do not set
    // the range.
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
    // A picture of one grey gives the same level twice, and white must lie above black. For
    // all-white pixels this gives 255 and 256, which levelTable brings back to 254 and 255.
    levels.white = std::max(point(0.995), levels.black + 1);
    return levels;
}

QImage CanvasView::levelledCanvas() const
{
    if (levels_ == Levels{})
        return image_->pixels();
    const std::array<quint8, 256> table = levelTable(levels_);
    // Shares its pixels with the canvas image until the first scanLine, which makes a copy of its
    // own: the persistent image is not altered. Reading the rows as QRgb relies on 32 bits per
    // pixel.
    QImage levelled = image_->pixels();
    for (int y = 0; y < levelled.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(levelled.scanLine(y));
        const quint8* drawn = image_->drawnRow(y);
        for (int x = 0; x < levelled.width(); ++x)
            if (!drawn[x])
                line[x] = throughTable(line[x], table);
    }
    return levelled;
}

// Needs a full picture and a painted size that is not empty, which viewImage checks first; it
// divides by that size. The reference is to the view's cached image and holds until the next
// rebuild.
const QImage& CanvasView::zoomedPicture() const
{
    const QSize view = viewSize();
    const double zoom = mapping_.zoom();
    const QPoint scroll = mapping_.scroll();
    const QSize painted = image_->paintedSize();
    // Whatever changes the result must be in this key or clear it. Repaints for drawings alone
    // then reuse the image, as drawings are laid over it in viewImage.
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                            .arg(zoom)
                            .arg(scroll.x())
                            .arg(scroll.y())
                            .arg(view.width())
                            .arg(view.height())
                            .arg(painted.width())
                            .arg(painted.height())
                            .arg(levels_.black * 1000 + levels_.white)
                            .arg(levels_.invert);
    if (key == zoomedKey_ && !zoomedPicture_.isNull())
        return zoomedPicture_;
    zoomedKey_ = key;
    zoomedPicture_ = QImage(view, QImage::Format_ARGB32);
    // What the picture does not cover stays transparent, which viewImage takes as the sign to show
    // the canvas instead.
    zoomedPicture_.fill(Qt::transparent);
    const toolkit::FullPicture& picture = *image_->fullPicture();
    // Picture pixels per screen pixel; a screen pixel shows the mean of those it covers.
    const double perX = double(picture.width()) / (painted.width() * zoom);
    const double perY = double(picture.height()) / (painted.height() * zoom);
    // The small allowance keeps rounding errors from adding a column: 100 * 1.1 comes out just
    // above 110, and ceil alone would give 111.
    const int contentWidth = static_cast<int>(std::ceil(painted.width() * zoom - 1e-9));
    const int contentHeight = static_cast<int>(std::ceil(painted.height() * zoom - 1e-9));
    const auto span = [](int screen, double per, int limit) {
        // Below one picture pixel per screen pixel, the one under the screen pixel's centre is
        // taken: at 0.4, screen pixel 3 gives 1.4, so pixel 1. Otherwise the spans join without
        // gap or overlap: at 2.5 they are 0 to 2, 2 to 5, 5 to 7, the end excluded. A span holds
        // at least one pixel and stays inside the picture.
        const int from = std::clamp(static_cast<int>(std::floor(screen * per + (per < 1 ? 0.5 * per : 0))), 0, limit - 1);
        const int to = per < 1 ? from + 1 : std::clamp(static_cast<int>(std::floor((screen + 1) * per)), from + 1, limit);
        return std::pair{from, to};
    };
    std::vector<std::pair<int, int>> columns(view.width());
    for (int vx = 0; vx < view.width(); ++vx)
        columns[vx] = span(vx + scroll.x(), perX, picture.width());
    const std::array<quint8, 256> table = levelTable(levels_);
    int shownColumns = 0;
    // Columns past the picture's right edge are left out of the summing and stay transparent.
    while (shownColumns < view.width() && shownColumns + scroll.x() < contentWidth)
        ++shownColumns;
    // Each picture row is summed into the view's columns once; the rows of a view row are
    // then added up: every picture pixel in view is read once, straight from its row.
    const QImage& pixels = picture.image();
    // These two layouts are read as plain bytes, without a call per pixel; other formats go
    // through displayPixel.
    const bool grey = pixels.format() == QImage::Format_Grayscale8;
    const bool rgb = pixels.format() == QImage::Format_RGB888;
    std::vector<quint32> sums(3 * std::size_t(shownColumns));
    for (int vy = 0; vy < view.height(); ++vy) {
        const int sy = vy + scroll.y();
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
            // The count is at least 1, because span never returns an empty range. Adding half of
            // it rounds to the nearest: a sum of 602 over 4 pixels gives 604 / 4 = 151 for a mean
            // of 150.5.
            const quint32 n = quint32(rowTo - rowFrom) * quint32(to - from);
            line[vx] = throughTable(qRgb(int((sums[3 * vx] + n / 2) / n), int((sums[3 * vx + 1] + n / 2) / n),
                                         int((sums[3 * vx + 2] + n / 2) / n)),
                                    table);
        }
    }
    return zoomedPicture_;
}

QImage CanvasView::viewImage() const
{
    const QSize view = viewSize();
    QImage shown(view, QImage::Format_RGB32);
    shown.fill(CanvasImage::kBackground);
    // Levels are already applied here to the picture's pixels but not to the drawings, so nothing
    // below may put the canvas pixels through the table again.
    const QImage canvas = levelledCanvas();
    const double zoom = mapping_.zoom();
    if (zoom < 1.0) {
        // Smaller than the canvas: each screen pixel the mean of the canvas pixels it covers.
        const QImage small = canvas.scaled(QSize(std::max(1, static_cast<int>(std::lround(canvas.width() * zoom))),
                                                 std::max(1, static_cast<int>(std::lround(canvas.height() * zoom)))),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&shown);
        // The source is in screen pixels of the scaled image, as the scroll is. Where it reaches
        // past that image, the background filled above remains.
        painter.drawImage(QPoint(0, 0), small, QRect(mapping_.scroll(), view));
        return shown;
    }
    // Zoomed in: each screen pixel shows the canvas pixel under its centre, and the picture's
    // own pixels come from the full picture where there is one.
    const std::shared_ptr<const toolkit::FullPicture>& full = image_->fullPicture();
    const QSize painted = image_->paintedSize();
    // At exactly 100 % the canvas's own pixels serve, so the full picture is resampled only above
    // it.
    const bool fromFull = zoom > 1.0 && full && !full->isNull() && painted.isValid() && !painted.isEmpty();
    const QImage* picture = fromFull ? &zoomedPicture() : nullptr;
    // The columns are the same in every row, so they are mapped once.
    std::vector<int> columns(view.width());
    for (int vx = 0; vx < view.width(); ++vx)
        columns[vx] = mapping_.canvasColumn(vx);
    for (int vy = 0; vy < view.height(); ++vy) {
        const int cy = mapping_.canvasRow(vy);
        if (cy >= canvas.height())
            break;
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(vy));
        const auto* source = reinterpret_cast<const QRgb*>(canvas.constScanLine(cy));
        const quint8* drawn = image_->drawnRow(cy);
        const QRgb* fine = picture ? reinterpret_cast<const QRgb*>(picture->constScanLine(vy)) : nullptr;
        for (int vx = 0; vx < view.width(); ++vx) {
            const int cx = columns[vx];
            if (cx >= canvas.width())
                break;
            // A drawing exists only in the canvas image, so a drawn pixel comes from there, as
            // does one the full picture does not cover.
            if (fine && !drawn[cx] && qAlpha(fine[vx]) != 0)
                line[vx] = fine[vx];
            else
                line[vx] = source[cx];
        }
    }
    return shown;
}

void CanvasView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    paintView(painter);
    // The corner between the two scroll bars.
    if (!horizontal_->isHidden() && !vertical_->isHidden())
        painter.fillRect(QRect(vertical_->x(), horizontal_->y(), vertical_->width(), horizontal_->height()),
                         palette().window());
    const bool outlines = (lanesShown_ || lanesInUse_) && !image_->laneOutlines().empty();
    if (!outlines && image_->guides().empty())
        return;
    // The lanes and guides are a layer under the drawings: a cross, its label and the range
    // lines stay whole where an outline runs through them.
    const QSize view = viewSize();
    QImage layer(view, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, and what is not drawn on must let the canvas through.
    layer.fill(Qt::transparent);
    {
        QPainter over(&layer);
        over.setFont(font());
        over.setBrush(Qt::NoBrush);
        // Canvas pixel centres on the view.
        const auto onView = [&](const QPolygonF& shape) {
            QPolygonF shown;
            for (const QPointF& point : shape)
                shown << mapping_.viewPosition(point);
            return shown;
        };
        if (outlines) {
            // Faint and dashed: the lanes are a guide, not part of the canvas.
            over.setPen(QPen(QColor(255, 200, 0, 150), 1, Qt::DashLine));
            for (const QPolygonF& lane : image_->laneOutlines())
                over.drawPolygon(onView(lane));
        }
        for (const CanvasImage::Guide& guide : image_->guides()) {
            const QPolygonF shape = onView(guide.shape);
            over.setPen(QPen(guide.colour, 1));
            if (guide.closed)
                over.drawPolygon(shape);
            else
                over.drawPolyline(shape);
        }
        // One place per guide, in the same order, so one index serves both lists.
        const std::vector<labelplaces::Place> labels = guideLabels();
        const QFontMetrics metrics(over.font());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const CanvasImage::Guide& guide = image_->guides().at(i);
            if (guide.label.isEmpty() || guide.shape.isEmpty())
                continue;
            over.setPen(QPen(guide.colour, 1));
            // A label set apart from its guide gets a line back to it; one at its own place needs
            // none.
            if (labels[i].moved)
                over.drawLine(labels[i].leader);
            // drawText takes the baseline, while the place gives the top of the box.
            over.drawText(QPointF(labels[i].box.left(), labels[i].box.top() + metrics.ascent()), guide.label);
        }
    }
    const QSize canvas = image_->pixels().size();
    std::vector<int> columns(view.width());
    for (int vx = 0; vx < view.width(); ++vx)
        columns[vx] = mapping_.canvasColumn(vx);
    for (int vy = 0; vy < view.height(); ++vy) {
        const int cy = mapping_.canvasRow(vy);
        if (cy < 0 || cy >= canvas.height())
            continue;
        const quint8* drawn = image_->drawnRow(cy);
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(vy));
        for (int vx = 0; vx < view.width(); ++vx) {
            const int cx = columns[vx];
            if (cx >= 0 && cx < canvas.width() && drawn[cx])
                line[vx] = 0;
        }
    }
    painter.setClipRect(QRect(inner.topLeft(), view));
    painter.drawImage(inner.topLeft(), layer);
}

// Computed anew for the present zoom and scroll, in view pixels, so labels that crowd each other
// at one zoom can stand at their own places at another. It measures with the widget's font, the
// one paintEvent writes with.
std::vector<labelplaces::Place> CanvasView::guideLabels() const
{
    const QFontMetricsF metrics(font());
    const int ascent = QFontMetrics(font()).ascent();
    std::vector<labelplaces::Label> labels;
    std::vector<QRectF> lines;
    std::vector<std::size_t> labelled;
    const std::vector<CanvasImage::Guide>& guides = image_->guides();
    for (std::size_t i = 0; i < guides.size(); ++i) {
        const CanvasImage::Guide& guide = guides[i];
        if (guide.shape.isEmpty())
            continue;
        QPolygonF shape;
        for (const QPointF& point : guide.shape)
            shape << mapping_.viewPosition(point);
        // A guide across a band is a line one pixel wide: no label may hide it.
        const QRectF bounds = shape.boundingRect();
        // A straight horizontal or vertical guide has bounds with no height or width; half a pixel
        // on each side gives it the area of its line.
        lines.push_back(bounds.adjusted(-0.5, -0.5, 0.5, 0.5));
        if (guide.label.isEmpty())
            continue;
        // The text's baseline half its ascent below the end, three pixels right of it.
        const QPointF end = shape.back();
        // With an ascent of 12 and an end at (100, 50), the box starts at (103, 43), which puts
        // the baseline at 55.
        const QRectF box(end.x() + 3, end.y() + ascent / 2.0 - 1 - ascent, metrics.horizontalAdvance(guide.label),
                         metrics.height());
        labels.push_back({end, box});
        labelled.push_back(i);
    }
    const std::vector<labelplaces::Place> placed = labelplaces::place(labels, lines);
    // The placing saw the labelled guides only, so its results go back to the guides' own indexes.
    // The others keep a default place, which paintEvent skips.
    std::vector<labelplaces::Place> result(guides.size());
    for (std::size_t k = 0; k < labelled.size(); ++k)
        result[labelled[k]] = placed[k];
    return result;
}

void CanvasView::paintView(QPainter& painter)
{
    const QRect inner = contentsRect();
    // The plain case copies straight from the image, without building a levelled or scaled one for
    // each repaint.
    if (mapping_.zoom() == 1.0 && levels_ == Levels{}) {
        const QSize view = viewSize();
        painter.drawImage(inner.topLeft(), image_->pixels(), QRect(mapping_.scroll(), view));
        // Beyond the image (never at the canvas's own size) the canvas's background.
        const QRect beyond = QRect(inner.topLeft(), view) & QRect(inner.topLeft() - mapping_.scroll(), image_->pixels().size());
        if (beyond.size() != view)
            painter.fillRect(QRect(inner.topLeft() + QPoint(beyond.width(), 0),
                                   QSize(view.width() - beyond.width(), view.height())), CanvasImage::kBackground);
        return;
    }
    painter.drawImage(inner.topLeft(), viewImage());
}

// The mapping counts from the corner of the contents, inside the frame; widget coordinates start
// at the outer corner.
QPointF CanvasView::widgetPosition(QPointF canvasPosition) const
{
    return mapping_.viewPosition(canvasPosition) + contentsRect().topLeft();
}

QPointF CanvasView::eventPosition(const QPointF& widgetPosition) const
{
    return mapping_.eventPosition(widgetPosition - contentsRect().topLeft());
}

void CanvasView::mousePressEvent(QMouseEvent* event)
{
    // Kept for every button, before the pan branch returns: mouseDoubleClickEvent measures the
    // second press from it.
    lastPress_ = event->position();
    if (event->button() == Qt::MiddleButton) {
        // The sum of pointer and scroll stays constant during a pan. Pressed at 100 with a scroll
        // of 40 it is 140; with the pointer at 90 the scroll becomes 50, and the canvas follows
        // the hand.
        panFrom_ = event->position().toPoint() + mapping_.scroll();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    const QPointF p = eventPosition(event->position());
    emit mouseDown(buttonNumber(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    // The press that began the pan was not reported as mouseDown, so its release is not reported
    // either.
    if (event->button() == Qt::MiddleButton && panFrom_) {
        panFrom_.reset();
        setCursor(Qt::CrossCursor);
        return;
    }
    const QPointF p = eventPosition(event->position());
    emit mouseUp(buttonNumber(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void CanvasView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Without Ctrl the wheel scrolls a view larger than the window.
        if (vertical_->isVisible() || horizontal_->isVisible()) {
            // Shift turns the wheel sideways, and so does a view that can scroll in that direction
            // only.
            QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) || !vertical_->isVisible() ? horizontal_ : vertical_;
            // One notch is 120 units and moves three single steps, 24 screen pixels at 100 %.
            // Turning the wheel forward is positive and lowers the value, towards the top or left.
            bar->setValue(bar->value() - event->angleDelta().y() / 120 * bar->singleStep() * 3);
            event->accept();
            return;
        }
        QFrame::wheelEvent(event);
        return;
    }
    // The anchor is relative to the contents, as the mapping expects, without the frame.
    const QPointF at = event->position() - contentsRect().topLeft();
    if (event->angleDelta().y() > 0)
        zoomIn(at);
    else if (event->angleDelta().y() < 0)
        zoomOut(at);
    event->accept();
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is one gesture: its first press has done what a click does, and Qt
    // would otherwise hand the second press on as another click. A second press away from the
    // first is a click of its own (the next band, clicked soon after the last).
    const QPointF moved = event->position() - lastPress_;
    if (std::abs(moved.x()) + std::abs(moved.y()) > kDoubleClickSlack)
        mousePressEvent(event);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (panFrom_) {
        // Computed from the start of the pan rather than from the last move, so no rounding adds
        // up and the clamping at an edge leaves no offset.
        setScrollPosition(*panFrom_ - event->position().toPoint());
        return;
    }
    const QPointF p = eventPosition(event->position());
    // Held buttons are combined, so both together give 3 and a plain hover gives 0, which arrives
    // because mouse tracking is on.
    int button = 0;
    if (event->buttons() & Qt::LeftButton)
        button |= 1;
    if (event->buttons() & Qt::RightButton)
        button |= 2;
    emit mouseMove(button, static_cast<float>(p.x()), static_cast<float>(p.y()));
}

}  // namespace toolkit
