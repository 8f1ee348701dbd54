// Band detection on the canvas: armed by Detect, each click names a lane; its bands are
// found between the range lines, proposed in the detection window and, accepted, added in one
// edit as markers (sized from the chosen ladder) or as samples. Also the mass the marker
// prompt offers from the chosen ladder.
#pragma once

#include "ladder/ladderchoice.h"

#include <QObject>
#include <QPointer>
#include <optional>
#include <vector>

class MeasurementDocument;
struct MeasurementState;
class QWidget;
namespace calibration { class Recompute; }
namespace toolkit { class Canvas; class Interaction; }
namespace ladder { class DetectWindow; struct ProposedBand; }

namespace canvas {

class Detection : public QObject {
    Q_OBJECT
public:
    // The status line's text while a click is awaited.
    static inline const QString kArmedText = QStringLiteral("検出するレーンをクリックしてください");
    static inline const QString kNoBands = QStringLiteral("このレーンにバンドが見つかりません。");

    // windowParent: the window the detection window is shown over.
    Detection(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::Canvas& canvas,
              calibration::Recompute& recompute, QWidget* windowParent);

    // From now on a left click on the canvas is a lane to analyse, one lane after another,
    // until cancelled; only in marker entry and sample picking with the picture kept.
    void arm();
    bool armed() const { return armed_; }
    void cancel() { armed_ = false; }
    // The lane under the click (canvas pixels) analysed and its proposal shown.
    void click(float x, float y);
    // The detection window, while it is open.
    ladder::DetectWindow* window() const;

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

private:
    ladder::LadderFolders folders() const;
    void accept(const std::vector<ladder::ProposedBand>& proposal, const std::optional<ladder::Ladder>& ladder,
                double laneX);
    void addMarkers(const std::vector<ladder::ProposedBand>& proposal, const ladder::Ladder& ladder, double laneX);
    void addSamples(const std::vector<ladder::ProposedBand>& proposal, double laneX);

    MeasurementDocument& document_;
    MeasurementState& st_;
    toolkit::Interaction& ui_;
    toolkit::Canvas& canvas_;
    calibration::Recompute& recompute_;
    QWidget* windowParent_;
    QPointer<ladder::DetectWindow> window_;
    bool armed_ = false;
};

}  // namespace canvas
