// Band detection: the lane of a click, its bands, the proposal and the one edit that adds them.
#include "canvas/detection.h"

#include "analysis/profile.h"
#include "calibration/bandmarks.h"
#include "calibration/recompute.h"
#include "canvas/canvasmessages.h"
#include "canvas/migrationrange.h"
#include "ladder/detectwindow.h"
#include "measurement/commands/detectcommand.h"
#include "measurement/measurementdocument.h"
#include "measurement/toolbarbuttons.h"
#include "toolkit/canvas.h"
#include "toolkit/interaction.h"
#include "toolkit/numbertext.h"

#include <cmath>

namespace canvas {

namespace {

// Half the width of the strip analysed where no lane was found: as a click's profile.
constexpr double kStripHalfWidth = 10;

// The lane of a canvas x: the found lane under it, or the strip either side of it.
struct LaneAt {
    analysis::Strip strip;
    std::optional<int> index;
    double middle = 0;  // canvas x
};

LaneAt laneAt(const gellanes::Lanes& lanes, const analysis::GelPicture& picture, const analysis::PixelMapping& mapping,
              double x)
{
    if (const std::optional<int> index = lanes.laneAt(x))
        return {lanes.strips.at(*index), index, lanes.middle(*index)};
    return {analysis::clickStrip(picture, mapping.toPictureX(x)), std::nullopt, x};
}

}  // namespace

Detection::Detection(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::Canvas& canvas,
                     calibration::Recompute& recompute, QWidget* windowParent)
    : document_(document), st_(document.state()), ui_(ui), canvas_(canvas), recompute_(recompute),
      windowParent_(windowParent)
{
}

ladder::LadderFolders Detection::folders() const { return ladder::ladderFolders(st_.apppath, st_.datapath); }

ladder::DetectWindow* Detection::window() const { return window_.data(); }

void Detection::arm()
{
    armed_ = (st_.flag == kMarkerEntry || st_.flag == kSamplePicking) && canvas_.fullPicture() &&
             !(window_ && window_->isVisible());
}

void Detection::click(float x, float y)
{
    // Detection stays on: lane after lane, and on from the ladder to the samples.
    const std::shared_ptr<const analysis::GelPicture> picture = canvas_.fullPicture();
    if (!picture || (st_.flag != kMarkerEntry && st_.flag != kSamplePicking))
        return;
    const analysis::PixelMapping mapping{canvas_.paintedSize(), picture->size()};
    const LaneAt lane = laneAt(recompute_.lanes(), *picture, mapping, x);
    // The range lines where they cross the lane's middle, in picture rows.
    const migrationrange::MarkerClick range = migrationrange::checkMarkerClick(
        static_cast<float>(lane.middle), y, {st_.startslope, st_.startconst}, {st_.endslope, st_.endconst});
    const int top = static_cast<int>(std::floor(mapping.toPictureY(range.ystart)));
    const int bottom = static_cast<int>(std::ceil(mapping.toPictureY(range.yend))) + 1;
    std::vector<ladder::DetectedBand> bands;
    for (const analysis::Peak& peak : analysis::detectBands(*picture, lane.strip, top, bottom))
        bands.push_back({mapping.toCanvasY(peak.centre), peak.centre, peak.prominence});
    if (bands.empty()) {
        ui_.msgBox(kNoBands);
        return;
    }

    const bool markers = st_.flag == kMarkerEntry;
    window_ = new ladder::DetectWindow(bands, markers, folders(), ladder::chosenLadderName(), ui_, windowParent_);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    connect(window_, &ladder::DetectWindow::ladderChosen, this, &ladder::rememberChosenLadder);
    const double laneX = lane.middle;
    const ladder::DetectWindow* shown = window_;
    // The window is deleted only once control is back in the event loop.
    connect(window_, &QDialog::accepted, this, [this, shown, laneX] {
        accept(shown->proposal(), shown->ladder(), laneX);
        emit finished();
    });
    connect(window_, &QDialog::rejected, this, &Detection::finished);
    window_->open();
}

void Detection::accept(const std::vector<ladder::ProposedBand>& proposal, const std::optional<ladder::Ladder>& ladder,
                       double laneX)
{
    const MeasurementDocument::Step step(document_);
    if (st_.flag == kMarkerEntry && ladder)
        addMarkers(proposal, *ladder, laneX);
    else if (st_.flag == kSamplePicking)
        addSamples(proposal, laneX);
}

void Detection::addMarkers(const std::vector<ladder::ProposedBand>& proposal, const ladder::Ladder& ladder,
                           double laneX)
{
    MeasurementRecord before = document_.record();
    const float x = static_cast<float>(laneX);
    const int listed = st_.List5.ListCount();
    for (const ladder::ProposedBand& band : proposal) {
        if (!band.ladderIndex)
            continue;
        const float y = static_cast<float>(band.canvasY);
        // Measured from the start line as a clicked marker is.
        const migrationrange::MarkerClick click = migrationrange::checkMarkerClick(
            x, y, {st_.startslope, st_.startconst}, {st_.endslope, st_.endconst});
        if (!click.inside)
            continue;
        st_.ystart = click.ystart;
        st_.yend = click.yend;
        st_.List11.AddItem(numbertext::doubleText(static_cast<double>(y) - click.ystart));
        st_.List5.AddItem(numbertext::doubleText(ladder.bands.at(*band.ladderIndex).size));
        st_.List6.AddItem(numbertext::singleText(y));
        st_.List7.AddItem(numbertext::singleText(x));
    }
    if (st_.List5.ListCount() == listed)
        return;
    // Without its picture the canvas cannot show the new markers: none is added.
    if (!recompute_.calculate()) {
        for (TextList* list : {&st_.List11, &st_.List5, &st_.List6, &st_.List7})
            while (list->ListCount() > listed)
                list->RemoveItem(list->ListCount() - 1);
        recompute_.tellRedrawFailed(canvasmessages::kMarkerNotAdded);
        return;
    }
    recompute_.FitLine();
    recompute_.band();
    document_.pushEdit(std::make_unique<DetectCommand>(document_, std::move(before)));
}

void Detection::addSamples(const std::vector<ladder::ProposedBand>& proposal, double laneX)
{
    if (proposal.empty() || st_.List5.ListCount() < 2)
        return;
    MeasurementRecord before = document_.record();
    const float x = static_cast<float>(laneX);
    document_.setButtonEnabled(btnSaveIndex, true);
    for (const ladder::ProposedBand& band : proposal) {
        const float y = static_cast<float>(band.canvasY);
        bandmarks::drawCross(canvas_, x, y, toolkit::kGreen);
        st_.List2.AddItem(numbertext::singleText(x));
        st_.List3.AddItem(numbertext::singleText(y));
    }
    recompute_.FitLine();
    recompute_.band();
    document_.setButtonEnabled(btnOutputIndex, true);
    document_.pushEdit(std::make_unique<DetectCommand>(document_, std::move(before)));
}

QStringList Detection::libraryMessages() const
{
    const ladder::LadderFolders where = folders();
    return ladder::readLadderLibrary(where.shipped, where.user).messages;
}

std::optional<ladder::Ladder> Detection::chosenLadder() const
{
    const QString name = ladder::chosenLadderName();
    if (name.isEmpty())
        return std::nullopt;
    const ladder::LadderFolders where = folders();
    return ladder::ladderNamed(ladder::readLadderLibrary(where.shipped, where.user), name);
}

std::optional<QString> Detection::offeredMass(float x, float y)
{
    const std::optional<ladder::Ladder> chosen = chosenLadder();
    if (!chosen)
        return std::nullopt;
    // The markers of the click's lane: of the same found lane, or near the click without one.
    const gellanes::Lanes& lanes = recompute_.lanes();
    const std::optional<int> clickLane = lanes.laneAt(x);
    double near = kStripHalfWidth;
    if (const std::shared_ptr<const analysis::GelPicture> picture = canvas_.fullPicture())
        near = kStripHalfWidth / analysis::PixelMapping{canvas_.paintedSize(), picture->size()}.pictureXPerCanvas();
    QList<ladder::PlacedMarker> inLane;
    for (int i = 0; i < st_.List5.ListCount(); ++i) {
        const std::optional<double> markerX = numbertext::toDouble(st_.List7.List(i));
        const std::optional<double> markerY = numbertext::toDouble(st_.List6.List(i));
        if (!markerX || !markerY)
            continue;
        const bool same = clickLane ? lanes.laneAt(*markerX) == clickLane : std::abs(*markerX - x) <= near;
        if (same)
            inLane.append({st_.List5.List(i), *markerY});
    }
    return ladder::offeredMass(*chosen, inLane, y);
}

}  // namespace canvas
