// The standard curve drawn with Qt's own painting: markers and samples over Rf on a
// logarithmic mass axis with the fitted line, for the window and for its image exports.
#include "calibration/curveplot.h"

#include "toolkit/numbertext.h"
#include "toolkit/textfile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace curveplot {
namespace {

constexpr double kPointRadius = 5;
constexpr double kClickRadius = 8;

// The plotted span of one axis, Rf on x and log10(mass) on y.
struct Span {
    double low = 0, high = 1;
    double at(double value, double from, double to) const
    {
        return from + (value - low) / (high - low) * (to - from);
    }
};

Span rfSpan(const calibration::CurveFigures& figures)
{
    // A gel runs from Rf 0 to 1; bands beyond the lines widen the plot.
    Span span{0, 1};
    for (const auto& m : figures.markers)
        span = {std::min(span.low, m.rf), std::max(span.high, m.rf)};
    for (const auto& s : figures.samples)
        span = {std::min(span.low, s.rf), std::max(span.high, s.rf)};
    const double pad = (span.high - span.low) * 0.04;
    return {span.low - pad, span.high + pad};
}

Span massSpan(const calibration::CurveFigures& figures)
{
    double low = INFINITY, high = -INFINITY;
    const auto take = [&](double mass) {
        if (mass > 0 && std::isfinite(mass)) {
            low = std::min(low, std::log10(mass));
            high = std::max(high, std::log10(mass));
        }
    };
    for (const auto& m : figures.markers) {
        take(m.mass);
        take(m.fittedMass.value_or(m.lineMass));
    }
    for (const auto& s : figures.samples)
        take(s.mass);
    if (!std::isfinite(low))
        return {0, 1};
    const double pad = std::max(high - low, 0.3) * 0.08;
    return {low - pad, high + pad};
}

// Rf ticks at 1, 2 or 5 times a power of ten, about ten across.
double tickStep(double span)
{
    const double raw = span / 10;
    const double decade = std::pow(10, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (decade * factor >= raw)
            return decade * factor;
    return decade * 10;
}

// The mass texts of the axis: plain numbers, up to 15 significant digits.
QString massLabel(double mass) { return numbertext::doubleText(mass); }

// Labels of points, moved down or up in steps until they overlap none placed before.
// The placed boxes are kept by cells of a grid, so that a thousand samples are
// labelled as fast as a few.
class LabelPlacer {
public:
    LabelPlacer(const QRectF& bounds, double cellHeight)
        : bounds_(bounds), cellWidth_(std::max(cellHeight * 4, 16.0)), cellHeight_(std::max(cellHeight, 4.0))
    {
    }
    std::optional<QRectF> place(QRectF box)
    {
        const double step = box.height() + 2 * kPointRadius;
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (bounds_.contains(box) && free(box)) {
                forCells(box, [&](std::vector<QRectF>& cell) {
                    cell.push_back(box);
                    return false;
                });
                return box;
            }
            box.translate(0, attempt % 2 == 0 ? step : -2 * step);
        }
        return std::nullopt;
    }

private:
    bool free(const QRectF& box)
    {
        return !forCells(box, [&](std::vector<QRectF>& cell) {
            return std::any_of(cell.begin(), cell.end(), [&](const QRectF& r) { return r.intersects(box); });
        });
    }
    // Calls visit on every cell the box touches until one returns true.
    template <typename Visit> bool forCells(const QRectF& box, Visit&& visit)
    {
        const auto cell = [](double value, double size) { return static_cast<long long>(std::floor(value / size)); };
        for (long long row = cell(box.top(), cellHeight_); row <= cell(box.bottom(), cellHeight_); ++row)
            for (long long column = cell(box.left(), cellWidth_); column <= cell(box.right(), cellWidth_); ++column)
                if (visit(cells_[(row << 32) ^ column]))
                    return true;
        return false;
    }

    QRectF bounds_;
    double cellWidth_, cellHeight_;
    std::unordered_map<long long, std::vector<QRectF>> cells_;
};

void drawDiamond(QPainter& painter, const QPointF& at)
{
    const double r = kPointRadius + 0.5;
    const QPointF corners[] = {at + QPointF(0, -r), at + QPointF(r, 0), at + QPointF(0, r),
                               at + QPointF(-r, 0)};
    painter.drawPolygon(corners, 4);
}

}  // namespace

