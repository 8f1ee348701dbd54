// Reset: the measurement emptied, the picture shown alone again.
#pragma once

#include "measurement/commands/recordcommand.h"

#include <functional>

class ResetCommand : public RecordCommand {
public:
    // reset: the measurement started over on its picture, which it paints again; false when
    // it was given up. before: the record as Reset was pressed, before the work was kept.
    ResetCommand(MeasurementDocument& document, MeasurementRecord before, std::function<bool()> reset)
        : RecordCommand(document, QStringLiteral("リセット"), std::move(before)), reset_(std::move(reset))
    {
    }

protected:
    bool edit() override
    {
        return reset_();
    }

private:
    std::function<bool()> reset_;
};
