// What the user set for band quantities changed: the method, the ladder's load, the reference
// band or a standard's amount.
#pragma once

#include "measurement/commands/recordcommand.h"

class QuantityCommand : public RecordCommand {
public:
    // text: what the edit did, as the history names it ("定量の方法", "ラダー量", "参照バンド", "標準の量").
    QuantityCommand(MeasurementDocument& document, MeasurementRecord before, const QString& text)
        : RecordCommand(document, std::move(before), text)
    {
    }
};
