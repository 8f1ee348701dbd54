// A lane added, moved or removed by the user.
#pragma once

#include "measurement/commands/recordcommand.h"

class LaneCommand : public RecordCommand {
public:
    // text: what the edit did, as the history names it ("レーンの追加" ...).
    LaneCommand(MeasurementDocument& document, MeasurementRecord before, const QString& text)
        : RecordCommand(document, std::move(before), text)
    {
    }
};
