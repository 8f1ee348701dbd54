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
#include <array>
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
    bool doubtful = false;  // sized by band detection with doubt
};

class MeasurementDocument : public QObject {
    Q_OBJECT
public:
    explicit MeasurementDocument(QObject* parent = nullptr);

    const MeasurementState& state() const { return st_; }
    MarkerFile& markerFile() { return markerFile_; }
    // The model a list view shows List1 to List11 through (views only show it).
    QStringListModel* listModel(int number) { return st_.list(number).model(); }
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
    // What the user set for band quantities (the data file's quantity item); none: nothing set.
    void setQuantity(const std::optional<QString>& quantity);
    // The lanes' names and groups (the data file's lane names item); none: no lane named.
    void setLaneNames(const std::optional<QString>& laneNames);
    // The target, the loading control and the control group (the data file's loading item).
    void setLoading(const std::optional<QString>& loading);
    // The comment as typed in its box, an edit of its own once it differs.
    bool commitComment(const QString& typed);
    // A new measurement on the picture shown: the lists, the comment, the fit and the lanes
    // emptied, the model the one given, the comment open for typing.
    void startMeasurement(std::uint8_t model);
    // No picture and an empty measurement; the comment locked with `lockedText`.
    void returnToStart(const QString& lockedText);

    // The steps of the workflow that are no edit of the history by themselves, on the fields
    // the edits and the views go by.
    void setMode(std::uint8_t flag);
    void setMode(std::uint8_t flag, std::uint8_t flag2);
    // The mode as the Open window is shown, for the window to go back to.
    void rememberModeBeforeOpen();
    // The folders of the program and of the data (with the marker file's path), and the
    // window's outer size (twips) as it is now.
    void setProgramFolder(const QString& apppath);
    void setDataFolder(const QString& datapath, const QString& markerpath);
    void setWindowSize(std::int16_t fwide, std::int16_t fheigh);
    // The picture of the measurement, and the window size (twips) it was painted at.
    void setPicture(const QString& path);
    void setPaintedSize(std::int16_t fwide2, std::int16_t fheigh2);
    // The range lines where they cross a marker click's x.
    void setRangeOfClick(double ystart, double yend);
    // A line being entered: its first point (the rubber band starting beside it), where the
    // band was last drawn to, and its second point.
    void startLine(float x, float y);
    void followLine(float x, float y);
    void finishLine(float x, float y);
    // No line being entered.
    void endLineEntry();
    // The start and the end line: y = slope * x + constant, kept as six entries.
    void setStartLine(double slope, double constant, const QStringList& entries);
    void setEndLine(double slope, double constant, const QStringList& entries);
    void setLineFits(double startSlope, double startConstant, double endSlope, double endConstant);
    // The markers' distances below the start line (List11), as a new start line measures them.
    void setMarkerDistances(const QStringList& distances);
    // Both lines' entries emptied, while the range is entered again.
    void clearRangeLines();
    // The band of a list entry highlighted on the canvas (a sample's or a marker's), or none.
    void setHighlight(bool sample, std::int16_t index, std::int16_t x, std::int16_t y);
    void clearHighlight();
    // The mass the marker file offers next, and the file read again from its first mass.
    QString takeOfferedMass();
    void rewindMarkerFile();
    // The lanes as set, without anything recomputed (a Reset keeps them).
    void keepLanes(const std::optional<QString>& lanes);
    // How the picture is shown (toolkit/picturetransform.h); none: as its file holds it.
    void setPictureTransform(const std::optional<QString>& transform);
    // Every list emptied.
    void clearLists();
    // The measurement a data file holds, as Data open reads it.
    void setContents(const QString& fpath, const std::array<QStringList, 11>& lists, double fitconst,
                     double fitslope, std::uint8_t model, const std::optional<QString>& lanes,
                     const std::optional<QString>& quantity = std::nullopt,
                     const std::optional<QString>& doubtfulMarkers = std::nullopt,
                     const std::map<OptionalItem, QByteArray>& unreadItems = {},
                     const std::optional<QString>& laneNames = std::nullopt,
                     const std::optional<QString>& loading = std::nullopt);
    // The results the recompute derives from the lists. The markers' fit: every marker's Rf
    // (List10 and as numbers), the range length it was measured over and the coefficients.
    void setMarkerFit(const QStringList& rfTexts, const std::vector<double>& rf, double yspan, double slope,
                      double constant);
    // Every sample's mass and Rf (List1, List4) in List2 order, and the lines at the last band
    // whose range could be measured.
    struct BandRange {
        double ystart = 0, yend = 0, yspan = 0;
    };
    void setSampleResults(const QStringList& masses, const QStringList& rfs, const std::optional<BandRange>& last);
    // The sample masses (List1) as a calibration model or two ladders give them.
    void setSampleMasses(const QStringList& masses);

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
    // The state is written by the operations above. Only the tests that set a measurement up
    // field by field reach it directly, through the main window's state() or
    // MeasurementDocumentTestAccess.
    friend class Form1;
    friend struct MeasurementDocumentTestAccess;
    MeasurementState& writableState() { return st_; }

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
