// The bands of one lane found by band detection and added at once, as markers or samples.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

#include <optional>
#include <vector>

class Recalculation;

class DetectCommand : public RecordCommand {
public:
    // Markers sized from the chosen ladder. lanes: where the bands' lane was no lane of the
    // measurement, the measurement's lanes with it added, set in the same edit.
    DetectCommand(MeasurementDocument& document, Recalculation& recalculation, std::vector<MarkerBand> markers,
                  std::optional<QString> lanes = std::nullopt)
        : RecordCommand(document, kText), recalculation_(recalculation), markers_(std::move(markers)),
          lanes_(std::move(lanes))
    {
    }
    // Samples, of one lane or of every lane not yet measured.
    DetectCommand(MeasurementDocument& document, Recalculation& recalculation, std::vector<QPointF> samples,
                  std::optional<QString> lanes = std::nullopt)
        : RecordCommand(document, kText), recalculation_(recalculation), samples_(std::move(samples)),
          lanes_(std::move(lanes))
    {
    }

protected:
    bool edit() override
    {
        if (lanes_ && (!markers_.empty() || !samples_.empty()))
            document().setLanes(lanes_, recalculation_);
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
    std::optional<QString> lanes_;
};
