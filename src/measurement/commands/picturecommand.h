// The picture shown turned, flipped or cropped otherwise: an edit of its own.
#pragma once

#include "measurement/commands/recordcommand.h"

#include <functional>

class PictureCommand : public RecordCommand {
public:
    // show: the picture shown anew (the measurement started over first where it had begun);
    // false when it was given up or nothing changed. text: what the edit did ("右に90°回転" ...).
    PictureCommand(MeasurementDocument& document, const QString& text, std::function<bool()> show)
        : RecordCommand(document, text), show_(std::move(show))
    {
    }

protected:
    bool edit() override { return show_(); }

private:
    std::function<bool()> show_;
};
