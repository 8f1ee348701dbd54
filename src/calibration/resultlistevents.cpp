// What the user does on the Sample and Marker list views, turned into the result lists' steps.
#include "calibration/resultlistevents.h"

#include "measurement/measurementdocument.h"
#include "toolkit/numbertext.h"

#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>

namespace calibration {

ResultListEvents::ResultListEvents(MeasurementDocument& document, ResultLists& lists, QListView& samples,
                                   QListView& markers, std::function<void()> beforeStep,
                                   std::function<bool()> takesInput)
    : document_(document), lists_(lists), samples_(samples), markers_(markers),
      beforeStep_(std::move(beforeStep)), takesInput_(std::move(takesInput))
{
    // A list's Click comes when the user selects an entry by mouse or keyboard, and again
    // when the selected entry is clicked once more. It follows the selection, not the
    // current row: a mouse press moves the current row before it selects.
    for (const Which which : {Which::Samples, Which::Markers}) {
        QListView* list = &view(which);
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, list, which](const QItemSelection& selected) {
                    if (selected.isEmpty() || ResultLists::selectedIndex(*list) < 0)
                        return;
                    clickHandled_ = true;
                    click(which);
                });
        connect(list, &QAbstractItemView::clicked, this, [this, which] {
            if (!clickHandled_)
                click(which);
            clickHandled_ = false;
        });
    }
    // A marker's mass is typed anew from its entry.
    connect(&markers_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { editMarkerMass(index.row()); });
}

void ResultListEvents::click(Which list)
{
    lists_.click(list);
    // The band of the entry chosen, for the views that follow it.
    const MeasurementState& st = document_.state();
    const bool samples = list == Which::Samples;
    const QStringList xs = samples ? st.List2.items() : st.List7.items();
    const QStringList ys = samples ? st.List3.items() : st.List6.items();
    const int row = ResultLists::selectedIndex(view(list));
    if (row < 0 || row >= xs.size() || row >= ys.size())
        return;
    const std::optional<double> x = numbertext::toDouble(xs.at(row));
    const std::optional<double> y = numbertext::toDouble(ys.at(row));
    if (x && y)
        emit bandChosen(*x, *y);
}

void ResultListEvents::selectEntry(Which list, int row)
{
    QListView& shown = view(list);
    const QModelIndex index = shown.model()->index(row, 0);
    if (!index.isValid())
        return;
    shown.scrollTo(index);
    // Selecting the entry runs the list's Click; the entry already selected is clicked
    // once more, as the list does.
    if (ResultLists::selectedIndex(shown) == row)
        click(list);
    else
        shown.setCurrentIndex(index);
}

void ResultListEvents::lostFocus(Which list) { lists_.lostFocus(list); }

void ResultListEvents::mouseDown(Which list, int button)
{
    const MeasurementDocument::Step step(document_);
    beforeStep_();
    lists_.mouseDown(list, button);
}

void ResultListEvents::editMarkerMass(int index)
{
    if (!takesInput_())
        return;
    const MeasurementDocument::Step step(document_);
    beforeStep_();
    lists_.editMarkerMass(index);
}

bool ResultListEvents::eventFilter(QObject* watched, QEvent* event)
{
    const auto key = [event] {
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier
                   ? static_cast<QKeyEvent*>(event)->key()
                   : 0;
    };
    if (watched == &markers_ && key() == Qt::Key_F2) {
        editMarkerMass(ResultLists::selectedIndex(markers_));
        return true;
    }
    for (const Which which : {Which::Samples, Which::Markers}) {
        QListView& list = view(which);
        if (watched == list.viewport() && event->type() == QEvent::MouseButtonPress) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                // A right press deletes the entry selected before; it selects nothing.
                mouseDown(which, 2);
                return true;
            }
            clickHandled_ = false;
        }
        if (watched == &list && key() == Qt::Key_Delete) {
            // Delete on the selected entry deletes it as the right button does.
            mouseDown(which, 2);
            return true;
        }
        if (watched == &list && event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                lostFocus(which);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace calibration
