// The tool tips of the Marker and Sample lists.
#include "calibration/listtooltips.h"

#include "calibration/lanenames.h"
#include "calibration/lanenumbers.h"
#include "measurement/measurementdocument.h"
#include "measurement/measurementstate.h"

#include <QHelpEvent>
#include <QListView>
#include <QToolTip>

namespace calibration {

// Finds the lane text for one list entry and shows it as a tool tip over two list views. A hover
// reaches eventFilter through the filters set on both viewports; it maps the position to a row and
// asks listEntryTip, which prefers a named lane and falls back to the bare number. The lanes and
// state are fetched at each hover, so edits show without any refresh.
QString listEntryTip(const gellanes::Lanes& lanes, const MeasurementState& state, bool marker, int index)
{
    // A named lane is told by its name and group.
    if (const QString named = bandToolTip(lanes, state, !marker, index); !named.isEmpty())
        return named;
    const std::optional<BandLanes> numbers = bandLanes(lanes, state);
    const int entries = marker ? state.List5.ListCount() : state.List1.ListCount();
    if (!numbers || index < 0 || index >= entries)
        return {};
    const QString number = (marker ? numbers->markers : numbers->samples).value(index);
    return number.isEmpty() ? QStringLiteral("レーンの外") : QStringLiteral("レーン ") + number;
}

ListToolTips::ListToolTips(const MeasurementDocument& document, std::function<const gellanes::Lanes&()> lanes,
                           QListView& samples, QListView& markers)
    : QObject(&samples), document_(document), lanes_(std::move(lanes)), samples_(samples), markers_(markers)
{
    samples_.viewport()->installEventFilter(this);
    markers_.viewport()->installEventFilter(this);
}

bool ListToolTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    // The filter sits on two viewports only, so what is not the markers' belongs to the samples.
    const bool marker = watched == markers_.viewport();
    QListView& view = marker ? markers_ : samples_;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex entry = view.indexAt(help->pos());
    const QString tip = entry.isValid() ? listEntryTip(lanes_(), document_.state(), marker, entry.row()) : QString();
    // The entry's rectangle makes Qt hide the tip once the mouse leaves that entry.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, view.viewport(), view.visualRect(entry));
    return true;
}

}  // namespace calibration
