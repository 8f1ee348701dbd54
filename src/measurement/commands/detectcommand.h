// The bands of one lane found by band detection and added at once, as markers or samples.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

#include <vector>

class Recalculation;

class DetectCommand : public RecordCommand {
public:
    // Markers sized from the chosen ladder.
    DetectCommand(MeasurementDocument& document, Recalculation& recalculation, std::vector<MarkerBand> markers)
        : RecordCommand(document, kText), recalculation_(recalculation), markers_(std::move(markers))
    {
    }
    // Samples, of one lane or of every lane not yet measured.
    DetectCommand(MeasurementDocument& document, Recalculation& recalculation, std::vector<QPointF> samples)
        : RecordCommand(document, kText), recalculation_(recalculation), samples_(std::move(samples))
    {
    }

protected:
    bool edit() override
    {
        if (!markers_.empty())
            return document().addMarkers(markers_, recalculation_);
        if (samples_.empty())
            return false;
        document().addSamples(samples_, recalculation_);
        return true;
    }

private:
    static inline const QString kText = QStringLiteral("バンド検出");
    Recalculation& recalculation_;
    std::vector<MarkerBand> markers_;
    std::vector<QPointF> samples_;
};
