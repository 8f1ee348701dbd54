// An edit of the measurement in the history: it carries itself out through the document's
// operations when performed, and keeps the record before and after it. Undo puts the record
// before back; redo puts the record after back, as the edit left it (picture, lines and
// masses included), without asking the picture again.
#pragma once

#include "measurement/measurementrecord.h"

#include <QUndoCommand>
#include <optional>

class MeasurementDocument;

class RecordCommand : public QUndoCommand {
public:
    // An edit already done since `before` was taken: the record after is the document's
    // when the command is performed.
    RecordCommand(MeasurementDocument& document, MeasurementRecord before, const QString& text);
    // An edit that edit() carries out; the record before is the document's then, unless
    // one taken earlier is given (as before a prompt that moves the marker file on).
    RecordCommand(MeasurementDocument& document, const QString& text,
                  std::optional<MeasurementRecord> before = std::nullopt);

    // Carries out the edit (MeasurementDocument::perform does) and records the state after
    // it. False when the edit was given up or changed nothing: the command is obsolete then
    // and never enters the history.
    bool perform();

    void undo() override;
    void redo() override;

    const MeasurementRecord& before() const { return before_; }
    const MeasurementRecord& after() const { return after_; }

protected:
    // The edit itself, through the document's operations; false when it was given up.
    virtual bool edit() { return true; }
    MeasurementDocument& document() const { return document_; }

private:
    MeasurementDocument& document_;
    std::optional<MeasurementRecord> givenBefore_;
    MeasurementRecord before_;
    MeasurementRecord after_;
    bool justPerformed_ = false;  // performed just before the push: the first redo has nothing to do
};
