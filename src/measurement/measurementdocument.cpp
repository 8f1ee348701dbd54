// The measurement as a document: state, comment, toolbar set, the user's edits and their history.
#include "measurement/measurementdocument.h"

#include "measurement/commands/commentcommand.h"
#include "measurement/commands/recordcommand.h"
#include "measurement/recalculation.h"
#include "measurement/toolbarbuttons.h"
#include "measurement/workflowmessages.h"
#include "toolkit/numbertext.h"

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

bool MeasurementDocument::addMarkers(const std::vector<MarkerBand>& markers, Recalculation& recalculation)
{
    if (markers.empty())
        return false;
    const int listed = st_.List5.ListCount();
    for (const MarkerBand& marker : markers) {
        st_.ystart = marker.ystart;
        st_.yend = marker.yend;
        st_.List11.AddItem(numbertext::doubleText(static_cast<double>(marker.y) - marker.ystart));
        st_.List5.AddItem(marker.mass);
        st_.List6.AddItem(numbertext::singleText(marker.y));
        st_.List7.AddItem(numbertext::singleText(marker.x));
    }
    // Without its picture the canvas cannot show the new markers: none is added.
    if (!recalculation.calculate()) {
        for (TextList* list : {&st_.List11, &st_.List5, &st_.List6, &st_.List7})
            while (list->ListCount() > listed)
                list->RemoveItem(list->ListCount() - 1);
        recalculation.tellRedrawFailed(workflowmessages::kMarkerNotAdded);
        return false;
    }
    recalculation.FitLine();
    recalculation.band();
    return true;
}

void MeasurementDocument::addSamples(const std::vector<QPointF>& bands, Recalculation& recalculation)
{
    for (const QPointF& band : bands) {
        st_.List2.AddItem(numbertext::singleText(static_cast<float>(band.x())));
        st_.List3.AddItem(numbertext::singleText(static_cast<float>(band.y())));
    }
    recalculation.FitLine();
    recalculation.band();
    showButtonsAfter(toolbarset::Step::SampleAdded);
}

void MeasurementDocument::putBack(const std::vector<std::pair<int, QStringList>>& kept)
{
    for (const auto& [number, items] : kept)
        st_.list(number).setItems(items);
}

bool MeasurementDocument::deleteBand(std::initializer_list<int> removedInOrder, int index,
                                     Recalculation& recalculation)
{
    std::vector<std::pair<int, QStringList>> kept;
    for (const int number : removedInOrder) {
        TextList& removed = st_.list(number);
        kept.emplace_back(number, removed.items());
        if (index < removed.ListCount())
            removed.RemoveItem(index);
    }
    if (!recalculation.calculate()) {
        // The band would stay on the canvas as if it were still measured: nothing goes.
        putBack(kept);
        recalculation.tellRedrawFailed(workflowmessages::kNothingDeleted);
        return false;
    }
    return true;
}

bool MeasurementDocument::deleteSample(int index, Recalculation& recalculation)
{
    if (!deleteBand({2, 3, 4, 1}, index, recalculation))
        return false;
    showButtonsAfter(toolbarset::Step::SamplesEmptied);
    recalculation.band();
    st_.flag = kSamplePicking;
    return true;
}

bool MeasurementDocument::deleteMarker(int index, Recalculation& recalculation)
{
    if (!deleteBand({6, 7, 10, 11, 5}, index, recalculation))
        return false;
    recalculation.band();
    st_.flag = kSamplePicking;
    return true;
}

bool MeasurementDocument::setMarkerMass(int index, const QString& mass, Recalculation& recalculation)
{
    if (index < 0 || index >= st_.List5.ListCount())
        return false;
    const std::uint8_t mode = st_.flag;
    const QStringList before = st_.List5.items();
    QStringList masses = before;
    masses[index] = mass;
    st_.List5.setItems(masses);
    if (!recalculation.calculate()) {
        st_.List5.setItems(before);
        recalculation.tellRedrawFailed(workflowmessages::kMassNotChangedRedraw);
        return false;
    }
    recalculation.FitLine();
    recalculation.band();
    // The redraw puts the workflow into marker entry; sample picking goes on as it was.
    st_.flag = mode;
    return true;
}

bool MeasurementDocument::setModel(std::uint8_t model, Recalculation& recalculation)
{
    const std::uint8_t before = st_.model;
    st_.model = model;
    // With bands measured, the masses and their labels are drawn anew under the new model.
    if (st_.List8.ListCount() == 6 && st_.List9.ListCount() == 6 && st_.flag != kPicturePainted) {
        const std::uint8_t mode = st_.flag;
        if (!recalculation.calculate()) {
            st_.model = before;
            recalculation.tellRedrawFailed(workflowmessages::kModelNotChanged);
            return false;
        }
        recalculation.FitLine();
        recalculation.band();
        st_.flag = mode;
    }
    return true;
}

bool MeasurementDocument::setLanes(const std::optional<QString>& lanes, Recalculation& recalculation)
{
    const std::optional<QString> before = st_.lanes;
    st_.lanes = lanes;
    if (st_.lanes == before)
        return false;
    // Lanes decide which ladder sizes a sample on an uneven gel: the masses follow them.
    if (st_.List1.ListCount() > 0) {
        if (!recalculation.calculate()) {
            st_.lanes = before;
            recalculation.tellRedrawFailed(workflowmessages::kLanesNotChanged);
            return false;
        }
        recalculation.FitLine();
        recalculation.band();
    }
    return true;
}

bool MeasurementDocument::commitComment(const QString& typed)
{
    if (typed == comment_)
        return false;
    MeasurementRecord before = record();
    setComment(typed);
    return pushEdit(std::make_unique<CommentCommand>(*this, std::move(before)));
}

