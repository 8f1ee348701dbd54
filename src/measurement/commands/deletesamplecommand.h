// A sample band deleted from the Sample list.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

class Recalculation;

class DeleteSampleCommand : public RecordCommand {
public:
    DeleteSampleCommand(MeasurementDocument& document, Recalculation& recalculation, int index, const QString& mass)
        : RecordCommand(document, QStringLiteral("サンプル %1 の削除").arg(mass)), recalculation_(recalculation),
          index_(index)
    {
    }

protected:
    bool edit() override { return document().deleteSample(index_, recalculation_); }

private:
    Recalculation& recalculation_;
    int index_;
};
