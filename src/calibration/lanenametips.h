// The lanes' names over the entries of the two result lists, as tool tips.
#pragma once

#include "analysis/gellanes.h"

#include <QObject>
#include <functional>

class MeasurementDocument;
class QListView;

namespace calibration {

// Shows bandToolTip over the entries of the two lists.
class BandToolTips : public QObject {
public:
    BandToolTips(const MeasurementDocument& document, std::function<const gellanes::Lanes&()> lanes,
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
