// How a measurement shows its picture: turned, flipped and cropped.
#include "toolkit/picturetransform.h"

#include <QPainter>
#include <QStringList>
#include <QTransform>
#include <cmath>

namespace picturetransform {

// keepAspect counts although it changes no pixel, so a transform that only keeps the proportions
// still gets a text from textOf and survives being stored.
bool Transform::isIdentity() const
{
    return quarterTurns == 0 && angle == 0 && !flipLeftRight && !flipTopBottom && crop.isEmpty() && !keepAspect;
}

QString toText(const Transform& t)
{
    QStringList items;
    if (t.quarterTurns != 0)
        items << QStringLiteral("turn=%1").arg(t.quarterTurns);
    if (t.angle != 0)
        items << QStringLiteral("angle=%1").arg(QString::number(t.angle, 'g', 10));
    if (t.flipLeftRight || t.flipTopBottom) {
        QStringList flips;
        if (t.flipLeftRight)
            flips << QStringLiteral("lr");
        if (t.flipTopBottom)
            flips << QStringLiteral("tb");
        items << QStringLiteral("flip=") + flips.join(QLatin1Char(','));
    }
    if (!t.crop.isEmpty())
        items << QStringLiteral("crop=%1,%2,%3,%4").arg(t.crop.x()).arg(t.crop.y()).arg(t.crop.width()).arg(t.crop.height());
    if (t.keepAspect)
        items << QStringLiteral("aspect=keep");
    return items.join(QLatin1Char(';'));
}

// All or nothing: a single unknown key or value out of range makes the whole text unreadable, so
// no half-applied transform comes out. A repeated key overwrites the earlier one, except that
// flips add up.
std::optional<Transform> parse(const QString& text)
{
    Transform t;
    if (text.isEmpty())
        return t;
    for (const QString& item : text.split(QLatin1Char(';'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        // Refuses an item without an equals sign (-1) and one with an empty key (0); a trailing
        // semicolon leaves an empty item and fails here too.
        if (equals <= 0)
            return std::nullopt;
        const QString key = item.left(equals), value = item.mid(equals + 1);
        bool ok = false;
        if (key == QLatin1String("turn")) {
            t.quarterTurns = value.toInt(&ok);
            if (!ok || t.quarterTurns < 0 || t.quarterTurns > 3)
                return std::nullopt;
        } else if (key == QLatin1String("angle")) {
            t.angle = value.toDouble(&ok);
            if (!ok || !std::isfinite(t.angle) || std::abs(t.angle) > 45)
                return std::nullopt;
        } else if (key == QLatin1String("flip")) {
            for (const QString& flip : value.split(QLatin1Char(','))) {
                if (flip == QLatin1String("lr"))
                    t.flipLeftRight = true;
                else if (flip == QLatin1String("tb"))
                    t.flipTopBottom = true;
                else
                    return std::nullopt;
            }
        } else if (key == QLatin1String("crop")) {
            const QStringList numbers = value.split(QLatin1Char(','));
            if (numbers.size() != 4)
                return std::nullopt;
            int n[4];
            for (int i = 0; i < 4; ++i) {
                n[i] = numbers.at(i).toInt(&ok);
                if (!ok)
                    return std::nullopt;
            }
            t.crop = QRect(n[0], n[1], n[2], n[3]);
            // An empty rectangle means no crop in Transform, so a text that spells one out is
            // refused. The far edges are not checked, since the picture's size is not known here;
            // apply cuts them.
            if (t.crop.isEmpty() || n[0] < 0 || n[1] < 0)
                return std::nullopt;
        } else if (key == QLatin1String("aspect") && value == QLatin1String("keep")) {
            t.keepAspect = true;
        } else {
            return std::nullopt;
        }
    }
    return t;
}

Transform of(const std::optional<QString>& text)
{
    if (!text)
        return {};
    return parse(*text).value_or(Transform{});
}

std::optional<QString> textOf(const Transform& transform)
{
    if (transform.isIdentity())
        return std::nullopt;
    return toText(transform);
}

QImage apply(const QImage& picture, const Transform& t)
{
    if (picture.isNull() || t.isIdentity())
        return picture;
    QImage result = picture;
    if (t.quarterTurns != 0)
        result = result.transformed(QTransform().rotate(90.0 * t.quarterTurns));
    if (t.angle != 0) {
        // Turned smoothly into a picture that holds it all; the corners it gains are black.
        QImage turned = result.transformed(QTransform().rotate(t.angle), Qt::SmoothTransformation);
        // The smooth turn leaves the new corners transparent. Painting over black fills them, and
        // the format chosen afterwards has no alpha: 8-bit grey for a grey picture, 32-bit RGB
        // otherwise.
        if (turned.hasAlphaChannel()) {
            QImage black(turned.size(), QImage::Format_ARGB32_Premultiplied);
            black.fill(Qt::black);
            QPainter(&black).drawImage(0, 0, turned);
            turned = black.convertToFormat(picture.isGrayscale() ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        }
        result = turned;
    }
    if (t.flipLeftRight || t.flipTopBottom)
        result = result.mirrored(t.flipLeftRight, t.flipTopBottom);
    if (!t.crop.isEmpty()) {
        // A crop of 90,70,30,30 on a 100 x 80 picture is cut to 90,70,10,10; one wholly outside is
        // ignored and the picture stays whole.
        const QRect kept = t.crop & result.rect();
        if (!kept.isEmpty())
            result = result.copy(kept);
    }
    return result;
}

QSize shownSize(QSize canvas, QSize picture, bool keepAspect)
{
    if (!keepAspect || canvas.isEmpty() || picture.isEmpty())
        return canvas;
    // A 1000 x 500 picture on a 400 x 300 canvas covers 400 x 200. A very flat one, 10000 x 1,
    // would round to a height of 0, so each side is held at 1 or more.
    return picture.scaled(canvas, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

Transform turned(Transform t, bool clockwise)
{
    // Three quarters clockwise stand for one anticlockwise, which keeps the count within the 0 to
    // 3 that parse accepts.
    t.quarterTurns = (t.quarterTurns + (clockwise ? 1 : 3)) % 4;
    // A flip before the turn is a flip of the other axis after it: kept as it looks.
    if (t.flipLeftRight != t.flipTopBottom) {
        // Exactly one flip is set here, so toggling both swaps them: "flip=lr" turned clockwise
        // becomes "turn=1;flip=tb". Both flips together are a half turn, which looks the same
        // before or after a quarter turn.
        t.flipLeftRight = !t.flipLeftRight;
        t.flipTopBottom = !t.flipTopBottom;
    }
    // The crop is in pixels of the turned and flipped picture, so its numbers no longer point at
    // the same part.
    t.crop = QRect();
    return t;
}

Transform flipped(Transform t, bool leftRight)
{
    (leftRight ? t.flipLeftRight : t.flipTopBottom) = !(leftRight ? t.flipLeftRight : t.flipTopBottom);
    t.crop = QRect();
    return t;
}

// The angle is taken unchecked: the caller keeps it within -45 to 45, because parse refuses a text
// beyond that and the measurement would then show no transform at all.
Transform angled(Transform t, double degrees)
{
    t.angle = degrees;
    t.crop = QRect();
    return t;
}

Transform cropped(Transform t, const QRect& shownRect)
{
    // Storing an empty rectangle would drop the crop already there.
    if (shownRect.isEmpty())
        return t;
    // The rectangle counts from the corner of the current crop: 5,5,100,100 within a crop of
    // 10,20,300,200 becomes 15,25,100,100. The intersection keeps a new crop from reaching beyond
    // the old one.
    t.crop = t.crop.isEmpty() ? shownRect : shownRect.translated(t.crop.topLeft()) & t.crop;
    return t;
}

}  // namespace picturetransform