std::vector<PlotPoint> paint(QPainter& painter, const QRectF& area,
                             const calibration::CurveFigures& figures, const QFont& font)
{
    std::vector<PlotPoint> points;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, Qt::white);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double line = metrics.height();

    const Span rf = rfSpan(figures);
    const Span mass = massSpan(figures);

    // Mass ticks: 1, 2 and 5 of each decade when few decades are shown, decades
    // (every n-th) otherwise.
    const double decades = mass.high - mass.low;
    std::vector<std::pair<double, bool>> massTicks;  // log10 value, labelled
    const int firstDecade = static_cast<int>(std::floor(mass.low));
    const int lastDecade = static_cast<int>(std::ceil(mass.high));
    const int decadeStep = std::max(1, static_cast<int>(std::ceil(decades / 8)));
    for (int k = firstDecade; k <= lastDecade; ++k) {
        if (decades <= 3) {
            for (int m = 1; m <= 9; ++m) {
                const double value = k + std::log10(m);
                if (value >= mass.low && value <= mass.high)
                    massTicks.emplace_back(value, m == 1 || m == 2 || m == 5);
            }
        } else if (k % decadeStep == 0 && k >= mass.low && k <= mass.high) {
            massTicks.emplace_back(k, true);
        }
    }
    double labelWidth = metrics.horizontalAdvance(QStringLiteral("0"));
    for (const auto& [value, labelled] : massTicks)
        if (labelled)
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(massLabel(std::pow(10, value))));

    const QString massTitle = QStringLiteral("分子量");
    const QRectF plot(area.left() + labelWidth + line * 1.8, area.top() + line * 1.8,
                      area.width() - labelWidth - line * 3.0, area.height() - line * 4.2);
    if (plot.width() < 20 || plot.height() < 20) {
        painter.restore();
        return points;
    }
    const auto toPoint = [&](double rfValue, double massValue) {
        return QPointF(rf.at(rfValue, plot.left(), plot.right()),
                       mass.at(std::log10(massValue), plot.bottom(), plot.top()));
    };

    // Grid and axes.
    const QColor grid(225, 225, 225), minorGrid(242, 242, 242), text(0, 0, 0);
    for (const auto& [value, labelled] : massTicks) {
        const double y = mass.at(value, plot.bottom(), plot.top());
        painter.setPen(labelled ? grid : minorGrid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (labelled) {
            painter.setPen(text);
            const QString label = massLabel(std::pow(10, value));
            painter.drawText(QRectF(area.left(), y - line / 2, plot.left() - area.left() - 4, line),
                             Qt::AlignRight | Qt::AlignVCenter, label);
        }
    }
    const double step = tickStep(rf.high - rf.low);
    for (double t = std::ceil(rf.low / step) * step; t <= rf.high + step * 1e-9; t += step) {
        const double value = std::fabs(t) < step * 1e-9 ? 0 : t;
        const double x = rf.at(value, plot.left(), plot.right());
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(text);
        painter.drawText(QRectF(x - 40, plot.bottom() + 2, 80, line), Qt::AlignHCenter | Qt::AlignTop,
                         numbertext::doubleText(std::round(value / step) * step));
    }
    painter.setPen(text);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.drawText(QRectF(plot.left(), plot.bottom() + line + 4, plot.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Rf"));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.6),
                     Qt::AlignLeft | Qt::AlignVCenter, massTitle);

    // Legend, top right, above the plot.
    {
        double x = plot.right();
        const double y = area.top() + line * 0.8;
        const auto entry = [&](const QString& caption, auto&& symbol) {
            x -= metrics.horizontalAdvance(caption);
            painter.setPen(text);
            painter.drawText(QPointF(x, y + metrics.ascent() / 2 - 1), caption);
            x -= kPointRadius * 2 + 2;
            symbol(QPointF(x, y));
            x -= kPointRadius * 2 + line;
        };
        painter.setRenderHint(QPainter::Antialiasing, true);
        entry(QStringLiteral("検量線"), [&](const QPointF& at) {
            painter.setPen(QPen(kLineColour, 1.5));
            painter.drawLine(at - QPointF(kPointRadius * 2, 0), at + QPointF(kPointRadius, 0));
        });
        entry(QStringLiteral("サンプル"), [&](const QPointF& at) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kSampleColour);
            drawDiamond(painter, at);
        });
        entry(QStringLiteral("マーカー"), [&](const QPointF& at) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kMarkerColour);
            painter.drawEllipse(at, kPointRadius, kPointRadius);
        });
    }

    // The line ln(mass) = constant + slope * Rf across the plotted Rf.
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const calibration::Calibration& fit = figures.calibration;
    const auto lineY = [&](double rfValue) {
        return mass.at((fit.constant + fit.slope * rfValue) / std::log(10.0), plot.bottom(), plot.top());
    };
    // Cut to the plot by hand: an SVG drawing keeps no clipping.
    if (figures.traces.empty()) {
        double from = rf.low, to = rf.high;
        const double ln10 = std::log(10.0);
        if (fit.slope != 0) {
            const double atLow = (mass.low * ln10 - fit.constant) / fit.slope;
            const double atHigh = (mass.high * ln10 - fit.constant) / fit.slope;
            from = std::max(from, std::min(atLow, atHigh));
            to = std::min(to, std::max(atLow, atHigh));
        } else if (fit.constant < mass.low * ln10 || fit.constant > mass.high * ln10) {
            to = from;
        }
        if (from < to) {
            painter.setPen(QPen(kLineColour, 1.5));
            painter.drawLine(QPointF(rf.at(from, plot.left(), plot.right()), lineY(from)),
                             QPointF(rf.at(to, plot.left(), plot.right()), lineY(to)));
        }
    }
    // The model's curve through each ladder, in the pieces that lie inside the plot.
    for (const calibration::CurveTrace& trace : figures.traces) {
        painter.setPen(QPen(trace.secondLadder ? kSecondLadderColour : kLineColour, 1.5));
        QPolygonF piece;
        const auto flush = [&] {
            if (piece.size() > 1)
                painter.drawPolyline(piece);
            piece.clear();
        };
        for (const QPointF& point : trace.points) {
            const double value = point.y() > 0 ? std::log10(point.y()) : -INFINITY;
            if (point.x() < rf.low || point.x() > rf.high || value < mass.low || value > mass.high) {
                flush();
                continue;
            }
            piece << toPoint(point.x(), point.y());
        }
        flush();
    }

    // Where every band goes: samples first, markers after, so that markers are drawn
    // over samples and win a click on a shared spot.
    for (const auto& s : figures.samples)
        points.push_back({true, s.index, toPoint(s.rf, s.mass)});
    const std::size_t firstMarker = points.size();
    for (const auto& m : figures.markers)
        points.push_back({false, m.index, toPoint(m.rf, m.mass)});

    // How far a suspect marker lies from where the line puts its mass.
    for (std::size_t i = 0; i < figures.markers.size(); ++i) {
        const auto& m = figures.markers[i];
        if (!m.suspect)
            continue;
        painter.setPen(QPen(kSuspectColour, 1, Qt::DashLine));
        // To where the model in use puts it; the line's figures stand where it has none.
        const std::optional<double> fitted = figures.traces.empty() ? m.fittedMass.value_or(m.lineMass) : m.fittedMass;
        if (fitted)
            painter.drawLine(points[firstMarker + i].at, toPoint(m.rf, *fitted));
    }

    // Labels under the points; marker labels placed first, they matter most where
    // labels crowd.
    painter.setRenderHint(QPainter::Antialiasing, false);
    LabelPlacer labels(plot, line);
    const auto label = [&](const QPointF& at, const QString& caption, const QColor& colour) {
        const QRectF box(at.x() + kPointRadius + 2, at.y() - kPointRadius - line,
                         metrics.horizontalAdvance(caption) + 2, line);
        if (const auto placed = labels.place(box)) {
            painter.setPen(colour);
            painter.drawText(*placed, Qt::AlignLeft | Qt::AlignVCenter, caption);
        }
    };
    for (std::size_t i = 0; i < figures.markers.size(); ++i) {
        const auto& m = figures.markers[i];
        label(points[firstMarker + i].at, m.shownMass(),
              m.suspect ? kSuspectColour : m.secondLadder ? kSecondLadderColour : kMarkerColour);
    }
    for (std::size_t i = 0; i < figures.samples.size(); ++i)
        label(points[i].at, figures.samples[i].massText, kSampleColour);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSampleColour);
    for (std::size_t i = 0; i < firstMarker; ++i)
        drawDiamond(painter, points[i].at);
    for (std::size_t i = 0; i < figures.markers.size(); ++i) {
        const auto& m = figures.markers[i];
        const QPointF at = points[firstMarker + i].at;
        const QColor colour = m.suspect ? kSuspectColour : m.secondLadder ? kSecondLadderColour : kMarkerColour;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(at, kPointRadius, kPointRadius);
        if (m.suspect) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colour, 1.5));
            painter.drawEllipse(at, kPointRadius + 4, kPointRadius + 4);
        }
    }
    // Two ladders: which colour is which lane, at the plot's top right.
    if (figures.ladderNames.size() == 2) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        double right = plot.right() - 4;
        for (int i = 1; i >= 0; --i) {
            const QString name = figures.ladderNames.at(i);
            const double width = metrics.horizontalAdvance(name);
            const QRectF text(right - width, plot.top() + 4, width, line);
            painter.setPen(i == 0 ? kMarkerColour : kSecondLadderColour);
            painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, name);
            painter.setPen(Qt::NoPen);
            painter.setBrush(i == 0 ? kMarkerColour : kSecondLadderColour);
            painter.drawEllipse(QPointF(text.left() - kPointRadius - 3, text.center().y()), kPointRadius, kPointRadius);
            right = text.left() - 2 * kPointRadius - 14;
        }
    }
    painter.restore();
    return points;
}

