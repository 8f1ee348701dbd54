// Band detection: the lane of a click, its bands, the proposal and the one edit that adds them.
#include "canvas/detection.h"

#include "analysis/lanetext.h"
#include "analysis/profile.h"
#include "calibration/bandmarks.h"
#include "calibration/recompute.h"
#include "measurement/workflowmessages.h"
#include "canvas/migrationrange.h"
#include "measurement/commands/detectcommand.h"
#include "measurement/measurementdocument.h"
#include "toolkit/canvasimage.h"
#include "toolkit/interaction.h"
#include "toolkit/numbertext.h"

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

// Half the width of the strip the markers of a click's lane are looked for in where no lane was
// found: as a click's profile.
constexpr double kStripHalfWidth = 10;

// The bands of the lanes "残りのレーンをすべてサンプルに" would add, drawn while the window is open.
const QColor kRemainingColour(0, 220, 0);

}  // namespace

Detection::Detection(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                     calibration::Recompute& recompute)
    : document_(document), st_(document.state()), ui_(ui), canvas_(canvas), recompute_(recompute)
{
}

ladder::LadderFolders Detection::folders() const { return ladder::ladderFolders(st_.apppath, st_.datapath); }

void Detection::arm()
{
    armed_ = (st_.flag == kMarkerEntry || st_.flag == kSamplePicking) && canvas_.fullPicture() &&
             !(window_ && window_->isOpen());
}

void Detection::click(float x, float y)
{
    // Detection stays on: lane after lane, and on from the ladder to the samples.
    const std::shared_ptr<const analysis::GelPicture> picture = canvas_.fullPicture();
    if (!picture || (st_.flag != kMarkerEntry && st_.flag != kSamplePicking))
        return;
    const gellanes::Lanes& lanes = recompute_.lanes();
    if (lanes.paintedSize.isEmpty())
        return;
    // The lane under the click, or one of the gel's usual width about it.
    const std::optional<int> index = lanes.laneAt(x, y);
    const analysis::Lane lane = index ? lanes.lanes.at(std::size_t(*index)) : lanes.laneAround(x);
    if (!index)
        emit notice(workflowmessages::kNoLaneAtClick);
    const std::vector<ladder::DetectedBand> bands = bandsOf(lane);
    if (bands.empty()) {
        ui_.msgBox(kNoBands);
        return;
    }
    shown_ = Shown{lane, index};
    remaining_.clear();
    if (st_.flag == kSamplePicking && st_.List5.ListCount() >= 2)
        remaining_ = remainingLanes(lane, index, bands);
    if (window_) {
        window_->open(bands, st_.flag == kMarkerEntry, lane, index);
        if (!remaining_.empty()) {
            std::vector<ladder::RemainingLane> offered;
            for (const Remaining& each : remaining_)
                offered.push_back({lanes.number(each.index), int(each.bands.size())});
            window_->offerRemainingLanes(offered);
        }
    }
}

void Detection::proposalAccepted(const std::vector<ladder::ProposedBand>& proposal,
                                 const std::optional<ladder::Ladder>& ladder, const analysis::Lane& lane)
{
    accept(proposal, ladder, lane);
    emit finished();
}

void Detection::proposalRejected() { emit finished(); }

void Detection::proposalClosed()
{
    shown_.reset();
    remaining_.clear();
    canvas_.setGuides({});
}

void Detection::setRemainingTicked(const std::vector<bool>& ticked)
{
    for (std::size_t i = 0; i < remaining_.size() && i < ticked.size(); ++i)
        remaining_[i].ticked = ticked[i];
    // The lane's own guides stay; the remaining lanes' follow the ticks.
    std::vector<toolkit::CanvasImage::Guide> guides;
    for (const toolkit::CanvasImage::Guide& guide : canvas_.guides())
        if (guide.colour != kRemainingColour)
            guides.push_back(guide);
    for (toolkit::CanvasImage::Guide& guide : remainingGuides())
        guides.push_back(std::move(guide));
    canvas_.setGuides(std::move(guides));
}

