// Band detection on the canvas: armed by Detect, each click names a lane; its bands are
// found between the range lines, proposed in the detection window and, accepted, added in one
// edit as markers (sized from the chosen ladder) or as samples. Also the mass the marker
// prompt offers from the chosen ladder. The window itself is the windows' (detectionwindow.h).
#pragma once

#include "analysis/lanes.h"
#include "ladder/ladderchoice.h"
#include "ladder/proposal.h"
#include "measurement/measurementrecord.h"

#include <QObject>
#include <QPointF>
#include <optional>
#include <vector>

#include "toolkit/canvasimage.h"

class MeasurementDocument;
struct MeasurementState;
namespace calibration { class Recompute; }
namespace toolkit { class CanvasImage; class Interaction; }

namespace canvas {

// The window that shows a lane's proposal, as detection sees it: what the user does there
// comes back through Detection's showProposal, proposalAccepted, proposalRejected,
// addRemainingLanes and proposalClosed.
class ProposalWindow {
public:
    virtual ~ProposalWindow() = default;
    // Shows the bands found in the lane (index: the gel's lane, none for one put about a
    // click); markers: they are offered as markers, else as samples.
    virtual void open(const std::vector<ladder::DetectedBand>& bands, bool markers, const analysis::Lane& lane,
                      std::optional<int> index) = 0;
    virtual bool isOpen() const = 0;
    // In sample picking: the lanes "残りのレーンをすべてサンプルに" would add, offered with a
    // check box each once the window is open.
    virtual void offerRemainingLanes(const std::vector<ladder::RemainingLane>&) {}
};

class Detection : public QObject {
    Q_OBJECT
public:
    // The status line's text while a click is awaited.
    static inline const QString kArmedText = QStringLiteral("検出するレーンをクリックしてください");
    static inline const QString kNoBands = QStringLiteral("このレーンにバンドが見つかりません。");

    Detection(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
              calibration::Recompute& recompute);
    // The window proposals are shown in; none: a click finds the bands and shows nothing.
    void setWindow(ProposalWindow* window) { window_ = window; }

    // From now on a left click on the canvas is a lane to analyse, one lane after another,
    // until cancelled; only in marker entry and sample picking with the picture kept.
    void arm();
    bool armed() const { return armed_; }
    // Whether a lane's proposal is shown in the window now.
    bool proposalOpen() const { return window_ && window_->isOpen(); }
    void cancel() { armed_ = false; }
    // The lane under the click (canvas pixels) analysed and its proposal shown.
    void click(float x, float y);

    // From the window: the proposal as it stands, drawn over the lane on the view; the
    // proposal taken (with the ladder it was sized from) or not; every other lane's bands
    // too; the window closed.
    void showProposal(const std::vector<ladder::ProposedBand>& proposal, const std::optional<ladder::Ladder>& chosen);
    // Which of the remaining lanes offered stay ticked: those are drawn on the gel and added.
    void setRemainingTicked(const std::vector<bool>& ticked);
    void proposalAccepted(const std::vector<ladder::ProposedBand>& proposal, const std::optional<ladder::Ladder>& ladder,
                          const analysis::Lane& lane);
    void proposalRejected();
    // The proposal of the lane and the bands of every other lane not yet measured and left
    // ticked, as samples.
    void addRemainingLanes(const std::vector<ladder::ProposedBand>& proposal, const analysis::Lane& lane,
                           std::optional<int> laneIndex);
    void proposalClosed();

    // Where the ladders are kept.
    ladder::LadderFolders folders() const;

    // The ladder chosen last, while the library holds it.
    std::optional<ladder::Ladder> chosenLadder() const;
    // Why ladder files of the library are left out, one message a file.
    QStringList libraryMessages() const;
    // The mass the marker prompt offers for a click at (x, y) from the chosen ladder; none
    // without a ladder, and the marker file offers its own.
    std::optional<QString> offeredMass(float x, float y);

signals:
    // The bands of a proposal were added, or nothing was: the window closed.
    void finished();
    // Something the user should know of the click, for the status line.
    void notice(const QString& text);

private:
    // The bands of a lane between the range lines, top down: a lane of the gel's or one put
    // about a click, either judged with the gel's lanes as the context.
    std::vector<ladder::DetectedBand> bandsOf(const analysis::Lane& lane) const;
    // The canvas x of the lane's middle between the range lines, and where it crosses a row.
    double middleOf(const analysis::Lane& lane) const;
    double xAt(const analysis::Lane& lane, double canvasY) const;
    // Where the window's lane is no lane of the measurement: the measurement's lanes with it
    // added, so that its bands are a lane of their own (a second ladder its own ladder).
    std::optional<QString> lanesWith(const analysis::Lane& lane) const;
    void accept(const std::vector<ladder::ProposedBand>& proposal, const std::optional<ladder::Ladder>& ladder,
                const analysis::Lane& lane);
    void addMarkers(const std::vector<ladder::ProposedBand>& proposal, const ladder::Ladder& ladder,
                    const analysis::Lane& lane);
    // The bands as samples of the lane, crossed on the canvas and put after `samples` for
    // their one edit; false when there are none.
    bool addSamples(const std::vector<ladder::ProposedBand>& proposal, const analysis::Lane& lane,
                    std::vector<QPointF>& samples);

    MeasurementDocument& document_;
    const MeasurementState& st_;
    toolkit::Interaction& ui_;
    toolkit::CanvasImage& canvas_;
    calibration::Recompute& recompute_;
    ProposalWindow* window_ = nullptr;
    // The lane the window's proposal is of, while it is open.
    struct Shown {
        analysis::Lane lane;
        std::optional<int> index;
    };
    std::optional<Shown> shown_;
    // The lanes "残りのレーンをすべてサンプルに" would add while the window is open in sample
    // picking, and whether each is ticked.
    struct Remaining {
        int index = 0;
        std::vector<ladder::DetectedBand> bands;
        bool ticked = true;
    };
    std::vector<Remaining> remaining_;
    // Every other lane that holds bands and no band of the measurement yet (the clicked lane's
    // bands counted as measured).
    std::vector<Remaining> remainingLanes(const analysis::Lane& lane, std::optional<int> laneIndex,
                                          const std::vector<ladder::DetectedBand>& bands) const;
    std::vector<toolkit::CanvasImage::Guide> remainingGuides() const;
    bool armed_ = false;
};

}  // namespace canvas
