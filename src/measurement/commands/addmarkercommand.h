// A marker band clicked and its mass typed; the text names the mass as typed.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

class Recalculation;

class AddMarkerCommand : public RecordCommand {
public:
    // before: taken before the marker file offered its next mass, which undo offers again.
    AddMarkerCommand(MeasurementDocument& document, Recalculation& recalculation, MarkerBand marker,
                     MeasurementRecord before)
        : RecordCommand(document, QStringLiteral("マーカー %1 の追加").arg(marker.mass), std::move(before)),
          recalculation_(recalculation), marker_(std::move(marker))
    {
    }

protected:
    bool edit() override { return document().addMarkers({marker_}, recalculation_); }

private:
    Recalculation& recalculation_;
    MarkerBand marker_;
};
