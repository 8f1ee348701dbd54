// The picture as the gel lies: turned by quarter turns or a free angle, flipped, cropped to the
// gel, or shown again as its file holds it; each an edit of the measurement (canvas/measurementsteps.h).
#include "app/form1.h"

#include "analysis/gelslant.h"
#include "analysis/lanes.h"
#include "app/maincontrollers.h"
#include "calibration/recompute.h"
#include "canvas/measurementsteps.h"
#include "canvas/picturedrag.h"
#include "measurement/measurementdocument.h"
#include "toolkit/interaction.h"

#include <QAction>
#include <QLocale>
#include <QSettings>
#include <algorithm>
#include <cmath>

namespace {

const QString kKeepAspectSetting = QStringLiteral("view/keepAspect");

}  // namespace

// The new transform is built on the one in force, so repeated turns build on each other.
void Form1::turnPicture(bool clockwise)
{
    canvas::MeasurementSteps& steps = *controllers_->steps;
    steps.showPicture(picturetransform::turned(steps.pictureTransform(), clockwise),
                      clockwise ? QStringLiteral("右に90°回転") : QStringLiteral("左に90°回転"));
}

void Form1::flipPicture(bool leftRight)
{
    canvas::MeasurementSteps& steps = *controllers_->steps;
    steps.showPicture(picturetransform::flipped(steps.pictureTransform(), leftRight),
                      leftRight ? QStringLiteral("左右反転") : QStringLiteral("上下反転"));
}

// Gives the whole angle to set, not a correction to add: the slant measured on the picture as it
// stands is added to the angle already in force. Empty when there is no picture or no slant could
// be measured.
std::optional<double> Form1::offeredPictureAngle()
{
    const std::shared_ptr<const analysis::GelPicture> picture = controllers_->recompute->fullPicture();
    if (!picture || picture->isNull())
        return std::nullopt;
    const std::optional<double> slant = analysis::gelSlant(*picture);
    if (!slant)
        return std::nullopt;
    const double angle = controllers_->steps->pictureTransform().angle + *slant;
    // Rounded to a tenth of a degree, as the input box shows it: an angle of 2.0 with a slant of
    // 1.26 gives 3.26, offered as 3.3.
    return std::round(angle * 10) / 10;
}

void Form1::turnPictureByAngle()
{
    if (state().flag == kNoPicture)
        return;
    canvas::MeasurementSteps& steps = *controllers_->steps;
    const std::optional<double> offered = offeredPictureAngle();
    const double now = steps.pictureTransform().angle;
    const QLocale locale;
    // The box starts with the offered angle, or with the one in force when no slant was found. It
    // is written in the user's locale with one decimal, the form that is read back first below.
    const QString typed = ui_.inputBox(
        QStringLiteral("回転する角度を入力してください (度、時計回りが正、-45 から 45)。") +
            (offered ? QStringLiteral("\nレーンから測った傾き: %1°").arg(locale.toString(*offered, 'f', 1)) : QString()),
        QStringLiteral("角度を指定して回転"), locale.toString(offered ? *offered : now, 'f', 1));
    // Blank input ends without a message and leaves the picture as it is.
    if (typed.trimmed().isEmpty())
        return;
    bool ok = false;
    // The locale's own notation is tried first, then the plain one with a decimal point. Where the
    // locale writes "1,5", a typed "1.5" can still be read by the second attempt.
    double angle = locale.toDouble(typed.trimmed(), &ok);
    if (!ok)
        angle = typed.trimmed().toDouble(&ok);
    // The isfinite test is needed beside the range: "nan" can be read as a number, and a
    // comparison with it is false, so it would pass the 45 degree limit. Exactly -45 and 45 are
    // accepted.
    if (!ok || !std::isfinite(angle) || std::abs(angle) > 45) {
        ui_.msgBox(QStringLiteral("-45 から 45 までの角度を数字で入力してください。"));
        return;
    }
    steps.showPicture(picturetransform::angled(steps.pictureTransform(), angle), QStringLiteral("角度を指定して回転"));
}

void Form1::cropPictureToGel()
{
    const std::shared_ptr<const analysis::GelPicture> picture = controllers_->recompute->fullPicture();
    if (state().flag == kNoPicture || !picture || picture->isNull())
        return;
    // The gel found is cut to the picture's bounds. In a picture 1000 wide and 800 high, a gel at
    // x -5, y 10, 500 wide and 400 high becomes x 0, y 10, 495 by 400. An empty result, or one
    // equal to the whole picture, leaves nothing to crop and is reported as not found.
    const QRect gel = analysis::findGelLanes(*picture, 0, picture->height()).gel & QRect(QPoint(0, 0), picture->size());
    if (gel.isEmpty() || gel == QRect(QPoint(0, 0), picture->size())) {
        ui_.msgBox(QStringLiteral("ゲルの範囲を画像から見つけられませんでした。"));
        return;
    }
    canvas::MeasurementSteps& steps = *controllers_->steps;
    steps.showPicture(picturetransform::cropped(steps.pictureTransform(), gel), QStringLiteral("ゲルに合わせる"));
}

