// The lane profile window: the profile's numbers from the picture and the lists, and its drawing.
#include "canvas/profilewindow.h"

#include "analysis/bandsnap.h"
#include "calibration/fit.h"
#include "calibration/quantities.h"
#include "measurement/measurementdocument.h"
#include "toolkit/canvasimage.h"
#include "toolkit/numbertext.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QString kTitle = QStringLiteral("プロファイル");
const QString kNoLane = QStringLiteral("キャンバスでレーンをクリックすると、\nその縦の濃さのプロファイルを表示します。");
const QString kLaneHeading = QStringLiteral("レーン x = %1");
const QString kIntensityAxis = QStringLiteral("強度 →");
const QString kPositionAxis = QStringLiteral("y ↓");

// Room around the plot: tick labels on the left, the heading and the intensity axis above,
// the masses of the marks on the right.
constexpr int kLeftMargin = 48;
constexpr int kTopMargin = 40;
constexpr int kRightMargin = 84;
constexpr int kBottomMargin = 14;
// A click this many window pixels from a band's centre chooses the centre.
constexpr double kPeakReach = 5.0;
// The plot's right edge, as a multiple of the highest value.
constexpr double kHeadroom = 1.08;
// Grid lines of canvas y no closer than this many window pixels.
constexpr double kLeastTickSpacing = 36.0;

const QColor kGridColour(225, 225, 225);
const QColor kAxisColour(96, 96, 96);
const QColor kCurveColour(32, 32, 32);
const QColor kSampleTextColour(0, 128, 0);  // the canvas's green is unreadable on white
const QColor kChosenColour(160, 160, 160);
// The band quantities: the light their volumes were taken from, each band's share of it, the
// shoulders fitted beside them, and the gel beside the lane it stands on.
const QColor kAmountCurveColour(200, 120, 0);
const QColor kBandFillColour(255, 200, 120);
const QColor kShoulderColour(150, 150, 150);
const QColor kGroundColour(0, 160, 160);

// The canvas y of a range line (List8 or List9) at x.
std::optional<double> lineY(const TextList& line, double x)
{
    const std::optional<calibration::Line> stored = calibration::storedLine(line.items());
    return stored ? std::optional<double>(stored->yAt(x)) : std::nullopt;
}

// The step of the grid: 1, 2 or 5 times a power of ten, at least `least` wide.
double tickStep(double least)
{
    double power = std::pow(10.0, std::floor(std::log10(std::max(least, 1e-9))));
    for (;; power *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (factor * power >= least)
                return factor * power;
        }
    }
}

}  // namespace

ProfileWindow::ProfileWindow(const MeasurementDocument& document, const toolkit::CanvasImage& canvas, QWidget* parent)
    : QWidget(parent, Qt::Tool), document_(document), canvas_(canvas)
{
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("ProfileWindow"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kLeftMargin + kRightMargin + 120, kTopMargin + kBottomMargin + 160);
    resize(360, 520);

    // Markers, samples and the range may change with every step, and undo puts any of them back.
    connect(&document_, &MeasurementDocument::changed, this, &ProfileWindow::refresh);
    connect(&document_, &MeasurementDocument::restored, this, &ProfileWindow::refresh);
    connect(&document_, &MeasurementDocument::freshStart, this, &ProfileWindow::clear);
}

void ProfileWindow::showLane(double canvasX, std::optional<double> canvasY)
{
    const std::shared_ptr<const analysis::GelPicture>& picture = canvas_.fullPicture();
    if (!picture || picture->isNull() || canvas_.paintedSize().isEmpty()) {
        clear();
        return;
    }
    if (picture != picture_) {
        picture_ = picture;
        darkBands_ = analysis::bandsAreDark(*picture_);
    }
    laneX_ = canvasX;
    chosenY_ = canvasY;
    refresh();
}

void ProfileWindow::clear()
{
    laneX_.reset();
    chosenY_.reset();
    picture_.reset();
    profile_ = {};
    peaks_.clear();
    marks_.clear();
    snapped_.reset();
    overlay_.reset();
    startLine_ = endLine_ = false;
    update();
}

