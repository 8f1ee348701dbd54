// Another calibration model chosen: the sample masses follow it.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

#include <cstdint>

class Recalculation;

class ModelChangeCommand : public RecordCommand {
public:
    ModelChangeCommand(MeasurementDocument& document, Recalculation& recalculation, std::uint8_t model)
        : RecordCommand(document, QStringLiteral("検量モデルの変更")), recalculation_(recalculation), model_(model)
    {
    }

protected:
    bool edit() override { return document().setModel(model_, recalculation_); }

private:
    Recalculation& recalculation_;
    std::uint8_t model_;
};
