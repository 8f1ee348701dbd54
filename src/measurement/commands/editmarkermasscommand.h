// A marker's mass typed anew in place; the fit and every sample follow.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

class Recalculation;

class EditMarkerMassCommand : public RecordCommand {
public:
    EditMarkerMassCommand(MeasurementDocument& document, Recalculation& recalculation, int index,
                          const QString& oldMass, const QString& newMass)
        : RecordCommand(document, oldMass == newMass ? QStringLiteral("マーカー %1 を確認").arg(oldMass)
                                                     : QStringLiteral("マーカー %1 → %2").arg(oldMass, newMass)),
          recalculation_(recalculation), index_(index), mass_(newMass)
    {
    }

protected:
    bool edit() override { return document().setMarkerMass(index_, mass_, recalculation_); }

private:
    Recalculation& recalculation_;
    int index_;
    QString mass_;
};
