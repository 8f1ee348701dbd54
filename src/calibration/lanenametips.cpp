// The lanes' names in the lists' tool tips.
#include "calibration/lanenametips.h"

#include "calibration/lanenames.h"
#include "measurement/measurementdocument.h"

#include <QHelpEvent>
#include <QListView>
#include <QToolTip>

namespace calibration {

// Answers tool tip requests on the viewports of two list views with a text made from the lanes and
// the document's state. The samples view becomes the parent, so the filter goes when that view
// does. The document and both views are held by reference and must stay alive while events arrive.
BandToolTips::BandToolTips(const MeasurementDocument& document, std::function<const gellanes::Lanes&()> lanes,
                           QListView& samples, QListView& markers)
    : QObject(&samples), document_(document), lanes_(std::move(lanes)), samples_(samples), markers_(markers)
{
    samples_.viewport()->installEventFilter(this);
    markers_.viewport()->installEventFilter(this);
}

bool BandToolTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    const bool sample = watched == samples_.viewport();
    if (!sample && watched != markers_.viewport())
        return false;
    QListView& view = sample ? samples_ : markers_;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = view.indexAt(help->pos());
    // Empty space gives an invalid index, and calling an unset lanes_ would throw, so both are
    // checked first.
    const QString tip = index.isValid() && lanes_ ? bandToolTip(lanes_(), document_.state(), sample, index.row())
                                                  : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, view.viewport());
    }
    return true;
}

}  // namespace calibration
