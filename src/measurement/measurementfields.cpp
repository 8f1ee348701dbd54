// The document's operations on the fields the workflow goes by: modes, folders and sizes, the
// line being entered, the highlight, the marker file's place, a data file's contents and the
// results the recompute derives.
#include "measurement/measurementdocument.h"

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

void MeasurementDocument::setPictureTransform(const std::optional<QString>& transform)
{
    st_.pictureTransform = transform;
}

void MeasurementDocument::clearLists() { st_.clearLists(); }

void MeasurementDocument::setContents(const QString& fpath, const std::array<QStringList, 11>& lists,
                                      double fitconst, double fitslope, std::uint8_t model,
                                      const std::optional<QString>& lanes, const std::optional<QString>& quantity,
                                      const std::optional<QString>& doubtfulMarkers,
                                      const std::map<OptionalItem, QByteArray>& unreadItems,
                                      const std::optional<QString>& laneNames, const std::optional<QString>& loading)
{
    st_.fpath = fpath;
    for (int number = 1; number <= 11; ++number)
        st_.list(number).setItems(lists.at(std::size_t(number - 1)));
    st_.fitconst = fitconst;
    st_.fitslope = fitslope;
    st_.model = model;
    st_.lanes = lanes;
    st_.quantity = quantity;
    st_.doubtfulMarkers = doubtfulMarkers;
    st_.unreadItems = unreadItems;
    st_.laneNames = laneNames;
    st_.loading = loading;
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
