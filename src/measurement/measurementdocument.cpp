// The measurement as a document: state, comment, toolbar set, the records and the history
// of the edits (the edits themselves in measurementedits.cpp, the fields' operations in
// measurementfields.cpp).
#include "measurement/measurementdocument.h"

#include "measurement/commands/recordcommand.h"
#include "measurement/toolbarbuttons.h"

#include <QUndoCommand>

MeasurementDocument::MeasurementDocument(QObject* parent) : QObject(parent)
{
    // Every edit is kept: a day's gel is a few hundred steps of a few kilobytes each.
    history_.setUndoLimit(0);
}

bool MeasurementDocument::buttonEnabled(int index) const
{
    return index >= 0 && index < 32 && (buttons_ >> index & 1u) != 0;
}

void MeasurementDocument::setButtonEnabled(int index, bool enabled)
{
    if (index < 0 || index >= 32)
        return;
    if (enabled)
        buttons_ |= 1u << index;
    else
        buttons_ &= ~(1u << index);
    emit buttonChanged(index, enabled);
}

void MeasurementDocument::setButtons(std::uint32_t buttons)
{
    buttons_ = buttons;
    // Each of the twelve is shown as the set has it, whether it changed or not: the toolbar's
    // buttons start enabled before the set says otherwise.
    for (const int index : {btnOpenIndex, btnSettingIndex, btnAnalyzeIndex, btnResetIndex, btnPrintIndex,
                            btnOutputIndex, btnFileOpenIndex, btnSaveIndex, btnHelpIndex})
        emit buttonChanged(index, buttonEnabled(index));
}

void MeasurementDocument::showButtonsAfter(toolbarset::Step step)
{
    setButtons(toolbarset::after(buttons_, step, st_.List5.ListCount(), st_.List1.ListCount()));
}


bool MeasurementDocument::perform(std::unique_ptr<RecordCommand> command)
{
    if (!command || !command->perform())
        return false;
    // Its edit is done: the history's first redo has nothing left to do.
    history_.push(command.release());
    return true;
}

void MeasurementDocument::setComment(const QString& text)
{
    comment_ = text;
    emit commentShown();
}

void MeasurementDocument::setCommentEditable(bool editable)
{
    commentEditable_ = editable;
    emit commentShown();
}

MeasurementRecord MeasurementDocument::record() const
{
    MeasurementRecord r = MeasurementRecord::of(st_);
    r.comment = comment_;
    r.commentEditable = commentEditable_;
    r.buttons = buttons_;
    r.markerReader = markerFile_.readPosition();
    return r;
}

void MeasurementDocument::restore(const MeasurementRecord& record)
{
    record.applyTo(st_);
    comment_ = record.comment;
    commentEditable_ = record.commentEditable;
    buttons_ = record.buttons;
    markerFile_.setReadPosition(record.markerReader);
    // As after a redraw: nothing highlighted, no line being entered.
    st_.sselx = st_.ssely = st_.mselx = st_.msely = 0;
    st_.selno = 0;
    st_.markmode = false;
    emit restored();
}

bool MeasurementDocument::pushEdit(std::unique_ptr<RecordCommand> command) { return perform(std::move(command)); }

void MeasurementDocument::startFreshHistory()
{
    history_.clear();
    saved_ = record();
    emit freshStart();
}

void MeasurementDocument::markSaved()
{
    history_.setClean();
    saved_ = record();
}

bool MeasurementDocument::hasUnsavedChanges() const
{
    if (!history_.isClean())
        return true;
    const MeasurementRecord now = record();
    return now.lists != saved_.lists || now.fitslope != saved_.fitslope ||
           now.fitconst != saved_.fitconst || now.fpath != saved_.fpath ||
           now.comment != saved_.comment;
}

MeasurementDocument::Step::Step(MeasurementDocument& document)
    : document_(document), before_(document.record())
{
    ++document_.stepDepth_;
}

MeasurementDocument::Step::~Step()
{
    if (--document_.stepDepth_ > 0)
        return;
    const MeasurementParts parts = differences(before_, document_.record());
    if (parts)
        emit document_.changed(parts);
}
