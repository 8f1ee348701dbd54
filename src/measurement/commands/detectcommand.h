// The bands of one lane found by band detection and added at once, as markers or samples.
#pragma once

#include "measurement/commands/recordcommand.h"

class DetectCommand : public RecordCommand {
public:
    DetectCommand(MeasurementDocument& document, MeasurementRecord before)
        : RecordCommand(document, std::move(before), QStringLiteral("バンド検出"))
    {
    }
};
