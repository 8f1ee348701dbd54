// A marker deleted from the Marker list, with its place and Rf.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

class Recalculation;

class DeleteMarkerCommand : public RecordCommand {
public:
    DeleteMarkerCommand(MeasurementDocument& document, Recalculation& recalculation, int index, const QString& mass)
        : RecordCommand(document, QStringLiteral("マーカー %1 の削除").arg(mass)), recalculation_(recalculation),
          index_(index)
    {
    }

protected:
    bool edit() override { return document().deleteMarker(index_, recalculation_); }

private:
    Recalculation& recalculation_;
    int index_;
};
