// Canvas clicks and moves, the rubber band, the range setup and the settings window's choices.
#include "canvas/canvasclicks.h"

#include "calibration/recompute.h"
#include "calibration/bandmarks.h"
#include "analysis/bandsnap.h"
#include "measurement/workflowmessages.h"
#include "calibration/markermass.h"
#include "canvas/migrationrange.h"
#include "measurement/commands/addmarkercommand.h"
#include "measurement/commands/addsamplecommand.h"
#include "measurement/commands/rangeresetcommand.h"
#include "measurement/commands/rangesetcommand.h"
#include "measurement/measurementdocument.h"
#include "toolkit/canvasimage.h"
#include "toolkit/interaction.h"
#include "toolkit/numbertext.h"

using namespace workflowmessages;
using migrationrange::Line;

namespace {

// A new band click first gives the highlighted bands their normal colours again.
void restoreHighlights(toolkit::CanvasImage& canvas, const MeasurementState& st)
{
    if (st.sselx != 0 || st.ssely != 0)
        bandmarks::drawCross(canvas, st.sselx, st.ssely, toolkit::kGreen);
    if (st.mselx != 0 || st.msely != 0)
        bandmarks::drawCross(canvas, st.mselx, st.msely, toolkit::kBlue);
}

}  // namespace