void ProfileWindow::refresh()
{
    if (!laneX_)
        return;
    if (canvas_.fullPicture() != picture_) {
        clear();
        return;
    }
    const MeasurementState& state = document_.state();
    mapping_ = analysis::PixelMapping{canvas_.paintedSize(), picture_->size()};
    const std::optional<double> start = lineY(state.List8, *laneX_);
    const std::optional<double> end = lineY(state.List9, *laneX_);
    startLine_ = start.has_value();
    endLine_ = end.has_value();
    // Both lines' rows are in the profile: a band on a line still counts.
    int top = start ? int(std::floor(mapping_.toPictureY(*start))) : 0;
    int bottom = end ? int(std::ceil(mapping_.toPictureY(*end))) + 1 : picture_->height();
    if (bottom < top)
        std::swap(top, bottom);
    const analysis::Strip strip = analysis::clickStrip(*picture_, mapping_.toPictureX(*laneX_));
    profile_ = analysis::laneProfile(*picture_, strip, top, bottom, darkBands_);
    peaks_ = analysis::findPeaks(profile_);
    highest_ = 1;
    for (const double value : profile_.values)
        highest_ = std::max(highest_, value);
    // Room right of the highest peak, for its ring.
    highest_ *= kHeadroom;

    snapped_.reset();
    if (chosenY_) {
        // The same reach as a click on the canvas snaps within.
        const std::optional<double> centre = analysis::snapCentre(
            profile_, mapping_.toPictureY(*chosenY_), bandsnap::searchWindow(mapping_));
        if (centre)
            snapped_ = mapping_.toCanvasY(*centre);
    }
    collectMarks(strip);
    measureQuantities();
    for (const double value : overlay_ ? overlay_->values : std::vector<double>{})
        highest_ = std::max(highest_, value * kHeadroom);
    update();
}

void ProfileWindow::setLanes(std::function<const gellanes::Lanes&()> lanes)
{
    lanes_ = std::move(lanes);
    refresh();
}

void ProfileWindow::setQuantitiesShown(bool shown, const QString& method)
{
    if (shown == quantitiesShown_ && method == shownMethod_)
        return;
    quantitiesShown_ = shown;
    shownMethod_ = method;
    refresh();
}

void ProfileWindow::measureQuantities()
{
    overlay_.reset();
    const MeasurementState& state = document_.state();
    if (!lanes_ || !(state.quantity || quantitiesShown_) || !laneX_ || !picture_)
        return;
    const gellanes::Lanes& lanes = lanes_();
    const std::optional<int> lane = lanes.laneAt(*laneX_);
    if (!lane)
        return;
    const calibration::QuantityTable table = calibration::computeQuantities({
        .state = state,
        .lanes = lanes,
        .picture = picture_.get(),
        .paintedSize = canvas_.paintedSize(),
        .ladder = std::nullopt,
        .wasJpeg = false,
        .defaultMethod = shownMethod_.isEmpty() ? quantitytext::kGaussians : shownMethod_,
        .onlyLane = lane,
    });
    if (table.lanes.empty())
        return;
    const calibration::QuantityTable::MeasuredLane& measured = table.lanes.front();
    // Per column of the lane, as the profile's own values are.
    const double width = std::max(1.0, measured.shape.width);
    QuantityOverlay overlay;
    overlay.method = calibration::volumeMethod(table.settings);
    overlay.top = measured.volumes.profile.top;
    for (const double value : measured.volumes.profile.values)
        overlay.values.push_back(value / width);
    const auto perColumn = [width](analysis::BandVolume band) {
        band.height /= width;
        band.volume /= width;
        return band;
    };
    for (const analysis::BandVolume& band : measured.volumes.bands)
        overlay.bands.push_back(perColumn(band));
    for (const analysis::BandVolume& band : measured.volumes.others)
        overlay.others.push_back(perColumn(band));
    overlay_ = std::move(overlay);
}

