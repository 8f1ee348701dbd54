// The toolbar's own icons, drawn where the desktop's theme has none.
#include "app/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace icons {

// An icon of the program's own, drawn at 16 and 32 pixels: `draw` gets the painter and the
// size of one sixteenth of the side.
QIcon drawn(const std::function<void(QPainter&, double)>& draw)
{
    QIcon icon;
    for (const int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, side / 16.0);
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Curve's own icon where the desktop's theme has no chart: points on a falling line.
QIcon curveIcon()
{
    return drawn([](QPainter& painter, double u) {
        painter.setPen(QPen(QColor(96, 96, 96), u));
        painter.drawLine(QPointF(1.5 * u, 1 * u), QPointF(1.5 * u, 14.5 * u));
        painter.drawLine(QPointF(1.5 * u, 14.5 * u), QPointF(15 * u, 14.5 * u));
        painter.setPen(QPen(QColor(64, 64, 64), 1.2 * u));
        painter.drawLine(QPointF(3 * u, 3 * u), QPointF(14.5 * u, 12.5 * u));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 255));
        for (const QPointF at : {QPointF(4.5, 4.8), QPointF(8.5, 7.4), QPointF(12.5, 11.4)})
            painter.drawEllipse(at * u, 1.8 * u, 1.8 * u);
    });
}

// Undo's and Redo's own arrows where the desktop's theme has none: a curved arrow bending
// back to the left for Undo, its mirror image for Redo.
QIcon historyIcon(bool back)
{
    return drawn([back](QPainter& painter, double u) {
        if (!back) {
            painter.translate(16 * u, 0);
            painter.scale(-1, 1);
        }
        QPainterPath arc;
        arc.moveTo(4 * u, 6.5 * u);
        arc.cubicTo(9 * u, 3 * u, 15 * u, 6 * u, 13 * u, 13 * u);
        painter.setPen(QPen(QColor(40, 80, 160), 2 * u, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(arc);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 80, 160));
        painter.drawPolygon(QPolygonF({QPointF(1 * u, 7.5 * u), QPointF(6.5 * u, 2.5 * u),
                                       QPointF(7 * u, 10 * u)}));
    });
}

// The view's own buttons where the desktop's theme has no icons: a band with arrows closing
// on its centre (Snap), a profile curve (Profile), bands under a lens (Detect), a half-dark
// disc (View).
QIcon snapIcon()
{
    return drawn([](QPainter& painter, double u) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 60, 60));
        painter.drawRect(QRectF(2 * u, 7 * u, 12 * u, 2 * u));
        painter.setBrush(QColor(200, 40, 40));
        painter.drawPolygon(QPolygonF({QPointF(5 * u, 1 * u), QPointF(11 * u, 1 * u), QPointF(8 * u, 5.5 * u)}));
        painter.drawPolygon(QPolygonF({QPointF(5 * u, 15 * u), QPointF(11 * u, 15 * u), QPointF(8 * u, 10.5 * u)}));
    });
}

QIcon profileIcon()
{
    return drawn([](QPainter& painter, double u) {
        painter.setPen(QPen(QColor(96, 96, 96), u));
        painter.drawLine(QPointF(1.5 * u, 1 * u), QPointF(1.5 * u, 15 * u));
        QPainterPath curve;
        curve.moveTo(2 * u, 14 * u);
        curve.cubicTo(5 * u, 14 * u, 5 * u, 3 * u, 7 * u, 3 * u);
        curve.cubicTo(9 * u, 3 * u, 9 * u, 12 * u, 11 * u, 12 * u);
        curve.cubicTo(12.5 * u, 12 * u, 12.5 * u, 7 * u, 15 * u, 13 * u);
        painter.setPen(QPen(QColor(20, 110, 40), 1.5 * u));
        painter.drawPath(curve);
    });
}

QIcon detectIcon()
{
    return drawn([](QPainter& painter, double u) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 60, 60));
        for (const double y : {2.0, 5.5, 9.0})
            painter.drawRect(QRectF(1 * u, y * u, 8 * u, 1.5 * u));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(40, 80, 160), 1.6 * u));
        painter.drawEllipse(QPointF(9.5 * u, 8.5 * u), 3.5 * u, 3.5 * u);
        painter.drawLine(QPointF(12 * u, 11 * u), QPointF(15 * u, 14.5 * u));
    });
}

QIcon lanesIcon()
{
    return drawn([](QPainter& painter, double u) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(200, 150, 0), 1.2 * u));
        painter.drawRect(QRectF(1.5 * u, 2 * u, 4.5 * u, 12 * u));
        painter.setPen(QPen(QColor(40, 80, 160), 1.2 * u, Qt::SolidLine));
        painter.drawRect(QRectF(9.5 * u, 2 * u, 4.5 * u, 12 * u));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 80, 160));
        painter.drawPolygon(QPolygonF({QPointF(14.5 * u, 8 * u), QPointF(16 * u, 6 * u), QPointF(16 * u, 10 * u)}));
        painter.drawPolygon(QPolygonF({QPointF(9 * u, 8 * u), QPointF(7.5 * u, 6 * u), QPointF(7.5 * u, 10 * u)}));
    });
}

QIcon viewIcon()
{
    return drawn([](QPainter& painter, double u) {
        painter.setPen(QPen(QColor(40, 40, 40), u));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(8 * u, 8 * u), 6.5 * u, 6.5 * u);
        painter.setBrush(QColor(40, 40, 40));
        painter.drawPie(QRectF(1.5 * u, 1.5 * u, 13 * u, 13 * u), 90 * 16, 180 * 16);
    });
}

}  // namespace icons