namespace canvas {

CanvasClicks::CanvasClicks(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                           calibration::Recompute& recompute)
    : document_(document), st_(document.state()), ui_(ui), canvas_(canvas), recompute_(recompute)
{
}

void CanvasClicks::enterMarker(float x, float y)
{
    const MeasurementState& st = st_;
    // Taken before the marker file offers its next mass: undone, the marker offers it again.
    MeasurementRecord before = document_.record();
    const migrationrange::MarkerClick click =
        migrationrange::checkMarkerClick(x, y, Line{st.startslope, st.startconst},
                                         Line{st.endslope, st.endconst});
    document_.setRangeOfClick(click.ystart, click.yend);
    if (!click.inside) {
        ui_.msgBox(kOutsideRange);
        return;
    }
    restoreHighlights(canvas_, st);

    // Markers added to a measurement under way are new masses: nothing to offer.
    // A chosen ladder offers the size after the marker above in the lane, and the marker
    // file is left where it is.
    const std::optional<QString> fromLadder = massOffer_ ? massOffer_(x, y) : std::nullopt;
    const QString offered = fromLadder                    ? *fromLadder
                            : st.flag2 == 1 || st.mfeof ? QString()
                                                        : document_.takeOfferedMass();
    const QString mass = ui_.inputBox(kMassPrompt, kMassTitle, offered);
    if (mass.isEmpty())
        return;
    if (!markermass::isPositiveMass(mass)) {
        ui_.msgBox(kMassNotPositive.arg(mass));
        return;
    }

    // Without its picture the canvas cannot show the new marker: it is not added.
    document_.perform(std::make_unique<AddMarkerCommand>(
        document_, recompute_, MarkerBand{x, y, mass, click.ystart, click.yend}, std::move(before)));
}

void CanvasClicks::pickSample(float x, float y)
{
    const MeasurementState& st = st_;
    if (st.List5.ListCount() < 2) {
        ui_.msgBox(kShortOfMarkers);
        document_.setMode(kMarkerEntry);
        return;
    }
    restoreHighlights(canvas_, st);
    bandmarks::drawCross(canvas_, x, y, toolkit::kGreen);
    document_.perform(std::make_unique<AddSampleCommand>(document_, recompute_, QPointF(x, y)));
}

bool CanvasClicks::endBelowStart(const calibration::Line& end) const
{
    std::optional<double> startX1, startX2;
    if (st_.List8.ListCount() == 6) {
        startX1 = numbertext::toDouble(st_.List8.List(0));
        startX2 = numbertext::toDouble(st_.List8.List(2));
    }
    if (!startX1 || !startX2)
        return true;
    return migrationrange::endLineBelowStart(
        Line{st_.startslope, st_.startconst}, end,
        {static_cast<float>(*startX1), static_cast<float>(*startX2), st_.lx1, st_.lx2});
}

float CanvasClicks::snapped(float x, float y)
{
    if (!snap_ || !canvas_.fullPicture())
        return y;
    // Once the lanes are known, the profile is the lane's, across its own direction.
    const gellanes::Lanes& lanes = recompute_.lanes();
    const analysis::Lane* lane = nullptr;
    analysis::Lane around;
    bool aside = false;
    if (const std::optional<int> index = lanes.laneAt(x, y)) {
        lane = &lanes.lanes.at(std::size_t(*index));
    } else if (!lanes.paintedSize.isEmpty()) {
        around = lanes.laneAround(x);
        lane = &around;
        aside = true;
    }
    // A lane put about the click is measured against the gel at its own sides.
    const std::optional<double> centre = bandsnap::snappedY(*canvas_.fullPicture(), canvas_.paintedSize(), x, y, lane,
                                                            aside || lanes.empty() ? nullptr : &lanes.found);
    if (!centre) {
        emit notice(bandsnap::kNoBandFound);
        return y;
    }
    if (aside)
        emit notice(workflowmessages::kNoLaneAtClick);
    return static_cast<float>(*centre);
}

void CanvasClicks::mouseDown(int button, float x, float y)
{
    if (button == 1) {
        switch (st_.flag) {
        case kStartLine:
        case kEndLine:
            markerset(x, y);
            break;
        case kMarkerEntry:
            y = snapped(x, y);
            emit bandClicked(x, y);
            enterMarker(x, y);
            break;
        case kSamplePicking:
            y = snapped(x, y);
            emit bandClicked(x, y);
            pickSample(x, y);
            break;
        default:
            break;
        }
    } else if (button == 2 && (st_.flag == kMarkerEntry || st_.flag == kSamplePicking)) {
        emit settingsWindowWanted();
    }
}

void CanvasClicks::mouseMove(float x, float y)
{
    if (!st_.markmode)
        return;
    DrawRubberLine(st_.rbx, st_.rby);
    DrawRubberLine(x, y);
    document_.followLine(x, y);
}

void CanvasClicks::DrawRubberLine(float x, float y)
{
    canvas_.invertLine(st_.lx1, st_.ly1, x, y);
}

void CanvasClicks::markerset(float X, float Y)
{
    const std::uint8_t flag = st_.flag;
    if (flag == kPicturePainted) {
        ui_.instruct(QStringLiteral("startLine"), kStartLinePrompt);
        document_.setMode(kStartLine);
        // No command while the lines are entered.
        document_.showButtonsAfter(toolbarset::Step::RangeEntry);
        return;
    }
    if (flag != kStartLine && flag != kEndLine)
        return;

    if (!st_.markmode) {
        document_.startLine(X, Y);
        DrawRubberLine(st_.rbx, st_.rby);
        return;
    }

    const bool startLine = flag == kStartLine;
    const std::optional<Line> line = migrationrange::lineThrough(st_.lx1, st_.ly1, X, Y);
    if (!line) {
        // The first point stays and the band keeps following the pointer.
        ui_.msgBox(startLine ? kSameXStart : kSameXEnd);
        return;
    }
    document_.finishLine(X, Y);
    // The band is erased where it was last drawn, which is not always the clicked point.
    DrawRubberLine(st_.rbx, st_.rby);

    if (!startLine && !endBelowStart(*line)) {
        ui_.msgBox(kEndAboveStart);
        document_.setMode(kEndLine);
        return;
    }

    if (st_.flag2 == 1) {
        const auto outside = migrationrange::firstMarkerOutside(
            st_.List7.items(), st_.List6.items(), *line,
            startLine ? migrationrange::NewLine::Start : migrationrange::NewLine::End);
        if (outside) {
            // The line is discarded and asked for again from its first point.
            ui_.msgBox(markersOutside(startLine ? kStartLinePrompt : kEndLinePrompt));
            document_.setMode(startLine ? kStartLine : kEndLine);
            return;
        }
    }
    // Markers kept through a range re-set are measured from the new start line, as the
    // samples are; distances from the old one would bend every mass.
    if (startLine && st_.flag2 == 1)
        document_.setMarkerDistances(
            migrationrange::markerDistances(st_.List7.items(), st_.List6.items(), st_.List11.items(), *line));

    canvas_.line(st_.lx1, st_.ly1, st_.lx2, st_.ly2, toolkit::kRed);
    // A line is kept as exactly six entries.
    const QStringList entries = migrationrange::lineEntries(st_.lx1, st_.ly1, st_.lx2, st_.ly2, *line);
    if (startLine)
        document_.setStartLine(line->slope, line->constant, entries);
    else
        document_.setEndLine(line->slope, line->constant, entries);

    if (startLine) {
        ui_.instruct(QStringLiteral("endLine"), kEndLinePrompt);
        document_.setMode(kEndLine);
        return;
    }

    // A redraw that cannot read the picture again leaves the canvas as it stands, where
    // the lines still show the range, so the setup goes on and the user is told so.
    if (st_.flag2 != 1 || st_.List5.ListCount() < 2) {
        if (!recompute_.calculate())
            recompute_.tellRedrawFailed(kEndLineSetWithoutRedraw);
        ui_.instruct(QStringLiteral("markers"), kMarkerPrompt);
        document_.showButtonsAfter(toolbarset::Step::MarkerEntry);
        // Marker entry offers the marker file from its first mass again.
        document_.rewindMarkerFile();
        document_.setMode(kMarkerEntry);
        finishRangeEntry();
        return;
    }
    const bool redrawn = recompute_.calculate();
    recompute_.band();
    if (!redrawn)
        recompute_.tellRedrawFailed(kRangeResetWithoutRedraw);
    document_.setMode(kSamplePicking);
    document_.showButtonsAfter(toolbarset::Step::RangeReset);
    document_.setMode(kSamplePicking, 0);
    finishRangeEntry();
}

void CanvasClicks::finishRangeEntry()
{
    if (!rangeEntryStart_)
        return;
    MeasurementRecord before = *std::exchange(rangeEntryStart_, std::nullopt);
    if (rangeEntryIsReset_)
        document_.pushEdit(std::make_unique<RangeResetCommand>(document_, std::move(before)));
    else
        document_.pushEdit(std::make_unique<RangeSetCommand>(document_, std::move(before)));
}

void CanvasClicks::startSetting()
{
    rangeEntryStart_ = document_.record();
    rangeEntryIsReset_ = false;
    document_.showButtonsAfter(toolbarset::Step::SettingStarted);
    markerset(0, 0);
}

std::optional<MeasurementRecord> CanvasClicks::takeRangeEntryStart()
{
    if (st_.flag != kStartLine && st_.flag != kEndLine)
        return std::nullopt;
    return std::exchange(rangeEntryStart_, std::nullopt);
}

void CanvasClicks::resetRangeFromSettings()
{
    MeasurementRecord before = document_.record();
    // The old lines must be drawn from the picture to be re-set over it.
    if (!recompute_.calculate()) {
        emit settingsWindowDone();
        recompute_.tellRedrawFailed(kRangeNotReset);
        return;
    }
    recompute_.band();
    rangeEntryStart_ = std::move(before);
    rangeEntryIsReset_ = true;
    document_.setMode(kStartLine, 1);
    // The old lines stay drawn until the new end line is in.
    document_.clearRangeLines();
    document_.showButtonsAfter(toolbarset::Step::RangeEntry);
    emit settingsWindowDone();
    ui_.instruct(QStringLiteral("startLine"), kStartLinePrompt);
}

void CanvasClicks::addMarkersFromSettings()
{
    document_.setMode(kMarkerEntry, 1);
    document_.showButtonsAfter(toolbarset::Step::MoreMarkers);
    emit settingsWindowDone();
    ui_.instruct(QStringLiteral("markers"), kMarkerPrompt);
}

}  // namespace canvas