std::vector<toolkit::CanvasImage::Guide> Detection::remainingGuides() const
{
    const gellanes::Lanes& lanes = recompute_.lanes();
    const analysis::PixelMapping mapping{lanes.paintedSize, lanes.pictureSize};
    std::vector<toolkit::CanvasImage::Guide> guides;
    for (const Remaining& each : remaining_) {
        if (!each.ticked)
            continue;
        const analysis::Lane& lane = lanes.lanes.at(std::size_t(each.index));
        for (const ladder::DetectedBand& band : each.bands) {
            const double centre = lane.centreAt(band.pictureY) - 0.5;
            toolkit::CanvasImage::Guide guide;
            guide.shape << QPointF(mapping.toCanvasX(centre - lane.width / 2), band.canvasY)
                        << QPointF(mapping.toCanvasX(centre + lane.width / 2), band.canvasY);
            guide.colour = kRemainingColour;
            guides.push_back(std::move(guide));
        }
    }
    return guides;
}

std::vector<Detection::Remaining> Detection::remainingLanes(const analysis::Lane& lane, std::optional<int> laneIndex,
                                                            const std::vector<ladder::DetectedBand>& bands) const
{
    // The ladders and the lanes already measured keep what they have.
    const gellanes::Lanes& lanes = recompute_.lanes();
    std::vector<bool> measured(std::size_t(lanes.count()), false);
    const auto markUsed = [&](const QStringList& xs, const QStringList& ys) {
        for (int i = 0; i < xs.size() && i < ys.size(); ++i) {
            const std::optional<double> x = numbertext::toDouble(xs.at(i));
            const std::optional<double> y = numbertext::toDouble(ys.at(i));
            if (!x || !y)
                continue;
            if (const std::optional<int> used = lanes.laneAt(*x, *y))
                measured[std::size_t(*used)] = true;
        }
    };
    markUsed(st_.List7.items(), st_.List6.items());
    // The bands of the lane clicked count as listed, as they are listed with the same texts.
    QStringList xs = st_.List2.items(), ys = st_.List3.items();
    for (const ladder::DetectedBand& band : bands) {
        xs.append(numbertext::singleText(static_cast<float>(xAt(lane, band.canvasY))));
        ys.append(numbertext::singleText(static_cast<float>(band.canvasY)));
    }
    markUsed(xs, ys);
    std::vector<Remaining> remaining;
    for (int other = 0; other < lanes.count(); ++other) {
        if (other == laneIndex || measured[std::size_t(other)])
            continue;
        std::vector<ladder::DetectedBand> found = bandsOf(lanes.lanes.at(std::size_t(other)));
        if (!found.empty())
            remaining.push_back({other, std::move(found), true});
    }
    return remaining;
}

std::vector<ladder::DetectedBand> Detection::bandsOf(const analysis::Lane& lane) const
{
    const std::shared_ptr<const analysis::GelPicture> picture = canvas_.fullPicture();
    const gellanes::Lanes& lanes = recompute_.lanes();
    const analysis::PixelMapping mapping{canvas_.paintedSize(), picture->size()};
    const double middle = middleOf(lane);
    // The range lines where they cross the lane's middle, in picture rows.
    const migrationrange::MarkerClick range = migrationrange::checkMarkerClick(
        static_cast<float>(middle), 0, {st_.startslope, st_.startconst}, {st_.endslope, st_.endconst});
    const int top = static_cast<int>(std::floor(mapping.toPictureY(range.ystart)));
    const int bottom = static_cast<int>(std::ceil(mapping.toPictureY(range.yend))) + 1;
    std::vector<ladder::DetectedBand> bands;
    // The gel's context for every lane: a lane put about a click is judged light or dark as the
    // gel's lanes are, and measured against the gel beside it, not from its own strip alone.
    for (const analysis::Peak& peak : analysis::detectBands(*picture, lane, top, bottom, &lanes.found))
        // A band's strength for the alignment is its height above the gel (on a crowded ladder
        // the dip between close bands says little of how much is in them), square-rooted: the
        // small fragments at a gel's foot stack into sharper, taller bands than their amounts.
        bands.push_back({mapping.toCanvasY(peak.centre), peak.centre, std::sqrt(std::max(peak.height, 0.0))});
    return bands;
}

