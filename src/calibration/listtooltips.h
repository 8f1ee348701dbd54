// The tool tips of the Marker and Sample lists: each entry tells the lane its band lies in, as
// the lane numbers beside the bands do elsewhere (only when every marker lies in a lane found).
#pragma once

#include "analysis/gellanes.h"

#include <QObject>
#include <QString>
#include <functional>

class MeasurementDocument;
class QListView;
struct MeasurementState;

namespace calibration {

// "レーン n: NAME（GROUP）" where the lane is named (bandToolTip), else "レーン n" for entry index
// of the markers (List5) or the samples (List1), "レーンの外" for a
// band between lanes; empty when the lists show no lanes (no lanes found, no marker, or a
// marker outside every lane) or there is no such entry.
QString listEntryTip(const gellanes::Lanes& lanes, const MeasurementState& state, bool marker, int index);

class ListToolTips : public QObject {
public:
    ListToolTips(const MeasurementDocument& document, std::function<const gellanes::Lanes&()> lanes,
                 QListView& samples, QListView& markers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const MeasurementDocument& document_;
    std::function<const gellanes::Lanes&()> lanes_;
    QListView& samples_;
    QListView& markers_;
};

}  // namespace calibration
