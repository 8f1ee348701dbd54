// What the user set for band quantities, as the measurement keeps it in one text: the volume
// method, the ladder's load, the reference band and the bands marked as standards.
// "method=gaussians;ladder=1%20kb;ladderload=1;ladderband=3001:120;load=0.5;reference=m:120:310.5;
// standard=s:200:402:50", each band by its kind (m marker, s sample) and its x and y as the lists
// hold them, the ladder's name percent-encoded; "laneload=3:0.5" a ladder lane's own load and
// "pool=1" one curve over every ladder lane.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quantitytext {

// A band of the lists, found again by its position: a marker's List7 and List6 texts, a
// sample's List2 and List3 texts.
struct BandPlace {
    bool sample = false;
    QString x, y;
    bool operator==(const BandPlace&) const = default;
};

struct Standard {
    BandPlace band;
    double amount = 0;  // ng, positive
    bool operator==(const Standard&) const = default;
};

// The methods' keys: the border method and the Gaussian fit.
inline const QString kBorders = QStringLiteral("borders");
inline const QString kGaussians = QStringLiteral("gaussians");

// The ladder whose amounts the markers take, as it was when the settings were made, so that the
// measurement keeps its standards wherever it is opened: its name, the load its amounts are for
// (µg) and each band's amount (ng) by the band's text ("517+500").
struct LadderAmounts {
    QString name;
    std::optional<double> load;
    std::vector<std::pair<QString, double>> amounts;
    bool operator==(const LadderAmounts&) const = default;
};

struct Settings {
    QString method = kGaussians;
    std::optional<LadderAmounts> ladder;
    std::optional<double> load;          // µg of ladder loaded in its lane; none: the file's own load
    // µg of ladder loaded in a lane of its own, by the lane's number ("laneload=3:0.5"); a ladder
    // lane not named here takes `load`.
    std::vector<std::pair<int, double>> laneLoads;
    // The ladder lanes' standards pooled in one curve ("pool=1"); else each ladder lane is a
    // curve of its own.
    bool pooled = false;
    std::optional<BandPlace> reference;  // the band the others are compared with (a loading control)
    std::vector<Standard> standards;     // bands given an amount by the user
    bool operator==(const Settings&) const = default;
};

// The settings of a text; none when it is no such text. Items not known are left out.
// A band's place from the first three fields of "m:x:y" or "s:x:y"; none when they are none.
std::optional<BandPlace> placeOf(const QStringList& fields);
// The place as its text, "m:x:y" or "s:x:y".
QString placeText(const BandPlace& place);

std::optional<Settings> parse(const QString& text);
QString text(const Settings& settings);

}  // namespace quantitytext
