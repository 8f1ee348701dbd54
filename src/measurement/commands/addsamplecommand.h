// A sample band clicked: it is listed with its mass.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

#include <optional>

class Recalculation;

class AddSampleCommand : public RecordCommand {
public:
    AddSampleCommand(MeasurementDocument& document, Recalculation& recalculation, QPointF band)
        : RecordCommand(document, kText), recalculation_(&recalculation), band_(band)
    {
    }
    // The same edit already done since `before` was taken.
    AddSampleCommand(MeasurementDocument& document, MeasurementRecord before)
        : RecordCommand(document, std::move(before), kText)
    {
    }

protected:
    bool edit() override
    {
        if (recalculation_)
            document().addSamples({*band_}, *recalculation_);
        return true;
    }

private:
    static inline const QString kText = QStringLiteral("サンプルの追加");
    Recalculation* recalculation_ = nullptr;
    std::optional<QPointF> band_;
};
