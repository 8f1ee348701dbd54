// What a reopened measurement draws from its stored texts (lines, marker and sample marks),
// and the checks that its lists can be drawn and worked on without recomputing first.
#include "datafile/storeddrawing.h"

#include "toolkit/numbertext.h"

namespace datafile {
namespace {

// A canvas position: a number that an Integer can hold.
std::optional<double> position(const QString& text)
{
    const std::optional<double> value = numbertext::toDouble(text);
    if (!value || !numbertext::toInteger(*value))
        return std::nullopt;
    return value;
}

std::optional<StoredLine> storedLine(const QStringList& entries)
{
    if (entries.size() != 6)
        return std::nullopt;
    int ends[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = position(entries[i]);
        if (!value)
            return std::nullopt;
        ends[i] = *numbertext::toInteger(*value);
    }
    const std::optional<double> slope = numbertext::toDouble(entries[4]);
    const std::optional<double> constant = numbertext::toDouble(entries[5]);
    if (!slope || !constant)
        return std::nullopt;
    return StoredLine{ends[0], ends[1], ends[2], ends[3], *slope, *constant};
}

std::optional<std::vector<StoredBand>> storedBands(const QStringList& masses,
                                                   const QStringList& xs, const QStringList& ys)
{
    std::vector<StoredBand> bands;
    for (qsizetype i = 0; i < masses.size(); ++i) {
        const std::optional<double> x = position(xs.at(i));
        const std::optional<double> y = position(ys.at(i));
        if (!x || !y)
            return std::nullopt;
        bands.push_back({*x, *y, masses.at(i)});
    }
    return bands;
}

bool allNumbers(const QStringList& entries)
{
    for (const QString& entry : entries)
        if (!numbertext::toDouble(entry))
            return false;
    return true;
}

}  // namespace

std::optional<StoredDrawing> storedDrawing(const Contents& contents)
{
    const qsizetype markerCount = contents.list(5).size();
    for (const int number : {6, 7, 11})
        if (contents.list(number).size() != markerCount)
            return std::nullopt;
    if (contents.list(10).size() > markerCount || !allNumbers(contents.list(11)))
        return std::nullopt;

    const qsizetype sampleCount = contents.list(2).size();
    if (contents.list(3).size() != sampleCount || contents.list(1).size() > sampleCount
        || contents.list(4).size() > sampleCount)
        return std::nullopt;

    StoredDrawing drawing;
    const auto start = storedLine(contents.list(8));
    const auto end = storedLine(contents.list(9));
    if (!start || !end)
        return std::nullopt;
    drawing.start = *start;
    drawing.end = *end;

    auto markers = storedBands(contents.list(5), contents.list(7), contents.list(6));
    if (!markers)
        return std::nullopt;
    drawing.markers = std::move(*markers);

    // Every stored sample position must hold, not only those with a listed mass: the
    // next sample click recomputes them all.
    if (!storedBands(contents.list(2), contents.list(2), contents.list(3)))
        return std::nullopt;
    auto samples = storedBands(contents.list(1), contents.list(2), contents.list(3));
    if (!samples)
        return std::nullopt;
    drawing.samples = std::move(*samples);
    return drawing;
}

}  // namespace datafile