void Form1::armPictureDrag(bool crop)
{
    if (state().flag == kNoPicture)
        return;
    // Detection and lane mode are ended before the drag is armed, so that the next drag on the
    // canvas is not asked for by two modes at once.
    cancelDetection();
    setLaneModeOn(false);
    controllers_->pictureDrag->arm(crop ? canvas::PictureDrag::Kind::Crop : canvas::PictureDrag::Kind::Wells);
    showStatusNotice(crop ? QStringLiteral("切り抜く範囲をドラッグしてください (Esc でやめます)。")
                          : QStringLiteral("ウェルの並びに沿ってドラッグしてください (Esc でやめます)。"));
}

void Form1::cancelPictureDrag()
{
    // Without this test, a call with no drag armed would wipe a notice that belongs to something
    // else.
    if (!controllers_->pictureDrag->armed())
        return;
    controllers_->pictureDrag->cancel();
    showStatusNotice(QString());
}

void Form1::cropPicture(const QRect& shownRect)
{
    canvas::MeasurementSteps& steps = *controllers_->steps;
    // The prompt set when the drag was armed is removed first, so it is gone whatever comes of the
    // step.
    showStatusNotice(QString());
    steps.showPicture(picturetransform::cropped(steps.pictureTransform(), shownRect), QStringLiteral("切り抜き"));
}

void Form1::turnPictureAlong(const QLineF& wells)
{
    canvas::MeasurementSteps& steps = *controllers_->steps;
    showStatusNotice(QString());
    // The wells' row level: turned back by the angle it rises or falls to the right.
    QLineF rightwards = wells;
    // A line drawn from right to left is reversed, so both directions give the same slant. With dx
    // -100 and dy -10, atan2 would give about -174.3 degrees; reversed, it gives 5.7.
    if (rightwards.dx() < 0)
        rightwards = QLineF(wells.p2(), wells.p1());
    const double slant = std::atan2(rightwards.dy(), rightwards.dx()) * 180.0 / M_PI;
    // y grows downwards, so a row falling to the right has a positive slant, which is taken off
    // the angle in force. With an angle of 2.0, a drag of dx 100 and dy 10 has a slant of 5.71 and
    // gives -3.7.
    const double angle = std::round((steps.pictureTransform().angle - slant) * 10) / 10;
    // The limit holds for the resulting angle, not for the drag alone: at 40 degrees, a row rising
    // by 10 to the right would need 50 and is refused.
    if (std::abs(angle) > 45) {
        ui_.msgBox(QStringLiteral("ウェルの並びに沿って、横にドラッグしてください (45° まで)。"));
        return;
    }
    steps.showPicture(picturetransform::angled(steps.pictureTransform(), angle), QStringLiteral("ウェルに沿って回転"));
}

void Form1::showPictureAsFile()
{
    // A default-constructed transform takes the place of the whole current one, instead of the
    // single changes being undone one after the other.
    controllers_->steps->showPicture({}, QStringLiteral("画像を元の向きに戻す"));
}

bool Form1::rememberedKeepAspect() { return QSettings().value(kKeepAspectSetting, false).toBool(); }

// The shown picture is changed first, and the stored setting and the menu item then follow what it
// really took. With no picture, only the setting and the item change.
void Form1::setKeepAspect(bool on)
{
    canvas::MeasurementSteps& steps = *controllers_->steps;
    if (state().flag != kNoPicture && steps.pictureTransform().keepAspect != on) {
        picturetransform::Transform transform = steps.pictureTransform();
        transform.keepAspect = on;
        steps.showPicture(transform, QStringLiteral("縦横比を保つ"));
        // The measurement said No: the setting stays as it was.
        if (steps.pictureTransform().keepAspect != on)
            on = !on;
    }
    if (on != rememberedKeepAspect())
        QSettings().setValue(kKeepAspectSetting, on);
    if (QAction* item = action(QStringLiteral("keepAspect"))) {
        // setChecked() would emit toggled; blocked, the item only shows the state and starts no
        // further change.
        const QSignalBlocker quiet(item);
        item->setChecked(on);
    }
}