void ProfileWindow::paintQuantities(QPainter& painter, const QRect& area) const
{
    if (!overlay_ || overlay_->values.size() < 2)
        return;
    const QuantityOverlay& overlay = *overlay_;
    const int count = int(overlay.values.size());
    const auto valueAt = [&](double row) {
        const int i = std::clamp(int(std::lround(row - overlay.top)), 0, count - 1);
        return overlay.values[std::size_t(i)];
    };
    const auto gaussianAt = [](const analysis::BandVolume& band, double row) {
        const double d = (row - band.centre) / band.sigma;
        return band.height * std::exp(-0.5 * d * d);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    // A band's light between its limits, filled down to the gel beside the lane.
    const auto fillLimits = [&](const analysis::BandVolume& band) {
        QPainterPath fill;
        fill.moveTo(screenX(area, 0), screenY(area, band.top));
        for (double row = band.top; row <= band.bottom; row += 1)
            fill.lineTo(screenX(area, valueAt(row)), screenY(area, row));
        fill.lineTo(screenX(area, 0), screenY(area, band.bottom));
        fill.closeSubpath();
        painter.fillPath(fill, kBandFillColour);
    };
    if (overlay.method == analysis::VolumeMethod::Borders) {
        for (const analysis::BandVolume& band : overlay.bands)
            fillLimits(band);
    } else {
        // Each band's Gaussian, filled; the shoulders' drawn beside them.
        const auto gaussianPath = [&](const analysis::BandVolume& band) {
            QPainterPath path;
            const double from = std::max(double(overlay.top), band.centre - 3 * band.sigma);
            const double to = std::min(double(overlay.top + count - 1), band.centre + 3 * band.sigma);
            path.moveTo(screenX(area, 0), screenY(area, from));
            for (double row = from; row <= to; row += 0.5)
                path.lineTo(screenX(area, gaussianAt(band, row)), screenY(area, row));
            path.lineTo(screenX(area, 0), screenY(area, to));
            return path;
        };
        for (const analysis::BandVolume& band : overlay.bands) {
            // A band the fit could not hold was taken between its limits: shown so.
            if (band.fromLimits) {
                fillLimits(band);
                continue;
            }
            QPainterPath path = gaussianPath(band);
            path.closeSubpath();
            painter.fillPath(path, kBandFillColour);
        }
        painter.setPen(QPen(kShoulderColour, 1, Qt::DashLine));
        for (const analysis::BandVolume& band : overlay.others)
            painter.drawPath(gaussianPath(band));
    }
    // The light the volumes were taken from.
    QPainterPath curve;
    for (int i = 0; i < count; ++i) {
        const QPointF point(screenX(area, overlay.values[std::size_t(i)]), screenY(area, overlay.top + double(i)));
        if (i == 0)
            curve.moveTo(point);
        else
            curve.lineTo(point);
    }
    painter.setPen(QPen(kAmountCurveColour, 1));
    painter.drawPath(curve);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The gel beside the lane, which the volumes stand on.
    painter.setPen(QPen(kGroundColour, 1));
    const int ground = int(std::lround(screenX(area, 0)));
    painter.drawLine(ground, int(std::lround(screenY(area, overlay.top))), ground,
                     int(std::lround(screenY(area, overlay.top + count - 1))));
}

void ProfileWindow::collectMarks(const analysis::Strip& strip)
{
    marks_.clear();
    const MeasurementState& state = document_.state();
    // A band belongs to the lane when its x falls on one of the strip's columns.
    const auto inLane = [&](double canvasX) {
        const double pictureX = mapping_.toPictureX(canvasX);
        return pictureX >= strip.x0 - 0.5 && pictureX < strip.x1 - 0.5;
    };
    const auto add = [&](const QString& xText, const QString& yText, const QString& text, bool sample) {
        const std::optional<double> x = numbertext::toDouble(xText);
        const std::optional<double> y = numbertext::toDouble(yText);
        if (x && y && std::isfinite(*y) && inLane(*x))
            marks_.push_back({*y, text, sample});
    };
    const int markers = std::min({state.List5.ListCount(), state.List6.ListCount(), state.List7.ListCount()});
    for (int i = 0; i < markers; ++i)
        add(state.List7.List(i), state.List6.List(i), state.List5.List(i), false);
    // A sample has its position before its mass is known.
    const int samples = std::min(state.List2.ListCount(), state.List3.ListCount());
    for (int i = 0; i < samples; ++i)
        add(state.List2.List(i), state.List3.List(i), i < state.List1.ListCount() ? state.List1.List(i) : QString(),
            true);
}

QRect ProfileWindow::plotArea() const
{
    return QRect(kLeftMargin, kTopMargin, std::max(1, width() - kLeftMargin - kRightMargin),
                 std::max(1, height() - kTopMargin - kBottomMargin));
}

double ProfileWindow::screenY(const QRect& area, double pictureRow) const
{
    const double rows = double(profile_.values.size()) - 1;
    return area.top() + (pictureRow - profile_.top) / rows * (area.height() - 1);
}

double ProfileWindow::pictureRow(const QRect& area, double windowY) const
{
    const double rows = double(profile_.values.size()) - 1;
    return profile_.top + (windowY - area.top()) / (area.height() - 1) * rows;
}

double ProfileWindow::screenX(const QRect& area, double value) const
{
    return area.left() + std::clamp(value / highest_, 0.0, 1.0) * (area.width() - 1);
}

std::optional<int> ProfileWindow::rowOf(double canvasY) const
{
    if (!laneX_ || profile_.values.size() < 2)
        return std::nullopt;
    const QRect area = plotArea();
    const int row = int(std::lround(screenY(area, mapping_.toPictureY(canvasY))));
    if (row < area.top() || row > area.bottom())
        return std::nullopt;
    return row;
}

QImage ProfileWindow::renderImage() const
{
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font());
    paint(painter, size());
    return image;
}

void ProfileWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, size());
}

void ProfileWindow::paint(QPainter& painter, QSize size) const
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    if (!laneX_ || profile_.values.size() < 2) {
        painter.setPen(kAxisColour);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, kNoLane);
        return;
    }
    const QRect area = plotArea();
    const QLocale locale;
    painter.setPen(Qt::black);
    painter.drawText(QRect(8, 2, size.width() - 16, kTopMargin / 2), Qt::AlignLeft | Qt::AlignVCenter,
                     kLaneHeading.arg(locale.toString(*laneX_, 'f', 1)));
    paintGrid(painter, area);
    paintQuantities(painter, area);
    paintMarks(painter, area);
    paintCurve(painter, area);
}

void ProfileWindow::paintGrid(QPainter& painter, const QRect& area) const
{
    const QRect labels(0, kTopMargin / 2, area.right(), kTopMargin / 2 - 2);
    painter.setPen(kAxisColour);
    painter.drawText(labels, Qt::AlignRight | Qt::AlignBottom, kIntensityAxis);
    painter.drawText(QRect(4, labels.top(), kLeftMargin - 8, labels.height()), Qt::AlignRight | Qt::AlignBottom,
                     kPositionAxis);

    // Intensity has no unit of its own: quarters of the highest value are enough to compare.
    painter.setPen(kGridColour);
    for (int quarter = 1; quarter < 4; ++quarter) {
        const int x = area.left() + quarter * (area.width() - 1) / 4;
        painter.drawLine(x, area.top(), x, area.bottom());
    }
    // Canvas y, as the canvas and the lists give positions.
    const double first = mapping_.toCanvasY(profile_.top);
    const double last = mapping_.toCanvasY(profile_.top + double(profile_.values.size()) - 1);
    const double perPixel = (last - first) / std::max(1, area.height() - 1);
    const double step = tickStep(kLeastTickSpacing * perPixel);
    const QLocale locale;
    for (double y = std::ceil(first / step) * step; y <= last; y += step) {
        const int row = int(std::lround(screenY(area, mapping_.toPictureY(y))));
        painter.setPen(kGridColour);
        painter.drawLine(area.left(), row, area.right(), row);
        painter.setPen(kAxisColour);
        painter.drawText(QRect(0, row - 10, kLeftMargin - 6, 20), Qt::AlignRight | Qt::AlignVCenter,
                         locale.toString(y, 'g', 6));
    }
    painter.setPen(kAxisColour);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    // The plot runs from line to line; the lines in the canvas's red mark its ends.
    painter.setPen(toolkit::kRed);
    if (startLine_)
        painter.drawLine(area.left(), area.top(), area.right(), area.top());
    if (endLine_)
        painter.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
}