void MeasurementDocument::startMeasurement(std::uint8_t model)
{
    st_.clearLists();
    setComment(QString());
    st_.fitconst = 0;
    st_.fitslope = 0;
    st_.model = model;
    st_.lanes.reset();
    st_.sselx = st_.ssely = st_.mselx = st_.msely = 0;
    setCommentEditable(true);
}

void MeasurementDocument::returnToStart(const QString& lockedText)
{
    st_.clearLists();
    st_.fpath.clear();
    st_.fitconst = st_.fitslope = 0;
    st_.lanes.reset();
    st_.startslope = st_.startconst = st_.endslope = st_.endconst = 0;
    st_.sselx = st_.ssely = st_.mselx = st_.msely = 0;
    st_.fwide2 = st_.fheigh2 = 0;
    st_.flag = kNoPicture;
    st_.flag2 = 0;
    st_.markmode = false;
    setCommentEditable(false);
    setComment(lockedText);
    showButtonsAfter(toolbarset::Step::Start);
    startFreshHistory();
}

void MeasurementDocument::setMode(std::uint8_t flag) { st_.flag = flag; }

void MeasurementDocument::setMode(std::uint8_t flag, std::uint8_t flag2)
{
    st_.flag = flag;
    st_.flag2 = flag2;
}

void MeasurementDocument::rememberModeBeforeOpen() { st_.temp = st_.flag; }

void MeasurementDocument::setProgramFolder(const QString& apppath) { st_.apppath = apppath; }

void MeasurementDocument::setDataFolder(const QString& datapath, const QString& markerpath)
{
    st_.datapath = datapath;
    st_.markerpath = markerpath;
}

void MeasurementDocument::setWindowSize(std::int16_t fwide, std::int16_t fheigh)
{
    st_.fwide = fwide;
    st_.fheigh = fheigh;
}

void MeasurementDocument::setPicture(const QString& path) { st_.fpath = path; }

void MeasurementDocument::setPaintedSize(std::int16_t fwide2, std::int16_t fheigh2)
{
    st_.fwide2 = fwide2;
    st_.fheigh2 = fheigh2;
}

void MeasurementDocument::setRangeOfClick(double ystart, double yend)
{
    st_.ystart = ystart;
    st_.yend = yend;
}

void MeasurementDocument::startLine(float x, float y)
{
    st_.lx1 = x;
    st_.ly1 = y;
    st_.rbx = x + 1;
    st_.rby = y;
    st_.markmode = true;
}

void MeasurementDocument::followLine(float x, float y)
{
    st_.rbx = x;
    st_.rby = y;
}

void MeasurementDocument::finishLine(float x, float y)
{
    st_.lx2 = x;
    st_.ly2 = y;
    st_.markmode = false;
}

void MeasurementDocument::endLineEntry() { st_.markmode = false; }

void MeasurementDocument::setStartLine(double slope, double constant, const QStringList& entries)
{
    st_.startslope = slope;
    st_.startconst = constant;
    st_.List8.setItems(entries);
}

void MeasurementDocument::setEndLine(double slope, double constant, const QStringList& entries)
{
    st_.endslope = slope;
    st_.endconst = constant;
    st_.List9.setItems(entries);
}

void MeasurementDocument::setLineFits(double startSlope, double startConstant, double endSlope, double endConstant)
{
    st_.startslope = startSlope;
    st_.startconst = startConstant;
    st_.endslope = endSlope;
    st_.endconst = endConstant;
}

void MeasurementDocument::setMarkerDistances(const QStringList& distances) { st_.List11.setItems(distances); }

void MeasurementDocument::clearRangeLines()
{
    st_.List8.Clear();
    st_.List9.Clear();
}

void MeasurementDocument::setHighlight(bool sample, std::int16_t index, std::int16_t x, std::int16_t y)
{
    st_.selno = index;
    (sample ? st_.sselx : st_.mselx) = x;
    (sample ? st_.ssely : st_.msely) = y;
}

void MeasurementDocument::clearHighlight() { st_.sselx = st_.ssely = st_.mselx = st_.msely = 0; }

QString MeasurementDocument::takeOfferedMass() { return markerFile_.nextDefault(st_); }

void MeasurementDocument::rewindMarkerFile() { markerFile_.rewind(st_); }

void MeasurementDocument::keepLanes(const std::optional<QString>& lanes) { st_.lanes = lanes; }

void MeasurementDocument::clearLists() { st_.clearLists(); }

void MeasurementDocument::setContents(const QString& fpath, const std::array<QStringList, 11>& lists,
                                      double fitconst, double fitslope, std::uint8_t model,
                                      const std::optional<QString>& lanes)
{
    st_.fpath = fpath;
    for (int number = 1; number <= 11; ++number)
        st_.list(number).setItems(lists.at(std::size_t(number - 1)));
    st_.fitconst = fitconst;
    st_.fitslope = fitslope;
    st_.model = model;
    st_.lanes = lanes;
}

void MeasurementDocument::setMarkerFit(const QStringList& rfTexts, const std::vector<double>& rf, double yspan,
                                       double slope, double constant)
{
    st_.List10.setItems(rfTexts);
    st_.markerrf = rf;
    st_.yspan = yspan;
    st_.fitslope = slope;
    st_.fitconst = constant;
}

void MeasurementDocument::setSampleResults(const QStringList& masses, const QStringList& rfs,
                                           const std::optional<BandRange>& last)
{
    st_.List1.setItems(masses);
    st_.List4.setItems(rfs);
    if (last) {
        st_.ystart = last->ystart;
        st_.yend = last->yend;
        st_.yspan = last->yspan;
    }
}

void MeasurementDocument::setSampleMasses(const QStringList& masses) { st_.List1.setItems(masses); }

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
