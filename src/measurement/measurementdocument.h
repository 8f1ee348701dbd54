// The measurement as a document: its state, the comment, the toolbar's enabled set and the
// history of the user's edits. Views show it and follow its signals; it knows no widget.
#pragma once

#include "measurement/markerfile.h"
#include "measurement/measurementrecord.h"
#include "measurement/measurementstate.h"

#include <QObject>
#include <QUndoStack>
#include <memory>

class QUndoCommand;

class MeasurementDocument : public QObject {
    Q_OBJECT
public:
    explicit MeasurementDocument(QObject* parent = nullptr);

    MeasurementState& state() { return st_; }
    const MeasurementState& state() const { return st_; }
    MarkerFile& markerFile() { return markerFile_; }
    QUndoStack& history() { return history_; }
    const QUndoStack& history() const { return history_; }

    // The comment as last taken from its box, and whether the box takes typing.
    // A comment set by the program is shown in the box at once (commentShown).
    const QString& comment() const { return comment_; }
    void setComment(const QString& text);
    bool commentEditable() const { return commentEditable_; }
    void setCommentEditable(bool editable);

    // The toolbar's enabled set, by button index: the toolbar shows it.
    bool buttonEnabled(int index) const;
    void setButtonEnabled(int index, bool enabled);
    std::uint32_t buttons() const { return buttons_; }

    MeasurementRecord record() const;
    // Puts a recorded state back, highlight cleared, and says so with restored().
    void restore(const MeasurementRecord& record);

    // An edit done since `command` took its record before: it goes into the history as
    // one step. An edit that changed nothing is dropped; false then.
    bool pushEdit(std::unique_ptr<QUndoCommand> command);
    // Opening a picture or a data file starts a history of its own.
    void startFreshHistory();
    // Saved or opened: the current state is what the file holds.
    void markSaved();
    // Changed since it was last saved or opened: an edit in the history since then, or
    // anything a data file keeps (the lists, the fit, the picture, the comment) changed
    // by other means.
    bool hasUnsavedChanges() const;

    // One user step: what it changed is signalled once, when the outermost step ends.
    class Step {
    public:
        explicit Step(MeasurementDocument& document);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        MeasurementDocument& document_;
        MeasurementRecord before_;
    };

signals:
    // A button of the set enabled or disabled: the toolbar follows at once.
    void buttonChanged(int index, bool enabled);
    // The comment or its editability set by the program: the box follows at once.
    void commentShown();
    // The parts of the measurement a user step changed.
    void changed(MeasurementParts parts);
    // Undo or redo put a recorded state back: views show it anew.
    void restored();
    // A new measurement (a picture or a data file opened) starts its history.
    void freshStart();

private:
    MeasurementState st_;
    MarkerFile markerFile_;
    QString comment_;
    bool commentEditable_ = false;
    std::uint32_t buttons_ = 0;
    QUndoStack history_;
    int stepDepth_ = 0;
    MeasurementRecord saved_;  // as last saved or opened
};
