// A copy of everything a user edit can change in the measurement.
#include "measurement/measurementrecord.h"

#include "measurement/measurementstate.h"

MeasurementRecord MeasurementRecord::of(const MeasurementState& st)
{
    MeasurementRecord r;
    for (int number = 1; number <= 11; ++number)
        r.lists.at(number - 1) = st.list(number).items();
    r.startslope = st.startslope;
    r.startconst = st.startconst;
    r.endslope = st.endslope;
    r.endconst = st.endconst;
    r.fitslope = st.fitslope;
    r.fitconst = st.fitconst;
    r.model = st.model;
    r.lanes = st.lanes;
    r.quantity = st.quantity;
    r.doubtfulMarkers = st.doubtfulMarkers;
    r.unreadItems = st.unreadItems;
    r.pictureTransform = st.pictureTransform;
    r.laneNames = st.laneNames;
    r.loading = st.loading;
    r.flag = st.flag;
    r.flag2 = st.flag2;
    r.fpath = st.fpath;
    r.fwide2 = st.fwide2;
    r.fheigh2 = st.fheigh2;
    r.mfopen = st.mfopen;
    r.mfeof = st.mfeof;
    return r;
}

void MeasurementRecord::applyTo(MeasurementState& st) const
{
    for (int number = 1; number <= 11; ++number) {
        // Only the lists that differ are set again, so that a list view keeps its place.
        if (st.list(number).items() != list(number))
            st.list(number).setItems(list(number));
    }
    st.startslope = startslope;
    st.startconst = startconst;
    st.endslope = endslope;
    st.endconst = endconst;
    st.fitslope = fitslope;
    st.fitconst = fitconst;
    st.model = model;
    st.lanes = lanes;
    st.quantity = quantity;
    st.doubtfulMarkers = doubtfulMarkers;
    st.unreadItems = unreadItems;
    st.pictureTransform = pictureTransform;
    st.laneNames = laneNames;
    st.loading = loading;
    st.flag = flag;
    st.flag2 = flag2;
    st.fpath = fpath;
    st.fwide2 = fwide2;
    st.fheigh2 = fheigh2;
    st.mfopen = mfopen;
    st.mfeof = mfeof;
}

MeasurementParts differences(const MeasurementRecord& a, const MeasurementRecord& b)
{
    MeasurementParts parts;
    const auto listsDiffer = [&](std::initializer_list<int> numbers) {
        for (const int number : numbers)
            if (a.list(number) != b.list(number))
                return true;
        return false;
    };
    if (listsDiffer({1, 2, 3, 4}))
        parts |= MeasurementPart::Samples;
    if (listsDiffer({5, 6, 7, 10, 11}))
        parts |= MeasurementPart::Markers;
    if (listsDiffer({8, 9}) || a.startslope != b.startslope || a.startconst != b.startconst ||
        a.endslope != b.endslope || a.endconst != b.endconst)
        parts |= MeasurementPart::Range;
    if (a.fitslope != b.fitslope || a.fitconst != b.fitconst || a.model != b.model)
        parts |= MeasurementPart::Calibration;
    if (a.flag != b.flag || a.flag2 != b.flag2)
        parts |= MeasurementPart::Mode;
    if (a.fpath != b.fpath || a.fwide2 != b.fwide2 || a.fheigh2 != b.fheigh2 || a.pictureTransform != b.pictureTransform)
        parts |= MeasurementPart::Picture;
    if (a.comment != b.comment || a.commentEditable != b.commentEditable)
        parts |= MeasurementPart::Comment;
    if (a.buttons != b.buttons)
        parts |= MeasurementPart::Buttons;
    if (a.lanes != b.lanes)
        parts |= MeasurementPart::Lanes;
    if (a.quantity != b.quantity || a.unreadItems != b.unreadItems)
        parts |= MeasurementPart::Quantity;
    if (a.doubtfulMarkers != b.doubtfulMarkers)
        parts |= MeasurementPart::Markers;
    if (a.laneNames != b.laneNames)
        parts |= MeasurementPart::LaneNames;
    if (a.loading != b.loading)
        parts |= MeasurementPart::Loading;
    if (a.mfopen != b.mfopen || a.mfeof != b.mfeof || a.markerReader != b.markerReader)
        parts |= MeasurementPart::MarkerFile;
    return parts;
}
