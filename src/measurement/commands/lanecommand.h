// A lane added, moved or removed by the user.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

#include <optional>

class Recalculation;

class LaneCommand : public RecordCommand {
public:
    // lanes: the lanes as they stand after the edit; text: what the edit did, as the history
    // names it ("レーンの追加" ...).
    LaneCommand(MeasurementDocument& document, Recalculation& recalculation, std::optional<QString> lanes,
                const QString& text)
        : RecordCommand(document, text), recalculation_(recalculation), lanes_(std::move(lanes))
    {
    }

protected:
    bool edit() override { return document().setLanes(lanes_, recalculation_); }

private:
    Recalculation& recalculation_;
    std::optional<QString> lanes_;
};