double Detection::middleOf(const analysis::Lane& lane) const
{
    const gellanes::Lanes& lanes = recompute_.lanes();
    const analysis::PixelMapping mapping{lanes.paintedSize, lanes.pictureSize};
    return mapping.toCanvasX(lane.centreAt(0.5 * (lanes.top + lanes.bottom)) - 0.5);
}

void Detection::showProposal(const std::vector<ladder::ProposedBand>& proposal,
                             const std::optional<ladder::Ladder>& chosen)
{
    if (!shown_)
        return;
    const gellanes::Lanes& lanes = recompute_.lanes();
    const analysis::PixelMapping mapping{lanes.paintedSize, lanes.pictureSize};
    const analysis::Lane& lane = shown_->lane;
    // Each band across the lane where it lies, with its size: on the view only, until OK.
    std::vector<toolkit::CanvasImage::Guide> guides;
    for (const ladder::ProposedBand& band : proposal) {
        const double row = mapping.toPictureY(band.canvasY);
        const double centre = lane.centreAt(row) - 0.5;
        toolkit::CanvasImage::Guide guide;
        guide.shape << QPointF(mapping.toCanvasX(centre - lane.width / 2), band.canvasY)
                    << QPointF(mapping.toCanvasX(centre + lane.width / 2), band.canvasY);
        const bool sized = band.ladderIndex && chosen && *band.ladderIndex < chosen->bands.size();
        guide.colour = band.doubtful ? QColor(255, 170, 0) : QColor(0, 200, 255);
        if (sized)
            guide.label = chosen->bands.at(*band.ladderIndex).text + (band.doubtful ? QStringLiteral("？") : QString());
        guides.push_back(std::move(guide));
    }
    // And the bands of the lanes the window offers and the user left ticked.
    for (toolkit::CanvasImage::Guide& guide : remainingGuides())
        guides.push_back(std::move(guide));
    canvas_.setGuides(std::move(guides));
}

double Detection::xAt(const analysis::Lane& lane, double canvasY) const
{
    const gellanes::Lanes& lanes = recompute_.lanes();
    const analysis::PixelMapping mapping{lanes.paintedSize, lanes.pictureSize};
    // A lane that runs straight down to within a canvas pixel has its bands listed at one x.
    const double drift = std::abs(lane.centreAt(lanes.top) - lane.centreAt(lanes.bottom)) / mapping.pictureXPerCanvas();
    if (drift < 1)
        return middleOf(lane);
    return mapping.toCanvasX(lane.centreAt(mapping.toPictureY(canvasY)) - 0.5);
}

void Detection::accept(const std::vector<ladder::ProposedBand>& proposal, const std::optional<ladder::Ladder>& ladder,
                       const analysis::Lane& lane)
{
    const MeasurementDocument::Step step(document_);
    if (st_.flag == kMarkerEntry && ladder) {
        addMarkers(proposal, *ladder, lane);
    } else if (st_.flag == kSamplePicking) {
        std::vector<QPointF> samples;
        if (addSamples(proposal, lane, samples))
            document_.perform(std::make_unique<DetectCommand>(document_, recompute_, std::move(samples), lanesWith(lane)));
    }
}

std::optional<QString> Detection::lanesWith(const analysis::Lane& lane) const
{
    // A lane of the measurement already: nothing to add.
    if (shown_ && shown_->index)
        return std::nullopt;
    const gellanes::Lanes& lanes = recompute_.lanes();
    const analysis::PixelMapping mapping{lanes.paintedSize, lanes.pictureSize};
    const double centre = lane.centreAt(0.5 * (lanes.top + lanes.bottom)) - 0.5;
    const float x0 = static_cast<float>(mapping.toCanvasX(centre - lane.width / 2));
    const float x1 = static_cast<float>(mapping.toCanvasX(centre + lane.width / 2));
    if (x1 - x0 < lanetext::kNarrowest)
        return std::nullopt;
    return lanetext::text(lanetext::added(lanes.edges(), x0, x1));
}

