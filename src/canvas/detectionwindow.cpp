// The detection window opened beside its lane, its answers handed to the band detection.
#include "canvas/detectionwindow.h"

#include "calibration/recompute.h"
#include "ladder/detectwindow.h"
#include "toolkit/canvasview.h"

#include <QAction>
#include <QFontMetrics>
#include <QScreen>
#include <algorithm>

namespace canvas {

DetectionWindow::DetectionWindow(Detection& detection, calibration::Recompute& recompute, toolkit::Interaction& ui,
                                 const toolkit::CanvasView& view, QWidget* windowParent)
    : detection_(detection), recompute_(recompute), ui_(ui), view_(view), windowParent_(windowParent)
{
    detection_.setWindow(this);
}

DetectionWindow::~DetectionWindow() { detection_.setWindow(nullptr); }

ladder::DetectWindow* DetectionWindow::window() const { return window_.data(); }

bool DetectionWindow::isOpen() const { return window_ && window_->isVisible(); }

void DetectionWindow::open(const std::vector<ladder::DetectedBand>& bands, bool markers, const analysis::Lane& lane,
                           std::optional<int> index)
{
    window_ = new ladder::DetectWindow(bands, markers, detection_.folders(), ladder::chosenLadderName(), ui_,
                                       windowParent_);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    connect(window_, &ladder::DetectWindow::ladderChosen, this, &ladder::rememberChosenLadder);
    const ladder::DetectWindow* shown = window_;
    // The window is deleted only once control is back in the event loop.
    connect(window_, &QDialog::accepted, this, [this, shown, lane] {
        detection_.proposalAccepted(shown->proposal(), shown->ladder(), lane);
    });
    connect(window_, &QDialog::rejected, &detection_, &Detection::proposalRejected);
    connect(window_, &QDialog::finished, &detection_, &Detection::proposalClosed);
    window_->addActions(shared_);
    // Closed, it gives the focus back to the window the lane is in.
    connect(window_, &QDialog::finished, this, [this] {
        if (windowParent_ && windowParent_->isVisible())
            windowParent_->activateWindow();
    });
    connect(window_, &ladder::DetectWindow::proposalChanged, this,
            [this, shown] { detection_.showProposal(shown->proposal(), shown->ladder()); });
    connect(window_, &ladder::DetectWindow::remainingTicksChanged, this,
            [this, shown] { detection_.setRemainingTicked(shown->remainingTicked()); });
    connect(window_, &ladder::DetectWindow::allRemainingLanesRequested, this, [this, shown, lane, index] {
        detection_.setRemainingTicked(shown->remainingTicked());
        detection_.addRemainingLanes(shown->proposal(), lane, index);
        // Closed as Cancel closes it: the bands are in, and nothing more is added.
        window_->done(QDialog::Rejected);
    });
    placeBesideLane(lane);
    detection_.showProposal(window_->proposal(), window_->ladder());
    window_->open();
}

void DetectionWindow::offerRemainingLanes(const std::vector<ladder::RemainingLane>& lanes)
{
    if (!window_)
        return;
    window_->offerRemainingLanes(lanes);
    // Every lane offered is ticked at first: all of them drawn.
    detection_.setRemainingTicked(window_->remainingTicked());
}

void DetectionWindow::placeBesideLane(const analysis::Lane& lane)
{
    const gellanes::Lanes& lanes = recompute_.lanes();
    const analysis::PixelMapping mapping{lanes.paintedSize, lanes.pictureSize};
    const double row = 0.5 * (lanes.top + lanes.bottom);
    const double centre = lane.centreAt(row) - 0.5;
    const double canvasY = mapping.toCanvasY(lanes.top);
    const QPoint left = view_.mapToGlobal(
        view_.widgetPosition(QPointF(mapping.toCanvasX(centre - lane.width / 2), canvasY)).toPoint());
    const QPoint right = view_.mapToGlobal(
        view_.widgetPosition(QPointF(mapping.toCanvasX(centre + lane.width / 2), canvasY)).toPoint());
    const QSize size = window_->frameGeometry().size().expandedTo(window_->size());
    const QScreen* screen = view_.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(1 << 20, 1 << 20));
    // Clear of the sizes written right of the bands too.
    const int gap = 16 + QFontMetrics(view_.font()).horizontalAdvance(QStringLiteral("15000？"));
    // Right of the lane where the window fits, else left of it; never over the lane.
    int x = right.x() + gap;
    if (x + size.width() > room.right() && left.x() - 16 - size.width() >= room.left())
        x = left.x() - 16 - size.width();
    const int y = std::clamp(view_.mapToGlobal(QPoint(0, 0)).y(), room.top(),
                             std::max(room.top(), room.bottom() - size.height()));
    window_->move(x, y);
}

}  // namespace canvas
