// The user's edits of the measurement, each in one operation of the document: markers and
// samples added, a band deleted, a mass, the model, the lanes, the comment, a new start.
#include "measurement/measurementdocument.h"

#include "measurement/commands/commentcommand.h"
#include "measurement/doubtfulmarkers.h"
#include "measurement/recalculation.h"
#include "measurement/toolbarbuttons.h"
#include "measurement/workflowmessages.h"
#include "toolkit/numbertext.h"

bool MeasurementDocument::addMarkers(const std::vector<MarkerBand>& markers, Recalculation& recalculation)
{
    if (markers.empty())
        return false;
    const int listed = st_.List5.ListCount();
    const std::optional<QString> doubtfulBefore = st_.doubtfulMarkers;
    QStringList doubtful = st_.doubtfulMarkers ? doubtfulmarkers::parse(*st_.doubtfulMarkers).value_or(QStringList{})
                                               : QStringList{};
    for (const MarkerBand& marker : markers) {
        if (marker.doubtful)
            doubtful.append(doubtfulmarkers::key(numbertext::singleText(marker.x), numbertext::singleText(marker.y)));
        st_.ystart = marker.ystart;
        st_.yend = marker.yend;
        st_.List11.AddItem(numbertext::doubleText(static_cast<double>(marker.y) - marker.ystart));
        st_.List5.AddItem(marker.mass);
        st_.List6.AddItem(numbertext::singleText(marker.y));
        st_.List7.AddItem(numbertext::singleText(marker.x));
    }
    st_.doubtfulMarkers = doubtfulmarkers::text(doubtful);
    // Without its picture the canvas cannot show the new markers: none is added.
    if (!recalculation.calculate()) {
        st_.doubtfulMarkers = doubtfulBefore;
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
    // A deleted marker's doubt goes with it.
    const std::optional<QString> doubtfulBefore = st_.doubtfulMarkers;
    st_.doubtfulMarkers = doubtfulmarkers::without(st_, index);
    if (!deleteBand({6, 7, 10, 11, 5}, index, recalculation)) {
        st_.doubtfulMarkers = doubtfulBefore;
        return false;
    }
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
    // The user's mass, the size proposed or another, is the user's word: no longer doubtful.
    const std::optional<QString> doubtfulBefore = st_.doubtfulMarkers;
    st_.doubtfulMarkers = doubtfulmarkers::without(st_, index);
    if (!recalculation.calculate()) {
        st_.List5.setItems(before);
        st_.doubtfulMarkers = doubtfulBefore;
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
    const std::map<OptionalItem, QByteArray> unreadBefore = st_.unreadItems;
    st_.model = model;
    // A model the user chooses takes the place of one the file named that could not be used.
    st_.unreadItems.erase(OptionalItem::Model);
    // With bands measured, the masses and their labels are drawn anew under the new model.
    if (st_.List8.ListCount() == 6 && st_.List9.ListCount() == 6 && st_.flag != kPicturePainted) {
        const std::uint8_t mode = st_.flag;
        if (!recalculation.calculate()) {
            st_.model = before;
            st_.unreadItems = unreadBefore;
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
    const std::map<OptionalItem, QByteArray> unreadBefore = st_.unreadItems;
    st_.unreadItems.erase(OptionalItem::Lanes);
    // Lanes decide which ladder sizes a sample on an uneven gel: the masses follow them.
    if (st_.List1.ListCount() > 0) {
        const std::uint8_t mode = st_.flag;
        if (!recalculation.calculate()) {
            st_.lanes = before;
            st_.unreadItems = unreadBefore;
            recalculation.tellRedrawFailed(workflowmessages::kLanesNotChanged);
            return false;
        }
        recalculation.FitLine();
        recalculation.band();
        // The redraw puts the workflow into marker entry; the lanes change no mode.
        st_.flag = mode;
    }
    return true;
}

void MeasurementDocument::setQuantity(const std::optional<QString>& quantity)
{
    if (quantity != st_.quantity)
        st_.unreadItems.erase(OptionalItem::Quantity);
    st_.quantity = quantity;
}

void MeasurementDocument::setLaneNames(const std::optional<QString>& laneNames) { st_.laneNames = laneNames; }

void MeasurementDocument::setLoading(const std::optional<QString>& loading) { st_.loading = loading; }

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
    st_.unreadItems.clear();
    st_.pictureTransform.reset();
    st_.laneNames.reset();
    st_.sselx = st_.ssely = st_.mselx = st_.msely = 0;
    setCommentEditable(true);
}

void MeasurementDocument::returnToStart(const QString& lockedText)
{
    st_.clearLists();
    st_.fpath.clear();
    st_.fitconst = st_.fitslope = 0;
    st_.lanes.reset();
    st_.unreadItems.clear();
    st_.pictureTransform.reset();
    st_.laneNames.reset();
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
