// Analyze, Reset, the choice of the calibration model, and undo and redo on the measurement in progress.
#include "canvas/measurementsteps.h"

#include "calibration/recompute.h"
#include "measurement/commands/modelchangecommand.h"
#include "measurement/commands/picturecommand.h"
#include "measurement/commands/recordcommand.h"
#include "measurement/commands/resetcommand.h"
#include "measurement/measurementdocument.h"
#include "measurement/workflowmessages.h"
#include "toolkit/canvasimage.h"
#include "toolkit/interaction.h"
#include "toolkit/numbertext.h"

#include <QDir>

namespace canvas {

MeasurementSteps::MeasurementSteps(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                                   calibration::Recompute& recompute, Hooks hooks)
    : document_(document), ui_(ui), canvas_(canvas), recompute_(recompute), hooks_(std::move(hooks))
{
}

void MeasurementSteps::analyze()
{
    const MeasurementState& st = document_.state();
    QString error;
    if (!MarkerFile::rewrite(st.markerpath, st.List5.items(), &error)) {
        ui_.msgBox(QStringLiteral("マーカーファイルに書き込めませんでした。\n%1\n%2")
                       .arg(QDir::toNativeSeparators(st.markerpath), error));
    }
    document_.showButtonsAfter(toolbarset::Step::Analyzed);
    if (st.List5.ListCount() < 2) {
        ui_.msgBox(workflowmessages::kShortOfMarkers);
        document_.setMode(kMarkerEntry);
        return;
    }
    document_.setMode(kSamplePicking);
    ui_.instruct(QStringLiteral("samples"), QStringLiteral("目的のバンドをクリックしてください。"));
}

void MeasurementSteps::reset()
{
    // Undone, the measurement comes back whole: the record is taken before it is kept.
    document_.perform(std::make_unique<ResetCommand>(document_, document_.record(), [this] { return startOver(); }));
}

bool MeasurementSteps::startOver()
{
    const MeasurementState& st = document_.state();
    hooks_.keepUnsavedWork();
    document_.setMode(st.flag, 0);
    // The lanes set belong to the picture, which stays: the measurement on it starts over.
    const std::optional<QString> lanes = st.lanes, laneNames = st.laneNames;
    const std::optional<QString> transform = st.pictureTransform;
    hooks_.syokika();
    document_.keepLanes(lanes);
    document_.setLaneNames(laneNames);
    document_.setPictureTransform(transform);
    if (st.flag == kNoPicture)
        return true;
    canvas_.Cls();
    const QSize outer = hooks_.outerSizeTwips();
    document_.setPaintedSize(numbertext::toIntegerOrZero(outer.width()), numbertext::toIntegerOrZero(outer.height()));
    QString error;
    if (!recompute_.PaintGelPicture(st.fpath, &error)) {
        // Without its picture the measurement cannot go on: back to the start state.
        ui_.msgBox(QStringLiteral("画像ファイルを開くことができませんでした。\n%1\n%2\n"
                                  "もう一度、画像ファイルを開いてください。")
                       .arg(QDir::toNativeSeparators(st.fpath), error));
        hooks_.returnToStart();
        return false;
    }
    document_.setMode(kPicturePainted);
    document_.showButtonsAfter(toolbarset::Step::PicturePainted);
    return true;
}

picturetransform::Transform MeasurementSteps::pictureTransform() const
{
    return picturetransform::of(document_.state().pictureTransform);
}

void MeasurementSteps::showPicture(const picturetransform::Transform& transform, const QString& text)
{
    const MeasurementState& st = document_.state();
    const std::optional<QString> wanted = picturetransform::textOf(transform);
    if (st.flag == kNoPicture || st.fpath.isEmpty() || wanted == st.pictureTransform)
        return;
    if (st.flag != kPicturePainted &&
        ui_.msgBox(QStringLiteral("画像の向きや切り抜きを変えると、測定を最初からやり直します。\n"
                                  "よろしいですか？（元に戻すで測定に戻れます）"),
                   toolkit::vbYesNoQuestion) != toolkit::vbYes)
        return;
    document_.perform(std::make_unique<PictureCommand>(document_, text, [this, wanted] { return showPictureNow(wanted); }));
}

bool MeasurementSteps::showPictureNow(const std::optional<QString>& transform)
{
    const MeasurementState& st = document_.state();
    if (st.flag != kPicturePainted && !startOver())
        return false;
    const std::optional<QString> before = st.pictureTransform;
    document_.setPictureTransform(transform);
    // Lanes set by hand lie on the picture as it was shown: they are found anew.
    const std::optional<QString> lanes = st.lanes;
    document_.keepLanes(std::nullopt);
    canvas_.Cls();
    QString error;
    if (!recompute_.PaintGelPicture(st.fpath, &error)) {
        document_.setPictureTransform(before);
        document_.keepLanes(lanes);
        canvas_.Cls();
        (void)recompute_.PaintGelPicture(st.fpath);
        ui_.msgBox(QStringLiteral("画像ファイルを読み込めないため、画像の向きや切り抜きを変えられませんでした。\n%1\n%2")
                       .arg(QDir::toNativeSeparators(st.fpath), error));
        return false;
    }
    return true;
}

bool MeasurementSteps::takesModel(calibration::Model model) const
{
    const MeasurementState& st = document_.state();
    return st.flag != kStartLine && st.flag != kEndLine && st.model != static_cast<std::uint8_t>(model);
}

void MeasurementSteps::chooseModel(calibration::Model model)
{
    if (!takesModel(model))
        return;
    document_.perform(std::make_unique<ModelChangeCommand>(document_, recompute_, static_cast<std::uint8_t>(model)));
}

void MeasurementSteps::stepHistory(bool back)
{
    static const QString nothingUndone = QStringLiteral(
        "元に戻していません。画像ファイルを元の場所に戻してから、もう一度操作してください。");
    static const QString nothingRedone = QStringLiteral(
        "やり直していません。画像ファイルを元の場所に戻してから、もう一度操作してください。");
    QUndoStack& history = document_.history();
    if (back ? !history.canUndo() : !history.canRedo())
        return;
    const auto* command = dynamic_cast<const RecordCommand*>(history.command(history.index() - (back ? 1 : 0)));
    // The canvas is repainted as the state is put back; only a picture that can be read
    // lets the step go ahead.
    if (command && !recompute_.canRepaintFrom(back ? command->before() : command->after())) {
        recompute_.tellRedrawFailed(back ? nothingUndone : nothingRedone);
        return;
    }
    back ? history.undo() : history.redo();
}

}  // namespace canvas