void ProfileWindow::paintMarks(QPainter& painter, const QRect& area) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    for (const Mark& mark : marks_) {
        const std::optional<int> row = rowOf(mark.canvasY);
        if (!row)
            continue;
        painter.setPen(mark.sample ? toolkit::kGreen : toolkit::kBlue);
        painter.drawLine(area.left() + 1, *row, area.right() + 4, *row);
        painter.setPen(mark.sample ? kSampleTextColour : toolkit::kBlue);
        painter.drawText(QRect(area.right() + 6, *row - metrics.height() / 2, kRightMargin - 8, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(mark.text, Qt::ElideRight, kRightMargin - 8));
    }
    // Where the last click was, when no band stood out near it to snap to.
    if (chosenY_ && !snapped_) {
        if (const std::optional<int> row = rowOf(*chosenY_)) {
            painter.setPen(QPen(kChosenColour, 1, Qt::DashLine));
            painter.drawLine(area.left() + 1, *row, area.right() - 1, *row);
        }
    }
}

void ProfileWindow::paintCurve(QPainter& painter, const QRect& area) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath curve;
    for (std::size_t i = 0; i < profile_.values.size(); ++i) {
        const QPointF point(screenX(area, profile_.values[i]), screenY(area, profile_.top + double(i)));
        if (i == 0)
            curve.moveTo(point);
        else
            curve.lineTo(point);
    }
    painter.setPen(QPen(kCurveColour, 1.5));
    painter.drawPath(curve);

    // The centre the chosen height snaps to: a ring on the curve and a tick on the axis.
    if (snapped_) {
        const double row = mapping_.toPictureY(*snapped_);
        const std::size_t below = std::min(profile_.values.size() - 2, std::size_t(std::max(0.0, row - profile_.top)));
        const double fraction = std::clamp(row - profile_.top - double(below), 0.0, 1.0);
        const double value = profile_.values[below] * (1 - fraction) + profile_.values[below + 1] * fraction;
        const QPointF centre(screenX(area, value), screenY(area, row));
        painter.setPen(QPen(toolkit::kRed, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 5, 5);
        painter.drawLine(QPointF(area.left() - 6, centre.y()), QPointF(area.left() + 6, centre.y()));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void ProfileWindow::mousePressEvent(QMouseEvent* event)
{
    const QRect area = plotArea();
    const QPointF at = event->position();
    if (event->button() != Qt::LeftButton || !laneX_ || profile_.values.size() < 2 || at.y() < area.top() ||
        at.y() > area.bottom() || at.x() < area.left()) {
        QWidget::mousePressEvent(event);
        return;
    }
    double chosenRow = std::clamp(pictureRow(area, at.y()), double(profile_.top),
                                  profile_.top + double(profile_.values.size()) - 1);
    double nearest = kPeakReach;
    for (const analysis::Peak& peak : peaks_) {
        const double distance = std::abs(screenY(area, peak.centre) - at.y());
        if (distance <= nearest) {
            nearest = distance;
            chosenRow = peak.centre;
        }
    }
    // Kept to a thousandth of a canvas pixel, as a snapped click on the canvas is.
    emit pointChosen(*laneX_, std::round(mapping_.toCanvasY(chosenRow) * 1000) / 1000);
}