std::optional<PlotPoint> pointAt(const std::vector<PlotPoint>& points, const QPointF& position)
{
    std::optional<PlotPoint> nearest;
    double best = kClickRadius * kClickRadius;
    // Later points were drawn on top: they win a tie.
    for (const PlotPoint& point : points) {
        const QPointF d = point.at - position;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= best) {
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}

QImage image(const calibration::CurveFigures& figures, const QSize& size, double pixelRatio,
             const QFont& font)
{
    QImage result(size * pixelRatio, QImage::Format_RGB32);
    result.setDevicePixelRatio(pixelRatio);
    result.fill(Qt::white);
    QPainter painter(&result);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), figures, font);
    return result;
}

bool writeSvg(const calibration::CurveFigures& figures, const QSize& size, const QFont& font,
              const QString& path, QString* error)
{
    // Written whole or not at all: the generator writes into memory first.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(QStringLiteral("検量線"));
        generator.setResolution(96);
        QPainter painter(&generator);
        paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), figures, font);
    }
    return textfile::writeFileAtomically(path, bytes, error);
}

Plot::Plot(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Plot::setFigures(const calibration::CurveFigures& figures)
{
    figures_ = figures;
    // The next paint places the points; a click before it places them first.
    pointsStale_ = true;
    update();
}

void Plot::layoutPoints()
{
    // The points' places depend only on the size and font; a throwaway image gives them.
    QImage scratch(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    // Text measured as on the screen, where the font's points may be more pixels.
    scratch.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    scratch.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter painter(&scratch);
    points_ = paint(painter, QRectF(rect()), figures_, font());
    pointsStale_ = false;
}

void Plot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    points_ = paint(painter, QRectF(rect()), figures_, font());
    pointsStale_ = false;
}

void Plot::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (pointsStale_)
        layoutPoints();
    if (const auto point = pointAt(points_, event->position()))
        emit pointClicked(point->sample, point->index);
}

void Plot::mouseMoveEvent(QMouseEvent* event)
{
    if (pointsStale_)
        return;
    setCursor(pointAt(points_, event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace curveplot
