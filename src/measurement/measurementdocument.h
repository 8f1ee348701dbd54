// The measurement as a document: its state, the comment, the toolbar's enabled set, the
// edits a user makes (each in one operation, whoever asks for it) and their history. Views
// show it and follow its signals; it knows no widget.
#pragma once

#include "measurement/markerfile.h"
#include "measurement/measurementrecord.h"
#include "measurement/measurementstate.h"
#include "measurement/toolbarset.h"

#include <QObject>
#include <QPointF>
#include <QUndoStack>
#include <memory>
#include <vector>

class RecordCommand;
class Recalculation;

// A marker band to add: where it is, its mass as typed or sized, and the range lines where
// they cross its x (its distance is measured from the start line there).
struct MarkerBand {
    float x = 0, y = 0;
    QString mass;
    double ystart = 0, yend = 0;
};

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
    // The set as a step of the workflow leaves it (toolbarset::after, the one table of it).
    void showButtonsAfter(toolbarset::Step step);

    // The user's edits. Each is the one home of its edit, for a click, the profile window
    // and Detect alike, and asks the recalculation for the redraw and the masses that
    // follow; an edit whose redraw cannot read the picture is given up whole (false), the
    // user told why.
    // Marker bands added in order; the calibration and every mass follow.
    bool addMarkers(const std::vector<MarkerBand>& markers, Recalculation& recalculation);
    // Sample bands added in order (canvas pixels); the masses follow.
    void addSamples(const std::vector<QPointF>& bands, Recalculation& recalculation);
    // The sample (List1 to List4) or marker (List5, List6, List7, List10, List11) at index
    // deleted; sample picking goes on.
    bool deleteSample(int index, Recalculation& recalculation);
    bool deleteMarker(int index, Recalculation& recalculation);
    // A marker's mass typed anew; the mode stays.
    bool setMarkerMass(int index, const QString& mass, Recalculation& recalculation);
    // The calibration model of the sample masses; with bands measured they are drawn anew.
    bool setModel(std::uint8_t model, Recalculation& recalculation);
    // The lanes as the user set them; the masses follow when there are samples.
    bool setLanes(const std::optional<QString>& lanes, Recalculation& recalculation);
    // The comment as typed in its box, an edit of its own once it differs.
    bool commitComment(const QString& typed);
    // A new measurement on the picture shown: the lists, the comment, the fit and the lanes
    // emptied, the model the one given, the comment open for typing.
    void startMeasurement(std::uint8_t model);
    // No picture and an empty measurement; the comment locked with `lockedText`.
    void returnToStart(const QString& lockedText);

    // Carries out a command's edit and keeps it in the history as one step. An edit given
    // up or that changed nothing never enters it; false then.
    bool perform(std::unique_ptr<RecordCommand> command);

    MeasurementRecord record() const;
    // Puts a recorded state back, highlight cleared, and says so with restored().
    void restore(const MeasurementRecord& record);

    // An edit done since `command` took its record before: it goes into the history as
    // one step. An edit that changed nothing is dropped; false then.
    bool pushEdit(std::unique_ptr<RecordCommand> command);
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
    void setButtons(std::uint32_t buttons);
    // Lists put back as they were kept, for an edit given up.
    void putBack(const std::vector<std::pair<int, QStringList>>& kept);
    bool deleteBand(std::initializer_list<int> removedInOrder, int index, Recalculation& recalculation);

    MeasurementState st_;
    MarkerFile markerFile_;
    QString comment_;
    bool commentEditable_ = false;
    std::uint32_t buttons_ = 0;
    QUndoStack history_;
    int stepDepth_ = 0;
    MeasurementRecord saved_;  // as last saved or opened
};
