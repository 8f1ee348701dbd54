// The lanes' names or groups changed: typed in the lane table or pasted there.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

#include <optional>

class LaneNamesCommand : public RecordCommand {
public:
    // laneNames: the names' text after the edit; text: what the edit did, as the history names
    // it ("レーン名", "レーン名の貼り付け").
    LaneNamesCommand(MeasurementDocument& document, std::optional<QString> laneNames, const QString& text)
        : RecordCommand(document, text), laneNames_(std::move(laneNames))
    {
    }

protected:
    bool edit() override
    {
        document().setLaneNames(laneNames_);
        return true;
    }

private:
    std::optional<QString> laneNames_;
};
