// The target, the loading control or the control group changed in the quantity window.
#pragma once

#include "measurement/commands/recordcommand.h"
#include "measurement/measurementdocument.h"

#include <optional>

class LoadingCommand : public RecordCommand {
public:
    // loading: the settings' text after the edit; text: what the edit did, as the history names
    // it ("対象", "ローディングコントロール", "すべてのレーンで", "対照群").
    LoadingCommand(MeasurementDocument& document, std::optional<QString> loading, const QString& text)
        : RecordCommand(document, text), loading_(std::move(loading))
    {
    }

protected:
    bool edit() override
    {
        document().setLoading(loading_);
        return true;
    }

private:
    std::optional<QString> loading_;
};