void Detection::addMarkers(const std::vector<ladder::ProposedBand>& proposal, const ladder::Ladder& ladder,
                           const analysis::Lane& lane)
{
    std::vector<MarkerBand> markers;
    for (const ladder::ProposedBand& band : proposal) {
        if (!band.ladderIndex)
            continue;
        // Each band where the lane's centre crosses it.
        const float x = static_cast<float>(xAt(lane, band.canvasY));
        const float y = static_cast<float>(band.canvasY);
        // Measured from the start line as a clicked marker is.
        const migrationrange::MarkerClick click = migrationrange::checkMarkerClick(
            x, y, {st_.startslope, st_.startconst}, {st_.endslope, st_.endconst});
        if (!click.inside)
            continue;
        // A size proposed with doubt and accepted as it was stays doubtful with the marker.
        markers.push_back({x, y, numbertext::doubleText(ladder.bands.at(*band.ladderIndex).size), click.ystart,
                           click.yend, band.doubtful && !band.held});
    }
    // Without its picture the canvas cannot show the new markers: none is added.
    if (!markers.empty())
        document_.perform(std::make_unique<DetectCommand>(document_, recompute_, std::move(markers), lanesWith(lane)));
}

bool Detection::addSamples(const std::vector<ladder::ProposedBand>& proposal, const analysis::Lane& lane,
                           std::vector<QPointF>& samples)
{
    if (proposal.empty() || st_.List5.ListCount() < 2)
        return false;
    for (const ladder::ProposedBand& band : proposal) {
        const float x = static_cast<float>(xAt(lane, band.canvasY));
        const float y = static_cast<float>(band.canvasY);
        bandmarks::drawCross(canvas_, x, y, toolkit::kGreen);
        samples.emplace_back(x, y);
    }
    return true;
}

void Detection::addRemainingLanes(const std::vector<ladder::ProposedBand>& proposal, const analysis::Lane& lane,
                                  std::optional<int> laneIndex)
{
    if (st_.flag != kSamplePicking || st_.List5.ListCount() < 2)
        return;
    // Without the window (its lanes not offered), every remaining lane.
    if (remaining_.empty()) {
        std::vector<ladder::DetectedBand> bands;
        for (const ladder::ProposedBand& band : proposal)
            bands.push_back({band.canvasY, recompute_.lanes().pictureY(band.canvasY), 1, 0});
        remaining_ = remainingLanes(lane, laneIndex, bands);
    }
    const MeasurementDocument::Step step(document_);
    std::vector<QPointF> samples;
    bool added = addSamples(proposal, lane, samples);
    const gellanes::Lanes& lanes = recompute_.lanes();
    for (const Remaining& each : remaining_) {
        if (!each.ticked)
            continue;
        std::vector<ladder::ProposedBand> bands;
        for (const ladder::DetectedBand& band : each.bands)
            bands.push_back({band.canvasY, std::nullopt, false, false, ladder::Doubt::None, std::nullopt});
        added = addSamples(bands, lanes.lanes.at(std::size_t(each.index)), samples) || added;
    }
    if (added)
        document_.perform(std::make_unique<DetectCommand>(document_, recompute_, std::move(samples), lanesWith(lane)));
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
    const std::optional<int> clickLane = lanes.laneAt(x, y);
    double near = kStripHalfWidth;
    if (const std::shared_ptr<const analysis::GelPicture> picture = canvas_.fullPicture())
        near = kStripHalfWidth / analysis::PixelMapping{canvas_.paintedSize(), picture->size()}.pictureXPerCanvas();
    QList<ladder::PlacedMarker> inLane;
    for (int i = 0; i < st_.List5.ListCount(); ++i) {
        const std::optional<double> markerX = numbertext::toDouble(st_.List7.List(i));
        const std::optional<double> markerY = numbertext::toDouble(st_.List6.List(i));
        if (!markerX || !markerY)
            continue;
        const bool same =
            clickLane ? lanes.laneAt(*markerX, *markerY) == clickLane : std::abs(*markerX - x) <= near;
        if (same)
            inLane.append({st_.List5.List(i), *markerY});
    }
    return ladder::offeredMass(*chosen, inLane, y);
}

}  // namespace canvas
