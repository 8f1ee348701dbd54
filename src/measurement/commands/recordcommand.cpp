// An edit of the measurement in the history: carried out through the document, recorded before and after.
#include "measurement/commands/recordcommand.h"

#include "measurement/measurementdocument.h"

RecordCommand::RecordCommand(MeasurementDocument& document, MeasurementRecord before, const QString& text)
    : document_(document), givenBefore_(std::move(before))
{
    setText(text);
}

RecordCommand::RecordCommand(MeasurementDocument& document, const QString& text,
                             std::optional<MeasurementRecord> before)
    : document_(document), givenBefore_(std::move(before))
{
    setText(text);
}

bool RecordCommand::perform()
{
    before_ = givenBefore_ ? *std::exchange(givenBefore_, std::nullopt) : document_.record();
    const bool done = edit();
    after_ = document_.record();
    setObsolete(!done || before_ == after_);
    justPerformed_ = !isObsolete();
    return justPerformed_;
}

void RecordCommand::undo()
{
    document_.restore(before_);
    justPerformed_ = false;
}

void RecordCommand::redo()
{
    if (std::exchange(justPerformed_, false))
        return;
    document_.restore(after_);
}
