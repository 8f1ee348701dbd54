// What the user set for band quantities changed: the method, the ladder's load, the reference
// band or a standard's amount.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

#include <optional>

class QuantityCommand : public RecordCommand {
public:
    // quantity: the settings' text after the edit; text: what the edit did, as the history
    // names it ("定量の方法", "ラダー量", "参照バンド", "標準の量").
    QuantityCommand(MeasurementDocument& document, std::optional<QString> quantity, const QString& text)
        : RecordCommand(document, text), quantity_(std::move(quantity))
    {
    }

protected:
    bool edit() override
    {
        document().setQuantity(quantity_);
        return true;
    }

private:
    std::optional<QString> quantity_;
};
