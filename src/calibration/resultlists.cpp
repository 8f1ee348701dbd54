// The Sample and Marker result lists: highlight, recolouring, deletion and a mass typed anew.
#include "calibration/resultlists.h"

#include "calibration/bandmarks.h"
#include "calibration/recompute.h"
#include "measurement/doubtfulmarkers.h"
#include "measurement/workflowmessages.h"
#include "calibration/markermass.h"
#include "measurement/storedposition.h"
#include "measurement/commands/deletemarkercommand.h"
#include "measurement/commands/deletesamplecommand.h"
#include "measurement/commands/editmarkermasscommand.h"
#include "measurement/measurementdocument.h"
#include "toolkit/canvasimage.h"
#include "toolkit/interaction.h"

#include <QItemSelectionModel>
#include <QListView>

#include <functional>
#include <memory>
#include <optional>

namespace calibration {

namespace {

const QString kSelectFirst =
    QStringLiteral("左ボタンで削除する項目を選択してから、右ボタンを押してください。");
const QString kConfirmDelete = QStringLiteral("このデータを削除しますか？");
const QString kTwoMarkersKept = QStringLiteral("マーカーデータｰは、少なくとも二つは必要です。");

// What tells the two lists apart: which lists keep a band, where its highlight is kept,
// its normal colour, how its label is drawn and what its deletion is called.
struct Kind {
    TextList MeasurementState::*shown;
    TextList MeasurementState::*xs;
    TextList MeasurementState::*ys;
    std::int16_t MeasurementState::*selx;
    std::int16_t MeasurementState::*sely;
    QColor normal;
    int leftWithHighlight;  // the fewest entries with which leaving the list recolours
    int keptAtLeast;        // a deletion must leave more entries than this
    std::function<void(toolkit::CanvasImage&, int x, int y, const QString& text)> drawLabel;
    std::function<std::unique_ptr<RecordCommand>(MeasurementDocument&, Recalculation&, int index, const QString&)>
        deletion;
};

const Kind& kindOf(ResultLists::Which list)
{
    static const Kind samples{
        &MeasurementState::List1, &MeasurementState::List2, &MeasurementState::List3,
        &MeasurementState::sselx, &MeasurementState::ssely, toolkit::kGreen, 2, 0,
        // The sample list's highlight draws its label one pixel narrower.
        [](toolkit::CanvasImage& canvas, int x, int y, const QString& text) {
            bandmarks::drawSampleLabel(canvas, x, y, text, -1);
        },
        [](MeasurementDocument& document, Recalculation& recalculation, int index, const QString& mass) {
            return std::make_unique<DeleteSampleCommand>(document, recalculation, index, mass);
        }};
    static const Kind markers{
        &MeasurementState::List5, &MeasurementState::List7, &MeasurementState::List6,
        &MeasurementState::mselx, &MeasurementState::msely, toolkit::kBlue, 1, 2,
        [](toolkit::CanvasImage& canvas, int x, int y, const QString& text) {
            bandmarks::drawMarkerLabel(canvas, x, y, text);
        },
        [](MeasurementDocument& document, Recalculation& recalculation, int index, const QString& mass) {
            return std::make_unique<DeleteMarkerCommand>(document, recalculation, index, mass);
        }};
    return list == ResultLists::Which::Samples ? samples : markers;
}

const Kind& otherKind(ResultLists::Which list)
{
    return kindOf(list == ResultLists::Which::Samples ? ResultLists::Which::Markers
                                                      : ResultLists::Which::Samples);
}

// While the lines are entered the lists need both lines they do not have, and any
// drawing would spoil the rubber band's exact restore.
bool enteringRange(const MeasurementState& st)
{
    return st.flag == kStartLine || st.flag == kEndLine;
}

bool highlighted(const MeasurementState& st, const Kind& kind)
{
    return st.*kind.selx != 0 || st.*kind.sely != 0;
}

void restoreCross(toolkit::CanvasImage& canvas, const MeasurementState& st, const Kind& kind)
{
    if (highlighted(st, kind))
        bandmarks::drawCross(canvas, st.*kind.selx, st.*kind.sely, kind.normal);
}

}  // namespace

ResultLists::ResultLists(MeasurementDocument& document, toolkit::Interaction& ui,
                         toolkit::CanvasImage& canvas, Recompute& recompute, QListView& samples,
                         QListView& markers)
    : document_(document), ui_(ui), canvas_(canvas), recompute_(recompute), samples_(samples),
      markers_(markers)
{
}

int ResultLists::selectedIndex(const QListView& view)
{
    const QModelIndexList selected = view.selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void ResultLists::click(Which list)
{
    const MeasurementState& st = document_.state();
    const Kind& kind = kindOf(list);
    const TextList& shown = st.*kind.shown;
    if (enteringRange(st) || shown.ListCount() < 2)
        return;
    const int index = selectedIndex(view(list));
    const TextList& xs = st.*kind.xs;
    const TextList& ys = st.*kind.ys;
    if (index < 0 || index >= shown.ListCount() || index >= xs.ListCount() || index >= ys.ListCount())
        return;
    const std::optional<QPoint> position = storedposition::highlightPosition(xs.List(index), ys.List(index));
    if (!position)
        return;
    // At most one band is red: both kinds get their normal colours first, the other first.
    restoreCross(canvas_, st, otherKind(list));
    restoreCross(canvas_, st, kind);
    document_.setHighlight(list == Which::Samples, static_cast<std::int16_t>(index),
                           static_cast<std::int16_t>(position->x()), static_cast<std::int16_t>(position->y()));
    bandmarks::drawCross(canvas_, st.*kind.selx, st.*kind.sely, toolkit::kRed);
    kind.drawLabel(canvas_, st.*kind.selx, st.*kind.sely, shown.List(index));
}

void ResultLists::lostFocus(Which list)
{
    const MeasurementState& st = document_.state();
    const Kind& kind = kindOf(list);
    if (enteringRange(st) || (st.*kind.shown).ListCount() < kind.leftWithHighlight || !highlighted(st, kind))
        return;
    bandmarks::drawCross(canvas_, st.*kind.selx, st.*kind.sely, kind.normal);
}

void ResultLists::mouseDown(Which list, int button)
{
    if (button != 2)
        return;
    const MeasurementState& st = document_.state();
    const Kind& kind = kindOf(list);
    if (enteringRange(st)) {
        ui_.msgBox(workflowmessages::kListBusy);
        return;
    }
    const int index = selectedIndex(view(list));
    if (index < 0 || index >= (st.*kind.shown).ListCount()) {
        ui_.msgBox(kSelectFirst);
        return;
    }
    if ((st.*kind.shown).ListCount() <= kind.keptAtLeast) {
        ui_.msgBox(kTwoMarkersKept);
        return;
    }
    if (ui_.msgBox(kConfirmDelete, toolkit::vbOKCancel) != toolkit::vbOK)
        return;
    const QString text = (st.*kind.shown).List(index);
    // Without a selection the removal cannot move it onto a neighbour and report a click.
    view(list).selectionModel()->clear();
    document_.perform(kind.deletion(document_, recompute_, index, text));
}

void ResultLists::editMarkerMass(int index)
{
    const MeasurementState& st = document_.state();
    if ((st.flag != kMarkerEntry && st.flag != kSamplePicking) || index < 0 || index >= st.List5.ListCount())
        return;
    const QString old = st.List5.List(index);
    const QString typed = ui_.inputBox(workflowmessages::kMassPrompt, workflowmessages::kMassTitle, old);
    // The same mass again confirms a size band detection proposed with doubt.
    if (typed.isEmpty() || (typed == old && !doubtfulmarkers::isDoubtful(st, index)))
        return;
    if (!markermass::isPositiveMass(typed)) {
        ui_.msgBox(workflowmessages::kMassNotChanged.arg(typed));
        return;
    }
    document_.perform(std::make_unique<EditMarkerMassCommand>(document_, recompute_, index, old, typed));
}

}  // namespace calibration
