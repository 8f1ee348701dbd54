// What the user set for reading a Western blot, as the measurement keeps it in one text: the
// bands made the target ("対象") and the loading control ("ローディングコントロール") of their lanes,
// or the lanes' whole signal as the control, and the control group the fold change is taken
// against. "target=s:120:310.5;target=s:160:311;control=s:121:560;controlgroup=CD" (bands as
// measurement/quantitytext.h names them, the group percent-encoded); "total=1" for the lanes'
// whole signal.
#pragma once

#include "measurement/quantitytext.h"

#include <QString>
#include <optional>
#include <vector>

namespace loadingtext {

struct Settings {
    std::vector<quantitytext::BandPlace> targets;
    std::vector<quantitytext::BandPlace> controls;
    bool totalLane = false;              // each lane's whole signal between the range lines is its control
    std::optional<QString> controlGroup; // none: the first group in lane order, or the first lane
    bool operator==(const Settings&) const = default;
    bool empty() const { return targets.empty() && controls.empty() && !totalLane && !controlGroup; }
};

// The settings of a text; none when it is no such text.
std::optional<Settings> parse(const QString& text);
// The text of the settings; none when nothing is set.
std::optional<QString> text(const Settings& settings);

}  // namespace loadingtext
